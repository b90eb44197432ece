/*
 * Starts a thread on ThreadProc, lets it call Run, and stops it by a flag and a wait. StartThread
 * sets the loop fields and m_running before the thread exists, and StopThread clears m_running. A
 * non-null m_thread marks the object as started, even after the thread has ended by itself.
 */
#include "CThreadBasic.h"

CThreadBasic::CThreadBasic()
    : m_doneEvent(nullptr), m_running(0), m_loopMode(0), m_period(1), m_startTick(0), m_thread(nullptr)
{
}

CThreadBasic::~CThreadBasic()
{
    // Owners stop the thread first; this only closes what is left.
    StopThread(INFINITE);
}

bool CThreadBasic::StartThread(int periodMs)
{
    if (m_thread)
        return false;
    m_period = periodMs;
    m_loopMode = 1;
    m_startTick = GetTickCount();
    m_doneEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    // Must come before CreateThread: ThreadProc tests it first and would end without one Run.
    m_running = 1;
    m_thread = CreateThread(nullptr, 0, &CThreadBasic::ThreadProc, this, 0, nullptr);
    if (!m_thread) {
        m_running = 0;
        if (m_doneEvent)
            CloseHandle(m_doneEvent);
        m_doneEvent = nullptr;
        return false;
    }
    return true;
}

bool CThreadBasic::StopThread(DWORD timeoutMs)
{
    if (!m_thread)
        return true;
    m_running = 0;
    // After a timeout the handles stay open, so a later call can wait again.
    if (WaitForSingleObject(m_thread, timeoutMs) != WAIT_OBJECT_0)
        return false;
    CloseHandle(m_thread);
    m_thread = nullptr;
    if (m_doneEvent)
        CloseHandle(m_doneEvent);
    m_doneEvent = nullptr;
    return true;
}

DWORD WINAPI CThreadBasic::ThreadProc(void* thread)
{
    auto* self = static_cast<CThreadBasic*>(thread);
    if (self->m_loopMode) {
        while (self->m_running) {
            self->Run();
            Sleep(static_cast<DWORD>(self->m_period));
        }
    } else {
        self->Run();
    }
    SetEvent(self->m_doneEvent);
    return 0;
}

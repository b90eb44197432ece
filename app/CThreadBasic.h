#pragma once
// Base of a class that runs one operation on a thread of its own: the thread
// calls Run once, or again and again with a pause of m_period ms while
// m_running stays non-zero (loop mode), and sets m_doneEvent when it ends.
//
// StartThread creates the event, sets the flags and starts the thread;
// StopThread clears m_running and waits for the thread to end, so that the
// object may go afterwards. A thread that was started must be stopped before
// the derived object is destroyed: Run is a virtual call into it.

#include <windows.h>

#include <atomic>

class CThreadBasic
{
public:
    CThreadBasic();
    CThreadBasic(const CThreadBasic&) = delete;
    CThreadBasic& operator=(const CThreadBasic&) = delete;

    // One call of the thread's work; the derived class supplies it.
    virtual void Run() {}

    // Starts the thread in loop mode with the given pause; false when it is
    // running already or cannot be started.
    bool StartThread(int periodMs);
    // Clears m_running and waits up to `timeoutMs` for the thread to end
    // (its current Run finishes first); true when no thread is left. The
    // thread's handles are closed once it has ended.
    bool StopThread(DWORD timeoutMs);
    bool IsThreadRunning() const { return m_thread != nullptr; }

    // The thread procedure; its argument is the CThreadBasic part.
    static DWORD WINAPI ThreadProc(void* thread);

    HANDLE m_doneEvent;           // manual reset; null until the thread starts
    std::atomic<int> m_running;   // read by the thread, cleared by the owner
    int m_loopMode;               // non-zero: Run repeatedly
    int m_period;                 // ms between two calls of Run
    unsigned int m_startTick;     // GetTickCount when the thread was started

protected:
    // Not deleted through this base: the derived object owns its lifetime.
    ~CThreadBasic();

private:
    HANDLE m_thread;
};

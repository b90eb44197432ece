/*
 * Fetches key events from the driver on a thread of its own and offers them to the proxies until
 * one takes the event. The mutex guards the proxy list; m_stop and the device's stop event end the
 * loop. Stop sets the flag, breaks off the pending request, waits for the thread and only then
 * re-arms the device.
 */
#include "KeyMonitor.h"

#include "DeviceClock.h"

namespace HidUsbFilter {

namespace {
const unsigned int kIdlePollMs = 10;
}

KeyMonitor::KeyMonitor()
    : m_thread(INVALID_HANDLE_VALUE),
      m_mutex(CreateMutexW(nullptr, FALSE, nullptr)),
      m_threadId(0),
      m_stop(false)
{
}

// The thread goes first, as it uses the proxies and the device. The table is cleared while the
// driver is still open, since Control needs its handle.
KeyMonitor::~KeyMonitor()
{
    Stop();
    ClearDriverTable();
    Lock();
    m_proxies.clear();
    Unlock();
    if (m_mutex)
        CloseHandle(m_mutex);
    m_device.Close();
}

void KeyMonitor::Lock()
{
    if (m_mutex)
        WaitForSingleObject(m_mutex, INFINITE);
}

void KeyMonitor::Unlock()
{
    if (m_mutex)
        ReleaseMutex(m_mutex);
}

bool KeyMonitor::HasProxies()
{
    Lock();
    bool any = !m_proxies.empty();
    Unlock();
    return any;
}

bool KeyMonitor::Start()
{
    Stop();
    m_stop = false;
    // Suspended, so the handle and id are stored before the thread runs.
    DWORD id = 0;
    HANDLE thread = CreateThread(nullptr, 0, ThreadProc, this, CREATE_SUSPENDED, &id);
    if (!thread)
        return false;
    m_thread = thread;
    m_threadId = id;
    ResumeThread(thread);
    return true;
}

void KeyMonitor::Stop()
{
    if (m_thread == INVALID_HANDLE_VALUE)
        return;
    m_stop = true;
    m_threadId = 0;
    m_device.RequestStop();
    WaitForSingleObject(m_thread, INFINITE);
    CloseHandle(m_thread);
    m_thread = INVALID_HANDLE_VALUE;
    // Comes after the wait, so the old thread cannot settle into another request; ClearDriverTable
    // and the next thread need Control working again.
    m_device.ClearStop();
}

void KeyMonitor::ClearDriverTable()
{
    unsigned char zeros[kRemapTableClearBytes] = {};
    m_device.Control(kRequestSetRemapTable, zeros, sizeof zeros, nullptr, 0);
}

void KeyMonitor::Deliver(const unsigned char event[kKeyEventBytes])
{
    // Low byte first: bytes E0 00 give 0x00E0, left Ctrl.
    const int keyCode = event[0] | (event[1] << 8);
    const bool pressed = (event[3] & 0x01) != 0;
    Lock();
    for (const auto& proxy : m_proxies) {
        if (proxy->OnKeyEvent(event[2], keyCode, pressed))
            break;
    }
    Unlock();
}

DWORD WINAPI KeyMonitor::ThreadProc(void* param)
{
    auto* monitor = static_cast<KeyMonitor*>(param);
    while (!monitor->m_stop) {
        if (monitor->HasProxies()) {
            unsigned char event[kKeyEventBytes] = {};
            if (monitor->m_device.Control(kRequestNextKeyEvent, nullptr, 0, event, sizeof event) == 1 &&
                !monitor->m_stop) {
                monitor->Deliver(event);
                // Asks again without a pause, so keys in quick succession are not held up by the
                // poll.
                continue;
            }
        }
        if (monitor->m_stop)
            break;
        // Reached when no proxy is registered or the request gave nothing; without the pause a
        // closed driver would make this loop spin.
        DeviceSleep(kIdlePollMs);
    }
    return 0;
}

}  // namespace HidUsbFilter

#pragma once
// The filter-driver key monitor: a thread that asks the driver for the next
// intercepted key event and hands each one to the registered proxies, in
// registration order, under the monitor's mutex.
//
// The thread is started by the remap table loader (RemapTable.h) after it has
// sent a non-empty table, and stopped, and waited for, before every change
// of the table. Proxies run on the monitor thread and must never wait for the
// thread that calls Stop.

#include <windows.h>

#include <atomic>
#include <memory>
#include <vector>

#include "HidUsbFilterDevice.h"

namespace HidUsbFilter {

class IMonitorProxy
{
public:
    virtual ~IMonitorProxy() = default;
    // One key event: the event's byte 2 (unused by the program), the key code
    // and whether the key went down. Non-zero ends the delivery of this event.
    virtual int OnKeyEvent(int eventByte, int keyCode, bool pressed) = 0;
};

template <class Owner>
class MonitorProxy : public IMonitorProxy
{
public:
    using Handler = int (Owner::*)(int eventByte, int keyCode, bool pressed);

    MonitorProxy(Owner* owner, Handler handler) : m_owner(owner), m_handler(handler) {}

    int OnKeyEvent(int eventByte, int keyCode, bool pressed) override
    {
        return (m_owner->*m_handler)(eventByte, keyCode, pressed);
    }

    bool Is(const Owner* owner, Handler handler) const { return m_owner == owner && m_handler == handler; }

private:
    Owner* m_owner;
    Handler m_handler;
};

class KeyMonitor
{
public:
    KeyMonitor();
    // Stops the thread, clears the driver's table, deletes the proxies and
    // closes the driver.
    ~KeyMonitor();
    KeyMonitor(const KeyMonitor&) = delete;
    KeyMonitor& operator=(const KeyMonitor&) = delete;

    // Registers owner->handler unless that pair is already registered.
    template <class Owner>
    void AddProxy(Owner* owner, typename MonitorProxy<Owner>::Handler handler)
    {
        Lock();
        bool listed = false;
        for (const auto& proxy : m_proxies) {
            auto* same = dynamic_cast<const MonitorProxy<Owner>*>(proxy.get());
            if (same && same->Is(owner, handler)) {
                listed = true;
                break;
            }
        }
        if (!listed)
            m_proxies.push_back(std::make_unique<MonitorProxy<Owner>>(owner, handler));
        Unlock();
    }

    // Starts the monitor thread (a running one is stopped first). False when
    // the thread cannot be created.
    bool Start();
    // Ends the monitor thread and waits for it; a pending key-event request is
    // cancelled. Returns at once when no thread runs.
    void Stop();
    bool IsRunning() const { return m_thread != INVALID_HANDLE_VALUE; }

    // Sends the 256 zero bytes that clear the driver's table.
    void ClearDriverTable();

    FilterDevice& Device() { return m_device; }

    static DWORD WINAPI ThreadProc(void* monitor);

private:
    void Lock();
    void Unlock();
    bool HasProxies();
    void Deliver(const unsigned char event[kKeyEventBytes]);

    HANDLE m_thread;
    HANDLE m_mutex;
    DWORD m_threadId;
    // Set by Stop before it wakes the thread; the thread tests it after each
    // request, so a stop is never missed.
    std::atomic<bool> m_stop;
    FilterDevice m_device;
    std::vector<std::unique_ptr<IMonitorProxy>> m_proxies;
};

}  // namespace HidUsbFilter

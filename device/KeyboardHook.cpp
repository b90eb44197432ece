#include "KeyboardHook.h"

namespace {

// One hook for the whole process, serving the dispatcher that installed it.
HHOOK g_hook = nullptr;
KeyboardHookDispatcher* g_served = nullptr;

// The record being delivered on this thread; null while no delivery runs.
thread_local const KBDLLHOOKSTRUCT* t_delivering = nullptr;

}  // namespace

KeyboardHookDispatcher::~KeyboardHookDispatcher()
{
    // A delivery that runs now must not touch this object after its handler.
    for (Delivery* d = m_delivery; d; d = d->outer)
        d->dispatcherGone = true;
    Unhook();
    if (g_served == this)
        g_served = nullptr;
    DeleteSubscribers();
}

int KeyboardHookDispatcher::Subscribe(HWND window)
{
    if (m_installed)
        Unhook();
    // A hook that another dispatcher left installed would run beside the new
    // one and deliver every key twice, so the process keeps only the newest.
    if (g_hook) {
        UnhookWindowsHookEx(g_hook);
        g_hook = nullptr;
        if (g_served)
            g_served->m_installed = false;
    }
    g_served = this;
    g_hook = SetWindowsHookExW(WH_KEYBOARD_LL, LowLevelKeyboardProc, GetModuleHandleW(nullptr), 0);
    m_installed = g_hook != nullptr;

    for (const Subscriber& s : m_subscribers) {
        if (s.window == window && s.enabled == 1 && s.message == kKeyboardHookMessage)
            return 1;
    }
    m_subscribers.push_back(Subscriber{window, 1, kKeyboardHookMessage});
    return 1;
}

int KeyboardHookDispatcher::Unhook()
{
    if (m_installed) {
        UnhookWindowsHookEx(g_hook);
        g_hook = nullptr;
        m_installed = false;
    }
    return 1;
}

void KeyboardHookDispatcher::DeleteSubscribers()
{
    m_subscribers.clear();
}

int KeyboardHookDispatcher::Dispatch(WPARAM wParam, LPARAM lParam)
{
    const auto* event = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
    if (!event)
        return 0;
    // Subscribers get a copy, so that nothing they do reaches the hook's record.
    const KBDLLHOOKSTRUCT copy = *event;
    const KBDLLHOOKSTRUCT* outer = t_delivering;  // a handler may pump messages
    t_delivering = &copy;
    Delivery delivery{false, m_delivery};
    m_delivery = &delivery;
    int taken = 0;
    // A handler may subscribe or unsubscribe, so the list is walked by index
    // and each record is copied before its message is sent.
    for (size_t i = 0; i < m_subscribers.size() && !taken; ++i) {
        const Subscriber s = m_subscribers[i];
        if (s.enabled != 1 || !IsWindow(s.window))
            continue;
        if (SendMessageW(s.window, s.message, wParam, reinterpret_cast<LPARAM>(&copy)) != 0)
            taken = 1;
        if (delivery.dispatcherGone)
            break;
    }
    if (!delivery.dispatcherGone)
        m_delivery = delivery.outer;
    t_delivering = outer;
    return taken;
}

const KBDLLHOOKSTRUCT* KeyboardHookDispatcher::GetDeliveredEvent(LPARAM lParam)
{
    // Only the record of a delivery running on this thread is answered; the
    // message number alone, or an address that another process sent, is not.
    if (!t_delivering || reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam) != t_delivering)
        return nullptr;
    return t_delivering;
}

LRESULT CALLBACK LowLevelKeyboardProc(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HC_ACTION && g_served && g_served->Dispatch(wParam, lParam) != 0)
        return 1;
    return CallNextHookEx(g_hook, code, wParam, lParam);
}

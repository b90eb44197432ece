#pragma once
// Low-level keyboard hook that forwards every keyboard event of the desktop to
// subscribed windows while the user records a macro or types the key a button
// is to send; a subscriber may swallow the key so that no other program sees it.
//
// The hook runs on the thread that subscribed (the UI thread), which must run a
// message loop. Each event is sent to the subscribers as message
// kKeyboardHookMessage, wParam the keyboard message (WM_KEYDOWN, WM_KEYUP,
// WM_SYSKEYDOWN, WM_SYSKEYUP), lParam a copy of the hook's KBDLLHOOKSTRUCT. Any
// process can send a window that message number, so a receiver never reads
// lParam itself: it asks GetDeliveredEvent, which answers the record only
// while the dispatcher is delivering it. A receiver answers non-zero to
// swallow the key.

#include <windows.h>

#include <vector>

constexpr UINT kKeyboardHookMessage = 1654;

class KeyboardHookDispatcher {
public:
    KeyboardHookDispatcher() = default;
    // Removes the hook when this dispatcher installed it.
    ~KeyboardHookDispatcher();
    KeyboardHookDispatcher(const KeyboardHookDispatcher&) = delete;
    KeyboardHookDispatcher& operator=(const KeyboardHookDispatcher&) = delete;

    // (Re)installs the hook, served by this dispatcher, and adds the window
    // unless it is subscribed already. Returns 1.
    int Subscribe(HWND window);
    // Removes the hook when this dispatcher has it installed. Returns 1.
    int Unhook();
    void DeleteSubscribers();
    // Sends the event to each live, enabled subscriber in turn; 1 as soon as one
    // of them answers non-zero (the key is swallowed), else 0. lParam points to
    // the hook's KBDLLHOOKSTRUCT. A subscriber may change the list or delete
    // the dispatcher while it handles the event: the delivery then ends with
    // that subscriber's answer.
    int Dispatch(WPARAM wParam, LPARAM lParam);

    bool IsInstalled() const { return m_installed; }
    size_t SubscriberCount() const { return m_subscribers.size(); }

    // The event record of a kKeyboardHookMessage with this lParam when it is
    // the dispatcher's own delivery on the calling thread; null otherwise.
    static const KBDLLHOOKSTRUCT* GetDeliveredEvent(LPARAM lParam);

private:
    struct Subscriber {
        HWND window;
        int enabled;  // always 1
        UINT message;
    };

    // One running Dispatch; a handler that pumps messages may start another
    // inside it, so they form a chain through `outer`.
    struct Delivery {
        bool dispatcherGone;
        Delivery* outer;
    };

    bool m_installed = false;
    std::vector<Subscriber> m_subscribers;
    Delivery* m_delivery = nullptr;  // the innermost running delivery; the destructor marks them all
};

// The hook procedure: swallows the key when the dispatcher that installed the
// hook last says so, else passes the event on.
LRESULT CALLBACK LowLevelKeyboardProc(int code, WPARAM wParam, LPARAM lParam);

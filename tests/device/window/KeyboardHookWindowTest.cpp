// The keyboard hook under the virtual X display: keys typed with xdotool reach
// the subscriber with their code and release flag, and a subscriber that takes
// them keeps them from the window that has the focus.
#include "KeyboardHook.h"
#include "TestWindow.h"
#include "HostShell.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <new>
#include <memory>
#include <vector>

namespace {

struct HookEvent {
    WPARAM message;
    DWORD vk;
    bool release;
};

// A window that subscribes to the hook and records what it is delivered, and
// which keyboard messages reach it as the focused window.
class Subscriber {
public:
    Subscriber(const std::wstring& title, LRESULT answer, int x = 20, int y = 20)
        : m_answer(answer),
          m_window(title, [this](UINT m, WPARAM w, LPARAM l, LRESULT& r) { return OnMessage(m, w, l, r); }, x, y)
    {
    }

    HWND Handle() const { return m_window.Handle(); }
    TestWindow& Window() { return m_window; }
    void SetAnswer(LRESULT answer) { m_answer = answer; }

    std::vector<HookEvent> delivered;  // hook events, as GetDeliveredEvent gave them
    int forged = 0;                    // kKeyboardHookMessage with no delivery behind it
    std::vector<WPARAM> keyUps;        // virtual keys of WM_KEYUP that reached the window
    std::vector<WPARAM> keyDowns;
    std::function<void()> onDelivery;  // run inside the delivery, after it is recorded

private:
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
    {
        if (message == kKeyboardHookMessage) {
            const KBDLLHOOKSTRUCT* event = KeyboardHookDispatcher::GetDeliveredEvent(lParam);
            if (!event) {
                ++forged;
                result = 0;
                return true;
            }
            delivered.push_back({wParam, event->vkCode, (event->flags & LLKHF_UP) != 0});
            result = m_answer;
            if (onDelivery)
                onDelivery();
            return true;
        }
        if (message == WM_KEYDOWN)
            keyDowns.push_back(wParam);
        if (message == WM_KEYUP)
            keyUps.push_back(wParam);
        return false;
    }

    LRESULT m_answer;
    TestWindow m_window;
};

// Types the key into the window and waits until the subscriber has both hook
// events of it.
void TypeAndWaitForHook(HostShell& host, Subscriber& target, Subscriber& hookSide, const char* key, size_t before)
{
    ASSERT_TRUE(host.XdotoolOnWindow(target.Handle(), std::string("key ") + key));
    ASSERT_TRUE(host.PumpUntil([&] { return hookSide.delivered.size() >= before + 2; }));
}

TEST(WindowKeyboardHook, TypedKeyReachesTheSubscriberAndIsSwallowedWhileCaptureIsOn)
{
    HostShell host;
    const struct {
        LRESULT answer;
        bool reachesWindow;
    } cases[] = {{1, false}, {0, true}};
    int run = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        Subscriber sub(L"hook capture " + std::to_wstring(run++), c.answer);
        sub.Window().Activate();
        KeyboardHookDispatcher dispatcher;
        ASSERT_EQ(dispatcher.Subscribe(sub.Handle()), 1);
        ASSERT_TRUE(dispatcher.IsInstalled());

        TypeAndWaitForHook(host, sub, sub, "a", 0);
        ASSERT_EQ(sub.delivered.size(), 2u);
        EXPECT_EQ(sub.delivered[0].message, WPARAM(WM_KEYDOWN));
        EXPECT_EQ(sub.delivered[0].vk, DWORD('A'));
        EXPECT_FALSE(sub.delivered[0].release);
        EXPECT_EQ(sub.delivered[1].message, WPARAM(WM_KEYUP));
        EXPECT_EQ(sub.delivered[1].vk, DWORD('A'));
        EXPECT_TRUE(sub.delivered[1].release);

        // After the capture a marker key passes; the first key would have
        // reached the window before it.
        EXPECT_EQ(dispatcher.Unhook(), 1);
        EXPECT_FALSE(dispatcher.IsInstalled());
        ASSERT_TRUE(host.XdotoolOnWindow(sub.Handle(), "key b"));
        ASSERT_TRUE(host.PumpUntil([&] { return std::ranges::count(sub.keyUps, 'B') > 0; }));
        EXPECT_EQ(std::ranges::count(sub.keyDowns, 'A') > 0, c.reachesWindow);
        EXPECT_EQ(std::ranges::count(sub.keyUps, 'A') > 0, c.reachesWindow);
        EXPECT_EQ(sub.delivered.size(), 2u) << "no event after Unhook";
        EXPECT_EQ(sub.forged, 0);
    }
}

TEST(WindowKeyboardHook, TheNewestDispatcherAloneServesTheHook)
{
    HostShell host;
    Subscriber first(L"hook first", 0, 20);
    Subscriber second(L"hook second", 0, 340);
    auto older = std::make_unique<KeyboardHookDispatcher>();
    KeyboardHookDispatcher newer;
    older->Subscribe(first.Handle());
    newer.Subscribe(second.Handle());
    EXPECT_FALSE(older->IsInstalled());
    EXPECT_TRUE(newer.IsInstalled());

    TypeAndWaitForHook(host, second, second, "c", 0);
    // Each key once: a hook left behind would deliver it a second time.
    host.PumpUntil([&] { return std::ranges::count(second.keyUps, 'C') > 0; });
    EXPECT_EQ(second.delivered.size(), 2u);
    EXPECT_TRUE(first.delivered.empty());

    // Deleting the older dispatcher leaves the newer one's hook in place.
    older.reset();
    EXPECT_TRUE(newer.IsInstalled());
    TypeAndWaitForHook(host, second, second, "d", 2);
    EXPECT_EQ(second.delivered.size(), 4u);
    EXPECT_EQ(second.delivered[2].vk, DWORD('D'));
}

TEST(WindowKeyboardHook, DispatchWalksLiveSubscribersUntilOneTakesTheKey)
{
    Subscriber passes(L"hook passes", 0);
    Subscriber gone(L"hook gone", 1);
    Subscriber takes(L"hook takes", 1);
    Subscriber last(L"hook last", 1);
    KeyboardHookDispatcher dispatcher;
    for (Subscriber* s : {&passes, &gone, &takes, &last})
        dispatcher.Subscribe(s->Handle());
    dispatcher.Subscribe(passes.Handle());  // already there: no second record
    EXPECT_EQ(dispatcher.SubscriberCount(), 4u);
    dispatcher.Unhook();  // events come from this test only
    gone.Window().Destroy();

    KBDLLHOOKSTRUCT event = {};
    event.vkCode = VK_F7;
    event.flags = LLKHF_UP;
    EXPECT_EQ(dispatcher.Dispatch(WM_KEYUP, reinterpret_cast<LPARAM>(&event)), 1);
    ASSERT_EQ(passes.delivered.size(), 1u);
    EXPECT_EQ(passes.delivered[0].message, WPARAM(WM_KEYUP));
    EXPECT_EQ(passes.delivered[0].vk, DWORD(VK_F7));
    EXPECT_TRUE(passes.delivered[0].release);
    EXPECT_EQ(takes.delivered.size(), 1u);
    EXPECT_TRUE(last.delivered.empty()) << "the key was taken before the last subscriber";

    // With no live subscriber that takes it, the key passes on.
    takes.Window().Destroy();
    last.Window().Destroy();
    EXPECT_EQ(dispatcher.Dispatch(WM_KEYDOWN, reinterpret_cast<LPARAM>(&event)), 0);
    EXPECT_EQ(passes.delivered.size(), 2u);
    passes.Window().Destroy();
    EXPECT_EQ(dispatcher.Dispatch(WM_KEYDOWN, reinterpret_cast<LPARAM>(&event)), 0);

    dispatcher.DeleteSubscribers();
    EXPECT_EQ(dispatcher.SubscriberCount(), 0u);
}

// The macro recorder stops its capture, and deletes the dispatcher, inside
// its handler of a key. The delivery must end there: here a new dispatcher
// takes the same storage at once, with a subscriber of its own that a
// delivery walking on would reach.
TEST(WindowKeyboardHook, ASubscriberMayDeleteTheDispatcherDuringItsDelivery)
{
    Subscriber stopper(L"hook stopper", 0, 20);
    Subscriber later(L"hook later", 1, 340);
    Subscriber stranger(L"hook stranger", 1, 660);
    Subscriber strangerToo(L"hook stranger too", 1, 660, 240);
    alignas(KeyboardHookDispatcher) unsigned char storage[sizeof(KeyboardHookDispatcher)];
    auto* dispatcher = new (storage) KeyboardHookDispatcher;
    dispatcher->Subscribe(stopper.Handle());
    dispatcher->Subscribe(later.Handle());
    dispatcher->Unhook();  // events come from this test only

    bool replaced = false;
    stopper.onDelivery = [&] {
        dispatcher->~KeyboardHookDispatcher();
        dispatcher = new (storage) KeyboardHookDispatcher;
        dispatcher->Subscribe(stranger.Handle());
        dispatcher->Subscribe(strangerToo.Handle());
        dispatcher->Unhook();
        replaced = true;
    };
    KBDLLHOOKSTRUCT event = {};
    event.vkCode = VK_F8;
    EXPECT_EQ(dispatcher->Dispatch(WM_KEYDOWN, reinterpret_cast<LPARAM>(&event)), 0);

    EXPECT_TRUE(replaced);
    EXPECT_EQ(stopper.delivered.size(), 1u);
    EXPECT_TRUE(later.delivered.empty()) << "the deleted dispatcher's list was walked on";
    EXPECT_TRUE(stranger.delivered.empty() && strangerToo.delivered.empty())
        << "the new dispatcher's list was walked by the old delivery";
    dispatcher->~KeyboardHookDispatcher();
}

// A handler may also change the list it is being walked from: a window that
// subscribes during a delivery gets the next event, and emptying the list
// ends the walk.
TEST(WindowKeyboardHook, TheSubscriberListMayChangeDuringADelivery)
{
    Subscriber first(L"hook list first", 0, 20);
    Subscriber second(L"hook list second", 0, 340);
    Subscriber added(L"hook list added", 0, 660);
    KeyboardHookDispatcher dispatcher;
    dispatcher.Subscribe(first.Handle());
    dispatcher.Subscribe(second.Handle());
    dispatcher.Unhook();
    first.onDelivery = [&] {
        for (int i = 0; i < 40; ++i)  // enough to move the list's storage
            dispatcher.Subscribe(added.Handle());
        dispatcher.Unhook();
    };
    KBDLLHOOKSTRUCT event = {};
    event.vkCode = VK_F9;
    EXPECT_EQ(dispatcher.Dispatch(WM_KEYDOWN, reinterpret_cast<LPARAM>(&event)), 0);
    EXPECT_EQ(second.delivered.size(), 1u);
    EXPECT_EQ(dispatcher.SubscriberCount(), 3u);

    first.onDelivery = [&] { dispatcher.DeleteSubscribers(); };
    EXPECT_EQ(dispatcher.Dispatch(WM_KEYUP, reinterpret_cast<LPARAM>(&event)), 0);
    EXPECT_EQ(first.delivered.size(), 2u);
    EXPECT_EQ(second.delivered.size(), 1u) << "the emptied list was walked on";
    EXPECT_EQ(dispatcher.SubscriberCount(), 0u);
}

TEST(WindowKeyboardHook, TheMessageWithoutADeliveryCarriesNoEvent)
{
    // Any program may send the message number with an address of its choice;
    // the window must not take it for a key.
    Subscriber sub(L"hook forged", 1);
    KeyboardHookDispatcher dispatcher;
    dispatcher.Subscribe(sub.Handle());
    KBDLLHOOKSTRUCT fake = {};
    fake.vkCode = 'Q';
    EXPECT_EQ(SendMessageW(sub.Handle(), kKeyboardHookMessage, WM_KEYDOWN, reinterpret_cast<LPARAM>(&fake)), 0);
    EXPECT_EQ(sub.forged, 1);
    EXPECT_TRUE(sub.delivered.empty());
    EXPECT_EQ(KeyboardHookDispatcher::GetDeliveredEvent(reinterpret_cast<LPARAM>(&fake)), nullptr);
}

}  // namespace

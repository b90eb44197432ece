/*
 * Drives Manager::MessageLoop over messages queued beforehand and counts what reaches a small
 * window. The fixture settles focus and empties the queue, then a test posts messages and RunLoop
 * adds the quit that ends the loop. One test checks normal translation and dispatch; the other
 * holds Alt and F4 through synthesized input and expects the messages to be dropped.
 */
#include <gtest/gtest.h>

#include <string>

#include "Manager.h"
#include "WaitFor.h"


namespace {

const wchar_t kLoopClass[] = L"ZemuMessageLoopTest";

struct LoopLog
{
    int apps = 0;
    std::wstring chars;
};
// Written by the window procedure and reset at the end of SetUp, so messages handled while the
// window settles are not counted.
LoopLog g_log;

LRESULT CALLBACK LoopWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_APP) {
        ++g_log.apps;
        return 0;
    }
    if (msg == WM_CHAR) {
        g_log.chars += static_cast<wchar_t>(wParam);
        return 0;
    }
    // Nothing here may close the window, whatever keys arrive.
    if (msg == WM_SYSCOMMAND || msg == WM_CLOSE)
        return 0;
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

// SendInput changes the keyboard state that GetAsyncKeyState reads, which a posted key message
// would not do.
void SendKey(WORD vk, bool up)
{
    INPUT in = {};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
    in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    SendInput(1, &in, sizeof(in));
}

// Holds Alt and F4 down for its life.
class AltF4Held
{
public:
    AltF4Held()
    {
        SendKey(VK_MENU, false);
        SendKey(VK_F4, false);
    }
    // The keys are released in the destructor so that they also come up when the test skips or an
    // assertion returns early.
    ~AltF4Held()
    {
        SendKey(VK_F4, true);
        SendKey(VK_MENU, true);
    }
    // A copy would release the keys a second time.
    AltF4Held(const AltF4Held&) = delete;
    AltF4Held& operator=(const AltF4Held&) = delete;
};

class WindowManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WNDCLASSEXW wc = {};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = LoopWndProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = kLoopClass;
        RegisterClassExW(&wc);
        m_hwnd = CreateWindowExW(0, kLoopClass, L"loop", WS_POPUP | WS_VISIBLE, 10, 10, 50, 50, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(m_hwnd, nullptr);
        SetForegroundWindow(m_hwnd);
        SetFocus(m_hwnd);
        // Let the focus change settle first: it brings the key state in line
        // with the display's.
        const ULONGLONG deadline = GetTickCount64() + 2000;
        MSG msg;
        // Waits for two things at once, focus on the window and an empty queue, and gives up after
        // two seconds.
        while (GetTickCount64() < deadline && (GetFocus() != m_hwnd || PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE))) {
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageW(&msg);
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        }
        g_log = LoopLog();
    }
    void TearDown() override
    {
        if (m_hwnd)
            DestroyWindow(m_hwnd);
        MSG msg;
        // Whatever is left, a quit included, is removed so that it cannot leak into the next test.
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
    }

    // One run of the library loop over what is queued, ended by WM_QUIT.
    void RunLoop()
    {
        // WM_QUIT is delivered after the posted messages already waiting, so the loop sees those
        // before it ends.
        PostQuitMessage(0);
        Manager::MessageLoop();
    }

    HWND m_hwnd = nullptr;
};

TEST_F(WindowManagerTest, MessageLoopTranslatesAndDispatchesUntilQuit)
{
    PostMessageW(m_hwnd, WM_APP, 0, 0);
    PostMessageW(m_hwnd, WM_APP, 0, 0);
    // The low word of lParam is the repeat count and bits 16 to 23 are the scan code.
    PostMessageW(m_hwnd, WM_KEYDOWN, 'A', 1 | (MapVirtualKeyW('A', MAPVK_VK_TO_VSC) << 16));
    RunLoop();
    EXPECT_EQ(g_log.apps, 2);
    EXPECT_EQ(g_log.chars, L"a");  // the key was translated into its character
}

TEST_F(WindowManagerTest, MessageLoopDropsWhatArrivesWhileAltF4IsHeld)
{
    {
        AltF4Held keys;
        // The high bit means that the key is down now. Input arrives asynchronously, hence the
        // wait.
        if (!WaitFor([] { return (GetAsyncKeyState(VK_MENU) & 0x8000) && (GetAsyncKeyState(VK_F4) & 0x8000); },
                     5000))
            GTEST_SKIP() << "synthesized keys do not reach the key state here";
        MSG msg = {};
        // TRUE means the message is swallowed. The held keys decide this, as the message itself is
        // blank.
        EXPECT_TRUE(Manager::PreTranslateMessage(&msg));
        PostMessageW(m_hwnd, WM_APP, 0, 0);
        PostMessageW(m_hwnd, WM_KEYDOWN, 'B', 1);
        RunLoop();
        EXPECT_EQ(g_log.apps, 0);
        EXPECT_TRUE(g_log.chars.empty());
        EXPECT_TRUE(IsWindow(m_hwnd));
    }
    ASSERT_TRUE(
        WaitFor([] { return !(GetAsyncKeyState(VK_MENU) & 0x8000) && !(GetAsyncKeyState(VK_F4) & 0x8000); }, 5000));
    GetAsyncKeyState(VK_MENU);  // clears the pressed-since bits
    GetAsyncKeyState(VK_F4);
    // With the keys up the answer is FALSE, even without a message.
    EXPECT_FALSE(Manager::PreTranslateMessage(nullptr));
    PostMessageW(m_hwnd, WM_APP, 0, 0);
    RunLoop();
    EXPECT_EQ(g_log.apps, 1);
}

} // namespace

// The window base under a virtual display: binding, message routing, the
// modal loop, placement and the Win32 wrappers.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "MWindow.h"
#include "Manager.h"
#include "ZemuTestWindow.h"

using zemutest::PumpUntil;

namespace {

// Posted before ShowModal, this runs onRun from inside the modal loop, where the test could not
// act otherwise because ShowModal blocks.
const UINT kRun = WM_APP + 1;     // lParam: what the window should do next
// Answered with a fixed value, which shows that a result from the override travels back to the
// sender.
const UINT kProbe = WM_APP + 2;

// A window that logs what is routed to it and lets a test inject an action. It logs before acting,
// so a message stays on record even if its handler destroys the window.
class RecordingWindow : public MWindow
{
public:
    ~RecordingWindow() override
    {
        // The window is destroyed here, while the members that its last messages write to still
        // exist. In the base destructor virtual calls would no longer reach this class.
        if (GetSafeHwnd()) DestroyWindow();
    }
    BOOL OnInitDialog() override
    {
        ++inits;
        return TRUE;
    }
    LRESULT OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        messages.push_back(msg);
        if (msg == kRun && onRun) onRun(wParam);
        // The probe is answered without the base class, whereas kRun goes on to it after the
        // action.
        if (msg == kProbe) return 0x5A5A;
        return MWindow::OnWindowMessage(msg, wParam, lParam);
    }
    void OnDestroyMessage(HWND hwnd) override { destroyed.push_back(hwnd); }

    bool Saw(UINT msg) const { return std::find(messages.begin(), messages.end(), msg) != messages.end(); }

    int inits = 0;
    std::vector<UINT> messages;
    std::vector<HWND> destroyed;
    std::function<void(WPARAM)> onRun;
};

class WindowMWindow : public ::testing::Test
{
protected:
    // A fixture member, so it is built before the windows of a test body and destroyed after them.
    zemutest::WindowScope scope;
};

} // namespace

TEST_F(WindowMWindow, CreationBindsTheObjectAndRoutesEveryMessage)
{
    RecordingWindow w;
    HWND hwnd = w.Create(nullptr, L"one", WS_POPUP, 0, CRect(10, 10, 110, 60));
    ASSERT_NE(hwnd, nullptr);
    EXPECT_EQ(w.GetSafeHwnd(), hwnd);
    EXPECT_EQ(w.inits, 1);
    // WM_NCCREATE is sent while the window is still being created, so the object must have been
    // bound to it before Create returned.
    EXPECT_TRUE(w.Saw(WM_NCCREATE));
    EXPECT_TRUE(w.Saw(WM_CREATE));
    EXPECT_EQ(w.SendMessageW(kProbe, 0, 0), 0x5A5A);
    wchar_t cls[32] = {};
    GetClassNameW(hwnd, cls, 32);
    EXPECT_STREQ(cls, L"MWindow");
    EXPECT_EQ(GetClassLongW(hwnd, GCL_STYLE), static_cast<DWORD>(CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS));

    // A second Create on the live window changes nothing.
    EXPECT_EQ(w.Create(nullptr, L"two", WS_POPUP, 0, CRect(0, 0, 5, 5)), hwnd);
    EXPECT_EQ(w.inits, 1);
    CString title;
    EXPECT_EQ(w.GetWindowTextW(title), 3);
    EXPECT_EQ(title, CString(L"one"));
    EXPECT_EQ(w.GetWindowTextLengthW(), 3);

    EXPECT_TRUE(w.DestroyWindow());
    EXPECT_EQ(w.GetSafeHwnd(), nullptr);
    // The destroy notice comes once and still carries the old handle, although GetSafeHwnd already
    // answers null.
    ASSERT_EQ(w.destroyed.size(), 1u);
    EXPECT_EQ(w.destroyed[0], hwnd);
    EXPECT_FALSE(w.Saw(WM_NCDESTROY));  // it goes to the previous procedure only

    // The object outlives its window; the wrappers do nothing now.
    CString kept(L"kept");
    // Without a window the text call answers 0 and leaves the caller's string untouched. The
    // length call answers -1, which tells a missing window from an empty title.
    EXPECT_EQ(w.GetWindowTextW(kept), 0);
    EXPECT_EQ(kept, CString(L"kept"));
    EXPECT_EQ(w.GetWindowTextLengthW(), -1);
    EXPECT_EQ(w.GetStyle(), 0u);
    EXPECT_FALSE(w.ShowWindow(SW_SHOW));
    EXPECT_EQ(w.PostMessageW(kProbe, 0, 0), 0);
    EXPECT_EQ(w.SendMessageW(kProbe, 0, 0), 0);
    RECT r = {1, 2, 3, 4};
    EXPECT_FALSE(w.ClientToScreen(&r));
    // A loop that could not start has its own answer, distinct from the 0 of a window that ended
    // without a close code.
    EXPECT_EQ(w.ShowModal(SW_SHOW), 0xFFFFFFFFu);

    // And it can be created again.
    HWND again = w.Create(nullptr, L"again", WS_POPUP, 0, CRect(0, 0, 20, 20));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(w.inits, 2);
}

TEST_F(WindowMWindow, RegisteringTheClassTwiceSucceeds)
{
    RecordingWindow w;
    EXPECT_TRUE(w.RegisterWindowClass());
    EXPECT_TRUE(w.RegisterWindowClass());
}

TEST_F(WindowMWindow, ShowModalAnswersTheCodeOfTheCloseAndDisablesTheOwner)
{
    // The close destroys the dialog, so each code gets a fresh pair of windows. The dialog is
    // declared after its owner and is therefore destroyed before it.
    for (WPARAM code : {1u, 2u, 6u, 7u}) {
        RecordingWindow owner;
        ASSERT_NE(owner.Create(nullptr, L"owner", WS_POPUP | WS_VISIBLE, 0, CRect(0, 0, 200, 200)), nullptr);
        RecordingWindow dialog;
        ASSERT_NE(dialog.Create(owner.GetSafeHwnd(), L"dialog", WS_POPUP, 0, CRect(20, 20, 120, 120)), nullptr);
        // Starts as TRUE so that the check fails if the action never runs.
        BOOL ownerEnabledInside = TRUE;
        dialog.onRun = [&](WPARAM c) {
            ownerEnabledInside = IsWindowEnabled(owner.GetSafeHwnd());
            // The code travels as the wParam of a posted WM_CLOSE, which the modal loop retrieves
            // from the queue; ShowModal then returns it.
            dialog.PostMessageW(WM_CLOSE, c, 0);
        };
        dialog.PostMessageW(kRun, code, 0);
        EXPECT_EQ(dialog.ShowModal(SW_SHOW), code);
        EXPECT_FALSE(ownerEnabledInside);
        EXPECT_TRUE(IsWindowEnabled(owner.GetSafeHwnd()));
        // Focus must return to the owner, which can take it only once it is enabled again.
        EXPECT_EQ(GetFocus(), owner.GetSafeHwnd());
        EXPECT_EQ(dialog.GetSafeHwnd(), nullptr);  // the default close destroyed it
    }
}

TEST_F(WindowMWindow, WindowDestroyedWithoutACloseGivesZero)
{
    RecordingWindow dialog;
    ASSERT_NE(dialog.Create(nullptr, L"d", WS_POPUP, 0, CRect(0, 0, 50, 50)), nullptr);
    dialog.onRun = [&](WPARAM) { dialog.DestroyWindow(); };
    dialog.PostMessageW(kRun, 0, 0);
    EXPECT_EQ(dialog.ShowModal(SW_SHOW), 0u);
    // A WM_CLOSE sent (not posted) carries no code either.
    RecordingWindow sent;
    ASSERT_NE(sent.Create(nullptr, L"s", WS_POPUP, 0, CRect(0, 0, 50, 50)), nullptr);
    // A sent message goes straight to the window procedure and is never retrieved by the loop, so
    // the 6 is not seen and the result is 0.
    sent.onRun = [&](WPARAM) { sent.SendMessageW(WM_CLOSE, 6, 0); };
    sent.PostMessageW(kRun, 0, 0);
    EXPECT_EQ(sent.ShowModal(SW_SHOW), 0u);
}

// A single WM_QUIT has to unwind two modal loops. The inner loop runs inside a handler dispatched
// by the outer one; it ends on the quit and passes it on, the outer does the same, and the test
// finds it in the queue at the end.
TEST_F(WindowMWindow, QuitEndsNestedLoopsInOrder)
{
    RecordingWindow owner;
    ASSERT_NE(owner.Create(nullptr, L"owner", WS_POPUP | WS_VISIBLE, 0, CRect(0, 0, 200, 200)), nullptr);
    RecordingWindow outer;
    ASSERT_NE(outer.Create(owner.GetSafeHwnd(), L"outer", WS_POPUP, 0, CRect(0, 0, 100, 100)), nullptr);
    RecordingWindow inner;
    std::vector<std::string> order;
    inner.onRun = [&](WPARAM) { PostQuitMessage(9); };
    outer.onRun = [&](WPARAM) {
        ASSERT_NE(inner.Create(outer.GetSafeHwnd(), L"inner", WS_POPUP, 0, CRect(0, 0, 50, 50)), nullptr);
        inner.PostMessageW(kRun, 0, 0);
        inner.ShowModal(SW_SHOW);
        // Recorded after the inner ShowModal returns and before the handler gives control back to
        // the outer loop, hence the expected order.
        order.push_back("inner");
        EXPECT_TRUE(IsWindowEnabled(outer.GetSafeHwnd()));
    };
    outer.PostMessageW(kRun, 0, 0);
    EXPECT_EQ(outer.ShowModal(SW_SHOW), 0u);
    order.push_back("outer");
    EXPECT_EQ(order, (std::vector<std::string>{"inner", "outer"}));
    EXPECT_TRUE(IsWindowEnabled(owner.GetSafeHwnd()));
    EXPECT_EQ(GetFocus(), owner.GetSafeHwnd());
    // The quit was passed on to this loop, with its code.
    MSG msg;
    // Taking the message out also keeps it from ending a loop that runs later on this thread.
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 9u);
    // Both windows still exist: the loops do not destroy them.
    EXPECT_NE(inner.GetSafeHwnd(), nullptr);
    EXPECT_NE(outer.GetSafeHwnd(), nullptr);
}

TEST_F(WindowMWindow, CenterWindowUsesTheOwnerOrTheWorkArea)
{
    MONITORINFO mi = {};
    mi.cbSize = sizeof(mi);
    GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &mi);
    const CRect work(mi.rcWork);

    RecordingWindow alone;
    ASSERT_NE(alone.Create(nullptr, L"a", WS_POPUP, 0, CRect(0, 0, 200, 100)), nullptr);
    alone.CenterWindow(nullptr);
    RECT r;
    alone.GetWindowRect(&r);
    // Half of the 200 x 100 window is taken off the centre. The work area's own left and top
    // count, as a taskbar can shift them.
    EXPECT_EQ(r.left, (work.left + work.right) / 2 - 100);
    EXPECT_EQ(r.top, (work.top + work.bottom) / 2 - 50);

    RecordingWindow wide;
    ASSERT_NE(wide.Create(nullptr, L"w", WS_POPUP, 0, CRect(0, 0, work.Width() + 300, 50)), nullptr);
    wide.CenterWindow(nullptr);
    wide.GetWindowRect(&r);
    // Centring alone would put the left edge 150 pixels outside the work area; it is held at the
    // edge so that the start of the window stays reachable.
    EXPECT_EQ(r.left, work.left);

    // Over a visible owner.
    RecordingWindow owner;
    ASSERT_NE(owner.Create(nullptr, L"o", WS_POPUP | WS_VISIBLE, 0, CRect(100, 100, 500, 400)), nullptr);
    RecordingWindow owned;
    ASSERT_NE(owned.Create(owner.GetSafeHwnd(), L"d", WS_POPUP, 0, CRect(0, 0, 100, 50)), nullptr);
    owned.CenterWindow(nullptr);
    owned.GetWindowRect(&r);
    // The owner's centre is (300, 250); less half of 100 x 50 this gives 250 and 225.
    EXPECT_EQ(r.left, 250);
    EXPECT_EQ(r.top, 225);
    // A hidden owner is not used.
    ::ShowWindow(owner.GetSafeHwnd(), SW_HIDE);
    owned.CenterWindow(nullptr);
    owned.GetWindowRect(&r);
    // With the owner hidden the same window goes to the centre of the work area instead.
    EXPECT_EQ(r.left, (work.left + work.right) / 2 - 50);
}

TEST_F(WindowMWindow, StyleChangesAndWrappers)
{
    RecordingWindow w;
    ASSERT_NE(w.Create(nullptr, L"s", WS_POPUP, 0, CRect(40, 50, 140, 150)), nullptr);
    // The popup style is already set, so the result is FALSE: the return value tells whether the
    // style changed.
    EXPECT_FALSE(w.ModifyStyle(0, WS_POPUP, SWP_FRAMECHANGED));  // nothing to change
    EXPECT_TRUE(w.ModifyStyle(0, WS_CLIPCHILDREN, 0));
    EXPECT_TRUE(w.GetStyle() & WS_CLIPCHILDREN);
    EXPECT_TRUE(w.ModifyExStyle(0, WS_EX_TOOLWINDOW, SWP_FRAMECHANGED));
    EXPECT_TRUE(w.GetExStyle() & WS_EX_TOOLWINDOW);

    RECT rect = {1, 2, 11, 12};
    EXPECT_TRUE(w.ClientToScreen(&rect));
    // The popup has no frame, so its client area starts at (40, 50). Both corners of the rectangle
    // are moved: 1 + 40 = 41 and 12 + 50 = 62.
    EXPECT_EQ(rect.left, 41);
    EXPECT_EQ(rect.bottom, 62);
    EXPECT_TRUE(w.ScreenToClient(&rect));
    EXPECT_EQ(rect.top, 2);
    EXPECT_TRUE(w.MoveWindow(CRect(0, 0, 30, 40), TRUE));
    w.GetClientRect(&rect);
    // For the same reason the client area is as large as the window.
    EXPECT_EQ(rect.right, 30);
    EXPECT_EQ(rect.bottom, 40);
    EXPECT_TRUE(w.SetWindowTextW(L"text"));
    EXPECT_EQ(w.GetWindowTextLengthW(), 4);
    EXPECT_NE(w.SetTimer(5, 1000, nullptr), 0u);
    EXPECT_TRUE(w.KillTimer(5));
}

namespace {

// Giving a superclass name makes the window take over the system's edit control under a class name
// of its own, with messages still passing through the recorder first.
class EditWindow : public RecordingWindow
{
public:
    const wchar_t* GetWindowClassName() override { return L"ZemubTestEdit"; }
    const wchar_t* GetSuperClassName() override { return L"Edit"; }
};

} // namespace

TEST_F(WindowMWindow, SuperclassPassesMessagesToTheSystemClass)
{
    RecordingWindow parent;
    ASSERT_NE(parent.Create(nullptr, L"p", WS_POPUP, 0, CRect(0, 0, 200, 100)), nullptr);
    EditWindow edit;
    HWND hwnd = edit.Create(parent.GetSafeHwnd(), L"typed", WS_CHILD | WS_VISIBLE, 0, CRect(5, 5, 100, 30));
    ASSERT_NE(hwnd, nullptr);
    // The property holds the address as an MWindow pointer. The cast to that base matters, because
    // an untyped handle is compared by its bare address.
    EXPECT_EQ(GetPropW(hwnd, L"Control"), static_cast<HANDLE>(static_cast<MWindow*>(&edit)));
    EXPECT_TRUE(edit.Saw(WM_NCCREATE));
    // The edit class keeps and answers its text.
    EXPECT_EQ(edit.GetWindowTextLengthW(), 5);
    ::SendMessageW(hwnd, EM_SETSEL, 0, -1);
    ::SendMessageW(hwnd, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(L"new"));
    CString text;
    edit.GetWindowTextW(text);
    // The whole text was selected before the replacement, so nothing of "typed" may remain.
    EXPECT_EQ(text, CString(L"new"));
    EXPECT_TRUE(edit.RegisterSuperClass());  // again: still fine
    edit.DestroyWindow();
    // The destroy notice must also arrive once by way of the superclass.
    EXPECT_EQ(edit.destroyed.size(), 1u);
}

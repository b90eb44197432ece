// The dialog under a virtual display, driven by window messages from inside
// the test: the modal loop and its result codes, the dispatch to the
// handlers, the controls' notifications, Tab order, the scrolled panel, the
// balloon anchor and the default status rectangle.

#include <gtest/gtest.h>

#include <memory>

#include "CImageButton.h"
#include "zemu/ImportHook.h"
#include "CScrollVertical.h"
#include "MAirBladder.h"
#include "MButton.h"
#include "MPanel.h"
#include "TestDialog.h"
#include "ZemuTestWindow.h"

using zemutest::PumpPending;
using zemutest::PumpUntil;
using zemutest::TestDialog;

namespace {

// Posted to the dialog before ShowModal, so it waits in the queue until the modal loop pumps it.
// That is how a test gets its own code to run inside a loop that blocks its caller.
const UINT kGo = WM_APP + 5;

// Packs two coordinates into the low and high 16 bits. Mouse moves and button messages carry
// client coordinates this way, while the wheel message further down needs screen coordinates in
// the same form.
LPARAM At(int x, int y) { return MAKELPARAM(x, y); }

// Mouse messages as the system sends them, pointer at the client point.
void Click(HWND hwnd, int x, int y)
{
    // SendMessageW returns after the dialog has handled the message, so callers can check notes
    // and states right after Click without pumping. The move goes first because a real pointer is
    // over a place before it presses there.
    SendMessageW(hwnd, WM_MOUSEMOVE, 0, At(x, y));
    SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, At(x, y));
    SendMessageW(hwnd, WM_LBUTTONUP, 0, At(x, y));
}

class WindowDialog : public testing::Test
{
protected:
    // As a fixture member it is built before any dialog in a test body and destroyed after all of
    // them.
    zemutest::WindowScope scope;
};

} // namespace

TEST_F(WindowDialog, TheModalLoopReturnsTheCodeOfTheCloseAndFreesTheOwner)
{
    struct Case
    {
        const char* name;
        void (*close)(MDialog&);
        // The value ShowModal must return. 1, 2, 6 and 7 match IDOK, IDCANCEL, IDYES and IDNO, and
        // DoClose counts as a cancel.
        UINT code;
    } cases[] = {
        {"DoOK", [](MDialog& d) { d.DoOK(); }, 1},
        {"DoCancel", [](MDialog& d) { d.DoCancel(); }, 2},
        {"DoClose", [](MDialog& d) { d.DoClose(); }, 2},
        {"DoYes", [](MDialog& d) { d.DoYes(); }, 6},
        {"DoNo", [](MDialog& d) { d.DoNo(); }, 7},
        // The first close destroys the window; the second finds no window.
        {"DoOK then DoNo", [](MDialog& d) { d.DoOK(); d.DoNo(); }, 1},
    };
    // One owner serves all the cases, so each case also starts from the enabled state that the one
    // before it had to restore.
    TestDialog owner;
    ASSERT_TRUE(owner.Open(CRect(50, 50, 450, 350)));
    owner.ShowWindow(SW_SHOW);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestDialog dialog;
        ASSERT_TRUE(dialog.Open(CRect(100, 100, 300, 250), owner.GetSafeHwnd()));
        bool ownerDisabled = false;
        dialog.onMessage = [&](UINT msg, WPARAM, LPARAM, LRESULT&) {
            if (msg != kGo) return false;
            // Sampled inside the handler because the owner is disabled just while the modal loop
            // runs. Once ShowModal has returned, the check below expects it enabled again.
            ownerDisabled = !owner.IsWindowEnabled();
            c.close(dialog);
            return true;
        };
        // Posted and not sent: a sent message would be handled at once, closing the dialog before
        // ShowModal had disabled the owner or begun its loop.
        dialog.PostMessageW(kGo, 0, 0);
        EXPECT_EQ(dialog.ShowModal(SW_SHOW), c.code);
        EXPECT_TRUE(ownerDisabled);
        EXPECT_TRUE(owner.IsWindowEnabled());
        EXPECT_EQ(dialog.GetSafeHwnd(), nullptr);
        EXPECT_EQ(dialog.ncDestroyed, 1);
        // Drains what the closed dialog left in the queue, so that the next case's modal loop does
        // not start on stale messages.
        PumpPending();
    }
    // Without a window nothing is posted and the loop does not run.
    TestDialog closed;
    closed.DoOK();
    // 0xFFFFFFFF is -1 as a UINT, which no close code in the table uses, so a caller can tell a
    // loop that did not run from a cancelled dialog.
    EXPECT_EQ(closed.ShowModal(SW_SHOW), 0xFFFFFFFFu);
    owner.DestroyWindow();
}

TEST_F(WindowDialog, ADerivedDialogCanRefuseTheClose)
{
    struct Refusing : TestDialog
    {
        int refused = 0;
        LRESULT OnUserCloseWindow(UINT wParam, LPARAM lParam) override
        {
            // wParam carries the result code. The && counts cancels alone: DoCancel brings 2,
            // refused becomes 1, and returning without the base call keeps the window. DoYes
            // brings 6, so the count stays at 1 and the base class closes the dialog.
            if (wParam == 2 && ++refused == 1) return 1;
            return MDialog::OnUserCloseWindow(wParam, lParam);
        }
    } dialog;
    ASSERT_TRUE(dialog.Open(CRect(100, 100, 300, 250)));
    dialog.DoCancel();
    // The refused close must be handled here, before DoYes is called. Left in the queue, it would
    // be met inside ShowModal together with the second close.
    PumpPending();
    EXPECT_NE(dialog.GetSafeHwnd(), nullptr);
    // Called before the loop starts, so the close is already waiting when ShowModal begins to pump
    // and the loop ends with 6 without further input.
    dialog.DoYes();
    EXPECT_EQ(dialog.ShowModal(SW_SHOW), 6u);
    EXPECT_EQ(dialog.refused, 1);
}

TEST_F(WindowDialog, CreationStripsTheFrameAndInitialisesTheControls)
{
    TestDialog dialog;
    MControl* made = nullptr;
    // Runs during Open, which is why the pointer is captured by reference and can be checked as
    // soon as Open returns.
    dialog.onInit = [&](TestDialog& d) {
        made = d.CreateControl(L"CImageButton", 101, CRect(10, 10, 50, 50), L"tip", TRUE, TRUE);
    };
    ASSERT_TRUE(dialog.Open(CRect(100, 100, 500, 400), nullptr, WS_POPUP | WS_CAPTION | WS_THICKFRAME));
    const DWORD style = dialog.GetStyle();
    EXPECT_EQ(style & (WS_CAPTION | WS_THICKFRAME), 0u);
    EXPECT_EQ(style & (WS_CLIPSIBLINGS | WS_CLIPCHILDREN), static_cast<DWORD>(WS_CLIPSIBLINGS | WS_CLIPCHILDREN));
    EXPECT_EQ(dialog.initCalls, 1);
    CRect client;
    dialog.GetClientRect(&client);
    // The init handler saw the same client area as the finished window. Had the caption and the
    // thick frame still been there at that moment, controls placed by it would have been laid out
    // for a smaller area.
    EXPECT_EQ(dialog.initClient, client);

    // The window's factory made a root control with the dialog as its parent.
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(dialog.GetControl(101), made);
    EXPECT_EQ(dialog.GetControls().size(), 1u);
    EXPECT_EQ(made->GetParantObject(), static_cast<MObject*>(&dialog));
    EXPECT_EQ(made->GetManager(), dialog.GetPaintManager());
    EXPECT_EQ(dialog.GetControl(999), nullptr);
    EXPECT_EQ(dialog.CreateControl(L"NoSuchControl", 102, CRect(), nullptr, TRUE, TRUE), nullptr);
    EXPECT_TRUE(dialog.IsClass(L"MDialog"));
    dialog.DestroyWindow();
}

TEST_F(WindowDialog, TheLayoutRunsOnceTheControlsExistAndAtEverySizeChange)
{
    TestDialog dialog;
    MControl* button = nullptr;
    dialog.onInit = [&](TestDialog& d) {
        button = d.CreateControl(L"MButton", 101, CRect(), L"OK", TRUE, TRUE);
    };
    // The button sits 10 pixels inside the bottom-right corner.
    dialog.onSize = [&](TestDialog&, CRect client) {
        // The null check covers a layout call that comes before onInit has made the button. For
        // the 400 by 300 client the result is 400-110, 300-40, 400-10, 300-10, which is (290, 260,
        // 390, 290).
        if (button) button->SetRect(CRect(client.right - 110, client.bottom - 40, client.right - 10, client.bottom - 10));
    };
    ASSERT_TRUE(dialog.Open(CRect(100, 100, 500, 400)));
    // Creating a window produces size changes of its own. None of them may reach the layout
    // handler before the controls exist, and exactly one call must follow once they do.
    EXPECT_EQ(dialog.sizeCallsBeforeInit, 0);
    EXPECT_EQ(dialog.sizeCalls, 1);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetRect(), CRect(290, 260, 390, 290));

    // SetWindowPos delivers the size change before it returns, so the new place can be checked
    // without pumping: 300-110, 200-40, 300-10, 200-10.
    dialog.SetWindowPos(nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(button->GetRect(), CRect(190, 160, 290, 190));
    dialog.DestroyWindow();
}

TEST_F(WindowDialog, SizeChangesCallUISizeOnlyForARealClientArea)
{
    TestDialog dialog;
    ASSERT_TRUE(dialog.Open(CRect(100, 100, 500, 400)));
    dialog.ShowWindow(SW_SHOWNOACTIVATE);
    PumpPending();

    dialog.SetWindowPos(nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_GE(dialog.sizeCalls, 1);
    EXPECT_EQ(dialog.sizeClient, CRect(0, 0, 300, 200));

    // Empties the update region first, so that a region found after the next resize must come from
    // that resize.
    ValidateRect(dialog.GetSafeHwnd(), nullptr);
    const int calls = dialog.sizeCalls;
    // A client area one pixel wide does not count as a real one: the layout handler is skipped,
    // yet the window is still marked for repainting.
    dialog.SetWindowPos(nullptr, 0, 0, 1, 200, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(dialog.sizeCalls, calls);
    EXPECT_FALSE(zemutest::UpdateRectOf(dialog.GetSafeHwnd()).IsRectEmpty());

    // The background is never erased by the system.
    HDC dc = GetDC(dialog.GetSafeHwnd());
    // A nonzero answer tells the system that the background has been dealt with, so it does not
    // fill it with the class brush.
    EXPECT_EQ(dialog.SendMessageW(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0), 1);
    ReleaseDC(dialog.GetSafeHwnd(), dc);
    dialog.DestroyWindow();
}

TEST_F(WindowDialog, ControlNotificationsReachOnMessageOnceWithTheirValues)
{
    TestDialog dialog;
    MControl* button = nullptr;
    MControl* disabled = nullptr;
    dialog.onInit = [&](TestDialog& d) {
        button = d.CreateControl(L"MButton", 201, CRect(10, 10, 110, 40), L"OK", TRUE, TRUE);
        disabled = d.CreateControl(L"CImageButton", 202, CRect(10, 60, 110, 90), L"", TRUE, FALSE);
    };
    ASSERT_TRUE(dialog.Open(CRect(100, 100, 500, 400)));
    dialog.ShowWindow(SW_SHOWNOACTIVATE);
    ASSERT_NE(button, nullptr);
    ASSERT_NE(disabled, nullptr);

    // Values and result pass through unchanged.
    dialog.answer = 33;
    // This is the control's own SendMessageW, taking a code and two values. The dialog records
    // them as a note under the control's ID, and the 33 set in answer travels back as the result.
    EXPECT_EQ(button->SendMessageW(9, 5, 6), 33);
    ASSERT_EQ(dialog.notes.size(), 1u);
    EXPECT_EQ(dialog.notes[0].id, 201u);
    EXPECT_EQ(dialog.notes[0].code, 9u);
    EXPECT_EQ(dialog.notes[0].wParam, 5u);
    EXPECT_EQ(dialog.notes[0].lParam, 6);
    dialog.notes.clear();

    // The point (50, 25) lies inside the button's 10..110 by 10..40. The press is reported as code
    // 1 and the release as code 2, in that order.
    Click(dialog.GetSafeHwnd(), 50, 25);
    ASSERT_EQ(dialog.notes.size(), 2u);
    EXPECT_EQ(dialog.notes[0].code, 1u);
    EXPECT_EQ(dialog.notes[1].code, 2u);
    for (const auto& n : dialog.notes) EXPECT_EQ(n.id, 201u);
    // The button is still in state 1 after the release because the pointer has not left it. The
    // disabled button below stays in state 0 under the same click.
    EXPECT_EQ(static_cast<MButton*>(button)->GetState(), 1);

    // The disabled button takes no input.
    dialog.notes.clear();
    Click(dialog.GetSafeHwnd(), 50, 75);
    EXPECT_TRUE(dialog.notes.empty());
    EXPECT_EQ(static_cast<MButton*>(disabled)->GetState(), 0);
    dialog.DestroyWindow();
}

TEST_F(WindowDialog, AHoverRepaintInvalidatesOnlyTheButton)
{
    // Beside the button, a panel whose content does not fit: it draws none
    // of its children, its scroll bar included.
    TestDialog dialog;
    MControl* button = nullptr;
    dialog.onInit = [&](TestDialog& d) {
        button = d.CreateControl(L"CImageButton", 201, CRect(30, 40, 70, 80), L"", TRUE, TRUE);
        auto* panel = new MPanel(&d, 300, CRect(200, 20, 380, 280), TRUE);
        d.GetPaintManager()->AddControl(1, panel);
        // The rows are 32 pixels high and 40 apart, so the last one ends at 62 + 360 = 422, well
        // below the panel's bottom at 280. That is what makes the content too tall to fit.
        for (UINT i = 0; i < 10; ++i)
            panel->CreateControl(L"MButton", 310 + i, CRect(210, 30 + 40 * i, 360, 62 + 40 * i), L"x", TRUE, TRUE);
        // The same rectangle is set again after the buttons are added, so that whatever layout
        // SetRect does takes them into account.
        panel->SetRect(CRect(200, 20, 380, 280));
    };
    ASSERT_TRUE(dialog.Open(CRect(100, 100, 500, 400)));
    dialog.ShowWindow(SW_SHOWNOACTIVATE);
    const HWND hwnd = dialog.GetSafeHwnd();
    UpdateWindow(hwnd);
    ASSERT_TRUE(zemutest::UpdateRectOf(hwnd).IsRectEmpty());
    // Repeating the round shows that entering and leaving keep invalidating the same small area
    // and that nothing builds up over time.
    for (int round = 0; round < 3; ++round) {
        SendMessageW(hwnd, WM_MOUSEMOVE, 0, At(50, 50));
        EXPECT_EQ(zemutest::UpdateRectOf(hwnd), button->GetRect()) << "round " << round;
        // Paints and so empties the update region. Without this the next check would still see the
        // area left by the move into the button and could pass even if leaving invalidated
        // nothing.
        UpdateWindow(hwnd);
        SendMessageW(hwnd, WM_MOUSEMOVE, 0, At(120, 50));
        EXPECT_EQ(zemutest::UpdateRectOf(hwnd), button->GetRect()) << "round " << round;
        UpdateWindow(hwnd);
    }
    dialog.DestroyWindow();
}

namespace {

// The library's calls of SetCursor and LoadCursorW.
int g_setCursors = 0;
int g_loadCursors = 0;
// The replacement functions have the fixed signatures of the system calls and no room for a
// context argument, so they find their hook here. Both pointers must be set before the library
// makes a hooked call, since they are used without a null check.
zemutest::ImportHook* g_setCursorHook = nullptr;
zemutest::ImportHook* g_loadCursorHook = nullptr;

HCURSOR WINAPI CountedSetCursor(HCURSOR cursor)
{
    ++g_setCursors;
    // Passes the call on, so the cursor really changes and GetCursor can be compared with the
    // expected one besides the count.
    return g_setCursorHook->Original<HCURSOR(WINAPI*)(HCURSOR)>()(cursor);
}

HCURSOR WINAPI CountedLoadCursor(HINSTANCE module, LPCWSTR name)
{
    ++g_loadCursors;
    return g_loadCursorHook->Original<HCURSOR(WINAPI*)(HINSTANCE, LPCWSTR)>()(module, name);
}

} // namespace

TEST_F(WindowDialog, TheCursorIsSetOnlyWhenTheOneUnderThePointerChanges)
{
    TestDialog dialog;
    std::vector<MControl*> buttons;
    dialog.onInit = [&](TestDialog& d) {
        for (UINT i = 0; i < 10; ++i)
            buttons.push_back(
                d.CreateControl(L"MButton", 401 + i, CRect(10 + 30 * i, 10, 40 + 30 * i, 40), L"B", TRUE, i != 9));
    };
    ASSERT_TRUE(dialog.Open(CRect(100, 100, 500, 400)));
    const HWND hwnd = dialog.GetSafeHwnd();
    // The hooks are put on the imports of Zemu.dll, so calls made by the test itself do not count.
    // The two LoadCursorW calls below run after the counters are reset, and the load count must
    // still be 0 at the end.
    zemutest::ImportHook setHook(GetModuleHandleW(L"Zemu.dll"), "user32.dll", "SetCursor",
                                 reinterpret_cast<void*>(&CountedSetCursor));
    zemutest::ImportHook loadHook(GetModuleHandleW(L"Zemu.dll"), "user32.dll", "LoadCursorW",
                                  reinterpret_cast<void*>(&CountedLoadCursor));
    ASSERT_TRUE(setHook.Installed());
    ASSERT_TRUE(loadHook.Installed());
    g_setCursorHook = &setHook;
    g_loadCursorHook = &loadHook;
    g_setCursors = g_loadCursors = 0;
    const HCURSOR hand = LoadCursorW(nullptr, IDC_HAND);
    const HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);

    const struct
    {
        int x, y;
        HCURSOR shown;
        // A running total and not a count per move. Entering the first button makes it 1, crossing
        // to its neighbours keeps the hand and the 1, leaving them makes it 2, the disabled button
        // keeps the arrow, and coming back makes it 3.
        int setCalls;  // by the library, so far
    } moves[] = {
        {15, 20, hand, 1},   {25, 25, hand, 1},  // into the first button and within it
        {45, 20, hand, 1},   {75, 20, hand, 1},  {105, 20, hand, 1}, {255, 20, hand, 1},  // across the others
        {150, 200, arrow, 2}, {160, 210, arrow, 2},                                      // off them
        {285, 20, arrow, 2},                                                             // the disabled one
        {15, 20, hand, 3},
    };
    for (const auto& m : moves) {
        SendMessageW(hwnd, WM_MOUSEMOVE, 0, At(m.x, m.y));
        // Handles can be compared directly because LoadCursorW with a null module returns the
        // shared system cursor, the same handle at each call.
        EXPECT_EQ(GetCursor(), m.shown) << m.x << "," << m.y;
        EXPECT_EQ(g_setCursors, m.setCalls) << m.x << "," << m.y;
    }
    EXPECT_EQ(g_loadCursors, 0);
    g_setCursorHook = g_loadCursorHook = nullptr;
    dialog.DestroyWindow();
}

TEST_F(WindowDialog, TabMovesTheFocusThroughTheTabStopsInOrder)
{
    TestDialog dialog;
    std::vector<MControl*> buttons;
    dialog.onInit = [&](TestDialog& d) {
        for (UINT i = 0; i < 5; ++i)
            buttons.push_back(d.CreateControl(L"MButton", 301 + i, CRect(10, 10 + 40 * i, 110, 40 + 40 * i), L"B",
                                              i != 2, i != 3));
    };
    ASSERT_TRUE(dialog.Open(CRect(100, 100, 500, 400)));
    // The hidden and the disabled button become tab stops too, so being passed over is due to
    // their state and not to a missing tab stop.
    for (MControl* b : buttons) b->SetTabStop(TRUE);
    // Built by hand and given straight to PreTranslateMessage, so the test depends neither on the
    // queue nor on which window holds the keyboard focus. The same message can serve for each Tab.
    MSG tab = {dialog.GetSafeHwnd(), WM_KEYDOWN, VK_TAB, 0, 0, {0, 0}};

    // The hidden (third) and the disabled (fourth) are passed over; the end wraps.
    const std::vector<UINT> expected = {301, 302, 305, 301};
    for (UINT id : expected) {
        EXPECT_TRUE(dialog.PreTranslateMessage(&tab));
        ASSERT_NE(dialog.GetPaintManager()->GetFocusControl(), nullptr);
        EXPECT_EQ(dialog.GetPaintManager()->GetFocusControl()->GetControlID(), id);
    }
    dialog.SetFocusControl(buttons[4]);
    EXPECT_EQ(dialog.GetPaintManager()->GetFocusControl(), buttons[4]);
    dialog.DestroyWindow();
}

TEST_F(WindowDialog, AScrolledPanelTakesTheWheelAndItsBarReportsADrag)
{
    TestDialog dialog;
    MPanel* panel = nullptr;
    dialog.onInit = [&](TestDialog& d) {
        // The window's factory knows no plain panel: made and attached by hand.
        panel = new MPanel(&d, 400, CRect(20, 20, 220, 220), TRUE);
        d.GetPaintManager()->AddControl(1, panel);
        panel->CreateControl(L"MButton", 401, CRect(30, 30, 130, 60), L"A", TRUE, TRUE);
        // This button's bottom at 620, measured from the panel's top at 20, gives the scroll range
        // of 600 checked below against a view 200 pixels high.
        panel->CreateControl(L"MButton", 402, CRect(30, 560, 130, 620), L"B", TRUE, TRUE);
        panel->SetRect(CRect(20, 20, 220, 220));
    };
    ASSERT_TRUE(dialog.Open(CRect(100, 100, 500, 400)));
    dialog.ShowWindow(SW_SHOWNOACTIVATE);
    auto* bar = static_cast<CScrollVertical*>(panel->GetScrollVertical());
    ASSERT_TRUE(bar->IsVisible());
    EXPECT_EQ(bar->GetRect(), CRect(215, 20, 220, 220));
    EXPECT_EQ(bar->GetScrollMaxRange(), 600);

    // One notch towards the user over the panel: one row down.
    SendMessageW(dialog.GetSafeHwnd(), WM_MOUSEMOVE, 0, At(100, 100));
    POINT screen = {100, 100};
    ClientToScreen(dialog.GetSafeHwnd(), &screen);
    // The wheel message carries screen coordinates, unlike the mouse move before it, hence the
    // conversion. The negative delta goes through WORD so that its 16 bits fill the high half of
    // wParam unchanged.
    SendMessageW(dialog.GetSafeHwnd(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)),
                 At(screen.x, screen.y));
    EXPECT_EQ(bar->GetScrollCurrentPos(), 10);
    EXPECT_TRUE(dialog.With(8).empty());
    // Puts the bar back to the top, so that the positions reported by the drag can be counted from
    // 0.
    bar->SetScrollCurrentPos(0);

    // Dragging the thumb reports each new position to the dialog.
    const int x = 217;
    // Ten pixels into the 100-pixel thumb, so the press grabs the thumb itself and not the track
    // beside it.
    const int y = bar->thumbRect.top + 10;
    SendMessageW(dialog.GetSafeHwnd(), WM_MOUSEMOVE, 0, At(x, y));
    SendMessageW(dialog.GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, At(x, y));
    for (int step = 1; step <= 4; ++step)
        SendMessageW(dialog.GetSafeHwnd(), WM_MOUSEMOVE, MK_LBUTTON, At(x, y + 20 * step));
    SendMessageW(dialog.GetSafeHwnd(), WM_LBUTTONUP, 0, At(x, y + 80));
    const auto moves = dialog.With(8);
    ASSERT_EQ(moves.size(), 4u);
    for (size_t i = 0; i < moves.size(); ++i) {
        // The reports come under ID 1, not under the panel's 400, so a handler has to look for the
        // bar's own ID. Each step is worth 20 / 100 of 600, which is 120, and four steps end at
        // 480.
        EXPECT_EQ(moves[i].id, 1u);
        // 20 pixels of a 100-pixel travel each (thumb 100 on a 200 track).
        EXPECT_EQ(moves[i].wParam, 120u * (i + 1));
    }
    EXPECT_EQ(bar->GetScrollCurrentPos(), 480);
    dialog.DestroyWindow();
}

TEST_F(WindowDialog, BalloonAnchorAndDefaultMessageRectangle)
{
    TestDialog dialog;
    MControl* button = nullptr;
    dialog.onInit = [&](TestDialog& d) {
        button = d.CreateControl(L"MButton", 501, CRect(10, 20, 110, 40), L"", TRUE, TRUE);
    };
    ASSERT_TRUE(dialog.Open(CRect(40, 30, 1240, 750)));
    struct Case
    {
        // The type picks the point on the button's bottom edge: 1 the middle, (10 + 110) / 2 = 60,
        // and 2 the right corner. The left corner serves for 0 and also for the unlisted 7.
        UINT type;
        POINT client;
    } cases[] = {{1, {60, 40}}, {2, {110, 40}}, {0, {10, 40}}, {7, {10, 40}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        POINT expected = c.client;
        ClientToScreen(dialog.GetSafeHwnd(), &expected);
        const POINT got = dialog.GetAirBladderPoint(button, c.type);
        EXPECT_EQ(got.x, expected.x);
        EXPECT_EQ(got.y, expected.y);
    }
    // No control gives the point (0, 0), which has the zero coordinates that SetAirBladderMsg
    // refuses further down.
    const POINT none = dialog.GetAirBladderPoint(nullptr, 1);
    EXPECT_EQ(none.x, 0);
    EXPECT_EQ(none.y, 0);

    dialog.SetMessage(L"saved", CRect(), MSG_INFO);
    // An empty rectangle asks for the default place. In the 1200 by 720 client that is 200 pixels
    // wide and centred, (1200 - 200) / 2 = 500, and runs from 60 to 2 pixels above the bottom.
    EXPECT_EQ(dialog.GetPaintManager()->GetStatusRect(), CRect(500, 660, 700, 718));
    dialog.SetMessage(L"saved", CRect(1, 2, 3, 4), MSG_INFO);
    EXPECT_EQ(dialog.GetPaintManager()->GetStatusRect(), CRect(1, 2, 3, 4));

    // A point with a zero coordinate shows nothing.
    EXPECT_FALSE(dialog.SetAirBladderMsg(L"tip", POINT{0, 300}, 1));
    EXPECT_EQ(dialog.GetPaintManager()->GetAirBladder(), nullptr);
    EXPECT_TRUE(dialog.SetAirBladderMsg(L"tip", POINT{300, 300}, 1));
    ASSERT_NE(dialog.GetPaintManager()->GetAirBladder(), nullptr);
    EXPECT_TRUE(dialog.GetPaintManager()->GetAirBladder()->IsWindowVisible());
    dialog.DestroyWindow();
}

// The device bar, the level bar and the mouse controls in a real window:
// picked and clicked with the real X pointer (xdotool) and checked in
// screenshots, and changed from a worker thread while the UI thread paints
// and the pointer moves.

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "CDeviceCtrl.h"
#include "HostProgram.h"
#include "MLevelCtrl.h"
#include "MPanel.h"
#include "MouseCtrl.h"
#include "MouseKeyCtrl.h"
#include "MouseLight.h"
#include "TestDialog.h"
#include "TooltipWindow.h"
#include "ZemuTestWindow.h"
#include "zemu/ZemuTestCanvas.h"
#include "zemu/SkinScratch.h"

using zemutest::TestDialog;

namespace {

// Screen coordinates, 600 x 400. The tests give positions relative to its top left corner, and At
// and Shows add that corner.
const CRect kWindow(100, 100, 700, 500);
const DWORD kPresentFrame = 0x203040, kGreyedFrame = 0x383838;

// Turns a client position into xdotool's "x y" arguments: (160, 82) becomes "260 182". This holds
// only while the client area starts at the window's own corner.
std::string At(int x, int y) { return std::to_string(kWindow.left + x) + " " + std::to_string(kWindow.top + y); }

// Holds what the tests with a real window share: the scratch folder for images, the shell that
// runs xdotool, and a screenshot check that waits for a colour.
class WindowDeviceControls : public testing::Test
{
protected:
    zemutest::WindowScope scope;
    zemutest::SkinScratch skin;
    HostShell host;

    // Writes a strip of four frames, each 40 x 38 and of one flat colour, so that a single pixel
    // of a row tells which frame was drawn. The first and last frames have colours of their own;
    // the middle two share one.
    std::wstring StateStrip()
    {
        const std::wstring file = L"device_state.png";
        const DWORD frames[4] = {kPresentFrame, 0x505050, 0x505050, kGreyedFrame};
        // x / 40 picks the frame: columns 0 to 39 are frame 0, 120 to 159 frame 3. EXPECT is used
        // since ASSERT can't return from a function that yields a value.
        EXPECT_TRUE(zemutest::WritePng(skin.Path(file), 4 * 40, 38,
                                       [&](int x, int) { return 0xFF000000 | frames[x / 40]; }));
        return skin.Name(file);
    }

    // Screenshots until the screen pixel (client coordinates of the window)
    // has the colour.
    ::testing::AssertionResult Shows(int x, int y, DWORD colour, DWORD timeoutMs = 8000)
    {
        // The deadline is tested only after a try, so at least one screenshot is taken, and the
        // wait may overrun by the time of the last one.
        const ULONGLONG deadline = GetTickCount64() + timeoutMs;
        // Stays at this value if no screenshot succeeds, so a failure text with FFFFFFFF means
        // that none was read.
        DWORD seen = 0xFFFFFFFF;
        do {
            if (auto shot = zemutest::Screenshot(host)) {
                seen = zemutest::ShotPixel(*shot, kWindow.left + x, kWindow.top + y);
                // A channel may be off by a little, up to the tolerance of 3, and still count as
                // the same colour.
                if (zemutest::SameRgb(seen, colour, 3)) return ::testing::AssertionSuccess();
            }
        } while (GetTickCount64() < deadline);
        char text[64];
        snprintf(text, sizeof text, "pixel %06lX, wanted %06lX", seen, colour);
        return ::testing::AssertionFailure() << text;
    }
};

} // namespace

TEST_F(WindowDeviceControls, ADeviceIsChosenAndALevelClickedWithTheRealPointer)
{
    if (!host.Available()) GTEST_SKIP() << "no Unix host programs outside Wine";
    const std::wstring strip = StateStrip();
    TestDialog dialog;
    CDeviceCtrl* bar = nullptr;
    MLevelCtrl* level = nullptr;
    // The controls are made while the dialog initialises, so the pointers stay null until Open has
    // run; they are checked right after it.
    dialog.onInit = [&](TestDialog& d) {
        bar = static_cast<CDeviceCtrl*>(d.CreateControl(L"CDeviceCtrl", 54, CRect(20, 20, 370, 240), nullptr, TRUE, TRUE));
        level = static_cast<MLevelCtrl*>(d.CreateControl(L"MLevelCtrl", 60, CRect(20, 300, 275, 340), nullptr, TRUE, TRUE));
    };
    ASSERT_TRUE(dialog.Open(kWindow));
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(bar->SetImage(strip.c_str(), 4));
    bar->SetTextColor(Gdiplus::Color(0xFF10A8FF));
    bar->SetFontWidth(20);
    bar->SetFontStyle(Gdiplus::FontStyleBold);
    bar->AddDevice(L"Keyboard K1", 0x258A, 0x0001, 101, false);
    bar->AddDevice(L"Mouse Q770", 0x258A, 0x1007, 701, false);
    bar->AddDevice(L"Mouse Q550", 0x258A, 0x1005, 651, true);
    // Devices are addressed by the same pair of numbers they were added with. The Q550 gets no
    // state here, which is why its row is drawn with the greyed frame.
    bar->SetDeviceState(0x258A, 0x0001, 1);
    bar->SetDeviceState(0x258A, 0x1007, 1);
    level->SetLevelValue(3);
    dialog.ShowWindow(SW_SHOW);
    UpdateWindow(dialog.GetSafeHwnd());

    // Rows: the keyboard at 20, the Q770 at 63, the greyed Q550 at 106.
    EXPECT_TRUE(Shows(25, 63 + 5, kPresentFrame));
    EXPECT_TRUE(Shows(25, 106 + 5, kGreyedFrame));
    EXPECT_TRUE(host.Xdotool("mousemove " + At(150, 80)));
    EXPECT_TRUE(host.Xdotool("mousemove " + At(160, 82) + " click 1"));
    // The click travels through the X server and arrives later as messages, so the test has to
    // pump until the bar's notification is in.
    ASSERT_TRUE(host.PumpUntil([&] { return !dialog.With(1).empty(); }));
    const auto picks = dialog.With(1);
    ASSERT_EQ(picks.size(), 1u);
    EXPECT_EQ(picks[0].id, 54u);
    // The wParam is the row's index in the order of adding: 1 is the Q770, whose type 701 the bar
    // then returns as the current one.
    EXPECT_EQ(picks[0].wParam, 1u);
    EXPECT_EQ(bar->GetCurDeviceType(), 701);
    // The greyed row is a choice too; the gap between rows is not.
    EXPECT_TRUE(host.Xdotool("mousemove " + At(160, 103) + " click 1"));
    EXPECT_TRUE(host.Xdotool("mousemove " + At(160, 120)));
    EXPECT_TRUE(host.Xdotool("mousemove " + At(162, 121) + " click 1"));
    // Three clicks have been sent but only two picks may arrive. Rows start 43 apart and a frame
    // is 38 high, so the Q770's ends at 101 and the click at y = 103 falls into the gap before
    // 106.
    ASSERT_TRUE(host.PumpUntil([&] { return dialog.With(1).size() == 2; }));
    EXPECT_EQ(dialog.With(1)[1].wParam, 2u);

    // Cell 7 of the level bar: 10 pixels wide, 15 apart, from x = 20.
    EXPECT_TRUE(Shows(20 + 8 * 15 + 5, 306, 0x9F9F9F));
    // Cell 7 starts at 20 + 7 * 15 = 125, and the 5 added puts the pointer in its middle, at x =
    // 130.
    EXPECT_TRUE(host.Xdotool("mousemove " + At(20 + 7 * 15 + 5, 306) + " click 1"));
    ASSERT_TRUE(host.PumpUntil([&] { return !dialog.With(2).empty(); }));
    EXPECT_EQ(dialog.With(2)[0].id, 60u);
    EXPECT_EQ(dialog.With(2)[0].wParam, 7u);
    EXPECT_EQ(level->GetLevelValue(), 7);
    // The cell just clicked is now lit and the next one, at x = 145, is still grey, so the lit run
    // ends exactly at the new value.
    EXPECT_TRUE(Shows(20 + 7 * 15 + 5, 306, 0xFEE000));
    EXPECT_TRUE(Shows(20 + 8 * 15 + 5, 306, 0x9F9F9F));

    // Parks the pointer outside the window, which starts at (100, 100).
    host.Xdotool("mousemove 5 5");
    dialog.DestroyWindow();
}

// A worker calls the controls' setters while this thread paints and sends moves, with no lock in
// the test itself. After the join, the values the worker set last must be both stored and drawn.
TEST_F(WindowDeviceControls, TheWorkerChangesStatesWhileTheUIThreadPaintsAndThePointerMoves)
{
    TestDialog dialog;
    CDeviceCtrl* bar = nullptr;
    MouseKeyCtrl* keys = nullptr;
    MouseCtrl* callouts = nullptr;
    MouseLight* zones = nullptr;
    dialog.onInit = [&](TestDialog& d) {
        bar = static_cast<CDeviceCtrl*>(d.CreateControl(L"CDeviceCtrl", 54, CRect(10, 10, 210, 200), nullptr, TRUE, TRUE));
        auto* page = new MPanel(&d, 70, CRect(220, 0, 600, 400), TRUE);
        d.GetPaintManager()->AddControl(1, page);
        keys = static_cast<MouseKeyCtrl*>(page->CreateControl(L"MouseKeyCtrl", 516, CRect(230, 10, 490, 200), nullptr, TRUE, TRUE));
        callouts = static_cast<MouseCtrl*>(page->CreateControl(L"MouseCtrl", 517, CRect(230, 210, 590, 390), nullptr, TRUE, TRUE));
        zones = static_cast<MouseLight*>(page->CreateControl(L"MouseLight", 556, CRect(500, 10, 590, 200), nullptr, TRUE, TRUE));
    };
    ASSERT_TRUE(dialog.Open(kWindow));
    ASSERT_TRUE(bar && keys && callouts && zones);
    // The items are numbered so that both threads can compute them: device i has type 600 + i, key
    // item i the number 208 + i, and zone i a 40 x 40 square 45 below the one before.
    for (int i = 0; i < 4; ++i) {
        bar->AddDevice(L"Device", 0x10, i, 600 + i, false);
        keys->AddItem(L"Button", L"", 208 + i);
        callouts->AddItem(L"Button", 208 + i, i % 2, CPoint(100, 20 + 40 * i), CPoint(180, 20 + 40 * i));
        zones->AddItem(i, CRect(10, 10 + 45 * i, 50, 50 + 45 * i));
    }
    dialog.ShowWindow(SW_SHOW);
    UpdateWindow(dialog.GetSafeHwnd());

    std::atomic<bool> stop{false};
    std::atomic<int> rounds{0};
    const DWORD uiThread = GetCurrentThreadId();
    std::atomic<bool> workerOnUiThread{false};
    // The lambda captures locals by reference and uses the controls, so the thread must be joined
    // before the dialog goes. Don't put an ASSERT between here and the join: returning with a
    // joinable thread ends the program.
    std::thread worker([&] {
        workerOnUiThread = GetCurrentThreadId() == uiThread;
        // The upper bound ends the worker even if stop were never set.
        for (int i = 0; !stop && i < 100000; ++i) {
            // Goes through the four devices with one state, then with the other: rounds 0 to 3 set
            // 0, rounds 4 to 7 set 1, rounds 8 to 11 set 0 again.
            bar->SetDeviceState(0x10, i % 4, (i / 4) % 2);
            (void)bar->GetCurDeviceType();
            keys->SetItemKeyDesc(208 + i % 4, CString(L"Function ") + CString(std::to_wstring(i).c_str()));
            // Runs through -1, 0, 1, 2, 3, so the selection is also moved to -1, which is no
            // item's index.
            keys->SetSelectItem(i % 5 - 1);
            callouts->SetSelectItem(i % 5 - 1);
            // The unsigned product wraps at 32 bits and the mask keeps the low 24, giving a very
            // different colour each round: 0 for i = 0, 0x3779B1 for i = 1.
            zones->SetLightColor(i % 4, static_cast<DWORD>(i) * 2654435761u & 0xFFFFFF);
            zones->UpdateControl(TRUE, FALSE);
            rounds = i + 1;
            // Paced as a worker is: it must not keep the server busy alone.
            Sleep(1);
        }
        // The last word: every device present, known texts and colours.
        for (int d = 0; d < 4; ++d) {
            // Runs after the loop however it ended, so the checks after the join don't depend on
            // the round in which the worker stopped.
            bar->SetDeviceState(0x10, d, 1);
            keys->SetItemKeyDesc(208 + d, L"Final");
            zones->SetLightColor(d, 0x00FF00);
        }
        zones->UpdateControl(TRUE, FALSE);
    });

    // The UI thread paints and routes pointer moves across all the controls
    // while the worker runs.
    const HWND hwnd = dialog.GetSafeHwnd();
    const ULONGLONG until = GetTickCount64() + 2500;
    int moves = 0;
    while (GetTickCount64() < until) {
        // Strides through x 5 to 594 and y 5 to 394: (5, 5), (42, 58), (79, 111) and so on, so
        // that the pointer keeps crossing from one control to another.
        const int x = 5 + (moves * 37) % 590, y = 5 + (moves * 53) % 390;
        // Sent from the window's own thread, so the handler has run by the time the call returns.
        SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
        // One paint per move: the worker invalidates faster than it paints.
        UpdateWindow(hwnd);
        MSG msg;
        // The two ranges leave out WM_PAINT alone. That message keeps coming back while any part
        // of the window is invalid, and with the worker invalidating all the time this loop might
        // never run dry.
        while (PeekMessageW(&msg, nullptr, 0, WM_PAINT - 1, PM_REMOVE) ||
               PeekMessageW(&msg, nullptr, WM_PAINT + 1, 0xFFFFFFFF, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        ++moves;
    }
    stop = true;
    // This thread dispatches no messages while it waits, so a setter that needed an answer from
    // the UI thread would hang the test here.
    worker.join();
    EXPECT_FALSE(workerOnUiThread);
    // Low floors that show both threads really were at work during the run; without them a stalled
    // loop could pass unnoticed.
    EXPECT_GT(rounds.load(), 100);
    EXPECT_GT(moves, 20);

    // The final state is what the window shows.
    EXPECT_EQ(bar->GetConnectCount(), 4);
    // 603 is the type of device 3, the one the worker's closing loop reports present last.
    EXPECT_EQ(bar->GetCurDeviceType(), 603);
    // Read by index, 0 to 3, whereas the worker wrote the same items by their numbers, 208 to 211.
    for (int d = 0; d < 4; ++d) EXPECT_EQ(keys->GetItemKeyDesc(d), CString(L"Final"));
    EXPECT_TRUE(zemutest::PumpUntil([&] {
        UpdateWindow(hwnd);
        // Looks at the middle of each zone: the control stands at (500, 10) and zone d is centred
        // at (30, 30 + 45 * d) within it, so zone 3 is read at (530, 175).
        for (int d = 0; d < 4; ++d)
            if (zemutest::WindowPixel(hwnd, 500 + 30, 10 + 30 + 45 * d) != 0x00FF00) return false;
        return true;
    }));
    dialog.DestroyWindow();
}

// Calls the list's move handler directly with chosen points, so neither the real pointer nor
// xdotool is needed.
TEST_F(WindowDeviceControls, TheButtonListHidesTheWindowsTooltipOnlyWhenThePointerLeavesARow)
{
    TestDialog dialog;
    MouseKeyCtrl* keys = nullptr;
    dialog.onInit = [&](TestDialog& d) {
        auto* page = new MPanel(&d, 70, CRect(0, 0, 400, 300), TRUE);
        d.GetPaintManager()->AddControl(1, page);
        keys = static_cast<MouseKeyCtrl*>(page->CreateControl(L"MouseKeyCtrl", 516, CRect(20, 20, 280, 200), nullptr, TRUE, TRUE));
    };
    ASSERT_TRUE(dialog.Open(kWindow));
    ASSERT_NE(keys, nullptr);
    keys->AddItem(L"Left", L"Left click", 208);
    keys->AddItem(L"Right", L"Right click", 209);
    dialog.ShowWindow(SW_SHOW);
    UpdateWindow(dialog.GetSafeHwnd());
    PaintManager* pm = dialog.GetPaintManager();
    // The window's tooltip, as another control of the page shows it.
    HWND tip = nullptr;
    // Shows the tip afresh before each step that may hide it. The ASSERT inside leaves only the
    // lambda, not the test.
    auto showTip = [&] {
        pm->SetTooltip(L"Some tip", CRect(300, 20, 380, 60));
        // 77 is the id of no control made here, so the list can't take the tooltip for its own.
        pm->SetTooltipCtrlID(77);
        tip = zemutest::FindTooltipOf(dialog.GetSafeHwnd());
        ASSERT_NE(tip, nullptr);
        EXPECT_EQ(zemutest::TooltipText(tip, dialog.GetSafeHwnd()), L"Some tip");
    };

    // Moving within a row keeps it; onto another row or out of the list
    // hides it and forgets its owner.
    keys->OnControlMouseMove(0, CPoint(50, 30));
    EXPECT_EQ(keys->GetHoverItem(), 0);
    showTip();
    keys->OnControlMouseMove(0, CPoint(60, 32));
    EXPECT_EQ(pm->GetTooltipCtrlID(), 77);
    // From y = 32 to y = 60 the pointer passes from row 0 to row 1; leaving the first is what
    // hides the tip, and the owner id falls back to 0.
    keys->OnControlMouseMove(0, CPoint(60, 60));
    EXPECT_EQ(keys->GetHoverItem(), 1);
    EXPECT_EQ(pm->GetTooltipCtrlID(), 0);
    EXPECT_EQ(zemutest::TooltipText(tip, dialog.GetSafeHwnd()), L"");
    showTip();
    // x = 300 lies beyond the list's right edge at 280, so no row is hovered and the index becomes
    // -1.
    keys->OnControlMouseMove(0, CPoint(300, 30));
    EXPECT_EQ(keys->GetHoverItem(), -1);
    EXPECT_EQ(pm->GetTooltipCtrlID(), 0);
    // Further moves elsewhere in the window leave a tooltip that another
    // control shows there alone.
    showTip();
    // The hovered row was already -1, so this move leaves no row and must not touch the tooltip or
    // its owner id.
    keys->OnControlMouseMove(0, CPoint(320, 40));
    EXPECT_EQ(pm->GetTooltipCtrlID(), 77);
    EXPECT_EQ(zemutest::TooltipText(tip, dialog.GetSafeHwnd()), L"Some tip");
    dialog.DestroyWindow();
}

// Radio buttons, a check box, a switch and a slider in a dialog's panel,
// driven by the real X pointer and keyboard (xdotool) and checked in
// screenshots (import) and in the notifications that reach the dialog.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CCheckButton.h"
#include "CRadioButton.h"
#include "CSwitchButton.h"
#include "HostProgram.h"
#include "zemu/ZemuTestCanvas.h"
#include "MPanel.h"
#include "MSlider.h"
#include "TestDialog.h"
#include "ZemuTestWindow.h"
#include "zemu/SkinScratch.h"

using zemutest::TestDialog;

namespace {

// The box strip: unchecked normal, hover, pressed, disabled, then checked.
const DWORD kBox[8] = {0x600000, 0x006000, 0x000060, 0x606000, 0xC00000, 0x00C000, 0x0000C0, 0xC0C000};
// Both switch strips use one frame order, as the checks below rely on: index 0 with the pointer
// elsewhere, index 1 with it over the switch.
const DWORD kOff[4] = {0x303030, 0x505050, 0x707070, 0x101010};
const DWORD kOn[4] = {0x3050F0, 0x10A8FF, 0x70C0FF, 0x203040};
// Screen coordinates, 560 x 360 pixels. The pointer's resting place at (5, 5) lies outside, so no
// control shows its hover frame while it is there.
const CRect kWindow(200, 150, 760, 510);

class WindowStandardControlsPointer : public testing::Test
{
protected:
    zemutest::WindowScope scope;
    zemutest::SkinScratch skin;
    HostShell host;

    // Turns a point in the window into the screen point that both xdotool and the screenshots use:
    // Screen(40, 95) is (240, 245).
    static POINT Screen(int x, int y) { return POINT{kWindow.left + x, kWindow.top + y}; }
    static std::string At(POINT p) { return std::to_string(p.x) + " " + std::to_string(p.y); }
    bool Xdo(const std::string& arguments) { return host.Xdotool(arguments); }

    // Takes screenshots until every point shows its colour.
    ::testing::AssertionResult Shows(const std::vector<std::pair<POINT, DWORD>>& expected, DWORD timeoutMs = 8000)
    {
        const ULONGLONG deadline = GetTickCount64() + timeoutMs;
        std::string seen;
        // The body runs before the deadline is tested, so even a zero timeout gets one attempt.
        do {
            // The condition never holds, so this waits about 30 ms while the dialog's messages are
            // handled and it can repaint.
            host.PumpUntil([] { return false; }, 30);
            auto shot = zemutest::Screenshot(host);
            // Goes on to the loop's deadline test, so screenshots that keep failing still end in a
            // failure.
            if (!shot) continue;
            bool all = true;
            // Cleared for each screenshot, so a failure lists only the last one read, as
            // found/expected colours.
            seen.clear();
            for (const auto& [p, colour] : expected) {
                const DWORD got = zemutest::ShotPixel(*shot, p.x, p.y);
                char text[64];
                snprintf(text, sizeof text, "(%ld,%ld)=%06lX/%06lX ", p.x, p.y, got, colour);
                seen += text;
                // No early exit here: the remaining points are still read, so the failure text
                // covers them all.
                if (got != colour) all = false;
            }
            if (all) return ::testing::AssertionSuccess();
        } while (GetTickCount64() < deadline);
        return ::testing::AssertionFailure() << seen;
    }
    // Writes count opaque frames side by side, each in a single colour, so one pixel tells which
    // frame a control has drawn. With 20-pixel frames x = 85 falls in frame 4. The array must hold
    // at least count colours.
    std::wstring Strip(const std::wstring& file, int frameWidth, int frameHeight, const DWORD* colours, int count)
    {
        EXPECT_TRUE(zemutest::WritePng(skin.Path(file), frameWidth * count, frameHeight,
                                       [&](int x, int) { return 0xFF000000 | colours[x / frameWidth]; }));
        return skin.Name(file);
    }
};

} // namespace

// The steps build on each other: the pointer's place, the focus and the checked states carry over
// from one to the next, so they can't be reordered freely.
TEST_F(WindowStandardControlsPointer, RadioGroupCheckBoxSwitchAndSliderUnderTheRealPointer)
{
    if (!host.Available()) GTEST_SKIP() << "no Unix host programs outside Wine";
    const std::wstring box = Strip(L"box.png", 20, 20, kBox, 8);
    const std::wstring on = Strip(L"on.png", 60, 30, kOn, 4);
    const std::wstring off = Strip(L"off.png", 60, 30, kOff, 4);
    const DWORD trackColours[1] = {0x808080};
    const std::wstring track = Strip(L"track.png", 100, 8, trackColours, 1);
    const DWORD thumbColours[4] = {0xE0E0E0, 0x10A8FF, 0x0060C0, 0x404040};
    const std::wstring thumb = Strip(L"thumb.png", 16, 27, thumbColours, 4);

    TestDialog dialog;
    std::vector<CRadioButton*> radios;
    CCheckButton* check = nullptr;
    CSwitchButton* toggle = nullptr;
    MSlider* slider = nullptr;
    MPanel* panel = nullptr;
    // Has to be set before Open, which runs it; the pointers declared above are null or empty
    // until then.
    dialog.onInit = [&](TestDialog& d) {
        d.GetPaintManager()->AddTempFont(L"Open Sans Semibold", 106);
        panel = new MPanel(&d, 300, CRect(20, 20, 540, 340), TRUE);
        panel->SetManager(d.GetPaintManager());
        for (int i = 0; i < 3; ++i) {
            // Ids 101 to 103, at x 30, 140 and 250. These are window coordinates, not relative to
            // the panel, as the click points below show.
            auto* r = static_cast<CRadioButton*>(panel->CreateControl(
                L"CRadioButton", 101 + i, CRect(30 + 110 * i, 30, 130 + 110 * i, 60),
                (L"Rate " + std::to_wstring(i + 1)).c_str(), TRUE, TRUE));
            r->SetImage(box.c_str(), 8);
            radios.push_back(r);
        }
        // Starts with one button checked, so the first click has a neighbour to clear.
        radios[0]->SetCheck(1);
        check = static_cast<CCheckButton*>(
            panel->CreateControl(L"CCheckButton", 110, CRect(30, 80, 230, 110), L"Precision", TRUE, TRUE));
        check->SetImage(box.c_str(), 8);
        toggle = static_cast<CSwitchButton*>(
            panel->CreateControl(L"CSwitchButton", 120, CRect(30, 130, 90, 160), L"", TRUE, TRUE));
        toggle->SetImage(on.c_str(), off.c_str(), 4);
        slider = static_cast<MSlider*>(panel->CreateControl(L"MSlider", 130, CRect(30, 200, 256, 250), L"", TRUE, TRUE));
        slider->SetMaxProgress(100);
        slider->SetImage(track.c_str(), 1);
        slider->SetThumbImage(thumb.c_str());
        slider->SetTextColor(Gdiplus::Color(0xFFFFFFFF));
        d.GetPaintManager()->AddControl(1, panel);
        panel->SetRect(CRect(20, 20, 540, 340));
    };
    ASSERT_TRUE(dialog.Open(kWindow));
    dialog.ShowWindow(SW_SHOW);
    SetForegroundWindow(dialog.GetSafeHwnd());
    host.preTranslate = [&](MSG* msg) { return dialog.PreTranslateMessage(msg) != FALSE; };
    ASSERT_EQ(radios.size(), 3u);
    // Ten pixels in from the button's left edge is the middle of its 20-pixel box: for i = 1 that
    // is x = 150 in the window.
    auto boxAt = [](int i) { return Screen(30 + 110 * i + 10, 45); };
    const POINT checkBox = Screen(40, 95);
    const POINT switchAt = Screen(60, 145);

    EXPECT_TRUE(Xdo("mousemove 5 5"));
    EXPECT_TRUE(Shows({{boxAt(0), kBox[4]}, {boxAt(1), kBox[0]}, {boxAt(2), kBox[0]}, {checkBox, kBox[0]},
                       {switchAt, kOff[0]}}));

    // One click checks the second radio button and clears the first.
    EXPECT_TRUE(Xdo("mousemove " + At(boxAt(1)) + " click 1"));
    EXPECT_TRUE(host.PumpUntil([&] { return !dialog.With(2).empty(); }));
    // The clicked box shows frame 5, checked with hover, because the pointer still rests on it.
    EXPECT_TRUE(Shows({{boxAt(0), kBox[0]}, {boxAt(1), kBox[5]}, {boxAt(2), kBox[0]}}));
    EXPECT_EQ(radios[0]->GetCheck(), 0);
    EXPECT_EQ(radios[1]->GetCheck(), 1);
    // Clearing the first button sends no note of its own.
    EXPECT_EQ(dialog.notes.size(), 1u);
    EXPECT_EQ(dialog.notes[0].id, 102u);
    // Then the third: the second is cleared.
    EXPECT_TRUE(Xdo("mousemove " + At(boxAt(2)) + " click 1"));
    EXPECT_TRUE(Shows({{boxAt(0), kBox[0]}, {boxAt(1), kBox[0]}, {boxAt(2), kBox[5]}}));
    EXPECT_EQ(radios[1]->GetCheck(), 0);

    // The check box: a click checks it, the space bar unchecks it again.
    dialog.notes.clear();
    EXPECT_TRUE(Xdo("mousemove " + At(checkBox) + " click 1"));
    EXPECT_TRUE(Shows({{checkBox, kBox[5]}}));
    EXPECT_TRUE(host.PumpUntil([&] { return !dialog.With(2).empty(); }));
    // The key reaches the check box because the click gave it the focus. It is reported with code
    // 7, where the click gave code 2.
    EXPECT_TRUE(Xdo("key space"));
    EXPECT_TRUE(host.PumpUntil([&] { return !dialog.With(7).empty(); }));
    // After the key the box shows the normal frame, not the hover one, though the pointer has not
    // moved.
    EXPECT_TRUE(Shows({{checkBox, kBox[0]}}));
    ASSERT_EQ(dialog.With(7).size(), 1u);
    EXPECT_EQ(dialog.With(7)[0].id, 110u);
    EXPECT_EQ(dialog.With(7)[0].lParam, 0);
    EXPECT_EQ(check->GetCheck(), 0);

    // The switch toggles on and off, reporting the new position.
    dialog.notes.clear();
    EXPECT_TRUE(Xdo("mousemove " + At(switchAt) + " click 1"));
    EXPECT_TRUE(Shows({{switchAt, kOn[1]}}));
    // No mousemove: the pointer is still on the switch, which is also why the hover frames are
    // expected.
    EXPECT_TRUE(Xdo("click 1"));
    EXPECT_TRUE(Shows({{switchAt, kOff[1]}}));
    const auto toggles = dialog.With(2);
    ASSERT_EQ(toggles.size(), 2u);
    EXPECT_EQ(toggles[0].lParam, 1);
    EXPECT_EQ(toggles[1].lParam, 0);
    EXPECT_EQ(toggle->GetCheck(), 0);

    // The slider's thumb dragged to the right: rising positions, then the
    // release with the final value.
    dialog.notes.clear();
    // The slider starts at x = 30 and its thumb is 16 wide, so at position 0 the thumb's middle is
    // x = 38.
    const POINT grip = Screen(38, 210);
    EXPECT_TRUE(Xdo("mousemove " + At(grip) + " mousedown 1"));
    EXPECT_TRUE(Shows({{grip, thumbColours[2]}}));
    // Window x goes 78, 118, 158, 198, with the button held throughout.
    for (int step = 1; step <= 4; ++step) EXPECT_TRUE(Xdo("mousemove " + At(POINT{grip.x + 40 * step, grip.y})));
    EXPECT_TRUE(Xdo("mouseup 1"));
    EXPECT_TRUE(host.PumpUntil([&] { return !dialog.With(2).empty(); }));
    const auto moves = dialog.With(8);
    // Not exactly four, as quick pointer moves may be merged before the window sees them.
    ASSERT_GE(moves.size(), 2u);
    UINT last = 0;
    for (const auto& m : moves) {
        EXPECT_EQ(m.id, 130u);
        // Strictly greater, so a repeated position fails, and so does a first report of 0.
        EXPECT_GT(m.wParam, last);
        last = m.wParam;
    }
    // x = 198 in the window is 168 pixels along the 210-pixel track.
    EXPECT_EQ(last, 168u * 101u / 210u);
    // 168 * 101 / 210 is 80 after the integer division drops the rest; the 101 stands for the
    // positions 0 to 100.
    EXPECT_EQ(slider->GetProgress(), static_cast<int>(last));
    // The release must come after the last code 8 note.
    EXPECT_EQ(dialog.notes.back().code, 2u);
    EXPECT_TRUE(Shows({{Screen(38 + 160 + 2, 210), thumbColours[1]}}));

    host.Xdotool("mousemove 5 5");
    dialog.DestroyWindow();
}

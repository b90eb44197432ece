// The colour wheel under the real pointer: clicks on the ring report the
// colour the window shows there, a drag of the thumb reports where it ends,
// and presses off the ring report nothing.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "CirclePalette.h"
#include "HostProgram.h"
#include "zemu/ZemuTestCanvas.h"
#include "TestDialog.h"
#include "ZemuTestWindow.h"
#include "zemu/SkinScratch.h"

using zemutest::TestDialog;

namespace {

// A wheel of four quarters, one colour each (ARGB), a dark hub inside.
DWORD Quarter(int x, int y)
{
    const int dx = x - 65, dy = y - 65;
    if (dx * dx + dy * dy < 30 * 30) return 0xFF202020;
    if (std::abs(dy) > std::abs(dx)) return dy < 0 ? 0xFFE03020 : 0xFF2040E0;   // top red, bottom blue
    return dx > 0 ? 0xFF20C040 : 0xFFE0D020;                                     // right green, left yellow
}

COLORREF Ref(DWORD argb) { return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF); }

} // namespace

TEST(WindowCirclePalette, ClicksOnTheRingReportTheColoursShownThere)
{
    zemutest::WindowScope scope;
    zemutest::SkinScratch skin;
    HostShell host;
    if (!host.Available()) GTEST_SKIP() << "no Unix host programs outside Wine";
    SetCursorPos(1270, 790);
    ASSERT_TRUE(zemutest::WritePng(skin.Path(L"wheel.png"), 131, 131, Quarter));
    const CRect window(200, 150, 420, 370);
    TestDialog dialog;
    CirclePalette* wheel = nullptr;
    dialog.onInit = [&](TestDialog& d) {
        wheel = static_cast<CirclePalette*>(
            d.CreateControl(L"CirclePalette", 565, CRect(20, 20, 151, 151), L"", TRUE, FALSE));
        wheel->SetImage(skin.Name(L"wheel.png").c_str(), 1);
    };
    ASSERT_TRUE(dialog.Open(window));
    ShowWindow(dialog.GetSafeHwnd(), SW_SHOW);
    UpdateWindow(dialog.GetSafeHwnd());
    host.preTranslate = [&](MSG* m) { return dialog.PreTranslateMessage(m) != FALSE; };
    auto at = [&](int x, int y) { return std::to_string(window.left + x) + " " + std::to_string(window.top + y); };
    // The wheel's centre is at (85, 85) in the window.
    const struct
    {
        int x, y;
        DWORD colour;
    } points[] = {{85, 35, 0xFFE03020}, {135, 85, 0xFF20C040}, {85, 136, 0xFF2040E0}, {34, 85, 0xFFE0D020}};
    for (const auto& p : points) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
        dialog.notes.clear();
        ASSERT_TRUE(host.Xdotool("mousemove " + at(p.x, p.y) + " click 1"));
        ASSERT_TRUE(host.PumpUntil([&] { return !dialog.With(27).empty(); }));
        EXPECT_EQ(dialog.With(27).front().id, 565u);
        EXPECT_EQ(static_cast<COLORREF>(dialog.With(27).front().lParam), Ref(p.colour));
        EXPECT_EQ(wheel->GetSelectColor(), Ref(p.colour));
        EXPECT_EQ(wheel->GetThumbRect(), CRect(p.x - 5, p.y - 5, p.x + 5, p.y + 5));
    }

    // Off the ring: the hub and outside it.
    dialog.notes.clear();
    ASSERT_TRUE(host.Xdotool("mousemove " + at(85, 85) + " click 1 mousemove " + at(150, 150) + " click 1"));
    host.PumpUntil([] { return false; }, 300);
    EXPECT_TRUE(dialog.With(27).empty());

    // The thumb, last placed on the left, is dragged to the top: the red of
    // the top is reported.
    dialog.notes.clear();
    ASSERT_TRUE(host.Xdotool("mousemove " + at(34, 85) + " mousedown 1 mousemove " + at(45, 55) + " mousemove " + at(62, 38) + " mousemove " +
                             at(85, 33) + " mouseup 1"));
    ASSERT_TRUE(host.PumpUntil([&] { return wheel->GetThumbRect() == CRect(80, 28, 90, 38); }));
    ASSERT_FALSE(dialog.With(27).empty());
    EXPECT_EQ(static_cast<COLORREF>(dialog.With(27).back().lParam), Ref(0xFFE03020));
    dialog.DestroyWindow();
    host.Xdotool("mousemove 5 5");
}

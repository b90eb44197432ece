// One entry of the popup menu: its frames for the pointer, the click it
// reports, its disabled look and the icon frame of each look.

#include <gtest/gtest.h>

#include "CanvasDraw.h"
#include "ControlHost.h"
#include "MenuItem.h"
#include "PaintManager.h"
#include "SkinScratch.h"
#include "ZemuTestCanvas.h"

using zemutest::Canvas;
using zemutest::DrawOn;
using zemutest::ControlHost;

namespace {

enum class Do
{
    Move,
    Press,
    Release,
};

// One pointer event and the frame expected after it: 0 at rest, 1 hovered, 2 pressed. Frame 3, the
// disabled one, does not occur in these steps.
struct Step
{
    Do what;
    CPoint pt;
    int state;   // afterwards
};

} // namespace

// A click is reported, as code 2, only if both the press and the release fall on the entry. A
// pressed entry stays in frame 2 while the pointer is away, so coming back and releasing still
// counts. A press that began outside never turns into a click.
TEST(MenuItem, ThePointerMovesTheFramesAndOnlyAClickOnTheEntryReports)
{
    // The entry spans y 6 to 41, so y = 80 lies below it.
    const CPoint in(20, 15), out(20, 80);
    struct Case
    {
        const char* name;
        std::vector<Step> steps;
        std::vector<UINT> codes;
    } cases[] = {
        {"click", {{Do::Move, in, 1}, {Do::Press, in, 2}, {Do::Release, in, 1}}, {2}},
        {"press, leave, release outside", {{Do::Press, in, 2}, {Do::Move, out, 2}, {Do::Release, out, 0}}, {}},
        {"press outside, release on the entry", {{Do::Press, out, 0}, {Do::Move, in, 1}, {Do::Release, in, 1}}, {}},
        {"press, leave, come back, release", {{Do::Press, in, 2}, {Do::Move, out, 2}, {Do::Move, in, 2},
                                              {Do::Release, in, 1}}, {2}},
        {"hover and leave", {{Do::Move, in, 1}, {Do::Move, out, 0}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new host and entry for each case, so neither a pressed state nor a note carries over.
        ControlHost menu;
        MenuItem item(&menu, 607, CRect(2, 6, 198, 41), L"Copy", TRUE, TRUE);
        for (const Step& s : c.steps) {
            switch (s.what) {
            case Do::Move: item.OnControlMouseMove(0, s.pt); break;
            case Do::Press: item.OnControlLButtonDown(MK_LBUTTON, s.pt); break;
            case Do::Release: item.OnControlLButtonUp(0, s.pt); break;
            }
            EXPECT_EQ(item.GetState(), s.state);
        }
        EXPECT_EQ(menu.Codes(), c.codes);
        // Runs only for the cases that expect a note: it must carry the entry's own id, with both
        // parameters zero.
        for (const auto& n : menu.notes) {
            EXPECT_EQ(n.id, 607u);
            EXPECT_EQ(n.wParam, 0u);
            EXPECT_EQ(n.lParam, 0);
        }
    }
}

TEST(MenuItem, ADisabledEntryIgnoresThePointerAndTakesNoCheck)
{
    ControlHost menu;
    MenuItem item(&menu, 1, CRect(0, 0, 100, 35), L"Delete", TRUE, TRUE);
    EXPECT_STREQ(item.GetClassNameW(), L"MenuItem");
    EXPECT_TRUE(item.IsClass(L"MenuItem"));
    // The refused check returns 0 and leaves the frame as it was.
    EXPECT_EQ(item.SetCheck(1), 0);
    EXPECT_EQ(item.GetState(), 0);

    item.SetEnabled(FALSE);
    EXPECT_EQ(item.GetState(), 3);
    // All three handlers answer FALSE while disabled, so frame 3 stays and the host hears nothing.
    EXPECT_FALSE(item.OnControlMouseMove(0, CPoint(5, 5)));
    EXPECT_FALSE(item.OnControlLButtonDown(MK_LBUTTON, CPoint(5, 5)));
    EXPECT_FALSE(item.OnControlLButtonUp(0, CPoint(5, 5)));
    EXPECT_EQ(item.GetState(), 3);
    EXPECT_TRUE(menu.notes.empty());
    item.SetEnabled(TRUE);
    EXPECT_EQ(item.GetState(), 0);
}

class MenuItemDrawing : public zemutest::GdiplusTest
{
protected:
    // Declared first and so destroyed last, after the paint manager and the host.
    zemutest::SkinScratch skin;
    PaintManager pm;
    ControlHost menu;

    // An icon strip whose frame k has colours[k].
    std::wstring IconStrip(int frames, const DWORD* colours)
    {
        // The frame count is part of the name, so the strips of 3 and 4 frames get separate files.
        // Each frame is 10 pixels wide: x = 25 falls in frame 2. The colours array needs at least
        // as many entries as there are frames.
        const std::wstring file = L"icon" + std::to_wstring(frames) + L".png";
        EXPECT_TRUE(zemutest::WritePng(skin.Path(file), 10 * frames, 10,
                                       [&](int x, int) { return colours[x / 10]; }));
        return skin.Name(file);
    }
};

TEST_F(MenuItemDrawing, HoverAndPressShowTheHighlightOverTheBackground)
{
    MenuItem item(&menu, 1, CRect(10, 10, 110, 45), L"", TRUE, TRUE);
    item.SetManager(&pm);
    item.SetFrameWidth(4);
    Canvas canvas(120, 60, 0xFF202020);
    // Draws the entry again before each read, so the pixel shows the state left by the latest
    // pointer event. The mask drops the alpha byte.
    auto at = [&](int x, int y) {
        DrawOn(item, canvas, CRect(0, 0, 120, 60));
        return canvas.Pixel(x, y) & 0x00FFFFFF;
    };
    EXPECT_EQ(at(60, 25), 0x202020u);
    item.OnControlMouseMove(0, CPoint(60, 25));
    EXPECT_EQ(at(60, 25), 0xC95100u);
    // The highlight is inset by the frame width.
    EXPECT_EQ(at(12, 25), 0x202020u);
    item.OnControlLButtonDown(MK_LBUTTON, CPoint(60, 25));
    EXPECT_EQ(at(60, 25), 0xC95100u);
    // y = 80 is below the entry's bottom of 45, so this release ends the press and the highlight
    // goes with it.
    item.OnControlLButtonUp(0, CPoint(60, 80));
    EXPECT_EQ(at(60, 25), 0x202020u);
}

TEST_F(MenuItemDrawing, TheDisabledLookTakesTheLastIconFrameOnlyOfAFourFrameStrip)
{
    const DWORD colours[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00};
    struct Case
    {
        int frames;
        DWORD disabledIcon;
    } cases[] = {{4, 0xFFFF00}, {3, 0xFF0000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        MenuItem item(&menu, 1, CRect(0, 0, 100, 30), L"", TRUE, TRUE);
        item.SetManager(&pm);
        item.SetTextIndent(30);
        ASSERT_TRUE(item.SetImage(IconStrip(c.frames, colours).c_str(), c.frames));
        Canvas canvas(100, 30, 0xFF000000);
        // The icon is centred in the 30-pixel icon column.
        DrawOn(item, canvas, CRect(0, 0, 100, 30));
        // The 10-pixel icon covers x and y from 10 to 20 in the 30 by 30 column, so (15, 15) is
        // its middle.
        EXPECT_EQ(canvas.Pixel(15, 15) & 0x00FFFFFF, 0xFF0000u);
        item.SetEnabled(FALSE);
        DrawOn(item, canvas, CRect(0, 0, 100, 30));
        EXPECT_EQ(canvas.Pixel(15, 15) & 0x00FFFFFF, c.disabledIcon);
    }
}

TEST_F(MenuItemDrawing, TheDisabledTitleIsGrey)
{
    ASSERT_NE(pm.AddTempFont(L"Open Sans Semibold", 106), nullptr);
    MenuItem item(&menu, 1, CRect(0, 0, 120, 35), L"MMMM", TRUE, TRUE);
    item.SetManager(&pm);
    Canvas canvas(120, 35, 0xFF000000);
    // Takes the brightest title pixel, because smoothed glyph edges blend with the black ground
    // and read darker than the text colour. The canvas is filled afresh each time; otherwise
    // pixels of the brighter enabled title could remain. The scan starts at x = 30, past the icon
    // column.
    auto brightest = [&] {
        canvas.Fill(0xFF000000);
        DrawOn(item, canvas, CRect(0, 0, 120, 35));
        int best = 0;
        for (int y = 0; y < 35; ++y)
            for (int x = 30; x < 120; ++x) best = std::max(best, zemutest::Channel(canvas.Pixel(x, y), 8));
        return best;
    };
    EXPECT_GT(brightest(), 0xE0);
    item.SetEnabled(FALSE);
    const int grey = brightest();
    // The grey must lie between the two bounds: clearly visible, yet far below the enabled title's
    // level of more than 0xE0.
    EXPECT_GT(grey, 0x60);
    EXPECT_LT(grey, 0x90);
}

// Push and image buttons: the state machine and its notifications, and the
// strip of four cells drawn once and shown by copying.

#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "CImageButton.h"
#include "MButton.h"
#include "PaintManager.h"
#include "ControlHost.h"
#include "SkinScratch.h"
#include "ZemuTestCanvas.h"

using zemutest::Canvas;
using zemutest::ControlHost;

namespace {

// What a step does to the button. The first three call mouse handlers with a result to check; the
// last two call SetEnabled.
enum class Do
{
    Move,
    Press,
    Release,
    Disable,
    Enable,
};

// One action and what it must leave behind. The button is kept through a case, so each step starts
// in the state of the one before.
struct Step
{
    Do what;
    CPoint pt;
    BOOL result;   // of the handler (ignored for Disable and Enable)
    int state;     // afterwards
};

// The limits leave room for smoothed glyph edges. Pure red passes; grey 0x808080 fails because its
// green, 128, is not below 60.
bool Reddish(DWORD p) { return zemutest::Channel(p, 16) > 120 && zemutest::Channel(p, 8) < 60; }
// Grey means three nearly equal channels. The lower limit of 60 keeps the black background out,
// which is equal in all channels too.
bool Greyish(DWORD p)
{
    const int r = zemutest::Channel(p, 16), g = zemutest::Channel(p, 8), b = zemutest::Channel(p, 0);
    return r > 60 && std::abs(r - g) < 12 && std::abs(g - b) < 12;
}
// Any colour but black counts, whatever the alpha, so on a black canvas this finds everything that
// was drawn.
bool Lit(DWORD p) { return (p & 0x00FFFFFF) != 0; }

} // namespace

// Checks four things at each step: the handler's result, the repaints, the state and, over the
// whole case, the codes sent. States 0 to 3 are normal, hover, pressed and disabled.
TEST(Button, PressMoveAndReleaseFollowTheStatesAndNotify)
{
    const CPoint in(10, 10), out(200, 10);
    struct Case
    {
        const char* name;
        std::vector<Step> steps;
        // All codes of the case in order: 1 for an accepted press, 2 for a release inside after a
        // press. Leaving while pressed keeps state 2, and the release outside then returns to 0
        // without a code 2.
        std::vector<UINT> codes;
    } cases[] = {
        {"click", {{Do::Move, in, TRUE, 1}, {Do::Press, in, TRUE, 2}, {Do::Release, in, TRUE, 1}}, {1, 2}},
        {"press, leave, release outside",
         {{Do::Press, in, TRUE, 2}, {Do::Move, out, FALSE, 2}, {Do::Release, out, TRUE, 0}},
         {1}},
        {"release without a press", {{Do::Move, in, TRUE, 1}, {Do::Release, in, FALSE, 1}}, {}},
        {"press outside", {{Do::Press, out, FALSE, 0}, {Do::Release, out, FALSE, 0}}, {}},
        {"repeated moves inside",
         {{Do::Move, in, TRUE, 1}, {Do::Move, CPoint(20, 12), FALSE, 1}, {Do::Move, out, TRUE, 0}},
         {}},
        {"disabled",
         {{Do::Disable, in, 0, 3}, {Do::Move, in, FALSE, 3}, {Do::Press, in, FALSE, 3}, {Do::Release, in, FALSE, 3}},
         {}},
        {"disabled while hovered, enabled again",
         {{Do::Move, in, TRUE, 1}, {Do::Disable, in, 0, 3}, {Do::Enable, in, 0, 0}, {Do::Move, in, TRUE, 1}},
         {}},
        // The right and bottom edges are outside.
        {"edges", {{Do::Move, CPoint(100, 10), FALSE, 0}, {Do::Move, CPoint(99, 29), TRUE, 1}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new host and button for each case, so no state or notification carries over.
        ControlHost parent;
        MButton button(&parent, 77, CRect(0, 0, 100, 30), L"OK", TRUE, TRUE);
        for (const Step& s : c.steps) {
            // The list grows through the whole case; the difference from this count is what the
            // present step asked for.
            const size_t repaintsBefore = parent.repaints.size();
            BOOL result = 0;
            switch (s.what) {
            case Do::Move: result = button.OnMouseMove(0, s.pt); break;
            case Do::Press: result = button.OnLButtonDown(MK_LBUTTON, s.pt); break;
            case Do::Release: result = button.OnLButtonUp(0, s.pt); break;
            case Do::Disable: button.SetEnabled(FALSE); break;
            case Do::Enable: button.SetEnabled(TRUE); break;
            }
            // SetEnabled gives no result to compare, so for these two steps the state alone is
            // checked.
            if (s.what != Do::Disable && s.what != Do::Enable) {
                // A BOOL may be any nonzero value for true; the double negation compares truth and
                // not numbers.
                EXPECT_EQ(!!result, !!s.result);
                // A state change asks for a repaint without erase, and only then.
                const size_t asked = parent.repaints.size() - repaintsBefore;
                // The expected result serves twice: a handler that returns TRUE must have asked
                // for exactly one repaint, and one that returns FALSE for none.
                EXPECT_EQ(asked, s.result ? 1u : 0u);
                if (asked) {
                    EXPECT_FALSE(parent.repaints.back().erase);
                    EXPECT_EQ(parent.repaints.back().rect, button.GetRect());
                }
            }
            EXPECT_EQ(button.GetState(), s.state);
        }
        EXPECT_EQ(parent.Codes(), c.codes);
        for (const auto& n : parent.notes) {
            EXPECT_EQ(n.id, 77u);
            EXPECT_EQ(n.wParam, 0u);
            EXPECT_EQ(n.lParam, 0);
        }
    }
}

// Being disabled and showing the disabled look are separate. A button created disabled refuses the
// press but has state 0; state 3 comes from a later SetEnabled(FALSE).
TEST(Button, ADisabledButtonStartsInItsNormalCell)
{
    ControlHost parent;
    MButton button(&parent, 1, CRect(0, 0, 100, 30), L"", TRUE, FALSE);
    EXPECT_EQ(button.GetState(), 0);
    EXPECT_FALSE(button.OnLButtonDown(MK_LBUTTON, CPoint(5, 5)));
    button.SetEnabled(TRUE);
    EXPECT_EQ(button.GetState(), 0);
    button.SetEnabled(FALSE);
    EXPECT_EQ(button.GetState(), 3);
}

// Members are destroyed in reverse order, so gdiplus, declared first, outlives the skin files, the
// paint manager and the host. Buttons are locals of the tests and go before all of these.
class ButtonDrawing : public testing::Test
{
protected:
    zemutest::GdiplusScope gdiplus;
    zemutest::SkinScratch skin;
    PaintManager pm;
    ControlHost parent;

    // A skin strip of four solid frames.
    std::wstring WriteStrip(int frameWidth, int frameHeight, const DWORD (&colours)[4])
    {
        // The name is fixed, so a second strip in the same test would replace the first.
        const std::wstring file = L"strip.png";
        EXPECT_TRUE(zemutest::WritePng(skin.Path(file), 4 * frameWidth, frameHeight,
                                       [&](int x, int) { return colours[x / frameWidth]; }));
        return skin.Name(file);
    }
    // The caller chooses the file name, so several images can exist in one test. The file is
    // written at its path, and the name that SetImage and SetIconImage take is returned.
    std::wstring WriteSolid(const std::wstring& file, int width, int height, DWORD colour)
    {
        EXPECT_TRUE(zemutest::WritePng(skin.Path(file), width, height, [&](int, int) { return colour; }));
        return skin.Name(file);
    }
};

// Each frame has its own colour, so one pixel names the cell: frame 0 normal, 1 hover, 2 pressed,
// 3 disabled.
TEST_F(ButtonDrawing, EachStateShowsItsOwnCellOfTheStrip)
{
    const DWORD colours[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00};
    const std::wstring strip = WriteStrip(40, 40, colours);
    MButton button(&parent, 5, CRect(10, 10, 110, 40), L"", TRUE, TRUE);
    button.SetManager(&pm);
    ASSERT_TRUE(button.SetImage(strip.c_str(), 4));
    Canvas canvas(200, 60, 0xFF202020);
    HDC dc = canvas.dc();

    // The button covers 10 to 110 by 10 to 40, so (60, 25) is its centre and lies away from the
    // frame's edges.
    auto shown = [&] {
        button.Draw(dc, CRect(0, 0, 200, 60));
        return canvas.Pixel(60, 25) & 0x00FFFFFF;   // the stretched centre of the frame
    };
    EXPECT_EQ(shown(), 0xFF0000u);
    button.OnMouseMove(0, CPoint(50, 20));
    EXPECT_EQ(shown(), 0x00FF00u);
    button.OnLButtonDown(MK_LBUTTON, CPoint(50, 20));
    EXPECT_EQ(shown(), 0x0000FFu);
    button.OnLButtonUp(0, CPoint(50, 20));
    EXPECT_EQ(shown(), 0x00FF00u);
    button.SetEnabled(FALSE);
    EXPECT_EQ(shown(), 0xFFFF00u);
}

// The button has no skin and no caption, so its cells hold nothing but the background and show
// when they were made.
TEST_F(ButtonDrawing, AStateChangeCopiesACellAndAContentChangeRendersAgain)
{
    MButton button(&parent, 5, CRect(10, 10, 110, 40), L"", TRUE, TRUE);
    Canvas canvas(200, 60, 0xFF123456);
    HDC dc = canvas.dc();
    button.Draw(dc, CRect(0, 0, 200, 60));

    // Cells hold the background they were rendered over; a new background
    // shows only after a repaint request with erase.
    canvas.Fill(0xFF654321);
    button.OnMouseMove(0, CPoint(50, 20));
    button.Draw(dc, CRect(0, 0, 200, 60));
    // The canvas was refilled with 0x654321, yet the old colour comes back: the hover cell was
    // made at the first draw and is merely copied now.
    EXPECT_TRUE(zemutest::SameRgb(canvas.Pixel(60, 25), 0x123456, 0));
    button.UpdateControl(TRUE, FALSE);
    canvas.Fill(0xFF654321);
    button.Draw(dc, CRect(0, 0, 200, 60));
    EXPECT_TRUE(zemutest::SameRgb(canvas.Pixel(60, 25), 0x654321, 0));
}

TEST_F(ButtonDrawing, TheDisabledCaptionIsGreyWhateverTheTextColour)
{
    // An ASSERT, because without the font there would be no caption to search for.
    ASSERT_NE(pm.AddTempFont(L"Open Sans Semibold", 106), nullptr);
    MButton button(&parent, 5, CRect(0, 0, 120, 40), L"MMMM", TRUE, TRUE);
    button.SetManager(&pm);
    button.SetTextColor(Gdiplus::Color(0xFFFF0000));
    Canvas canvas(120, 40, 0xFF000000);
    HDC dc = canvas.dc();
    const CRect area(0, 0, 120, 40);

    button.Draw(dc, area);
    // The box around the red pixels is the extent of the caption. Its centre is compared with a
    // tolerance, as the glyphs need not fill their line evenly.
    const CRect red = zemutest::BoundingBox(canvas, area, Reddish);
    ASSERT_FALSE(red.IsRectEmpty());
    // Centred in the cell.
    EXPECT_NEAR(red.CenterPoint().x, 60, 3);
    EXPECT_NEAR(red.CenterPoint().y, 20, 4);

    button.SetEnabled(FALSE);
    // Wipes the red caption of the first draw, which could otherwise be found again.
    canvas.Fill(0xFF000000);
    button.Draw(dc, area);
    EXPECT_TRUE(zemutest::BoundingBox(canvas, area, Reddish).IsRectEmpty());
    EXPECT_FALSE(zemutest::BoundingBox(canvas, area, Greyish).IsRectEmpty());
}

TEST_F(ButtonDrawing, TheCaptionSitsInTheTextRectangleAndMovesOnePixelWhenPressed)
{
    ASSERT_NE(pm.AddTempFont(L"Open Sans Semibold", 106), nullptr);
    MButton button(&parent, 5, CRect(0, 0, 100, 30), L"H", TRUE, TRUE);
    button.SetManager(&pm);
    // The centre of this rectangle is (35, 15), while that of the button is (50, 15); the x of the
    // caption therefore shows which of the two it follows.
    button.SetTextRect(CRect(10, 5, 60, 25));
    Canvas canvas(100, 30, 0xFF000000);
    HDC dc = canvas.dc();
    const CRect area(0, 0, 100, 30);

    button.Draw(dc, area);
    const CRect normal = zemutest::BoundingBox(canvas, area, Lit);
    ASSERT_FALSE(normal.IsRectEmpty());
    EXPECT_NEAR(normal.CenterPoint().x, 35, 2);
    EXPECT_NEAR(normal.CenterPoint().y, 15, 3);

    button.OnLButtonDown(MK_LBUTTON, CPoint(5, 5));
    canvas.Fill(0xFF000000);
    button.Draw(dc, area);
    CRect pressed = zemutest::BoundingBox(canvas, area, Lit);
    // Moves the pressed extent back by one pixel each way. Exact equality then proves both the
    // shift and that the glyph itself is unchanged.
    pressed.OffsetRect(-1, -1);
    EXPECT_EQ(pressed, normal);
}

// All four frames are the same green, so the state does not matter here, and the magenta icon
// stands out from both the frame and the black canvas.
TEST_F(ButtonDrawing, TheImageButtonDrawsItsFrameAtNaturalSizeAndCentresTheIcon)
{
    const DWORD colours[4] = {0xFF00FF00, 0xFF00FF00, 0xFF00FF00, 0xFF00FF00};
    const std::wstring strip = WriteStrip(20, 20, colours);
    CImageButton button(&parent, 5, CRect(0, 0, 40, 40), L"tip", TRUE, TRUE);
    button.SetManager(&pm);
    ASSERT_TRUE(button.SetImage(strip.c_str(), 4));
    ASSERT_TRUE(button.SetIconImage(WriteSolid(L"icon.png", 16, 16, 0xFFFF00FF).c_str(), 1));
    Canvas canvas(40, 40, 0xFF000000);
    HDC dc = canvas.dc();
    button.Draw(dc, CRect(0, 0, 40, 40));

    EXPECT_EQ(canvas.Pixel(2, 2) & 0x00FFFFFF, 0x00FF00u);
    // The frame covers the upper left 20 by 20 pixels of a 40 by 40 button, so this point stays
    // black.
    EXPECT_EQ(canvas.Pixel(35, 35) & 0x00FFFFFF, 0u);   // the frame is not stretched
    const CRect icon = zemutest::BoundingBox(canvas, CRect(0, 0, 40, 40), [](DWORD p) { return (p & 0x00FFFFFF) == 0xFF00FF; });
    // The 16 by 16 icon is centred on (22, 16), which is 2 pixels right of and 4 above the middle
    // of the button at (20, 20).
    EXPECT_EQ(icon, CRect(14, 8, 30, 24));
}

// Each SetIconImage drops the icon before it, even when the new one fails to load and the call
// returns FALSE.
TEST_F(ButtonDrawing, TheIconIsReplacedByTheNextOneAndLostWhenItDoesNotLoad)
{
    CImageButton button(&parent, 5, CRect(0, 0, 40, 40), L"", TRUE, TRUE);
    ASSERT_TRUE(button.SetIconImage(WriteSolid(L"first.png", 16, 16, 0xFFFF00FF).c_str(), 1));
    // A strip of two 8 x 8 frames: only the first is drawn.
    ASSERT_TRUE(button.SetIconImage(WriteSolid(L"second.png", 16, 8, 0xFF00FFFF).c_str(), 2));
    Canvas canvas(40, 40, 0xFF000000);
    HDC dc = canvas.dc();
    button.Draw(dc, CRect(0, 0, 40, 40));
    EXPECT_TRUE(zemutest::BoundingBox(canvas, CRect(0, 0, 40, 40), [](DWORD p) { return (p & 0x00FFFFFF) == 0xFF00FF; })
                    .IsRectEmpty());
    // The image is 16 pixels wide with two frames, so one frame is 8 wide. It is centred on (22,
    // 16), the same point as a 16 pixel icon.
    EXPECT_EQ(zemutest::BoundingBox(canvas, CRect(0, 0, 40, 40), [](DWORD p) { return (p & 0x00FFFFFF) == 0x00FFFF; }),
              CRect(18, 12, 26, 20));

    EXPECT_FALSE(button.SetIconImage(skin.Name(L"missing.png").c_str(), 1));
    canvas.Fill(0xFF000000);
    // Asks for the cells to be rendered again; the ones already made still hold the second icon.
    button.UpdateControl(TRUE, FALSE);
    button.Draw(dc, CRect(0, 0, 40, 40));
    // The button has neither skin nor caption, so with the icon gone nothing at all is drawn on
    // the black canvas.
    EXPECT_TRUE(zemutest::BoundingBox(canvas, CRect(0, 0, 40, 40), Lit).IsRectEmpty());
}

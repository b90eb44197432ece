// The static text: its background, one line with an ellipsis or wrapped
// lines, the cached look, and the stored-only mark text.

#include <gtest/gtest.h>

#include <string>

#include "CanvasDraw.h"
#include "ControlHost.h"
#include "MText.h"
#include "PaintManager.h"
#include "ZemuTestCanvas.h"

using zemutest::Canvas;
using zemutest::DrawOn;
using zemutest::ControlHost;

namespace {

// Draws the static text on a memory canvas and judges it by its pixels. A pixel is lit when red
// and green both exceed 128, and the box around the lit ones tells whether text was drawn, how far
// right it reaches and how tall it is. Each drawing test gives its control the fixture's paint
// manager before the first draw. The last test draws nothing and reads the parent's record of
// repaints instead.
bool Lit(DWORD p) { return zemutest::Channel(p, 16) > 128 && zemutest::Channel(p, 8) > 128; }

// Rows and columns that hold lit pixels.
CRect LitBox(Canvas& canvas, const CRect& area) { return zemutest::BoundingBox(canvas, area, Lit); }

class TextDrawing : public zemutest::GdiplusTest
{
protected:
    // The manager is new for each test, so the font has to be added again each time.
    void SetUp() override { pm.AddGDITempFont(106); }
    PaintManager pm;
    ControlHost parent;
};

} // namespace

TEST_F(TextDrawing, TheBackgroundIsTheColourOrWhatLiesBeneath)
{
    MText text(&parent, 3, CRect(10, 10, 110, 40), L"", TRUE);
    text.SetManager(&pm);
    Canvas canvas(120, 50, 0xFF224466);
    DrawOn(text, canvas, CRect(0, 0, 120, 50));
    // A tolerance of 0, since the canvas colour must come through unchanged rather than blended.
    EXPECT_TRUE(zemutest::SameRgb(canvas.Pixel(50, 25), 0x224466, 0));

    // A second call with the same flag keeps the first colour.
    text.EnableTextBack(1, 0xFFFF0000);
    text.EnableTextBack(1, 0xFF0000FF);
    DrawOn(text, canvas, CRect(0, 0, 120, 50));
    EXPECT_TRUE(zemutest::SameRgb(canvas.Pixel(50, 25), 0xFF0000));
    // The point (5, 5) lies outside the control's rectangle, which starts at (10, 10), so the
    // colour must not reach it.
    EXPECT_TRUE(zemutest::SameRgb(canvas.Pixel(5, 5), 0x224466, 0));

    text.EnableTextBack(0, 0xFF0000FF);
    // A new canvas colour shows that the background is taken afresh: a kept copy would still be
    // 0x224466 or red.
    canvas.Fill(0xFF102030);
    DrawOn(text, canvas, CRect(0, 0, 120, 50));
    EXPECT_TRUE(zemutest::SameRgb(canvas.Pixel(50, 25), 0x102030, 0));
}

TEST_F(TextDrawing, OneLineEndsInsideTheControlAndMultiLineWrapsAtWords)
{
    const wchar_t* words = L"Macro steps wait for the delay that follows each key";
    const CRect rect(0, 0, 160, 90);
    MText text(&parent, 3, rect, words, TRUE);
    text.SetManager(&pm);
    text.SetAlignment(DT_LEFT, DT_TOP);
    // The canvas is wider than the control's 160 pixels, so text running past the edge would be
    // seen.
    Canvas canvas(300, 100, 0xFF000000);

    DrawOn(text, canvas, CRect(0, 0, 300, 100));
    const CRect single = LitBox(canvas, CRect(0, 0, 300, 100));
    ASSERT_FALSE(single.IsRectEmpty());
    EXPECT_LE(single.right, rect.right);
    // A height under 36 pixels rules out a second line; the wrapped text must exceed the same
    // limit.
    EXPECT_LT(single.Height(), 2 * 18);

    text.EnableMultiLine(1);
    // Asks for a new look, so that the cached single line isn't drawn again.
    text.UpdateControl(TRUE, FALSE);
    canvas.Fill(0xFF000000);
    DrawOn(text, canvas, CRect(0, 0, 300, 100));
    const CRect wrapped = LitBox(canvas, CRect(0, 0, 300, 100));
    EXPECT_GT(wrapped.Height(), 2 * 18);
    EXPECT_LE(wrapped.right, rect.right);
}

TEST_F(TextDrawing, TheLookIsKeptUntilAContentChange)
{
    MText text(&parent, 3, CRect(0, 0, 100, 30), L"MMMM", TRUE);
    text.SetManager(&pm);
    Canvas canvas(100, 30, 0xFF000000);
    DrawOn(text, canvas, CRect(0, 0, 100, 30));
    // Proves that there is a look to keep; otherwise the checks below would mean nothing.
    ASSERT_FALSE(LitBox(canvas, CRect(0, 0, 100, 30)).IsRectEmpty());

    // The title changed without a repaint request: the old look stays.
    text.SetControlTitle(L"");
    // With the canvas wiped, lit pixels can only come from the control's cached look, not from the
    // draw before.
    canvas.Fill(0xFF000000);
    DrawOn(text, canvas, CRect(0, 0, 100, 30));
    EXPECT_FALSE(LitBox(canvas, CRect(0, 0, 100, 30)).IsRectEmpty());

    // Unlike the call above, SetTitle makes the next draw render again, and the empty title leaves
    // nothing lit.
    text.SetTitle(L"");
    canvas.Fill(0xFF000000);
    DrawOn(text, canvas, CRect(0, 0, 100, 30));
    EXPECT_TRUE(LitBox(canvas, CRect(0, 0, 100, 30)).IsRectEmpty());
}

TEST(Text, TheMarkTextRepaintsButIsNotDrawnAndNullTextsChangeNothing)
{
    ControlHost parent;
    MText text(&parent, 3, CRect(0, 0, 100, 30), L"a", TRUE);
    text.SetMarkText(L"new");
    EXPECT_EQ(text.GetMarkText(), CString(L"new"));
    ASSERT_EQ(parent.repaints.size(), 1u);
    EXPECT_TRUE(parent.repaints[0].erase);
    // Setting the same text again asks for no second repaint.
    text.SetMarkText(L"new");
    EXPECT_EQ(parent.repaints.size(), 1u);

    // A null text is ignored by both forms of the call. A null title also stops the pair call as a
    // whole: the mark text stays "new" and "x" is not stored.
    text.SetMarkText(nullptr);
    text.SetMarkText(nullptr, 0xFF000000, 1);
    text.SetTitleMarkText(nullptr, L"x", 0);
    EXPECT_EQ(text.GetMarkText(), CString(L"new"));
    EXPECT_EQ(text.GetTitle(), CString(L"a"));
    EXPECT_EQ(parent.repaints.size(), 1u);

    text.SetTitleMarkText(L"b", L"new", 0);
    EXPECT_EQ(text.GetTitle(), CString(L"b"));
    EXPECT_EQ(text.GetVirtualHeight(), 0);
    // The wheel is taken.
    EXPECT_TRUE(text.OnControlScroll(1, 1, CPoint(5, 5)));
}

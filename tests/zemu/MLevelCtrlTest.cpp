// The stepped level bar: clamping, the cell a release lands on, the lit and
// unlit cells and the caption.

#include <gtest/gtest.h>

#include "DeviceControlTesting.h"
#include "MLevelCtrl.h"

using zemutest::Canvas;
using zemutest::ControlHost;
using zemutest::DeviceControlTest;
using zemutest::RgbAt;

TEST(MLevelCtrl, SetLevelValueClampsToTheRangeAndRepaintsOnlyOnChange)
{
    struct Case
    {
        int min, max, value, level;
    } cases[] = {
        {0, 15, 20, 15}, {0, 15, -3, 0}, {0, 15, 7, 7}, {5, 10, 2, 5}, {0, 100, 100, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << " <- " << c.value);
        ControlHost parent;
        MLevelCtrl bar(&parent, 3, CRect(0, 0, 255, 40), TRUE, TRUE);
        // The range has to be set first, because the value is clamped against the range in force
        // when it arrives. Setting it adds no repaint, so the count below belongs to SetLevelValue
        // alone.
        bar.SetRangeValue(c.min, c.max);
        bar.SetLevelValue(c.value);
        EXPECT_EQ(bar.GetLevelValue(), c.level);
        const size_t repaints = parent.repaints.size();
        // The case -3 clamps to 0, which the bar already holds, so it causes no repaint; 2 in
        // 5..10 becomes 5 and causes one.
        EXPECT_EQ(repaints, c.level == 0 ? 0u : 1u);   // 0 is the level at construction
        bar.SetLevelValue(c.value);
        EXPECT_EQ(parent.repaints.size(), repaints);
        EXPECT_TRUE(parent.notes.empty());
    }
}

TEST(MLevelCtrl, SetRangeValueNeitherClampsNorRepaints)
{
    ControlHost parent;
    MLevelCtrl bar(&parent, 3, CRect(0, 0, 255, 40), TRUE, TRUE);
    bar.SetLevelValue(12);
    parent.repaints.clear();
    bar.SetRangeValue(0, 5);
    // 12 stays although the new maximum is 5, so a caller that narrows the range must set the
    // level again to bring it inside.
    EXPECT_EQ(bar.GetLevelValue(), 12);
    EXPECT_TRUE(parent.repaints.empty());
}

TEST(MLevelCtrl, AReleaseOnACellSetsItsLevelAndNotifies)
{
    // 255 pixels and 16 cells: 10 pixels wide, 5 apart, 12 high, from (20, 30).
    struct Case
    {
        const char* name;
        // Cell k covers x from 20 + 15k to 29 + 15k and y from 30 to 41. So x = 44 ends cell 1, x
        // = 82 is in cell 4, and x = 260 is where a cell 16 would begin, one more than the range
        // 0..15 has.
        CPoint at;
        int level;   // afterwards; the bar starts at 4
        bool notified;
    } cases[] = {
        {"first cell", CPoint(20, 30), 0, true},
        {"last pixel of the second cell", CPoint(44, 41), 1, true},
        {"the gap after the second cell", CPoint(45, 35), 4, false},
        {"the last cell", CPoint(254, 35), 15, true},
        {"right of the last cell", CPoint(260, 35), 4, false},
        {"the current level", CPoint(82, 35), 4, false},
        {"below the cells, on the caption", CPoint(50, 42), 4, false},
        {"outside the bar", CPoint(10, 35), 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ControlHost parent;
        MLevelCtrl bar(&parent, 9, CRect(20, 30, 275, 70), TRUE, TRUE);
        bar.SetLevelValue(4);
        // Drops the repaint caused by setting the level to 4, so that only the release is counted.
        parent.repaints.clear();
        // The answer is TRUE even for a point outside the bar, so it does not tell whether the
        // level changed.
        EXPECT_TRUE(bar.OnControlLButtonUp(0, c.at));
        EXPECT_EQ(bar.GetLevelValue(), c.level);
        // An ASSERT, because notes[0] is read below and must exist.
        ASSERT_EQ(parent.notes.size(), c.notified ? 1u : 0u);
        EXPECT_EQ(parent.repaints.size(), c.notified ? 1u : 0u);
        if (c.notified) {
            EXPECT_EQ(parent.notes[0].id, 9u);
            EXPECT_EQ(parent.notes[0].code, 2u);
            EXPECT_EQ(parent.notes[0].wParam, static_cast<WPARAM>(c.level));
            EXPECT_EQ(parent.notes[0].lParam, 0);
        }
    }
}

TEST(MLevelCtrl, ADisabledBarOrAnEmptyRangeKeepsTheLevel)
{
    ControlHost parent;
    MLevelCtrl bar(&parent, 9, CRect(0, 0, 255, 40), TRUE, FALSE);
    // x = 50 lies in cell 3 (45 to 54), so an enabled bar would have moved to level 3.
    EXPECT_FALSE(bar.OnControlLButtonUp(0, CPoint(50, 5)));
    bar.SetEnabled(TRUE);
    bar.SetRangeValue(5, 2);   // no cells
    EXPECT_TRUE(bar.OnControlLButtonUp(0, CPoint(2, 5)));
    // The level stays 0 even though that is outside the range 5..2.
    EXPECT_EQ(bar.GetLevelValue(), 0);
    EXPECT_TRUE(parent.notes.empty());
}

class MLevelCtrlDrawing : public DeviceControlTest
{
protected:
    // Used both for painting the bar and for the expected canvas, since the edges of smoothed text
    // blend with what lies beneath.
    static constexpr DWORD kBackground = 0xFF000000;

    // The caption's pixels, as a rendering of `text` in the bar's font
    // centred under the cells would put them.
    void ExpectCaption(Canvas& canvas, const CRect& box, const wchar_t* text, bool equal)
    {
        Canvas expected(canvas.width(), canvas.height(), kBackground);
        DrawPlainText(expected, text, box, Gdiplus::StringAlignmentCenter, 0xFFFFFFFF, Manager::m_fontwidth);
        // Only the box is compared, so the cells above the caption do not count as differences.
        const int differing = zemutest::DifferingPixels(expected, canvas, box);
        if (equal)
            EXPECT_EQ(differing, 0) << "the caption differs from " << testing::PrintToString(std::wstring(text));
        else
            EXPECT_GT(differing, 0);
    }
};

TEST_F(MLevelCtrlDrawing, CellsUpToTheLevelAreLitTheOthersGrey)
{
    MLevelCtrl bar(&parent, 9, CRect(10, 10, 265, 50), TRUE, TRUE);
    bar.SetManager(&pm);
    // Level 3 lights four cells, 0 to 3, as the cell of the level itself is lit too.
    bar.SetLevelValue(3);
    Canvas canvas(280, 60);
    Paint(bar, canvas, kBackground);
    for (int k = 0; k < 16; ++k) {
        SCOPED_TRACE(k);
        const int x = 10 + k * 15;
        // The grey frame (0xFEA0A0A0 over black) at the cell's corner.
        EXPECT_TRUE(zemutest::SameRgb(canvas.Pixel(x, 10), 0x9F9F9F, 2));
        // The opposite corner: a cell 10 wide and 12 high from (x, 10) ends at (x + 9, 21).
        EXPECT_TRUE(zemutest::SameRgb(canvas.Pixel(x + 9, 21), 0x9F9F9F, 2));
        // Inside: yellow 0xFEFFE100 when lit, the same grey when not.
        const DWORD inside = canvas.Pixel(x + 5, 16);
        // Alpha 0xFE over black takes each channel times 254 / 255: 0xFF becomes 0xFE, 0xE1
        // becomes 0xE0 and 0xA0 becomes 0x9F. The tolerance of 2 absorbs rounding.
        EXPECT_TRUE(zemutest::SameRgb(inside, k <= 3 ? 0xFEE000 : 0x9F9F9F, 2)) << std::hex << inside;
        // The gap and the line under the cells keep the background.
        EXPECT_EQ(RgbAt(canvas, x + 12, 15), 0u);
    }
    // x = 100 is the first column of cell 6 (10 + 6 * 15), so only the row, one below the last
    // cell row, makes it background.
    EXPECT_EQ(RgbAt(canvas, 100, 22), 0u);
}

TEST_F(MLevelCtrlDrawing, TheCaptionShowsTheLevelItselfWithPercentForAMaximumOf100)
{
    MLevelCtrl bar(&parent, 9, CRect(0, 0, 300, 40), TRUE, TRUE);
    bar.SetManager(&pm);
    bar.SetRangeValue(5, 20);
    bar.SetLevelValue(7);
    Canvas canvas(300, 40);
    // The caption box starts at row 12, directly under the 12 rows of cells.
    const CRect caption(0, 12, 300, 40);
    Paint(bar, canvas, kBackground);
    ExpectCaption(canvas, caption, L"7", true);
    ExpectCaption(canvas, caption, L"12", false);   // not level + minimum

    bar.SetTitle(L"Level ");
    // The range is widened before the level is set; under the earlier 5..20, 40 would be clamped
    // to 20.
    bar.SetRangeValue(0, 100);
    bar.SetLevelValue(40);
    Paint(bar, canvas, kBackground);
    ExpectCaption(canvas, caption, L"Level 40%", true);
}

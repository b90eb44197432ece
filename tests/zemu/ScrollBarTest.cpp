// Scroll bars: range arithmetic, thumb placement, the user's moves and their
// notifications, and drawing from the library's default images.

#include <gtest/gtest.h>

#include <memory>

#include "CScrollHorizontal.h"
#include "CScrollVertical.h"
#include "PaintManager.h"
#include "ControlHost.h"
#include "ZemuTestCanvas.h"

using zemutest::Canvas;
using zemutest::ControlHost;

namespace {

// Along-the-bar extent of a thumb.
int ThumbLength(MScroll& bar, bool vertical)
{
    return vertical ? bar.thumbRect.Height() : bar.thumbRect.Width();
}

// The bar starts at (10, 20), is 5 pixels thick and `length` pixels long, so tests subtract 20
// (vertical) or 10 (horizontal) to turn a thumb edge into a distance along the track. The range is
// set after construction, and the expected thumb sizes follow from that call. The caller owns the
// bar; `parent` may be null where a test sends no user input.
std::unique_ptr<MScroll> MakeBar(bool vertical, MObject* parent, int length, int maxRange)
{
    std::unique_ptr<MScroll> bar;
    if (vertical)
        bar = std::make_unique<CScrollVertical>(parent, 1, CRect(10, 20, 15, 20 + length), TRUE);
    else
        bar = std::make_unique<CScrollHorizontal>(parent, 2, CRect(10, 20, 10 + length, 25), TRUE);
    bar->SetScrollMaxRange(maxRange);
    return bar;
}

} // namespace

// The expected pages equal the larger of the track length and a tenth of the range, unless the
// owner gave one. The computed thumb is length * page / maxRange: 300 * 300 / 1000 = 90. A result
// under 100 is replaced by the smaller of 100 and length - 50, which is why 90 on the 120-pixel
// track becomes 70 and not 100.
TEST(ScrollBar, RangeUpdateSizesThePageAndTheThumb)
{
    struct Case
    {
        int length, maxRange, givenSize;
        int page, autoSize, thumb, scrollable;
    } cases[] = {
        {300, 1000, 0, 300, 1, 100, 1},   // computed 90 is raised to 100
        {150, 2000, 0, 200, 1, 100, 1},   // page maxRange / 10; computed 15 raised to min(100, 100)
        {120, 160, 0, 120, 1, 70, 1},     // computed 90 on a short track: track - 50
        {400, 500, 0, 400, 1, 320, 1},    // a long computed thumb stays
        {300, 1000, 600, 600, 0, 180, 1}, // a page given by the owner
        {300, 200, 0, 300, 1, 450, 0},    // content fits: inert
    };
    for (bool vertical : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << (vertical ? "vertical " : "horizontal ") << c.length << "/"
                                            << c.maxRange << "/" << c.givenSize);
            auto bar = MakeBar(vertical, nullptr, c.length, c.maxRange);
            // A zero in the table means that the page is left to the bar. Giving one must also
            // turn autoSize off, and the thumb then follows the given page: 300 * 600 / 1000 =
            // 180.
            if (c.givenSize) bar->SetScrollSize(c.givenSize, 0);
            EXPECT_EQ(bar->scrollSize, c.page);
            EXPECT_EQ(bar->autoSize, c.autoSize);
            EXPECT_EQ(bar->scrollable, c.scrollable);
            // Thumb geometry counts only for a bar that can scroll. For the last row the formula
            // gives 300 * 300 / 200 = 450, longer than the track itself.
            if (c.scrollable) {
                EXPECT_EQ(ThumbLength(*bar, vertical), c.thumb);
                EXPECT_EQ(vertical ? bar->thumbRect.top : bar->thumbRect.left, vertical ? 20 : 10);
            }
        }
    }
}

// The two orientations differ here, and the test pins both behaviours. With 200 pixels of travel,
// position 1500 of 1000 would put the thumb 300 pixels along. The vertical bar stores 1000 and
// ends flush with its track, while the horizontal one keeps 1500 and its thumb runs past the right
// edge.
TEST(ScrollBar, APositionPastTheEndIsPulledBackOnlyOnTheVerticalBar)
{
    auto vertical = MakeBar(true, nullptr, 300, 1000);
    vertical->SetScrollCurrentPos(1500);
    EXPECT_EQ(vertical->GetScrollCurrentPos(), 1000);
    EXPECT_EQ(vertical->thumbRect.bottom, vertical->GetRect().bottom);

    auto horizontal = MakeBar(false, nullptr, 300, 1000);
    horizontal->SetScrollCurrentPos(1500);
    EXPECT_EQ(horizontal->GetScrollCurrentPos(), 1500);
    EXPECT_GT(horizontal->thumbRect.right, horizontal->GetRect().right);
}

TEST(ScrollBar, PositionsPlaceTheThumbAlongTheTrack)
{
    // 300-pixel bar, 100-pixel thumb: positions span 200 pixels of travel.
    struct Case
    {
        int maxRange, pos;
        bool ex;
        int thumbStart;
    } cases[] = {
        {1000, 0, false, 0},    {1000, 500, false, 100}, {1000, 1000, false, 200},
        {1300, 500, false, 76}, // 500 / 1300 of the travel
        {1300, 500, true, 100}, // the Ex form spans 0 .. maxRange - length
        {1300, 1000, true, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.maxRange << " " << c.pos << (c.ex ? " ex" : ""));
        auto bar = MakeBar(true, nullptr, 300, c.maxRange);
        if (c.ex)
            bar->SetScrollCurrentPosEx(c.pos);
        else
            bar->SetScrollCurrentPos(c.pos);
        EXPECT_EQ(bar->thumbRect.top - 20, c.thumbStart);
    }

    // The horizontal bar has no Ex form: the position is stored, the thumb stays.
    auto horizontal = MakeBar(false, nullptr, 300, 1300);
    const CRect before = horizontal->thumbRect;
    horizontal->SetScrollCurrentPosEx(500);
    EXPECT_EQ(horizontal->GetScrollCurrentPos(), 500);
    EXPECT_EQ(horizontal->thumbRect, before);
}

// One row is 10 units here: two rows take 500 to 520. The result tells whether the position
// changed, not whether the full distance was covered: 995 plus a row is cut to 1000 and still
// answers 1, while a row from 1000 answers 0.
TEST(ScrollBar, ScrollRowClampsToTheRange)
{
    struct Case
    {
        int start, rows, pos, moved;
    } cases[] = {
        {0, -3, 0, 0}, {30, -5, 0, 1}, {500, 2, 520, 1}, {995, 1, 1000, 1}, {1000, 1, 1000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " " << c.rows);
        auto bar = MakeBar(true, nullptr, 300, 1000);
        bar->SetScrollCurrentPos(c.start);
        EXPECT_EQ(bar->ScrollRow(c.rows), c.moved);
        EXPECT_EQ(bar->GetScrollCurrentPos(), c.pos);
    }
}

TEST(ScrollBar, OnlyTheUsersMovesAreReported)
{
    for (bool vertical : {true, false}) {
        SCOPED_TRACE(vertical ? "vertical" : "horizontal");
        // Declared before the bar, which is given its address, so that the parent is destroyed
        // after it.
        ControlHost parent;
        auto bar = MakeBar(vertical, &parent, 300, 1000);
        bar->SetScrollCurrentPos(100);
        bar->SetScrollInfo(1000, 0, 0, 0);
        bar->ScrollRow(3);
        bar->SetScrollSize(0, 20);
        bar->SetScrollCurrentPos(0);
        // None of the five calls above came from the user, so the parent must have heard nothing,
        // even though several of them move the position.
        EXPECT_TRUE(parent.notes.empty());

        // The final position moves the value to the end and leaves the thumb.
        const CRect thumb = bar->thumbRect;
        bar->SetScrollFinalPos();
        EXPECT_EQ(bar->GetScrollCurrentPos(), 1000);
        EXPECT_EQ(bar->thumbRect, thumb);
        EXPECT_TRUE(parent.notes.empty());
        // Back to the start, so that the thumb covers the first 100 pixels of the track and the
        // grab point, 50 pixels along, falls inside it.
        bar->SetScrollCurrentPos(0);

        // A drag of 50 pixels: 50 of 200 pixels of travel.
        std::vector<int> changeing;
        // IsChangeing is sampled inside the notification because it is set only for that time: the
        // hook must see 1, and the check after the drag must see 0.
        parent.onNote = [&] { changeing.push_back(bar->IsChangeing()); };
        const CPoint grab = vertical ? CPoint(12, 70) : CPoint(60, 22);
        const CPoint moved = vertical ? CPoint(12, 120) : CPoint(110, 22);
        EXPECT_TRUE(bar->OnControlLButtonDown(MK_LBUTTON, grab));
        EXPECT_TRUE(bar->OnControlMouseMove(MK_LBUTTON, moved));
        // One note for both calls: pressing the thumb reports nothing, and the move reports once.
        // Its wParam carries the new position, 50 * 1000 / 200 = 250.
        ASSERT_EQ(parent.notes.size(), 1u);
        EXPECT_EQ(parent.notes[0].id, bar->GetControlID());
        EXPECT_EQ(parent.notes[0].code, 8u);
        EXPECT_EQ(parent.notes[0].wParam, 250u);
        EXPECT_EQ(parent.notes[0].lParam, 0);
        EXPECT_EQ(changeing, std::vector<int>{1});
        EXPECT_EQ(bar->IsChangeing(), 0);
        EXPECT_EQ(bar->GetScrollCurrentPos(), 250);
        EXPECT_TRUE(bar->OnControlLButtonUp(0, moved));
        // State 1 is the pointer resting over the thumb. The thumb now covers 50 to 150 along the
        // track and the release happens at 100, so the bar goes to this state and not back to 0.
        EXPECT_EQ(bar->thumbState, 1);
    }
}

// The pointer grabs the thumb 50 pixels below its top. With 200 pixels of travel, the thumb meets
// the end when the pointer is at 70 + 200 = 270; going on to 500 adds nothing to the position. The
// way back is measured from that stop, so the thumb stays under the same point of the pointer.
TEST(ScrollBar, ADragPastTheEndStopsAndResumesOnlyPastTheStop)
{
    ControlHost parent;
    auto bar = MakeBar(true, &parent, 300, 1000);   // thumb at y 20..120, travel to 220..320
    bar->OnControlLButtonDown(MK_LBUTTON, CPoint(12, 70));
    bar->OnControlMouseMove(MK_LBUTTON, CPoint(12, 500));
    EXPECT_EQ(bar->thumbRect.bottom, 320);
    EXPECT_EQ(bar->GetScrollCurrentPos(), 1000);
    ASSERT_EQ(parent.notes.size(), 1u);

    // The stop corresponds to y 270: coming back to 300 does nothing...
    bar->OnControlMouseMove(MK_LBUTTON, CPoint(12, 300));
    EXPECT_EQ(bar->thumbRect.bottom, 320);
    EXPECT_EQ(parent.notes.size(), 1u);
    // ...passing it moves the thumb again.
    bar->OnControlMouseMove(MK_LBUTTON, CPoint(12, 260));
    EXPECT_EQ(bar->thumbRect.bottom, 310);
    // The pointer is 10 pixels short of the stop, so the thumb stands at 190 of 200 pixels: 190 *
    // 1000 / 200 = 950.
    EXPECT_EQ(bar->GetScrollCurrentPos(), 950);
    EXPECT_EQ(parent.notes.size(), 2u);
}

// The step is the computed page length, 300 * 300 / 1000 = 90 pixels, not the 100 pixels the thumb
// was raised to. In positions it is 90 * 1000 / 200 = 450. A press steps once, even if the thumb
// has not reached the pointer.
TEST(ScrollBar, APressOnTheTrackStepsOnePageTowardsThePointer)
{
    for (bool vertical : {true, false}) {
        SCOPED_TRACE(vertical ? "vertical" : "horizontal");
        ControlHost parent;
        auto bar = MakeBar(vertical, &parent, 300, 1000);   // page 300: a step of 90 pixels
        auto at = [&](int along) { return vertical ? CPoint(12, 20 + along) : CPoint(10 + along, 22); };
        EXPECT_TRUE(bar->OnControlLButtonDown(MK_LBUTTON, at(250)));
        EXPECT_EQ(bar->GetScrollCurrentPos(), 450);
        EXPECT_EQ(bar->thumbState, 0);
        // This press depends on the one before: the thumb now starts 90 pixels along, so 5 lies on
        // the track before it. With the thumb at the start the same point would grab it.
        EXPECT_TRUE(bar->OnControlLButtonDown(MK_LBUTTON, at(5)));
        EXPECT_EQ(bar->GetScrollCurrentPos(), 0);
        // At the start already: nothing to move.
        EXPECT_FALSE(bar->OnControlLButtonDown(MK_LBUTTON, vertical ? CPoint(12, 19) : CPoint(9, 22)));
        EXPECT_EQ(parent.Codes(), (std::vector<UINT>{8, 8}));
    }
}

// Two separate reasons to refuse input: a range of 200 fits a 300-pixel bar, and a range of 1000
// could scroll but the bar is disabled. Each is tried with a press on the thumb's place, a press
// on the track beyond it and a release.
TEST(ScrollBar, AnInertOrDisabledBarTakesNoInput)
{
    for (bool disabled : {false, true}) {
        SCOPED_TRACE(disabled ? "disabled" : "content fits");
        ControlHost parent;
        auto bar = MakeBar(true, &parent, 300, disabled ? 1000 : 200);
        if (disabled) bar->SetEnabled(FALSE);
        const CPoint inThumb(12, 40);
        EXPECT_FALSE(bar->OnControlLButtonDown(MK_LBUTTON, inThumb));
        EXPECT_FALSE(bar->OnControlLButtonDown(MK_LBUTTON, CPoint(12, 300)));
        EXPECT_FALSE(bar->OnControlLButtonUp(0, inThumb));
        EXPECT_EQ(bar->thumbState, 0);
        EXPECT_EQ(bar->GetScrollCurrentPos(), 0);
        EXPECT_TRUE(parent.notes.empty());
    }
}

// Drawing needs the default images, PNG resources of the library.
class ScrollBarDrawing : public testing::Test
{
protected:
    // Declared first, so GDI+ is started before the paint manager and the parent are built and
    // shut down after they are destroyed. GDI+ objects must not outlive its shutdown.
    zemutest::GdiplusScope gdiplus;
    PaintManager pm;
    ControlHost parent;
    void SetUp() override { pm.SetScrollResID(102, 101); }
};

// The thumb covers rows 0 to 99 of the 300-pixel bar, so row 50 samples the thumb and row 200 the
// bare track. Column 1 tells them apart, since the track leaves it clear.
TEST_F(ScrollBarDrawing, TheVerticalBarDrawsItsTrackAndTheThumbOfItsState)
{
    const DWORD white = 0xFFFFFFFF;
    Canvas canvas(20, 320, white);
    CScrollVertical bar(&parent, 1, CRect(0, 0, 4, 300), TRUE);
    bar.SetManager(&pm);
    bar.SetScrollMaxRange(1000);
    HDC dc = canvas.dc();
    bar.Draw(dc, CRect(0, 0, 20, 320));

    // Track below the thumb: outer columns drawn, inner ones clear.
    EXPECT_TRUE(zemutest::SameRgb(canvas.Pixel(0, 200), 0x898888, 3));
    EXPECT_TRUE(zemutest::SameRgb(canvas.Pixel(3, 200), 0x898888, 3));
    EXPECT_TRUE(zemutest::SameRgb(canvas.Pixel(1, 200), white, 0));
    // The thumb at rest: frame 2.
    EXPECT_TRUE(zemutest::SameRgb(canvas.Pixel(1, 50), 0x595959, 3));

    // The pointer over the thumb: frame 1.
    EXPECT_TRUE(bar.OnControlMouseMove(0, CPoint(2, 50)));
    EXPECT_EQ(bar.thumbState, 1);
    canvas.Fill(white);
    bar.Draw(dc, CRect(0, 0, 20, 320));
    EXPECT_TRUE(zemutest::SameRgb(canvas.Pixel(1, 50), 0x6F6F6F, 3));
    // Nothing changed: no repaint.
    EXPECT_FALSE(bar.OnControlMouseMove(0, CPoint(2, 51)));

    // Pressing the thumb keeps the cached (hover) look...
    EXPECT_TRUE(bar.OnControlLButtonDown(MK_LBUTTON, CPoint(2, 50)));
    bar.Draw(dc, CRect(0, 0, 20, 320));
    EXPECT_TRUE(zemutest::SameRgb(canvas.Pixel(1, 50), 0x6F6F6F, 3));
    // ...until the thumb moves; dragged, it looks like the thumb at rest.
    bar.OnControlMouseMove(MK_LBUTTON, CPoint(2, 80));
    // The canvas is wiped before the redraw, or the thumb's old pixels would remain where it has
    // left. After the 30-pixel drag it starts at row 30: row 60 must show it and row 10 must be
    // clear again.
    canvas.Fill(white);
    bar.Draw(dc, CRect(0, 0, 20, 320));
    EXPECT_TRUE(zemutest::SameRgb(canvas.Pixel(1, 60), 0x595959, 3));
    EXPECT_TRUE(zemutest::SameRgb(canvas.Pixel(1, 10), white, 0));
}

// The frames are used the other way round from the vertical bar: 1 at rest and 2 under the
// pointer. The expected colours are blends with the white canvas. For the line, alpha 200 gives 20
// * 200 / 255 + 55 = about 71, or 0x47. For the thumb, the blue channel is white's share alone:
// 255 - 204 = 0x33 at rest and 255 - 153 = 0x66 under the pointer.
TEST_F(ScrollBarDrawing, TheHorizontalBarDrawsItsLineAndTheThumbOfItsState)
{
    const DWORD white = 0xFFFFFFFF;
    Canvas canvas(320, 10, white);
    CScrollHorizontal bar(&parent, 2, CRect(0, 0, 300, 5), TRUE);
    bar.SetManager(&pm);
    bar.SetScrollMaxRange(1000);
    HDC dc = canvas.dc();
    bar.Draw(dc, CRect(0, 0, 320, 10));

    // The centre line, 0xC8141414 over white.
    EXPECT_TRUE(zemutest::SameRgb(canvas.Pixel(200, 2), 0x474747, 4));
    EXPECT_TRUE(zemutest::SameRgb(canvas.Pixel(200, 0), white, 0));
    // Thumb at rest: frame 1, alpha 204 over white.
    EXPECT_TRUE(zemutest::SameRgb(canvas.Pixel(50, 1), 0xFDE633, 4));

    // Under the pointer: frame 2, alpha 153.
    bar.OnControlMouseMove(0, CPoint(50, 2));
    canvas.Fill(white);
    bar.Draw(dc, CRect(0, 0, 320, 10));
    EXPECT_TRUE(zemutest::SameRgb(canvas.Pixel(50, 1), 0xFEEC66, 3));
}

// A range of 250 fits the 300-pixel bar. The canvas colour must survive exactly in the four
// columns of the bar, including the outer two where a scrolling bar draws its track.
TEST_F(ScrollBarDrawing, ABarWhoseContentFitsDrawsOnlyItsBackground)
{
    Canvas canvas(20, 320, 0xFF336699);
    CScrollVertical bar(&parent, 1, CRect(0, 0, 4, 300), TRUE);
    bar.SetManager(&pm);
    bar.SetScrollMaxRange(250);
    HDC dc = canvas.dc();
    bar.Draw(dc, CRect(0, 0, 20, 320));
    for (int y : {0, 50, 150, 299})
        for (int x = 0; x < 4; ++x) EXPECT_TRUE(zemutest::SameRgb(canvas.Pixel(x, y), 0x336699, 0));
    // On a bar that scrolls this point would be over the thumb and ask for a repaint; here there
    // is no hover state to enter.
    EXPECT_FALSE(bar.OnControlMouseMove(0, CPoint(2, 50)));
}

// The slider: positions from presses and drags with their notifications,
// the thumb's place, the caption, and the ranges and tracks that would
// divide by nothing.

#include <gtest/gtest.h>

#include <climits>

#include "MSlider.h"
#include "SkinnedControlTest.h"

using zemutest::BoundingBox;
using zemutest::Canvas;
using zemutest::Is;
using zemutest::RgbAt;

namespace {

// Drives an MSlider with presses, moves and releases at fixed points, then reads back its
// position, thumb rectangle, state and the notifications it sent. The notifications collect in the
// fixture's parent, which outlives the sliders made in a loop, so a test empties the list before
// it counts again. Later tests feed in degenerate tracks, extreme ranges and skin images, and
// check the drawn pixels on a canvas.
class Slider : public zemutest::SkinnedControlTest
{
protected:
    // A track of 110 pixels: the control is 126 wide with a 16-pixel thumb.
    static CRect Rect() { return CRect(0, 0, 126, 40); }

    // Filters the recorded notifications for code 8, the position change, and keeps their wParam,
    // the new position, in the order sent. The code 2 of a release is left out, so a drag can be
    // compared with a plain list of positions.
    std::vector<WPARAM> Moves() const
    {
        std::vector<WPARAM> moves;
        for (const auto& n : parent.notes)
            if (n.code == 8) moves.push_back(n.wParam);
        return moves;
    }
};

} // namespace

TEST_F(Slider, APressOnTheTrackGivesThePositionOfItsStep)
{
    // The 11 positions from 0 to 10 share the 110 pixels, so each takes 10: x 99 gives 9, x 9
    // still gives 0 and x 10 gives 1. Points past either end are limited, so 200 gives 10 and -20
    // gives 0.
    struct Case
    {
        int x, position;
    } cases[] = {{99, 9}, {110, 10}, {125, 10}, {200, 10}, {-20, 0}, {0, 0}, {9, 0}, {10, 1}, {55, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        parent.notes.clear();
        MSlider slider(&parent, 6, Rect(), TRUE, TRUE);
        // At position 3 the thumb covers x 33 to 48. No case presses there and none ends at 3, so
        // each press lands off the thumb and has a change to report.
        slider.SetProgress(3);
        slider.OnControlLButtonDown(MK_LBUTTON, CPoint(c.x, 10));
        EXPECT_EQ(slider.GetProgress(), c.position);
        // The thumb stands at (position - minimum) / range of the track.
        EXPECT_EQ(slider.GetThumbRect().left, 110 * c.position / 10);
        EXPECT_EQ(Moves(), (c.position == 3 ? std::vector<WPARAM>{} : std::vector<WPARAM>{WPARAM(c.position)}));
    }
}

// The setter answers the position that holds afterwards. A value above the maximum is cut to it,
// but a negative one is ignored: -1 leaves 10 standing instead of going to 0.
TEST_F(Slider, SetProgressLimitsWithoutNotifying)
{
    MSlider slider(&parent, 6, Rect(), TRUE, TRUE);
    EXPECT_EQ(slider.SetProgress(12), 10);
    EXPECT_EQ(slider.GetThumbRect(), CRect(110, 0, 126, 27));
    EXPECT_EQ(slider.SetProgress(-1), 10);
    // Setting the position it already has must not ask the parent for another repaint.
    const size_t repaints = parent.repaints.size();
    EXPECT_EQ(slider.SetProgress(10), 10);
    EXPECT_EQ(parent.repaints.size(), repaints);
    EXPECT_EQ(slider.SetProgress(0), 0);
    EXPECT_EQ(slider.GetThumbRect(), CRect(0, 0, 16, 27));
    EXPECT_TRUE(parent.notes.empty());
}

TEST_F(Slider, DraggingNotifiesEachChangeAndTheReleaseAlways)
{
    MSlider slider(&parent, 6, Rect(), TRUE, TRUE);
    // On the thumb: pressed, no change yet.
    EXPECT_TRUE(slider.OnControlLButtonDown(MK_LBUTTON, CPoint(5, 10)));
    EXPECT_EQ(slider.GetState(), 2);
    // At 10 pixels a step, 8 is still position 0, 12 gives 1, 23 and 24 both give 2, 60 gives 6
    // twice and 200 is limited to 10. Only a move that changes the position is reported, hence
    // four notes for seven moves.
    for (int x : {8, 12, 23, 24, 60, 60, 200}) slider.OnControlMouseMove(MK_LBUTTON, CPoint(x, 10));
    EXPECT_EQ(Moves(), (std::vector<WPARAM>{1, 2, 6, 10}));
    slider.OnControlLButtonUp(0, CPoint(200, 10));
    EXPECT_EQ(parent.Codes().back(), 2u);
    EXPECT_EQ(slider.GetState(), 0);   // released off the thumb
    // A release without a change still sends 2.
    parent.notes.clear();
    // The thumb now covers x 110 to 125, so this press and release stay on it: the position is
    // kept, and the state ends as hover (1) instead of normal (0).
    slider.OnControlLButtonDown(MK_LBUTTON, CPoint(118, 10));
    slider.OnControlLButtonUp(0, CPoint(118, 10));
    EXPECT_EQ(parent.Codes(), (std::vector<UINT>{2}));
    EXPECT_EQ(slider.GetState(), 1);
    // Disabled: nothing.
    parent.notes.clear();
    slider.SetEnabled(FALSE);
    // FALSE says that the disabled slider did not take the message, so neither the position nor
    // the notes may change.
    EXPECT_FALSE(slider.OnControlLButtonDown(MK_LBUTTON, CPoint(5, 10)));
    EXPECT_FALSE(slider.OnControlLButtonUp(0, CPoint(5, 10)));
    EXPECT_EQ(slider.GetProgress(), 10);
    EXPECT_TRUE(parent.notes.empty());
    // The wheel is taken and changes nothing.
    slider.SetEnabled(TRUE);
    EXPECT_TRUE(slider.OnScroll(1, 1, CPoint(60, 10)));
    EXPECT_EQ(slider.GetProgress(), 10);
}

// The result of a move without a button tells whether a new look is waiting to be drawn, not
// whether the pointer is on the thumb. It therefore stays TRUE until a Paint, and the order of
// moves and paints here matters.
TEST_F(Slider, HoverOverTheThumbOnly)
{
    MSlider slider(&parent, 6, Rect(), TRUE, TRUE);
    Canvas canvas(126, 40);
    // A first drawing settles the initial look, so that the next move over the bare track can
    // answer FALSE.
    Paint(slider, canvas);
    EXPECT_FALSE(slider.OnControlMouseMove(0, CPoint(60, 10)));   // the track, not the thumb
    EXPECT_TRUE(slider.OnControlMouseMove(0, CPoint(8, 10)));
    EXPECT_EQ(slider.GetState(), 1);
    EXPECT_TRUE(slider.OnControlMouseMove(0, CPoint(9, 10)));   // the look is not drawn yet
    Paint(slider, canvas);
    EXPECT_FALSE(slider.OnControlMouseMove(0, CPoint(9, 10)));   // drawn, and still on the thumb
    EXPECT_TRUE(slider.OnControlMouseMove(0, CPoint(8, 35)));   // below the thumb
    EXPECT_EQ(slider.GetState(), 0);
}

TEST_F(Slider, AnEmptyRangeOrATooNarrowTrackKeepsTheThumbAtTheStart)
{
    // The first two ranges have no steps to divide by. The last two tracks have no length: 16 - 16
    // is 0 and 10 - 16 is -6.
    struct Case
    {
        const char* name;
        CRect rect;
        int minimum, maximum;
    } cases[] = {
        {"maximum equal to the minimum", Rect(), 4, 4},
        {"maximum below the minimum", Rect(), 7, 3},
        {"track as wide as the thumb", CRect(0, 0, 16, 40), 0, 10},
        {"track narrower than the thumb", CRect(0, 0, 10, 40), 0, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        parent.notes.clear();
        MSlider slider(&parent, 6, c.rect, TRUE, TRUE);
        slider.SetMinProgress(c.minimum);
        slider.SetMaxProgress(c.maximum);
        slider.SetRect(c.rect);
        // Wherever the press, the short drag and the release fall, the position must stay at the
        // minimum, even when that is 7 with a maximum of 3.
        for (int x : {0, 5, 60, 500}) {
            slider.OnControlLButtonDown(MK_LBUTTON, CPoint(x, 10));
            slider.OnControlMouseMove(MK_LBUTTON, CPoint(x + 3, 10));
            slider.OnControlLButtonUp(0, CPoint(x + 3, 10));
            EXPECT_EQ(slider.GetProgress(), c.minimum) << x;
            EXPECT_EQ(slider.GetThumbRect().left, c.rect.left);
        }
        // Nothing is compared here: the drawing only has to get through the same empty range or
        // track.
        Canvas canvas(130, 40);
        Paint(slider, canvas);
    }
}

// The distance from INT_MIN to INT_MAX is 4294967295, which no 32-bit int holds, so both the
// position from a point and the thumb's place need wider arithmetic.
TEST_F(Slider, NoStoredMaximumOverflowsTheArithmetic)
{
    MSlider slider(&parent, 6, Rect(), TRUE, TRUE);
    slider.SetMinProgress(INT_MIN);
    slider.SetMaxProgress(INT_MAX);
    slider.SetRect(Rect());
    slider.OnControlLButtonDown(MK_LBUTTON, CPoint(125, 10));
    EXPECT_EQ(slider.GetProgress(), INT_MAX);
    slider.OnControlMouseMove(MK_LBUTTON, CPoint(0, 10));
    EXPECT_EQ(slider.GetProgress(), INT_MIN);
    slider.OnControlMouseMove(MK_LBUTTON, CPoint(55, 10));
    // One pixel of the track stands for about 39 million positions, so the middle can only be near
    // 0; the tolerance of 1e8 is roughly two and a half pixels.
    EXPECT_NEAR(static_cast<double>(slider.GetProgress()), 0.0, 1e8);
    EXPECT_EQ(slider.SetProgress(INT_MAX), INT_MAX);
    EXPECT_EQ(slider.GetThumbRect().left, 110);
}

TEST_F(Slider, TheTrackFillsUpToTheThumbAndTheCaptionEndsInPercentOutOfAHundred)
{
    LoadFont();
    // Track: the upper half green (filled), the lower half blue (empty).
    const std::wstring track = Image(L"track.png", 100, 8, [](int, int y) { return y < 4 ? 0xFF00FF00u : 0xFF0000FFu; });
    // Four frames in state order: red is the normal look and yellow the hover look, so a single
    // pixel of the thumb tells which frame was drawn.
    const std::wstring thumb = Strip(L"thumb.png", 16, 27, {0xFFFF0000, 0xFFFFFF00, 0xFFFF00FF, 0xFF00FFFF});
    MSlider slider(&parent, 6, CRect(0, 0, 126, 60), TRUE, TRUE);
    slider.SetManager(&pm);
    ASSERT_TRUE(slider.SetImage(track.c_str(), 1));
    ASSERT_TRUE(slider.SetThumbImage(thumb.c_str()));
    // Position 5 of 10 puts the thumb at 110 * 5 / 10 = 55. The points checked at x 20 and x 100
    // then lie on the filled and on the empty side.
    slider.SetProgress(5);
    Canvas canvas(126, 60);
    Paint(slider, canvas);
    // The thumb at x 55 in its normal frame, the fill to its right edge + 10.
    EXPECT_EQ(BoundingBox(canvas, CRect(0, 0, 126, 60), Is(0xFF0000)), CRect(55, 0, 71, 26));
    EXPECT_EQ(RgbAt(canvas, 20, 3), 0x00FF00u);
    EXPECT_EQ(RgbAt(canvas, 100, 6), 0x0000FFu);
    slider.OnControlMouseMove(0, CPoint(60, 10));
    Paint(slider, canvas);
    EXPECT_EQ(RgbAt(canvas, 60, 15), 0xFFFF00u);   // the hover frame

    // Measures the caption as the width of everything not black in the rows from 40 down, which
    // lie below the 27-pixel thumb. With no caption the box is empty and the width 0.
    auto captionWidth = [&](int maximum) {
        slider.SetMaxProgress(maximum);
        slider.UpdateControl(TRUE, FALSE);
        Paint(slider, canvas);
        return BoundingBox(canvas, CRect(0, 40, 126, 60), [](DWORD p) { return (p & 0x00FFFFFF) != 0; }).Width();
    };
    slider.SetTextColor(Gdiplus::Color(0xFFFFFFFF));
    // The position is 5 both times, and only a maximum of 100 adds the percent sign. The margin of
    // 4 pixels keeps a small difference in rendering from passing as that sign.
    const int withPercent = captionWidth(100);
    const int without = captionWidth(99);
    EXPECT_GT(without, 0);
    EXPECT_GT(withPercent, without + 4);
    slider.SetShowText(0);
    EXPECT_EQ(captionWidth(99), 0);
}

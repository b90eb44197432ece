// The colour wheel without a window: the ring that a press must land on, the
// thumb that follows it, the centre disc, and the wheel image's drawing. The
// colour read from the screen is checked in the window tests.

#include <gtest/gtest.h>

#include "CirclePalette.h"
#include "ControlHost.h"
#include "PaintManager.h"
#include "SkinScratch.h"
#include "ZemuTestCanvas.h"

using zemutest::Canvas;
using zemutest::ControlHost;

namespace {

// 131 x 131 at (0, 0): centre (65, 65).
const CRect kRect(0, 0, 131, 131);

// Members are built in this order and destroyed in reverse, so GDI+ is started before the manager
// and the wheel and outlives both, and the parent outlives the wheel that points to it.
class WheelTest : public testing::Test
{
protected:
    zemutest::GdiplusScope gdiplus;
    PaintManager pm;
    ControlHost parent;
    CirclePalette wheel{&parent, 565, CRect(), TRUE, TRUE};

    void SetUp() override
    {
        wheel.SetManager(&pm);
        // This call places the thumb; the rectangle given to the constructor would leave it empty,
        // as the last test shows.
        wheel.SetControlRect(kRect);
    }
};

} // namespace

TEST_F(WheelTest, DistanceFromTheCentreInWholePixels)
{
    EXPECT_EQ(wheel.GetDistanse(CPoint(65, 65)), 0);
    EXPECT_EQ(wheel.GetDistanse(CPoint(65 + 3, 65 + 4)), 5);
    EXPECT_EQ(wheel.GetDistanse(CPoint(65 + 40, 65 + 40)), 56);   // 56.57 truncates
    EXPECT_EQ(wheel.GetDistanse(CPoint(0, 65)), 65);
}

TEST_F(WheelTest, OnlyTheRingPlacesTheThumb)
{
    // Distances left of the centre, one pixel either side of both edges of the ring: 33 and 65
    // still count, 32 and 66 do not.
    const struct
    {
        int dx;
        bool moves;
    } cases[] = {{32, false}, {33, true}, {50, true}, {65, true}, {66, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dx);
        parent.notes.clear();
        const CRect before = wheel.GetThumbRect();
        const CPoint pt(65 - c.dx, 65);
        // The result is 0 for a hit and a miss alike, so only the thumb and the notes tell them
        // apart.
        EXPECT_EQ(wheel.MoveThumbPos(pt), 0);
        if (c.moves) {
            EXPECT_EQ(wheel.GetThumbRect(), CRect(pt.x - 5, pt.y - 5, pt.x + 5, pt.y + 5));
            ASSERT_EQ(parent.notes.size(), 1u);
            EXPECT_EQ(parent.notes[0].code, 27u);
            EXPECT_EQ(parent.notes[0].wParam, 0u);
            EXPECT_EQ(static_cast<DWORD>(parent.notes[0].lParam), wheel.GetSelectColor());
        } else {
            EXPECT_EQ(wheel.GetThumbRect(), before);
            EXPECT_TRUE(parent.notes.empty());
        }
    }
    // The same place again sends nothing.
    parent.notes.clear();
    // The thumb still stands at (0, 65) from the 65 case, because the miss at 66 did not move it.
    wheel.MoveThumbPos(CPoint(65 - 65, 65));
    EXPECT_TRUE(parent.notes.empty());
}

TEST_F(WheelTest, TheThumbStartsBelowTheTopAndADragFollowsInSteps)
{
    // Centred on (105, 35), which is 40 right of and 30 above the centre: distance 50, on the
    // ring.
    EXPECT_EQ(wheel.GetThumbRect(), CRect(100, 30, 110, 40));
    // A press on the thumb drags; moves within 5 pixels are not followed.
    wheel.OnControlLButtonDown(MK_LBUTTON, CPoint(105, 35));
    EXPECT_EQ(wheel.GetThumbState(), 2);
    const CRect start = wheel.GetThumbRect();
    EXPECT_TRUE(wheel.OnControlMouseMove(MK_LBUTTON, CPoint(108, 38)));
    EXPECT_EQ(wheel.GetThumbRect(), start);
    // Now 7 pixels from the press each way, and about 52 from the centre, so the thumb centres on
    // the pointer.
    EXPECT_TRUE(wheel.OnControlMouseMove(MK_LBUTTON, CPoint(112, 42)));
    EXPECT_EQ(wheel.GetThumbRect(), CRect(107, 37, 117, 47));
    wheel.OnControlLButtonUp(0, CPoint(112, 42));
    EXPECT_EQ(wheel.GetThumbState(), 1);
    EXPECT_FALSE(wheel.OnControlMouseMove(0, CPoint(10, 10)));
    EXPECT_EQ(wheel.GetThumbState(), 0);
}

TEST_F(WheelTest, SetSelectColorChangesOnlyTheDisc)
{
    const CRect thumb = wheel.GetThumbRect();
    // Pure green reads the same in COLORREF and in RGB order, so the pixel check below needs no
    // swap of red and blue.
    wheel.SetSelectColor(0x00FF00);
    EXPECT_EQ(wheel.GetSelectColor(), 0x00FF00u);
    EXPECT_EQ(wheel.GetThumbRect(), thumb);
    EXPECT_TRUE(parent.notes.empty());

    Canvas canvas(131, 131, 0xFF202020);
    HDC dc = canvas.dc();
    wheel.Draw(dc, kRect);
    EXPECT_EQ(canvas.Pixel(65, 65) & 0xFFFFFF, 0x00FF00u);        // the disc, 40 across
    EXPECT_EQ(canvas.Pixel(65 + 25, 65) & 0xFFFFFF, 0x202020u);   // no wheel image: the background
    EXPECT_EQ(canvas.Pixel(100, 34) & 0xFFFFFF, 0xFFFFFFu);       // the thumb's white ring
}

TEST_F(WheelTest, TheWheelImageIsStretchedOverTheControl)
{
    zemutest::SkinScratch skin;
    // Left half red, right half blue. Stretched to 131 pixels the seam falls near x = 65, so the
    // points read at 30 and 100 are clear of blending, and y = 100 is below both disc and thumb.
    ASSERT_TRUE(zemutest::WritePng(skin.Path(L"wheel.png"), 10, 10,
                                   [](int x, int) { return x < 5 ? 0xFFFF0000 : 0xFF0000FF; }));
    EXPECT_FALSE(wheel.SetImage(L"no such wheel.png", 1));
    ASSERT_TRUE(wheel.SetImage(skin.Name(L"wheel.png").c_str(), 1));
    Canvas canvas(131, 131, 0xFF202020);
    HDC dc = canvas.dc();
    wheel.Draw(dc, kRect);
    EXPECT_EQ(canvas.Pixel(30, 100) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(canvas.Pixel(100, 100) & 0xFFFFFF, 0x0000FFu);
}

TEST(Wheel, APressBeforeTheFirstRectangleCannotDragButStillPlaces)
{
    ControlHost parent;
    CirclePalette wheel(&parent, 5, CRect(0, 0, 131, 131), TRUE, TRUE);
    EXPECT_TRUE(wheel.GetThumbRect().IsRectEmpty());
    wheel.OnControlLButtonDown(MK_LBUTTON, CPoint(0, 0));   // on the empty thumb's corner, off the ring
    EXPECT_EQ(wheel.GetThumbState(), 0);
    wheel.OnControlLButtonDown(MK_LBUTTON, CPoint(20, 65));
    EXPECT_EQ(wheel.GetThumbRect(), CRect(15, 60, 25, 70));
    // (65, 20) lies 45 from the centre, on the ring like the press before it, so only the disabled
    // state can refuse it.
    wheel.SetEnabled(FALSE);
    EXPECT_FALSE(wheel.OnControlLButtonDown(MK_LBUTTON, CPoint(65, 20)));
    EXPECT_EQ(wheel.GetThumbRect(), CRect(15, 60, 25, 70));
}

// The hue/lightness palette: its colour kept as integers, the thumb that
// follows it, presses and drags in the field and in the saturation bar, and
// the prepared bitmap stretched onto the control.

#include <gtest/gtest.h>

#include "ColorConvert.h"
#include "ControlHost.h"
#include "MPalette.h"
#include "PaintManager.h"
#include "SkinScratch.h"
#include "ZemuTestCanvas.h"

using zemutest::Canvas;
using zemutest::ControlHost;

namespace {

// A palette of 320 x 170 at (10, 20): field (10, 20, 292, 170), bar (298, 20,
// 330, 170), 150 pixels high.
const CRect kRect(10, 20, 330, 190);

class PaletteTest : public testing::Test
{
protected:
    zemutest::GdiplusScope gdiplus;
    PaintManager pm;
    ControlHost parent;
    MPalette palette{&parent, 620, kRect, TRUE};

    void SetUp() override { palette.SetManager(&pm); }

    DWORD ColourAt(int hue, int light) const
    {
        return HslToRgb(static_cast<float>(hue) / 360.0f, static_cast<float>(palette.GetSaturation()) / 200.0f,
                        static_cast<float>(light) / 200.0f);
    }
    std::vector<zemutest::Notification> Picks() const
    {
        std::vector<zemutest::Notification> picks;
        for (const auto& n : parent.notes)
            if (n.code == 27) picks.push_back(n);
        return picks;
    }
};

} // namespace

TEST_F(PaletteTest, StartsAtItsDefaultColourAndLayout)
{
    EXPECT_EQ(palette.GetSelectColor(), 0xFEFF33u);   // red 51, green 255, blue 254
    EXPECT_EQ(palette.GetHue(), 180);
    EXPECT_EQ(palette.GetSaturation(), 200);
    EXPECT_EQ(palette.GetLightness(), 120);
    EXPECT_EQ(palette.GetFieldRect(), CRect(10, 20, 292, 170));
    EXPECT_EQ(palette.GetBarRect(), CRect(298, 20, 330, 170));
    // Thumb at hue 180 of 360 across, lightness 120 of 20..200 down.
    EXPECT_EQ(palette.GetThumbPos(), CPoint(10 + 282 * 180 / 360, 20 + 100 * 150 / 180));
}

TEST_F(PaletteTest, SetSelectColorTakesTheColoursHslAndMovesTheThumbSilently)
{
    palette.SetSelectColor(0x0000FF);
    EXPECT_EQ(palette.GetHue(), 0);
    EXPECT_EQ(palette.GetSaturation(), 200);
    EXPECT_EQ(palette.GetLightness(), 100);
    EXPECT_EQ(palette.GetThumbPos(), CPoint(10, 20 + 80 * 150 / 180));
    EXPECT_EQ(palette.GetSelectColor(), 0x0000FFu);

    // Below the field's darkest row the thumb stays at its top.
    palette.SetSelectColor(0x000010);
    EXPECT_LT(palette.GetLightness(), 20);
    EXPECT_EQ(palette.GetThumbPos().y, 20);
    EXPECT_TRUE(Picks().empty());

    // A new rectangle places it again, without that lower bound.
    palette.SetControlRect(kRect);
    EXPECT_LT(palette.GetThumbPos().y, 20);
}

TEST_F(PaletteTest, APressInTheFieldPicksHueAndLightness)
{
    const CPoint pt(10 + 141, 20 + 75);
    EXPECT_TRUE(palette.OnControlLButtonDown(MK_LBUTTON, pt));
    EXPECT_EQ(palette.GetHue(), 141 * 360 / 282);
    EXPECT_EQ(palette.GetLightness(), 75 * 180 / 150 + 20);
    EXPECT_EQ(palette.GetThumbPos(), pt);
    ASSERT_EQ(Picks().size(), 1u);
    EXPECT_EQ(Picks()[0].id, 620u);
    EXPECT_EQ(static_cast<DWORD>(Picks()[0].wParam), palette.GetSelectColor());
    EXPECT_EQ(Picks()[0].lParam, 0);

    // The same colour again reports nothing; a press outside takes nothing.
    palette.OnControlLButtonUp(0, pt);
    palette.OnControlLButtonDown(MK_LBUTTON, pt);
    EXPECT_EQ(Picks().size(), 1u);
    EXPECT_TRUE(palette.OnControlLButtonDown(MK_LBUTTON, CPoint(400, 400)));
    EXPECT_EQ(palette.GetThumbPos(), pt);
    EXPECT_EQ(Picks().size(), 1u);
}

TEST_F(PaletteTest, TheBarSetsSaturationAndReportsEachDragMove)
{
    EXPECT_TRUE(palette.OnControlLButtonDown(MK_LBUTTON, CPoint(310, 20 + 30)));
    EXPECT_EQ(palette.GetSaturation(), 30 * 200 / 150);
    ASSERT_EQ(Picks().size(), 1u);
    EXPECT_EQ(static_cast<DWORD>(Picks()[0].wParam), palette.GetSelectColor());
    EXPECT_TRUE(palette.OnControlMouseMove(MK_LBUTTON, CPoint(310, 20 + 90)));
    EXPECT_TRUE(palette.OnControlMouseMove(MK_LBUTTON, CPoint(310, 20 + 120)));
    EXPECT_EQ(palette.GetSaturation(), 120 * 200 / 150);
    ASSERT_EQ(Picks().size(), 3u);
    EXPECT_EQ(Picks()[1].wParam, 0u);   // read the colour from the palette
    EXPECT_EQ(Picks()[2].wParam, 0u);
    EXPECT_TRUE(palette.OnControlLButtonUp(0, CPoint(310, 20 + 120)));
    EXPECT_FALSE(palette.OnControlMouseMove(0, CPoint(310, 20 + 10)));
    EXPECT_EQ(palette.GetSaturation(), 120 * 200 / 150);
}

TEST_F(PaletteTest, ADragInTheFieldReportsTheColourItEndsOn)
{
    palette.OnControlLButtonDown(MK_LBUTTON, CPoint(40, 40));
    const DWORD start = palette.GetSelectColor();
    palette.OnControlMouseMove(MK_LBUTTON, CPoint(200, 120));
    palette.OnControlMouseMove(0, CPoint(250, 60));   // the button is no longer held: no change
    palette.OnControlLButtonUp(0, CPoint(200, 120));
    const DWORD end = palette.GetSelectColor();
    EXPECT_NE(end, start);
    EXPECT_EQ(end, ColourAt(190 * 360 / 282, 100 * 180 / 150 + 20));
    ASSERT_FALSE(Picks().empty());
    EXPECT_EQ(static_cast<DWORD>(Picks().back().wParam), end);
    // Outside the field a drag changes nothing.
    palette.OnControlLButtonDown(MK_LBUTTON, CPoint(40, 40));
    palette.OnControlMouseMove(MK_LBUTTON, CPoint(295, 60));
    EXPECT_EQ(palette.GetThumbPos(), CPoint(40, 40));
}

TEST_F(PaletteTest, ADisabledPaletteTakesNoInput)
{
    palette.SetEnabled(FALSE);
    EXPECT_FALSE(palette.OnControlLButtonDown(MK_LBUTTON, CPoint(40, 40)));
    EXPECT_FALSE(palette.OnControlScroll(1, 0, CPoint(40, 40)));
    EXPECT_EQ(palette.GetHue(), 180);
    EXPECT_TRUE(Picks().empty());
    palette.SetEnabled(TRUE);
    EXPECT_TRUE(palette.OnControlScroll(1, 0, CPoint(40, 40)));   // the wheel is taken
}

TEST_F(PaletteTest, DrawsTheFieldAndTheBarFromThePreparedBitmap)
{
    Canvas canvas(400, 220, 0xFF202020);
    HDC dc = canvas.dc();
    palette.Draw(dc, CRect(0, 0, 400, 220));
    // Field point (x, y) shows column x * 360 / 282 and row 20 + y * 180 / 150.
    const struct
    {
        int x, y;
    } points[] = {{20, 30}, {140, 60}, {260, 120}, {100, 140}};
    for (const auto& p : points) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
        const DWORD want = HslToRgb(static_cast<float>(p.x * 360 / 282) / 360.0f, 1.0f,
                                    static_cast<float>(20 + p.y * 180 / 150) / 200.0f);
        const DWORD rgb = ((want & 0xFF) << 16) | (want & 0xFF00) | ((want >> 16) & 0xFF);
        EXPECT_TRUE(zemutest::SameRgb(canvas.Pixel(10 + p.x, 20 + p.y), rgb, 12))
            << std::hex << canvas.Pixel(10 + p.x, 20 + p.y) << " want " << rgb;
    }
    // The bar runs from grey (no saturation) at the top to the full colour.
    const DWORD top = canvas.Pixel(305, 21);
    const DWORD bottom = canvas.Pixel(305, 168);
    EXPECT_LT(std::abs(zemutest::Channel(top, 16) - zemutest::Channel(top, 0)), 20);
    EXPECT_GT(zemutest::Channel(bottom, 8) - zemutest::Channel(bottom, 16), 150);   // cyan-ish: green over red
    // Right of the bar's 16 pixels is the room for its thumb: background.
    EXPECT_EQ(canvas.Pixel(320, 100) & 0xFFFFFF, 0x202020u);
}

TEST_F(PaletteTest, BlackIsStoredAsRedOne)
{
    Canvas canvas(400, 220, 0xFF202020);
    HDC dc = canvas.dc();
    palette.SetSelectColor(0x000000);   // lightness 0: the whole bar is black
    palette.Draw(dc, CRect(0, 0, 400, 220));
    EXPECT_EQ(canvas.Pixel(305, 100) & 0xFFFFFF, 0x010000u);
}

TEST_F(PaletteTest, TheBarThumbIsTheFirstFrameOfItsImageAtTheSaturation)
{
    zemutest::SkinScratch skin;
    const DWORD frames[4] = {0xFFFF00FF, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00};
    ASSERT_TRUE(zemutest::WritePng(skin.Path(L"thumb.png"), 4 * 8, 10, [&](int x, int) { return frames[x / 8]; }));
    EXPECT_EQ(palette.SetThumbImage(skin.Name(L"thumb.png").c_str()), 0);
    Canvas canvas(400, 220, 0xFF202020);
    HDC dc = canvas.dc();
    palette.Draw(dc, CRect(0, 0, 400, 220));
    // Saturation 200: centred on the bar's bottom, right of its 16 pixels.
    const int centre = 20 + 150;
    EXPECT_EQ(canvas.Pixel(298 + 16 + 3, centre - 3) & 0xFFFFFF, 0xFF00FFu);
    EXPECT_EQ(canvas.Pixel(298 + 16 + 9, centre - 3) & 0xFFFFFF, 0x202020u);

    // A file that does not load leaves no thumb.
    EXPECT_EQ(palette.SetThumbImage(L"no such thumb.png"), 0);
    palette.UpdateControl(TRUE, FALSE);
    canvas.Fill(0xFF202020);
    palette.Draw(dc, CRect(0, 0, 400, 220));
    EXPECT_EQ(canvas.Pixel(298 + 16 + 3, centre - 3) & 0xFFFFFF, 0x202020u);
}

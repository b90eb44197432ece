/*
 * Draws with MRender onto small Canvas surfaces and compares single pixels with colours worked out
 * by hand. The nine-part frame tests share a skin palette: SkinColour picks a part for a pixel,
 * MakeSkin paints a bitmap with it, and the tests look for the same part colours at the
 * destination. GDI+ drawing is mostly done in an inner block, so that the Graphics object is gone
 * before pixels are read. Transitions, gradients, blends, fills and round rectangles are checked
 * against levels from their formulas. The last tests load images and icons, and check who owns the
 * results and what failing input answers.
 */
#include <gtest/gtest.h>

#include <memory>

#include "MRender.h"
#include "ZemuTestCanvas.h"

using zemutest::Canvas;
using zemutest::Channel;
using zemutest::SameRgb;

namespace {

// Adds nothing to its base; a type of its own gives these tests their suite name.
class MRenderTest : public zemutest::GdiplusTest
{
};

// A 30 x 30 skin whose nine parts (margin 10) each have a colour of their own.
constexpr int kSkin = 30;
constexpr int kMargin = 10;
// Indexed [row][column], as 0xAARRGGBB. No two parts share a colour, so a part drawn in the wrong
// place is noticed.
constexpr DWORD kPart[3][3] = {
    {0xFFFF0000, 0xFF00FF00, 0xFF0000FF},  // top-left, top edge, top-right
    {0xFFFFFF00, 0xFFFF00FF, 0xFF00FFFF},  // left edge, centre, right edge
    {0xFF808080, 0xFFFF8000, 0xFF004000},  // bottom-left, bottom edge, bottom-right
};

// The right and bottom margins count back from the skin's far edge. With margins of 10, x = 9 is
// column 0, x = 10 and x = 19 are column 1, and x = 20 is column 2.
DWORD SkinColour(int x, int y, int left, int top, int right, int bottom)
{
    int col = x < left ? 0 : x >= kSkin - right ? 2 : 1;
    int row = y < top ? 0 : y >= kSkin - bottom ? 2 : 1;
    return kPart[row][col];
}

// The caller owns the bitmap. It has to be made while GDI+ is running and released before GDI+
// stops, which a local variable in a test ensures.
std::unique_ptr<Gdiplus::Bitmap> MakeSkin(int left, int top, int right, int bottom)
{
    auto skin = std::make_unique<Gdiplus::Bitmap>(kSkin, kSkin, PixelFormat32bppARGB);
    for (int y = 0; y < kSkin; ++y)
        for (int x = 0; x < kSkin; ++x)
            skin->SetPixel(x, y, Gdiplus::Color(SkinColour(x, y, left, top, right, bottom)));
    return skin;
}

constexpr DWORD kBackground = 0xFF101010;

// The coordinates are those of the canvas, not relative to the destination rectangle, so points
// outside the frame can be checked too.
struct FramePoint
{
    int x, y;
    DWORD expected;
};

struct FrameCase
{
    const char* name;
    CRect dest;
    std::vector<FramePoint> points;
};

TEST_F(MRenderTest, NinePartFrameAtSizesAroundTheCorners)
{
    auto skin = MakeSkin(kMargin, kMargin, kMargin, kMargin);
    // In the first case the corners keep their 10 pixels: the top-left one covers 5 to 14 on both
    // axes and the bottom-right one starts at (95, 75). So (14, 14) and (96, 76) test that the
    // corners are not scaled. In the last case the 16-pixel square has corners at 40 to 49 and 46
    // to 55, so (48, 48) lies in both and shows which was drawn last.
    const FrameCase cases[] = {
        // Larger than the corners: corners unscaled, edges and centre stretched.
        {"larger", CRect(5, 5, 105, 85),
         {{10, 10, kPart[0][0]}, {55, 10, kPart[0][1]}, {100, 10, kPart[0][2]}, {10, 45, kPart[1][0]},
          {55, 45, kPart[1][1]}, {100, 45, kPart[1][2]}, {10, 80, kPart[2][0]}, {55, 80, kPart[2][1]},
          {100, 80, kPart[2][2]}, {14, 14, kPart[0][0]}, {96, 76, kPart[2][2]},
          {2, 2, kBackground}, {107, 87, kBackground}}},
        // Equal to the skin: an exact copy, right up to the part borders.
        {"equal", CRect(0, 0, kSkin, kSkin),
         {{0, 0, kPart[0][0]}, {9, 9, kPart[0][0]}, {10, 10, kPart[1][1]}, {19, 19, kPart[1][1]},
          {20, 20, kPart[2][2]}, {29, 29, kPart[2][2]}, {29, 0, kPart[0][2]}, {0, 29, kPart[2][0]},
          {15, 0, kPart[0][1]}, {15, 29, kPart[2][1]}, {31, 31, kBackground}}},
        // Narrower than two margins: only the corners draw, in order, so the
        // bottom-right one ends on top; nothing is mirrored by negative sizes.
        {"smaller", CRect(40, 40, 56, 56),
         {{42, 42, kPart[0][0]}, {54, 42, kPart[0][2]}, {42, 54, kPart[2][0]}, {54, 54, kPart[2][2]},
          {48, 48, kPart[2][2]}, {39, 39, kBackground}, {57, 57, kBackground}}},
    };
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new canvas for each case, so that no pixel of the case before can satisfy a check.
        Canvas canvas(120, 100, kBackground);
        {
            // The block ends the life of the Graphics object before the pixels are read; until
            // then GDI+ may still hold back drawing.
            Gdiplus::Graphics g(canvas.dc());
            MRender::DrawImageFrame(&g, skin.get(), c.dest, 0, 0, kSkin, kSkin, kMargin);
        }
        for (const FramePoint& p : c.points)
            EXPECT_PRED3(SameRgb, canvas.Pixel(p.x, p.y), p.expected, 8) << "at " << p.x << "," << p.y;
    }
}

// With no margins the corners and edges have no size, and the centre part is the whole 30 x 30
// source. The points checked are the middles of the 30-pixel blocks, away from the borders where
// scaling mixes neighbouring colours.
TEST_F(MRenderTest, NinePartFrameWithMarginZeroStretchesTheWholeSource)
{
    auto skin = MakeSkin(kMargin, kMargin, kMargin, kMargin);
    Canvas canvas(90, 90, kBackground);
    {
        Gdiplus::Graphics g(canvas.dc());
        MRender::DrawImageFrame(&g, skin.get(), CRect(0, 0, 90, 90), 0, 0, kSkin, kSkin, 0);
    }
    // Scaled three times: each source part covers a 30 x 30 block.
    EXPECT_PRED3(SameRgb, canvas.Pixel(15, 15), kPart[0][0], 8);
    EXPECT_PRED3(SameRgb, canvas.Pixel(45, 45), kPart[1][1], 8);
    EXPECT_PRED3(SameRgb, canvas.Pixel(75, 75), kPart[2][2], 8);
    EXPECT_PRED3(SameRgb, canvas.Pixel(75, 15), kPart[0][2], 8);
}

TEST_F(MRenderTest, NinePartFrameWithFourMarginsAndASourceRectangle)
{
    // Margins 4, 6, 8 and 10; the skin sits at (kSkin, 0) of a wider strip, as
    // the second frame of a button strip would.
    const int l = 4, t = 6, r = 8, b = 10;
    Gdiplus::Bitmap strip(2 * kSkin, kSkin, PixelFormat32bppARGB);
    for (int y = 0; y < kSkin; ++y)
        for (int x = 0; x < 2 * kSkin; ++x)
            strip.SetPixel(x, y, Gdiplus::Color(x < kSkin ? 0xFF000000 : SkinColour(x - kSkin, y, l, t, r, b)));
    Canvas canvas(100, 100, kBackground);
    {
        Gdiplus::Graphics g(canvas.dc());
        MRender::DrawImageFrameMID(&g, &strip, CRect(0, 0, 100, 100), kSkin, 0, kSkin, kSkin, l, t, r, b);
    }
    // The last two points sit on part borders: (3, 5) is the last pixel of the 4 x 6 top-left
    // corner, and (92, 90) the first of the bottom-right one, as 100 - 8 = 92 and 100 - 10 = 90.
    const FramePoint points[] = {
        {1, 2, kPart[0][0]},  {50, 2, kPart[0][1]},  {97, 2, kPart[0][2]},
        {1, 50, kPart[1][0]}, {50, 50, kPart[1][1]}, {97, 50, kPart[1][2]},
        {1, 95, kPart[2][0]}, {50, 95, kPart[2][1]}, {97, 95, kPart[2][2]},
        {3, 5, kPart[0][0]},  {92, 90, kPart[2][2]},
    };
    for (const FramePoint& p : points)
        EXPECT_PRED3(SameRgb, canvas.Pixel(p.x, p.y), p.expected, 8) << "at " << p.x << "," << p.y;
}

// Every pixel of a stretched frame comes from its own part, exactly once:
// no seam of background where the pieces meet, nothing drawn twice (which a
// half-transparent skin would show) and nothing outside the destination.
TEST_F(MRenderTest, EveryPixelOfAStretchedFrameComesFromItsPartOnce)
{
    // The four numbers are the left, top, right and bottom margins, in the order DrawImageFrameMID
    // takes them. The alpha applies to the whole skin.
    struct SeamCase
    {
        const char* name;
        CRect dest;
        int l, t, r, b;
        BYTE alpha;
    };
    // The cases differ in how the centre is scaled. "narrower centre" shrinks a 10 x 10 centre to
    // 4 x 6, as 24 - 20 = 4 and 26 - 20 = 6. "one-pixel centre" leaves 30 - 29 = 1 source pixel,
    // which has to fill 63 x 11 pixels without fading into its neighbours.
    const SeamCase cases[] = {
        {"wider and taller", CRect(0, 0, 120, 34), 8, 8, 8, 8, 0xFF},
        {"field 65 wide", CRect(3, 2, 68, 32), 4, 4, 4, 4, 0xFF},
        {"field 170 wide", CRect(0, 0, 170, 30), 4, 4, 4, 4, 0xFF},
        {"wide right part", CRect(1, 1, 201, 31), 4, 4, 20, 4, 0xFF},
        {"narrower centre", CRect(0, 0, 24, 26), 10, 10, 10, 10, 0xFF},
        {"half-transparent", CRect(0, 0, 120, 34), 8, 8, 8, 8, 0x80},
        {"one-pixel centre", CRect(5, 5, 97, 45), 14, 14, 15, 15, 0xFF},
    };
    for (const SeamCase& c : cases) {
        SCOPED_TRACE(c.name);
        Gdiplus::Bitmap skin(kSkin, kSkin, PixelFormat32bppARGB);
        for (int y = 0; y < kSkin; ++y)
            for (int x = 0; x < kSkin; ++x)
                skin.SetPixel(x, y, Gdiplus::Color((SkinColour(x, y, c.l, c.t, c.r, c.b) & 0x00FFFFFF) |
                                                   (static_cast<DWORD>(c.alpha) << 24)));
        Canvas canvas(210, 50, kBackground);
        {
            Gdiplus::Graphics g(canvas.dc());
            MRender::DrawImageFrameMID(&g, &skin, c.dest, 0, 0, kSkin, kSkin, c.l, c.t, c.r, c.b);
        }
        int wrong = 0;
        for (int y = 0; y < canvas.height(); ++y) {
            for (int x = 0; x < canvas.width(); ++x) {
                DWORD expected = kBackground;
                // PtInRect leaves out the right and bottom edges, just as drawing does, so the
                // first pixel beyond the frame is expected to be background.
                if (c.dest.PtInRect(CPoint(x, y))) {
                    // The same choice as in SkinColour, but measured in the destination: the
                    // margins keep their size there, and only column 1 and row 1 stretch.
                    const int col = x < c.dest.left + c.l ? 0 : x >= c.dest.right - c.r ? 2 : 1;
                    const int row = y < c.dest.top + c.t ? 0 : y >= c.dest.bottom - c.b ? 2 : 1;
                    const DWORD part = kPart[row][col];
                    // Source-over blending for one channel, rounded to the nearest level. For
                    // alpha 128, a part channel of 255 over the background's 16 gives (32640 +
                    // 2032 + 127) / 255 = 136. A second drawing over that would give 196, far
                    // beyond the tolerance of 3. At alpha 255 the part colour comes out unchanged.
                    auto mix = [&](int shift) {
                        return static_cast<DWORD>((Channel(part, shift) * c.alpha +
                                                   Channel(kBackground, shift) * (255 - c.alpha) + 127) / 255)
                               << shift;
                    };
                    expected = 0xFF000000 | mix(16) | mix(8) | mix(0);
                }
                // The counter goes up only on a mismatch. The first five are reported with their
                // place and the rest are just counted, so a frame that is wrong all over does not
                // flood the log.
                if (!SameRgb(canvas.Pixel(x, y), expected, 3) && ++wrong <= 5)
                    ADD_FAILURE() << "at " << x << "," << y << ": " << std::hex << canvas.Pixel(x, y)
                                  << " instead of " << expected;
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

// Each call lacks one of the two pointers. Neither may crash or draw, so the middle pixel keeps
// the background exactly.
TEST_F(MRenderTest, NinePartFrameIgnoresNullGraphicsOrImage)
{
    auto skin = MakeSkin(kMargin, kMargin, kMargin, kMargin);
    Canvas canvas(40, 40, kBackground);
    Gdiplus::Graphics g(canvas.dc());
    MRender::DrawImageFrame(nullptr, skin.get(), CRect(0, 0, 40, 40), 0, 0, kSkin, kSkin, kMargin);
    MRender::DrawImageFrame(&g, nullptr, CRect(0, 0, 40, 40), 0, 0, kSkin, kSkin, kMargin);
    // The Graphics object is still alive here, so pending drawing has to be pushed out before the
    // pixel is read.
    g.Flush();
    EXPECT_EQ(canvas.Pixel(20, 20), kBackground);
}

// Start and end are transparencies in percent, so 0 means opacity 255 and 100 means 0. Row i of n
// gets start + (end - start) * i / n, which never quite reaches the end value. From 20 to 60 over
// four rows that is 20, 30, 40 and 50 percent, or opacities 204, 178, 153 and 127 with the
// fraction dropped.
struct TransitionCase
{
    int start, end;
    std::vector<int> opacities;  // per row, top first
};

// White is faded onto black, so each row's grey level is its opacity.
TEST_F(MRenderTest, VerticalTransitionOpacityPerRow)
{
    const TransitionCase cases[] = {
        {0, 100, {255, 191, 127, 63}},
        {100, 0, {0, 63, 127, 191}},
        {0, 0, {255, 255, 255, 255}},
        {50, 50, {127, 127, 127, 127}},
        {20, 60, {204, 178, 153, 127}},
    };
    for (const TransitionCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " to " << c.end);
        // The rectangle is as high as the list is long, so there is one expected value for each
        // row.
        const int n = static_cast<int>(c.opacities.size());
        Canvas target(8, n, 0xFF000000);
        Canvas source(8, n, 0xFFFFFFFF);
        // The return value is the opacity of the last row drawn, not that of the end percentage:
        // 63 for 0 to 100 over four rows.
        int last = MRender::DrawVerticalTransition(target.dc(), source.dc(), CRect(0, 0, 8, n), CRect(0, 0, 8, n),
                                                   c.start, c.end);
        EXPECT_EQ(last, c.opacities.back());
        for (int row = 0; row < n; ++row)
            EXPECT_NEAR(Channel(target.Pixel(4, row), 8), c.opacities[static_cast<size_t>(row)], 1) << "row " << row;
    }
}

TEST_F(MRenderTest, HorizontalTransitionFadesColumnByColumnFromTheSourceRectangle)
{
    // The source rectangle is taken from (10, 0) of a wider source.
    Canvas target(4, 3, 0xFF000000);
    Canvas source(14, 3, 0xFF000000);
    for (int y = 0; y < 3; ++y)
        for (int x = 10; x < 14; ++x)
            source.Pixel(x, y) = 0xFFFFFFFF;
    int last = MRender::DrawHorizontalTransition(target.dc(), source.dc(), CRect(0, 0, 4, 3), CRect(10, 0, 14, 3), 0,
                                                 100);
    EXPECT_EQ(last, 63);
    const int expected[] = {255, 191, 127, 63};
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 3; ++y)
            EXPECT_NEAR(Channel(target.Pixel(x, y), 16), expected[x], 1) << x << "," << y;
}

// With no row or column to work out an opacity for, the answer is 255, and the target keeps its
// pixels.
TEST_F(MRenderTest, TransitionsOfAnEmptyRectangleAnswerOpaque)
{
    Canvas target(4, 4, 0xFF000000);
    Canvas source(4, 4, 0xFFFFFFFF);
    EXPECT_EQ(MRender::DrawVerticalTransition(target.dc(), source.dc(), CRect(), CRect(), 0, 100), 255);
    EXPECT_EQ(MRender::DrawHorizontalTransition(target.dc(), source.dc(), CRect(), CRect(), 0, 100), 255);
    EXPECT_EQ(target.Pixel(0, 0), 0xFF000000u);
}

// The square is the last 10 x 10 pixels, from (10, 10) to (19, 19). Opacity falls by 255 / 10 =
// 25.5 for each pixel of straight-line distance from its inner corner. The point (13, 14) is 3
// across and 4 down, so its distance is 5 and its level 255 - 127.5, cut to 127. The far corner is
// about 12.7 away and gets nothing.
TEST_F(MRenderTest, RightBottomTransitionFadesTheCornerSquareByDistance)
{
    Canvas target(20, 20, 0xFF000000);
    Canvas source(20, 20, 0xFFFFFFFF);
    EXPECT_EQ(MRender::DrawRightBottomTransition(target.dc(), source.dc(), CRect(0, 0, 20, 20), 10, 0), 10);
    struct
    {
        int x, y, level;
    } points[] = {
        {10, 10, 255},  // the square's inner corner: opaque
        {19, 10, 25},   // distance 9: 255 - 25.5 * 9
        {13, 14, 127},  // distance 5
        {19, 19, 0},    // beyond distance 10: transparent
        {5, 5, 0},      // outside the square: untouched
        {9, 19, 0},
    };
    for (const auto& p : points)
        EXPECT_NEAR(Channel(target.Pixel(p.x, p.y), 0), p.level, 1) << p.x << "," << p.y;
}

TEST_F(MRenderTest, OpaqueGradientRunsFromStartToEnd)
{
    struct
    {
        bool vertical;
        int w, h;
    } cases[] = {{true, 10, 100}, {false, 100, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.vertical ? "vertical" : "horizontal");
        // Four pixels more than the gradient each way leave a border of two on each side, where
        // drawing outside the rectangle would show.
        Canvas canvas(c.w + 4, c.h + 4, 0xFF000000);
        RECT rc = {2, 2, 2 + c.w, 2 + c.h};
        MRender::DrawGradient(canvas.dc(), rc, 0xFFFF0000, 0xFF0000FF, c.vertical, 64);
        // Walks along the direction of the gradient; the other coordinate stays at 5, inside the
        // rectangle in both cases.
        auto at = [&](int i) { return c.vertical ? canvas.Pixel(5, 2 + i) : canvas.Pixel(2 + i, 5); };
        EXPECT_PRED3(SameRgb, at(0), 0xFFFF0000, 8);
        EXPECT_PRED3(SameRgb, at(99), 0xFF0000FF, 8);
        // Halfway, red has fallen to half of 255 and blue has risen to half.
        EXPECT_PRED3(SameRgb, at(50), 0xFF7F007F, 12);
        EXPECT_EQ(canvas.Pixel(0, 0), 0xFF000000u);  // outside the rectangle
    }
}

TEST_F(MRenderTest, TranslucentGradientBlendsAtTheMeanAlpha)
{
    struct
    {
        DWORD start, end;
        DWORD expectedTop, expectedBottom;
    } cases[] = {
        // Mean alpha 128: half of the colour over white.
        {0x80000000, 0x80000000, 0xFF7F7F7F, 0xFF7F7F7F},
        {0xC0FF0000, 0x400000FF, 0xFFFF7F7F, 0xFF7F7FFF},
        // Mean alpha (0 + 1) / 2 = 0: nothing is drawn.
        {0x00000000, 0x01000000, 0xFFFFFFFF, 0xFFFFFFFF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.start << " " << c.end);
        Canvas canvas(10, 40, 0xFFFFFFFF);
        MRender::DrawGradient(canvas.dc(), RECT{0, 0, 10, 40}, c.start, c.end, true, 64);
        // One alpha holds for the whole rectangle. For 0xC0FF0000 to 0x400000FF it is (192 + 64) /
        // 2 = 128, so green at the top is about 127 over white. Blending with the top's own alpha
        // of 192 would give 63.
        EXPECT_PRED3(SameRgb, canvas.Pixel(5, 0), c.expectedTop, 8);
        EXPECT_PRED3(SameRgb, canvas.Pixel(5, 39), c.expectedBottom, 8);
    }
}

TEST_F(MRenderTest, SoftwareAlphaBlendMixesBySourceAndConstantAlpha)
{
    // The source colour is not premultiplied: it is scaled by its own alpha and by the constant
    // one. White at alpha 128 with constant 128 over black gives 255 * 128 / 255 * 128 / 255 = 64.
    // White with alpha 0 has to give 0, where premultiplied blending would add its full 255.
    struct
    {
        DWORD src;
        BYTE constant;
        BYTE format;
        int level;  // resulting channel over a black target
    } cases[] = {
        {0xFFFFFFFF, 128, AC_SRC_ALPHA, 128},
        {0x80FFFFFF, 255, AC_SRC_ALPHA, 128},
        {0x80FFFFFF, 128, AC_SRC_ALPHA, 64},
        {0x00FFFFFF, 255, AC_SRC_ALPHA, 0},
        {0x00FFFFFF, 255, 0, 255},  // without per-pixel alpha the source is opaque
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.src << " " << int(c.constant));
        Canvas target(6, 6, 0xFF000000);
        Canvas source(6, 6, c.src);
        BLENDFUNCTION bf = {AC_SRC_OVER, 0, c.constant, c.format};
        // The target rectangle covers pixels 1 to 4 on each axis, so (2, 2) is inside it and (0,
        // 0) is not.
        EXPECT_TRUE(MRender::SoftwareAlphaBlend(target.dc(), 1, 1, 4, 4, source.dc(), 0, 0, 4, 4, bf));
        EXPECT_NEAR(Channel(target.Pixel(2, 2), 0), c.level, 1);
        EXPECT_EQ(target.Pixel(2, 2) >> 24, 0u);       // the result carries no alpha
        EXPECT_EQ(target.Pixel(0, 0), 0xFF000000u);    // outside the target rectangle
    }
}

TEST_F(MRenderTest, FillsTakeColoursInTheirOwnOrder)
{
    // FillSolidRect takes a COLORREF (red low), DrawColor an ARGB (red in
    // bits 16-23): the same red either way.
    Canvas canvas(20, 10, 0xFF000000);
    MRender::FillSolidRect(canvas.dc(), 0, 0, 10, 10, RGB(255, 0, 0));
    // The fill colour stays behind as the background colour of the DC, so a caller that needs
    // another one has to set it again afterwards.
    EXPECT_EQ(GetBkColor(canvas.dc()), RGB(255, 0, 0));
    MRender::DrawColor(canvas.dc(), RECT{10, 0, 20, 10}, 0xFFFF0000);
    EXPECT_PRED3(SameRgb, canvas.Pixel(5, 5), 0xFFFF0000, 0);
    EXPECT_PRED3(SameRgb, canvas.Pixel(15, 5), 0xFFFF0000, 0);

    // The edges are half-open: from 2 to 4 means pixels 2 and 3, so (4, 4) keeps the red of the
    // first fill.
    RECT inner = {2, 2, 4, 4};
    MRender::FillSolidRect(canvas.dc(), &inner, RGB(0, 0, 255));
    EXPECT_PRED3(SameRgb, canvas.Pixel(2, 2), 0xFF0000FF, 0);
    EXPECT_PRED3(SameRgb, canvas.Pixel(4, 4), 0xFFFF0000, 0);  // right and bottom lie outside
}

TEST_F(MRenderTest, DrawColorBlendsByAlphaAndSkipsTransparent)
{
    Canvas canvas(10, 10, 0xFFFFFFFF);
    MRender::DrawColor(canvas.dc(), RECT{0, 0, 10, 10}, 0x00FF0000);
    // Compares all 32 bits without tolerance: with alpha 0 not even the alpha byte of the target
    // may change.
    EXPECT_EQ(canvas.Pixel(5, 5), 0xFFFFFFFFu);
    MRender::DrawColor(canvas.dc(), RECT{0, 0, 10, 10}, 0x80FF0000);
    // Over white, red stays 255 * 128 / 255 + 255 * 127 / 255 = 255, while green and blue drop to
    // 127.
    EXPECT_PRED3(SameRgb, canvas.Pixel(5, 5), 0xFFFF7F7F, 2);
}

TEST_F(MRenderTest, CheckAlphaColorLiftsOnlyBlack)
{
    // Only the low 24 bits decide: when they are all zero, blue becomes 1, whatever the alpha, and
    // the alpha byte is kept. A colour with any channel set, even 0xFF010000, stays as it is.
    const DWORD cases[][2] = {
        {0xFF000000, 0xFF000001}, {0x00000000, 0x00000001}, {0x80000000, 0x80000001},
        {0xFF000001, 0xFF000001}, {0xFF010000, 0xFF010000}, {0x12345678, 0x12345678},
    };
    for (const auto& c : cases) {
        DWORD colour = c[0];
        MRender::CheckAlphaColor(colour);
        EXPECT_EQ(colour, c[1]) << std::hex << c[0];
    }
}

TEST_F(MRenderTest, OriginPointPlacesTheInnerBox)
{
    // Horizontally 1 centres and 2 aligns right; vertically 4 centres and 8 aligns to the bottom.
    // For a 20 x 10 box in 100 x 50, centring gives (100 - 20) / 2 = 40 across and the bottom 50 -
    // 10 = 40 down. The last case shows that other values fall back to 0.
    struct
    {
        int h, v;
        POINT expected;
    } cases[] = {
        {1, 8, {40, 40}}, {0, 0, {0, 0}}, {2, 4, {80, 20}}, {1, 4, {40, 20}}, {3, 2, {0, 0}},
    };
    for (const auto& c : cases) {
        CPoint p = MRender::GetOriginPoint(100, 50, 20, 10, c.h, c.v);
        EXPECT_EQ(p, c.expected) << c.h << "," << c.v;
        // The rectangle form adds the rectangle's own corner and places the box two pixels lower.
        // For 1 and 8 the result is (10 + 40, 20 + 40 + 2) = (50, 62).
        CPoint q = MRender::GetOriginPoint(CRect(10, 20, 110, 70), 20, 10, c.h, c.v);
        EXPECT_EQ(q, CPoint(10 + c.expected.x, 20 + c.expected.y + 2)) << c.h << "," << c.v;
    }
}

TEST_F(MRenderTest, RoundRectangleIsFilledThenOutlined)
{
    Canvas canvas(100, 60, 0xFFFFFFFF);
    {
        // A radius is the side divided by twice the divisor: 80 / 8 = 10 and 40 / 8 = 5. The
        // corner ellipse is centred on (20, 15), and for (11, 11) the sum (9 / 10)² + (4 / 5)² =
        // 1.45 is above 1, so that pixel stays white.
        Gdiplus::Graphics g(canvas.dc());
        // Radii 10 and 5.
        MRender::DrawRoundRectange(&g, 10, 10, 80, 40, 4, 0xFF0000FF, 1, true, 0xFFFF0000);
    }
    EXPECT_PRED3(SameRgb, canvas.Pixel(50, 30), 0xFFFF0000, 4);  // fill
    EXPECT_EQ(Channel(canvas.Pixel(50, 10), 0), 255);          // outline on the top edge is blue
    // Little red may be left under the outline, so the fill has to be drawn first and the outline
    // over it.
    EXPECT_LT(Channel(canvas.Pixel(50, 10), 16), 128);
    EXPECT_PRED3(SameRgb, canvas.Pixel(11, 11), 0xFFFFFFFF, 4);  // cut off by the corner
    EXPECT_PRED3(SameRgb, canvas.Pixel(5, 5), 0xFFFFFFFF, 0);

    Canvas outline(100, 60, 0xFFFFFFFF);
    {
        Gdiplus::Graphics g(outline.dc());
        // The fill colour is still passed, but the flag before it decides.
        MRender::DrawRoundRectange(&g, 10, 10, 80, 40, 4, 0xFF0000FF, 1, false, 0xFFFF0000);
    }
    EXPECT_PRED3(SameRgb, outline.Pixel(50, 30), 0xFFFFFFFF, 0);  // no fill asked
}

TEST_F(MRenderTest, RoundRectangleRadiiThatDifferMuchBothTakeTheSmaller)
{
    // 200 x 20 with divisor 2: radii 50 and 5 become 5 and 5, so the point
    // (17, 12) lies inside the small corner (it would be outside a 50-wide one).
    Canvas canvas(220, 40, 0xFFFFFFFF);
    {
        Gdiplus::Graphics g(canvas.dc());
        // With a radius of 5 the corner ends at x = 15, so (17, 12) is on the straight part. With
        // radii 50 and 5 the sum would be (43 / 50)² + (3 / 5)² = 1.10, just outside the shape.
        MRender::DrawRoundRectange(&g, 10, 10, 200, 20, 2, 0xFFFF0000, 1, true, 0xFFFF0000);
    }
    EXPECT_PRED3(SameRgb, canvas.Pixel(17, 12), 0xFFFF0000, 8);
    EXPECT_PRED3(SameRgb, canvas.Pixel(10, 10), 0xFFFFFFFF, 8);
}

TEST_F(MRenderTest, ARGB32BitmapIsBottomUpWithBits)
{
    HDC dc = MRender::CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    HBITMAP bmp = MRender::CreateARGB32Bitmap(dc, 7, 5, &bits);
    ASSERT_NE(bmp, nullptr);
    ASSERT_NE(bits, nullptr);
    DIBSECTION ds = {};
    // GetObjectW fills a whole DIBSECTION only for a DIB section. An ordinary bitmap would answer
    // with the smaller size of a BITMAP.
    ASSERT_EQ(GetObjectW(bmp, sizeof(ds), &ds), static_cast<int>(sizeof(ds)));
    EXPECT_EQ(ds.dsBmih.biBitCount, 32);
    EXPECT_EQ(ds.dsBmih.biWidth, 7);
    EXPECT_EQ(ds.dsBmih.biHeight, 5);  // positive: bottom-up
    HGDIOBJ old = SelectObject(dc, bmp);
    // Index 0 is the left pixel of the bottom row, which GDI calls (0, 4) in a bitmap 5 high. The
    // stored value has red in bits 16 to 23, while GetPixel answers a COLORREF with red in the low
    // byte.
    static_cast<DWORD*>(bits)[0] = 0x00FF0000;  // first stored row is the bottom one
    EXPECT_EQ(GetPixel(dc, 0, 4), RGB(255, 0, 0));
    // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back first.
    SelectObject(dc, old);
    DeleteObject(bmp);
    DeleteDC(dc);
}

TEST_F(MRenderTest, BitBltCopiesWithTheRasterOperation)
{
    Canvas source(4, 4, 0xFF00FF00);
    Canvas target(4, 4, 0xFF000000);
    EXPECT_TRUE(MRender::BitBlt(target.dc(), 1, 1, 2, 2, source.dc(), 0, 0));
    EXPECT_PRED3(SameRgb, target.Pixel(1, 1), 0xFF00FF00, 0);
    EXPECT_PRED3(SameRgb, target.Pixel(0, 0), 0xFF000000, 0);
    // DSTINVERT ignores the source and inverts what the target holds: black becomes white, and the
    // green copied before becomes magenta.
    EXPECT_TRUE(MRender::BitBlt(target.dc(), 0, 0, 4, 4, source.dc(), 0, 0, DSTINVERT));
    EXPECT_PRED3(SameRgb, target.Pixel(0, 0), 0xFFFFFFFF, 0);
    EXPECT_PRED3(SameRgb, target.Pixel(1, 1), 0xFFFF00FF, 0);
}

TEST_F(MRenderTest, LoadImageFromFile)
{
    zemutest::TempDir dir;
    std::wstring png = dir.path() + L"skin.png";
    ASSERT_TRUE(zemutest::WritePng(png, 12, 7, [](int x, int) { return x < 6 ? 0xFFFF0000 : 0x800000FF; }));

    // The caller owns the returned image and has to delete it, here through the unique_ptr.
    std::unique_ptr<Gdiplus::Image> image(MRender::LoadImageFromFile(png.c_str()));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetWidth(), 12u);
    EXPECT_EQ(image->GetHeight(), 7u);

    EXPECT_EQ(MRender::LoadImageFromFile((dir.path() + L"missing.png").c_str()), nullptr);
    // The name says PNG but the bytes do not. GDI+ makes an Image object even when it cannot
    // decode the data, so the loader has to go by the object's status to answer null.
    std::wstring notImage = dir.path() + L"text.png";
    HANDLE f = CreateFileW(notImage.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(f, "not a picture", 13, &written, nullptr);
    // The file was opened without sharing, so the loader could not open it before this handle is
    // closed.
    CloseHandle(f);
    EXPECT_EQ(MRender::LoadImageFromFile(notImage.c_str()), nullptr);
}

TEST_F(MRenderTest, AFileImageNeedsItsFileNoLongerOnceLoaded)
{
    zemutest::TempDir dir;
    std::wstring png = dir.path() + L"skin.png";
    ASSERT_TRUE(zemutest::WritePng(png, 8, 4, [](int x, int) { return x < 4 ? 0xFFFF0000 : 0xFF0000FF; }));
    // An image that GDI+ opens by file name keeps the file locked for its whole life, and the
    // DeleteFileW below would then fail.
    std::unique_ptr<Gdiplus::Image> image(MRender::LoadImageFromFile(png.c_str()));
    ASSERT_NE(image, nullptr);

    // The skin file is closed: it can be replaced under the loaded image,
    // which still draws what it was loaded from.
    ASSERT_TRUE(DeleteFileW(png.c_str())) << GetLastError();
    // The new file is green all over, so an image that read its file again would no longer show
    // red and blue.
    ASSERT_TRUE(zemutest::WritePng(png, 8, 4, [](int, int) { return 0xFF00FF00; }));
    Canvas target(8, 4, 0xFF000000);
    {
        Gdiplus::Graphics g(target.dc());
        ASSERT_EQ(g.DrawImage(image.get(), 0, 0, 8, 4), Gdiplus::Ok);
    }
    EXPECT_PRED3(SameRgb, target.Pixel(1, 2), 0xFFFF0000, 0);
    EXPECT_PRED3(SameRgb, target.Pixel(6, 1), 0xFF0000FF, 0);

    // A file of zero bytes can be opened but has nothing to decode, and answers null like a
    // missing one.
    std::wstring empty = dir.path() + L"empty.png";
    HANDLE f = CreateFileW(empty.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    CloseHandle(f);
    EXPECT_EQ(MRender::LoadImageFromFile(empty.c_str()), nullptr);
}

TEST_F(MRenderTest, LoadImageFromIDResourceOfAModule)
{
    zemutest::TempDir dir;
    // The module carries one PNG of 9 x 4 pixels as resource 7 of type "PNG"; the two failing
    // loads below each change only the id or only the type.
    HMODULE h = zemutest::ModuleWithPngResource(dir, 7, 9, 4, 0xFF00FF00);
    ASSERT_NE(h, nullptr);
    {
        // The block deletes the image before FreeLibrary unloads the module that its data came
        // from.
        std::unique_ptr<Gdiplus::Image> image(MRender::LoadImageFromIDResource(7, L"PNG", h));
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->GetWidth(), 9u);
        EXPECT_EQ(image->GetHeight(), 4u);
        EXPECT_EQ(MRender::LoadImageFromIDResource(8, L"PNG", h), nullptr);
        EXPECT_EQ(MRender::LoadImageFromIDResource(7, L"GIF", h), nullptr);
    }
    FreeLibrary(h);
}

namespace {

// Blocks of the process heap in use that have exactly this size.
int HeapBlocksOfSize(SIZE_T size)
{
    HANDLE heap = GetProcessHeap();
    int count = 0;
    // A zeroed entry tells HeapWalk to start at the first block; each call then moves it on until
    // the walk ends with false. The heap stays locked meanwhile, as another thread could change it
    // between two steps.
    PROCESS_HEAP_ENTRY entry = {};
    HeapLock(heap);
    while (HeapWalk(heap, &entry))
        if ((entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) && entry.cbData == size) ++count;
    HeapUnlock(heap);
    return count;
}

} // namespace

TEST_F(MRenderTest, AResourceImageGivesItsMemoryBackWhenDeleted)
{
    zemutest::TempDir dir;
    HMODULE h = zemutest::ModuleWithPngResource(dir, 7, 257, 131, 0xFF336699);
    ASSERT_NE(h, nullptr);
    HRSRC res = FindResourceW(h, MAKEINTRESOURCEW(7), L"PNG");
    ASSERT_NE(res, nullptr);
    // The size of the resource serves as the mark by which copies of it are found among the other
    // blocks of the heap.
    const SIZE_T size = SizeofResource(h, res);
    const int before = HeapBlocksOfSize(size);
    // If each load left its copy behind, the count would rise by 40. The limit of 40 / 4 = 10
    // leaves room for unrelated blocks that happen to have the same size.
    const int loads = 40;
    for (int i = 0; i < loads; ++i) {
        std::unique_ptr<Gdiplus::Image> image(MRender::LoadImageFromIDResource(7, L"PNG", h));
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->GetWidth(), 257u);
    }
    // Each load copies the resource into a block of its size.
    EXPECT_LT(HeapBlocksOfSize(size) - before, loads / 4);
    FreeLibrary(h);
}

TEST_F(MRenderTest, LoadIconFromFileGivesTheShellIcon)
{
    // A program that carries an icon of its own.
    wchar_t notepad[MAX_PATH];
    GetWindowsDirectoryW(notepad, MAX_PATH);
    wcscat(notepad, L"\\notepad.exe");
    HICON icon = MRender::LoadIconFromFile(notepad);
    ASSERT_NE(icon, nullptr);
    ICONINFO info = {};
    // GetIconInfo creates new bitmaps that belong to the caller, so both are deleted here. The
    // colour one is null for a black and white icon.
    EXPECT_TRUE(GetIconInfo(icon, &info));
    if (info.hbmColor)
        DeleteObject(info.hbmColor);
    if (info.hbmMask)
        DeleteObject(info.hbmMask);
    // The icon belongs to the caller, too.
    DestroyIcon(icon);
}

} // namespace

// RGB <-> HSL in single precision with truncation, straight and through the
// integer form the palettes keep (hue x 360, saturation and lightness x 200).

#include <gtest/gtest.h>

#include "ColorConvert.h"

namespace {

struct RoundTrip
{
    DWORD colour;          // red in the low byte
    float h, s, l;
    DWORD back;            // HSL straight back to RGB
    int hue, sat, light;   // the palette's integers
    DWORD fromIntegers;    // those integers back to RGB
};

DWORD FromIntegers(int hue, int sat, int light)
{
    return HslToRgb(static_cast<float>(hue) / 360.0f, static_cast<float>(sat) / 200.0f,
                    static_cast<float>(light) / 200.0f);
}

} // namespace

TEST(ColorConvert, RoundTripsWithTruncation)
{
    const RoundTrip cases[] = {
        // pure hues
        {0x0000FF, 0.0f, 1.0f, 0.5f, 0x0000FF, 0, 200, 100, 0x0000FF},
        {0x00FF00, 1.0f / 3.0f, 1.0f, 0.5f, 0x00FF00, 119, 200, 100, 0x00FF04},   // 119.99 truncates
        {0xFF0000, 2.0f / 3.0f, 1.0f, 0.5f, 0xFF0000, 240, 200, 100, 0xFF0000},
        {0x00FFFF, 1.0f / 6.0f, 1.0f, 0.5f, 0x00FFFF, 60, 200, 100, 0x00FFFF},
        {0xFF00FF, 5.0f / 6.0f, 1.0f, 0.5f, 0xFF00FE, 300, 200, 100, 0xFF00FE},
        // greys: no hue, no saturation
        {0x000000, 0.0f, 0.0f, 0.0f, 0x000000, 0, 0, 0, 0x000000},
        {0xFFFFFF, 0.0f, 0.0f, 1.0f, 0xFFFFFF, 0, 0, 200, 0xFFFFFF},
        {0x808080, 0.0f, 0.0f, 128.0f / 255.0f, 0x808080, 0, 0, 100, 0x7F7F7F},
        {0x010101, 0.0f, 0.0f, 1.0f / 255.0f, 0x010101, 0, 0, 0, 0x000000},
        {0xFEFEFE, 0.0f, 0.0f, 254.0f / 255.0f, 0xFEFEFE, 0, 0, 199, 0xFDFDFD},
        // the palette's default colour, red 51, green 255, blue 254
        {0xFEFF33, 0.4991830f, 1.0f, 0.6f, 0xFDFF33, 179, 200, 120, 0xFBFF33},
    };
    for (const RoundTrip& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.colour);
        const HslColor hsl = RgbToHsl(c.colour);
        EXPECT_NEAR(hsl.h, c.h, 1e-6);
        EXPECT_NEAR(hsl.s, c.s, 1e-6);
        EXPECT_NEAR(hsl.l, c.l, 1e-6);
        EXPECT_EQ(HslToRgb(hsl.h, hsl.s, hsl.l), c.back);
        EXPECT_EQ(static_cast<int>(hsl.h * 360.0f), c.hue);
        EXPECT_EQ(static_cast<int>(hsl.s * 200.0f), c.sat);
        EXPECT_EQ(static_cast<int>(hsl.l * 200.0f), c.light);
        EXPECT_EQ(FromIntegers(c.hue, c.sat, c.light), c.fromIntegers);
    }
}

TEST(ColorConvert, HslToRgbEdges)
{
    EXPECT_EQ(HslToRgb(0.5f, 1.0f, 0.6f), 0xFEFF33u);   // the palette's default
    EXPECT_EQ(HslToRgb(0.0f, 1.0f, 0.5f), 0x0000FFu);
    EXPECT_EQ(HslToRgb(0.7f, 0.0f, 1.0f), 0xFFFFFFu);   // no saturation: grey of L, hue ignored
    EXPECT_EQ(HslToRgb(0.2f, 0.0f, 0.3f), 0x4C4C4Cu);   // trunc(0.3 x 255) = 76
    EXPECT_EQ(HslToRgb(0.3f, 0.8f, 0.0f), 0x000000u);
    // A hue past either end wraps into the circle.
    EXPECT_EQ(HslToRgb(1.0f, 1.0f, 0.5f), HslToRgb(0.0f, 1.0f, 0.5f));
}

TEST(ColorConvert, OnlyTheLow24BitsAreRead)
{
    const HslColor plain = RgbToHsl(0x123456);
    const HslColor high = RgbToHsl(0xFF123456);
    EXPECT_EQ(plain.h, high.h);
    EXPECT_EQ(plain.s, high.s);
    EXPECT_EQ(plain.l, high.l);
}

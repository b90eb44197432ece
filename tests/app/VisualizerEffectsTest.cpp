// The Visualizer's 21 colour effects and the composed frames, checked by
// pixel samples. The expected colours were worked out from the effects'
// formulas by hand (red in the low byte; brightness 100 scales every byte by
// 255/256, brightness 50 by 127/256).
#include "VisualizerTestSupport.h"

#include <cmath>
#include <utility>

namespace {

class VisualizerEffects : public SimAudioTest {};

struct EffectSample {
    int mode;
    int brightness;
    int frames;  // frames rendered before painting: the phase is 5 degrees per frame
    int column, row;
    uint32_t colour;
};

class VisualizerEffect : public VisualizerEffects, public ::testing::WithParamInterface<EffectSample> {};

TEST_P(VisualizerEffect, PaintsItsColourAtTheSample)
{
    const EffectSample& s = GetParam();
    Visualizer visualizer;
    for (int i = 0; i < s.frames; ++i) visualizer.RenderFrame();
    std::vector<uint32_t> image(Visualizer::kPixels, 0xABCDEF);
    visualizer.PaintEffect(s.mode, s.brightness, image.data());
    EXPECT_EQ(Pixel(image, s.column, s.row), s.colour)
        << "mode " << s.mode << " brightness " << s.brightness << " frames " << s.frames << " at (" << s.column
        << ", " << s.row << ")";
}

INSTANTIATE_TEST_SUITE_P(
    Solid, VisualizerEffect,
    ::testing::Values(EffectSample{0, 100, 0, 10, 10, 0x000000}, EffectSample{1, 100, 0, 0, 0, 0xFEFEFE},
                      EffectSample{1, 0, 0, 7, 7, 0x000000}, EffectSample{2, 100, 0, 255, 63, 0x0000FE},
                      EffectSample{3, 100, 0, 100, 30, 0x003FFE}, EffectSample{4, 100, 0, 1, 1, 0x00FEFE},
                      EffectSample{5, 100, 0, 128, 32, 0x00FE00}, EffectSample{6, 100, 0, 50, 50, 0xFEFE00},
                      EffectSample{7, 100, 0, 200, 2, 0xFE0000}, EffectSample{8, 100, 0, 3, 60, 0xFE003F},
                      EffectSample{8, 50, 0, 3, 60, 0x7E001F}));

// Rows 1 to 63 take one colour each, the first at the bottom; row 0 runs
// from the last colour at both ends to the first in the middle.
INSTANTIATE_TEST_SUITE_P(
    Gradient, VisualizerEffect,
    ::testing::Values(EffectSample{13, 100, 0, 77, 63, 0x0000FE}, EffectSample{13, 100, 0, 77, 1, 0xFE00FE},
                      EffectSample{13, 100, 0, 77, 32, 0x00FE00}, EffectSample{13, 100, 0, 0, 0, 0xFE00FE},
                      EffectSample{13, 100, 0, 64, 0, 0xFEFE00}, EffectSample{13, 100, 0, 127, 0, 0x0000FE},
                      EffectSample{13, 100, 0, 128, 0, 0x0000FE}, EffectSample{13, 100, 0, 192, 0, 0xFEFE00},
                      EffectSample{13, 100, 0, 255, 0, 0xFE00FE}, EffectSample{9, 100, 0, 5, 63, 0x00FE00},
                      EffectSample{9, 100, 0, 5, 30, 0x00FEFE}, EffectSample{9, 100, 0, 5, 1, 0x0000FE},
                      EffectSample{10, 100, 0, 5, 30, 0xFEFEFE}, EffectSample{11, 100, 0, 5, 63, 0xFE0000},
                      EffectSample{11, 100, 0, 5, 1, 0xFEFEFE}, EffectSample{12, 100, 0, 5, 30, 0xFEFEFE},
                      EffectSample{12, 50, 0, 5, 1, 0x7E0000}, EffectSample{14, 100, 0, 9, 63, 0xFE00FE},
                      EffectSample{14, 100, 0, 9, 1, 0x0000FE}));

// Three sines a third of a turn apart along the columns (the same on every
// row), moving with the phase.
INSTANTIATE_TEST_SUITE_P(
    Wave, VisualizerEffect,
    ::testing::Values(EffectSample{15, 100, 0, 0, 0, 0xEC0F7E}, EffectSample{15, 100, 0, 0, 40, 0xEC0F7E},
                      EffectSample{15, 100, 0, 64, 5, 0x3E3EFC}, EffectSample{15, 100, 0, 128, 63, 0x0FEB7E},
                      EffectSample{15, 100, 0, 200, 20, 0xD2A501}, EffectSample{15, 100, 2, 64, 5, 0x522CFB},
                      EffectSample{15, 100, 2, 200, 20, 0xC0B900}, EffectSample{20, 100, 0, 99, 33, 0xEA0E80},
                      EffectSample{20, 100, 71, 0, 0, 0xE3088D}));

// Full hue columns, the hue falling to the right and rising with the phase.
INSTANTIATE_TEST_SUITE_P(
    HueColumns, VisualizerEffect,
    ::testing::Values(EffectSample{16, 100, 0, 0, 0, 0xFF0044}, EffectSample{16, 100, 0, 100, 50, 0x99FF00},
                      EffectSample{16, 100, 0, 196, 10, 0x00FFFF}, EffectSample{16, 100, 0, 255, 63, 0x0005FF},
                      EffectSample{16, 100, 2, 0, 0, 0xFF006F}, EffectSample{16, 100, 2, 196, 10, 0x00FFD4}));

// The hue turns around the centre (column 128, row 32 or 64).
INSTANTIATE_TEST_SUITE_P(
    HueAngle, VisualizerEffect,
    ::testing::Values(EffectSample{17, 100, 0, 128, 32, 0xFFFF00}, EffectSample{17, 100, 0, 255, 32, 0xFFFF00},
                      EffectSample{17, 100, 0, 0, 32, 0x0000FF}, EffectSample{17, 100, 0, 128, 0, 0x00FF84},
                      EffectSample{17, 100, 0, 128, 63, 0xFF007F}, EffectSample{17, 100, 0, 0, 0, 0x003CFF},
                      EffectSample{17, 100, 20, 128, 32, 0xFF00AA}, EffectSample{17, 100, 20, 0, 0, 0x00FF1A},
                      EffectSample{18, 100, 0, 128, 0, 0x00FF84}, EffectSample{18, 100, 0, 0, 63, 0x0000FF},
                      EffectSample{18, 100, 0, 255, 63, 0xFAFF00}, EffectSample{18, 100, 0, 64, 10, 0x00AAFF}));

// One colour on every pixel, its hue the phase.
INSTANTIATE_TEST_SUITE_P(
    PhaseColour, VisualizerEffect,
    ::testing::Values(EffectSample{19, 100, 0, 17, 17, 0x0000FF}, EffectSample{19, 100, 6, 200, 60, 0x007FFF},
                      EffectSample{19, 100, 71, 0, 0, 0x1600FF}, EffectSample{19, 50, 0, 0, 0, 0x00007F}));

// Frame n paints with the phase 5 x (n - 1) degrees until it reaches 360,
// which the next frame turns into 0.
TEST_F(VisualizerEffects, ThePhaseWrapsFrom360BackTo0)
{
    Visualizer visualizer;
    visualizer.SetBackgroundMode(19);
    const std::pair<int, uint32_t> frames[] = {{1, 0x0000FF}, {72, 0x1600FF}, {73, 0x0000FF}, {74, 0x0016FF}};
    int rendered = 0;
    for (const auto& [frame, colour] : frames) {
        while (rendered < frame) {
            visualizer.RenderFrame();
            ++rendered;
        }
        EXPECT_EQ(Pixel(visualizer.FrontFrame(), 30, 30), colour) << "frame " << frame;
    }
}

TEST_F(VisualizerEffects, ModesOutsideTheTwentyOneLeaveTheImageAsItIs)
{
    Visualizer visualizer;
    for (int mode : {-1, 21, 99}) {
        std::vector<uint32_t> image(Visualizer::kPixels);
        for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<uint32_t>(i * 2654435761u) & 0xFFFFFF;
        const std::vector<uint32_t> before = image;
        visualizer.PaintEffect(mode, 100, image.data());
        EXPECT_EQ(image, before) << "mode " << mode;
    }
}

TEST_F(VisualizerEffects, EveryEffectPaintsEveryPixel)
{
    Visualizer visualizer;
    for (int mode = 0; mode < Visualizer::kEffectCount; ++mode) {
        std::vector<uint32_t> image(Visualizer::kPixels, 0xFF000000u);  // no effect paints the top byte
        visualizer.PaintEffect(mode, 100, image.data());
        EXPECT_EQ(std::count_if(image.begin(), image.end(), [](uint32_t p) { return p > 0xFFFFFFu; }), 0)
            << "mode " << mode;
    }
}

// Bars of white over a red background: a column shows the bar from the
// bottom up to its level, and row 0 shows one bar growing from the middle
// outwards with the level of column 5.
TEST_F(VisualizerEffects, FramesShowTheBarsOverTheBackground)
{
    AddDefaultEndpoint(SineOnBin(10, 0.1));
    Visualizer visualizer;
    visualizer.Initialize();
    visualizer.SetBarMode(1);
    visualizer.SetBackgroundMode(7);
    visualizer.RenderFrame();
    visualizer.RenderFrame();
    const std::vector<uint32_t> frame = visualizer.FrontFrame();
    const Levels levels = visualizer.PublishedLevels();
    constexpr uint32_t kBar = 0xFEFEFE, kBackground = 0xFE0000;

    EXPECT_GT(levels[41], 0.3f);
    for (int row = 50; row < Visualizer::kRows; ++row) EXPECT_EQ(Pixel(frame, 41, row), kBar) << row;
    for (int column : {0, 200, 255}) {
        ASSERT_LT(levels[column], 1.0f / 64.0f);
        for (int row = 0; row < Visualizer::kRows; ++row) EXPECT_EQ(Pixel(frame, column, row), kBackground) << row;
    }
    // Every column: one bar standing on the bottom row, level x 64 rows high.
    for (int column = 0; column < Visualizer::kColumns; ++column) {
        int lit = 0;
        for (int row = 1; row < Visualizer::kRows; ++row) {
            const uint32_t p = Pixel(frame, column, row);
            ASSERT_TRUE(p == kBar || p == kBackground);
            if (p != kBar) continue;
            ++lit;
            if (row + 1 < Visualizer::kRows) {
                EXPECT_EQ(Pixel(frame, column, row + 1), kBar) << column << ", " << row;
            }
        }
        EXPECT_NEAR(lit, std::min(63.0f, levels[column] * 64.0f), 1.0f) << "column " << column;
    }
}

TEST_F(VisualizerEffects, RowZeroGrowsFromTheMiddleWithTheLevelOfColumnFive)
{
    AddDefaultEndpoint(SineOnBin(1, 0.2));
    Visualizer visualizer;
    visualizer.Initialize();
    visualizer.SetBarMode(1);
    visualizer.SetBackgroundMode(0);
    visualizer.RenderFrame();
    visualizer.RenderFrame();
    const std::vector<uint32_t> frame = visualizer.FrontFrame();
    const float level = visualizer.PublishedLevels()[5];
    ASSERT_GT(level, 0.3f);

    // One run of bar pixels around columns 127 and 128, reaching
    // (level - 0.05) x 128 columns to each side.
    int first = -1, last = -1;
    for (int x = 0; x < Visualizer::kColumns; ++x)
        if (Pixel(frame, x, 0) == 0xFEFEFE) {
            if (first < 0) first = x;
            last = x;
        }
    ASSERT_GE(first, 0);
    for (int x = first; x <= last; ++x) EXPECT_EQ(Pixel(frame, x, 0), 0xFEFEFEu) << x;
    const float reach = (level - 0.05f) * 128.0f;
    EXPECT_NEAR(127 - first, reach, 1.0f);
    EXPECT_NEAR(last - 128, reach, 1.0f);
}

// The music mode's setting: a black background (brightness 0) under the bars.
TEST_F(VisualizerEffects, BackgroundAtBrightnessZeroIsBlack)
{
    Visualizer visualizer;
    visualizer.SetBackgroundMode(16);
    visualizer.SetBackgroundBrightness(0);
    visualizer.RenderFrame();
    const std::vector<uint32_t> frame = visualizer.FrontFrame();
    EXPECT_EQ(std::count(frame.begin(), frame.end(), 0u), Visualizer::kPixels);
}

} // namespace

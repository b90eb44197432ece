/*
 * Checks HsvColor::ToColor against a table of known colours. Each HsvCase carries the three inputs
 * and the packed colour expected back, and the instantiation at the end feeds the cases one by one
 * to the single parameterised test. The hues cover the multiples of 60 degrees, points between
 * them and one past 360.
 */
#include "HsvColor.h"

#include <gtest/gtest.h>

namespace {

// With hue 0, saturation 128 and value 100 red keeps the value, 100 = 0x64, while green and blue
// come to 100 * (255 - 128) / 255, about 50 = 0x32, so the word is 0x323264.
struct HsvCase {
    int hue, saturation, value;
    uint32_t colour;  // red in the low byte
};

class HsvColorCase : public ::testing::TestWithParam<HsvCase> {};

TEST_P(HsvColorCase, GivesTheColourOfItsSextant)
{
    const HsvCase& c = GetParam();
    EXPECT_EQ(HsvColor::ToColor(c.hue, c.saturation, c.value), c.colour)
        << "hue " << c.hue << " saturation " << c.saturation << " value " << c.value;
}

INSTANTIATE_TEST_SUITE_P(Table, HsvColorCase,
                         ::testing::Values(HsvCase{0, 255, 255, 0x0000FF},    // red
                                           HsvCase{5, 255, 255, 0x0016FF},    // green rising
                                           HsvCase{30, 255, 255, 0x007FFF},   // orange
                                           HsvCase{60, 255, 255, 0x00FFFF},   // yellow
                                           HsvCase{90, 255, 255, 0x00FF7F},   // red falling
                                           HsvCase{120, 255, 255, 0x00FF00},  // green
                                           HsvCase{180, 255, 255, 0xFFFF00},  // cyan
                                           HsvCase{240, 255, 255, 0xFF0000},  // blue
                                           HsvCase{270, 255, 255, 0xFF007F},
                                           HsvCase{300, 255, 255, 0xFF00FF},  // magenta
                                           HsvCase{355, 255, 255, 0x1600FF},
                                           HsvCase{390, 255, 255, 0x007FFF},  // a second turn
                                           HsvCase{77, 0, 200, 0xC8C8C8},     // grey: no saturation
                                           HsvCase{0, 128, 100, 0x323264},
                                           HsvCase{200, 255, 127, 0x7F5400}));

} // namespace

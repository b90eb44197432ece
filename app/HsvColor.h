#pragma once
// Integer HSV to colour conversion of the Visualizer's effects.

#include <cstdint>

struct HsvColor
{
    // Hue in degrees (any whole number, taken mod 360), saturation and value
    // 0 to 255; the colour holds red in bits 0-7, green in 8-15, blue in 16-23.
    static uint32_t ToColor(int hue, int saturation, int value);
};

#pragma once

// The library's colour arithmetic between RGB and HSL. Colours are 24-bit RGB
// values with red in the low byte; H, S and L each run from 0 to 1.
//
// Both directions work in IEEE single precision in a fixed order of
// operations and truncate toward zero where they turn a value into an
// integer, so the palettes that store HSL as integers (hue 0..360,
// saturation and lightness 0..200) land on the same colours every time.

#include <windows.h>

#include "ZemuExport.h"

struct HslColor
{
    float h;
    float s;
    float l;
};

// The low 24 bits of the colour as HSL; grey gives H = S = 0.
ZEMU_API HslColor RgbToHsl(DWORD colour);

// The RGB colour of H, S, L, red in the low byte.
ZEMU_API DWORD HslToRgb(float h, float s, float l);

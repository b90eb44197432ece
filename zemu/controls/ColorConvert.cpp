/*
 * Converts colours between a DWORD with red in the lowest byte and hue, saturation and lightness
 * as fractions from 0 to 1. Hue runs round a circle, so both directions wrap it back into that
 * range. Pure green shows the round trip: it becomes hue 1/3, saturation 1 and lightness 0.5, and
 * HslToRgb turns that back into full green.
 */
#include "ColorConvert.h"

#include <algorithm>

namespace {

const float kThird = 1.0f / 3.0f;
const float kTwoThirds = 2.0f / 3.0f;

// One channel of HSL to RGB for the hue offset t.
float HueChannel(float p, float q, float t)
{
    if (t < 0.0f) t += 1.0f;
    if (t > 1.0f) t -= 1.0f;
    if (6.0f * t < 1.0f) return (q - p) * 6.0f * t + p;
    if (2.0f * t < 1.0f) return q;
    if (3.0f * t < 2.0f) return ((q - p) * (kTwoThirds - t)) * 6.0f + p;
    return p;
}

// The fraction is cut off, not rounded: 127.5 becomes 127.
DWORD Byte(float v) { return static_cast<DWORD>(static_cast<int>(v)) & 0xFF; }

} // namespace

HslColor RgbToHsl(DWORD colour)
{
    const float r = static_cast<float>(colour & 0xFF) / 255.0f;
    const float g = static_cast<float>((colour >> 8) & 0xFF) / 255.0f;
    const float b = static_cast<float>((colour >> 16) & 0xFF) / 255.0f;
    const float mn = std::min({r, g, b});
    const float mx = std::max({r, g, b});
    const float d = mx - mn;
    HslColor hsl{0.0f, 0.0f, (mx + mn) * 0.5f};
    // A grey has no hue, and leaving here also keeps a zero d out of the divisions below.
    if (d == 0.0f) return hsl;

    hsl.s = hsl.l < 0.5f ? d / (mx + mn) : d / (2.0f - mx - mn);
    const float dr = ((mx - r) / 6.0f + d * 0.5f) / d;
    const float dg = ((mx - g) / 6.0f + d * 0.5f) / d;
    const float db = ((mx - b) / 6.0f + d * 0.5f) / d;
    if (r == mx)
        hsl.h = db - dg;
    else if (g == mx)
        hsl.h = kThird + dr - db;
    else
        hsl.h = kTwoThirds + dg - dr;
    if (hsl.h < 0.0f) hsl.h += 1.0f;
    if (hsl.h > 1.0f) hsl.h -= 1.0f;
    return hsl;
}

DWORD HslToRgb(float h, float s, float l)
{
    if (s == 0.0f) {
        const DWORD v = Byte(l * 255.0f);
        return v | (v << 8) | (v << 16);
    }
    // q is the highest and p the lowest value a channel can take: s = 1 and l = 0.5 give 1 and 0.
    const float q = l < 0.5f ? (1.0f + s) * l : (l + s) - s * l;
    const float p = 2.0f * l - q;
    const DWORD red = Byte(255.0f * HueChannel(p, q, h + kThird));
    const DWORD green = Byte(255.0f * HueChannel(p, q, h));
    const DWORD blue = Byte(255.0f * HueChannel(p, q, h - kThird));
    return red | (green << 8) | (blue << 16);
}

/*
 * Converts by integer arithmetic alone: the hue picks one of six 60-degree sextants, which decides
 * how value, floor and ramp are spread over the channels.
 */
#include "HsvColor.h"

namespace {

inline uint32_t Pack(int red, int green, int blue)
{
    return static_cast<uint32_t>(red & 0xFF) | static_cast<uint32_t>(green & 0xFF) << 8 |
           static_cast<uint32_t>(blue & 0xFF) << 16;
}

} // namespace

uint32_t HsvColor::ToColor(int hue, int saturation, int value)
{
    const int s = saturation;
    const int v = value;
    if (s == 0) return Pack(v, v, v);
    int h = hue % 360;
    if (h < 0) h += 360;
    const int i = h / 60;
    // Hue 90 with saturation and value 255 is sextant 1: p is 0 and q 127, giving red 127, green
    // 255, blue 0.
    const int p = ((256 - s) * v) >> 8;
    // The falling part of odd sextants, the rising part of even ones.
    const int q = (((60 * i - h) * s + 15360) * v) / 15360;
    const int t = (((h - 60 * (i + 1)) * s + 15360) * v) / 15360;
    switch (i) {
    case 0: return Pack(v, t, p);
    case 1: return Pack(q, v, p);
    case 2: return Pack(p, v, t);
    case 3: return Pack(p, q, v);
    case 4: return Pack(t, p, v);
    default: return Pack(v, p, q);
    }
}

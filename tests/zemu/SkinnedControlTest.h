#pragma once

// A fixture for the tests of the standard controls: GDI+, a paint manager to
// attach the controls to (for the image cache and the library font), a
// recording parent, skin images written on the spot, and pixel helpers on
// the test canvas.

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "ControlHost.h"
#include "MControl.h"
#include "PaintManager.h"
#include "SkinScratch.h"
#include "ZemuTestCanvas.h"

// Rectangles in failure messages.
inline void PrintTo(const CRect& r, std::ostream* os)
{
    *os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

namespace zemutest {

// 0x00RRGGBB of a canvas pixel.
inline DWORD RgbAt(Canvas& canvas, int x, int y) { return canvas.Pixel(x, y) & 0x00FFFFFF; }

inline std::function<bool(DWORD)> Is(DWORD rgb, int tolerance = 0)
{
    return [rgb, tolerance](DWORD p) { return SameRgb(p, rgb, tolerance); };
}

class SkinnedControlTest : public ::testing::Test
{
protected:
    GdiplusScope gdiplus;
    SkinScratch skin;
    PaintManager pm;
    ControlHost parent;

public:
    // A one-colour PNG; answers its skin name.
    std::wstring Solid(const std::wstring& file, int width, int height, DWORD argb)
    {
        return Image(file, width, height, [argb](int, int) { return argb; });
    }
    // A strip of one-colour frames side by side.
    std::wstring Strip(const std::wstring& file, int frameWidth, int frameHeight, const std::vector<DWORD>& colours)
    {
        return Image(file, frameWidth * static_cast<int>(colours.size()), frameHeight,
                     [&](int x, int) { return colours[static_cast<size_t>(x / frameWidth)]; });
    }
    std::wstring Image(const std::wstring& file, int width, int height, const std::function<DWORD(int, int)>& at)
    {
        EXPECT_TRUE(WritePng(skin.Path(file), width, height, at));
        return skin.Name(file);
    }
    // The library font for captions.
    void LoadFont() { ASSERT_NE(pm.AddTempFont(L"Open Sans Semibold", 106), nullptr); }
    // Draws the control over a fresh background of the colour.
    void Paint(MControl& control, Canvas& canvas, DWORD background = 0xFF000000)
    {
        canvas.Fill(background);
        HDC dc = canvas.dc();
        control.Draw(dc, CRect(0, 0, canvas.width(), canvas.height()));
    }
    size_t ErasingRepaints() const
    {
        return static_cast<size_t>(std::count_if(parent.repaints.begin(), parent.repaints.end(),
                                                 [](const RepaintRequest& r) { return r.erase; }));
    }
};

} // namespace zemutest

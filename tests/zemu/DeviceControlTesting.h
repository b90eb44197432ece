#pragma once

// Support of the device controls' tests: a fixture with GDI+, a skin scratch
// folder, an unbound paint manager that has the library font, skin strips of
// solid frames, and pixel searches on a canvas.

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "ControlHost.h"
#include "PaintManager.h"
#include "SkinScratch.h"
#include "ZemuTestCanvas.h"

namespace zemutest {

// Bounding box of the canvas pixels in the area for which keep(pixel) holds;
// empty when none does.
inline CRect PixelBox(Canvas& canvas, const CRect& area, const std::function<bool(DWORD)>& keep)
{
    CRect box(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (keep(canvas.Pixel(x, y))) {
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x + 1);
                box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
    if (box.left == INT_MAX) return CRect();
    return box;
}

// The pixel's colour without alpha.
inline DWORD Rgb(DWORD argb) { return argb & 0x00FFFFFF; }

// Pixels close to the colour (0x00RRGGBB), for antialiased text.
inline std::function<bool(DWORD)> Near(DWORD rgb, int tolerance)
{
    return [rgb, tolerance](DWORD p) { return SameRgb(p, rgb, tolerance); };
}

// Pixels of the area that differ between two canvases.
inline int DifferingPixels(Canvas& a, Canvas& b, const CRect& area)
{
    int differing = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (Rgb(a.Pixel(x, y)) != Rgb(b.Pixel(x, y))) ++differing;
    return differing;
}

class DeviceControlTest : public ::testing::Test
{
protected:
    GdiplusScope gdiplus;
    SkinScratch skin;
    PaintManager pm;
    ControlHost parent;

    void SetUp() override { ASSERT_NE(pm.AddTempFont(L"Open Sans Semibold", 106), nullptr); }

    // A skin strip of solid frames side by side (ARGB colours); the name to
    // hand to SetImage.
    std::wstring Strip(const std::wstring& file, int frameWidth, int frameHeight, const std::vector<DWORD>& colours)
    {
        EXPECT_TRUE(WritePng(skin.Path(file), frameWidth * static_cast<int>(colours.size()), frameHeight,
                             [&](int x, int) { return colours[static_cast<size_t>(x / frameWidth)]; }));
        return skin.Name(file);
    }

    // The text drawn plainly (clipped to the box, one line, centred
    // vertically) in the library font, as the controls' cells place it.
    void DrawPlainText(Canvas& canvas, const wchar_t* text, const CRect& box, Gdiplus::StringAlignment align,
                       DWORD argb, int size)
    {
        Gdiplus::Graphics g(canvas.dc());
        g.SetTextRenderingHint(Gdiplus::TextRenderingHintClearTypeGridFit);
        Gdiplus::Font font(pm.FindTempFont(nullptr), static_cast<Gdiplus::REAL>(size), Gdiplus::FontStyleRegular,
                           Gdiplus::UnitPixel);
        Gdiplus::StringFormat format(Gdiplus::StringFormatFlagsNoWrap | Gdiplus::StringFormatFlagsMeasureTrailingSpaces);
        format.SetAlignment(align);
        format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
        Gdiplus::SolidBrush brush{Gdiplus::Color(argb)};
        g.DrawString(text, -1, &font,
                     Gdiplus::RectF(static_cast<float>(box.left), static_cast<float>(box.top),
                                    static_cast<float>(box.Width()), static_cast<float>(box.Height())),
                     &format, &brush);
    }

    // Paints the control anew over the canvas filled with the background.
    static void Paint(MControl& control, Canvas& canvas, DWORD background)
    {
        canvas.Fill(background);
        control.UpdateControl(TRUE, TRUE);
        HDC dc = canvas.dc();
        control.Draw(dc, CRect(0, 0, canvas.width(), canvas.height()));
    }

    // Codes of the notifications received so far, and forgets them.
    std::vector<UINT> TakeCodes()
    {
        std::vector<UINT> codes = parent.Codes();
        parent.notes.clear();
        return codes;
    }
};

} // namespace zemutest

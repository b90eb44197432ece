#pragma once

// Support of the device controls' tests, on the standard controls' fixture:
// the library font loaded, controls painted anew, text drawn plainly as the
// controls' cells place it, and canvases compared.

#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

#include "SkinnedControlTest.h"

namespace zemutest {

// Pixels of the area that differ between two canvases.
inline int DifferingPixels(Canvas& a, Canvas& b, const CRect& area)
{
    int differing = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (RgbAt(a, x, y) != RgbAt(b, x, y)) ++differing;
    return differing;
}

class DeviceControlTest : public SkinnedControlTest
{
protected:
    void SetUp() override { LoadFont(); }

    // Paints the control over the background, rendered anew.
    void Paint(MControl& control, Canvas& canvas, DWORD background)
    {
        control.UpdateControl(TRUE, TRUE);
        SkinnedControlTest::Paint(control, canvas, background);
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

    // Codes of the notifications received so far, and forgets them.
    std::vector<UINT> TakeCodes()
    {
        std::vector<UINT> codes = parent.Codes();
        parent.notes.clear();
        return codes;
    }
};

} // namespace zemutest

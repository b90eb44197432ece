/*
 * Prepares fonts and text layout for drawing cells and converts item colours. DrawCellText passes
 * its text through FitText, so what is drawn has been shortened to the cell's width with the same
 * font and format.
 */
#include "DeviceDrawing.h"

#include "MControlFont.h"

CentredTextFormat::CentredTextFormat(Gdiplus::StringAlignment horizontal)
    : Gdiplus::StringFormat(Gdiplus::StringFormatFlagsNoWrap | Gdiplus::StringFormatFlagsMeasureTrailingSpaces)
{
    SetAlignment(horizontal);
    SetLineAlignment(Gdiplus::StringAlignmentCenter);
}

std::unique_ptr<Gdiplus::Font> ControlFont(MControlFont& control)
{
    Gdiplus::FontFamily* family = control.GetFontFamily(control.GetTextFont());
    // Callers must expect null from here; DrawCellText skips the text in that case.
    if (!family) return nullptr;
    auto font = std::make_unique<Gdiplus::Font>(family, static_cast<Gdiplus::REAL>(control.GetFontWidth()),
                                                control.GetFontStyle(), Gdiplus::UnitPixel);
    if (font->GetLastStatus() != Gdiplus::Ok) return nullptr;
    return font;
}

CString FitText(Gdiplus::Graphics& g, const CString& text, const Gdiplus::Font* font,
                const Gdiplus::StringFormat& format, Gdiplus::REAL width)
{
    auto widthOf = [&](const CString& s) {
        Gdiplus::RectF bounds;
        g.MeasureString(s, s.GetLength(), font, Gdiplus::PointF(0, 0), &format, &bounds);
        return bounds.Width;
    };
    if (widthOf(text) <= width) return text;
    // Drops one character at a time from the end and measures again with the ellipsis, so the
    // longest fitting start wins. If not even one character fits, the ellipsis alone is returned,
    // whatever its width.
    for (int keep = text.GetLength() - 1; keep > 0; --keep) {
        const CString cut = text.Left(keep) + L"\x2026";
        if (widthOf(cut) <= width) return cut;
    }
    return CString(L"\x2026");
}

void DrawCellText(Gdiplus::Graphics& g, const CString& text, const Gdiplus::Font* font, const CRect& cell,
                  const Gdiplus::StringFormat& format, const Gdiplus::Brush* brush)
{
    if (!font || !brush || text.IsEmpty()) return;
    const Gdiplus::RectF box(static_cast<Gdiplus::REAL>(cell.left), static_cast<Gdiplus::REAL>(cell.top),
                             static_cast<Gdiplus::REAL>(cell.Width()), static_cast<Gdiplus::REAL>(cell.Height()));
    const CString shown = FitText(g, text, font, format, box.Width);
    g.DrawString(shown, shown.GetLength(), font, box, &format, brush);
}

DWORD OpaqueArgb(DWORD colorref)
{
    // Swaps red and blue and sets alpha to 255: 0x00FFA810 becomes 0xFF10A8FF.
    return 0xFF000000u | ((colorref & 0xFFu) << 16) | (colorref & 0xFF00u) | ((colorref >> 16) & 0xFFu);
}

#pragma once

// Drawing pieces that the device controls share: the text font and layout of
// their cells and the item colours. Internal to the library.

#include <windows.h>

#include <memory>

#include "CRect.h"
#include "CString.h"
#include "ZemuGdiplus.h"

class MControlFont;

// One line, no wrapping, trailing spaces measured, centred vertically.
class CentredTextFormat : public Gdiplus::StringFormat
{
public:
    explicit CentredTextFormat(Gdiplus::StringAlignment horizontal);
};

// The library font at the control's size and style; null when the control
// has no paint manager or the font is not available.
std::unique_ptr<Gdiplus::Font> ControlFont(MControlFont& control);

// The text as it fits in the width on one line: whole, or cut short with an
// ellipsis.
CString FitText(Gdiplus::Graphics& g, const CString& text, const Gdiplus::Font* font,
                const Gdiplus::StringFormat& format, Gdiplus::REAL width);

// The text in the cell, cut short with an ellipsis when it does not fit;
// nothing for an empty text or without a font.
void DrawCellText(Gdiplus::Graphics& g, const CString& text, const Gdiplus::Font* font, const CRect& cell,
                  const Gdiplus::StringFormat& format, const Gdiplus::Brush* brush);

// An ARGB colour from a COLORREF item colour (red in the low byte), opaque.
DWORD OpaqueArgb(DWORD colorref);

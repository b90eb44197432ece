#pragma once

// Drawing pieces that the device controls share: the text font and layout of
// their cells and the item colours. Internal to the library.

#include <windows.h>

#include <functional>
#include <memory>

#include "CRect.h"
#include "CString.h"
#include "ZemuGdiplus.h"

class MControl;
class MControlFont;

// A control's cached image: while it is out of date (`current` 0), the
// memory image (the control's, by reference) is made the control's size,
// filled with the target's pixels under the control and handed to render;
// then it is copied to the control's place. It is marked current before
// render reads the control's items, so that a change another thread makes
// meanwhile marks it out of date again. Nothing for an empty control.
void DrawCached(MControl& control, HDC& target, const HDC& memory, BOOL current,
                const std::function<void(HDC memory, int width, int height)>& render);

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

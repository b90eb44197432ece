/*
 * Supplies the caption drawing and sibling lookup that button classes share. The functions keep no
 * state: colours, fonts and sizes come in as arguments, and the sibling list is read afresh on
 * each call.
 */
#include "ButtonLook.h"

#include "MControl.h"
#include "PaintManager.h"

namespace ButtonLook {

// Drops the alpha and swaps the byte order: 0xFF3CAF36 becomes RGB(0x3C, 0xAF, 0x36), stored as
// 0x0036AF3C.
COLORREF RgbOf(DWORD argb) { return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF); }

void CentreFormat(Gdiplus::StringFormat& format)
{
    format.SetFormatFlags(Gdiplus::StringFormatFlagsNoWrap | Gdiplus::StringFormatFlagsMeasureTrailingSpaces);
    format.SetAlignment(Gdiplus::StringAlignmentCenter);
    format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
}

void DrawCaptions(Gdiplus::Graphics& g, const Gdiplus::Font& font, const CString& text, const Gdiplus::Brush* brush,
                  int width, int height, const CRect& textBox)
{
    Gdiplus::StringFormat format;
    CentreFormat(format);
    Gdiplus::SolidBrush grey(Gdiplus::Color(0xFF808080));
    for (int i = 0; i < 4; ++i) {
        const int d = i == 2 ? 1 : 0;
        const CRect cell = textBox.IsRectEmpty() ? CRect(0, 0, width, height) : textBox;
        const Gdiplus::RectF box(static_cast<Gdiplus::REAL>(i * width + cell.left + d),
                                 static_cast<Gdiplus::REAL>(cell.top + d), static_cast<Gdiplus::REAL>(cell.Width()),
                                 static_cast<Gdiplus::REAL>(cell.Height()));
        g.DrawString(text, text.GetLength(), &font, box, &format, i == 3 ? &grey : brush);
    }
}

std::vector<MControl*> Siblings(MControl& button)
{
    // The class text is tested before the cast, so an MDialog parent goes to the manager's list
    // even if it were also a control. Without a parent, or without a manager when one is needed,
    // the list is empty.
    MObject* parent = button.GetParantObject();
    if (!parent) return {};
    if (!parent->IsClass(L"MDialog")) {
        if (auto* control = dynamic_cast<MControl*>(parent)) return control->GetControls();
    }
    PaintManager* manager = button.GetManager();
    if (!manager) return {};
    return manager->GetControls();
}

} // namespace ButtonLook

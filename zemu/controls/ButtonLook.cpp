#include "ButtonLook.h"

#include "MControl.h"
#include "PaintManager.h"

namespace ButtonLook {

HCURSOR Cursor(BOOL enabled)
{
    static const HCURSOR hand = LoadCursorW(nullptr, IDC_HAND);
    static const HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
    return enabled ? hand : arrow;
}

COLORREF RgbOf(DWORD argb) { return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF); }

void CentreFormat(Gdiplus::StringFormat& format)
{
    format.SetFormatFlags(Gdiplus::StringFormatFlagsNoWrap | Gdiplus::StringFormatFlagsMeasureTrailingSpaces);
    format.SetAlignment(Gdiplus::StringAlignmentCenter);
    format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
}

void DrawCaptions(Gdiplus::Graphics& g, const Gdiplus::Font& font, const CString& text, const Gdiplus::Brush* brush,
                  int width, int height)
{
    Gdiplus::StringFormat format;
    CentreFormat(format);
    Gdiplus::SolidBrush grey(Gdiplus::Color(0xFF808080));
    for (int i = 0; i < 4; ++i) {
        const int d = i == 2 ? 1 : 0;
        const Gdiplus::RectF box(static_cast<Gdiplus::REAL>(i * width + d), static_cast<Gdiplus::REAL>(d),
                                 static_cast<Gdiplus::REAL>(width), static_cast<Gdiplus::REAL>(height));
        g.DrawString(text, text.GetLength(), &font, box, &format, i == 3 ? &grey : brush);
    }
}

std::vector<MControl*> Siblings(MControl& button)
{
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

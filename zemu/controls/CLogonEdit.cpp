/*
 * Draws an edit field with an icon, a grey underline and a tip that stays visible: it stands in
 * the text area while the field is empty and moves to the top in smaller type once there is text.
 * Background, icon, line and tip are kept in a memory picture, rebuilt only when it is missing or
 * marked stale. The text itself is drawn over it on each paint.
 */
#include "CLogonEdit.h"

namespace {

const DWORD kOneLineStyle = 0x100080;
const int kFontSize = 16;
const DWORD kGrey = 0xFE898989;
const int kTipBoxHeight = 16;

} // namespace

CLogonEdit::CLogonEdit(MObject* parent, UINT id, CRect rect, const wchar_t* tip, BOOL visible, BOOL unused)
    : MRichEdit(parent, id, rect, tip, visible, unused)
{
    SetWinStyle(kOneLineStyle);
    m_nFontWidth = kFontSize;
    // The left padding of 50 keeps the text clear of the icon, which is drawn from x = 5.
    m_rcPadding = CRect(50, 16, 5, 5);
}

void CLogonEdit::SetControlRect(CRect rect)
{
    m_rect = rect;
    if (!m_pTwh) return;
    // Replaces the constructor's top padding of 16, which also shifts the tip box of an empty
    // field.
    m_rcPadding.top = 14;
    m_rcPadding.bottom = 5;
    LayOutText(rect, true);
}

BOOL CLogonEdit::OnControlMouseMove(UINT, CPoint) { return FALSE; }

CRect CLogonEdit::TipBox() const
{
    const int w = m_rect.Width();
    const int h = m_rect.Height();
    if (!m_strTitle.IsEmpty()) return CRect(2, 0, 2 + w - 60, kTipBoxHeight);
    // Centres the box between the paddings, one pixel lower: height 50 with paddings 14 and 5
    // gives (50 - 14 - 5 - 16) / 2 = 7, so the top is 7 + 14 + 1 = 22.
    const int top = (h - m_rcPadding.top - m_rcPadding.bottom - kTipBoxHeight) / 2 + m_rcPadding.top + 1;
    return CRect(m_rcPadding.left, top, m_rcPadding.left + w - 60, top + kTipBoxHeight);
}

float CLogonEdit::TipSize() const { return m_strTitle.IsEmpty() ? 14.0f : 9.0f; }

void CLogonEdit::DrawControl(HDC& dc, CRect clip)
{
    const int w = m_rect.Width();
    const int h = m_rect.Height();
    if (w <= 0 || h <= 0) return;
    if (!m_bUpdate || !m_hMemDC) {
        // The new picture starts as a copy of what the target already shows, so icon, line and tip
        // lie on the existing background.
        UpdateMemDC(dc, w, h);
        ::BitBlt(m_hMemDC, 0, 0, w, h, dc, m_rect.left, m_rect.top, SRCCOPY);
        Gdiplus::Graphics g(m_hMemDC);
        if (m_pIconImage)
            g.DrawImage(m_pIconImage, Gdiplus::Rect(5, 16, m_nIconWidth, m_nIconHeight), 0, 0, m_nIconWidth,
                        m_nIconHeight, Gdiplus::UnitPixel);
        Gdiplus::Pen line(Gdiplus::Color(kGrey), 1.0f);
        // Row h - 1 is the last one inside the picture.
        g.DrawLine(&line, 0, h - 1, w, h - 1);

        Gdiplus::FontFamily* family = m_strTip.IsEmpty() ? nullptr : GetFontFamily(m_strFontName);
        if (family) {
            Gdiplus::Font font(family, TipSize(), m_nFontStyle, Gdiplus::UnitPixel);
            g.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
            g.SetTextRenderingHint(Gdiplus::TextRenderingHintClearTypeGridFit);
            Gdiplus::StringFormat format(Gdiplus::StringFormatFlagsNoWrap |
                                         Gdiplus::StringFormatFlagsMeasureTrailingSpaces);
            format.SetAlignment(Gdiplus::StringAlignmentNear);
            format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
            const CRect box = TipBox();
            Gdiplus::SolidBrush grey{Gdiplus::Color(kGrey)};
            g.DrawString(m_strTip, m_strTip.GetLength(), &font,
                         Gdiplus::RectF(static_cast<float>(box.left), static_cast<float>(box.top),
                                        static_cast<float>(box.Width()), static_cast<float>(box.Height())),
                         &format, &grey);
        }
    }
    ::BitBlt(dc, m_rect.left, m_rect.top, w, h, m_hMemDC, 0, 0, SRCCOPY);
    // The text goes straight to the target after the copy, so the cached picture never contains
    // it.
    DrawServicesText(dc, clip);
}

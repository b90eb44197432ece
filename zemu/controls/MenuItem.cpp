/*
 * Draws one menu entry, either an icon with text or a separator, and turns a press and release
 * into a click message. The state is also the index of a frame in the cached bitmap: 0 normal, 1
 * hover, 2 pressed or checked, 3 disabled. Pointer handlers go through ChangeState, whose result
 * tells them whether the look changed, and the release handler uses that to decide on the click.
 */
#include "MenuItem.h"

#include <algorithm>

#include "MenuWnd.h"

namespace {

const DWORD kTextColour = 0xFFFFFFFF;
const DWORD kDisabledTextColour = 0xFE808080;

Gdiplus::StringAlignment LineAlignment(UINT vertical)
{
    // Centring wins if both bits are set. DT_TOP is zero and cannot be tested, so it is what
    // remains.
    if (vertical & DT_VCENTER) return Gdiplus::StringAlignmentCenter;
    if (vertical & DT_BOTTOM) return Gdiplus::StringAlignmentFar;
    return Gdiplus::StringAlignmentNear;
}

} // namespace

MenuItem::MenuItem(MObject* parent, UINT id, CRect rect, const wchar_t* title, BOOL visible, BOOL enabled)
    : MControlFont(parent, id, rect, title, visible, enabled, TRUE), m_nState(0), m_nCheck(0), m_bItemPressed(0),
      m_bSeparator(FALSE), m_pPopupMenu(nullptr), m_nTextIndent(30), m_nFrameWidth(0), m_strGroup(L"Menu Group"),
      m_dwHighlight(0xFFC95100), m_pHighlight(nullptr), m_nHighlightWidth(0), m_nHighlightHeight(0)
{
    m_uVAlignment = DT_VCENTER;
    m_nImageCount = 3;
}

MenuItem::~MenuItem()
{
    // The popup may have been closed already, so its window is checked before it is asked to
    // close.
    if (m_pPopupMenu && m_pPopupMenu->GetSafeHwnd() && ::IsWindow(m_pPopupMenu->GetSafeHwnd()))
        m_pPopupMenu->CloseWindow();
}

const wchar_t* MenuItem::GetClassNameW() { return L"MenuItem"; }

void MenuItem::SetHighlightImage(Gdiplus::Image* image, int width, int height)
{
    // The pointer is kept without taking ownership; the image must exist for as long as this item
    // may draw it.
    m_pHighlight = image;
    m_nHighlightWidth = width;
    m_nHighlightHeight = height;
}

BOOL MenuItem::ChangeState(int state)
{
    if (state == m_nState) return FALSE;
    m_nState = state;
    if (m_bVisible) UpdateControl(FALSE, FALSE);
    return TRUE;
}

int MenuItem::SetCheck(int) { return 0; }

void MenuItem::SetControlCheck(int check)
{
    m_nCheck = check;
    // A checked item shares state 2 with a pressed one and so shows the highlight.
    m_nState = check ? 2 : 0;
    if (m_bVisible) UpdateControl(FALSE, FALSE);
}

void MenuItem::SetControlEnabled(BOOL enabled)
{
    if (!enabled == !m_bEnabled) return;
    m_bEnabled = enabled;
    // Enabling again restores the checked look if the check is set.
    m_nState = enabled ? (m_nCheck ? 2 : 0) : 3;
    if (m_bVisible) UpdateControl(TRUE, FALSE);
}

BOOL MenuItem::OnControlMouseMove(UINT, CPoint pt)
{
    // During a press the state stays 2 even when the pointer leaves the item; the release decides
    // what follows.
    if (!m_bEnabled || m_bItemPressed) return FALSE;
    return ChangeState(m_rect.PtInRect(pt) ? 1 : 0);
}

BOOL MenuItem::OnControlLButtonDown(UINT, CPoint pt)
{
    if (!m_bEnabled || !m_rect.PtInRect(pt)) return FALSE;
    m_bItemPressed = 1;
    return ChangeState(2);
}

BOOL MenuItem::OnControlLButtonUp(UINT, CPoint pt)
{
    if (!m_bEnabled) return FALSE;
    const bool inside = m_rect.PtInRect(pt) != FALSE;
    m_bItemPressed = 0;
    // For an unchecked item a release without a press finds state 1 already set when hovered, so
    // nothing changes and no click is sent. Outside, a checked item returns to 2 and a plain one
    // to 0.
    if (!ChangeState(inside ? 1 : (m_nCheck ? 2 : 0))) return FALSE;
    // Pressed (2) to hover (1): the click.
    if (inside) SendMessageW(2, 0, 0);
    return TRUE;
}

void MenuItem::DrawControl(HDC& dc, CRect)
{
    const int w = m_rect.Width();
    const int h = m_rect.Height();
    if (w <= 0 || h <= 0) return;
    const int frames = m_bSeparator ? 1 : 4;
    if (!m_bUpdate || !m_hMemDC) {
        UpdateMemDC(dc, frames * w, h);
        Gdiplus::Graphics g(m_hMemDC);
        const int iconCount = std::max(1, m_nImageCount);
        // The icon frames lie side by side: 48 wide with 3 frames gives 16 each.
        const int iconW = m_pImage ? static_cast<int>(m_pImage->GetWidth()) / iconCount : 0;
        const int iconH = m_pImage ? static_cast<int>(m_pImage->GetHeight()) : 0;
        Gdiplus::SolidBrush highlight{Gdiplus::Color(m_dwHighlight)};
        for (int k = 0; k < frames; ++k) {
            const int x = k * w;
            ::BitBlt(m_hMemDC, x, 0, w, h, dc, m_rect.left, m_rect.top, SRCCOPY);
            if (k == 1 || k == 2) {
                // The highlight is inset on both sides: a width of 200 and a frame width of 2
                // leave 196.
                const Gdiplus::Rect band(x + m_nFrameWidth, 0, w - 2 * m_nFrameWidth, h);
                if (m_pHighlight)
                    g.DrawImage(m_pHighlight, band, 0, 0, m_nHighlightWidth, m_nHighlightHeight, Gdiplus::UnitPixel);
                else
                    g.FillRectangle(&highlight, band);
            }
            if (m_bSeparator) {
                if (m_pImage) {
                    const int ih = static_cast<int>(m_pImage->GetHeight());
                    Gdiplus::TextureBrush tile(m_pImage);
                    // A texture brush tiles from the bitmap's origin, so it is moved to the line's
                    // corner; otherwise the pattern would start partway through the image.
                    tile.TranslateTransform(static_cast<Gdiplus::REAL>(x), static_cast<Gdiplus::REAL>((h - ih) / 2));
                    g.FillRectangle(&tile, x, (h - ih) / 2, w - 2 * m_nFrameWidth, ih);
                }
            } else if (m_pImage && iconW > 0) {
                // With three icon frames the disabled frame, k = 3, has no picture of its own and
                // falls back to the first.
                const int frame = k < iconCount ? k : 0;
                // Centres the icon in the space before the text: an indent of 30 and a width of 16
                // leave 7 on the left.
                g.DrawImage(m_pImage, Gdiplus::Rect(x + (m_nTextIndent - iconW) / 2, (h - iconH) / 2, iconW, iconH),
                            frame * iconW, 0, iconW, iconH, Gdiplus::UnitPixel);
            }
        }
        // An empty title or a font family that cannot be found leaves the frames without text.
        Gdiplus::FontFamily* family = m_strTitle.IsEmpty() ? nullptr : GetFontFamily(m_strFontName);
        if (family) {
            Gdiplus::Font font(family, static_cast<Gdiplus::REAL>(m_nFontWidth), m_nFontStyle, Gdiplus::UnitPixel);
            g.SetTextRenderingHint(Gdiplus::TextRenderingHintClearTypeGridFit);
            Gdiplus::StringFormat format(Gdiplus::StringFormatFlagsNoWrap |
                                         Gdiplus::StringFormatFlagsMeasureTrailingSpaces);
            format.SetAlignment(Gdiplus::StringAlignmentNear);
            format.SetLineAlignment(LineAlignment(m_uVAlignment));
            Gdiplus::SolidBrush normal{Gdiplus::Color(kTextColour)};
            Gdiplus::SolidBrush grey{Gdiplus::Color(kDisabledTextColour)};
            for (int k = 0; k < frames; ++k) {
                // The box loses the indent from its width too, so it ends at the frame's right
                // edge and not in the next frame.
                const Gdiplus::RectF box(static_cast<Gdiplus::REAL>(k * w + m_nTextIndent), 0.0f,
                                         static_cast<Gdiplus::REAL>(w - m_nTextIndent), static_cast<Gdiplus::REAL>(h));
                g.DrawString(m_strTitle, m_strTitle.GetLength(), &font, box, &format, k == 3 ? &grey : &normal);
            }
        }
    }
    // A separator has its one frame whatever the pointer does.
    const int shown = std::min(m_nState, frames - 1);
    ::BitBlt(dc, m_rect.left, m_rect.top, w, h, m_hMemDC, shown * w, 0, SRCCOPY);
}

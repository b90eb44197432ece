/*
 * Shows a title in one or several lines, drawn from a cached bitmap. The text setters compare
 * their arguments with the stored values and ask for a repaint only on a difference. With a scroll
 * strip enabled, resizing also docks the child with ID 1 along the right edge.
 */
#include "MText.h"

#include "MRender.h"

namespace {

// DrawText format bits of the two layouts.
const UINT kSingleLine = DT_SINGLELINE | DT_WORD_ELLIPSIS;
// Breaks lines between words; DT_EDITCONTROL also leaves out a last line that would be only partly
// visible.
const UINT kMultiLine = DT_WORDBREAK | DT_EDITCONTROL;

COLORREF GdiColour(DWORD argb)
{
    // GDI keeps red in the lowest byte and has no alpha here, so 0xFFED801B becomes 0x001B80ED.
    return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
}

} // namespace

MText::MText(MObject* parent, UINT id, CRect rect, const wchar_t* title, BOOL visible)
    : MControlFont(parent, id, rect, title, visible, TRUE, TRUE), m_bScrollStrip(0), m_nStripWidth(8),
      m_bVCenter(0), m_bTextBack(0), m_dwBackColor(0xFF008000), m_dwSecondColor(0xFF505050),
      m_dwMarkColor(0xFFED801B), m_nMarkValue(0), m_nVirtualHeight(0), m_nReserved(0), m_bMultiLine(0),
      m_bShadow(0)
{
}

MText::~MText() = default;

LRESULT MText::OnBaseMessage(UINT id, UINT code, WPARAM wParam, LPARAM lParam)
{
    OnMessage(id, code, wParam, lParam);
    return 0;
}

LRESULT MText::OnMessage(UINT id, UINT code, WPARAM, LPARAM)
{
    // ID 1 is the child that SetControlRect docks as the strip.
    if (id == 1 && code == 8) Repaint();
    return 0;
}

void MText::Repaint()
{
    if (m_bVisible) UpdateControl(TRUE, FALSE);
}

void MText::SetControlRect(CRect rect)
{
    m_rect = rect;
    if (!m_bScrollStrip) return;
    // With a right edge of 200 and a strip width of 8, the strip covers 192 to 200.
    const CRect strip(rect.right - m_nStripWidth, rect.top, rect.right, rect.bottom);
    // The loop runs over a copy of the child list, so membership is checked again before each
    // child is touched.
    for (MControl* c : Snapshot(m_controls, m_csControl)) {
        if (!Contains(m_controls, m_csControl, c) || c->GetControlID() != 1) continue;
        CRect both;
        // Taken before the move, so the update covers the old place as well as the new one.
        both.UnionRect(c->GetRect(), strip);
        c->SetControlRect(strip);
        if (m_pParent) m_pParent->OnControlUpdate(both, TRUE, c);
    }
}

BOOL MText::OnControlScroll(int, UINT, CPoint) { return TRUE; }

void MText::EnableTextBack(int back, DWORD argb)
{
    if (!back == !m_bTextBack) return;
    m_bTextBack = back;
    m_dwBackColor = argb;
    Repaint();
}

void MText::SetMarkText(const wchar_t* text)
{
    // Null is ignored; an empty string clears the mark.
    if (!text || m_strMark == text) return;
    m_strMark = text;
    Repaint();
}

void MText::SetMarkText(const wchar_t* text, DWORD argb, int value)
{
    if (!text || (m_strMark == text && m_dwMarkColor == argb && m_nMarkValue == value)) return;
    m_strMark = text;
    m_dwMarkColor = argb;
    m_nMarkValue = value;
    Repaint();
}

void MText::SetMarkText(const wchar_t* title, const wchar_t* text, DWORD argb, int value)
{
    if (!title || !text) return;
    if (m_strTitle == title && m_strMark == text && m_dwMarkColor == argb && m_nMarkValue == value) return;
    ClearGDIFont();
    SetControlTitle(title);
    m_strMark = text;
    m_dwMarkColor = argb;
    m_nMarkValue = value;
    Repaint();
}

void MText::SetTitleMarkText(const wchar_t* title, const wchar_t* text, int)
{
    if (!title || !text || (m_strTitle == title && m_strMark == text)) return;
    ClearGDIFont();
    SetControlTitle(title);
    m_strMark = text;
    Repaint();
}

void MText::DrawControl(HDC& dc, CRect)
{
    const int w = m_rect.Width();
    const int h = m_rect.Height();
    if (w <= 0 || h <= 0) return;
    if (!m_bUpdate || !m_hMemDC) {
        m_nVirtualHeight = 0;
        UpdateMemDC(dc, w, h);
        // The bitmap needs a background of its own: either the solid colour or a copy of what is
        // already painted behind the control.
        if (m_bTextBack) {
            Gdiplus::Graphics g(m_hMemDC);
            Gdiplus::SolidBrush back{Gdiplus::Color(m_dwBackColor)};
            g.FillRectangle(&back, 0, 0, w, h);
        } else {
            ::BitBlt(m_hMemDC, 0, 0, w, h, dc, m_rect.left, m_rect.top, SRCCOPY);
        }
        const UINT format = m_uAlignment | m_uVAlignment | (m_bMultiLine ? kMultiLine : kSingleLine);
        MRender::DrawTextW(m_hMemDC, CRect(0, 0, w, h), m_strTitle, GdiColour(m_dwTextColor), GetGDIFont(), format);
    }
    ::BitBlt(dc, m_rect.left, m_rect.top, w, h, m_hMemDC, 0, 0, SRCCOPY);
}

/*
 * Paints a colour field with four looks and reports presses and releases on it. The mouse handlers
 * move m_nState between 0, 1 and 2, disabling sets 3, and DrawControl uses that number to pick a
 * cell from a memory bitmap holding all four side by side.
 */
#include "CColorCombo.h"

CColorCombo::CColorCombo(MObject* parent, UINT id, CRect rect, BOOL visible, BOOL enabled)
    : MControlFont(parent, id, rect, L"", visible, enabled, TRUE), m_dwAreaColor(0xFEFFFF00), m_nState(0),
      m_bOpen(false)
{
}

BOOL CColorCombo::ChangeState(int state)
{
    if (state == m_nState) return FALSE;
    m_nState = state;
    if (m_bVisible) UpdateControl(FALSE, FALSE);
    return TRUE;
}

void CColorCombo::SetAreaColor(Gdiplus::Color colour)
{
    m_dwAreaColor = colour.GetValue();
    if (m_bVisible) UpdateControl(TRUE, FALSE);
}

void CColorCombo::SetControlEnabled(BOOL enabled)
{
    if (!enabled == !m_bEnabled) return;
    m_bEnabled = enabled;
    m_nState = enabled ? 0 : 3;
    if (m_bVisible) UpdateControl(TRUE, FALSE);
}

BOOL CColorCombo::OnControlMouseMove(UINT, CPoint pt)
{
    // The pressed look is not replaced by pointer movement.
    if (!m_bEnabled || m_nState == 2) return FALSE;
    return ChangeState(m_rect.PtInRect(pt) ? 1 : 0);
}

BOOL CColorCombo::OnControlLButtonDown(UINT, CPoint pt)
{
    if (!m_bEnabled || !m_rect.PtInRect(pt)) return FALSE;
    const BOOL changed = ChangeState(2);
    // Code 1 goes out even if the look was already 2; the return value tells only whether the look
    // changed.
    SendMessageW(1, 0, 0);
    return changed;
}

BOOL CColorCombo::OnControlLButtonUp(UINT, CPoint pt)
{
    if (!m_bEnabled || !m_rect.PtInRect(pt)) return FALSE;
    const BOOL changed = ChangeState(1);
    SendMessageW(2, 0, 0);
    return changed;
}

void CColorCombo::DrawControl(HDC& dc, CRect)
{
    const int w = m_rect.Width();
    const int h = m_rect.Height();
    if (w <= 0 || h <= 0) return;
    // The cells are rebuilt only when marked stale or not yet made; otherwise the final copy is
    // enough.
    if (!m_bUpdate || !m_hMemDC) {
        UpdateMemDC(dc, 4 * w, h);
        Gdiplus::Graphics g(m_hMemDC);
        g.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
        Gdiplus::SolidBrush area{Gdiplus::Color(m_dwAreaColor)};
        Gdiplus::Pen outline{Gdiplus::Color(0xFE050505)};
        Gdiplus::Pen disabledOutline{Gdiplus::Color(0xFE808080)};
        Gdiplus::Pen cross{Gdiplus::Color(0xFEFF0000)};
        for (int i = 0; i < 4; ++i) {
            ::BitBlt(m_hMemDC, i * w, 0, w, h, dc, m_rect.left, m_rect.top, SRCCOPY);
            // The area colour goes over a copy of what lies behind the control, so a colour with
            // partial alpha blends with that background.
            g.FillRectangle(&area, i * w, 0, w, h);
            g.DrawRectangle(i == 3 ? &disabledOutline : &outline, i * w, 0, w - 1, h - 1);
        }
        // Only the disabled cell gets the diagonal, from its bottom left to its top right corner.
        g.DrawLine(&cross, 3 * w, h, 4 * w, 0);
    }
    ::BitBlt(dc, m_rect.left, m_rect.top, w, h, m_hMemDC, m_nState * w, 0, SRCCOPY);
}

/*
 * Draws a single picture that shows its title in a balloon while the pointer is over it. Mouse
 * moves show and hide the balloon through the paint manager, with the control's ID passed along as
 * its owner.
 */
#include "CHelpButton.h"

#include "PaintManager.h"
#include "PictureShowMode.h"

CHelpButton::CHelpButton(MObject* parent, UINT id, CRect rect, const wchar_t* title, BOOL visible, BOOL enabled)
    : MCellControl(parent, id, rect, title, visible, enabled, TRUE)
{
    m_nImageCount = 1;
    SetCursorEx(L"hand");
}

void CHelpButton::SetControlEnabled(BOOL enabled)
{
    // Only the flag changes, without a repaint, since the one picture serves both states.
    m_bEnabled = enabled;
}

BOOL CHelpButton::OnControlMouseMove(UINT, CPoint pt)
{
    if (!m_bEnabled || m_strTitle.IsEmpty() || !m_pManager) return FALSE;
    const int owner = static_cast<int>(m_nID);
    if (!m_rect.PtInRect(pt)) {
        m_pManager->ShowAirBladder(SW_HIDE, owner);
        return FALSE;
    }
    // The anchor starts 25 pixels below the control's top edge in window coordinates, and is
    // converted to screen coordinates when there is a paint window.
    POINT anchor = {m_rect.left, m_rect.top + 25};
    if (HWND window = m_pManager->GetPaintWnd()) ::ClientToScreen(window, &anchor);
    m_pManager->SetAirBladderMsg(m_strTitle, anchor, 5, 2);
    m_pManager->ShowAirBladder(SW_SHOW, owner);
    return TRUE;
}

void CHelpButton::DrawControl(HDC& dc, CRect)
{
    DrawCells(dc, 1, Cells::SideBySide, 0, [this](HDC cells, int width, int height) {
        if (!m_pImage) return;
        Gdiplus::Graphics g(cells);
        PictureShowMode::DrawStretched(g, m_pImage, CRect(0, 0, width, height));
    });
}

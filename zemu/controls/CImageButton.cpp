/*
 * Draws a four-state picture button that can show its title in a balloon at its side. The base
 * class follows the pointer, and when it reports a move as handled, SetAirBladderInfo shows or
 * hides the balloon to match the new state.
 */
#include "CImageButton.h"

#include "MWindow.h"

CImageButton::CImageButton(MObject* parent, UINT id, CRect rect, const wchar_t* title, BOOL visible,
                           BOOL enabled)
    : MButton(parent, id, rect, title, visible, enabled), m_nAirBladderMode(0)
{
}

BOOL CImageButton::OnControlMouseMove(UINT flags, CPoint pt)
{
    if (!MButton::OnControlMouseMove(flags, pt)) return FALSE;
    SetAirBladderInfo();
    return TRUE;
}

void CImageButton::SetAirBladderInfo()
{
    if (m_nAirBladderMode == 0 || m_strTitle.IsEmpty() || !m_pManager) return;
    MWindow* balloon = m_pManager->GetAirBladder();
    // Only state 1 shows the balloon. It may not have been created yet, hence the null check
    // before hiding.
    if (m_nState != 1) {
        if (balloon) balloon->ShowWindow(SW_HIDE);
        return;
    }
    POINT anchor;
    anchor.y = m_rect.top + m_rect.Height() / 2;
    // For a control from 10 to 60 across and 20 to 44 down, mode 1 anchors at (60, 32) and mode 2
    // at (10, 32).
    anchor.x = m_nAirBladderMode == 1 ? m_rect.right : (m_nAirBladderMode == 2 ? m_rect.left : 0);
    if (HWND hwnd = m_pManager->GetPaintWnd()) ::ClientToScreen(hwnd, &anchor);
    m_pManager->SetAirBladderMsg(m_strTitle, anchor, 5, m_nAirBladderMode);
    // The balloon exists from the first request on.
    if (MWindow* shown = m_pManager->GetAirBladder()) shown->ShowWindow(SW_SHOW);
}

void CImageButton::DrawControl(HDC& dc, CRect)
{
    DrawCells(dc, 4, Cells::SideBySide, m_nState, [this](HDC cells, int width, int height) {
        Gdiplus::Graphics g(cells);
        for (int i = 0; i < 4; ++i) {
            // Frames at their natural size, at the cell's top-left corner.
            if (m_pImage)
                g.DrawImage(m_pImage, Gdiplus::Rect(i * width, 0, m_nImageWidth, m_nImageHeight),
                            m_nImageWidth * i, 0, m_nImageWidth, m_nImageHeight, Gdiplus::UnitPixel);
            // One icon picture serves all four cells, so the source offset stays 0. It sits 2
            // right of and 4 above the centre: cell width 40 and icon width 16 give 12 + 2 = 14.
            if (m_pIcon)
                g.DrawImage(m_pIcon,
                            Gdiplus::Rect(i * width + (width - m_nIconWidth) / 2 + 2, (height - m_nIconHeight) / 2 - 4,
                                          m_nIconWidth, m_nIconHeight),
                            0, 0, m_nIconWidth, m_nIconHeight, Gdiplus::UnitPixel);
        }
    });
}

/*
 * Draws and drives a two-state box with a caption. The mouse and key handlers settle m_nCheck,
 * choose one of eight cells through CellFor and ask for a repaint; DrawControl paints the cells
 * and passes m_nState as the one to show. A mouse click reports code 2 and a key toggle code 7,
 * while SetCheck sends no message of its own.
 */
#include "CCheckButton.h"

#include "ButtonLook.h"
#include "MRender.h"
#include "PaintManager.h"

CCheckButton::CCheckButton(MObject* parent, UINT id, CRect rect, const wchar_t* title, BOOL visible, BOOL enabled)
    : MCellControl(parent, id, rect, title, visible, enabled, TRUE), m_nCheck(0), m_bPressing(0), m_bKeyboard(0)
{
    m_bTabStop = TRUE;
    m_uVAlignment = DT_VCENTER;
    m_nImageCount = 8;
    SetCursorEx(L"hand");
}

BOOL CCheckButton::SetImage(const wchar_t* file, int frames)
{
    // The image is registered with the paint manager, so a box that has no manager yet refuses it
    // with FALSE.
    return m_pManager ? TakeCachedImage(m_pManager->AddImgResInfo(file, frames), frames) : FALSE;
}

BOOL CCheckButton::SetImage(UINT id, CString type, int frames)
{
    return m_pManager ? TakeCachedImage(m_pManager->AddImgResInfo(id, type, frames, TRUE), frames) : FALSE;
}

int CCheckButton::SetCheck(int check)
{
    // A disabled box keeps its tick, and the caller gets the unchanged value back. Otherwise a
    // nonzero argument is stored as 1.
    if (!m_bEnabled) return m_nCheck;
    const int old = m_nCheck;
    m_nCheck = check ? 1 : 0;
    m_nState = CellFor(0);
    if (old != m_nCheck) UpdateControl(FALSE, FALSE);
    return m_nCheck;
}

BOOL CCheckButton::SetControlFocus(BOOL focus)
{
    MCellControl::SetControlFocus(focus);
    // A box that lost the focus while hidden or disabled must not keep
    // taking the space bar once it shows again.
    if (!focus) m_bKeyboard = 0;
    if (!m_bVisible || !m_bEnabled) return FALSE;
    m_bKeyboard = focus ? 1 : 0;
    UpdateControl(TRUE, FALSE);
    return TRUE;
}

void CCheckButton::SetControlEnabled(BOOL enabled)
{
    // Both sides are negated so that different nonzero values count as the same enabled state.
    if (!enabled == !m_bEnabled) return;
    m_bEnabled = enabled;
    m_nState = CellFor(enabled ? 0 : 3);
    UpdateControl(FALSE, FALSE);
}

BOOL CCheckButton::OnControlMouseMove(UINT, CPoint pt)
{
    // While the button is held, the pressed cell stays even if the pointer leaves the box.
    if (!m_bEnabled || m_bPressing) return FALSE;
    return ChangeState(CellFor(m_rect.PtInRect(pt) ? 1 : 0));
}

BOOL CCheckButton::OnControlLButtonDown(UINT, CPoint pt)
{
    if (!m_bEnabled || !m_rect.PtInRect(pt)) return FALSE;
    m_bPressing = 1;
    return ChangeState(CellFor(2));
}

BOOL CCheckButton::OnControlLButtonUp(UINT, CPoint pt)
{
    if (!m_bEnabled) return FALSE;
    const int old = m_nState;
    const bool inside = m_rect.PtInRect(pt) != FALSE;
    // The toggle comes before the cell is chosen, so the cell is picked with the new tick in
    // place. A release outside ends the press without toggling.
    if (inside && m_bPressing) OnClicked();
    m_bPressing = 0;
    m_nState = CellFor(inside ? 1 : 0);
    if (old == m_nState) return FALSE;
    UpdateControl(FALSE, FALSE);
    return TRUE;
}

void CCheckButton::OnClicked()
{
    m_nCheck = m_nCheck ? 0 : 1;
    SendMessageW(2, 0, 0);
}

LPARAM CCheckButton::OnKeyToggle()
{
    SetCheck(!m_nCheck);
    return m_nCheck;
}

BOOL CCheckButton::OnControlKeyDown(UINT key, UINT repeat, UINT modifiers)
{
    // A disabled box takes no keys.
    if (!m_bEnabled) return FALSE;
    const bool space = m_bKeyboard && key == VK_SPACE && modifiers == 0;
    // The space bar counts only with the keyboard focus and no modifiers; for other keys the base
    // class decides. Both ways end in the same toggle, with the new tick sent as the message's
    // last argument.
    if (!space && !MCellControl::OnControlKeyDown(key, repeat, modifiers)) return FALSE;
    SendMessageW(7, 0, OnKeyToggle());
    return TRUE;
}

void CCheckButton::DrawControl(HDC& dc, CRect)
{
    DrawCells(dc, 8, Cells::SideBySide, m_nState, [this](HDC cells, int width, int height) {
        // Centres the image in the cell's height: a 16 pixel image in a 30 pixel cell starts at 7.
        const int top = (height - m_nImageHeight) / 2;
        if (m_pImage) {
            Gdiplus::Graphics g(cells);
            for (int i = 0; i < 8; ++i)
                g.DrawImage(m_pImage, Gdiplus::Rect(i * width, top, m_nImageWidth, m_nImageHeight), m_nImageWidth * i,
                            0, m_nImageWidth, m_nImageHeight, Gdiplus::UnitPixel);
        }
        if (m_strTitle.IsEmpty()) return;
        const COLORREF text = ButtonLook::RgbOf(m_dwTextColor);
        // Without a box image the caption keeps the whole height.
        const int textTop = m_pImage ? top : 0;
        const int textBottom = m_pImage ? top + m_nImageHeight : height;
        for (int i = 0; i < 8; ++i) {
            // The caption starts 8 pixels right of the image: with cells 100 wide and an image 16
            // wide, cell 1 has text from 124 to 200.
            const CRect box(i * width + m_nImageWidth + 8, textTop, (i + 1) * width, textBottom);
            MRender::DrawTextW(cells, box, m_strTitle, (i == 3 || i == 7) ? RGB(128, 128, 128) : text, GetGDIFont(),
                               m_uAlignment | m_uVAlignment | DT_SINGLELINE | DT_WORD_ELLIPSIS);
        }
    });
}

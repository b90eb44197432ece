/*
 * Shows a colour or picture as a button that can stay selected within a group. SetCheck and a
 * mouse press clear the other members through ResetGroupCheck, while SetControlCheck changes this
 * button alone. DrawControl paints four cells that differ in their frames.
 */
#include "CColorButton.h"

#include "ButtonLook.h"
#include "MRender.h"
#include "PictureShowMode.h"

CColorButton::CColorButton(MObject* parent, UINT id, CRect rect, BOOL visible, BOOL enabled)
    : CPushButton(parent, id, rect, L"", visible, enabled, 0), m_dwColor(0xFFFFFF), m_nCheck(0), m_bBorder(false)
{
}

const wchar_t* CColorButton::GetClassNameW() { return L"ColorButton"; }

void CColorButton::SetColor(DWORD colour)
{
    if (colour == m_dwColor) return;
    m_dwColor = colour;
    UpdateControl(TRUE, FALSE);
}

int CColorButton::SetCheck(int check)
{
    if (!m_bEnabled) return m_nCheck;
    const int old = m_nCheck;
    m_nCheck = check ? 1 : 0;
    m_nState = m_nCheck ? 2 : 0;
    if (old != m_nCheck) {
        ResetGroupCheck();
        UpdateControl(FALSE, FALSE);
    }
    return m_nCheck;
}

// Unlike SetCheck, this also works on a disabled button, leaves the group alone and repaints even
// when the value stays the same.
void CColorButton::SetControlCheck(int check)
{
    m_nCheck = check ? 1 : 0;
    m_nState = m_nCheck ? 2 : 0;
    UpdateControl(FALSE, FALSE);
}

int CColorButton::ResetGroupCheck()
{
    // Hidden and disabled members keep their check. The fields are written directly, because
    // calling SetCheck on a member would start another group reset from there.
    return ButtonLook::ResetGroup(*this, false, [](CColorButton& other) {
        other.m_nCheck = 0;
        other.m_nState = 0;
    });
}

BOOL CColorButton::OnControlLButtonDown(UINT flags, CPoint pt)
{
    if (!m_bEnabled || !m_rect.PtInRect(pt)) return FALSE;
    // Selected (and the group cleared) before the press is reported.
    m_nCheck = 1;
    ResetGroupCheck();
    return CPushButton::OnControlLButtonDown(flags, pt);
}

void CColorButton::DrawControl(HDC& dc, CRect)
{
    // A checked button shows cell 2 whatever the mouse has done to m_nState.
    DrawCells(dc, 4, Cells::SideBySide, m_nCheck ? 2 : m_nState, [this](HDC cells, int width, int height) {
        // The colour is used as a GDI colour with red in the low byte, so 0x0000FF fills red; the
        // mask drops the top byte.
        if (!m_pImage) MRender::FillSolidRect(cells, 0, 0, 4 * width, height, m_dwColor & 0xFFFFFF);
        Gdiplus::Graphics g(cells);
        Gdiplus::Pen border{Gdiplus::Color(0xFF595959), 1.0f};
        Gdiplus::Pen green{Gdiplus::Color(0xFF3CAF36), 1.0f};
        Gdiplus::Pen grey{Gdiplus::Color(0xFF808080), 1.0f};
        for (int i = 0; i < 4; ++i) {
            const int left = i * width;
            if (m_pImage) PictureShowMode::DrawStretched(g, m_pImage, CRect(left, 0, left + width, height));
            if (m_bBorder) g.DrawRectangle(&border, left, 0, width - 1, height - 1);
            if (i == 1 || i == 2) g.DrawRectangle(&green, left, 0, width - 1, height - 1);
            if (i == 3) g.DrawRectangle(&grey, left, 0, width - 1, height - 1);
        }
    });
}

/*
 * Draws a button as its title alone, in a colour that depends on its state. DrawControl prepares
 * one cell for each of four states, and a mouse release may run the click.
 */
#include "CTextButton.h"

#include "ButtonLook.h"
#include "MRender.h"

CTextButton::CTextButton(MObject* parent, UINT id, CRect rect, const wchar_t* title, BOOL visible, BOOL enabled)
    : CPushButton(parent, id, rect, title, visible, enabled, 0), m_dwHoverColor(0xFEFEDB00),
      m_dwPressedColor(0xFEA0A0A0), m_dwDisabledColor(0xFE808080)
{
    SetTextColor(Gdiplus::Color(0xFECCCCCC));
}

void CTextButton::SetTextButtonColor(Gdiplus::Color normal, Gdiplus::Color hover, Gdiplus::Color pressed,
                                     Gdiplus::Color disabled)
{
    SetTextColor(normal);
    m_dwHoverColor = hover.GetValue();
    m_dwPressedColor = pressed.GetValue();
    m_dwDisabledColor = disabled.GetValue();
}

BOOL CTextButton::OnControlLButtonUp(UINT, CPoint pt)
{
    if (!m_bEnabled) return FALSE;
    const bool inside = m_rect.PtInRect(pt) != FALSE;
    // A release clicks only inside the button and from state 2, the pressed one; afterwards the
    // look is hover inside, normal outside.
    if (inside && m_nState == 2) OnClick();
    return ChangeState(inside ? 1 : 0);
}

void CTextButton::DrawControl(HDC& dc, CRect)
{
    DrawCells(dc, 4, Cells::SideBySide, m_nState, [this](HDC cells, int width, int height) {
        // The order must follow the cell numbers that m_nState selects: 0 normal, 1 hover, 2
        // pressed, 3 disabled.
        const DWORD colours[4] = {m_dwTextColor, m_dwHoverColor, m_dwPressedColor, m_dwDisabledColor};
        for (int i = 0; i < 4; ++i)
            MRender::DrawTextW(cells, CRect(i * width, 0, (i + 1) * width, height), m_strTitle, ButtonLook::RgbOf(colours[i]),
                               GetGDIFont(), DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_WORD_ELLIPSIS);
    });
}

/*
 * Keeps a check that a click or key can set but not clear, and clears the others in its group.
 * SetControlCheck changes this button alone.
 */
#include "CRadioButton.h"

#include "ButtonLook.h"

CRadioButton::CRadioButton(MObject* parent, UINT id, CRect rect, const wchar_t* title, BOOL visible, BOOL enabled)
    : CCheckButton(parent, id, rect, title, visible, enabled)
{
}

const wchar_t* CRadioButton::GetClassNameW() { return L"RadioButton"; }

int CRadioButton::SetCheck(int check)
{
    const int old = m_nCheck;
    m_nCheck = check ? 1 : 0;
    m_nState = CellFor(0);
    // The cell is refreshed even without a change, but group and repaint are skipped.
    if (old == m_nCheck) return m_nCheck;
    ResetGroupCheck();
    UpdateControl(FALSE, FALSE);
    return m_nCheck;
}

void CRadioButton::SetControlCheck(int check)
{
    m_nCheck = check ? 1 : 0;
    m_nState = CellFor(0);
    UpdateControl(FALSE, FALSE);
}

int CRadioButton::ResetGroupCheck()
{
    return ButtonLook::ResetGroup(*this, true, [](CRadioButton& other) {
        other.m_nCheck = 0;
        other.m_nState = 0;
    });
}

void CRadioButton::OnClicked()
{
    m_nCheck = 1;
    // The group is cleared before the message, so its handler sees the final choice.
    ResetGroupCheck();
    SendMessageW(2, 0, 0);
}

LPARAM CRadioButton::OnKeyToggle()
{
    const int was = m_nCheck;
    m_nCheck = 1;
    m_nState = 4;
    if (!was) {
        ResetGroupCheck();
        UpdateControl(FALSE, FALSE);
    }
    return 1;
}

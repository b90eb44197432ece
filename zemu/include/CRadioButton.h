#pragma once

// A radio button: the check box's look, but a click or the space bar checks
// it (never unchecks it) and unchecks the other radio buttons of its group:
// those with the same group name (exact; the empty name is a group too)
// among the parent's children, or, for a button placed directly on a
// dialog, among the dialog's root controls.
//
// Notifications to the parent: 2 at a click (the button already checked); 7
// with lParam 1 at the space bar or the hot key. Setting the check from code
// sends nothing.

#include <windows.h>

#include "CCheckButton.h"
#include "CRect.h"
#include "CString.h"
#include "ZemuExport.h"

class ZEMU_API CRadioButton : public CCheckButton
{
public:
    CRadioButton(MObject* parent, UINT id, CRect rect, const wchar_t* title, BOOL visible, BOOL enabled);

    const wchar_t* GetClassNameW() override;

    // Checking unchecks the group; setting the current check does nothing.
    // Disabled buttons take it too. Answers the check.
    int SetCheck(int check);
    // Sets the check and the look only; the group is not touched.
    void SetControlCheck(int check);
    // Unchecks the other members of the group, hidden and disabled ones too;
    // 0 without a parent.
    int ResetGroupCheck();
    void SetGroupName(const wchar_t* name) { m_strGroupName = name ? name : L""; }
    CString GetGroupName() const { return m_strGroupName; }

protected:
    void OnClicked() override;
    LPARAM OnKeyToggle() override;

private:
    CString m_strGroupName;
};

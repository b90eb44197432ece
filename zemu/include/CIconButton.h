#pragma once

// A skinned button with a caption that grows by two pixels in the hover,
// pressed and disabled looks. A click selects it within its group (the same
// group name, exact; visible and enabled buttons only) among its parent's
// children, or among the dialog's root controls for a button placed
// directly on a dialog. A selected button shows the hover look, a checked
// one the disabled cell. While the pointer is over it, it can show a key tip
// (a title and two lines) above its top edge.
//
// Notifications to the parent: 1 at a press inside, 2 at every release
// inside (after selecting it).

#include <windows.h>

#include "CPushButton.h"
#include "CRect.h"
#include "CString.h"
#include "ZemuExport.h"

class CKeyboardTips;

class ZEMU_API CIconButton : public CPushButton
{
public:
    CIconButton(MObject* parent, UINT id, CRect rect, const wchar_t* title, BOOL visible, BOOL enabled);
    // Destroys the key tip window and deletes it.
    ~CIconButton() override;

    const wchar_t* GetClassNameW() override;
    void DrawControl(HDC& dc, CRect clip) override;
    BOOL OnControlMouseMove(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonDown(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonUp(UINT flags, CPoint pt) override;

    void SetGroupName(const wchar_t* name) { m_strGroupName = name ? name : L""; }
    CString GetGroupName() const { return m_strGroupName; }
    // Whether the key tip is used at all; off at construction.
    void SetShowTips(bool show) { m_bShowTips = show; }
    int GetCheck() const { return m_nCheck; }
    BOOL IsSelected() const { return m_bSelected; }
    // Sets the check (a checked button shows the disabled cell) and clears
    // the selection and the look; repaints. 1.
    int SetCheck(int check);
    // Clears the selection and the look (the argument is not used); 1.
    int SetDownState(int state);
    // Selects or deselects without touching the group.
    void SetControlCheck(int check);
    int ResetGroupCheck();
    // The key tip's texts.
    void SetTips(CString title, CString line1, CString line2);
    // Shows the key tip above the button, or hides it; the window is made on
    // the first showing.
    void SetTips(bool show);
    CKeyboardTips* GetTipsWindow() const { return m_pTips; }

    // The point the key tip stands on, below the middle of the top edge.
    static const int kTipDrop = 10;

private:
    int m_nCheck;
    BOOL m_bSelected;
    CString m_strGroupName;
    bool m_bShowTips;
    CString m_strTipTitle;
    CString m_strTipLine1;
    CString m_strTipLine2;
    CKeyboardTips* m_pTips;
};

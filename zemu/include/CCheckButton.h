#pragma once

// A check box: a small box image of eight frames beside the caption. The
// cell shown is 4 x check + look (look 0 normal, 1 hover, 2 pressed, 3
// disabled), so cells 0 to 3 are unchecked and 4 to 7 checked. A click
// toggles it; so does the space bar while it holds the keyboard focus. The
// hand shows while the pointer is over an enabled box.
//
// Notifications to the parent: 2 at a click (the check already toggled); 7
// with lParam the new check at the space bar or the hot key. Nothing at the
// press, nothing when the check is set from code.

#include <windows.h>

#include "CRect.h"
#include "MCellControl.h"
#include "ZemuExport.h"

class ZEMU_API CCheckButton : public MCellControl
{
public:
    CCheckButton(MObject* parent, UINT id, CRect rect, const wchar_t* title, BOOL visible, BOOL enabled);

    void DrawControl(HDC& dc, CRect clip) override;
    // Takes or loses the keyboard focus (repainting); FALSE while hidden or
    // disabled.
    BOOL SetControlFocus(BOOL focus) override;
    void SetControlEnabled(BOOL enabled) override;
    BOOL OnControlMouseMove(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonDown(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonUp(UINT flags, CPoint pt) override;
    BOOL OnControlKeyDown(UINT key, UINT repeat, UINT modifiers) override;
    // The box image through the image cache, without a repaint; FALSE (the
    // previous image kept) without a paint manager or image.
    BOOL SetImage(const wchar_t* file, int frames) override;
    BOOL SetImage(UINT id, CString type, int frames) override;

    int GetCheck() const { return m_nCheck; }
    // A disabled box keeps its check. No notification. Answers the check.
    int SetCheck(int check);
    BOOL HasKeyboardFocus() const { return m_bKeyboard; }

protected:
    // A click: toggles the check and notifies 2.
    virtual void OnClicked();
    // The space bar or the hot key: toggles the check; answers what
    // notification 7 carries.
    virtual LPARAM OnKeyToggle();
    // The cell for a look (0 to 3) by the check.
    int CellFor(int look) const { return 4 * m_nCheck + look; }

    int m_nCheck;
    int m_bPressing;
    int m_bKeyboard;
};

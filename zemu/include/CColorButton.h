#pragma once

// A colour swatch (or an image) with a green frame for the hover and pressed
// looks. A press selects it and deselects the other colour buttons of its
// group (the same group name, exact; visible and enabled ones only) among
// its parent's children; a selected button keeps showing the pressed look.
// The colour is a COLORREF (red in the low byte).
//
// Notifications to the parent: 1 at a press inside (after selecting it), 2
// at a release inside after such a press.

#include <windows.h>

#include "CPushButton.h"
#include "CRect.h"
#include "CString.h"
#include "ZemuExport.h"

class ZEMU_API CColorButton : public CPushButton
{
public:
    CColorButton(MObject* parent, UINT id, CRect rect, BOOL visible, BOOL enabled);

    const wchar_t* GetClassNameW() override;
    void DrawControl(HDC& dc, CRect clip) override;
    BOOL OnControlLButtonDown(UINT flags, CPoint pt) override;

    DWORD GetColor() const { return m_dwColor; }
    // Repaints when the colour changed.
    void SetColor(DWORD colour);
    int GetCheck() const { return m_nCheck; }
    // Checking deselects the group; a disabled button keeps its check.
    // Answers the check.
    int SetCheck(int check);
    // Sets the check and the look only; the group is not touched.
    void SetControlCheck(int check);
    int ResetGroupCheck();
    void SetGroupName(const wchar_t* name) { m_strGroupName = name ? name : L""; }
    CString GetGroupName() const { return m_strGroupName; }
    // A grey frame around the swatch in every look; no repaint.
    void SetVisibleBorder(bool border) { m_bBorder = border; }

private:
    DWORD m_dwColor;
    int m_nCheck;
    bool m_bBorder;
    CString m_strGroupName;
};

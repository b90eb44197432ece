#pragma once

// The native text box that a windowless list opens over one of its entries to
// rename it (the profile and macro lists, and the delay editor of the macro
// step list). It takes its font, alignment and enabled state from its owner
// control, keeps the owner's title in step with what is typed and reports
// each change to the owner's parent as notification 26 (owner id, 26, 0, 0).
// Enter drops the owner's focus, which ends the rename in the owner.
//
// Ownership: the owner allocates it and hands it the address of its own
// pointer to it (the owner slot); when the window goes, the box clears that
// pointer and deletes itself. An owner that goes first clears the box's
// owner (Detach) before destroying the window.

#include <windows.h>

#include "CRect.h"
#include "CString.h"
#include "MEditWindowBase.h"
#include "ZemuExport.h"

class MControlFont;

class ZEMU_API CEditWindow : public MEditWindowBase
{
public:
    CEditWindow();
    // Deletes the brush and the font.
    ~CEditWindow() override;

    LRESULT OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    // The window's last call: the owner repaints, the owner slot is cleared
    // and the object deletes itself.
    void OnDestroyMessage(HWND hwnd) override;

    // COLORREFs; a background of -1 keeps the system colours. TRUE.
    BOOL SetEditColors(COLORREF background, COLORREF text);
    // Before Init.
    void SetDigitsOnly(int digits) { m_bDigitsOnly = digits; }
    void SetTextLimit(int limit) { m_nTextLimit = limit; }
    void SetPassword(int password) { m_bPassword = password; }
    void SetReadOnly(int readOnly) { m_bReadOnly = readOnly; }
    void SetOwnerSlot(CEditWindow** slot) { m_ppOwnerSlot = slot; }
    // Forgets the owner, which is going.
    void Detach() { m_pOwner = nullptr; }

    // Creates and shows the box over the owner, focused, all its text
    // selected; an empty rectangle centres a box of the owner's font height
    // in the owner, 6 pixels in from its sides. In a layered window the box
    // is a popup at the rectangle's screen place.
    void Init(MControlFont* owner, CRect rect);

    MControlFont* GetOwner() const { return m_pOwner; }
    HFONT GetFont() const { return m_hFont; }

private:
    void OnTextChanged();

    MControlFont* m_pOwner;
    int m_bShown;
    int m_bPassword;
    int m_bReadOnly;
    int m_bDigitsOnly;
    int m_nTextLimit;
    int m_nPasswordChar;
    COLORREF m_clrBack;
    COLORREF m_clrText;
    HFONT m_hFont;
    CEditWindow** m_ppOwnerSlot;
};

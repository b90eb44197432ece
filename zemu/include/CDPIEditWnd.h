#pragma once

// The native edit a DPI stage tile can carry for typing its value in place:
// a child window of the tile's window (a superclass of "Edit", class
// "DPIEditWindow") over the tile's value rectangle, digits only, at most 5
// characters, in the tile's font.
//
// It reports to the tile's parent with the tile's control id: 26 when the
// typed text changes and differs from the tile's value, 29 when it loses the
// keyboard focus. Enter commits: the tile takes the typed value and the edit
// gives the focus back to the tile's window (so 29 follows).
//
// Lifetime: the owner allocates it and attaches it with
// DPIControl::SetEditWindow; the object deletes itself when its window is
// destroyed, clearing the tile's pointer to it.

#include <windows.h>

#include "MWindow.h"
#include "ZemuExport.h"

class DPIControl;

class ZEMU_API CDPIEditWnd : public MWindow
{
public:
    CDPIEditWnd();
    ~CDPIEditWnd() override;

    const wchar_t* GetWindowClassName() override;
    const wchar_t* GetSuperClassName() override;
    LRESULT OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnDestroyMessage(HWND hwnd) override;

    // Creates, shows and focuses the edit over the owner's value rectangle
    // with the owner's value selected; FALSE when the owner has no window.
    BOOL Init(DPIControl* owner);
    DPIControl* GetOwner() const { return m_pOwner; }
    // The edit's text as a number (leading digits; 0 for none).
    int GetValue();
    // Forgets the owner, which is going away.
    void DetachOwner() { m_pOwner = nullptr; }
    BOOL IsCreated() const { return m_bCreated; }

private:
    void OnTextChanged();
    void Commit();

    DPIControl* m_pOwner;
    HBRUSH m_hBackBrush;
    BOOL m_bCreated;
    BOOL m_bBlink;
};

#pragma once

// The native edit a DPI stage tile can carry for typing its value in place:
// a child window of the tile's window (class "DPIEditWindow", a superclass of
// "Edit") over the tile's value rectangle, digits only, at most 5
// characters, in the tile's font, blue on near-black.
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

#include "MEditWindowBase.h"
#include "ZemuExport.h"

class DPIControl;

class ZEMU_API CDPIEditWnd : public MEditWindowBase
{
public:
    CDPIEditWnd();

    const wchar_t* GetWindowClassName() override;
    LRESULT OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnDestroyMessage(HWND hwnd) override;

    // Creates, shows and focuses the edit over the owner's value rectangle
    // with the owner's value selected; FALSE when the owner has no window.
    BOOL Init(DPIControl* owner);
    DPIControl* GetOwner() const { return m_pOwner; }
    // The edit's text as a number (leading digits; 0 for none).
    int GetValue();
    // Forgets the owner, which is going away.
    void Detach() { m_pOwner = nullptr; }
    BOOL IsCreated() const { return m_bCreated; }

private:
    void OnTextChanged();
    void Commit();
    void Notify(UINT code);

    DPIControl* m_pOwner;
    BOOL m_bCreated;
};

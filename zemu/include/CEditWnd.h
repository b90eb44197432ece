#pragma once

// The native edit window of an MEdit field, laid over the field's text area
// while the user types. It copies every change into the field's title and
// reports it (26), reports the end of editing (29) on Enter and on the loss of
// the keyboard focus, swallows typed characters while the field refuses them,
// and colours itself with the field's background and text colours.
//
// Ownership: the field allocates it once and keeps it; when the window goes,
// it clears the field's pointer to it and deletes itself.

#include <windows.h>

#include "CRect.h"
#include "MEditWindowBase.h"
#include "ZemuExport.h"

class MEdit;

class ZEMU_API CEditWnd : public MEditWindowBase
{
public:
    CEditWnd();

    LRESULT OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    // The window's last call: the field repaints, forgets the window, and
    // the object deletes itself.
    void OnDestroyMessage(HWND hwnd) override;

    // Creates the window over the field's text area, focused, all its text
    // selected. Once per object.
    void Init(MEdit* owner);
    // Forgets the field, which is going.
    void Detach() { m_pOwner = nullptr; }
    MEdit* GetOwner() const { return m_pOwner; }

private:
    void Notify(UINT code);

    MEdit* m_pOwner;
    int m_bReady;
};

#pragma once

// Root of every UI object of the library. A child knows its parent only as an
// MObject, so the parent may be a control, a panel or a window; children report
// upward through OnBaseMessage (notifications) and OnControlUpdate (repaints).

#include <windows.h>

#include "CRect.h"
#include "ZemuExport.h"

class MControl;

class ZEMU_API MObject
{
public:
    MObject() = default;
    virtual ~MObject();

    // TRUE when `name` equals GetClassNameW(), case-sensitive; a null class
    // name (or a null argument) compares unequal.
    virtual BOOL IsClass(const wchar_t* name);
    virtual const wchar_t* GetClassNameW();
    virtual const wchar_t* GetObjectClass();
    virtual const wchar_t* BaseObjectClassName();
    // Notification sink of the children: control id, code, wParam, lParam.
    virtual LRESULT OnBaseMessage(UINT id, UINT code, WPARAM wParam, LPARAM lParam);
    // Repaint request of a child for `rect` (window client coordinates);
    // `erase` TRUE means the child's content changed.
    virtual LRESULT OnControlUpdate(CRect rect, BOOL erase, MControl* child);
};

#pragma once

// The class-name table behind the two control factories (the panel's and the
// window's): one exact, case-sensitive name per control class, each marked
// with the factories that know it. Internal to the library.

#include <windows.h>

#include "CRect.h"

class MControl;
class MObject;

enum class ControlTable
{
    Panel,    // MPanel::CreateControl
    Window,   // PaintManager::CreateControl
};

// A new, detached control of the named class with the given parent (titles
// and enabled flags are passed only to the classes whose constructors take
// them); null for a null, empty or unknown name.
MControl* NewControlByName(ControlTable table, const wchar_t* className, MObject* parent, UINT id, CRect rect,
                           const wchar_t* title, BOOL visible, BOOL enabled);

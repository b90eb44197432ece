#pragma once

// One entry of a combo box and of its drop-down list. The icon and the colour
// travel with the entry into the drop-down; nothing draws them.

#include <windows.h>

#include "CRect.h"
#include "CString.h"

struct ComboItem
{
    CString text;
    CString icon;
    DWORD colour = 0xFF000000;   // ARGB
    long data = 0;
    // The entry's place at the last paint of the drop-down (window
    // coordinates); empty before.
    CRect rect;
};

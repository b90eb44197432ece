/*
 * Neutral defaults for the object base: null class names and a result of 0 for messages and
 * updates.
 */
#include "MObject.h"

#include <cwchar>

MObject::~MObject() = default;

BOOL MObject::IsClass(const wchar_t* name)
{
    // The match is exact and case-sensitive; an object with a null name matches nothing.
    const wchar_t* mine = GetClassNameW();
    if (!mine || !name) return FALSE;
    return std::wcscmp(mine, name) == 0 ? TRUE : FALSE;
}

const wchar_t* MObject::GetClassNameW() { return nullptr; }
const wchar_t* MObject::GetObjectClass() { return nullptr; }
const wchar_t* MObject::BaseObjectClassName() { return nullptr; }

LRESULT MObject::OnBaseMessage(UINT, UINT, WPARAM, LPARAM) { return 0; }

LRESULT MObject::OnControlUpdate(CRect, BOOL, MControl*) { return 0; }

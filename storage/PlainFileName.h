#pragma once

// File names that the description files give (layout files, images, the
// firmware update program) name a file inside a folder of the program. Such a
// name is taken only when it is a plain name: no drive, no root, no folder
// part and no ".." step, so it cannot point outside its folder.

#include "CString.h"

// True for a non-empty name without ':' '\' or '/' that is neither "." nor "..".
bool IsPlainFileName(const wchar_t* name);

// The name when it is plain, else the empty text.
CString PlainFileNameOrEmpty(const CString& name);

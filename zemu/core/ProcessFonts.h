#pragma once
// The private fonts of the process. Each font file and each font of the
// library's resources is loaded once and kept until the process ends, for
// every window that uses it: under Wine the memory of an added font never
// comes back (neither RemoveFontMemResourceEx nor deleting a GDI+ private
// collection frees it), so fonts loaded per window grew the program by the
// size of its fonts with every dialog shown.

#include <windows.h>

#include "ZemuGdiplus.h"

class ProcessFonts
{
public:
    // A copy of the first family of the font file, owned by the caller;
    // null when the file holds no font that GDI+ can load.
    static Gdiplus::FontFamily* FamilyOfFile(const wchar_t* path);
    // The same for the font `data` of the library's resource `id`.
    static Gdiplus::FontFamily* FamilyOfResource(UINT id, const void* data, DWORD size);
    // Makes the font `data` of resource `id` available to GDI in this
    // process; answers whether it is.
    static bool AddGdiResource(UINT id, void* data, DWORD size);
};

/*
 * Judges a name by its text alone, without touching the disk, so a missing file still passes.
 */
#include "PlainFileName.h"

#include <cwchar>

bool IsPlainFileName(const wchar_t* name)
{
    if (!name || !*name)
        return false;
    if (std::wcspbrk(name, L":\\/"))
        return false;
    return std::wcscmp(name, L".") != 0 && std::wcscmp(name, L"..") != 0;
}

CString PlainFileNameOrEmpty(const CString& name)
{
    return IsPlainFileName(name) ? name : CString();
}

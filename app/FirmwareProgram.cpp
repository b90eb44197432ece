#include "FirmwareProgram.h"

#include <cwchar>

#include "PlainFileName.h"

bool IsFirmwareOlder(int deviceVersion, const CString& layoutVersion)
{
    if (deviceVersion <= 0)
        return false;
    const wchar_t* text = layoutVersion.GetString();
    wchar_t* end = nullptr;
    const unsigned long required = std::wcstoul(text, &end, 16);
    // A text that is no number from its first character names no version.
    if (end == text)
        return false;
    return static_cast<unsigned long>(deviceVersion) < required;
}

CString FirmwareProgramPath(const CString& programFolder, const CString& file)
{
    if (!IsPlainFileName(file))
        return CString();
    return programFolder + L"firmware\\" + file;
}


#include "Utf8Conversion.h"

#include <windows.h>

#include <cstring>
#include <iterator>
#include <cwchar>

// One conversion call each way: the result never needs more room than
// three bytes per UTF-16 unit, or one UTF-16 unit per UTF-8 byte.

std::string WideToUtf8(const wchar_t* text)
{
    if (!text || !*text)
        return std::string();
    const int units = static_cast<int>(std::wcslen(text));
    std::string out(static_cast<size_t>(units) * 3, '\0');
    int size = WideCharToMultiByte(CP_UTF8, 0, text, units, out.data(), static_cast<int>(out.size()), nullptr,
                                   nullptr);
    out.resize(size > 0 ? static_cast<size_t>(size) : 0);
    return out;
}

CString Utf8ToWide(const char* text)
{
    if (!text || !*text)
        return CString();
    const int bytes = static_cast<int>(std::strlen(text));
    // Database texts are short: convert them on the stack, so that the string
    // allocates only what it keeps.
    wchar_t local[128];
    if (bytes <= static_cast<int>(std::size(local))) {
        int size = MultiByteToWideChar(CP_UTF8, 0, text, bytes, local, bytes);
        return size > 0 ? CString(local, size) : CString();
    }
    CString out;
    int size = MultiByteToWideChar(CP_UTF8, 0, text, bytes, out.GetBufferSetLength(bytes), bytes);
    out.ReleaseBuffer(size > 0 ? size : 0);
    return out;
}

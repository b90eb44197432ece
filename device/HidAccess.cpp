// The parts of the HID access layer that do not depend on the transport.
#include "HidAccess.h"

#include <cstdlib>
#include <cstring>
#include <cwchar>

void HidHandle::RegisterError()
{
    // The code is fetched first because later system calls may overwrite it.
    const DWORD code = GetLastError();
    wchar_t* text = nullptr;
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                       FORMAT_MESSAGE_IGNORE_INSERTS,
                   nullptr, code, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
                   reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    // When no text could be made, text stays null and lastError ends up null too, with the old
    // text still released.
    if (text) {
        if (wchar_t* cr = wcschr(text, L'\r'))
            *cr = L'\0';
    }
    if (lastError)
        LocalFree(lastError);
    lastError = text;
}

void FreeHidInterfaceList(HidInterfaceInfo* list)
{
    while (list) {
        // The link is read before its record is freed.
        HidInterfaceInfo* next = list->next;
        free(list->path);
        free(list->serialNumber);
        free(list->manufacturer);
        free(list->product);
        free(list);
        list = next;
    }
}

// Example: "&mi_02" followed by "#" gives 2, and "&mi_1a" gives 26. The marker is matched in lower
// case only, so the path must not be upper-cased first. A marker without a digit after it gives
// -1.
int ParseHidInterfaceNumber(const char* path)
{
    if (!path)
        return -1;
    const char* mi = strstr(path, "&mi_");
    if (!mi)
        return -1;
    int number = 0;
    bool digits = false;
    for (const char* p = mi + 4;; ++p) {
        int d;
        if (*p >= '0' && *p <= '9')
            d = *p - '0';
        else if (*p >= 'a' && *p <= 'f')
            d = *p - 'a' + 10;
        else if (*p >= 'A' && *p <= 'F')
            d = *p - 'A' + 10;
        else
            break;
        // A path names at most a two-digit interface; stop before overflow.
        if (number > 0x7FFFFFF)
            break;
        // The largest number let through, 0x7FFFFFF, becomes at most 0x7FFFFFFF here, which still
        // fits an int.
        number = number * 16 + d;
        digits = true;
    }
    return digits ? number : -1;
}

#pragma once

// The process's GDI and USER object counts for leak checks. GetGuiResources
// gives them on Windows; Wine's answers 0 for both, so there the GDI count is
// read from the process's GDI handle table (a live entry has a non-zero type
// byte at offset 14 of its 24 bytes, as Wine 8 lays it out) and the USER
// count is the number of windows of the calling thread.

#include <windows.h>
#include <winternl.h>

#include <cstring>

namespace zemutest {

struct GuiCounts
{
    long gdi;
    long user;
};

namespace detail {

inline long WineGdiObjects()
{
    PEB* peb = NtCurrentTeb()->ProcessEnvironmentBlock;
    const unsigned char* table = nullptr;
    std::memcpy(&table, reinterpret_cast<const unsigned char*>(peb) + 0xF8, sizeof(table));
    if (!table) return -1;
    long live = 0;
    for (size_t i = 0; i < 0x10000; ++i)
        if (table[24 * i + 14]) ++live;
    return live;
}

inline BOOL CALLBACK CountChild(HWND, LPARAM count)
{
    ++*reinterpret_cast<long*>(count);
    return TRUE;
}

inline BOOL CALLBACK CountTopLevel(HWND hwnd, LPARAM count)
{
    ++*reinterpret_cast<long*>(count);
    EnumChildWindows(hwnd, CountChild, count);
    return TRUE;
}

inline long ThreadWindows()
{
    long count = 0;
    EnumThreadWindows(GetCurrentThreadId(), CountTopLevel, reinterpret_cast<LPARAM>(&count));
    return count;
}

} // namespace detail

inline GuiCounts CountGuiObjects()
{
    HANDLE self = GetCurrentProcess();
    GuiCounts counts{static_cast<long>(GetGuiResources(self, GR_GDIOBJECTS)),
                     static_cast<long>(GetGuiResources(self, GR_USEROBJECTS))};
    if (counts.gdi == 0) counts.gdi = detail::WineGdiObjects();
    if (counts.user == 0) counts.user = detail::ThreadWindows();
    return counts;
}

} // namespace zemutest

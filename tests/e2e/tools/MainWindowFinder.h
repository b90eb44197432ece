#pragma once
// Finds the program's main window from another process: the top-level window
// with the product's title at the main window's width.

#include <windows.h>

#include <cwchar>

inline HWND FindMainWindow()
{
    HWND found = nullptr;
    EnumWindows(
        [](HWND window, LPARAM result) -> BOOL {
            wchar_t title[64] = {};
            GetWindowTextW(window, title, 64);
            RECT rect;
            GetWindowRect(window, &rect);
            if (std::wcscmp(title, L"Ostrel Q770") == 0 && rect.right - rect.left == 1200) {
                *reinterpret_cast<HWND*>(result) = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

#pragma once

// The comctl32 tooltip window that a paint manager makes for its window, and
// the text it shows.

#include <windows.h>
#include <commctrl.h>

#include <string>

namespace zemutest {

// The tooltip window owned by `owner` on this thread, or null.
inline HWND FindTooltipOf(HWND owner)
{
    struct Search
    {
        HWND owner;
        HWND found;
    } search = {owner, nullptr};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND w, LPARAM lp) -> BOOL {
            auto* s = reinterpret_cast<Search*>(lp);
            wchar_t cls[64] = {};
            GetClassNameW(w, cls, 64);
            if (GetWindow(w, GW_OWNER) == s->owner && lstrcmpiW(cls, L"tooltips_class32") == 0) {
                s->found = w;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The text of the paint manager's one tool (id 1313) of the owner's window.
inline std::wstring TooltipText(HWND tip, HWND owner)
{
    wchar_t text[128] = {};
    TTTOOLINFOW ti = {};
    ti.cbSize = sizeof(ti);
    ti.hwnd = owner;
    ti.uId = 1313;
    ti.lpszText = text;
    ::SendMessageW(tip, TTM_GETTEXTW, 128, reinterpret_cast<LPARAM>(&ti));
    return text;
}

} // namespace zemutest

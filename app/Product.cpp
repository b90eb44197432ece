#include "Product.h"

#include "AppFolders.h"

const wchar_t* GetProductName()
{
    return kProductName;
}

bool ClaimSingleInstance(const wchar_t* name)
{
    HANDLE mutex = CreateMutexW(nullptr, TRUE, name);
    if (!mutex || GetLastError() != ERROR_ALREADY_EXISTS)
        return true;  // kept, unclosed, until the process ends
    CloseHandle(mutex);
    // The first instance may still be starting and have no window yet; then
    // nothing is activated.
    if (HWND window = FindWindowWithProperty(name))
        ActivateInstanceWindow(window);
    return false;
}

HWND FindWindowWithProperty(const wchar_t* name)
{
    for (HWND window = GetWindow(GetDesktopWindow(), GW_CHILD); window && IsWindow(window);
         window = GetWindow(window, GW_HWNDNEXT)) {
        if (GetPropW(window, name))
            return window;
    }
    return nullptr;
}

void ActivateInstanceWindow(HWND window)
{
    SetForegroundWindow(window);
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);
    BringWindowToTop(window);
}

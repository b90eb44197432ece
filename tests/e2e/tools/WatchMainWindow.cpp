// Watches the main window from another process, as a user sees it: whether
// it takes input and whether a wait dialog is shown. Writes a line each time
// that changes, "<ms> enabled=<0|1> wait=<0|1>" ("<ms> gone" while there is
// no main window), and ends after the given time.
//   e2e_watch_window <seconds> <output file>
// The window is polled every millisecond, so a job of a few milliseconds
// still shows.

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "MainWindowFinder.h"

namespace {

std::string State(HWND window)
{
    if (!window || !IsWindow(window))
        return "gone";
    HWND wait = FindWindowW(L"MWindow", L"WaitDlg");
    const bool waitShown = wait && IsWindowVisible(wait);
    return std::string("enabled=") + (IsWindowEnabled(window) ? "1" : "0") + " wait=" + (waitShown ? "1" : "0");
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 3)
        return 2;
    const DWORD seconds = std::wcstoul(argv[1], nullptr, 10);
    FILE* out = _wfopen(argv[2], L"wb");
    if (!out)
        return 1;
    timeBeginPeriod(1);
    const DWORD start = GetTickCount();
    HWND window = nullptr;
    std::string last;
    while (GetTickCount() - start < seconds * 1000) {
        if (!window || !IsWindow(window))
            window = FindMainWindow();
        const std::string state = State(window);
        if (state != last) {
            std::fprintf(out, "%lu %s\n", GetTickCount() - start, state.c_str());
            std::fflush(out);
            last = state;
        }
        Sleep(1);
    }
    timeEndPeriod(1);
    std::fclose(out);
    return 0;
}

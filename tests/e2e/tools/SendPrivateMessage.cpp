// Another process's attempt to drive the program: sends a private message to
// the main window and waits until the window has handled it.
//   e2e_send_message <message> <wParam> <lParam>
// Exit code 0 when the window took the message, 1 when there is no window.

#include <windows.h>

#include <cstdlib>

#include "MainWindowFinder.h"

int wmain(int argc, wchar_t** argv)
{
    if (argc < 4)
        return 2;
    HWND window = FindMainWindow();
    if (!window)
        return 1;
    DWORD_PTR answer = 0;
    const LRESULT sent = SendMessageTimeoutW(window, static_cast<UINT>(std::wcstoul(argv[1], nullptr, 0)),
                                             static_cast<WPARAM>(std::wcstoull(argv[2], nullptr, 0)),
                                             static_cast<LPARAM>(std::wcstoll(argv[3], nullptr, 0)), SMTO_NORMAL, 5000,
                                             &answer);
    return sent ? 0 : 1;
}

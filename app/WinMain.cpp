#include "AppFolders.h"
#include "Manager.h"
#include "ZemuGdiplus.h"

#include <objbase.h>
#include <ole2.h>
#include <windows.h>

namespace {

const wchar_t kNoDataFolderText[] =
    L"The settings cannot be stored: there is no Documents folder to keep them in. "
    L"The program goes on without saving them.";

}  // namespace

// The program's entry. It prepares what the main window will stand on: the
// library's instance handle, GDI+, COM and OLE, and the data folder in which the
// settings database is created. The main window itself comes with its pages.
int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int)
{
    Manager::SetInstance(instance);

    Gdiplus::GdiplusStartupInput gdiplusInput;
    ULONG_PTR gdiplusToken = 0;
    Gdiplus::GdiplusStartup(&gdiplusToken, &gdiplusInput, nullptr);

    // Without a data folder the program runs, but cannot keep the settings:
    // it says so once, rather than saving nowhere in silence.
    const CString dataFolder = GetUserDataFolder();
    if (dataFolder.IsEmpty() || !CreateFolderPath(dataFolder + L"db"))
        MessageBoxW(nullptr, kNoDataFolderText, kProductName, MB_OK | MB_ICONWARNING);

    CoInitialize(nullptr);
    OleInitialize(nullptr);

    OleUninitialize();
    CoUninitialize();
    Gdiplus::GdiplusShutdown(gdiplusToken);
    return 0;
}

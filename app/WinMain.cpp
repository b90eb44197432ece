#include "AppFolders.h"
#include "Manager.h"
#include "ZemuGdiplus.h"

#include <objbase.h>
#include <ole2.h>
#include <windows.h>

// The program's entry. It prepares what the main window will stand on: the
// library's instance handle, GDI+, COM and OLE, and the data folder in which the
// settings database is created. The main window itself comes with its pages.
int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int)
{
    Manager::SetInstance(instance);

    Gdiplus::GdiplusStartupInput gdiplusInput;
    ULONG_PTR gdiplusToken = 0;
    Gdiplus::GdiplusStartup(&gdiplusToken, &gdiplusInput, nullptr);

    CreateFolderPath(GetUserDataFolder() + L"db");

    CoInitialize(nullptr);
    OleInitialize(nullptr);

    OleUninitialize();
    CoUninitialize();
    Gdiplus::GdiplusShutdown(gdiplusToken);
    return 0;
}

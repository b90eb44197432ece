#include <objbase.h>
#include <ole2.h>
#include <windows.h>

#include <memory>

#include "AppFolders.h"
#include "KeyboardDlg.h"
#include "LanguageText.h"
#include "Manager.h"
#include "Product.h"
#include "ZemuGdiplus.h"

namespace {

// "The settings cannot be stored ..." in the language files.
constexpr int kNoDataFolderTextId = 62;

}  // namespace

// The program's entry: one instance per user session; the main window runs
// its modal loop inside the library. The command line is not read.
int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int)
{
    if (!ClaimSingleInstance(GetProductName()))
        return 0;

    Gdiplus::GdiplusStartupInput gdiplusInput;
    ULONG_PTR gdiplusToken = 0;
    Gdiplus::GdiplusStartup(&gdiplusToken, &gdiplusInput, nullptr);

    InitLanguageId();
    Manager::SetInstance(instance);
    // Without a data folder the program runs, but cannot keep the settings:
    // it says so once, rather than saving nowhere in silence.
    const CString dataFolder = GetUserDataFolder();
    if (dataFolder.IsEmpty() || !CreateFolderPath(dataFolder + L"db"))
        MessageBoxW(nullptr, GetLanguageText(kNoDataFolderTextId, kDialogSection), GetProductName(),
                    MB_OK | MB_ICONWARNING);

    CoInitialize(nullptr);
    OleInitialize(nullptr);

    {
        auto window = std::make_unique<KeyboardDlg>();
        window->CreateAndShow();
        // However the loop ended: the window's threads are stopped and joined
        // and its window is gone before the object, whose images, fonts and
        // COM objects go before GDI+, OLE and COM shut down.
        window->DestroyWindow();
    }

    OleUninitialize();
    CoUninitialize();
    Gdiplus::GdiplusShutdown(gdiplusToken);
    return 1;
}

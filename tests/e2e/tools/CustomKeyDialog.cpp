// The custom key dialog in a window of its own, for the whole-program tests:
// opens the settings database of a folder as the program does, runs the
// dialog for one key, profile and kind over no owner, and ends with the
// dialog's result (1 applied, 2 closed; 0 when it could not be shown).
//   e2e_custom_key_dialog <folder> <key code> <profile> <kind>
// It runs from the program folder, whose skin and language files it uses.

#include <windows.h>

#include <cwchar>

#include "AppFolders.h"
#include "CustomKeyDlg.h"
#include "DeviceDataDB.h"
#include "LanguageText.h"
#include "Manager.h"
#include "ZemuGdiplus.h"

int wmain(int argc, wchar_t** argv)
{
    if (argc < 5)
        return 0;
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartup(&token, &input, nullptr);
    Manager::SetInstance(GetModuleHandleW(nullptr));
    g_languageId = 1033;

    CString folder(argv[1]);
    if (folder.Right(1) != L"\\")
        folder += L"\\";
    CreateFolderPath(folder + L"db");
    UINT result = 0;
    if (GetDeviceDataDB()->Open(folder, L"Ostrel Q770_V2")) {
        CustomKeyDlg dialog(std::wcstol(argv[2], nullptr, 0), std::wcstol(argv[3], nullptr, 0),
                            std::wcstol(argv[4], nullptr, 0));
        if (dialog.Create(nullptr, L"CustomKeyDlg", 0x96000000, WS_EX_TOOLWINDOW,
                          CRect(0, 0, CustomKeyDlg::kWidth, CustomKeyDlg::kHeight))) {
            dialog.CenterWindow(nullptr);
            result = dialog.ShowModal(SW_SHOW);
        }
        GetDeviceDataDB()->Close();
    }
    Gdiplus::GdiplusShutdown(token);
    return static_cast<int>(result);
}

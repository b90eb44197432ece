// The tray icon and the ways out of the program: the close button (hide to
// the tray or end, as the user chose), the tray icon's mouse messages and
// menu, the exit request, and the removal of the icon before every exit.

#include "KeyboardDlg.h"

#include "CImageButton.h"
#include "CloseWindowTipDlg.h"
#include "LanguageText.h"
#include "ProductRegistry.h"

namespace {

// The tray menu's commands.
constexpr UINT kTrayCloseSettingsCommand = 200;
constexpr UINT kTrayExitCommand = 100;
constexpr int kTextCloseSettings = 10;
constexpr int kTextExit = 11;

// "exit_mode": 0 not chosen, 1 hide to the tray, 2 (or any other) exit.
constexpr wchar_t kExitModeValue[] = L"exit_mode";
constexpr int kExitModeAsk = 0;
constexpr int kExitModeHide = 1;

} // namespace

BOOL KeyboardDlg::RemoveTrayIcon(BOOL absent)
{
    if (m_pendingTrayIcon) {
        DestroyIcon(m_pendingTrayIcon);
        m_pendingTrayIcon = nullptr;
    }
    if (!m_trayIcon.hIcon)
        return absent;
    HICON icon = m_trayIcon.hIcon;
    m_trayIcon.hIcon = nullptr;
    const BOOL removed = Shell_NotifyIconW(NIM_DELETE, &m_trayIcon);
    DestroyIcon(icon);
    return removed;
}

void KeyboardDlg::ExitNow()
{
    RemoveTrayIcon();
    ExitProcess(0);
}

LRESULT KeyboardDlg::OnExitRequest(LPARAM lParam)
{
    if (lParam != kExitCommand)
        return 0;
    ExitNow();
}

void KeyboardDlg::AskCloseBehaviour()
{
    CloseWindowTipDlg dialog;
    dialog.DoModal(m_hWnd);
    if (m_closeButton)
        m_closeButton->SetTooltip(GetLanguageText(CloseWindowTipDlg::CloseButtonTextId(), kDialogSection));
}

LRESULT KeyboardDlg::OnCloseButton()
{
    int mode = GetRegistryInt(kExitModeValue);
    if (mode == kExitModeAsk) {
        AskCloseBehaviour();
        mode = GetRegistryInt(kExitModeValue);
    }
    if (mode == kExitModeHide) {
        ShowWindow(SW_HIDE);
        return 1;
    }
    // A dialog closed without a choice ends the program too, and asks again
    // at the next start.
    ExitNow();
}

LRESULT KeyboardDlg::OnTrayNotify(LPARAM mouseMessage)
{
    switch (mouseMessage) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        SetForegroundWindow(m_hWnd);
        ShowWindow(SW_SHOWNORMAL);
        UpdateWindow(m_hWnd);
        BringWindowToTop(m_hWnd);
        break;
    case WM_RBUTTONUP: {
        HMENU menu = CreatePopupMenu();
        if (!menu)
            break;
        AppendMenuW(menu, MF_STRING, kTrayCloseSettingsCommand, GetLanguageText(kTextCloseSettings, kDialogSection));
        AppendMenuW(menu, MF_STRING, kTrayExitCommand, GetLanguageText(kTextExit, kDialogSection));
        POINT cursor = {};
        GetCursorPos(&cursor);
        // The menu closes when the user clicks elsewhere only while the
        // window is in the foreground.
        SetForegroundWindow(m_hWnd);
        TrackPopupMenu(menu, TPM_RIGHTBUTTON, cursor.x, cursor.y, 0, m_hWnd, nullptr);
        // Without a switch back to the window the next menu of the icon
        // opens and closes at once.
        ::PostMessageW(m_hWnd, WM_NULL, 0, 0);
        DestroyMenu(menu);
        break;
    }
    default:
        break;
    }
    return 0;
}

bool KeyboardDlg::OnTrayCommand(WPARAM command)
{
    // A menu's command carries 0 in its high word.
    if (HIWORD(command) != 0)
        return false;
    switch (LOWORD(command)) {
    case kTrayExitCommand:
        ExitNow();
    case kTrayCloseSettingsCommand:
        AskCloseBehaviour();
        return true;
    default:
        return false;
    }
}

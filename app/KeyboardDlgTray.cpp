// The tray icon's removal and the exit request.

#include "KeyboardDlg.h"

namespace {

// lParam of message 1691 that ends the program.
constexpr LPARAM kExitCommand = 610;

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

LRESULT KeyboardDlg::OnExitRequest(LPARAM lParam)
{
    if (lParam != kExitCommand)
        return 0;
    RemoveTrayIcon();
    ExitProcess(0);
}

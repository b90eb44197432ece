// Life of the main window: construction, window initialisation, the tray
// icon's set-up, the orderly teardown and destruction.

#include "KeyboardDlg.h"

#include <imm.h>

#include "AppFolders.h"
#include "DListBox.h"
#include "DeviceDataDB.h"
#include "KeyboardHook.h"
#include "LightLayerDB.h"
#include "MRender.h"
#include "Manager.h"
#include "Product.h"
#include "VendorReportListener.h"
#include "WaitDlg.h"

namespace {

constexpr UINT kTrayIconId = 109;
constexpr UINT kWindowIconId = 107;
// The list boxes whose names the unique names avoid.
constexpr UINT kKeyboardProfileListId = 63;
constexpr UINT kMouseProfileListId = 512;
constexpr UINT kMacroListId = 88;

} // namespace

CString GetSkinFolder()
{
    return GetAppDirectory() + L"skins\\" + Manager::GetTheme();
}

CString MakeUniqueName(const wchar_t* base, const std::vector<CString>& taken)
{
    // Every name of the list but one is taken at most once, so one of the
    // first size + 1 numbers is always free.
    for (int n = 1;; ++n) {
        CString name;
        name.Format(L"%s %d", base, n);
        bool used = false;
        for (const CString& item : taken) {
            if (item == name) {
                used = true;
                break;
            }
        }
        if (!used)
            return name;
    }
}

KeyboardDlg::KeyboardDlg()
    : m_deviceIndex(-1),
      m_deviceEntryIndex(0),
      m_deviceConnected(false),
      m_deviceChangeEvent(0),
      m_changedDeviceType(0),
      m_deviceType(0),
      m_layoutFunction(DeviceLayout::kDefaultFunction),
      m_rgbKeyboard(false),
      m_pageId(0),
      m_profileId(1),
      m_fnLayer(0),
      m_keyCode(0),
      m_mouseKeyCode(0),
      m_lightMode(0),
      m_lightFlags(0),
      m_defaultLightMode(0),
      m_defaultBrightness(0),
      m_defaultSpeed(0),
      m_showSleepTime(false),
      m_keyColorEdit(false),
      m_remapActive(false),
      m_playMacroId(0),
      m_stopPlayback(false),
      m_captureMode(0),
      m_capturedKeyCode(0),
      m_panelAlpha(20),
      m_panelColor(0x373737),
      m_trayIcon{},
      m_screenWidth(GetSystemMetrics(SM_CXSCREEN)),
      m_screenHeight(GetSystemMetrics(SM_CYSCREEN)),
      m_selectedAreaButton(586),
      m_visualizerStarted(false),
      m_lastScreenFrame(0),
      m_dataFolder(GetUserDataFolder()),
      m_copiedMacroId(0),
      m_openMenuMessage(0),
      m_recordDelayType(1),
      m_recordFixedDelay(10),
      m_lastStepTime(0),
      m_recordedSteps(0),
      m_rawCapture(false),
      m_selectedDpiButton(544),
      m_deviceNotification(nullptr),
      m_pendingTrayIcon(nullptr)
{
    m_trayIcon.cbSize = sizeof(m_trayIcon);
}

KeyboardDlg::~KeyboardDlg()
{
    // Nothing may call into the object any more: the worker's Run, the
    // monitor's proxy and the listeners' posts.
    StopMacroPlayback();
    StopWindowThreads();
    RemoveTrayIcon();

    DeviceDataDB* db = GetDeviceDataDB();
    CritSectionGuard guard(&db->m_lock);
    db->Close();
}

UINT KeyboardDlg::CreateAndShow()
{
    Create(nullptr, GetProductName(), 0x96000000, 0, CRect(0, 0, kWidth, kHeight));
    CenterWindow(nullptr);
    return ShowModal(SW_SHOW);
}

BOOL KeyboardDlg::OnInitDialog()
{
    MDialog::OnInitDialog();
    StartKeyRemapping();
    GetLightLayerDB()->Open(GetAppDirectory());
    SetupWindowAndTray();
    SetMTimer(10);
    if (!IsThreadRunning())
        StartThread(kWorkerPeriodMs);
    QueueJob(kJobRefreshOnArrival);
    return TRUE;
}

void KeyboardDlg::SetupWindowAndTray()
{
    SetPropW(m_hWnd, GetProductName(), reinterpret_cast<HANDLE>(1));

    m_trayIcon.hWnd = m_hWnd;
    m_trayIcon.uID = kTrayIconId;
    m_trayIcon.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    m_trayIcon.uCallbackMessage = kMsgTrayNotify;
    lstrcpynW(m_trayIcon.szTip, GetProductName(), static_cast<int>(std::size(m_trayIcon.szTip)));
    // Added once the window has painted (OnWindowMessage): the shell takes
    // its time over a new icon, and the window comes first.
    m_pendingTrayIcon = MRender::LoadIconFromFile(GetSkinFolder() + L"Pelkor.ico");
    m_taskbarCreatedMessage = RegisterWindowMessageW(L"TaskbarCreated");

    SetIcon(kWindowIconId);

    if (HIMC context = ImmGetContext(m_hWnd)) {
        ImmSetOpenStatus(context, FALSE);
        ImmReleaseContext(m_hWnd, context);
    }
    ImmAssociateContext(m_hWnd, nullptr);

    LoadConfigXml();
}

void KeyboardDlg::AddPendingTrayIcon()
{
    if (!m_pendingTrayIcon)
        return;
    m_trayIcon.hIcon = m_pendingTrayIcon;
    m_pendingTrayIcon = nullptr;
    if (!Shell_NotifyIconW(NIM_ADD, &m_trayIcon)) {
        // Not shown: the icon handle says so.
        DestroyIcon(m_trayIcon.hIcon);
        m_trayIcon.hIcon = nullptr;
    }
}

void KeyboardDlg::StopWorker()
{
    if (!IsThreadRunning())
        return;
    m_running = 0;
    // The worker's job may be sending this thread a message (EnableWindow
    // does): answer them while waiting, or both would wait for ever.
    for (;;) {
        HANDLE done = m_doneEvent;
        const DWORD wait = MsgWaitForMultipleObjects(1, &done, FALSE, INFINITE, QS_SENDMESSAGE);
        if (wait != WAIT_OBJECT_0 + 1)
            break;
        MSG msg;
        PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
    StopThread(INFINITE);
}

void KeyboardDlg::StopWindowThreads()
{
    // The worker first: a job of it may start the key monitor again.
    StopWorker();
    // The worker read its frames; nothing else does.
    m_visualizer.StopRenderThread();
    // The monitor thread reads m_remapActions through this window's proxy, and
    // the map is destroyed before the monitor member: end the thread first.
    m_keyMonitor.Stop();
    StopVendorListeners(m_listeners);
    for (VendorReportListener* listener : m_listeners)
        delete listener;
    m_listeners.clear();
}

BOOL KeyboardDlg::DestroyWindow()
{
    StopWindowThreads();
    if (m_keyMonitor.Device().IsOpen())
        m_keyMonitor.ClearDriverTable();
    RemoveTrayIcon();
    if (m_deviceNotification) {
        UnregisterDeviceNotification(m_deviceNotification);
        m_deviceNotification = nullptr;
    }
    m_devices.clear();
    return MWindow::DestroyWindow();
}

std::vector<CString> KeyboardDlg::ListTexts(UINT listId)
{
    std::vector<CString> texts;
    if (auto* list = dynamic_cast<DListBox*>(GetControl(listId))) {
        for (int i = 0; i < list->GetItemCount(); ++i)
            texts.push_back(list->GetItemText(i));
    }
    return texts;
}

CString KeyboardDlg::MakeUniqueProfileName(const wchar_t* base)
{
    return MakeUniqueName(base, ListTexts(IsMouseType(m_deviceType) ? kMouseProfileListId : kKeyboardProfileListId));
}

CString KeyboardDlg::MakeUniqueMacroName(const wchar_t* base)
{
    return MakeUniqueName(base, ListTexts(kMacroListId));
}

void KeyboardDlg::StopMacroPlayback()
{
    CritSectionGuard guard(&m_jobLock);
    m_stopPlayback = true;
}

void KeyboardDlg::OnTimer(UINT id)
{
    if (id == kFirmwareVersionTimer)
        CheckFirmwareVersion();
    else if (id == kSoftwareVersionTimer)
        CheckSoftwareVersion();
}

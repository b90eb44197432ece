// The device side of the main window: arrival and removal notices become
// refresh jobs, a rescan marks every configured device present or not, the
// page shown follows the chosen device, and a switch to another device type
// reads its layout and opens the settings database for it.

#include "KeyboardDlg.h"

#include "AppFolders.h"
#include "CArea.h"
#include "CDeviceCtrl.h"
#include "DeviceDataDB.h"
#include "FirmwareProgram.h"
#include "HidDeviceManager.h"
#include "LanguageText.h"
#include "MPicture.h"
#include "MTabCtrl.h"
#include "MTabLayout.h"
#include "MText.h"
#include "OwnHidInterface.h"
#include "UpgradeButton.h"
#include "VendorReportListener.h"

namespace {

// The firmware button of the settings pages.
constexpr UINT kFirmwareButtonId = 135;

// Texts of the status title and the page heading.
constexpr int kTextNoDevice = 61;
constexpr int kTextDeviceConnected = 60;
constexpr int kTextKeySettings = 51;

constexpr wchar_t kKeyboardIcon[] = L"icon\\icon_keyboard.png";
constexpr wchar_t kMouseIcon[] = L"icon\\icon_mousekey.png";
constexpr wchar_t kHomeLogo[] = L"icon\\bg_logo1.png";

// Two products of one vendor: while the first is present, the second is
// shown absent (its entry stays connected).
constexpr int kPairVendor = 0x1A2C;
constexpr int kPairFirstProduct = 0x7002;
constexpr int kPairSecondProduct = 0x7102;

void SetText(MText* text, const CString& title)
{
    if (text)
        text->SetTitle(title);
}

} // namespace

void KeyboardDlg::OnDeviceChange(const DEV_BROADCAST_HDR* header, WPARAM event)
{
    if (!header || header->dbch_devicetype != DBT_DEVTYP_DEVICEINTERFACE)
        return;
    const auto* broadcast = reinterpret_cast<const DEV_BROADCAST_DEVICEINTERFACE_W*>(header);
    const CString path(broadcast->dbcc_name);
    std::wstring upper = path.str();
    for (wchar_t& c : upper)
        c = towupper(c);
    const auto names = [&upper](const CString& text) { return upper.find(text.str()) != std::wstring::npos; };

    bool queued = false;
    if (event == DBT_DEVICEARRIVAL) {
        for (const DeviceInfo& device : m_devices) {
            if (!names(device.id))
                continue;
            // Only the first match counts, whether or not it is the device's
            // command interface (every interface of a device arrives).
            const bool own = IsOwnHidInterface(path);
            CritSectionGuard guard(&m_jobLock);
            m_changedDeviceType = device.type;
            if (own) {
                m_deviceChangeEvent = 1;
                QueueJob(kJobRefreshOnArrival);
                queued = true;
            }
            break;
        }
    } else if (event == DBT_DEVICEREMOVECOMPLETE) {
        for (DeviceInfo& device : m_devices) {
            CString vid, pid;
            vid.Format(L"%04X", device.vid);
            pid.Format(L"%04X", device.pid);
            if (!device.connected || !names(vid) || !names(pid))
                continue;
            CritSectionGuard guard(&m_jobLock);
            device.connected = 0;
            m_changedDeviceType = device.type;
            m_deviceChangeEvent = 2;
            QueueJob(kJobRefreshOnRemoval);
            queued = true;
            break;
        }
    }
    if (queued)
        RestartVendorListeners(m_listeners);
}

void KeyboardDlg::RefreshDeviceStates()
{
    HidDeviceManager* manager = GetHidDeviceManager();
    manager->CloseAll();
    manager->Scan();
    manager->SetReady(true);

    const bool pairFirstPresent = manager->FindDevice(kPairVendor, kPairFirstProduct) != -1;
    for (DeviceInfo& device : m_devices) {
        device.deviceIndex = manager->FindDevice(device.vid, device.pid);
        device.connected = device.deviceIndex != -1;
        bool shown = device.connected;
        if (device.vid == kPairVendor && device.pid == kPairSecondProduct && pairFirstPresent)
            shown = false;
        if (m_deviceList)
            m_deviceList->SetDeviceState(device.vid, device.pid, shown ? 1 : 0);
    }

    // The scan rebuilt the manager's list: the current device keeps its
    // place only by its identity.
    const bool current = m_deviceType != 0 && m_deviceEntryIndex >= 0 &&
                         m_deviceEntryIndex < static_cast<int>(m_devices.size());
    m_deviceIndex = current ? m_devices[m_deviceEntryIndex].deviceIndex : -1;
    m_deviceConnected = m_deviceIndex != -1;
}

int KeyboardDlg::ChosenDeviceType()
{
    return m_deviceList ? m_deviceList->GetCurDeviceType() : 0;
}

int KeyboardDlg::FindDeviceEntry(int type) const
{
    for (size_t i = 0; i < m_devices.size(); ++i) {
        if (m_devices[i].type == type)
            return static_cast<int>(i);
    }
    return -1;
}

MTabCtrl* KeyboardDlg::TabsOfType(int type) const
{
    return IsMouseType(type) ? m_mouseTabs : m_keyboardTabs;
}

void KeyboardDlg::ShowPagePanels(BOOL show)
{
    if (m_pagePanel1)
        m_pagePanel1->SetVisible(show);
    if (m_pagePanel2)
        m_pagePanel2->SetVisible(show);
}

void KeyboardDlg::HideTabSet(MTabCtrl* tabs)
{
    if (!tabs)
        return;
    if (tabs->GetSelectItem() != 0) {
        // The home item's handler hides the set; the home page is shown.
        tabs->SetSelectItem(0);
    } else if (tabs->IsVisible()) {
        // Hiding a set hides its page, and the home page is every set's.
        tabs->SetVisible(FALSE);
        if (m_homeLayout)
            m_homeLayout->SetVisible(TRUE);
    }
}

void KeyboardDlg::CloseDeviceView(MTabCtrl* tabs, bool mouse)
{
    if (tabs)
        tabs->SetVisible(FALSE);
    ShowPagePanels(FALSE);
    SetText(m_pageTitle, CString());
    SetPictureFile(m_pageIcon, L"");
    if (mouse)
        SetPictureFile(m_backgroundLogo, L"");
}

void KeyboardDlg::OpenDeviceView(MTabCtrl* tabs, bool mouse)
{
    OnDeviceTypeChanged();
    // One tab set at a time: the other one may still show a page of a
    // device that has gone.
    HideTabSet(tabs == m_mouseTabs ? m_keyboardTabs : m_mouseTabs);
    if (tabs)
        tabs->SetVisible(TRUE);
    SetText(m_pageTitle, GetLanguageText(kTextKeySettings, kDialogSection));
    SetPictureFile(m_pageIcon, mouse ? kMouseIcon : kKeyboardIcon);
    if (tabs)
        tabs->SetSelectItem(1);
}

void KeyboardDlg::UpdateDevicePage()
{
    int changeEvent = 0;
    {
        CritSectionGuard guard(&m_jobLock);
        changeEvent = m_deviceChangeEvent;
    }
    const int type = ChosenDeviceType();
    const bool anyPresent = GetHidDeviceManager()->GetEntryCount() > 0;
    bool opened = false;
    bool clearChange = false;

    if (type == 0) {
        SetText(m_homeTitle, GetLanguageText(kTextNoDevice, kDialogSection));
        SetText(m_pageTitle, CString());
        SetPictureFile(m_pageIcon, L"");
        // The home page shows, and with it its logo, as its tab item shows
        // it: clearing it would take the logo away a second after start-up.
        SetPictureFile(m_backgroundLogo, kHomeLogo);
        ShowPagePanels(FALSE);
        // Both sets, not only the mouse's: a keyboard that has gone must not
        // leave its pages over the home page.
        HideTabSet(m_mouseTabs);
        HideTabSet(m_keyboardTabs);
        if (IsLive())
            ::InvalidateRect(m_hWnd, nullptr, FALSE);
    } else {
        const bool mouse = IsMouseType(type);
        MTabCtrl* tabs = TabsOfType(type);
        const int shown = tabs ? tabs->GetSelectItem() : 0;
        if (!anyPresent) {
            SetText(m_homeTitle, GetLanguageText(kTextNoDevice, kDialogSection));
            HideTabSet(tabs);
            CloseDeviceView(tabs, mouse);
            clearChange = true;
        } else {
            SetText(m_homeTitle, GetLanguageText(kTextDeviceConnected, kDialogSection));
            if (shown != 0 && changeEvent == 2) {
                // The device shown has gone: switch again, to what is left.
                m_deviceType = 0;
                HideTabSet(tabs);
                CloseDeviceView(tabs, mouse);
                OpenDeviceView(tabs, mouse);
                opened = true;
            } else if (shown != 0 && changeEvent == 1) {
                OpenDeviceView(tabs, mouse);
                opened = true;
            } else if (shown == 0) {
                OpenDeviceView(tabs, mouse);
                if (mouse)
                    SetPictureFile(m_backgroundLogo, kHomeLogo);
                opened = true;
            }
        }
    }
    if (opened) {
        ShowPagePanels(TRUE);
        clearChange = true;
    }
    if (clearChange) {
        CritSectionGuard guard(&m_jobLock);
        m_deviceChangeEvent = 0;
    }
}

void KeyboardDlg::OnDeviceTypeChanged()
{
    const int type = ChosenDeviceType();
    if (type == 0 || type == m_deviceType)
        return;

    const int entry = FindDeviceEntry(type);
    DeviceLayout layout;
    int deviceIndex = -1;
    if (entry >= 0) {
        const DeviceInfo& device = m_devices[entry];
        ReadLayout(device.layout_file, IsMouseType(type), layout);
        deviceIndex = GetHidDeviceManager()->FindDevice(device.vid, device.pid);
    }

    // A device whose firmware is older gets its update before anything of
    // the switch happens: the current device stays as it was, whole, and
    // only the firmware of the update to run is taken over.
    if (CheckFirmwareVersionOf(deviceIndex, layout.firmwareVersion)) {
        m_firmwareUrl = layout.firmwareUrl;
        m_firmwareFile = layout.firmwareFile;
        m_firmwareVersion = layout.firmwareVersion;
        return;
    }

    DeviceDataDB* db = GetDeviceDataDB();
    {
        // Closed and opened again under its lock, so no other thread has a
        // statement on it meanwhile.
        CritSectionGuard guard(&db->m_lock);
        db->Close();
        m_deviceIndex = -1;
        m_deviceConnected = false;
        if (entry >= 0) {
            m_deviceEntryIndex = entry;
            m_layoutFile = m_devices[entry].layout_file;
            ApplyLayout(layout, type);
            db->m_deviceType = type;
            db->Open(m_dataFolder, kDatabaseName);
            m_deviceIndex = deviceIndex;
            m_deviceConnected = deviceIndex != -1;
        }
    }
    if (!IsMouseType(type))
        ApplyKeyboardLayout(layout);

    m_deviceType = type;
    m_profileId = 1;
    m_fnLayer = 0;
    m_keyCode = 0;
    QueueJob(kJobReloadPages);
    if (auto* firmwareButton = dynamic_cast<UpgradeButton*>(GetControl(kFirmwareButtonId)))
        firmwareButton->SetUpgradeStatus(0);
}

bool KeyboardDlg::CheckFirmwareVersionOf(int deviceIndex, const CString& layoutVersion)
{
    int version = 0;
    GetHidDeviceManager()->QueryFirmwareVersion(version, deviceIndex);
    if (!IsFirmwareOlder(version, layoutVersion))
        return false;
    QueueJob(kJobRunFirmwareTool);
    return true;
}

bool KeyboardDlg::CheckFirmwareVersion()
{
    KillTimer(kFirmwareVersionTimer);
    return CheckFirmwareVersionOf(m_deviceIndex, m_firmwareVersion);
}

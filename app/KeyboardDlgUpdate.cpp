// The firmware update program's start (job 21), the software version check
// and the update package downloads (jobs 19 and 20). None of them ends the
// program from the worker: each asks the UI thread to close once the program
// that takes over has started.

#include "KeyboardDlg.h"

#include "AppFolders.h"
#include "DeviceClock.h"
#include "FirmwareProgram.h"
#include "HidDeviceManager.h"
#include "OwnMessage.h"
#include "ProgramStart.h"
#include "UpdatePackage.h"
#include "UpgradeButton.h"
#include "VersionText.h"

namespace {

// The pause before the devices are opened again after a failed start.
constexpr unsigned int kFailedStartPauseMs = 2000;

} // namespace

void KeyboardDlg::RunFirmwareTool()
{
    const CString path = FirmwareProgramPath(GetAppDirectory(), m_firmwareFile);
    if (path.IsEmpty() || GetFileAttributesW(path) == INVALID_FILE_ATTRIBUTES)
        return;
    // The update program opens the device itself.
    GetHidDeviceManager()->CloseAll();
    if (StartProgramFile(path)) {
        PostOwnMessage(m_hWnd, kMsgExitRequest, kExitCommand);
        return;
    }
    DeviceSleep(kFailedStartPauseMs);
    RefreshDeviceStates();
    UpdateDevicePage();
}

void KeyboardDlg::CheckSoftwareVersion()
{
    KillTimer(kSoftwareVersionTimer);
    HttpDownloader fetch;
    CString text;
    fetch.HttpGetText(m_upgradeUrl + L"version", text);
    if (OffersNewerVersion(m_softwareVersion, text) && m_updateButton)
        m_updateButton->SetUpgradeStatus(1);
}

void KeyboardDlg::DownloadSoftwareSetup()
{
    if (RunUpdatePackage(kSoftwareSetupPackage, m_upgradeUrl, m_dataFolder, m_downloader, m_hWnd) ==
        UpdateOutcome::Started)
        PostOwnMessage(m_hWnd, kMsgExitRequest, kExitCommand);
}

void KeyboardDlg::DownloadFirmwareTool()
{
    if (RunUpdatePackage(kFirmwareToolPackage, m_firmwareUrl, m_dataFolder, m_downloader, m_hWnd) ==
        UpdateOutcome::Started)
        PostOwnMessage(m_hWnd, kMsgExitRequest, kExitCommand);
}

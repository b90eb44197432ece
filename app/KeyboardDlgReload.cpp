// The worker jobs that belong to no single page: the Visualizer's start with
// the first device refresh (jobs 1 and 2), the reload of every page of a
// newly chosen device (job 5), the chosen mouse profile sent whole (job 12)
// and the factory reset command of the device's type (job 10).

#include "KeyboardDlg.h"

#include "CRadioButton.h"
#include "DeviceClock.h"
#include "DeviceFrames.h"
#include "HidDeviceManager.h"

namespace {

// The report-rate choice that a factory reset shows (the device's default).
constexpr UINT kDefaultReportRateRadio = 527;

// The profile apply's pause between the DPI stage and the report rate.
constexpr unsigned int kProfileApplyPauseMs = 300;

} // namespace

std::vector<KeyboardDlg::PageStep> KeyboardDlg::ReloadStepsOf(int deviceType) const
{
    using enum PageStep;
    if (IsMouseType(deviceType))
        return {MacroList, MouseProfiles, MouseLightPage, DpiPage, MusicLayer};
    if (deviceType >= kSecondKeyboardFamily)
        return {KeyboardLightModes};
    std::vector<PageStep> steps = {MacroList, KeyboardProfiles, KeyboardLightModes};
    if (m_remapActive)
        steps.push_back(RemapTable);
    return steps;
}

std::vector<KeyboardDlg::PageStep> KeyboardDlg::ResetReloadStepsOf(int deviceType)
{
    using enum PageStep;
    if (IsMouseType(deviceType))
        return {MacroList, MouseProfiles, MouseLightPage, DpiPage};
    if (deviceType < kSecondKeyboardFamily)
        return {MacroList, KeyboardProfiles, KeyboardLightModes};
    return {KeyboardLightModes};
}

void KeyboardDlg::RunPageStep(PageStep step)
{
    // The one place where the jobs reach the pages' loaders and senders.
    switch (step) {
    case PageStep::RemapTable:
        LoadRemapTable();
        break;
    case PageStep::KeyboardProfiles:
        LoadProfiles();
        break;
    case PageStep::ShowKeyAssignments:
        ShowKeyAssignments(m_profileId);
        break;
    case PageStep::MouseLightPage:
        LoadMouseLightPage();
        break;
    case PageStep::MusicLayer:
        LoadMusicLayer();
        break;
    case PageStep::KeyboardLightModes:
        LoadLightModes();
        break;
    case PageStep::MacroList:
        LoadMacroList();
        break;
    case PageStep::MouseProfiles:
        LoadMouseProfiles();
        break;
    case PageStep::ShowMouseKeyAssignments:
        ShowMouseKeyAssignments(m_profileId);
        break;
    case PageStep::SendAllKeyAssignments:
        SendAllKeyAssignments();
        break;
    case PageStep::DpiPage:
        LoadDpiPage();
        break;
    case PageStep::SendDpiStage:
        SendDpiStage();
        break;
    case PageStep::SendReportRate:
        SendReportRate();
        break;
    }
}

void KeyboardDlg::ReloadDevicePages()
{
    for (PageStep step : ReloadStepsOf(m_deviceType))
        RunPageStep(step);
}

void KeyboardDlg::ApplyProfileToDevice()
{
    using enum PageStep;
    for (PageStep step : {ShowMouseKeyAssignments, SendAllKeyAssignments, MouseLightPage, DpiPage, SendDpiStage})
        RunPageStep(step);
    // The device takes its new DPI stage before the report rate.
    DeviceSleep(kProfileApplyPauseMs);
    RunPageStep(SendReportRate);
}

void KeyboardDlg::StartVisualizerAndRefresh()
{
    if (m_visualizerStarted)
        return;
    StartVisualizer();
    // Music frames wait until the music mode asks for them.
    m_visualizer.SetActive(false);
    RefreshDeviceStates();
    UpdateDevicePage();
}

void KeyboardDlg::SendFactoryReset()
{
    const int type = m_deviceType;
    ::SendFactoryReset(*GetHidDeviceManager(), type, m_deviceIndex);
    for (PageStep step : ResetReloadStepsOf(type))
        RunPageStep(step);
    if (IsMouseType(type)) {
        if (auto* rate = dynamic_cast<CRadioButton*>(GetControl(kDefaultReportRateRadio)))
            rate->SetCheck(1);
    }
}

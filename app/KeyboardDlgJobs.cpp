// The worker thread and its job queue: every device command runs on the
// worker, one job per tick, with the main window disabled; the wait dialog
// that a handler shows over its job is closed when that job is over.

#include "KeyboardDlg.h"

#include <mmsystem.h>

#include <memory>

#include "DeviceClock.h"
#include "RemapMacroPlayback.h"
#include "WaitDlg.h"

namespace {

// The pause after a wait dialog's close, before the window takes input again.
constexpr DWORD kAfterWaitMs = 100;

// Requests the 1 ms timer resolution for one tick and gives it back however
// the tick ends.
class TimerResolution
{
public:
    TimerResolution() { timeBeginPeriod(1); }
    ~TimerResolution() { timeEndPeriod(1); }
    TimerResolution(const TimerResolution&) = delete;
    TimerResolution& operator=(const TimerResolution&) = delete;
};

// Disables the window for the scope of a job. A window found disabled
// belongs to a dialog open over it, whose loop gives it back when it closes.
class WindowDisabled
{
public:
    explicit WindowDisabled(MWindow& window) : m_window(window), m_wasDisabled(m_window.EnableWindow(FALSE) != FALSE)
    {
    }
    ~WindowDisabled()
    {
        if (!m_wasDisabled)
            m_window.EnableWindow(TRUE);
    }
    WindowDisabled(const WindowDisabled&) = delete;
    WindowDisabled& operator=(const WindowDisabled&) = delete;

private:
    MWindow& m_window;
    bool m_wasDisabled;
};

} // namespace

bool KeyboardDlg::IsWaitJob(int code)
{
    switch (code) {
    case 6: case 7: case 8: case 10: case 12: case 13: case 14: case 15: case 16: case 17: case 18:
        return true;
    default:
        return false;
    }
}

void KeyboardDlg::QueueJob(int code)
{
    CritSectionGuard guard(&m_jobLock);
    m_jobs.push_back(Job(code));
}

UINT KeyboardDlg::QueueJobWithWait(int code)
{
    auto dialog = std::make_unique<WaitDlg>();
    {
        // The dialog goes in with its job, so the worker closes this one.
        CritSectionGuard guard(&m_jobLock);
        m_jobs.push_back(Job(code, dialog.get()));
    }
    const UINT result = dialog->DoModal(m_hWnd);
    {
        // A loop ended another way (a quit message) leaves the job queued:
        // it must not close a dialog that is gone.
        CritSectionGuard guard(&m_jobLock);
        for (Job& job : m_jobs) {
            if (job.waitDlg == dialog.get())
                job.waitDlg = nullptr;
        }
    }
    return result;
}

void KeyboardDlg::Run()
{
    int code = 0;
    {
        CritSectionGuard guard(&m_jobLock);
        if (!m_jobs.empty())
            code = m_jobs.front().code;  // it stays queued while it runs
    }
    if (code == 0) {
        // A tick without a job asks for no timer resolution: the idle
        // program stays idle unless the lighting page streams.
        FrameSequenceGate::Scope sending(m_frameGate);
        StreamLightFrame();
        return;
    }
    TimerResolution resolution;

    if (code == kJobRefreshOnArrival || code == kJobRefreshOnRemoval) {
        // Before the presence test: an arrival or a removal is always shown.
        DeviceSleep(code == kJobRefreshOnArrival ? kArrivalPauseMs : kRemovalPauseMs);
        {
            WindowDisabled disabled(*this);
            FrameSequenceGate::Scope sending(m_frameGate);
            if (code == kJobRefreshOnArrival)
                StartVisualizerAndRefresh();
            RefreshDeviceStates();
            UpdateDevicePage();
        }
        CritSectionGuard guard(&m_jobLock);
        m_jobs.pop_front();
        return;
    }

    // The device switch and the firmware update concern the device chosen or
    // checked, not the current one, and find it themselves; the downloads
    // need no device.
    const bool needsCurrentDevice = code != kJobSelectDevice && code != kJobRunFirmwareTool &&
                                    code != kJobDownloadSetup && code != kJobDownloadFirmwareTool;
    if (!needsCurrentDevice || m_deviceConnected) {
        WindowDisabled disabled(*this);
        {
            FrameSequenceGate::Scope sending(m_frameGate);
            RunJob(code);
        }
        CloseWaitOfRunningJob();
        if (IsWaitJob(code))
            Sleep(kAfterWaitMs);
    } else {
        // Dropped: without its device nothing of it can be sent.
        CloseWaitOfRunningJob();
    }
    CritSectionGuard guard(&m_jobLock);
    m_jobs.pop_front();
}

void KeyboardDlg::CloseWaitOfRunningJob()
{
    CritSectionGuard guard(&m_jobLock);
    Job& job = m_jobs.front();
    if (job.waitDlg) {
        job.waitDlg->RequestClose();
        job.waitDlg = nullptr;
    }
}

void KeyboardDlg::RunJob(int code)
{
    switch (code) {
    case kJobStartVisualizer:
        StartVisualizerAndRefresh();
        break;
    case kJobSelectDevice:
        OnDeviceTypeChanged();
        break;
    case kJobSendKeyTable:
        SendKeyTable();
        break;
    case kJobSendMouseKey:
        SendKeyAssignment();
        break;
    case kJobSendMouseKeys:
        SendAllKeyAssignments();
        break;
    case kJobSendReportRate:
        SendReportRate();
        break;
    case kJobSendAntiShake:
        SendAntiShake();
        break;
    case kJobSendDpiStage:
        SendDpiStage();
        break;
    // ---- lighting ----
    case kJobSendLightMode:
        SendLightMode();
        break;
    case kJobSendKeyLightTable:
        SendKeyLightTable();
        break;
    case kJobSendMouseLightMode:
        SendMouseLightMode();
        break;
    case kJobPlayMacro: {
        int macroId = 0;
        {
            // The macro recorded when the job runs, not when it was queued.
            CritSectionGuard guard(&m_jobLock);
            macroId = m_playMacroId;
            m_stopPlayback = false;
        }
        PlayMacroOnVirtualDevice(macroId, m_stopPlayback);
        break;
    }
    // ---- the shell's own jobs: reload, reset, profile, updates ----
    case kJobReloadPages:
        ReloadDevicePages();
        break;
    case kJobFactoryReset:
        SendFactoryReset();
        break;
    case kJobApplyProfile:
        ApplyProfileToDevice();
        break;
    case kJobDownloadSetup:
        DownloadSoftwareSetup();
        break;
    case kJobDownloadFirmwareTool:
        DownloadFirmwareTool();
        break;
    case kJobRunFirmwareTool:
        RunFirmwareTool();
        break;
    default:
        break;
    }
}

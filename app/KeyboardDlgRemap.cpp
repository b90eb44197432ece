// The software key remap of the main window: the filter driver intercepts the
// assigned keys and each event replays its assignment on the virtual device.

#include "KeyboardDlg.h"

#include <vector>

#include "DeviceDataDB.h"
#include "RemapReports.h"
#include "VHidev.h"

int KeyboardDlg::StartKeyRemapping()
{
    VHidev::Instance().ReleaseAll();
    m_keyMonitor.AddProxy(this, &KeyboardDlg::OnFilterKeyEvent);
    m_keyMonitor.Device().Open();
    return 1;
}

void KeyboardDlg::LoadRemapTable()
{
    VHidev::Instance().ReleaseAll();
    // The monitor thread is ended and waited for before the map changes.
    StopKeyRemap(m_keyMonitor);
    m_remapActions.clear();
    std::vector<KeyMacroRow*> rows;
    GetDeviceDataDB()->GetKeyBindings(m_profileId, m_fnLayer, rows);
    ApplyRemapRows(m_keyMonitor, m_remapActions, rows);
}

int KeyboardDlg::OnFilterKeyEvent(int /*eventByte*/, int keyCode, bool pressed)
{
    const auto found = m_remapActions.find(keyCode);
    if (found != m_remapActions.end() && found->second)
        ExecuteRemapAction(*found->second, pressed);
    return 0;
}

void KeyboardDlg::ExecuteRemapAction(const KeyMacroRow& row, bool pressed)
{
    int macroId = 0;
    if (!RunRemapAction(row, pressed, &macroId))
        return;
    // The worker reads the id when job 11 runs; both change under the lock.
    CritSectionGuard guard(&m_jobLock);
    m_playMacroId = macroId;
    QueueJob(JOB_PLAY_MACRO);
}

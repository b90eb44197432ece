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
    // The monitor thread is ended and waited for before the map changes, and
    // before the inputs are released: a key it handled in between would stay
    // held.
    StopKeyRemap(m_keyMonitor);
    VHidev::Instance().ReleaseAll();
    m_pressedKeys.clear();
    m_remapActions.clear();
    std::vector<KeyMacroRow*> rows;
    GetDeviceDataDB()->GetKeyBindings(m_profileId, m_fnLayer, rows);
    ApplyRemapRows(m_keyMonitor, m_remapActions, rows);
}

int KeyboardDlg::OnFilterKeyEvent(int /*eventByte*/, int keyCode, bool pressed)
{
    if (!pressed) {
        // Released through the assignment that pressed it; a key pressed
        // before the last reload was released by it already.
        const auto held = m_pressedKeys.find(keyCode);
        if (held == m_pressedKeys.end())
            return 0;
        const KeyMacroRow row = held->second;
        m_pressedKeys.erase(held);
        ExecuteRemapAction(row, false);
        return 0;
    }
    const auto found = m_remapActions.find(keyCode);
    if (found != m_remapActions.end() && found->second) {
        m_pressedKeys[keyCode] = *found->second;
        ExecuteRemapAction(*found->second, true);
    }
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
    QueueJob(kJobPlayMacro);
}

#include "KeyboardDlg.h"

#include "DeviceDataDB.h"
#include "RemapMacroPlayback.h"

KeyboardDlg::KeyboardDlg()
    : m_deviceIndex(-1), m_profileId(1), m_fnLayer(0), m_remapActive(false), m_playMacroId(0),
      m_stopPlayback(false)
{
}

KeyboardDlg::~KeyboardDlg()
{
    StopMacroPlayback();
    // The monitor thread reads m_remapActions through this window's proxy, and
    // the map is destroyed before the monitor member: end the thread first.
    m_keyMonitor.Stop();

    DeviceDataDB* db = GetDeviceDataDB();
    if (db->m_opened) {
        db->m_db.Close();
        db->m_opened = false;
    }
}

void KeyboardDlg::QueueJob(int code)
{
    CritSectionGuard guard(&m_jobLock);
    m_jobs.push_back(code);
}

void KeyboardDlg::RunJob(int code)
{
    switch (code) {
    case kJobSendKeyTable:
        SendKeyTable();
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
    default:
        break;
    }
}

void KeyboardDlg::StopMacroPlayback()
{
    CritSectionGuard guard(&m_jobLock);
    m_stopPlayback = true;
}

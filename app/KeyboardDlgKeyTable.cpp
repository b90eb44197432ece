// Job 6: the macro table and the key table of a keyboard, from the key
// assignments of the current profile and Fn layer.

#include "KeyboardDlg.h"

#include <vector>

#include "DeviceClock.h"
#include "DeviceDataDB.h"
#include "HidDeviceManager.h"
#include "KeyTableUpload.h"

void KeyboardDlg::SendMacros()
{
    std::vector<KeyMacroRow*> rows;
    GetDeviceDataDB()->GetKeyBindings(m_profileId, m_fnLayer, rows);
    UploadMacroTable(*GetHidDeviceManager(), m_deviceIndex, rows);
    DeleteRows(rows);
}

void KeyboardDlg::SendKeyTable()
{
    SendMacros();
    DeviceSleep(kKeyTablePauseMs);

    // The rows are read again: the key table follows what is stored now.
    std::vector<KeyMacroRow*> rows;
    GetDeviceDataDB()->GetKeyBindings(m_profileId, m_fnLayer, rows);
    UploadKeyTableFrames(*GetHidDeviceManager(), m_deviceIndex, rows);
    DeleteRows(rows);
}

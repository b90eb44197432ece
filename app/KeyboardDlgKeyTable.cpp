// Job 6: the macro table and the key table of a keyboard, from the key
// assignments of the current profile and Fn layer.

#include "KeyboardDlg.h"

#include <vector>

#include "DeviceClock.h"
#include "DeviceDataDB.h"
#include "DeviceFrames.h"
#include "HidDeviceManager.h"
#include "KeyTableEncoder.h"
#include "KeyTableUpload.h"

namespace {

void FreeRows(std::vector<KeyMacroRow*>& rows)
{
    for (KeyMacroRow* row : rows)
        delete row;
    rows.clear();
}

}  // namespace

void KeyboardDlg::SendMacros()
{
    std::vector<KeyMacroRow*> rows;
    GetDeviceDataDB()->GetKeyBindings(m_profileId, m_fnLayer, rows);
    UploadMacroTable(*GetHidDeviceManager(), m_deviceIndex, rows);
    FreeRows(rows);
}

void KeyboardDlg::SendKeyTable()
{
    SendMacros();
    DeviceSleep(KEY_TABLE_PAUSE_MS);

    HidDeviceManager& manager = *GetHidDeviceManager();
    DeviceFrame start = MakeKeyTableStartFrame();
    SendDeviceFrame(manager, start, m_deviceIndex);

    std::vector<KeyMacroRow*> rows;
    GetDeviceDataDB()->GetKeyBindings(m_profileId, m_fnLayer, rows);
    const KeyTableBlock block = BuildKeyTableBlock(rows);
    FreeRows(rows);
    DeviceFrame blockFrame = MakeTableBlockFrame(block.data());
    SendDeviceFrame(manager, blockFrame, m_deviceIndex);

    DeviceFrame end = MakeKeyTableEndFrame();
    SendDeviceFrame(manager, end, m_deviceIndex);
}

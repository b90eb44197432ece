#pragma once
// The upload of a keyboard's macro table and key table (worker job 6): each
// goes out as a start frame, its 64-byte blocks and an end frame of the 0x07
// feature family, the key table kKeyTablePauseMs after the macro table.
// The caller reads the key rows of the current profile and Fn layer
// (DeviceDataDB::GetKeyBindings) and passes them in database order; the
// macros they name are read here. Sender results are not looked at: a device
// that is absent or not ready simply receives nothing.

#include "DatabaseRows.h"

#include <vector>

class HidDeviceManager;

constexpr unsigned int kKeyTablePauseMs = 50;

// Start frame 07 01 23 45 67, the 16 macro blocks, end frame 07 AB CD EF 00.
void UploadMacroTable(HidDeviceManager& manager, int deviceIndex, const std::vector<KeyMacroRow*>& keyRows);

// The key table alone: start frame 07 76 54 32 10, the key block and end
// frame 07 FE DC BA 00.
void UploadKeyTableFrames(HidDeviceManager& manager, int deviceIndex, const std::vector<KeyMacroRow*>& keyRows);

// The macro table, a pause of kKeyTablePauseMs, then the key table.
void UploadKeyTable(HidDeviceManager& manager, int deviceIndex, const std::vector<KeyMacroRow*>& keyRows);

/*
 * Sends the macro table and the key table to the keyboard as framed sequences, through one helper.
 * Each function encodes its rows after the start frame has gone out and closes with the end frame,
 * so the order of calls is the order of sending.
 */
#include "KeyTableUpload.h"

#include "DeviceClock.h"
#include "DeviceFrames.h"
#include "HidDeviceManager.h"
#include "KeyTableEncoder.h"
#include "MacroEncoder.h"

namespace {

// Takes the frame by value, so callers can pass what the Make functions return directly.
void Send(HidDeviceManager& manager, DeviceFrame frame, int deviceIndex)
{
    SendDeviceFrame(manager, frame, deviceIndex);
}

}  // namespace

void UploadMacroTable(HidDeviceManager& manager, int deviceIndex, const std::vector<KeyMacroRow*>& keyRows)
{
    Send(manager, MakeMacroTableStartFrame(), deviceIndex);
    const MacroTableBlocks blocks = BuildMacroTableBlocks(keyRows);
    // Blocks lie end to end, 64 bytes apart: block 2 starts at byte 128.
    for (int b = 0; b < kMacroTableBlocks; ++b)
        Send(manager, MakeTableBlockFrame(blocks.data() + 64 * b), deviceIndex);
    Send(manager, MakeMacroTableEndFrame(), deviceIndex);
}

void UploadKeyTableFrames(HidDeviceManager& manager, int deviceIndex, const std::vector<KeyMacroRow*>& keyRows)
{
    Send(manager, MakeKeyTableStartFrame(), deviceIndex);
    const KeyTableBlock block = BuildKeyTableBlock(keyRows);
    Send(manager, MakeTableBlockFrame(block.data()), deviceIndex);
    Send(manager, MakeKeyTableEndFrame(), deviceIndex);
}

void UploadKeyTable(HidDeviceManager& manager, int deviceIndex, const std::vector<KeyMacroRow*>& keyRows)
{
    UploadMacroTable(manager, deviceIndex, keyRows);
    DeviceSleep(kKeyTablePauseMs);
    UploadKeyTableFrames(manager, deviceIndex, keyRows);
}

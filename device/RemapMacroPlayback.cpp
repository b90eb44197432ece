#include "RemapMacroPlayback.h"

#include <vector>

#include "DeviceClock.h"
#include "DeviceDataDB.h"
#include "KeyCodes.h"
#include "MacroEncoder.h"
#include "VHidev.h"

namespace {
const int kMinStepMs = 5;
}

void PlayMacroOnVirtualDevice(DeviceDataDB& db, int macroId)
{
    VHidev& device = VHidev::Instance();
    if (!device.Open())
        return;
    device.ReleaseAll();

    MacroRow macro;
    if (!db.GetMacro(macroId, macro))
        return;
    for (int repetition = 0; repetition < macro.play_times; ++repetition) {
        std::vector<MacroRecordRow*> steps;
        db.GetMacroRecords(macroId, steps);
        for (const MacroRecordRow* step : steps) {
            const unsigned int virtualKey = static_cast<unsigned int>(step->value);
            const int usage = VirtualKeyToUsage(virtualKey);
            device.SetInput(VHidev::kPageKeyboard, usage, step->type == MACRO_STEP_KEY_DOWN);
            DeviceSleep(static_cast<unsigned int>(step->delay_time < kMinStepMs ? kMinStepMs : step->delay_time));
        }
        if (!steps.empty())
            device.ReleaseAll();
        for (MacroRecordRow* step : steps)
            delete step;
    }
}

void PlayMacroOnVirtualDevice(int macroId)
{
    PlayMacroOnVirtualDevice(*GetDeviceDataDB(), macroId);
}

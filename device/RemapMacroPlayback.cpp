/*
 * Plays a stored macro as key reports on the virtual keyboard. It runs on the calling thread and
 * blocks it for the sum of the step delays, with the stop flag tested before each repetition and
 * each step.
 */
#include "RemapMacroPlayback.h"

#include <vector>

#include "DeviceClock.h"
#include "DeviceDataDB.h"
#include "KeyCodes.h"
#include "MacroEncoder.h"
#include "VHidev.h"

#include <algorithm>

namespace {
const int kMinStepMs = 5;
}

int PlayMacroOnVirtualDevice(DeviceDataDB& db, int macroId, const std::atomic<bool>& stop)
{
    VHidev& device = VHidev::Instance();
    if (!device.Open())
        return 0;
    device.ReleaseAll();

    MacroRow macro;
    if (!db.GetMacro(macroId, macro))
        return 0;
    int played = 0;
    // A stored count of 0 still plays once, and 300 plays 255 times.
    const int repetitions = std::clamp(macro.play_times, 1, kMacroMaxPlayCount);
    for (int repetition = 0; repetition < repetitions && !stop; ++repetition) {
        std::vector<MacroRecordRow*> steps;
        db.GetMacroRecords(macroId, steps);
        for (const MacroRecordRow* step : steps) {
            if (stop)
                break;
            const unsigned int virtualKey = static_cast<unsigned int>(step->value);
            const int usage = VirtualKeyToUsage(virtualKey);
            device.SetInput(VHidev::kPageKeyboard, usage, step->type == kMacroStepKeyDown);
            // The wait is not cut short by the stop flag, so stopping can take up to 255 ms. A
            // delay of 0 becomes 5 ms.
            DeviceSleep(static_cast<unsigned int>(std::clamp(step->delay_time, kMinStepMs, kMacroMaxDelayMs)));
            ++played;
        }
        // A stopped playback leaves no key down either.
        if (!steps.empty())
            device.ReleaseAll();
        // Reached after a stop as well, so the rows of this repetition are freed either way.
        DeleteRows(steps);
    }
    return played;
}

int PlayMacroOnVirtualDevice(int macroId, const std::atomic<bool>& stop)
{
    return PlayMacroOnVirtualDevice(*GetDeviceDataDB(), macroId, stop);
}

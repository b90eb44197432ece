#pragma once
// Job 11: plays a macro of the settings database on the virtual HID device,
// as the software remap does for keys assigned to a macro.

#include <atomic>

class DeviceDataDB;

// Reopens the virtual device (stops when it is missing), releases all inputs,
// then plays the macro's play count of repetitions (1 to 255, as the device
// plays them): each key-down step sets its key, every other step clears it,
// and each step waits its delay, 5 to 255 ms; every repetition that had
// steps ends with a release of all inputs. The steps are read again for each
// repetition. A macro that does not exist plays nothing. `stop`, set from
// another thread, ends the playback before its next step, with all inputs
// released. Answers the number of steps played.
int PlayMacroOnVirtualDevice(DeviceDataDB& db, int macroId, const std::atomic<bool>& stop);
// The same on the program's settings database.
int PlayMacroOnVirtualDevice(int macroId, const std::atomic<bool>& stop);

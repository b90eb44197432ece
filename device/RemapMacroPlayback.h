#pragma once
// Job 11: plays a macro of the settings database on the virtual HID device,
// as the software remap does for keys assigned to a macro.

class DeviceDataDB;

// Reopens the virtual device (stops when it is missing), releases all inputs,
// then plays the macro's play count of repetitions: each key-down step sets
// its key, every other step clears it, and each step waits its delay, at
// least 5 ms; every repetition that had steps ends with a release of all
// inputs. The steps are read again for each repetition. A macro that does
// not exist plays nothing.
void PlayMacroOnVirtualDevice(DeviceDataDB& db, int macroId);
// The same on the program's settings database.
void PlayMacroOnVirtualDevice(int macroId);

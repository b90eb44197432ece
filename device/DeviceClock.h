#pragma once
// The clock of the device side. Every fixed protocol wait and every bounded
// wait for the device goes through these two functions, so that the program
// links the real clock (device/win32) and the tests link a virtual one (sim/)
// in which a burst with seconds of waits runs at once and each wait can be
// checked.

// Waits the given number of milliseconds.
void DeviceSleep(unsigned int ms);

// Milliseconds since an arbitrary start; only differences mean anything.
unsigned long long DeviceTickCount();

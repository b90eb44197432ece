#pragma once
// The virtual clock that tests link in place of the real device clock
// (DeviceClock.h). Time starts at 0 and moves only when something waits:
// DeviceSleep(ms) adds ms at once and records the wait, so a test can check
// the exact waits of a command sequence without spending them. The simulated
// HID transport waits for replies through DeviceSleep too, so its read waits
// appear in the record as well.
//
//   SimClockReset();                       // time 0, no waits recorded
//   manager.SendCommand(buffer, 0, true);  // ... code under test
//   EXPECT_EQ(SimClockWaits(), (std::vector<unsigned>{8}));
//   EXPECT_EQ(SimClockNow(), 8u);
//
// Thread-safe; a test that runs device code on a thread sees one time line.

#include <vector>

// Back to time 0 with an empty record of waits.
void SimClockReset();
// The virtual time in milliseconds (what DeviceTickCount answers).
unsigned long long SimClockNow();
// Every DeviceSleep since the last reset or take, in call order.
std::vector<unsigned int> SimClockWaits();
// The same, and clears the record (the time keeps running).
std::vector<unsigned int> SimClockTakeWaits();
// Sum of the recorded waits.
unsigned long long SimClockWaitedMs();

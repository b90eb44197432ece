#pragma once
// The software remap's side of the virtual HID device: how an intercepted key
// event turns into virtual-device reports. All of it writes through
// VHidev::Instance().

#include "DatabaseRows.h"

// Assignment kinds (KeyMacroRow::macro_type) that have a software action.
enum : int {
    kRemapActionKey = 2,          // macro_value: key code
    kRemapActionMacro = 3,        // macro_value: macro id, played by job 11
    kRemapActionMouseButton = 5,  // macro_value: button code
    kRemapActionShortcut = 7,     // macro_value: shortcut id
};

// Bit of the mouse report's button byte for a button code (1 left, 2 right,
// 3 middle, 7, 8); -1 for any other code.
int MouseButtonBit(int buttonCode);
// Consumer usage that the program codes 232..249 are sent as; 0 otherwise.
int ConsumerUsageOf(int code);

// Sets or clears the button's bit; other codes send nothing.
void InjectMouseButton(int buttonCode, bool pressed);
// Sends the code's consumer usage on a press and 0 on the release; codes
// outside 232..249 send nothing.
void InjectConsumerKey(int code, bool pressed);
// Plays a shortcut (ids 1..15) as keyboard reports, 10 ms between steps and
// none after the last; other ids send nothing.
void InjectShortcut(int shortcutId);

// The action of one intercepted key event for its assignment. Key, mouse
// button and shortcut actions reopen the virtual device first and do nothing
// when it is missing; shortcuts and macros act on the press only. Returns
// true when the assignment is a macro to be played (job 11), with its id in
// *macroToPlay.
bool RunRemapAction(const KeyMacroRow& row, bool pressed, int* macroToPlay);

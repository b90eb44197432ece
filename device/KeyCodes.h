#pragma once
// The program's key code: a usage id of the HID keyboard page (4..101 and
// 224..231), extended with codes of its own:
//   175        Fn
//   208..216   mouse functions (left, right, middle, forward, backward,
//              roller up, roller down, DPI+, DPI-)
//   232..239   media keys
//   240..249   further functions, all named "DPI"
//   0          no key
// Stored key assignments and the device tables hold these codes, and the
// names below are what the user sees, so neither may change.

#include "CString.h"

// Virtual-key codes that only this program uses: the key at usage 0x32
// (which Windows gives no code of its own) and Fn.
enum : unsigned int {
    kVkProgramUsage32 = 666,
    kVkProgramFn = 254,
};

// Converts a Windows virtual-key code (as recorded in macros or captured from
// the keyboard) into a key code; 0 when the code has no mapping.
int VirtualKeyToUsage(const unsigned int& virtualKey);

// Display name of a key code for tips, lists and dialogs; empty when the code
// has no name.
CString GetUsageName(int keyCode);

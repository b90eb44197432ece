#pragma once
// Raw-input capture of the mouse and the keyboard while a page waits for the
// key or button the user presses, and the decoding of one WM_INPUT message.
//
// The window receives raw input only while it is in the foreground (no input
// sink), and only between RegisterRawInput and UnregisterRawInput, so that no
// input of other programs reaches it in the background.

#include "CString.h"

#include <windows.h>

enum : int {
    kRawInputKindMouse = 1,
    kRawInputKindKeyboard = 2,
    kRawInputKindOther = 3,
};

// One decoded key or mouse-button event.
struct RawInputKey {
    int kind = 0;     // RAWINPUT_KIND_*
    int release = 0;  // 1 for key-up or button-up, else 0
    int code = 0;     // keyboard: the virtual-key code; mouse: the button code
    CString name;     // display name; empty for mouse movement and the wheel
};

// Mouse button codes of RawInputKey::code.
enum : int {
    kRawInputMouseLeft = 1,
    kRawInputMouseMiddle = 2,
    kRawInputMouseRight = 3,
    kRawInputMouseButton5 = 7,
    kRawInputMouseButton4 = 8,
};

// Registers the window for raw input of the mouse (usage page 1, usage 2) and
// the keyboard (usage page 1, usage 6); tried once more when it fails.
bool RegisterRawInput(HWND window);
// Ends the capture: removes the registration of both devices.
bool UnregisterRawInput();

// Decodes the raw input of one WM_INPUT message (its lParam). Leaves the key
// untouched when the message carries no data.
void DecodeRawInput(HRAWINPUT handle, RawInputKey& key);
// The decoding itself, on raw-input data already read.
void DecodeRawInputData(const RAWINPUT& input, RawInputKey& key);

// The name of a virtual key as the keyboard layout of the calling thread
// labels it (the cursor block's keys named as such, not as the numeric pad's).
CString LayoutKeyName(UINT vk);

#pragma once
// Arrival and removal notices of HID interfaces for a window.

#include <windows.h>

// Registers the window for device-interface notices of the HID interface
// class, delivered to its window procedure as WM_DEVICECHANGE. Returns the
// registration (released with UnregisterDeviceNotification), null on failure.
HDEVNOTIFY RegisterHidDeviceNotification(HWND window);

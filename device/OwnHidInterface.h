#pragma once
// Whether a device interface that the system announces is the command
// interface of a device (usage page 0xFF0B, usage 0x0104), so that every
// other collection and interface of the same device is ignored.

// The interface of the path, as the HID layer presents it (the path compared
// without regard to case), answers true only when it is present and its
// top-level collection is the command interface.
bool IsOwnHidInterface(const wchar_t* path);

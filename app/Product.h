#pragma once
// The product's identity in the system: its name, which names the
// single-instance mutex, the main window's property, the window title, the
// registry key, the data folder and the tray tip.

#include <windows.h>

// "Ostrel Q770".
const wchar_t* GetProductName();

// Claims the named mutex for this process's life. When another process holds
// it already, brings that instance's main window (the first top-level window
// carrying a property of the same name) to the front and answers false.
bool ClaimSingleInstance(const wchar_t* name);

// The first top-level window, in the system's order, that carries a property
// of that name; null when none does.
HWND FindWindowWithProperty(const wchar_t* name);

// Shows, activates and raises a window of another instance.
void ActivateInstanceWindow(HWND window);

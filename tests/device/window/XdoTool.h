#pragma once
// Driving the virtual X display from a test that runs under Wine.
//
// Wine starts a Linux program when CreateProcess is given its Unix path in the
// Z: drive, but the process handle it answers cannot be waited on. So xdotool
// runs under /bin/sh, which writes its exit code to a file in a folder of
// ours under /tmp, and the test polls for that file. The X events that xdotool
// causes reach a Wine window only while the thread that owns it reads its X
// connection, so every wait here pumps the calling thread's messages. All
// waits are bounded.
//
// Keys go to the window that has the Win32 keyboard focus, provided the X
// input focus is on a window of this process: XdotoolOnWindow moves the X
// focus to the window (found by the X window id that Wine keeps in the window
// property "__wine_x11_whole_window") before it runs its commands.

#include <windows.h>

#include <functional>
#include <string>

// Runs "/usr/bin/xdotool <arguments>" (no double quotes in them), pumping
// messages until it ends. Returns its exit code; -1 when it cannot start or
// does not end before the deadline.
int RunXdotool(const std::wstring& arguments, DWORD deadlineMs = 10000);

// Gives the X input focus to the window, then runs the further xdotool
// commands, where "%X" stands for the window's X id (e.g.
// L"mousemove --window %X 40 40 click 1"); returns RunXdotool's result.
int XdotoolOnWindow(HWND window, const std::wstring& commands);

// Dispatches every message waiting for the calling thread.
void PumpPendingMessages();

// Pumps messages until the condition holds or the deadline passes; answers
// the condition.
bool PumpMessagesUntil(const std::function<bool()>& done, DWORD deadlineMs = 5000);

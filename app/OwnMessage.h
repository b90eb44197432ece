#pragma once
// Private window messages that only the program itself may send.
//
// Messages 1092 (run a stored key action), 1691 (exit) and 2022 (apply the
// keyboard texts) would let any other process on the desktop act on the main
// window. The program's own senders put a random token of this process in
// wParam, and the main window acts on such a message only when it carries it.

#include <windows.h>

// The token of this process: random, chosen at the first call, never 0.
WPARAM GetOwnMessageToken();

// Whether a message's wParam carries this process's token.
bool IsOwnMessage(WPARAM wParam);

// Posts the message with the token in wParam.
BOOL PostOwnMessage(HWND window, UINT message, LPARAM lParam);

#pragma once

// The translucency a library window asks for, applied to its window: a
// constant alpha other than 255 makes it a layered window of that alpha;
// else a colour key other than white makes it one with that key; with both
// at their defaults nothing changes. The window must exist. Internal to the
// library.

#include <windows.h>

void SetBackTranslucent(HWND window, int alpha, COLORREF key);

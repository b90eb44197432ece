/*
 * Sets either a constant alpha or a colour key on a window, the alpha winning when both differ
 * from their defaults.
 */
#include "BackTranslucent.h"

void SetBackTranslucent(HWND window, int alpha, COLORREF key)
{
    const LONG ex = GetWindowLongW(window, GWL_EXSTYLE);
    if (alpha != 255) {
        // The layered style has to come first, or SetLayeredWindowAttributes fails.
        SetWindowLongW(window, GWL_EXSTYLE, ex | WS_EX_LAYERED);
        SetLayeredWindowAttributes(window, 0, static_cast<BYTE>(alpha), LWA_ALPHA);
    } else if (key != 0xFFFFFF) {
        SetWindowLongW(window, GWL_EXSTYLE, ex | WS_EX_LAYERED);
        SetLayeredWindowAttributes(window, key, 255, LWA_COLORKEY);
    }
}

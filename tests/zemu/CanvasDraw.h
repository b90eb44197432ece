#pragma once

// Draws a control into a test canvas as a window's paint does: the control
// with its areas and children, clipped to the rectangle (the whole canvas when
// none is given).

#include <windows.h>

#include "CRect.h"
#include "MControl.h"
#include "ZemuTestCanvas.h"

namespace zemutest {

inline void DrawOn(MControl& control, Canvas& canvas, CRect clip)
{
    HDC dc = canvas.dc();
    control.Draw(dc, clip);
}

inline void DrawOn(MControl& control, Canvas& canvas)
{
    DrawOn(control, canvas, CRect(0, 0, canvas.width(), canvas.height()));
}

} // namespace zemutest

#pragma once

// Draws a control into a test canvas as a window's paint does: the control
// with its areas and children, clipped to the rectangle (the whole canvas when
// none is given).

#include <windows.h>

#include <algorithm>
#include <climits>
#include <functional>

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

// The bounding box of the pixels in `area` for which `keep` holds; an
// inverted, empty rectangle when none does.
inline CRect BoxWhere(Canvas& canvas, const CRect& area, const std::function<bool(DWORD)>& keep)
{
    CRect box(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (keep(canvas.Pixel(x, y))) {
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x + 1);
                box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
    return box;
}

} // namespace zemutest

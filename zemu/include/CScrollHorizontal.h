#pragma once

// Horizontal scroll bar: a thin centre line and a thumb drawn from a strip of
// four frames stacked (frames 1 to 3: thumb normal, under the pointer,
// dragged), dragged along x. Its default image is the library's PNG resource
// named by the paint manager (GetScrollHID), else "img_scroll_h.png". Its
// range update does not correct a position beyond maxRange: the thumb then
// reaches past the right end. SetRangeEx changes nothing.

#include <windows.h>

#include "CRect.h"
#include "MScrollBar.h"
#include "ZemuExport.h"

class ZEMU_API CScrollHorizontal : public MScrollBar
{
public:
    CScrollHorizontal(MObject* parent, UINT id, CRect rect, int visible);

    void InitControl(PaintManager* manager) override;
    void DrawControl(HDC& dc, CRect clip) override;
};

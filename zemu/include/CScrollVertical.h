#pragma once

// Vertical scroll bar: a track and a thumb drawn from a strip of three frames
// side by side (track, thumb under the pointer, thumb), dragged along y. Its
// default image is the library's PNG resource named by the paint manager
// (GetScrollVID), else the skin file "img_scroll_v.png".

#include <windows.h>

#include "CRect.h"
#include "MScrollBar.h"
#include "ZemuExport.h"

class ZEMU_API CScrollVertical : public MScrollBar
{
public:
    CScrollVertical(MObject* parent, UINT id, CRect rect, int visible);

    void InitControl(PaintManager* manager) override;
    void DrawControl(HDC& dc, CRect clip) override;
    // The range update with positions 0 to maxRange - length spanning the
    // track.
    int SetRangeEx() override;
};

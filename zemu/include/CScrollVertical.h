#pragma once

// Vertical scroll bar: a track and a thumb drawn from a strip of three frames
// side by side (track, thumb under the pointer, thumb), dragged along y. Its
// default image is the library's PNG resource named by the paint manager
// (GetScrollVID), else the skin file "img_scroll_v.png".

#include <windows.h>

#include "CRect.h"
#include "CString.h"
#include "MScroll.h"
#include "ZemuExport.h"

class ZEMU_API CScrollVertical : public MScroll
{
public:
    CScrollVertical(MObject* parent, UINT id, CRect rect, int visible);

    void InitControl(PaintManager* manager) override;
    void DrawControl(HDC& dc, CRect clip) override;
    BOOL OnControlMouseMove(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonDown(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonUp(UINT flags, CPoint pt) override;
    // Both forms load through the window's image cache (the resource form
    // from the library's own module) and request no repaint; FALSE keeps the
    // previous image.
    BOOL SetImage(UINT id, CString type, int count) override;
    BOOL SetImage(const wchar_t* file, int count) override;
    int MoveRange(int delta) override;
    int SetRange() override;
    int SetRangeEx() override;

    // Three-slice stretch of one frame column (source x from offset) onto
    // `rect`: 6-pixel caps at both ends, the middle stretched.
    void DrawRange(HDC& dc, CRect rect, int offset);

    // The pointer y that the thumb's place corresponds to; -1 when no drag.
    int dragAnchor;

private:
    BOOL TakeImage(ImgResInfo* info, int count);
    // The range update; `ex` spans the track with 0 to maxRange - length.
    int UpdateRange(bool ex);
};

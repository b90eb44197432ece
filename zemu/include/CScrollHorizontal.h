#pragma once

// Horizontal scroll bar: a thin centre line and a thumb drawn from a strip of
// four frames stacked (frames 1 to 3: thumb normal, under the pointer,
// dragged), dragged along x. Its default image is the library's PNG resource
// named by the paint manager (GetScrollHID), else "img_scroll_h.png".

#include <windows.h>

#include "CRect.h"
#include "CString.h"
#include "MScroll.h"
#include "ZemuExport.h"

class ZEMU_API CScrollHorizontal : public MScroll
{
public:
    CScrollHorizontal(MObject* parent, UINT id, CRect rect, int visible);

    void InitControl(PaintManager* manager) override;
    void DrawControl(HDC& dc, CRect clip) override;
    BOOL OnControlMouseMove(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonDown(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonUp(UINT flags, CPoint pt) override;
    BOOL SetImage(UINT id, CString type, int count) override;
    BOOL SetImage(const wchar_t* file, int count) override;
    int MoveRange(int delta) override;
    // No correction of a position beyond maxRange: the thumb then reaches
    // past the right end.
    int SetRange() override;

    // Three-slice stretch of one frame row (source y from offset) onto
    // `rect`: 6-pixel caps at both ends, the middle stretched.
    void DrawRange(HDC& dc, CRect rect, int offset);

    // The pointer x that the thumb's place corresponds to; -1 when no drag.
    int dragAnchor;

private:
    BOOL TakeImage(ImgResInfo* info, int count);
};

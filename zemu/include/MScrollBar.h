#pragma once

// The thumb of a scroll bar along one axis, shared by CScrollVertical (y)
// and CScrollHorizontal (x): the range update that places it, the hover,
// drag and page-step handling, the move that reports a position, the image
// strip and the three-slice drawing. Each orientation adds its look.

#include <windows.h>

#include <functional>

#include "CRect.h"
#include "CString.h"
#include "MScroll.h"
#include "ZemuExport.h"

class ZEMU_API MScrollBar : public MScroll
{
public:
    // Runs the range update once.
    MScrollBar(MObject* parent, UINT id, CRect rect, int visible, bool vertical);

    BOOL OnControlMouseMove(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonDown(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonUp(UINT flags, CPoint pt) override;
    // Both forms load through the window's image cache (the resource form
    // from the library's own module) and request no repaint; FALSE keeps the
    // previous image. One frame is a third of the image's width on a
    // vertical bar, a quarter of its height on a horizontal one, whatever
    // count the cache was asked for.
    BOOL SetImage(UINT id, CString type, int count) override;
    BOOL SetImage(const wchar_t* file, int count) override;
    int MoveRange(int delta) override;
    int SetRange() override;

    // Three-slice stretch of one frame onto `rect`: 6-pixel caps at both ends
    // of the bar's axis, the middle stretched; the source frame starts at
    // `offset` across the axis (x on a vertical bar, y on a horizontal one).
    void DrawRange(HDC& dc, CRect rect, int offset);

    // The pointer coordinate along the bar that the thumb's place
    // corresponds to; -1 when no drag.
    int dragAnchor;

protected:
    // The range update; `ex` spans the track with 0 to maxRange - length. A
    // vertical bar pulls a thumb beyond its end back and lowers currentPos.
    int UpdateRange(bool ex);
    // The library's resource `id` as a strip of 4 when not 0, else the skin
    // file as one image.
    void LoadDefaultImage(UINT id, const wchar_t* file);
    // Copies the cached image, or rebuilds it over the background under the
    // bar and, when scrollable, calls `drawThumb` with the bar's size and
    // the bar-relative thumb.
    void DrawCachedBar(HDC& dc, const std::function<void(int width, int height, CRect thumb)>& drawThumb);

private:
    BOOL TakeBarImage(ImgResInfo* info, int count);
};

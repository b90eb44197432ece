#pragma once

// Windowless scroll bar: the range arithmetic that both orientations share.
// Positions are abstract range units from 0 to maxRange; the owner decides
// what a unit means (panels and lists use pixels of their content). A bar
// reports a position changed by the user to its parent with notification 8
// (wParam the position); the setters below never notify.
//
// CScrollVertical and CScrollHorizontal (through MScrollBar) place, draw and
// drag the thumb; this base draws nothing and moves nothing.

#include <windows.h>

#include "CRect.h"
#include "CString.h"
#include "MControlFont.h"
#include "ZemuExport.h"

struct ImgResInfo;

class ZEMU_API MScroll : public MControlFont
{
public:
    MScroll(MObject* parent, UINT id, CRect rect, int visible);

    void DrawControl(HDC& dc, CRect clip) override;
    // End-button clicks of the bar's own children (ids 1 and 3 step back, 2
    // and 4 forward, when lParam is 2). No bar of the system has children.
    LRESULT OnMessage(UINT id, UINT code, WPARAM wParam, LPARAM lParam) override;
    // Stores the rectangle, runs the range update and lays out end buttons.
    void SetControlRect(CRect rect) override;

    // Moves the thumb by delta pixels along the bar and reports the new
    // position; answers the delta applied. The base moves nothing.
    virtual int MoveRange(int delta);
    // Places the thumb for currentPos; answers currentPos.
    virtual int SetRange();
    // As SetRange, with positions 0 to maxRange - length spanning the track.
    virtual int SetRangeEx();

    int GetScrollMaxRange() const { return maxRange; }
    int GetScrollCurrentPos() const { return currentPos; }
    int IsChangeing() const { return changeing; }
    int SetScrollCurrentPos(int pos);
    int SetScrollCurrentPosEx(int pos);
    int SetScrollMaxRange(int max);
    int SetScrollSize(int size, int step);
    int SetScrollInfo(int max, int pos, int size, int step);
    // Moves by rows x rowStep, clamped to 0..maxRange; 1 when it moved.
    int ScrollRow(int rows);
    // Puts the position at the end without moving the thumb.
    int SetScrollFinalPos();

    // The state is public: the owners (panels, lists) read and set it while
    // they lay out and draw their content.
    int thumbState;     // 0 normal, 1 pointer over the thumb, 2 dragging
    int hover;          // the pointer is inside the bar
    int scrollable;     // scrollSize < maxRange; while 0 the bar is inert
    int buttonLength;   // reserved at each end for end buttons
    int maxRange;
    int currentPos;
    int scrollSize;     // the page; 0: computed by the next range update
    int rowStep;
    CRect thumbRect;    // in the same coordinates as the bar's rectangle
    int autoSize;       // scrollSize was computed, not given
    int changeing;      // 1 only while a new position is being reported

protected:
    // Thumb length for a track of that many pixels: never shorter than 100
    // pixels on a track over 150, else 50 pixels shorter than the track.
    int ThumbLength(int track) const;
    // When scrollSize is 0: the bar's length, or maxRange / 10 for a content
    // over ten bars long.
    void AutoScrollSize(int length);
    // The position of a thumb starting `offset` pixels into the track;
    // currentPos unchanged when the thumb leaves no room to move.
    int PositionOf(int offset, int track, int thumb) const;
    // Both image forms go through the window's image cache; the resource form
    // takes the library's own resources. Null without a paint manager, for
    // resource id 0 or when nothing loads.
    ImgResInfo* LoadBarImage(UINT id, const CString& type, int count);
    ImgResInfo* LoadBarImage(const wchar_t* file, int count);
    // The parent repaints the bar (when visible); erase FALSE keeps the cache.
    void RequestRepaint(BOOL erase);

    // Set for a vertical bar: the axis of the thumb and which end buttons
    // (ids 6, 7 or 4, 5) the layout places.
    bool m_bVertical;
};

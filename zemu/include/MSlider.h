#pragma once

// A horizontal slider drawn from two skin images: a track whose upper half
// is the filled part and lower half the empty part, and a thumb of four
// frames (normal, hover, pressed, and one that nothing selects). It holds a
// position from the minimum to the maximum, taken from a press on the track
// or a drag of the thumb, and can show a caption with the position under the
// track. The wheel is taken and does nothing.
//
// Notifications to the parent: 8 with wParam the new position whenever the
// mouse moved it; 2 at every left release while enabled (wParam and lParam 0).
//
// A range that is empty (maximum not above minimum) or a track no wider than
// the thumb keeps the thumb at the start and puts a mouse position at the
// minimum, whatever values the layout files stored.

#include <windows.h>

#include "CRect.h"
#include "MCellControl.h"
#include "ZemuExport.h"

class ZEMU_API MSlider : public MCellControl
{
public:
    MSlider(MObject* parent, UINT id, CRect rect, BOOL visible, BOOL enabled);

    void SetControlRect(CRect rect) override;
    void DrawControl(HDC& dc, CRect clip) override;
    BOOL OnControlMouseMove(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonDown(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonUp(UINT flags, CPoint pt) override;
    // Takes the wheel and does nothing.
    BOOL OnControlScroll(int notches, UINT direction, CPoint pt) override;
    // The track, through the image cache, as one frame; repaints. 0 without a
    // paint manager or image.
    BOOL SetImage(const wchar_t* file, int frames) override;
    using MCellControl::SetImage;

    // The thumb, through the image cache, as four frames; no repaint.
    int SetThumbImage(const wchar_t* file);
    // Above the maximum gives the maximum, negative values are ignored; no
    // notification. Answers the position.
    int SetProgress(int position);
    int GetProgress() const { return m_nProgress; }
    int GetMinProgress() const { return m_nMinProgress; }
    int GetMaxProgress() const { return m_nMaxProgress; }
    // Stored only: no layout, no repaint.
    void SetMinProgress(int minimum) { m_nMinProgress = minimum; }
    void SetMaxProgress(int maximum) { m_nMaxProgress = maximum; }
    void SetShowText(int show) { m_bShowText = show; }
    void SetScale(int scale) { m_nScale = scale; }
    // The position for a point on the track; moves the thumb and notifies 8
    // when the position changes.
    int MoveThumbPos(CPoint pt);
    CRect GetThumbRect() const { return m_rcThumb; }

private:
    // The thumb's offset from the left edge for a position.
    int ThumbOffset(int position) const;
    bool OnThumb(CPoint pt) const { return m_rcThumb.PtInRect(pt) != FALSE; }
    void PlaceThumb();

    int m_nProgress;
    int m_nMinProgress;
    int m_nMaxProgress;
    int m_nThumbWidth;
    int m_nThumbHeight;
    int m_nScale;
    CRect m_rcThumb;
    int m_bShowText;
    ImageRef m_pThumb;
    int m_nThumbFrameWidth;
    int m_nThumbFrameHeight;
};

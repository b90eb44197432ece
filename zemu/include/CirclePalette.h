#pragma once

// Colour wheel drawn from a skin image (the control's image, stretched over
// the control): a thumb is placed or dragged along the ring 33 to 65 pixels
// from the centre, the colour is read from the screen pixel under the mouse
// and reported to the parent (code 27, lParam the colour), and the selected
// colour is shown as a disc in the centre. Colours are RGB with red in the
// low byte.

#include <windows.h>

#include "CRect.h"
#include "MControlFont.h"
#include "ZemuExport.h"

class ZEMU_API CirclePalette : public MControlFont
{
public:
    CirclePalette(MObject* parent, UINT id, CRect rect, BOOL visible, BOOL enabled);

    void DrawControl(HDC& dc, CRect clip) override;
    void SetControlRect(CRect rect) override;
    BOOL OnControlMouseMove(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonDown(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonUp(UINT flags, CPoint pt) override;

    // The colour of the centre disc; the thumb stays where it is.
    void SetSelectColor(DWORD colour);
    DWORD GetSelectColor() const { return m_dwSelectColor; }
    // Distance of the point from the control's centre, in whole pixels.
    int GetDistanse(CPoint pt);
    // Puts the thumb at a point on the ring and picks the colour under the
    // mouse; a point off the ring or on the thumb's place changes nothing.
    // Always 0.
    int MoveThumbPos(CPoint pt);

    int GetThumbState() const { return m_nThumbState; }
    CRect GetThumbRect() const { return m_rcThumb; }

private:
    // The colour the window shows under the mouse.
    DWORD PixelUnderCursor();

    int m_nThumbState;
    CRect m_rcThumb;
    DWORD m_dwSelectColor;
    CPoint m_ptLastDrag;
};

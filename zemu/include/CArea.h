#pragma once

// The simplest concrete control: a filled (optionally framed) rectangle, or,
// with a transparency set, a fill blended over what lies behind it with the
// transparency running from the start value at the top to the end value at
// the bottom.

#include <windows.h>

#include "CRect.h"
#include "MControl.h"
#include "ZemuExport.h"
#include "ZemuGdiplus.h"

class ZEMU_API CArea : public MControl
{
public:
    CArea(MObject* parent, UINT id, CRect rect, BOOL visible, BOOL enabled);

    void DrawControl(HDC& dc, CRect clip) override;

    // Transparencies in percent (0 opaque, 100 fully transparent); the fill
    // is a COLORREF (red in the low byte). Repaints when visible.
    void SetTransparent(int start, int end, DWORD fillColour);
    // A one-pixel frame in an ARGB colour; used only while both
    // transparencies are 0. The third argument is not used.
    void SetFrame(BOOL frame, Gdiplus::Color colour, int unused);

protected:
    int m_nStartTransparent;
    int m_nEndTransparent;
    DWORD m_dwFillColor;
    int m_bFrame;
    DWORD m_dwFrameColor;
};

#pragma once

// A colour swatch that behaves like a button: four frames (0 normal, 1 hover,
// 2 pressed, 3 disabled, crossed by a red line), each the swatch colour with a
// one-pixel outline. A press inside notifies the parent with code 1, a release
// inside with code 2; a release outside keeps the pressed frame until a later
// release inside.

#include <windows.h>

#include "CRect.h"
#include "MControlFont.h"
#include "ZemuExport.h"
#include "ZemuGdiplus.h"

class ZEMU_API CColorCombo : public MControlFont
{
public:
    CColorCombo(MObject* parent, UINT id, CRect rect, BOOL visible, BOOL enabled);

    void DrawControl(HDC& dc, CRect clip) override;
    void SetControlEnabled(BOOL enabled) override;
    BOOL OnControlMouseMove(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonDown(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonUp(UINT flags, CPoint pt) override;

    // ARGB; repaints.
    void SetAreaColor(Gdiplus::Color colour);
    DWORD GetAreaColor() const { return m_dwAreaColor; }
    // Stored only.
    void SetIsOpen(bool open) { m_bOpen = open; }
    int GetState() const { return m_nState; }

private:
    BOOL ChangeState(int state);

    DWORD m_dwAreaColor;
    int m_nState;
    bool m_bOpen;
};

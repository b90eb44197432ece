#pragma once

// A horizontal bar of equal cells, one per level from the minimum to the
// maximum, 5 pixels apart; the cells up to the current level are lit, and a
// caption (the title followed by the level, and "%" when the maximum is 100)
// stands below them. A left release on a cell sets the level to it.
//
// Notification to the parent: 2 when a release changes the level, wParam
// the new level, lParam 0.

#include <windows.h>

#include "CRect.h"
#include "MControlFont.h"
#include "ZemuExport.h"

class ZEMU_API MLevelCtrl : public MControlFont
{
public:
    MLevelCtrl(MObject* parent, UINT id, CRect rect, int visible, int enabled);

    void DrawControl(HDC& dc, CRect clip) override;
    BOOL OnControlLButtonUp(UINT flags, CPoint pt) override;

    // Clamped to the range; repaints when the level changes. No notification.
    void SetLevelValue(int value);
    int GetLevelValue() const { return m_nLevel; }
    // Stored only: the level is neither clamped nor repainted.
    void SetRangeValue(int minimum, int maximum);
    int GetMinValue() const { return m_nMin; }
    int GetMaxValue() const { return m_nMax; }

private:
    int CellCount() const { return m_nMax - m_nMin + 1; }
    int CellWidth() const;

    int m_nLevel;
    int m_nMin;
    int m_nMax;
    int m_nCellHeight;
    int m_bShowCaption;
};

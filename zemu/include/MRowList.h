#pragma once

// A panel that draws its entries itself, one fixed-height row each, scrolled
// by the panel's vertical bar, whose range is the rows' total height: the base
// of the combo box's drop-down list and of the list boxes. It keeps which rows
// the last paint drew and paints them through its cached picture.

#include <windows.h>

#include <functional>

#include "CRect.h"
#include "MPanel.h"
#include "ZemuExport.h"

class ZEMU_API MRowList : public MPanel
{
public:
    MRowList(MObject* parent, UINT id, CRect rect, BOOL visible);

    int GetItemHeight() const { return m_nItemHeight; }

protected:
    // The rows' width: the list's less the bar while it shows.
    int RowWidth() const;
    // Paints `count` rows at the bar's position: when the picture is stale,
    // sizes it, lays what lies under the list into it and lets `render` draw
    // the rows into it (row r from r x the row height down, `width` wide);
    // then shows the list's part of it.
    void DrawRows(HDC& dc, int count, const std::function<void(int width)>& render);

    int m_nItemHeight;
    int m_nFirstVisible;
    int m_nLastVisible;
    int m_nFirstOffset;
};

/*
 * Draws a list of equal-height rows through an off-screen bitmap: VisibleRows picks the row
 * window, the render callback paints it, and the copy to the panel skips the scrolled-off part of
 * the first row.
 */
#include "MRowList.h"

#include <algorithm>

#include "CScrollVertical.h"
#include "ListRows.h"

MRowList::MRowList(MObject* parent, UINT id, CRect rect, BOOL visible)
    : MPanel(parent, id, rect, visible), m_nItemHeight(30), m_nFirstVisible(-1), m_nLastVisible(-1),
      m_nFirstOffset(0)
{
}

int MRowList::RowWidth() const
{
    const bool bar = m_pScrollV && m_pScrollV->IsVisible();
    return m_rect.Width() - (bar ? m_nScrollWidth : 0);
}

void MRowList::DrawRows(HDC& dc, int count, const std::function<void(int width)>& render)
{
    const int h = m_rect.Height();
    const int w = RowWidth();
    if (w <= 0 || h <= 0) return;
    const RowWindow rows = VisibleRows(count, m_nItemHeight, h, m_pScrollV);
    m_nOffsetY = rows.offset;
    // The render callback gets only the width, so the row window must be stored before it runs.
    m_nFirstVisible = rows.first;
    m_nLastVisible = rows.last;
    m_nFirstOffset = rows.firstOffset;
    if (!m_bUpdate || !m_hMemDC) {
        // Both end rows count: rows 3 to 10 need 8 * 30 = 240 pixels.
        const int height = std::max(h, (m_nLastVisible - m_nFirstVisible + 1) * m_nItemHeight);
        UpdateMemDC(dc, w, height);
        FillRowsBackground(m_hMemDC, height, dc, m_rect, w, m_nFirstOffset);
        if (count >= 1) render(w);
    }
    ::BitBlt(dc, m_rect.left, m_rect.top, w, h, m_hMemDC, 0, m_nFirstOffset, SRCCOPY);
}

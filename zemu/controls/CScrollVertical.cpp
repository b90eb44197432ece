#include "CScrollVertical.h"

#include "PaintManager.h"

CScrollVertical::CScrollVertical(MObject* parent, UINT id, CRect rect, int visible)
    : MScrollBar(parent, id, rect, visible, true)
{
}

void CScrollVertical::InitControl(PaintManager*)
{
    LoadDefaultImage(m_pManager ? m_pManager->GetScrollVID() : 0, L"img_scroll_v.png");
}

int CScrollVertical::SetRangeEx() { return UpdateRange(true); }

void CScrollVertical::DrawControl(HDC& dc, CRect)
{
    DrawCachedBar(dc, [this](int, int h, CRect thumb) {
        // The track spans the bar's length at the thumb's width.
        DrawRange(m_hMemDC, CRect(thumb.left, 0, thumb.right, h), 0);
        // Normal and dragging look alike.
        DrawRange(m_hMemDC, thumb, (thumbState == 1 ? 1 : 2) * m_nImageWidth);
    });
}

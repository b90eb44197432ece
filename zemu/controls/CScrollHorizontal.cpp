/*
 * Draws a horizontal scroll bar as a thin line across the middle with the thumb from an image
 * strip over it, inside the picture cached by its base class.
 */
#include "CScrollHorizontal.h"

#include "PaintManager.h"

CScrollHorizontal::CScrollHorizontal(MObject* parent, UINT id, CRect rect, int visible)
    : MScrollBar(parent, id, rect, visible, false)
{
}

void CScrollHorizontal::InitControl(PaintManager*)
{
    LoadDefaultImage(m_pManager ? m_pManager->GetScrollHID() : 0, L"img_scroll_h.png");
}

void CScrollHorizontal::DrawControl(HDC& dc, CRect)
{
    DrawCachedBar(dc, [this](int w, int h, CRect thumb) {
        {
            // This scope ends the Graphics before the thumb is drawn into the same DC.
            Gdiplus::Graphics g(m_hMemDC);
            Gdiplus::Pen line(Gdiplus::Color(0xC8141414), 1.0f);
            g.DrawLine(&line, 0, h / 2, w, h / 2);
        }
        // Frame 0 of the strip is not drawn.
        DrawRange(m_hMemDC, thumb, (thumbState + 1) * m_nImageHeight);
    });
}

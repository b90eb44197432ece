/*
 * Fills a rectangle with one colour, either blended over what lies beneath or solid with an
 * optional frame. The result is kept in m_hMemDC and rebuilt only while m_bUpdate is false;
 * otherwise the kept picture is just copied out.
 */
#include "CArea.h"

#include "GdiHandles.h"
#include "MRender.h"

CArea::CArea(MObject* parent, UINT id, CRect rect, BOOL visible, BOOL enabled)
    : MControl(parent, id, rect, visible, enabled, TRUE), m_nStartTransparent(80), m_nEndTransparent(80),
      m_dwFillColor(0xFFFFFF), m_bFrame(0), m_dwFrameColor(0xFE050505)
{
}

void CArea::DrawControl(HDC& dc, CRect)
{
    const int w = m_rect.Width();
    const int h = m_rect.Height();
    if (!m_bUpdate) {
        UpdateMemDC(dc, w, h);
        ::BitBlt(m_hMemDC, 0, 0, w, h, dc, m_rect.left, m_rect.top, SRCCOPY);
        // The fill colour is a COLORREF with red in the lowest byte, so 0x0000FF is red, while the
        // frame colour is stored as ARGB.
        Gdiplus::SolidBrush fill(Gdiplus::Color(0xFE, GetRValue(m_dwFillColor), GetGValue(m_dwFillColor),
                                                GetBValue(m_dwFillColor)));
        // One non-zero value is enough for blending, and the frame is then not drawn.
        if (m_nStartTransparent || m_nEndTransparent) {
            Surface temp(dc, ::CreateCompatibleBitmap(dc, w, h));
            {
                // The inner scope ends the Graphics object before temp's DC is read, so that its
                // drawing is complete.
                Gdiplus::Graphics g(temp.Get());
                g.FillRectangle(&fill, 0, 0, w, h);
            }
            const CRect whole(0, 0, w, h);
            MRender::DrawVerticalTransition(m_hMemDC, temp.Get(), whole, whole, m_nStartTransparent,
                                            m_nEndTransparent);
        } else {
            Gdiplus::Graphics g(m_hMemDC);
            if (m_bFrame) {
                Gdiplus::SolidBrush frame{Gdiplus::Color(m_dwFrameColor)};
                g.FillRectangle(&frame, 0, 0, w, h);
                // Covers all but a border of one pixel: a 100 by 20 area is filled over 98 by 18.
                g.FillRectangle(&fill, 1, 1, w - 2, h - 2);
            } else {
                g.FillRectangle(&fill, 0, 0, w, h);
            }
        }
    }
    ::BitBlt(dc, m_rect.left, m_rect.top, w, h, m_hMemDC, 0, 0, SRCCOPY);
}

void CArea::SetTransparent(int start, int end, DWORD fillColour)
{
    m_nStartTransparent = start;
    m_nEndTransparent = end;
    m_dwFillColor = fillColour;
    if (m_bVisible) UpdateControl(TRUE, FALSE);
}

void CArea::SetFrame(BOOL frame, Gdiplus::Color colour, int)
{
    m_bFrame = frame;
    m_dwFrameColor = colour.GetValue();
    if (m_bVisible) UpdateControl(TRUE, FALSE);
}

/*
 * Lets the user pick a colour by dragging a small thumb round a ring, with the chosen colour shown
 * as a disc in the middle. A press or drag goes through MoveThumbPos, which checks the distance
 * from the centre, moves the thumb, reads the colour on the screen under the cursor and reports it
 * with SendMessageW. m_nThumbState links the pointer handlers: 0 is idle, 1 is hovered and 2 is
 * dragging. DrawControl paints from m_rcThumb and m_dwSelectColor, so both are set before a
 * repaint is asked for.
 */
#include "CirclePalette.h"

#include <cmath>
#include <cstdlib>

#include "MRender.h"
#include "PaintManager.h"

namespace {

const int kRingInner = 33;
const int kRingOuter = 65;
const int kThumbHalf = 5;
// A drag follows the pointer only once it has moved this far on an axis.
const int kDragStep = 5;
const int kDiscDiameter = 40;

} // namespace

CirclePalette::CirclePalette(MObject* parent, UINT id, CRect rect, BOOL visible, BOOL enabled)
    : MControlFont(parent, id, rect, L"", visible, enabled, TRUE), m_nThumbState(0), m_dwSelectColor(0x0000FF)
{
}

void CirclePalette::SetSelectColor(DWORD colour)
{
    m_dwSelectColor = colour;
    UpdateControl(TRUE, FALSE);
}

void CirclePalette::SetControlRect(CRect rect)
{
    if (rect == m_rect) return;
    m_rect = rect;
    // The thumb returns to a fixed spot in the new rectangle, 10 by 10 pixels like the places
    // MoveThumbPos makes.
    m_rcThumb.SetRect(rect.left + 100, rect.top + 30, rect.left + 110, rect.top + 40);
    UpdateControl(TRUE, FALSE);
}

int CirclePalette::GetDistanse(CPoint pt)
{
    const int cx = m_rect.left + (m_rect.right - m_rect.left) / 2;
    const int cy = m_rect.top + (m_rect.bottom - m_rect.top) / 2;
    const float dx = static_cast<float>(cx - pt.x);
    const float dy = static_cast<float>(cy - pt.y);
    // With the centre at (100, 100), the point (130, 140) gives 900 + 1600 = 2500 and so a
    // distance of 50, which lies on the ring.
    const float sum = dx * dx + dy * dy;
    return static_cast<int>(std::sqrt(static_cast<double>(sum)));
}

DWORD CirclePalette::PixelUnderCursor()
{
    HWND hwnd = m_pManager ? m_pManager->GetPaintWnd() : nullptr;
    POINT cursor;
    // Without a window or a cursor position the current colour stays, as it does below for a pixel
    // that can't be read.
    if (!hwnd || !GetCursorPos(&cursor)) return m_dwSelectColor;
    ::ScreenToClient(hwnd, &cursor);
    HDC dc = GetDC(hwnd);
    const COLORREF colour = GetPixel(dc, cursor.x, cursor.y);
    ReleaseDC(hwnd, dc);
    return colour == CLR_INVALID ? m_dwSelectColor : colour;
}

int CirclePalette::MoveThumbPos(CPoint pt)
{
    const int d = GetDistanse(pt);
    if (d < kRingInner || d > kRingOuter) return 0;
    // Recorded even when the thumb turns out to be there already, so the next drag step is
    // measured from here.
    m_ptLastDrag = pt;
    const CRect place(pt.x - kThumbHalf, pt.y - kThumbHalf, pt.x + kThumbHalf, pt.y + kThumbHalf);
    if (place == m_rcThumb) return 0;
    m_rcThumb = place;
    m_dwSelectColor = PixelUnderCursor();
    UpdateControl(TRUE, FALSE);
    SendMessageW(27, 0, static_cast<LPARAM>(m_dwSelectColor));
    return 0;
}

BOOL CirclePalette::OnControlLButtonDown(UINT, CPoint pt)
{
    if (!m_bEnabled) return FALSE;
    // A drag starts from a press on the thumb; a press elsewhere on the ring just moves the thumb
    // there.
    if (m_rcThumb.PtInRect(pt)) m_nThumbState = 2;
    MoveThumbPos(pt);
    return TRUE;
}

BOOL CirclePalette::OnControlMouseMove(UINT, CPoint pt)
{
    if (!m_bEnabled) return FALSE;
    if (m_nThumbState == 2) {
        if (std::abs(pt.x - m_ptLastDrag.x) > kDragStep || std::abs(pt.y - m_ptLastDrag.y) > kDragStep)
            MoveThumbPos(pt);
        return TRUE;
    }
    m_nThumbState = (m_rect.PtInRect(pt) && m_rcThumb.PtInRect(pt)) ? 1 : 0;
    return FALSE;
}

BOOL CirclePalette::OnControlLButtonUp(UINT, CPoint pt)
{
    if (!m_bEnabled) return FALSE;
    m_nThumbState = m_rcThumb.PtInRect(pt) ? 1 : 0;
    return TRUE;
}

void CirclePalette::DrawControl(HDC& dc, CRect)
{
    const int w = m_rect.Width();
    const int h = m_rect.Height();
    if (w <= 0 || h <= 0) return;
    if (!m_bUpdate || !m_hMemDC) {
        UpdateMemDC(dc, w, h);
        ::BitBlt(m_hMemDC, 0, 0, w, h, dc, m_rect.left, m_rect.top, SRCCOPY);
        Gdiplus::Graphics g(m_hMemDC);
        if (m_pImage) g.DrawImage(m_pImage, 0, 0, w, h);
        // The memory picture begins at the control's own corner, so window coordinates are shifted
        // by m_rect.
        const INT x = m_rcThumb.left - m_rect.left;
        const INT y = m_rcThumb.top - m_rect.top;
        Gdiplus::Pen light(Gdiplus::Color(0xFFFFFFFF));
        Gdiplus::Pen dark(Gdiplus::Color(0xFF808080));
        g.DrawEllipse(&light, x, y, 8, 8);
        g.DrawEllipse(&dark, x + 1, y + 1, 8, 8);
        Gdiplus::SolidBrush disc(Gdiplus::Color(255, GetRValue(m_dwSelectColor), GetGValue(m_dwSelectColor),
                                                GetBValue(m_dwSelectColor)));
        g.FillEllipse(&disc, w / 2 - kDiscDiameter / 2, h / 2 - kDiscDiameter / 2, kDiscDiameter, kDiscDiameter);
    }
    ::BitBlt(dc, m_rect.left, m_rect.top, w, h, m_hMemDC, 0, 0, SRCCOPY);
}

#include "CScrollHorizontal.h"

#include <algorithm>

#include "PaintManager.h"

namespace {

const int kCap = 6;

} // namespace

CScrollHorizontal::CScrollHorizontal(MObject* parent, UINT id, CRect rect, int visible)
    : MScroll(parent, id, rect, visible), dragAnchor(-1)
{
    SetRange();
}

void CScrollHorizontal::InitControl(PaintManager*)
{
    const UINT id = m_pManager ? m_pManager->GetScrollHID() : 0;
    if (id != 0)
        SetImage(id, CString(L"PNG"), 4);
    else
        SetImage(L"img_scroll_h.png", 1);
}

BOOL CScrollHorizontal::TakeImage(ImgResInfo* info, int count)
{
    if (!info) return FALSE;
    // Four frames stacked, whatever count the cache was asked for.
    m_pImage = info->pImage;
    m_nImageWidth = static_cast<int>(m_pImage->GetWidth());
    m_nImageHeight = static_cast<int>(m_pImage->GetHeight()) / 4;
    m_nImageCount = count;
    return TRUE;
}

BOOL CScrollHorizontal::SetImage(UINT id, CString type, int count)
{
    return TakeImage(LoadBarImage(id, type, count), count);
}

BOOL CScrollHorizontal::SetImage(const wchar_t* file, int count)
{
    return TakeImage(LoadBarImage(file, count), count);
}

int CScrollHorizontal::SetRange()
{
    const int length = m_rect.Width();
    const int track = length - 2 * buttonLength;
    const int start = m_rect.left + buttonLength;
    AutoScrollSize(length);
    const int thumb = ThumbLength(track);

    const double fraction = maxRange > 0 ? static_cast<double>(currentPos) / maxRange : 0.0;
    double s = fraction * (track - thumb) + start;
    s = std::max(s, static_cast<double>(start));
    s = std::min(s, static_cast<double>(m_rect.right - buttonLength / 2 - buttonLength));
    const int left = static_cast<int>(std::clamp(s, -1e9, 1e9));
    thumbRect.SetRect(left, m_rect.top, left + thumb, m_rect.bottom);
    scrollable = scrollSize < maxRange ? 1 : 0;
    return currentPos;
}

int CScrollHorizontal::MoveRange(int delta)
{
    if (delta == 0) return 0;
    const int start = m_rect.left + buttonLength;
    const int end = m_rect.right - buttonLength;
    if (delta < 0 && thumbRect.left + delta < start)
        delta = start - thumbRect.left;
    else if (delta > 0 && thumbRect.right + delta > end)
        delta = end - thumbRect.right;
    if (delta == 0) return 0;
    thumbRect.OffsetRect(delta, 0);

    const int track = m_rect.Width() - 2 * buttonLength;
    changeing = 1;
    currentPos = PositionOf(thumbRect.left - start, track, ThumbLength(track));
    RequestRepaint(TRUE);
    if (m_pParent) m_pParent->OnBaseMessage(m_nID, 8, static_cast<WPARAM>(currentPos), 0);
    changeing = 0;
    return delta;
}

BOOL CScrollHorizontal::OnControlMouseMove(UINT, CPoint pt)
{
    if (!scrollable) return FALSE;
    if (m_bEnabled && thumbState == 2) {
        dragAnchor += MoveRange(pt.x - dragAnchor);
        return TRUE;
    }
    const int oldThumb = thumbState;
    const int oldHover = hover;
    if (m_bEnabled && !m_bPressed) {
        hover = m_rect.PtInRect(pt) ? 1 : 0;
        thumbState = thumbRect.PtInRect(pt) ? 1 : 0;
    }
    if (thumbState == oldThumb && hover == oldHover && m_bUpdate) return FALSE;
    SetUpdate(FALSE, 0);
    RequestRepaint(FALSE);
    return TRUE;
}

BOOL CScrollHorizontal::OnControlLButtonDown(UINT, CPoint pt)
{
    if (!scrollable || !m_bEnabled) return FALSE;
    if (!thumbRect.PtInRect(pt)) {
        const int track = m_rect.Width() - 2 * buttonLength;
        const int step =
            maxRange > 0 ? static_cast<int>(static_cast<long long>(track) * scrollSize / maxRange) : 0;
        return MoveRange(pt.x < thumbRect.left ? -step : step) != 0 ? TRUE : FALSE;
    }
    const int old = thumbState;
    thumbState = 2;
    dragAnchor = pt.x;
    if (thumbState == old) return FALSE;
    RequestRepaint(FALSE);
    return TRUE;
}

BOOL CScrollHorizontal::OnControlLButtonUp(UINT, CPoint pt)
{
    if (!scrollable || !m_bEnabled) return FALSE;
    dragAnchor = -1;
    const int old = thumbState;
    thumbState = thumbRect.PtInRect(pt) ? 1 : 0;
    if (thumbState == old) return FALSE;
    RequestRepaint(FALSE);
    return TRUE;
}

void CScrollHorizontal::DrawRange(HDC& dc, CRect rect, int offset)
{
    if (!m_pImage || rect.Width() <= 0 || rect.Height() <= 0) return;
    const int fw = m_nImageWidth;
    const int fh = m_nImageHeight;
    Gdiplus::Graphics g(dc);
    g.SetInterpolationMode(Gdiplus::InterpolationModeNearestNeighbor);
    g.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
    const int h = rect.Height();
    g.DrawImage(m_pImage, Gdiplus::Rect(rect.left, rect.top, kCap, h), 0, offset, kCap, fh, Gdiplus::UnitPixel);
    if (rect.Width() > 2 * kCap && fw > 2 * kCap)
        g.DrawImage(m_pImage, Gdiplus::Rect(rect.left + kCap, rect.top, rect.Width() - 2 * kCap, h), kCap, offset,
                    fw - 2 * kCap, fh, Gdiplus::UnitPixel);
    g.DrawImage(m_pImage, Gdiplus::Rect(rect.right - kCap, rect.top, kCap, h), fw - kCap, offset, kCap, fh,
                Gdiplus::UnitPixel);
}

void CScrollHorizontal::DrawControl(HDC& dc, CRect)
{
    const int w = m_rect.Width();
    const int h = m_rect.Height();
    if (m_bUpdate && m_hMemDC) {
        ::BitBlt(dc, m_rect.left, m_rect.top, w, h, m_hMemDC, 0, 0, SRCCOPY);
        return;
    }
    if (w <= 0 || h <= 0) return;
    UpdateMemDC(dc, w, h);
    ::BitBlt(m_hMemDC, 0, 0, w, h, dc, m_rect.left, m_rect.top, SRCCOPY);
    if (scrollable) {
        {
            Gdiplus::Graphics g(m_hMemDC);
            Gdiplus::Pen line(Gdiplus::Color(0xC8141414), 1.0f);
            g.DrawLine(&line, 0, h / 2, w, h / 2);
        }
        CRect thumb = thumbRect;
        thumb.OffsetRect(-m_rect.left, -m_rect.top);
        // Frame 0 of the strip is not drawn.
        DrawRange(m_hMemDC, thumb, (thumbState + 1) * m_nImageHeight);
    }
    ::BitBlt(dc, m_rect.left, m_rect.top, w, h, m_hMemDC, 0, 0, SRCCOPY);
}

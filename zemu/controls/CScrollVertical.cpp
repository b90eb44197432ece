#include "CScrollVertical.h"

#include <algorithm>

#include "PaintManager.h"

namespace {

const int kCap = 6;

} // namespace

CScrollVertical::CScrollVertical(MObject* parent, UINT id, CRect rect, int visible)
    : MScroll(parent, id, rect, visible), dragAnchor(-1)
{
    m_bVertical = true;
    SetRange();
}

void CScrollVertical::InitControl(PaintManager*)
{
    const UINT id = m_pManager ? m_pManager->GetScrollVID() : 0;
    if (id != 0)
        SetImage(id, CString(L"PNG"), 4);
    else
        SetImage(L"img_scroll_v.png", 1);
}

BOOL CScrollVertical::TakeImage(ImgResInfo* info, int count)
{
    if (!info) return FALSE;
    // Three frames side by side, whatever count the cache was asked for.
    m_pImage = info->pImage;
    m_nImageWidth = static_cast<int>(m_pImage->GetWidth()) / 3;
    m_nImageHeight = static_cast<int>(m_pImage->GetHeight());
    m_nImageCount = count;
    return TRUE;
}

BOOL CScrollVertical::SetImage(UINT id, CString type, int count)
{
    return TakeImage(LoadBarImage(id, type, count), count);
}

BOOL CScrollVertical::SetImage(const wchar_t* file, int count)
{
    return TakeImage(LoadBarImage(file, count), count);
}

int CScrollVertical::UpdateRange(bool ex)
{
    const int length = m_rect.Height();
    const int track = length - 2 * buttonLength;
    const int start = m_rect.top + buttonLength;
    AutoScrollSize(length);
    const int thumb = ThumbLength(track);

    double fraction = 0.0;
    if (ex) {
        const int span = maxRange - length;
        if (span > 0) fraction = static_cast<double>(currentPos) / span;
    } else if (maxRange > 0) {
        fraction = static_cast<double>(currentPos) / maxRange;
    }
    double s = fraction * (track - thumb) + start;
    s = std::max(s, static_cast<double>(start));
    s = std::min(s, static_cast<double>(m_rect.bottom - buttonLength / 2 - buttonLength));
    const int top = static_cast<int>(std::clamp(s, -1e9, 1e9));
    thumbRect.SetRect(m_rect.left, top, m_rect.right, top + thumb);

    // A position beyond the range pulls the thumb back to the end.
    if (thumbRect.bottom > m_rect.bottom && track - thumb > 0) {
        thumbRect.OffsetRect(0, m_rect.bottom - thumbRect.bottom);
        currentPos = PositionOf(thumbRect.top - m_rect.top - buttonLength, track, thumb);
    }
    scrollable = scrollSize < maxRange ? 1 : 0;
    return currentPos;
}

int CScrollVertical::SetRange() { return UpdateRange(false); }

int CScrollVertical::SetRangeEx() { return UpdateRange(true); }

int CScrollVertical::MoveRange(int delta)
{
    if (delta == 0) return 0;
    const int start = m_rect.top + buttonLength;
    const int end = m_rect.bottom - buttonLength;
    if (delta < 0 && thumbRect.top + delta < start)
        delta = start - thumbRect.top;
    else if (delta > 0 && thumbRect.bottom + delta > end)
        delta = end - thumbRect.bottom;
    if (delta == 0) return 0;
    thumbRect.OffsetRect(0, delta);

    const int track = m_rect.Height() - 2 * buttonLength;
    changeing = 1;
    currentPos = PositionOf(thumbRect.top - start, track, ThumbLength(track));
    RequestRepaint(TRUE);
    if (m_pParent) m_pParent->OnBaseMessage(m_nID, 8, static_cast<WPARAM>(currentPos), 0);
    changeing = 0;
    return delta;
}

BOOL CScrollVertical::OnControlMouseMove(UINT, CPoint pt)
{
    if (!scrollable) return FALSE;
    if (m_bEnabled && thumbState == 2) {
        // The anchor follows only what was applied, so a pointer dragged past
        // the end must come back past the stop before the thumb follows.
        dragAnchor += MoveRange(pt.y - dragAnchor);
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

BOOL CScrollVertical::OnControlLButtonDown(UINT, CPoint pt)
{
    if (!scrollable || !m_bEnabled) return FALSE;
    if (!thumbRect.PtInRect(pt)) {
        // One page per press, towards the pointer.
        const int track = m_rect.Height() - 2 * buttonLength;
        const int step =
            maxRange > 0 ? static_cast<int>(static_cast<long long>(track) * scrollSize / maxRange) : 0;
        return MoveRange(pt.y < thumbRect.top ? -step : step) != 0 ? TRUE : FALSE;
    }
    const int old = thumbState;
    thumbState = 2;
    dragAnchor = pt.y;
    if (thumbState == old) return FALSE;
    // The cached image stays: the thumb keeps its look until it moves.
    RequestRepaint(FALSE);
    return TRUE;
}

BOOL CScrollVertical::OnControlLButtonUp(UINT, CPoint pt)
{
    if (!scrollable || !m_bEnabled) return FALSE;
    dragAnchor = -1;
    const int old = thumbState;
    thumbState = thumbRect.PtInRect(pt) ? 1 : 0;
    if (thumbState == old) return FALSE;
    RequestRepaint(FALSE);
    return TRUE;
}

void CScrollVertical::DrawRange(HDC& dc, CRect rect, int offset)
{
    if (!m_pImage || rect.Width() <= 0 || rect.Height() <= 0) return;
    const int fw = m_nImageWidth;
    const int fh = m_nImageHeight;
    Gdiplus::Graphics g(dc);
    // Exact source pixels: the neighbouring frames must not bleed in.
    g.SetInterpolationMode(Gdiplus::InterpolationModeNearestNeighbor);
    g.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
    const int w = rect.Width();
    g.DrawImage(m_pImage, Gdiplus::Rect(rect.left, rect.top, w, kCap), offset, 0, fw, kCap, Gdiplus::UnitPixel);
    if (rect.Height() > 2 * kCap && fh > 2 * kCap)
        g.DrawImage(m_pImage, Gdiplus::Rect(rect.left, rect.top + kCap, w, rect.Height() - 2 * kCap), offset, kCap,
                    fw, fh - 2 * kCap, Gdiplus::UnitPixel);
    g.DrawImage(m_pImage, Gdiplus::Rect(rect.left, rect.bottom - kCap, w, kCap), offset, fh - kCap, fw, kCap,
                Gdiplus::UnitPixel);
}

void CScrollVertical::DrawControl(HDC& dc, CRect)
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
        DrawRange(m_hMemDC, CRect(thumbRect.left - m_rect.left, 0, thumbRect.right - m_rect.left, h), 0);
        CRect thumb = thumbRect;
        thumb.OffsetRect(-m_rect.left, -m_rect.top);
        // Normal and dragging look alike.
        DrawRange(m_hMemDC, thumb, (thumbState == 1 ? 1 : 2) * m_nImageWidth);
    }
    ::BitBlt(dc, m_rect.left, m_rect.top, w, h, m_hMemDC, 0, 0, SRCCOPY);
}

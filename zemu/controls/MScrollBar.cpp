#include "MScrollBar.h"

#include <algorithm>

#include "PaintManager.h"

namespace {

const int kCap = 6;

// A rectangle's extent along the bar.
struct Span
{
    int start;
    int end;
    int Length() const { return end - start; }
};

Span SpanOf(const CRect& r, bool vertical) { return vertical ? Span{r.top, r.bottom} : Span{r.left, r.right}; }

int AlongOf(CPoint pt, bool vertical) { return vertical ? pt.y : pt.x; }

} // namespace

MScrollBar::MScrollBar(MObject* parent, UINT id, CRect rect, int visible, bool vertical)
    : MScroll(parent, id, rect, visible), dragAnchor(-1)
{
    m_bVertical = vertical;
    SetRange();
}

int MScrollBar::SetRange() { return UpdateRange(false); }

// ---- the thumb along the bar ----

int MScrollBar::UpdateRange(bool ex)
{
    const Span bar = SpanOf(m_rect, m_bVertical);
    const int length = bar.Length();
    const int track = length - 2 * buttonLength;
    const int start = bar.start + buttonLength;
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
    s = std::min(s, static_cast<double>(bar.end - buttonLength / 2 - buttonLength));
    const int first = static_cast<int>(std::clamp(s, -1e9, 1e9));
    if (m_bVertical) {
        thumbRect.SetRect(m_rect.left, first, m_rect.right, first + thumb);
        // A position beyond the range pulls the thumb back to the end; the
        // horizontal bar lets its thumb reach past the end instead.
        if (thumbRect.bottom > m_rect.bottom && track - thumb > 0) {
            thumbRect.OffsetRect(0, m_rect.bottom - thumbRect.bottom);
            currentPos = PositionOf(thumbRect.top - start, track, thumb);
        }
    } else {
        thumbRect.SetRect(first, m_rect.top, first + thumb, m_rect.bottom);
    }
    scrollable = scrollSize < maxRange ? 1 : 0;
    return currentPos;
}

int MScrollBar::MoveRange(int delta)
{
    if (delta == 0) return 0;
    const Span bar = SpanOf(m_rect, m_bVertical);
    const Span thumb = SpanOf(thumbRect, m_bVertical);
    const int start = bar.start + buttonLength;
    const int end = bar.end - buttonLength;
    if (delta < 0 && thumb.start + delta < start)
        delta = start - thumb.start;
    else if (delta > 0 && thumb.end + delta > end)
        delta = end - thumb.end;
    if (delta == 0) return 0;
    if (m_bVertical)
        thumbRect.OffsetRect(0, delta);
    else
        thumbRect.OffsetRect(delta, 0);

    const int track = bar.Length() - 2 * buttonLength;
    changeing = 1;
    currentPos = PositionOf(thumb.start + delta - start, track, ThumbLength(track));
    RequestRepaint(TRUE);
    if (m_pParent) m_pParent->OnBaseMessage(m_nID, 8, static_cast<WPARAM>(currentPos), 0);
    changeing = 0;
    return delta;
}

BOOL MScrollBar::OnControlMouseMove(UINT, CPoint pt)
{
    if (!scrollable) return FALSE;
    if (m_bEnabled && thumbState == 2) {
        // The anchor follows only what was applied, so a pointer dragged past
        // the end must come back past the stop before the thumb follows.
        dragAnchor += MoveRange(AlongOf(pt, m_bVertical) - dragAnchor);
        return TRUE;
    }
    const int oldThumb = thumbState;
    const int oldHover = hover;
    if (m_bEnabled && !m_bPressed) {
        hover = m_rect.PtInRect(pt) ? 1 : 0;
        thumbState = thumbRect.PtInRect(pt) ? 1 : 0;
    }
    // Only a change of its look is repainted: a stale cache had its repaint
    // asked for by what made it stale, and a bar that its panel does not
    // draw (the content does not fit) has nothing to show.
    if (thumbState == oldThumb && hover == oldHover) return FALSE;
    SetUpdate(FALSE, 0);
    RequestRepaint(FALSE);
    return TRUE;
}

BOOL MScrollBar::OnControlLButtonDown(UINT, CPoint pt)
{
    if (!scrollable || !m_bEnabled) return FALSE;
    const int along = AlongOf(pt, m_bVertical);
    if (!thumbRect.PtInRect(pt)) {
        // One page per press, towards the pointer.
        const int track = SpanOf(m_rect, m_bVertical).Length() - 2 * buttonLength;
        const int step =
            maxRange > 0 ? static_cast<int>(static_cast<long long>(track) * scrollSize / maxRange) : 0;
        return MoveRange(along < SpanOf(thumbRect, m_bVertical).start ? -step : step) != 0 ? TRUE : FALSE;
    }
    const int old = thumbState;
    thumbState = 2;
    dragAnchor = along;
    if (thumbState == old) return FALSE;
    // The cached image stays: the thumb keeps its look until it moves.
    RequestRepaint(FALSE);
    return TRUE;
}

BOOL MScrollBar::OnControlLButtonUp(UINT, CPoint pt)
{
    if (!scrollable || !m_bEnabled) return FALSE;
    dragAnchor = -1;
    const int old = thumbState;
    thumbState = thumbRect.PtInRect(pt) ? 1 : 0;
    if (thumbState == old) return FALSE;
    RequestRepaint(FALSE);
    return TRUE;
}

// ---- images and drawing ----

BOOL MScrollBar::SetImage(UINT id, CString type, int count)
{
    return TakeBarImage(LoadBarImage(id, type, count), count);
}

BOOL MScrollBar::SetImage(const wchar_t* file, int count) { return TakeBarImage(LoadBarImage(file, count), count); }

BOOL MScrollBar::TakeBarImage(ImgResInfo* info, int count)
{
    if (!info) return FALSE;
    m_pImage = info->pImage.get();
    m_nImageWidth = info->pImage->GetWidth() / (m_bVertical ? 3 : 1);
    m_nImageHeight = info->pImage->GetHeight() / (m_bVertical ? 1 : 4);
    m_nImageCount = count;
    return TRUE;
}

void MScrollBar::LoadDefaultImage(UINT id, const wchar_t* file)
{
    if (id != 0)
        SetImage(id, CString(L"PNG"), 4);
    else
        SetImage(file, 1);
}

void MScrollBar::DrawRange(HDC& dc, CRect rect, int offset)
{
    if (!m_pImage || rect.Width() <= 0 || rect.Height() <= 0) return;
    Gdiplus::Graphics g(dc);
    // Exact source pixels: the neighbouring frames must not bleed in.
    g.SetInterpolationMode(Gdiplus::InterpolationModeNearestNeighbor);
    g.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
    // One slice: `length` pixels from `at` along the bar, from source `from`
    // along the frame over `count` pixels.
    auto slice = [&](int at, int length, int from, int count) {
        if (m_bVertical)
            g.DrawImage(m_pImage, Gdiplus::Rect(rect.left, at, rect.Width(), length), offset, from, m_nImageWidth,
                        count, Gdiplus::UnitPixel);
        else
            g.DrawImage(m_pImage, Gdiplus::Rect(at, rect.top, length, rect.Height()), from, offset, count,
                        m_nImageHeight, Gdiplus::UnitPixel);
    };
    const Span dest = SpanOf(rect, m_bVertical);
    const int frame = m_bVertical ? m_nImageHeight : m_nImageWidth;
    slice(dest.start, kCap, 0, kCap);
    if (dest.Length() > 2 * kCap && frame > 2 * kCap)
        slice(dest.start + kCap, dest.Length() - 2 * kCap, kCap, frame - 2 * kCap);
    slice(dest.end - kCap, kCap, frame - kCap, kCap);
}

void MScrollBar::DrawCachedBar(HDC& dc, const std::function<void(int width, int height, CRect thumb)>& drawThumb)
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
        CRect thumb = thumbRect;
        thumb.OffsetRect(-m_rect.left, -m_rect.top);
        drawThumb(w, h, thumb);
    }
    ::BitBlt(dc, m_rect.left, m_rect.top, w, h, m_hMemDC, 0, 0, SRCCOPY);
}

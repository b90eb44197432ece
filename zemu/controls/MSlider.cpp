/*
 * Lets the user pick an integer between a minimum and a maximum by pressing or dragging a thumb on
 * a horizontal track. Mouse input goes through MoveThumbPos, which turns the pointer into a value,
 * moves the thumb and sends message 8; SetProgress changes the value from code without that
 * message. ThumbOffset maps the value back to pixels for both m_rcThumb and the drawing, so
 * PlaceThumb must follow a change of value or rectangle. m_nState is 0 at rest, 1 under the
 * pointer and 2 while dragging, and selects one of four bands drawn in advance.
 */
#include "MSlider.h"

#include <algorithm>

#include "PaintManager.h"

namespace {

// Stored ranges come from layout files: the arithmetic runs in 64 bits so
// that no maximum overflows it.
using Wide = long long;

} // namespace

MSlider::MSlider(MObject* parent, UINT id, CRect rect, BOOL visible, BOOL enabled)
    : MCellControl(parent, id, rect, L"", visible, enabled, TRUE), m_nProgress(0), m_nMinProgress(0),
      m_nMaxProgress(10), m_nThumbWidth(16), m_nThumbHeight(27), m_nScale(1), m_bShowText(1), m_pThumb(nullptr),
      m_nThumbFrameWidth(0), m_nThumbFrameHeight(0)
{
    SetTextColor(Gdiplus::Color(0xFE050505));
    m_uAlignment = DT_CENTER;
    m_uVAlignment = DT_VCENTER;
    SetProgress(0);
    // The position is already 0, so SetProgress returns without placing the thumb; this call gives
    // m_rcThumb its first place.
    SetControlRect(rect);
}

int MSlider::ThumbOffset(int position) const
{
    const Wide track = Wide(m_rect.Width()) - m_nThumbWidth;
    const Wide range = Wide(m_nMaxProgress) - m_nMinProgress;
    if (range <= 0 || track <= 0) return 0;
    // With width 216 and thumb 16 the track is 200, so position 3 of 0 to 10 lands at 60. The
    // clamp keeps the thumb on the track when the position lies outside the range.
    return static_cast<int>(std::clamp<Wide>(track * (Wide(position) - m_nMinProgress) / range, 0, track));
}

void MSlider::PlaceThumb()
{
    const int x = m_rect.left + ThumbOffset(m_nProgress);
    m_rcThumb = CRect(x, m_rect.top, x + m_nThumbWidth, m_rect.top + m_nThumbHeight);
}

void MSlider::SetControlRect(CRect rect)
{
    m_rect = rect;
    // A thumb size of 0 means the size of one image frame, once a thumb image has been set.
    if (m_nThumbWidth == 0) m_nThumbWidth = m_nThumbFrameWidth;
    if (m_nThumbHeight == 0) m_nThumbHeight = m_nThumbFrameHeight;
    PlaceThumb();
}

BOOL MSlider::SetImage(const wchar_t* file, int frames)
{
    if (!m_pManager) return 0;
    ImgResInfo* info = m_pManager->AddImgResInfo(file, 1);
    if (!info) return 0;
    m_pImage = info->pImage.get();
    m_nImageCount = frames;
    m_nImageWidth = info->pImage->GetWidth();
    // The image holds two strips, the filled track above the empty one, so this is the height of
    // one strip and also the source offset of the lower one.
    m_nImageHeight = info->pImage->GetHeight() / 2;
    UpdateControl(TRUE, FALSE);
    return 1;
}

int MSlider::SetThumbImage(const wchar_t* file)
{
    if (!m_pManager) return 0;
    ImgResInfo* info = m_pManager->AddImgResInfo(file, 4);
    if (!info) return 0;
    m_pThumb = info->pImage.get();
    m_nThumbFrameWidth = info->nFrameWidth;
    m_nThumbFrameHeight = info->nHeight;
    // A size that is already set stays, and the frame is scaled to it when drawn.
    if (m_nThumbWidth == 0) m_nThumbWidth = m_nThumbFrameWidth;
    if (m_nThumbHeight == 0) m_nThumbHeight = m_nThumbFrameHeight;
    return 1;
}

int MSlider::SetProgress(int position)
{
    // Too large a value is cut to the maximum, while a negative one is ignored: with maximum 10,
    // 15 becomes 10 and -1 leaves the position alone.
    position = std::min(position, m_nMaxProgress);
    if (position >= 0 && position != m_nProgress) {
        m_nProgress = position;
        PlaceThumb();
        UpdateControl(TRUE, FALSE);
    }
    return m_nProgress;
}

int MSlider::MoveThumbPos(CPoint pt)
{
    const Wide track = Wide(m_rect.Width()) - m_nThumbWidth;
    const Wide range = Wide(m_nMaxProgress) - m_nMinProgress;
    int v = m_nMinProgress;
    if (range > 0 && track > 0) {
        // The track is cut into range + 1 equal steps, so that the last one
        // reaches the maximum.
        const Wide step = (Wide(pt.x) - m_rect.left) * (range + 1) / track + m_nMinProgress;
        // With track 200 and range 0 to 10, a pointer at 100 gives 100 * 11 / 200 = 5. At the
        // right end the division gives 11, which the clamp brings back to 10; a pointer left of
        // the track gives the minimum.
        v = static_cast<int>(std::clamp<Wide>(step, m_nMinProgress, m_nMaxProgress));
    }
    if (v == m_nProgress) return v;
    m_nProgress = v;
    PlaceThumb();
    UpdateControl(TRUE, FALSE);
    // Sent after the position and thumb are updated, so a receiver that reads the slider sees the
    // new value. An unchanged value returned earlier and sends nothing.
    SendMessageW(8, static_cast<WPARAM>(v), 0);
    return v;
}

BOOL MSlider::OnControlLButtonDown(UINT, CPoint pt)
{
    if (!m_bEnabled) return FALSE;
    const int old = m_nState;
    if (OnThumb(pt)) {
        m_nState = 2;
        MoveThumbPos(pt);
    } else {
        // A press on the bare track moves the thumb first and starts a drag only if it ends up
        // under the pointer. On a 200 pixel track with range 0 to 10, pressing at 100 picks 5 and
        // puts the thumb at 100.
        MoveThumbPos(pt);
        if (OnThumb(pt)) m_nState = 2;
    }
    if (old == m_nState) return FALSE;
    UpdateControl(FALSE, FALSE);
    return TRUE;
}

BOOL MSlider::OnControlMouseMove(UINT, CPoint pt)
{
    const int old = m_nState;
    if (m_bEnabled) {
        // A drag goes on even when the pointer leaves the rectangle, because MoveThumbPos limits
        // the value.
        if (m_nState == 2) {
            MoveThumbPos(pt);
            return TRUE;
        }
        if (!m_bPressed) m_nState = m_rect.PtInRect(pt) && OnThumb(pt) ? 1 : 0;
    }
    if (old == m_nState && m_bUpdate) return FALSE;
    SetUpdate(FALSE, 0);
    UpdateControl(FALSE, FALSE);
    return TRUE;
}

BOOL MSlider::OnControlLButtonUp(UINT, CPoint pt)
{
    if (!m_bEnabled) return FALSE;
    const int old = m_nState;
    m_nState = OnThumb(pt) ? 1 : 0;
    // Goes out on every release while enabled, even if the value did not change, and after the
    // drag state has ended.
    SendMessageW(2, 0, 0);
    if (old == m_nState) return FALSE;
    UpdateControl(FALSE, FALSE);
    return TRUE;
}

BOOL MSlider::OnControlScroll(int, UINT, CPoint) { return TRUE; }

void MSlider::DrawControl(HDC& dc, CRect)
{
    DrawCells(dc, 4, Cells::Stacked, m_nState, [this](HDC cells, int w, int h) {
        Gdiplus::Graphics g(cells);
        const int half = m_nImageHeight;
        const bool range = m_nMinProgress < m_nMaxProgress;
        int fill = std::max(0, ThumbOffset(m_nProgress));
        if (fill < 1) fill = 0;
        Gdiplus::FontFamily* family = m_bShowText ? GetFontFamily(m_strFontName) : nullptr;
        CString caption;
        // The title is passed as an argument, so a percent sign in it is printed as it stands.
        // Title "Level " at 30 of 100 reads "Level 30%".
        caption.Format(L"%s%d%s", m_strTitle.GetString(), m_nProgress, m_nMaxProgress == 100 ? L"%" : L"");
        Gdiplus::StringFormat format(Gdiplus::StringFormatFlagsNoWrap | Gdiplus::StringFormatFlagsMeasureTrailingSpaces);
        format.SetAlignment(Gdiplus::StringAlignmentCenter);
        format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
        g.SetTextRenderingHint(Gdiplus::TextRenderingHintClearTypeGridFit);
        for (int i = 0; i < 4; ++i) {
            const int y = i * h;
            // Each band draws only inside itself: the thumb stands one pixel
            // above its band.
            g.SetClip(Gdiplus::Rect(0, y, w, h));
            if (m_pImage)
                g.DrawImage(m_pImage, Gdiplus::Rect(3, y + 5, w - 6, half), 0, half, m_nImageWidth, half,
                            Gdiplus::UnitPixel);
            // With an empty range only the bare track and the caption are drawn.
            if (m_pThumb && range) {
                // The filled strip ends beneath the thumb: with fill 60 it runs from 3 to 73, and
                // a 16 pixel thumb covers 60 to 76.
                if (m_pImage)
                    g.DrawImage(m_pImage, Gdiplus::Rect(3, y + 2, fill + 10, half), 0, 0, m_nImageWidth, half,
                                Gdiplus::UnitPixel);
                // Band i takes frame i, so the frames in the thumb image must follow the order of
                // the m_nState values.
                g.DrawImage(m_pThumb, Gdiplus::Rect(fill, y - 1, m_nThumbWidth, m_nThumbHeight),
                            m_nThumbFrameWidth * i, 0, m_nThumbFrameWidth, m_nThumbFrameHeight, Gdiplus::UnitPixel);
            }
            if (family) {
                Gdiplus::Font font(family, static_cast<Gdiplus::REAL>(m_nFontWidth), m_nFontStyle, Gdiplus::UnitPixel);
                g.DrawString(caption, caption.GetLength(), &font,
                             Gdiplus::RectF(0.0f, static_cast<Gdiplus::REAL>(y + h - 20), static_cast<Gdiplus::REAL>(w),
                                            20.0f),
                             &format, m_pTextBrush);
            }
        }
    });
}

/*
 * Slides a picture into view from the left, top or right, then hides the control. SetRun picks the
 * direction and resets the position, OnControlTimer advances it, and DrawControl copies as much of
 * the cached picture as the position allows and fills the rest with a plain colour. The end of a
 * run is handled in the paint that follows, not in the timer.
 */
#include "CSliderPicture.h"

#include <algorithm>

#include "MRender.h"

namespace {

const COLORREF kUncovered = RGB(242, 242, 242);

} // namespace

CSliderPicture::CSliderPicture(MObject* parent, UINT id, CRect rect, BOOL visible, BOOL enabled)
    : MCellControl(parent, id, rect, L"", visible, enabled, TRUE), m_nSlideMode(SLIDE_FROM_LEFT), m_nTickCount(0),
      m_nTicksPerStep(1), m_nSlidePos(0)
{
    m_nImageCount = 1;
    m_bRunTimer = TRUE;
}

void CSliderPicture::InitControl(PaintManager*) {}

BOOL CSliderPicture::SetImage(const wchar_t* file, int frames) { return LoadOwnedImage(file, frames); }

BOOL CSliderPicture::SetImage(UINT id, CString type, int frames) { return LoadOwnedImage(id, type, frames); }

int CSliderPicture::SetShowMode(enumShowMode mode, int corner) { return ChangeLook(m_look.Set(mode, corner)); }

int CSliderPicture::SetShowModeMID(int left, int top, int right, int bottom)
{
    m_look.SetInsets(left, top, right, bottom);
    return ChangeLook(true);
}

int CSliderPicture::Length() const
{
    return m_nSlideMode == SLIDE_FROM_TOP ? m_rect.Height() : m_rect.Width();
}

// A length of 250 gives steps of 2 and so 125 steps in all; a length below 100 would give 0 and
// never finish, hence the minimum of 1.
int CSliderPicture::Step() const { return std::max(1, Length() / 100); }

BOOL CSliderPicture::SetRun(BOOL run, SLIDER_MODE mode)
{
    // A disabled control keeps its direction and position, and reports whether it is running.
    if (!m_bEnabled) return m_bRunning;
    const BOOL was = m_bRunning;
    m_bRunning = run ? TRUE : FALSE;
    m_nSlideMode = mode;
    if (mode == SLIDE_FROM_LEFT || mode == SLIDE_FROM_TOP || mode == SLIDE_FROM_RIGHT) m_nSlidePos = 0;
    if (m_bVisible && was != m_bRunning) UpdateControl(TRUE, FALSE);
    return m_bRunning;
}

BOOL CSliderPicture::OnControlTimer()
{
    if (!TickDue(m_nTickCount, m_nTicksPerStep)) return FALSE;
    const int length = Length();
    m_nSlidePos += Step();
    // The position may pass the end by part of a step; DrawControl clamps it.
    if (m_nSlidePos >= length) m_bRunning = FALSE;
    // The cached picture stays valid: the paint only copies more of it.
    InvalidateRect(nullptr, FALSE);
    return TRUE;
}

void CSliderPicture::DrawControl(HDC& dc, CRect)
{
    const bool drawn = RenderCells(dc, 1, Cells::SideBySide, [this](HDC cells, int width, int height) {
        Gdiplus::Graphics g(cells);
        m_look.Draw(g, m_pImage, m_nImageWidth, m_nImageHeight, width, height, m_uAlignment, m_uVAlignment, false);
    });
    if (drawn) {
        const int w = m_rect.Width();
        const int h = m_rect.Height();
        const int l = m_rect.left;
        const int t = m_rect.top;
        const int r = std::clamp<int>(m_nSlidePos, 0, Length());
        switch (m_nSlideMode) {
        // With w = 200 and r = 50, the picture's last 50 columns appear at the left edge, as if
        // pushed in from there, and the other 150 are filled.
        case SLIDE_FROM_LEFT:
            ::BitBlt(dc, l, t, r, h, m_hMemDC, w - r, 0, SRCCOPY);
            MRender::FillSolidRect(dc, l + r, t, w - r, h, kUncovered);
            break;
        // The same with rows: the picture's bottom r rows appear at the top edge.
        case SLIDE_FROM_TOP:
            ::BitBlt(dc, l, t, w, r, m_hMemDC, 0, h - r, SRCCOPY);
            MRender::FillSolidRect(dc, l, t + r, w, h - r, kUncovered);
            break;
        // The picture's first r columns appear at the right edge, and the fill covers what lies
        // left of them.
        case SLIDE_FROM_RIGHT:
            ::BitBlt(dc, l + w - r, t, r, h, m_hMemDC, 0, 0, SRCCOPY);
            MRender::FillSolidRect(dc, l, t, w - r, h, kUncovered);
            break;
        }
    }
    // Any paint while not running hides the control, whether the slide has finished, was stopped
    // or has not started. The visibility test keeps this from repeating for a hidden control.
    if (!m_bRunning && m_bVisible) {
        SetControlVisible(FALSE);
        UpdateControl(TRUE, TRUE);
    }
}

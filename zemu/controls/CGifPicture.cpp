/*
 * Plays a multi-frame image by stepping a frame index on timer ticks and drawing that frame
 * stretched over the control. SetImage finds the frame count, SetRunState sets the start frame and
 * starts or stops play, and DrawControl selects the current frame. ActiveNextFrame keeps a counter
 * of its own, apart from the index used by timer and paint.
 */
#include "CGifPicture.h"

#include <vector>

#include "PaintManager.h"
#include "PictureShowMode.h"

CGifPicture::CGifPicture(MObject* parent, UINT id, CRect rect, BOOL visible, BOOL enabled)
    : MCellControl(parent, id, rect, L"", visible, enabled, TRUE), m_nFrameCount(0), m_nNextFrame(0),
      m_dimension(Gdiplus::FrameDimensionTime), m_nCurFrame(0), m_bMouseMoveActive(false), m_nTickCount(0)
{
    m_nImageCount = 1;
    m_bRunTimer = TRUE;
}

BOOL CGifPicture::SetImage(const wchar_t* file, int)
{
    if (!m_pManager) return 0;
    if (!TakeCachedImage(m_pManager->AddImgResInfo(file, 4), 4)) return 0;
    UpdateControl(TRUE, FALSE);
    m_nFrameCount = 0;
    // The frame count needs the decoded image; one that does not decode has none.
    Gdiplus::Image* image = m_pImage;
    const UINT dimensions = image ? image->GetFrameDimensionsCount() : 0;
    if (dimensions > 0) {
        std::vector<GUID> list(dimensions);
        if (image->GetFrameDimensionsList(list.data(), dimensions) == Gdiplus::Ok)
            m_nFrameCount = static_cast<int>(image->GetFrameCount(&list[0]));
    }
    return 0;
}

int CGifPicture::SetRunState(BOOL run, int frame)
{
    // An image with fewer than two frames cannot run. The start frame is stored unchecked, because
    // SelectActiveFrame ignores an index outside the range.
    if (m_nFrameCount <= 1) return 0;
    m_nCurFrame = frame;
    m_bRunning = run ? TRUE : FALSE;
    if (m_bVisible) UpdateControl(FALSE, FALSE);
    return 1;
}

void CGifPicture::SelectActiveFrame(int frame)
{
    if (m_pImage && m_nFrameCount > 1 && frame >= 0 && frame < m_nFrameCount)
        m_pImage->SelectActiveFrame(&m_dimension, static_cast<UINT>(frame));
}

void CGifPicture::ActiveNextFrame()
{
    if (m_nFrameCount < 2) return;
    if (++m_nNextFrame >= m_nFrameCount) m_nNextFrame = 0;
    SelectActiveFrame(m_nNextFrame);
}

BOOL CGifPicture::OnControlTimer()
{
    if (!TickDue(m_nTickCount, kTicksPerFrame)) return FALSE;
    // A start frame beyond the end wraps as well.
    const int next = m_nCurFrame + 1;
    // With 5 frames, index 3 becomes 4, and 4 becomes 5, which wraps to 0.
    m_nCurFrame = next >= m_nFrameCount ? 0 : next;
    UpdateControl(TRUE, FALSE);
    return FALSE;
}

BOOL CGifPicture::OnControlMouseMove(UINT, CPoint pt)
{
    if (!m_bEnabled || m_bPressed || !m_bMouseMoveActive || !IsAnimate()) return FALSE;
    // The pointer drives the play: inside the control it runs, outside it stops, and either way
    // the index returns to frame 0.
    m_bRunning = m_rect.PtInRect(pt) ? TRUE : FALSE;
    m_nCurFrame = 0;
    UpdateControl(FALSE, FALSE);
    return FALSE;
}

void CGifPicture::DrawControl(HDC& dc, CRect)
{
    DrawCells(dc, 1, Cells::SideBySide, 0, [this](HDC cells, int width, int height) {
        if (!m_pImage) return;
        // The active frame is state of the image itself, which ActiveNextFrame also moves, so it
        // is selected again right before drawing.
        SelectActiveFrame(m_nCurFrame);
        Gdiplus::Graphics g(cells);
        PictureShowMode::DrawStretched(g, m_pImage, CRect(0, 0, width, height));
    });
}

/*
 * Draws two layers: m_pFrame, placed by the show mode, lies below, and the button's own image goes
 * over it with frames for the pointer states. SetPhotoFrame supplies the lower picture and
 * SetImage the upper. DrawControl prepares four cells and shows the one for m_nState, which the
 * push button base keeps up to date.
 */
#include "CPhotoFrame.h"

#include <algorithm>

#include "MRender.h"

namespace {

const int kOverlayCorner = 12;

} // namespace

CPhotoFrame::CPhotoFrame(MObject* parent, UINT id, CRect rect, BOOL visible, BOOL enabled)
    : CPushButton(parent, id, rect, L"", visible, enabled, 0), m_pFrame(nullptr), m_nFrameWidth(0),
      m_nFrameHeight(0)
{
    m_nImageCount = 1;
    m_uAlignment = DT_LEFT;
    m_hCursor = nullptr;
}

CPhotoFrame::~CPhotoFrame() { delete m_pFrame; }

BOOL CPhotoFrame::SetImage(const wchar_t* file, int frames) { return LoadOwnedImage(file, frames); }

BOOL CPhotoFrame::SetImage(UINT id, CString type, int frames) { return LoadOwnedImage(id, type, frames); }

// Takes ownership of the image. The previous one is deleted even when the new one is null, which
// leaves both sizes at 0. A frame count below 1 is treated as 1 to avoid dividing by zero.
BOOL CPhotoFrame::TakeFrame(Gdiplus::Image* image, int frames)
{
    delete m_pFrame;
    m_pFrame = image;
    m_nFrameWidth = image ? static_cast<int>(image->GetWidth() / static_cast<UINT>(std::max(frames, 1))) : 0;
    m_nFrameHeight = image ? static_cast<int>(image->GetHeight()) : 0;
    return image ? TRUE : FALSE;
}

BOOL CPhotoFrame::SetPhotoFrame(const wchar_t* file, int frames) { return TakeFrame(LoadSkinFile(file), frames); }

BOOL CPhotoFrame::SetPhotoFrame(UINT id, CString type, int frames)
{
    return TakeFrame(LoadProgramResource(id, type), frames);
}

int CPhotoFrame::SetShowMode(enumShowMode mode, int corner) { return ChangeLook(m_look.Set(mode, corner)); }

int CPhotoFrame::SetShowModeMID(int left, int top, int right, int bottom)
{
    m_look.SetInsets(left, top, right, bottom);
    return ChangeLook(true);
}

// Only the flag changes; unlike the base class, this does not switch to state 3.
void CPhotoFrame::SetControlEnabled(BOOL enabled) { m_bEnabled = enabled; }

void CPhotoFrame::DrawControl(HDC& dc, CRect)
{
    DrawCells(dc, 4, Cells::SideBySide, m_nState, [this](HDC cells, int width, int height) {
        {
            // The inner scope ends this Graphics before BitBlt draws on the same DC, as GDI+ may
            // still hold unfinished output.
            Gdiplus::Graphics g(cells);
            m_look.Draw(g, m_pFrame, m_nFrameWidth, m_nFrameHeight, width, height, m_uAlignment, m_uVAlignment, false);
        }
        // The lower layer is the same in all states, so it is drawn once and copied.
        for (int i = 1; i < 4; ++i) ::BitBlt(cells, i * width, 0, width, height, cells, 0, 0, SRCCOPY);
        if (!m_pImage) return;
        // The overlay's frames give the normal, hover and pressed looks.
        Gdiplus::Graphics g(cells);
        for (int i = 0; i < 3; ++i) {
            // States without a frame of their own reuse the last: 2 frames give 0, 1, 1. Cell 3
            // gets no overlay.
            const int frame = std::min(i, m_nImageCount - 1);
            MRender::DrawImageFrame(&g, m_pImage, CRect(i * width, 0, (i + 1) * width, height), frame * m_nImageWidth,
                                    0, m_nImageWidth, m_nImageHeight, kOverlayCorner);
        }
    });
}

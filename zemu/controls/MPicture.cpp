/*
 * Shows one image in a single cell: loading an image or changing the show mode goes through
 * ChangeLook, and DrawControl lets m_look paint with the chosen mode, insets and alignment.
 */
#include "MPicture.h"

#include "MLockGuard.h"

MPicture::MPicture(MObject* parent, UINT id, CRect rect, BOOL visible, BOOL enabled)
    : MCellControl(parent, id, rect, L"", visible, enabled, TRUE)
{
    m_nImageCount = 1;
}

BOOL MPicture::SetImage(const wchar_t* file, int frames)
{
    const BOOL loaded = LoadOwnedImage(file, frames);
    DecodeLargeImageAhead();
    ChangeLook(true);
    return loaded;
}

BOOL MPicture::SetImage(UINT id, CString type, int frames)
{
    const BOOL loaded = LoadOwnedImage(id, type, frames);
    DecodeLargeImageAhead();
    return ChangeLook(loaded);
}

int MPicture::SetShowMode(enumShowMode mode, int corner) { return ChangeLook(m_look.Set(mode, corner)); }

int MPicture::SetShowModeMID(int left, int top, int right, int bottom)
{
    m_look.SetInsets(left, top, right, bottom);
    return ChangeLook(true);
}

void MPicture::DrawControl(HDC& dc, CRect)
{
    // Held until the function returns, so the image pointer and its width and height are read
    // under one lock for the whole drawing.
    MLockGuard lock(m_csImage);
    DrawCells(dc, 1, Cells::SideBySide, 0, [this](HDC cells, int width, int height) {
        Gdiplus::Graphics g(cells);
        m_look.Draw(g, m_pImage, m_nImageWidth, m_nImageHeight, width, height, m_uAlignment, m_uVAlignment, true);
    });
}

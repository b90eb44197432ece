/*
 * Paints an image into a W by H area in the way a stored mode selects. Set and SetInsets store the
 * mode with its corner or insets, and Draw reads them at each call. The stretching modes go
 * through DrawStretched, the framed ones are handed to MRender, and the rest are drawn here.
 */
#include "PictureShowMode.h"

#include <algorithm>

#include "MRender.h"

void PictureShowMode::DrawStretched(Gdiplus::Graphics& g, Gdiplus::Image* image, const CRect& dest,
                                    const CRect& source)
{
    if (!image) return;
    Gdiplus::ImageAttributes attributes;
    // Mirrored wrapping gives the scaling filter image pixels to sample beyond the border; without
    // it the edges of a stretched picture blend towards transparent.
    attributes.SetWrapMode(Gdiplus::WrapModeTileFlipXY);
    g.DrawImage(image, Gdiplus::Rect(dest.left, dest.top, dest.Width(), dest.Height()), source.left, source.top,
                source.Width(), source.Height(), Gdiplus::UnitPixel, &attributes);
}

void PictureShowMode::DrawStretched(Gdiplus::Graphics& g, Gdiplus::Image* image, const CRect& dest)
{
    if (!image) return;
    DrawStretched(g, image, dest,
                  CRect(0, 0, static_cast<int>(image->GetWidth()), static_cast<int>(image->GetHeight())));
}

bool PictureShowMode::Set(enumShowMode mode, int corner)
{
    // A different corner counts as a change only in SHOW_FRAME. With any other unchanged mode it
    // isn't even stored.
    if (mode == m_nMode && (mode != SHOW_FRAME || corner == m_nCorner)) return false;
    m_nCorner = corner;
    m_nMode = mode;
    return true;
}

void PictureShowMode::SetInsets(int left, int top, int right, int bottom)
{
    m_nLeft = left;
    m_nTop = top;
    m_nRight = right;
    m_nBottom = bottom;
    m_nMode = SHOW_FRAME_MID;
}

void PictureShowMode::Draw(Gdiplus::Graphics& g, Gdiplus::Image* image, int w, int h, int W, int H, UINT hAlign,
                           UINT vAlign, bool custom) const
{
    if (!image || w <= 0 || h <= 0) return;
    const CRect whole(0, 0, W, H);
    switch (m_nMode) {
    case SHOW_NORMAL: {
        // Zero means left, DT_RIGHT right, and any other value centres: W = 100 and w = 40 give x
        // = 30.
        const int x = hAlign == 0 ? 0 : (hAlign == DT_RIGHT ? W - w : (W - w) / 2);
        const int y = vAlign == 0 ? 0 : (vAlign == DT_BOTTOM ? H - h : (H - h) / 2);
        g.DrawImage(image, Gdiplus::Rect(x, y, w, h), 0, 0, w, h, Gdiplus::UnitPixel);
        break;
    }
    case SHOW_TILE:
        // One step beyond the whole tiles covers the remainder: W = 100 and w = 40 run n from 0 to
        // 2, the last tile cut to 20. An exact fit leaves a width of 0 there, which is skipped.
        for (int n = 0; n <= W / w; ++n) {
            for (int i = 0; i <= H / h; ++i) {
                const int tw = std::min(w, W - n * w);
                const int th = std::min(h, H - i * h);
                if (tw <= 0 || th <= 0) continue;
                g.DrawImage(image, Gdiplus::Rect(n * w, i * h, tw, th), 0, 0, tw, th, Gdiplus::UnitPixel);
            }
        }
        break;
    case SHOW_STRETCH:
        DrawStretched(g, image, whole, CRect(0, 0, w, h));
        break;
    case SHOW_FRAME:
        MRender::DrawImageFrame(&g, image, whole, 0, 0, w, h, m_nCorner);
        break;
    case SHOW_FRAME_MID:
        MRender::DrawImageFrameMID(&g, image, whole, 0, 0, w, h, m_nLeft, m_nTop, m_nRight, m_nBottom);
        break;
    case SHOW_CUSTOM:
        // m_rcCustom is the part of the image to show, not the target.
        if (custom) DrawStretched(g, image, whole, m_rcCustom);
        break;
    }
}

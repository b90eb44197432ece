/*
 * Drawing helpers over GDI and GDI+: loading images and icons, drawing stretchable frames, filling
 * with colours and gradients, fading one surface into another, measuring and drawing text, and
 * saving bitmaps. Callers pass in the device context or Graphics, and nothing is kept between
 * calls except a table of blend and gradient functions. DrawImageFrameMID cuts an image into nine
 * pieces for DrawPiece to copy or stretch. DrawGradient uses the system gradient or its own colour
 * bands and goes through an offscreen surface when the colours are translucent. Returned images,
 * bitmaps and contexts are the caller's to free.
 */
#include "MRender.h"

#include <shellapi.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "GdiHandles.h"
#include "SkinImage.h"

namespace {

using AlphaBlendFn = BOOL(WINAPI*)(HDC, int, int, int, int, HDC, int, int, int, int, BLENDFUNCTION);
using GradientFillFn = BOOL(WINAPI*)(HDC, PTRIVERTEX, ULONG, PVOID, ULONG, ULONG);

// alphaBlend is always set, to the software version if need be; gradientFill may be null and has
// to be tested before use.
struct Msimg
{
    AlphaBlendFn alphaBlend;
    GradientFillFn gradientFill;
};

// Looked up once per process; the function-local static makes the first use
// safe from several threads.
const Msimg& MsimgFunctions()
{
    static const Msimg fns = [] {
        Msimg m{&MRender::SoftwareAlphaBlend, nullptr};
        // GetModuleHandleW finds only a module that is already loaded and adds no reference, so
        // there is nothing to free. Without the module or the export, the defaults set above stay
        // in place.
        if (HMODULE mod = GetModuleHandleW(L"msimg32.dll")) {
            if (FARPROC p = GetProcAddress(mod, "AlphaBlend"))
                m.alphaBlend = reinterpret_cast<AlphaBlendFn>(reinterpret_cast<void*>(p));
            if (FARPROC p = GetProcAddress(mod, "GradientFill"))
                m.gradientFill = reinterpret_cast<GradientFillFn>(reinterpret_cast<void*>(p));
        }
        return m;
    }();
    return fns;
}

// With AlphaFormat 0 the source's own alpha bytes are ignored and the one opacity applies to the
// whole blit. The value must lie in 0 to 255, as the cast keeps only the low byte.
BLENDFUNCTION ConstantBlend(int opacity)
{
    BLENDFUNCTION bf;
    bf.BlendOp = AC_SRC_OVER;
    bf.BlendFlags = 0;
    bf.SourceConstantAlpha = static_cast<BYTE>(opacity);
    bf.AlphaFormat = 0;
    return bf;
}

// The piece with its outer rows and columns repeated once round it, so that
// sampling a little outside the piece gives the piece's own edge colour.
// Null when it cannot be made.
std::unique_ptr<Gdiplus::Bitmap> BorderedPiece(Gdiplus::Image* image, int sx, int sy, int sw, int sh)
{
    auto piece = std::make_unique<Gdiplus::Bitmap>(sw + 2, sh + 2, PixelFormat32bppARGB);
    if (piece->GetLastStatus() != Gdiplus::Ok)
        return nullptr;
    {
        Gdiplus::Graphics g(piece.get());
        // Source copy writes the pixels with their alpha unchanged instead of blending them onto
        // the empty bitmap.
        g.SetCompositingMode(Gdiplus::CompositingModeSourceCopy);
        if (g.DrawImage(image, Gdiplus::Rect(1, 1, sw, sh), sx, sy, sw, sh, Gdiplus::UnitPixel) != Gdiplus::Ok)
            return nullptr;
    }
    // The Graphics above has ended by now, so the bitmap is no longer in use for drawing when it
    // is locked.
    Gdiplus::BitmapData data;
    Gdiplus::Rect all(0, 0, sw + 2, sh + 2);
    if (piece->LockBits(&all, Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeWrite, PixelFormat32bppARGB,
                        &data) != Gdiplus::Ok)
        return nullptr;
    auto row = [&](int y) { return reinterpret_cast<UINT32*>(static_cast<BYTE*>(data.Scan0) + y * data.Stride); };
    // Columns come before rows: the rows copied below then already contain their end pixels, which
    // fills the four corners as well. A 10 by 10 piece ends up as 12 by 12.
    for (int y = 1; y <= sh; ++y) {
        UINT32* line = row(y);
        line[0] = line[1];
        line[sw + 1] = line[sw];
    }
    std::copy(row(1), row(1) + sw + 2, row(0));
    std::copy(row(sh), row(sh) + sw + 2, row(sh + 1));
    piece->UnlockBits(&data);
    return piece;
}

void DrawPiece(Gdiplus::Graphics* g, Gdiplus::Image* image, int dx, int dy, int dw, int dh, int sx, int sy,
               int sw, int sh)
{
    // A piece with no area on either side draws nothing (GDI+ would mirror
    // a negative size).
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0)
        return;
    // An unscaled piece needs no resampling, so it is copied directly without the cost of a
    // bordered bitmap.
    if (dw == sw && dh == sh) {
        g->DrawImage(image, Gdiplus::Rect(dx, dy, dw, dh), sx, sy, sw, sh, Gdiplus::UnitPixel);
        return;
    }
    // A stretched piece is drawn from its bordered copy, placed so that the
    // piece itself lands on the destination rectangle and the border one
    // scaled pixel beyond it, clipped off. Drawn straight from its source
    // rectangle, the first column and row of the destination map back a
    // rounding error before the rectangle, and Wine's GDI+ leaves such
    // pixels undrawn (a seam of background between the pieces); Windows'
    // blends the edges with what lies outside the rectangle.
    std::unique_ptr<Gdiplus::Bitmap> piece = BorderedPiece(image, sx, sy, sw, sh);
    if (!piece) {
        // If the bordered copy cannot be made, the piece is still drawn, with its edges left to
        // GDI+.
        g->DrawImage(image, Gdiplus::Rect(dx, dy, dw, dh), sx, sy, sw, sh, Gdiplus::UnitPixel);
        return;
    }
    // Width of one source pixel at the destination. Stretching 10 pixels to 80 gives 8, so the 12
    // pixel wide copy is drawn 96 wide, starting 8 to the left of dx.
    const Gdiplus::REAL kx = static_cast<Gdiplus::REAL>(dw) / static_cast<Gdiplus::REAL>(sw);
    const Gdiplus::REAL ky = static_cast<Gdiplus::REAL>(dh) / static_cast<Gdiplus::REAL>(sh);
    // Saved so that the narrower clip applies to this piece only and the caller's clip comes back.
    const Gdiplus::GraphicsState state = g->Save();
    g->IntersectClip(Gdiplus::Rect(dx, dy, dw, dh));
    g->DrawImage(piece.get(),
                 Gdiplus::RectF(static_cast<Gdiplus::REAL>(dx) - kx, static_cast<Gdiplus::REAL>(dy) - ky,
                                static_cast<Gdiplus::REAL>(dw) + 2 * kx, static_cast<Gdiplus::REAL>(dh) + 2 * ky),
                 0.0f, 0.0f, static_cast<Gdiplus::REAL>(sw + 2), static_cast<Gdiplus::REAL>(sh + 2),
                 Gdiplus::UnitPixel);
    g->Restore(state);
}

// Opacity of row i of n for the fades (step may be fractional).
int TransitionOpacity(int start, int end, int i, int n)
{
    int lo = std::min(start, end);
    int hi = std::max(start, end);
    // start and end are percentages of transparency. For 20 and 80, e is 204 and f is 51. With
    // start below end the opacity falls from 204 towards 51, otherwise it rises from 51 towards
    // 204. The last row stops one step short of the far value, because i never reaches n: for 0 to
    // 100 over 10 rows it is 25, not 0.
    double e = static_cast<int>(255 - lo * 255 / 100.0);
    double f = static_cast<int>((100 - hi) * 255 / 100.0);
    double step = (e - f) / n;
    double v = start < end ? e - i * step : f + i * step;
    return static_cast<int>(v) & 0xFF;
}

// Copies one row (vertical) or column at a time, each at its own opacity.
int DrawTransition(HDC dest, HDC src, const CRect& destRect, const CRect& srcRect, int start, int end, bool vertical)
{
    // The count comes from the destination, and source lines are taken one for one from the
    // source's start. Only the other dimension is stretched when the rectangles differ.
    const int n = vertical ? destRect.Height() : destRect.Width();
    int opacity = 255;
    for (int i = 0; i < n; ++i) {
        opacity = TransitionOpacity(start, end, i, n);
        if (vertical)
            AlphaBlend(dest, destRect.left, destRect.top + i, destRect.Width(), 1, src, srcRect.left,
                       srcRect.top + i, srcRect.Width(), 1, ConstantBlend(opacity));
        else
            AlphaBlend(dest, destRect.left + i, destRect.top, 1, destRect.Height(), src, srcRect.left + i,
                       srcRect.top, 1, srcRect.Height(), ConstantBlend(opacity));
    }
    // The opacity of the last line drawn, or 255 when the destination has no lines.
    return opacity;
}

TRIVERTEX OpaqueVertex(LONG x, LONG y, DWORD argb)
{
    TRIVERTEX v;
    v.x = x;
    v.y = y;
    // COLOR16 channels keep the 8-bit value in the high byte, so 0x80 becomes 0x8000. The alpha of
    // argb is not used; the vertex is made opaque and DrawGradient applies transparency
    // afterwards.
    v.Red = static_cast<COLOR16>(((argb >> 16) & 0xFF) << 8);
    v.Green = static_cast<COLOR16>(((argb >> 8) & 0xFF) << 8);
    v.Blue = static_cast<COLOR16>((argb & 0xFF) << 8);
    v.Alpha = 0xFF00;
    return v;
}

bool HasFraction(float v) { return v != std::floor(v); }

// Measured at a fixed 96 dpi, so the result does not depend on the display.
float FontHeight(const Gdiplus::Font& font) { return font.GetHeight(96.0f); }

// Measures the outline of the glyphs rather than their advance widths. Without a layout rectangle
// the text starts at the origin and is not wrapped. A failure gives an empty rectangle.
Gdiplus::RectF PathBounds(const Gdiplus::Font& font, const Gdiplus::StringFormat& format, const CString& text,
                          const Gdiplus::RectF* layout)
{
    Gdiplus::FontFamily family;
    font.GetFamily(&family);
    Gdiplus::GraphicsPath path;
    if (layout)
        path.AddString(text.GetString(), text.GetLength(), &family, font.GetStyle(), font.GetSize(), *layout,
                       &format);
    else
        path.AddString(text.GetString(), text.GetLength(), &family, font.GetStyle(), font.GetSize(),
                       Gdiplus::PointF(0.0f, 0.0f), &format);
    Gdiplus::RectF bounds;
    if (path.GetBounds(&bounds) != Gdiplus::Ok)
        return Gdiplus::RectF();
    return bounds;
}

} // namespace

Gdiplus::Image* MRender::LoadImageFromFile(const CString& path)
{
    // Required by the reader as an output; the value is not used here.
    SIZE_T size = 0;
    return SkinImage::DecodeBlock(SkinImage::ReadFileBlock(path, size));
}

Gdiplus::Image* MRender::LoadImageFromIDResource(UINT id, const CString& type, HINSTANCE module)
{
    SIZE_T size = 0;
    return SkinImage::DecodeBlock(SkinImage::CopyResourceBlock(id, type, module, size));
}

HICON MRender::LoadIconFromFile(const CString& path)
{
    // The call may write the associated program's path into the buffer.
    std::vector<wchar_t> buffer(std::max<size_t>(MAX_PATH, static_cast<size_t>(path.GetLength()) + 1));
    wcscpy(buffer.data(), path.GetString());
    WORD index = 0;
    // The caller owns the icon and releases it with DestroyIcon.
    return ExtractAssociatedIconW(GetModuleHandleW(nullptr), buffer.data(), &index);
}

void MRender::DrawImageFrame(Gdiplus::Graphics* graphics, Gdiplus::Image* image, const CRect& dest, int srcX,
                             int srcY, int srcWidth, int srcHeight, int margin)
{
    DrawImageFrameMID(graphics, image, dest, srcX, srcY, srcWidth, srcHeight, margin, margin, margin, margin);
}

// Corners keep their size, edges stretch along one direction and the centre along both. The
// margins l, t, r and b apply to source and destination alike. For a source 30 wide with side
// margins of 10 and a destination 100 wide, the middle goes from 10 to 80 pixels.
void MRender::DrawImageFrameMID(Gdiplus::Graphics* graphics, Gdiplus::Image* image, const CRect& dest,
                                int sx, int sy, int sw, int sh, int l, int t, int r, int b)
{
    if (!graphics || !image)
        return;
    const int L = dest.left, T = dest.top, R = dest.right, B = dest.bottom;
    // Turns negative when the destination is narrower or lower than its margins; DrawPiece then
    // skips the edges and centre concerned, while the corners are still drawn.
    const int midW = R - L - l - r, midH = B - T - t - b;
    const int srcMidW = sw - l - r, srcMidH = sh - t - b;

    DrawPiece(graphics, image, L, T, l, t, sx, sy, l, t);                                    // top-left
    DrawPiece(graphics, image, L, T + t, l, midH, sx, sy + t, l, srcMidH);                   // left edge
    DrawPiece(graphics, image, L, B - b, l, b, sx, sy + sh - b, l, b);                       // bottom-left
    DrawPiece(graphics, image, L + l, T, midW, t, sx + l, sy, srcMidW, t);                   // top edge
    DrawPiece(graphics, image, R - r, T, r, t, sx + sw - r, sy, r, t);                       // top-right
    DrawPiece(graphics, image, R - r, T + t, r, midH, sx + sw - r, sy + t, r, srcMidH);      // right edge
    DrawPiece(graphics, image, R - r, B - b, r, b, sx + sw - r, sy + sh - b, r, b);          // bottom-right
    DrawPiece(graphics, image, L + l, B - b, midW, b, sx + l, sy + sh - b, srcMidW, b);      // bottom edge
    DrawPiece(graphics, image, L + l, T + t, midW, midH, sx + l, sy + t, srcMidW, srcMidH);  // centre
}

void MRender::FillSolidRect(HDC hdc, int x, int y, int cx, int cy, COLORREF clr)
{
    RECT rc = {x, y, x + cx, y + cy};
    FillSolidRect(hdc, &rc, clr);
}

void MRender::FillSolidRect(HDC hdc, LPCRECT rect, COLORREF clr)
{
    if (!rect)
        return;
    SetBkColor(hdc, clr);
    // An opaque text call with no text just fills the rectangle with the background colour, so no
    // brush has to be created. The DC keeps that background colour afterwards.
    ExtTextOutW(hdc, 0, 0, ETO_OPAQUE, rect, nullptr, 0, nullptr);
}

void MRender::DrawColor(HDC hdc, const RECT& rect, DWORD argb)
{
    // Fully transparent colours would change nothing, so the Graphics is not even created.
    if ((argb >> 24) == 0)
        return;
    Gdiplus::Graphics graphics(hdc);
    Gdiplus::SolidBrush brush{Gdiplus::Color(argb)};
    graphics.FillRectangle(&brush, static_cast<INT>(rect.left), static_cast<INT>(rect.top),
                           static_cast<INT>(rect.right - rect.left), static_cast<INT>(rect.bottom - rect.top));
}

// Moves a colour whose red, green and blue are all 0 off pure black by raising blue to 1:
// 0xFF000000 becomes 0xFF000001. The low 24 bits are 0 at that point, so nothing carries into the
// alpha.
void MRender::CheckAlphaColor(DWORD& clr)
{
    if ((clr & 0x00FFFFFF) == 0)
        clr += 1;
}

void MRender::DrawRectangle(HDC, const CRect&, int, int, int) {}

int MRender::DrawVerticalTransition(HDC dest, HDC src, const CRect& destRect, const CRect& srcRect, int start,
                                    int end)
{
    return DrawTransition(dest, src, destRect, srcRect, start, end, true);
}

int MRender::DrawHorizontalTransition(HDC dest, HDC src, const CRect& destRect, const CRect& srcRect, int start,
                                      int end)
{
    return DrawTransition(dest, src, destRect, srcRect, start, end, false);
}

int MRender::DrawRightBottomTransition(HDC dest, HDC src, const CRect& rect, int size, COLORREF)
{
    const int w = rect.Width(), h = rect.Height();
    for (int i = 0; i < size; ++i) {
        for (int j = 0; j < size; ++j) {
            // Opacity drops with the distance from the square's top-left pixel and is capped at
            // size, where it reaches 0. For size 10 the pixel at i = 3, j = 4 is 5 away and gets
            // 127; the pixel at 0, 0 gets 255.
            double dist = std::min<double>(size, std::sqrt(static_cast<double>(i * i + j * j)));
            int opacity = static_cast<int>(255 - (255.0 / size) * dist);
            int x = w - size + i, y = h - size + j;
            AlphaBlend(dest, x, y, 1, 1, src, x, y, 1, 1, ConstantBlend(opacity));
        }
    }
    return size;
}

void MRender::DrawGradient(HDC hdc, const RECT& rect, DWORD startArgb, DWORD endArgb, bool vertical, int steps)
{
    const Msimg& fns = MsimgFunctions();
    // One alpha, the average of both ends, covers the whole gradient: 0xFF and 0x80 give 191. An
    // average of 0 draws nothing.
    const int alpha = static_cast<int>(((startArgb >> 24) + (endArgb >> 24)) / 2);
    const int w = rect.right - rect.left, h = rect.bottom - rect.top;
    if (alpha == 0 || w <= 0 || h <= 0)
        return;

    // Opaque gradients go straight into the DC; translucent ones are drawn
    // into a bitmap at its origin and blended on afterwards.
    HDC target = hdc;
    std::unique_ptr<Surface> translucent;
    int ox = rect.left, oy = rect.top;
    if (alpha != 255) {
        translucent = std::make_unique<Surface>(hdc, ::CreateCompatibleBitmap(hdc, w, h));
        if (!*translucent)
            return;
        target = translucent->Get();
        // The offscreen bitmap is only as large as the rectangle, so drawing starts at its corner
        // rather than at rect.left and rect.top.
        ox = oy = 0;
    }

    auto channel = [](DWORD argb, int shift) { return static_cast<int>((argb >> shift) & 0xFF); };
    bool opaquePixels = false;
    if (fns.gradientFill) {
        TRIVERTEX v[2] = {OpaqueVertex(ox, oy, startArgb), OpaqueVertex(ox + w, oy + h, endArgb)};
        // Indexes into v: the upper left vertex, then the lower right one.
        GRADIENT_RECT gr = {0, 1};
        fns.gradientFill(target, v, 2, &gr, 1, vertical ? GRADIENT_FILL_RECT_V : GRADIENT_FILL_RECT_H);
        opaquePixels = true;
    } else {
        // Rounds steps down to a power of two between 2 and 64, so the divisions become shifts: 20
        // steps give k = 4 and 16 bands.
        int k = steps < 4 ? 1 : steps < 8 ? 2 : steps < 16 ? 3 : steps < 32 ? 4 : steps < 64 ? 5 : 6;
        const int n = 1 << k;
        const int extent = vertical ? h : w;
        const int farEdge = vertical ? oy + h : ox + w;
        // Bands run from the far edge back to the start. Band 0 has exactly the end colour, and
        // the last one is still one part in n short of the start colour. Each band ends where the
        // one before it began, so rounding leaves no gap: a height of 100 in 2 bands gives 50 to
        // 100, then 0 to 50.
        for (int t = 0; t < n; ++t) {
            int r = (channel(startArgb, 16) * t + channel(endArgb, 16) * (n - t)) >> k;
            int g = (channel(startArgb, 8) * t + channel(endArgb, 8) * (n - t)) >> k;
            int b = (channel(startArgb, 0) * t + channel(endArgb, 0) * (n - t)) >> k;
            int from = farEdge - ((extent * (t + 1)) >> k);
            int to = farEdge - ((extent * t) >> k);
            // With fewer pixels than bands some bands come out empty.
            if (from >= to)
                continue;
            RECT band = vertical ? RECT{ox, from, ox + w, to} : RECT{from, oy, to, oy + h};
            OwnedBrush brush(CreateSolidBrush(RGB(r, g, b)));
            FillRect(target, &band, brush.Get());
        }
    }

    if (translucent) {
        BLENDFUNCTION bf = ConstantBlend(alpha);
        // GDI fills leave the alpha bytes 0, so only the gradient fill's
        // opaque pixels may be blended by their own alpha.
        bf.AlphaFormat = opaquePixels ? AC_SRC_ALPHA : 0;
        fns.alphaBlend(hdc, rect.left, rect.top, w, h, translucent->Get(), 0, 0, w, h, bf);
    }
}

BOOL WINAPI MRender::SoftwareAlphaBlend(HDC dest, int x, int y, int w, int h, HDC src, int sx, int sy, int sw,
                                        int sh, BLENDFUNCTION blend)
{
    if (w <= 0 || h <= 0)
        return FALSE;
    void* srcBits = nullptr;
    void* dstBits = nullptr;
    Surface srcDC(dest, CreateARGB32Bitmap(dest, w, h, &srcBits));
    Surface dstDC(dest, CreateARGB32Bitmap(dest, w, h, &dstBits));
    const BOOL ok = srcDC && dstDC && srcBits && dstBits;
    if (ok) {
        // Scales the source to the destination size first, so the loop can pair pixels one to one.
        StretchBlt(srcDC.Get(), 0, 0, w, h, src, sx, sy, sw, sh, SRCCOPY);
        ::BitBlt(dstDC.Get(), 0, 0, w, h, dest, x, y, SRCCOPY);
        // GDI may batch its calls; the copies have to be complete before the bitmap memory is read
        // directly.
        GdiFlush();

        const bool perPixel = (blend.AlphaFormat & AC_SRC_ALPHA) != 0;
        const double c = blend.SourceConstantAlpha;
        auto* s = static_cast<DWORD*>(srcBits);
        auto* d = static_cast<DWORD*>(dstBits);
        // Rows of 32-bit pixels need no padding, so both bitmaps can be walked as one flat array.
        // They have the same layout, which makes their row order irrelevant.
        for (int i = 0, count = w * h; i < count; ++i) {
            double srcAlpha = perPixel ? static_cast<double>(s[i] >> 24) : 255.0;
            // Share of the source in the result, 0 to 1. With a constant alpha of 51 and no
            // per-pixel alpha it is 0.2, and a channel of 100 under a source of 200 becomes 120.
            double f = std::max(0.0, srcAlpha * c / 255.0 / 255.0);
            DWORD out = 0;
            for (int shift = 0; shift <= 16; shift += 8) {
                double tc = (d[i] >> shift) & 0xFF;
                double sc = (s[i] >> shift) & 0xFF;
                out |= static_cast<DWORD>(static_cast<int>(tc * (1.0 - f) + sc * f)) << shift;
            }
            d[i] = out;
        }
        ::BitBlt(dest, x, y, w, h, dstDC.Get(), 0, 0, SRCCOPY);
    }
    return ok;
}

CSize MRender::GetTextBounds(const Gdiplus::Font& font, const CString& text)
{
    // Trailing spaces are requested and wrapping is turned off for a single-line measure.
    Gdiplus::StringFormat format(Gdiplus::StringFormatFlagsNoWrap | Gdiplus::StringFormatFlagsMeasureTrailingSpaces);
    format.SetAlignment(Gdiplus::StringAlignmentNear);
    return GetTextBounds(font, format, text);
}

CSize MRender::GetTextBounds(const Gdiplus::Font& font, const Gdiplus::StringFormat& format, const CString& text)
{
    Gdiplus::RectF bounds = PathBounds(font, format, text, nullptr);
    float fh = FontHeight(font);
    int width = static_cast<int>(std::ceil(bounds.Width));
    // The height comes from the font, not from the text, so strings in one font get equal heights.
    // A font height of 16.0 gives 17, while 15.6 gives 19.
    int height = static_cast<int>(fh + (HasFraction(fh) ? 4.0f : 1.0f));
    return CSize(width, height);
}

CSize MRender::GetTextBounds(const Gdiplus::Font& font, const Gdiplus::StringFormat& format, int width,
                             const CString& text)
{
    // A layout height of 0 sets no limit, so text wraps at the width and grows downwards.
    Gdiplus::RectF layout(0.0f, 0.0f, static_cast<float>(width), 0.0f);
    Gdiplus::RectF bounds = PathBounds(font, format, text, &layout);
    float fh = FontHeight(font);
    int f = static_cast<int>(fh + (HasFraction(fh) ? 2.0f : 1.0f));
    int p = static_cast<int>(bounds.Height + (HasFraction(bounds.Height) ? 2.0f : 1.0f));
    // Text taller than one font line gets 5 extra pixels, otherwise the font height decides. With
    // a font height of 16.0, an outline 30.0 high gives 31 and so 36, while one 12.3 high gives
    // 18.
    return CSize(static_cast<int>(std::ceil(bounds.Width)), p > f ? p + 5 : f + 1);
}

// Horizontal 1 centres and 2 aligns right; vertical 4 centres and 8 aligns to the bottom; other
// values give 0. An inner width of 40 in 100 lands at 30 when centred and at 60 when
// right-aligned. Content larger than the space yields a negative offset.
CPoint MRender::GetOriginPoint(int outerWidth, int outerHeight, int innerWidth, int innerHeight, int hAlign,
                               int vAlign)
{
    int x = hAlign == 1 ? (outerWidth - innerWidth) / 2 : hAlign == 2 ? outerWidth - innerWidth : 0;
    int y = vAlign == 4 ? (outerHeight - innerHeight) / 2 : vAlign == 8 ? outerHeight - innerHeight : 0;
    return CPoint(x, y);
}

CPoint MRender::GetOriginPoint(const CRect& rect, int innerWidth, int innerHeight, int hAlign, int vAlign)
{
    CPoint offset = GetOriginPoint(rect.Width(), rect.Height(), innerWidth, innerHeight, hAlign, vAlign);
    // The result is in the coordinates of rect and sits 2 pixels lower than the plain alignment.
    return CPoint(rect.left + offset.x, rect.top + offset.y + 2);
}

// The text must be zero-terminated, since no length is passed on. A null font means the one
// already selected in the DC. Text colour and font are restored afterwards, while the background
// mode stays transparent.
void MRender::DrawTextW(HDC hdc, const CRect& rect, const wchar_t* text, COLORREF clr, HFONT font, UINT format)
{
    if (!text)
        return;
    SetBkMode(hdc, TRANSPARENT);
    COLORREF oldColor = SetTextColor(hdc, clr);
    HGDIOBJ oldFont = font ? SelectObject(hdc, font) : nullptr;
    RECT rc = rect;
    ::DrawTextW(hdc, text, -1, &rc, format);
    if (oldFont)
        SelectObject(hdc, oldFont);
    SetTextColor(hdc, oldColor);
}

void MRender::DrawRoundRectange(Gdiplus::Graphics* graphics, float x, float y, float width, float height,
                                float divisor, DWORD penArgb, float penWidth, bool fill, DWORD fillArgb)
{
    if (!graphics)
        return;
    // Each corner radius is half the side divided by divisor. For 100 by 40 and a divisor of 4
    // they are 12.5 and 5, which gives elliptical corners. For 200 by 40 they are 25 and 5, more
    // than 10 apart, so both become 5.
    float rx = width / divisor * 0.5f;
    float ry = height / divisor * 0.5f;
    if (std::fabs(rx - ry) > 10.0f)
        rx = ry = std::min(rx, ry);

    // The outline runs clockwise from the top edge, with each arc starting where the line before
    // it ends.
    Gdiplus::GraphicsPath path;
    path.AddLine(x + rx, y, x + width - rx, y);
    path.AddArc(x + width - 2 * rx, y, 2 * rx, 2 * ry, 270.0f, 90.0f);
    path.AddLine(x + width, y + ry, x + width, y + height - ry);
    path.AddArc(x + width - 2 * rx, y + height - 2 * ry, 2 * rx, 2 * ry, 0.0f, 90.0f);
    path.AddLine(x + width - rx, y + height, x + rx, y + height);
    path.AddArc(x, y + height - 2 * ry, 2 * rx, 2 * ry, 90.0f, 90.0f);
    path.AddLine(x, y + height - ry, x, y + ry);
    path.AddArc(x, y, 2 * rx, 2 * ry, 180.0f, 90.0f);
    path.CloseFigure();

    // Filled before the outline, so the pen's inner half stays visible on top.
    if (fill) {
        Gdiplus::SolidBrush brush{Gdiplus::Color(fillArgb)};
        graphics->FillPath(&brush, &path);
    }
    Gdiplus::Pen pen(Gdiplus::Color(penArgb), penWidth);
    // Mitred joins on the tiny corner arcs of small outlines spike out of the corner.
    pen.SetLineJoin(Gdiplus::LineJoinRound);
    graphics->DrawPath(&pen, &path);
}

HDC MRender::CreateCompatibleDC(HDC hdc) { return ::CreateCompatibleDC(hdc); }

HBITMAP MRender::CreateCompatibleBitmap(HDC hdc, int width, int height)
{
    return ::CreateCompatibleBitmap(hdc, width, height);
}

// The pixel memory returned through bits belongs to the bitmap and is valid only until the bitmap
// is deleted. The positive height makes the rows run from bottom to top. On failure null is
// returned and bits receives null.
HBITMAP MRender::CreateARGB32Bitmap(HDC hdc, int width, int height, void** bits)
{
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = width;
    bmi.bmiHeader.biHeight = height;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    void* p = nullptr;
    HBITMAP bitmap = CreateDIBSection(hdc, &bmi, DIB_RGB_COLORS, &p, nullptr, 0);
    if (bits)
        *bits = bitmap ? p : nullptr;
    return bitmap;
}

BOOL MRender::BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY)
{
    return ::BitBlt(dest, x, y, width, height, src, srcX, srcY, SRCCOPY);
}

BOOL MRender::BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop)
{
    return ::BitBlt(dest, x, y, width, height, src, srcX, srcY, rop);
}

bool MRender::SaveBitmapToFile(HBITMAP bitmap, const CString& path)
{
    BITMAP bm;
    if (!bitmap || GetObjectW(bitmap, sizeof(bm), &bm) == 0)
        return false;

    WindowDC screen(nullptr);
    const int depth = GetDeviceCaps(screen.Get(), PLANES) * GetDeviceCaps(screen.Get(), BITSPIXEL);
    // The file's depth follows the screen, not the bitmap, and is capped at 24: a 32-bit screen
    // gives 24, so alpha is not saved.
    const WORD bits = depth <= 1 ? 1 : depth <= 4 ? 4 : depth <= 8 ? 8 : 24;

    BITMAPINFOHEADER bi = {};
    bi.biSize = sizeof(BITMAPINFOHEADER);
    bi.biWidth = bm.bmWidth;
    bi.biHeight = bm.bmHeight;
    bi.biPlanes = 1;
    bi.biBitCount = bits;
    bi.biCompression = BI_RGB;
    // Rows are padded to 4 bytes: 5 pixels at 24 bits are 120 bits, which round up to 16 bytes.
    const DWORD imageSize = static_cast<DWORD>(bm.bmHeight) * ((bits * bm.bmWidth + 31) / 32) * 4;

    // The header followed by the pixels, as the file holds them.
    std::vector<BYTE> body(sizeof(bi) + imageSize);
    auto* header = reinterpret_cast<BITMAPINFOHEADER*>(body.data());
    *header = bi;
    HPALETTE oldPalette =
        SelectPalette(screen.Get(), static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
    RealizePalette(screen.Get());
    GetDIBits(screen.Get(), bitmap, 0, static_cast<UINT>(bm.bmHeight), body.data() + sizeof(bi),
              reinterpret_cast<BITMAPINFO*>(header), DIB_RGB_COLORS);
    // Puts the screen's palette back, since the context is shared with the rest of the desktop.
    if (oldPalette) {
        SelectPalette(screen.Get(), oldPalette, TRUE);
        RealizePalette(screen.Get());
    }

    bool ok = false;
    // An existing file of that name is replaced.
    HANDLE file = CreateFileW(path.GetString(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        BITMAPFILEHEADER fh = {};
        fh.bfType = 0x4D42;
        // 54 is the 14-byte file header plus the 40-byte info header, which is also where the
        // pixels begin.
        fh.bfSize = imageSize + 54;
        fh.bfOffBits = 54;
        DWORD written = 0;
        ok = WriteFile(file, &fh, sizeof(fh), &written, nullptr) && written == sizeof(fh);
        const DWORD size = static_cast<DWORD>(body.size());
        // A short write counts as failure, and the body is not attempted if the file header could
        // not be written.
        ok = ok && WriteFile(file, body.data(), size, &written, nullptr) && written == size;
        CloseHandle(file);
    }
    return ok;
}

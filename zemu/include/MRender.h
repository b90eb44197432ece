#pragma once

// Static drawing routines shared by every control and window of the library:
// skin image loading, nine-part frames, fills, fades, gradients, text
// measuring and placing, rounded rectangles and DC/bitmap helpers.
//
// Colours: COLORREF (red in the low byte) for the GDI routines, ARGB (alpha in
// the top byte, red in bits 16-23) for the GDI+ ones, DrawColor and
// DrawGradient. The routines keep no state and may run on any thread on the
// caller's own DCs.

#include <windows.h>

#include "CRect.h"
#include "CString.h"
#include "ZemuExport.h"
#include "ZemuGdiplus.h"

class ZEMU_API MRender
{
public:
    MRender() = delete;

    // Images. The loaders answer a new image (the caller deletes it) or null.
    // The file is read whole and closed before the image is decoded from
    // memory, so it is not held open for the image's life.
    static Gdiplus::Image* LoadImageFromFile(const CString& path);
    // The resource's bytes are copied into a block that lives as long as the
    // image may read from it, and is freed with the image.
    static Gdiplus::Image* LoadImageFromIDResource(UINT id, const CString& type, HINSTANCE module);
    // The icon that the shell associates with the file (index 0).
    static HICON LoadIconFromFile(const CString& path);

    // Nine-part frame: corners unscaled, edges stretched along one axis, the
    // centre along both. Pieces with no area are skipped; a failed piece
    // leaves its status in the graphics object and drawing goes on.
    static void DrawImageFrame(Gdiplus::Graphics* graphics, Gdiplus::Image* image, const CRect& dest,
                               int srcX, int srcY, int srcWidth, int srcHeight, int margin);
    static void DrawImageFrameMID(Gdiplus::Graphics* graphics, Gdiplus::Image* image, const CRect& dest,
                                  int srcX, int srcY, int srcWidth, int srcHeight, int left, int top,
                                  int right, int bottom);

    // Fills. FillSolidRect leaves the DC's background colour set to clr.
    static void FillSolidRect(HDC hdc, int x, int y, int cx, int cy, COLORREF clr);
    static void FillSolidRect(HDC hdc, LPCRECT rect, COLORREF clr);
    // A GDI+ fill blended by the colour's alpha; nothing for alpha 0.
    static void DrawColor(HDC hdc, const RECT& rect, DWORD argb);
    // Pure black (at any alpha) becomes 0x000001 so that it is not mistaken
    // for transparent.
    static void CheckAlphaColor(DWORD& clr);
    static void DrawRectangle(HDC hdc, const CRect& rect, int a, int b, int c);

    // Row-by-row (column-by-column) copy with an opacity running linearly from
    // 255 - 2.55 * start to 255 - 2.55 * end; answers the last opacity (255 for
    // an empty rectangle).
    static int DrawVerticalTransition(HDC dest, HDC src, const CRect& destRect, const CRect& srcRect,
                                      int start, int end);
    static int DrawHorizontalTransition(HDC dest, HDC src, const CRect& destRect, const CRect& srcRect,
                                        int start, int end);
    // Fades the size x size square at the bottom-right of a rect-sized area
    // (both DCs' coordinates from their origin): opaque at its inner corner,
    // transparent at distance size. Answers size.
    static int DrawRightBottomTransition(HDC dest, HDC src, const CRect& rect, int size, COLORREF unused);

    // Two-colour gradient drawn with the mean alpha of the two colours;
    // nothing when that is 0. steps chooses the band count when msimg32 has
    // no gradient fill.
    static void DrawGradient(HDC hdc, const RECT& rect, DWORD startArgb, DWORD endArgb, bool vertical,
                             int steps);
    // What DrawGradient uses when msimg32 has no alpha blend: same arguments
    // and constant-alpha/per-pixel-alpha meaning as AlphaBlend.
    static BOOL WINAPI SoftwareAlphaBlend(HDC dest, int x, int y, int w, int h, HDC src, int sx, int sy,
                                          int sw, int sh, BLENDFUNCTION blend);

    // Text size in pixels on one line (no wrap, trailing spaces measured).
    static CSize GetTextBounds(const Gdiplus::Font& font, const CString& text);
    static CSize GetTextBounds(const Gdiplus::Font& font, const Gdiplus::StringFormat& format,
                               const CString& text);
    // The size of the text laid out within the width.
    static CSize GetTextBounds(const Gdiplus::Font& font, const Gdiplus::StringFormat& format, int width,
                               const CString& text);

    // Offset of an inner box in an outer one. Horizontal: 1 centre, 2 far,
    // else near; vertical: 4 centre, 8 far, else near (the DT_ values).
    static CPoint GetOriginPoint(int outerWidth, int outerHeight, int innerWidth, int innerHeight,
                                 int hAlign, int vAlign);
    // The inner box's top-left in the rectangle, 2 pixels lower.
    static CPoint GetOriginPoint(const CRect& rect, int innerWidth, int innerHeight, int hAlign,
                                 int vAlign);

    // DrawTextW in the colour and font over a transparent background (the DC
    // stays in transparent mode); the text colour and font are restored.
    static void DrawTextW(HDC hdc, const CRect& rect, const wchar_t* text, COLORREF clr, HFONT font,
                          UINT format);

    // Rounded rectangle with corner radii width / divisor / 2 and
    // height / divisor / 2 (both the smaller when they differ by more than 10),
    // filled first when asked, then outlined.
    static void DrawRoundRectange(Gdiplus::Graphics* graphics, float x, float y, float width, float height,
                                  float divisor, DWORD penArgb, float penWidth, bool fill, DWORD fillArgb);

    static HDC CreateCompatibleDC(HDC hdc);
    static HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height);
    // A 32-bit bottom-up DIB section; bits may be null.
    static HBITMAP CreateARGB32Bitmap(HDC hdc, int width, int height, void** bits);
    static BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY);
    static BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY,
                       DWORD rop);

    // Writes the bitmap as a BMP file at the display's depth (24 bits above
    // 8); false only when the file can't be created.
    static bool SaveBitmapToFile(HBITMAP bitmap, const CString& path);
};

#pragma once

// How a picture control draws its image over its rectangle, shared by the
// picture, the photo frame (its frame image) and the sliding picture.

#include <windows.h>

#include "CRect.h"
#include "ZemuExport.h"
#include "ZemuGdiplus.h"

enum enumShowMode
{
    SHOW_NORMAL = 0,      // the first frame at its natural size, placed by the alignments
    SHOW_TILE = 1,        // tiled from the top-left, the last column and row cropped
    SHOW_STRETCH = 2,     // the first frame stretched over the control
    SHOW_FRAME = 3,       // nine-part with the corner size
    SHOW_FRAME_MID = 4,   // nine-part with four insets
    SHOW_CUSTOM = 5,      // a source rectangle of the image stretched (pictures only)
};

class ZEMU_API PictureShowMode
{
public:
    // False (nothing changed) when the mode is the current one and, for the
    // nine-part mode, so is the corner size.
    bool Set(enumShowMode mode, int corner);
    // Mode 4 with these insets.
    void SetInsets(int left, int top, int right, int bottom);
    void SetCustomRect(CRect rect) { m_rcCustom = rect; }
    enumShowMode GetMode() const { return m_nMode; }
    int GetCorner() const { return m_nCorner; }

    // Draws the image (frames of frameWidth x frameHeight) over (0, 0, width,
    // height) of the graphics by the mode; the alignments are DrawText bits
    // (0 near, DT_CENTER / DT_RIGHT, DT_VCENTER / DT_BOTTOM). Nothing without
    // an image, and nothing in mode 5 unless `custom` allows it.
    void Draw(Gdiplus::Graphics& g, Gdiplus::Image* image, int frameWidth, int frameHeight, int width, int height,
              UINT hAlign, UINT vAlign, bool custom) const;

    // The source rectangle of the image stretched over the destination; the
    // image's borders are mirrored rather than faded into transparency.
    static void DrawStretched(Gdiplus::Graphics& g, Gdiplus::Image* image, const CRect& dest, const CRect& source);
    // The whole image stretched so.
    static void DrawStretched(Gdiplus::Graphics& g, Gdiplus::Image* image, const CRect& dest);

private:
    enumShowMode m_nMode = SHOW_NORMAL;
    int m_nCorner = 4;
    int m_nLeft = 0;
    int m_nTop = 0;
    int m_nRight = 0;
    int m_nBottom = 0;
    CRect m_rcCustom;
};

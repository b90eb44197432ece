#pragma once

// A picture: one image, loaded by the control itself and owned by it, drawn
// in one of the show modes (natural size and aligned, tiled, stretched,
// nine-part, nine-part with insets, or a part of the image stretched).

#include <windows.h>

#include "CRect.h"
#include "MCellControl.h"
#include "PictureShowMode.h"
#include "ZemuExport.h"

class ZEMU_API MPicture : public MCellControl
{
public:
    MPicture(MObject* parent, UINT id, CRect rect, BOOL visible, BOOL enabled);

    void DrawControl(HDC& dc, CRect clip) override;
    // The skin folder's file; repaints whether or not it loaded.
    BOOL SetImage(const wchar_t* file, int frames) override;
    // A resource of the program's module; repaints only when it loaded.
    BOOL SetImage(UINT id, CString type, int frames) override;

    // 0 when nothing changed (the same mode, and for mode 3 the same corner
    // size); else repaints and answers 1.
    int SetShowMode(enumShowMode mode, int corner);
    int SetShowModeMID(int left, int top, int right, int bottom);
    // The source rectangle of mode 5, in image pixels; no repaint.
    void SetCustomRect(CRect rect) { m_look.SetCustomRect(rect); }
    enumShowMode GetShowMode() const { return m_look.GetMode(); }

private:
    PictureShowMode m_look;
};

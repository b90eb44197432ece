#pragma once

// A clickable picture: a frame image drawn in a show mode, with an overlay
// image over it whose frames give the normal, hover and pressed looks. Both
// images are loaded by the control and owned by it.
//
// It takes the push buttons' input and notifications (1 at a press inside, 2
// at the click), but keeps the pointer as it is and has no disabled look.

#include <windows.h>

#include "CRect.h"
#include "CPushButton.h"
#include "PictureShowMode.h"
#include "ZemuExport.h"

class ZEMU_API CPhotoFrame : public CPushButton
{
public:
    CPhotoFrame(MObject* parent, UINT id, CRect rect, BOOL visible, BOOL enabled);
    ~CPhotoFrame() override;

    void DrawControl(HDC& dc, CRect clip) override;
    // The enabled flag only: there is no disabled look.
    void SetControlEnabled(BOOL enabled) override;
    // The overlay, from the skin folder or the program's resources; no repaint.
    BOOL SetImage(const wchar_t* file, int frames) override;
    BOOL SetImage(UINT id, CString type, int frames) override;

    // The frame image, likewise; no repaint.
    BOOL SetPhotoFrame(const wchar_t* file, int frames);
    BOOL SetPhotoFrame(UINT id, CString type, int frames);
    // As the picture's, for the frame image.
    int SetShowMode(enumShowMode mode, int corner);
    int SetShowModeMID(int left, int top, int right, int bottom);

private:
    BOOL TakeFrame(Gdiplus::Image* image, int frames);

    Gdiplus::Image* m_pFrame;
    int m_nFrameWidth;
    int m_nFrameHeight;
    PictureShowMode m_look;
};

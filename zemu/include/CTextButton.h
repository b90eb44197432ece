#pragma once

// A button without an image that draws only its caption, in one colour for
// each state (normal, hover, pressed, disabled). Only the colours' red,
// green and blue are used: the caption is drawn with GDI.
//
// Notifications as the push buttons': 1 at a press inside, 2 at the click,
// which is sent before the hover look is taken.

#include <windows.h>

#include "CPushButton.h"
#include "CRect.h"
#include "ZemuExport.h"
#include "ZemuGdiplus.h"

class ZEMU_API CTextButton : public CPushButton
{
public:
    CTextButton(MObject* parent, UINT id, CRect rect, const wchar_t* title, BOOL visible, BOOL enabled);

    void DrawControl(HDC& dc, CRect clip) override;
    BOOL OnControlLButtonUp(UINT flags, CPoint pt) override;

    // The normal colour becomes the text colour; no repaint.
    void SetTextButtonColor(Gdiplus::Color normal, Gdiplus::Color hover, Gdiplus::Color pressed,
                            Gdiplus::Color disabled);

private:
    DWORD m_dwHoverColor;
    DWORD m_dwPressedColor;
    DWORD m_dwDisabledColor;
};

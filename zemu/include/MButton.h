#pragma once

// Skinned push button with a centred caption. Its four looks (0 normal,
// 1 hover, 2 pressed, 3 disabled) are rendered once per content change into
// one strip of four cells in the control's cached image; hover, press and
// release only change the state and ask for a repaint without erase, so the
// next paint copies another cell and renders nothing. The input, the cursor
// and the notifications are the push buttons' (CPushButton):
//
// Notifications to the parent: 1 at a left press inside, 2 at a release
// inside after such a press (the click); both with wParam and lParam 0.

#include <windows.h>

#include "CPushButton.h"
#include "CRect.h"
#include "ZemuExport.h"

class ZEMU_API MButton : public CPushButton
{
public:
    MButton(MObject* parent, UINT id, CRect rect, const wchar_t* title, BOOL visible, BOOL enabled);

    // Skin frame i drawn nine-part over cell i, then the caption in the text
    // rectangle (the whole cell when empty). The icon is not drawn.
    void DrawControl(HDC& dc, CRect clip) override;
};

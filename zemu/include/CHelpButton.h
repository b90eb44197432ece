#pragma once

// A picture-only button that shows its title, the help text, in the window's
// balloon tip while the pointer is over it. It has no state looks and sends
// no notifications; the hand shows while the pointer is over it enabled.

#include <windows.h>

#include "CRect.h"
#include "MCellControl.h"
#include "ZemuExport.h"

class ZEMU_API CHelpButton : public MCellControl
{
public:
    CHelpButton(MObject* parent, UINT id, CRect rect, const wchar_t* title, BOOL visible, BOOL enabled);

    void DrawControl(HDC& dc, CRect clip) override;
    void SetControlEnabled(BOOL enabled) override;
    // Inside: shows the help text 25 pixels below the top-left corner, the
    // balloon owned by this button. Outside: hides it unless another button
    // owns it by now.
    BOOL OnControlMouseMove(UINT flags, CPoint pt) override;
};

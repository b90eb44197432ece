#pragma once

// Skinned button with a centred icon: each skin frame is drawn at its natural
// size, the caption is not drawn but shown as a balloon tip beside the button
// while the mouse is over it (when a balloon mode is set).

#include <windows.h>

#include "CRect.h"
#include "MButton.h"
#include "PaintManager.h"
#include "ZemuExport.h"

class ZEMU_API CImageButton : public MButton
{
public:
    CImageButton(MObject* parent, UINT id, CRect rect, const wchar_t* title, BOOL visible, BOOL enabled);

    void DrawControl(HDC& dc, CRect clip) override;
    BOOL OnControlMouseMove(UINT flags, CPoint pt) override;

    // 0 no balloon, 1 beside the right edge, 2 beside the left edge; takes
    // effect at the next hover change.
    void SetAlrBladderMode(AIRBLADDER_MODE mode) { m_nAirBladderMode = mode; }

private:
    // Shows the balloon while hovered, hides it otherwise.
    void SetAirBladderInfo();

    AIRBLADDER_MODE m_nAirBladderMode;
};

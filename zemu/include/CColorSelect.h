#pragma once

// A column of seven preset colour swatches (ids 631-637, group
// "clr_palette_group"). Pressing one checks it and tells the parent code 27
// with wParam its index (0-6) and lParam its colour (RGB, red in the low
// byte); the children's notifications are passed on as well.

#include <windows.h>

#include "CRect.h"
#include "MPanel.h"
#include "ZemuExport.h"

class ZEMU_API CColorSelect : public MPanel
{
public:
    static const UINT kFirstButton = 631;
    static const int kButtons = 7;

    CColorSelect(MObject* parent, UINT id, CRect rect, BOOL visible);

    void InitControl(PaintManager* manager) override;
    LRESULT OnMessage(UINT id, UINT code, WPARAM wParam, LPARAM lParam) override;
    void SetControlRect(CRect rect) override;
    BOOL OnControlMouseMove(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonDown(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonUp(UINT flags, CPoint pt) override;
    BOOL OnControlScroll(int notches, UINT direction, CPoint pt) override;

    // 0 to 6 checks that button (the others of its group uncheck); -1
    // unchecks all; other values do nothing.
    void SetColorIndex(int index);
    DWORD GetSelectColor() { return 0; }
    void SetSelectColor(DWORD) {}
    MControl* GetButton(int index) const { return index >= 0 && index < kButtons ? m_pButtons[index] : nullptr; }

private:
    MControl* m_pButtons[kButtons];
};

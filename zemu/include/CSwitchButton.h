#pragma once

// An on/off switch drawn from one of two image strips, one for each
// position (frame i for state i: 0 normal, 1 hover and pressed, 3 disabled).
// A click toggles it. It is a tab stop but takes no keys. The hand shows
// while the pointer is over an enabled switch.
//
// Notification to the parent: 2 at a click, lParam the new check.

#include <windows.h>

#include "CPushButton.h"
#include "CRect.h"
#include "ZemuExport.h"
#include "ZemuGdiplus.h"

class ZEMU_API CSwitchButton : public CPushButton
{
public:
    CSwitchButton(MObject* parent, UINT id, CRect rect, BOOL visible, BOOL enabled);
    ~CSwitchButton() override;

    void DrawControl(HDC& dc, CRect clip) override;
    BOOL OnControlMouseMove(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonDown(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonUp(UINT flags, CPoint pt) override;
    BOOL OnControlKeyDown(UINT key, UINT repeat, UINT modifiers) override;
    using CPushButton::SetImage;

    // The two strips from the skin folder, owned; one that does not load
    // leaves its position without an image. TRUE; no repaint.
    BOOL SetImage(const wchar_t* checkedFile, const wchar_t* uncheckedFile, int frames);
    int GetCheck() const { return m_nCheck; }
    // No notification. Answers the check.
    int SetCheck(int check);

private:
    struct Strip
    {
        Gdiplus::Image* image = nullptr;
        int frameWidth = 0;
        int frameHeight = 0;
    };
    static void LoadStrip(Strip& strip, const wchar_t* file, int frames);

    Strip m_checked;
    Strip m_unchecked;
    int m_nCheck;
    int m_bPressing;
};

#pragma once

// The input pattern that the push-button kinds share: a state (0 normal,
// 1 hover, 2 pressed, 3 disabled) that selects one of four side-by-side cells
// of the cached image; hover, press and release only change the state and
// ask for a repaint without erase. The hand shows while the pointer is over
// an enabled button (the control's cursor; MCellControl shows none while it
// is disabled).
//
// Notifications to the parent: 1 at a left press inside, 2 at a release
// inside after such a press (the click); both with wParam and lParam 0.
//
// It also keeps what several kinds draw with: the corner size of the
// nine-part skin, an icon strip loaded from the skin folder and owned, and
// a text rectangle.

#include <windows.h>

#include "CRect.h"
#include "MCellControl.h"
#include "ZemuExport.h"
#include "ZemuGdiplus.h"

class ZEMU_API CPushButton : public MCellControl
{
public:
    CPushButton(MObject* parent, UINT id, CRect rect, const wchar_t* title, BOOL visible, BOOL enabled,
                int frameSize);
    ~CPushButton() override;

    // Selects the normal (enabled) or disabled cell.
    void SetControlEnabled(BOOL enabled) override;
    BOOL OnControlMouseMove(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonDown(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonUp(UINT flags, CPoint pt) override;

    // The icon strip from the skin folder, owned; FALSE leaves no icon. No
    // repaint.
    BOOL SetIconImage(const wchar_t* file, int frames);
    // Corner size of the nine-part skin drawing; no repaint.
    void SetFrameSize(int size) { m_nFrameSize = size; }
    // The caption's box inside a cell; empty means the whole cell. No repaint.
    void SetTextRect(CRect rect) { m_rcText = rect; }

protected:
    // A release inside after a press inside: the click. The default sends
    // notification 2.
    virtual void OnClick();
    // Frame i of the skin strip drawn nine-part over cell i of `cells` cells.
    void DrawSkinFrames(Gdiplus::Graphics& g, int cells, int width, int height, int corner);
    // A font of the library family at the size and the control's style; null
    // when the family is missing. Owned by the caller.
    Gdiplus::Font* NewCaptionFont(int size);
    // The push buttons' caption (ButtonLook::DrawCaptions) of this text,
    // in the control's font, text colour and rendering hint, in the text
    // box of each cell (the whole cell when empty).
    void DrawCaptions(Gdiplus::Graphics& g, const CString& text, int width, int height,
                      const CRect& textBox = CRect());

    int m_nFrameSize;
    Gdiplus::Image* m_pIcon;
    int m_nIconWidth;
    int m_nIconHeight;
    int m_nIconCount;
    CRect m_rcText;
};

#pragma once

// Skinned push button with a centred caption. Its four looks (0 normal,
// 1 hover, 2 pressed, 3 disabled) are rendered once per content change into
// one strip of four cells in the control's cached image; hover, press and
// release only change the state and ask for a repaint without erase, so the
// next paint copies another cell and renders nothing.
//
// Notifications to the parent: 1 at a left press inside, 2 at a release
// inside after such a press (the click); both with wParam and lParam 0.

#include <windows.h>

#include <functional>

#include "CRect.h"
#include "MControlFont.h"
#include "ZemuExport.h"
#include "ZemuGdiplus.h"

class ZEMU_API MButton : public MControlFont
{
public:
    MButton(MObject* parent, UINT id, CRect rect, const wchar_t* title, BOOL visible, BOOL enabled);
    ~MButton() override;

    void DrawControl(HDC& dc, CRect clip) override;
    // Selects the normal (enabled) or disabled cell.
    void SetControlEnabled(BOOL enabled) override;
    // The hand over an enabled button (its cursor), none over a disabled one.
    BOOL OnControlSetCursor(UINT flags, CPoint pt) override;
    BOOL OnControlMouseMove(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonDown(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonUp(UINT flags, CPoint pt) override;
    BOOL OnControlKeyDown(UINT key, UINT repeat, UINT modifiers) override;

    // The icon, a skin file loaded straight from the skin folder (not
    // through the image cache) and owned by the button; FALSE leaves the
    // button without an icon. Drawn only by CImageButton. No repaint.
    BOOL SetIconImage(const wchar_t* file, int frames);
    // Corner size of the nine-part skin drawing; no repaint.
    void SetFrameSize(int size) { m_nFrameSize = size; }
    // The caption's box inside a cell; empty means the whole cell. No repaint.
    void SetTextRect(CRect rect) { m_rcText = rect; }
    int GetState() const { return m_nState; }

protected:
    // Sets the state; when it changed, asks for a repaint (erase FALSE) and
    // answers TRUE.
    BOOL ChangeState(int state);
    // Copies the back buffer under the control into each of the four cells.
    void FillCellBackgrounds(HDC& dc, int width, int height);
    // The cell of the current state to the control's place.
    void ShowCell(HDC& dc);
    // Re-renders the strip when its cache is stale (each cell over the back
    // buffer under the control, then `render` with the cell size), and shows
    // the cell of the current state. Nothing for an empty control.
    void DrawCells(HDC& dc, const std::function<void(Gdiplus::Graphics& g, int width, int height)>& render);

    int m_nState;
    int m_nFrameSize;
    Gdiplus::Image* m_pIcon;
    int m_nIconWidth;
    int m_nIconHeight;
    int m_nIconCount;
    CRect m_rcText;
};

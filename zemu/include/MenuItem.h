#pragma once

// One entry of the popup menu (MenuWnd): a title and an optional icon drawn
// from a strip of pre-rendered frames (0 normal, 1 hover, 2 pressed,
// 3 disabled; a separator has one frame), and a click reported to the parent,
// the menu, as notification 2 (wParam and lParam 0) when a release inside
// follows a press on it.
//
// The menu hands its entries their font when it adds them, and their text
// indent, highlight inset, highlight colour or image when it lays them out.
// The highlight image belongs to the menu. Entries of this library are plain
// entries or separators: no entry toggles a check or opens a sub-menu.

#include <windows.h>

#include "CRect.h"
#include "CString.h"
#include "MControlFont.h"
#include "ZemuExport.h"
#include "ZemuGdiplus.h"

class MenuWnd;

class ZEMU_API MenuItem : public MControlFont
{
public:
    MenuItem(MObject* parent, UINT id, CRect rect, const wchar_t* title, BOOL visible, BOOL enabled);
    ~MenuItem() override;

    const wchar_t* GetClassNameW() override;   // "MenuItem"
    void DrawControl(HDC& dc, CRect clip) override;
    // Enabled shows frame 0 (2 while checked), disabled frame 3; repaints.
    void SetControlEnabled(BOOL enabled) override;
    BOOL OnControlMouseMove(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonDown(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonUp(UINT flags, CPoint pt) override;

    int GetCheck() const { return m_nCheck; }
    // An entry that is not a check entry (every entry here) takes no check:
    // 0, nothing changed.
    int SetCheck(int check);
    // Stores the check and its frame (2 or 0) as they are given; repaints.
    void SetControlCheck(int check);
    CString GetGroupName() const { return m_strGroup; }
    void SetGroupName(CString name) { m_strGroup = name; }
    CString GetValue() const { return m_strValue; }
    void SetSeparator(BOOL separator) { m_bSeparator = separator; }
    BOOL IsSeparator() const { return m_bSeparator; }
    BOOL IsPopup() const { return FALSE; }
    BOOL IsHover() const { return m_nState == 1 ? TRUE : FALSE; }
    int GetState() const { return m_nState; }
    // A menu attached to the entry; its window is closed when the entry goes.
    MenuWnd* GetPopupMenu() const { return m_pPopupMenu; }
    void SetPopupMenu(MenuWnd* menu) { m_pPopupMenu = menu; }
    MenuWnd* GetParentMenu() { return nullptr; }
    void ShowPopupMenu() {}
    int ResetGroupCheck() { return 1; }
    CString GetGroupValue() { return CString(); }

    // Given by the menu's layout; they take effect when the strip is drawn
    // again.
    void SetFrameWidth(int width) { m_nFrameWidth = width; }
    void SetTextIndent(int indent) { m_nTextIndent = indent; }
    void SetHighlightColor(DWORD argb) { m_dwHighlight = argb; }
    // Not owned; null draws the highlight colour.
    void SetHighlightImage(Gdiplus::Image* image, int width, int height);

private:
    // Sets the frame; when it changed, asks for a repaint without erase.
    BOOL ChangeState(int state);

    int m_nState;
    int m_nCheck;
    int m_bItemPressed;
    BOOL m_bSeparator;
    MenuWnd* m_pPopupMenu;
    int m_nTextIndent;
    int m_nFrameWidth;
    CString m_strGroup;
    CString m_strValue;
    DWORD m_dwHighlight;
    Gdiplus::Image* m_pHighlight;
    int m_nHighlightWidth;
    int m_nHighlightHeight;
};

#pragma once

// The one-line (or multi-line) text field. At rest it is a windowless control
// that draws one of four skin frames (0 normal, 1 hover, 2 editing,
// 3 disabled) with its text, or a grey tip while the text is empty. A press in
// the text part (or the focus) lays a native edit window (CEditWnd) over the
// text area for typing; the typed text becomes the title as it changes and
// once more when the window is hidden. An optional icon at the right end works
// as a small button.
//
// Notifications to the parent (wParam and lParam 0): 1 press in the text part
// (or the space bar while focused), 2 the release after it, 9 press on the
// icon, 31 release on it, 30 the native edit shown, 26 the text changed while
// typing, 29 editing ended (hidden, focus lost, or Enter).
//
// The field owns its icon image, its font and its native edit window.

#include <windows.h>

#include "CRect.h"
#include "CString.h"
#include "MControlFont.h"
#include "ZemuExport.h"
#include "ZemuGdiplus.h"

class CEditWnd;

class ZEMU_API MEdit : public MControlFont
{
public:
    MEdit(MObject* parent, UINT id, CRect rect, const wchar_t* tip, BOOL visible, BOOL enabled);
    ~MEdit() override;

    void DrawControl(HDC& dc, CRect clip) override;
    // Editing (2) shows the native edit, the focus's loss (0) hides it; 1 when
    // the look changed, 0 for a disabled field.
    BOOL SetControlFocus(BOOL focus) override;
    // A moved field recomputes its text area (unless one was given) and places
    // its icon.
    void SetControlRect(CRect rect) override;
    void SetControlEnabled(BOOL enabled) override;
    BOOL OnControlMouseMove(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonDown(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonUp(UINT flags, CPoint pt) override;
    BOOL OnControlKeyDown(UINT key, UINT repeat, UINT modifiers) override;
    // A different text becomes the title and the native edit's text.
    void SetControlTitle(const wchar_t* title) override;
    // Takes the typed text back first (HideEdit).
    CString GetControlTitle() override;

    void SetTipInfo(const wchar_t* tip) { m_strTip = tip ? tip : L""; }
    CString GetTipInfo() const { return m_strTip; }
    // The flags and values act at the next creation of the native edit or
    // the next drawing.
    void EnablePassWord(int on) { m_bPassword = on; }
    void EnableMultLine(int on) { m_bMultiLine = on; }
    void SetReadOnly(int on) { m_bReadOnly = on; }
    void SetNumberOnly(int on) { m_bNumberOnly = on; }
    // 0: typed characters are refused.
    void EnableCharMessage(int on) { m_bCharMessage = on; }
    void SetLimitText(int limit) { m_nLimitText = limit; }
    void SetPassWordChar(wchar_t ch) { m_chPassword = ch; }
    // COLORREF; 0xFFFFFFFF leaves the native edit in the system's colours.
    void SetEditBKColor(DWORD colour) { m_dwEditBack = colour; }
    int IsPassWordMode() const { return m_bPassword; }
    int IsMultLineMode() const { return m_bMultiLine; }
    int IsReadOnly() const { return m_bReadOnly; }
    int IsNumberOnly() const { return m_bNumberOnly; }
    int GetCharMessage() const { return m_bCharMessage; }
    int GetLimitText() const { return m_nLimitText; }
    wchar_t GetPassWordChar() const { return m_chPassword; }
    DWORD GetEditBKColor() const { return m_dwEditBack; }

    // A font from the control's font; a native edit takes the new font before
    // the old one is deleted.
    void SetEditFont();
    void SetEditFont(const wchar_t* name, int size, int bold, int underline, int italic);
    HFONT GetDefaultFont();
    // The text colour as a COLORREF.
    COLORREF GetEditTextColor() const;
    // Relative to the window, as the control's rectangle.
    void SetTextRect(CRect rect);
    CRect GetTextRect();
    CRect CalcTextRect(int recompute);
    // A skin file, owned by the field; 0 (and no icon) when it does not load.
    int SetIconImage(const wchar_t* file, int frames);
    CRect GetIconRect() const { return m_rcIcon; }
    // The title, without a repaint or a change to the native edit.
    void SetEditText(const wchar_t* text);
    // The native edit's text while it shows, else the title.
    CString GetEditText();
    CString GetTitleEx() const { return m_strTitle; }
    BOOL IsEditFocused();
    void SetEditWindow(CEditWnd* window) { m_pEditWnd = window; }
    CEditWnd* GetEditWindow() const { return m_pEditWnd; }
    void ShowEdit();
    void HideEdit();

    int GetState() const { return m_nState; }
    int GetIconState() const { return m_nIconState; }

private:
    BOOL Repaint(BOOL erase);
    void PlaceIcon();
    void ReplaceFont(HFONT font);
    bool OnIcon(CPoint pt) const;

    CString m_strTip;
    int m_bPassword;
    int m_bMultiLine;
    int m_bReadOnly;
    int m_bNumberOnly;
    int m_bCharMessage;
    int m_nLimitText;
    wchar_t m_chPassword;
    DWORD m_dwEditBack;
    HFONT m_hEditFont;
    int m_nState;
    int m_nFrameMargin;
    Gdiplus::Image* m_pIcon;
    int m_nIconWidth;
    int m_nIconHeight;
    int m_nIconFrames;
    CRect m_rcIcon;
    CRect m_rcText;
    int m_bTextRectFixed;
    int m_nIconState;
    CEditWnd* m_pEditWnd;
};

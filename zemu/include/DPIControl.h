#pragma once

// One DPI stage of the DPI page: a framed tile with a caption, the stage's
// DPI value and a colour swatch (a colour button child) that shows the
// stage's colour. Tiles of one group name behave as radio buttons: a press on
// a tile's body selects it and deselects the other tiles of its group, and
// the selected tile is drawn in its highlighted look (frame 1 of the image
// strip, the value in the selection blue). A hidden check box child keeps a
// check of its own.
//
// Geometry, relative to the tile (W x H): caption (0, 15)-(W, 35); body, the
// part that takes the left button and shows the frame, (2, 35)-(W - 22,
// H - 5); value (5, 37)-(W - 30, H - 7), also where an attached editor sits;
// colour button (W - 20, 35)-(W, H - 5); check box (0, 30)-(24, H).
//
// Notifications to the parent, with the tile's id: 1 at a press on the body
// (the tile is selected by then) and 2 at a release on it, both with wParam 0
// and lParam 3; every notification of the check box is sent again with
// lParam 1 (the tile selected first) and of the colour button with lParam 2,
// each followed by the child's own notification unchanged. An attached
// editor sends 26 and 29 (see CDPIEditWnd).

#include <windows.h>

#include "CRect.h"
#include "CString.h"
#include "MPanel.h"
#include "ZemuExport.h"

class CCheckButton;
class CColorButton;
class CDPIEditWnd;

class ZEMU_API DPIControl : public MPanel
{
public:
    DPIControl(MObject* parent, UINT id, CRect rect, int visible);
    ~DPIControl() override;

    const wchar_t* GetClassNameW() override;
    // Makes the check box and the colour button once, then lays them out.
    void InitControl(PaintManager* manager) override;
    void DrawControl(HDC& dc, CRect clip) override;
    BOOL SetControlFocus(BOOL focus) override;
    LRESULT OnMessage(UINT id, UINT code, WPARAM wParam, LPARAM lParam) override;
    // Places the children, and the value rectangle with an attached editor.
    void SetControlRect(CRect rect) override;
    BOOL OnControlMouseMove(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonDown(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonUp(UINT flags, CPoint pt) override;

    // Repaints when the value changes; a visible editor shows it too.
    void SetDPIValue(int value);
    // A visible editor's text is taken as the value first.
    int GetDPIValue();
    // COLORREF (red in the low byte); the colour button follows.
    void SetColor(DWORD colour);
    DWORD GetColor() const { return m_dwColor; }
    // 0 normal, 1 selected. A change first deselects the rest of the group.
    // Answers 1.
    int SetCheckState(int state);
    int GetCheckState() const { return m_nCheckState; }
    // Deselects the other tiles of the group among the siblings; 0 without a
    // parent, else 1.
    int ResetGroupCheck();
    void SetGroupName(const wchar_t* name) { m_strGroupName = name ? name : L""; }
    CString GetGroupName() const { return m_strGroupName; }
    // The hidden check box's check.
    int SetCheck(int check);
    int GetCheck();
    // The value as text.
    CString GetTitleEx() const;
    // The value rectangle in window coordinates, computed anew.
    CRect GetTextRect();
    // The tile's GDI font (its font name, size and style), made once and kept
    // for the tile's life: an editor draws with it.
    HFONT GetDefaultFont();
    void SetEditWindow(CDPIEditWnd* editor) { m_pEditor = editor; }
    CDPIEditWnd* GetEditWindow() const { return m_pEditor; }
    // Editing goes through an attached editor; these do nothing.
    void ShowEdit() {}
    void HideEdit() {}
    void SetEditText(const wchar_t*) {}

    CCheckButton* GetCheckBox() const { return m_pCheckBox; }
    CColorButton* GetColorButton() const { return m_pColorButton; }

private:
    friend class CDPIEditWnd;

    // The value rectangle, computed when empty or when forced.
    CRect CalcTextRect(int force);
    CRect BodyRect() const;
    bool EditorShown() const;
    // The editor's window has gone.
    void EditorGone() { m_pEditor = nullptr; }
    // Selects the tile in its group, as a press on its body does.
    void Select();

    CCheckButton* m_pCheckBox;
    CColorButton* m_pColorButton;
    int m_nCheckState;
    int m_nValue;
    DWORD m_dwColor;
    CString m_strGroupName;
    CDPIEditWnd* m_pEditor;
    HFONT m_hDefaultFont;
    CRect m_rcText;
};

#pragma once

// The list of the current mouse's buttons on the mouse key page: one row per
// button, its name on the left and the description of its function after it.
// Rows are 27 pixels high with 5-pixel gaps at scale 1; the selected row is
// filled with the selection colour, the hovered one framed in it.
//
// Notifications to the parent: 1 at every left press inside the control,
// wParam the row under the pointer (-1 for none), which becomes the
// selection; 2 at a left release inside while a row is selected, wParam the
// row under the pointer, which becomes the selection. lParam 0.
//
// Threads: the worker thread calls SetItemKeyDesc and SetSelectItem while it
// applies a profile; the rows and the selection are kept under the control's
// lock, and a repaint request from the worker only marks and invalidates.

#include <windows.h>

#include <vector>

#include "CRect.h"
#include "CString.h"
#include "MCriticalSection.h"
#include "MPanel.h"
#include "ZemuExport.h"

// One button row; owned by the control.
struct MouseKeyItem
{
    CString name;
    CString description;
    int keyValue;
    CRect rect;   // relative to the control; written by each paint
};

class ZEMU_API MouseKeyCtrl : public MPanel
{
public:
    MouseKeyCtrl(MObject* parent, UINT id, CRect rect, int visible);
    ~MouseKeyCtrl() override;

    void DrawControl(HDC& dc, CRect clip) override;
    // Stores the rectangle; the parent repaints it when visible.
    void SetControlRect(CRect rect) override;
    BOOL OnControlMouseMove(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonDown(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonUp(UINT flags, CPoint pt) override;

    // Answers the new row's index.
    int AddItem(CString name, CString description, int keyValue);
    // Clears the hover and the selection too; answers 1.
    int DeleteAllItems();
    int GetItemCount();
    // Any index is stored (-1 clears); repaints when it changed.
    void SetSelectItem(int index);
    int GetSelectItem();
    int GetHoverItem() const { return m_nHover; }
    // 0 or an empty text for an index outside the rows.
    int GetItemKeyValue(int index);
    CString GetItemKeyName(int index);
    CString GetItemKeyDesc(int index);
    // The first row with the key value takes the description; repaints
    // whether or not a row matched. Answers 1.
    int SetItemKeyDesc(int keyValue, CString description);
    // Repaints only when the name changes.
    void SetItemText(int index, CString name);
    // Row height and cell positions are multiplied by it from the next paint.
    void SetScaleValue(float scale) { m_fScale = scale; }

private:
    std::vector<MouseKeyItem*> m_items;
    MCriticalSection m_lock;
    int m_nRowHeight;
    int m_nHover;
    int m_nSelect;
    float m_fScale;
    DWORD m_dwSelectColor;
};

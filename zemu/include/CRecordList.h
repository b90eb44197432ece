#pragma once

// The steps of one macro as a scrolling list: one row per key or button
// event with its name, its action ("Key Down" or "Key Up") and the delay in
// milliseconds after it. A left press selects a row; a press on a row's delay
// cell opens an in-place editor (digits only, at most 5 characters) over it.
// What was typed is committed by Enter, by the list losing the focus, by a
// press elsewhere (another row's delay cell included) and by a wheel scroll:
// an empty field counts as 10.
//
// Notifications to the parent: 1 at every left press inside (wParam the
// selection, -1 for none), 5 at a right release over a row (wParam the row),
// 29 when a committed delay differs from the row's (wParam 0, lParam the
// row), and the scroll bar's own notifications passed on; the editor sends 26
// while typing.
//
// Rows and their rectangles are valid for the last paint pass: hit tests use
// the rows drawn last.

#include <windows.h>

#include <vector>

#include "CRect.h"
#include "CString.h"
#include "MCriticalSection.h"
#include "MPanel.h"
#include "ZemuExport.h"

class CEditWindow;
class MImageList;

// One step; owned by the list.
struct RecordItem
{
    CString text;
    int action;   // 2 key down, 3 key up; other values show no action
    int value;    // the key or button code, not shown
    int delay;    // milliseconds after the step
    CRect rect;   // in the list's drawing surface, written by each paint
};

class ZEMU_API CRecordList : public MPanel
{
public:
    CRecordList(MObject* parent, UINT id, CRect rect, int visible);
    ~CRecordList() override;

    void DrawControl(HDC& dc, CRect clip) override;
    // Losing the focus commits the editor.
    BOOL SetControlFocus(BOOL focus) override;
    LRESULT OnMessage(UINT id, UINT code, WPARAM wParam, LPARAM lParam) override;
    void SetControlRect(CRect rect) override;
    BOOL OnControlMouseMove(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonDown(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonUp(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonDblClk(UINT flags, CPoint pt) override;
    // Ten line steps per notch.
    BOOL OnControlScroll(int notches, UINT direction, CPoint pt) override;
    BOOL OnControlRButtonUp(UINT flags, CPoint pt) override;

    // Appends a row and scrolls to it; answers its index.
    int AddString(CString text, int action, int value, int delay);
    // The last row's delay; false for an empty list.
    bool UpdateDelayTime(int delay);
    int GetItemCount();
    // 0 for an index below -1 or past the last row; -1 clears. No
    // notification.
    int SetCurSel(int index);
    int GetCurSel() const { return m_nSelect; }
    int GetHoverItem() const { return m_nHover; }
    // Takes effect at the next layout and paint.
    void SetItemHeight(int height) { m_nRowHeight = height; }
    // 0 for an index outside the rows.
    int DeleteItem(int index);
    int DeleteAllItems();
    int SetImageList(MImageList* list);
    // Exchanges two rows; no repaint.
    void SwapItem(int a, int b);
    // A copy of the row list; the rows stay the list's.
    std::vector<RecordItem*> GetRecordItems();
    // Opens the editor on the selected row's delay.
    void ShowEdit();
    int GetEditRow() const { return m_nEditRow; }
    CEditWindow* GetEditWindow() const { return m_pEditor; }

private:
    // Closes the editor, committing what was typed; skipped without force
    // while the editor is on the selected row.
    void HideEdit(int force);
    void GetTextRect(CRect& rect);
    // The bar shown only while the rows are taller than the list, its range
    // their height.
    void UpdateScrollBar();
    // A row's last drawn rectangle in window coordinates.
    CRect RowOnScreen(int index);
    int ContentWidth() const;

    std::vector<RecordItem*> m_items;
    MCriticalSection m_lock;
    int m_nRowHeight;
    int m_nHover;
    int m_nSelect;
    DWORD m_dwHoverFrame;
    DWORD m_dwSelectFrame;
    Gdiplus::SolidBrush* m_pHighlightBrush;
    Gdiplus::StringFormat* m_pFormat;
    int m_nFirstVisible;
    int m_nLastVisible;
    MImageList* m_pImageList;
    int m_bEditAllowed;
    int m_nEditRow;
    int m_nScrollRemainder;
    CEditWindow* m_pEditor;
};

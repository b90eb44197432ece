#pragma once

// The key function picker: a fixed grid of the functions a key can be given,
// a row of 18 function icons (launch, media and web functions, codes 232 to
// 249) above a full keyboard of key caps (HID keyboard usage ids). The owner
// fills it with InitItemInfo, marks the function in force with
// SetItemCheckByItemData, names the function cells with SetItemDesc (their
// tooltips) and, on notification 1, reads the pressed cell with
// GetCurItemData.
//
// Cells are in control coordinates (origin at the control's top-left
// corner); mouse points are window client coordinates. The cells are not
// child controls, so the panel's scroll bars never show and the wheel does
// nothing.
//
// Notification to the parent (OnBaseMessage): 1 when the left button is
// pressed inside the enabled control, wParam the cell under the pointer or
// -1, lParam 0.
//
// The item lock guards the cell list and the cells; it is never held while
// the parent is notified.

#include <windows.h>

#include <vector>

#include "CRect.h"
#include "CString.h"
#include "MCriticalSection.h"
#include "MPanel.h"
#include "ZemuExport.h"
#include "ZemuGdiplus.h"

// One cell.
struct KEY_FUNC_ITEM
{
    CString text;          // key cap, or the function's description (its tooltip)
    int data1;             // the function's key code
    int data2;             // 0 for every cell
    int data3;             // 0 for every cell
    Gdiplus::Image* icon;  // owned by the control; null when the cell shows its text
    CRect rect;            // control coordinates
};

class ZEMU_API KeyFuncControl : public MPanel
{
public:
    // The number of cells of InitItemInfo, and of its function cells.
    static const int kCellCount = 122;
    static const int kFunctionCellCount = 18;
    // Function cells of this code and above show their text as a tooltip.
    static const int kFirstFunctionCode = 232;

    KeyFuncControl(MObject* parent, UINT id, CRect rect, BOOL visible);
    ~KeyFuncControl() override;

    void InitControl(PaintManager* manager) override;
    void DrawControl(HDC& dc, CRect clip) override;
    // The hand over the hovered cell, no cursor of its own elsewhere.
    BOOL OnControlSetCursor(UINT flags, CPoint pt) override;
    BOOL OnControlMouseMove(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonDown(UINT flags, CPoint pt) override;
    // The wheel never scrolls the grid: always 1.
    BOOL OnControlScroll(int notches, UINT direction, CPoint pt) override;
    // Loads the image itself (not through the window's cache); the drawing
    // does not use it. 1 when it loaded.
    BOOL SetImage(const wchar_t* path, int count) override;
    using MControlFont::SetImage;

    // The 122 cells, replacing any there were.
    void InitItemInfo();
    void ClearItems();
    // The first cell with the code gets the text; no repaint.
    void SetItemDesc(int code, CString text);
    // Marks the first cell with these three data; data1 0 clears the mark.
    // Repaints.
    void SetItemCheckByItemData(int data1, int data2, int data3);
    // The data and text of the cell under the pointer, once a cell has been
    // pressed; false when none is pressed or none is under the pointer. The
    // first argument is not written.
    bool GetCurItemData(int& unused, int& data1, int& data2, int& data3, CString& text);

    int GetItemCount();
    int GetHoverItem();
    int GetCheckItem();

private:
    void AddKeyItem(CString text, int code, CRect rect, CString icon);
    // Item lock held.
    KEY_FUNC_ITEM* ItemAt(int index) const;
    CRect HitRect(const KEY_FUNC_ITEM& item) const;
    void Repaint();

    std::vector<KEY_FUNC_ITEM*> m_items;
    MCriticalSection m_csItems;
    int m_nTooltip;
    int m_nHover;
    int m_nPressed;
    int m_nChecked;
    // The image of SetImage, owned.
    Gdiplus::Image* m_pOwnImage;
};

#pragma once

// The list of the combo box's drop-down: the entries, 30 pixels high each,
// scrolled by the panel's vertical bar once they do not fit. A press on an
// entry and the release that follows (wherever it is) report the pressed
// entry to the parent, the drop-down window, as (id, 2, index, 19).
//
// The entries are copies made at each opening; the list owns them.

#include <windows.h>

#include <vector>

#include "CRect.h"
#include "CString.h"
#include "MCriticalSection.h"
#include "ComboItem.h"
#include "MRowList.h"
#include "ZemuExport.h"
#include "ZemuGdiplus.h"

class ZEMU_API CComboBoxList : public MRowList
{
public:
    // The list is always enabled.
    CComboBoxList(MObject* parent, UINT id, CRect rect, BOOL visible, BOOL enabled);
    ~CComboBoxList() override;

    void DrawControl(HDC& dc, CRect clip) override;
    // A position moved on the bar (child 1, code 8) repaints the entries; 1.
    LRESULT OnMessage(UINT id, UINT code, WPARAM wParam, LPARAM lParam) override;
    // Docks the bars and fits the vertical one to the entries.
    void SetControlRect(CRect rect) override;
    BOOL OnControlMouseMove(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonDown(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonUp(UINT flags, CPoint pt) override;
    // Two rows' steps of the bar per notch, when the entries do not fit.
    BOOL OnControlScroll(int notches, UINT direction, CPoint pt) override;
    // The text colour of the plain entries.
    void SetTextColor(Gdiplus::Color colour) override;

    // Appends a copy; answers its index.
    int AddItem(const wchar_t* text, long data, const wchar_t* icon, Gdiplus::Color colour);
    // Always 0.
    int DelAllItems();
    int GetListHeight();
    int GetItemCount();
    int GetHoverIndex() const { return m_nHoverIndex; }
    int GetPressedIndex() const { return m_nPressedIndex; }
    // The entry's place at the last paint; empty for a bad index.
    CRect GetItemRect(int index);

private:
    void Repaint();
    void FitBar();

    std::vector<ComboItem*> m_items;
    int m_nHoverIndex;
    int m_nPressedIndex;
    DWORD m_dwTextColor;
    DWORD m_dwHighlightText;
    DWORD m_dwHoverFill;
    DWORD m_dwPressedFill;
    MCriticalSection m_itemLock;
};

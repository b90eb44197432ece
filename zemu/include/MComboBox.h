#pragma once

// The skinned drop-down selector. Closed, it shows one of four skin frames
// (0 normal, 1 hover, 2 pressed or open, 3 disabled) with the selected entry's
// text; a click opens a CComboBoxWnd under it holding the entries (up to five
// at a time, scrolled beyond). Picking an entry closes the drop-down, selects
// the entry and notifies the parent: (id, 2, index, 0), also when the entry was
// selected already. The setters never notify.
//
// The selection keeps naming the same entry when entries are inserted or
// deleted before it; deleting the selected entry clears it. The combo box owns
// its entries and the object of its last drop-down, which it deletes at the
// next opening and in its destructor.

#include <windows.h>

#include <vector>

#include "CRect.h"
#include "CString.h"
#include "MCriticalSection.h"
#include "ComboItem.h"
#include "MControlFont.h"
#include "ZemuExport.h"
#include "ZemuGdiplus.h"

class CComboBoxWnd;

class ZEMU_API MComboBox : public MControlFont
{
public:
    MComboBox(MObject* parent, UINT id, CRect rect, BOOL visible, BOOL enabled);
    ~MComboBox() override;

    void DrawControl(HDC& dc, CRect clip) override;
    // (9, 2) opens the drop-down; (any, 2, index, 19) is a pick from it;
    // (any, 22) says it is gone. Always 0.
    LRESULT OnMessage(UINT id, UINT code, WPARAM wParam, LPARAM lParam) override;
    void SetControlRect(CRect rect) override;
    void SetControlEnabled(BOOL enabled) override;
    BOOL OnControlMouseMove(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonDown(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonUp(UINT flags, CPoint pt) override;

    int AddItem(const wchar_t* text, long data, const wchar_t* icon, Gdiplus::Color colour);
    // index -1 appends; otherwise inserts before an existing entry. Answers
    // the last index, or -1 (nothing added) for an index outside -1..last.
    int InsertItem(int index, const wchar_t* text, long data, const wchar_t* icon, Gdiplus::Color colour);
    int SetItemData(int index, long data);
    long GetItemData(int index);
    // A selected entry's new text is shown at once.
    int SetItemText(int index, CString text);
    // -1 clears the selection; an index past the end is refused (0).
    int SetCurSel(int index);
    int GetCurSel() const { return m_nCurSel; }
    long GetCurData();
    int DeleteItem(int index);
    int DelAllItems();
    int GetItemCount();
    CString GetItemText(int index);
    int FindData(long data);
    // Selects the first entry with the data (1), or keeps the selection (0).
    int SelectData(long data);
    // Stored; the face is drawn with its own fixed margins.
    int SetShowModeMID(int left, int top, int right, int bottom);
    // The drop-down's background: a skin file, or else a resource.
    int SetBackImage(const wchar_t* path);
    int SetBackImage(UINT id, CString type);
    void SetScrollResID(UINT vertical, UINT horizontal);
    // The text's place, relative to the control.
    void SetTextRect(CRect rect) { m_rcText = rect; }
    void ResetTextRect();
    CRect GetTextRect() const { return m_rcText; }

    int GetState() const { return m_nState; }
    bool IsOpen() const { return m_bOpen; }
    // The drop-down of the last opening (its window may be gone); null before.
    CComboBoxWnd* GetDropDown() const { return m_pDropDown; }

private:
    void OpenDropDown();
    BOOL ChangeState(int state);
    void Repaint(BOOL erase);
    void ShowTitleOf(int index);

    std::vector<ComboItem*> m_items;
    MCriticalSection m_itemLock;
    int m_nCurSel;
    CComboBoxWnd* m_pDropDown;
    int m_nState;
    CRect m_rcText;
    int m_midMargins[4];
    CString m_strBackImage;
    UINT m_nBackImageId;
    CString m_strBackImageType;
    UINT m_nListScrollV;
    UINT m_nListScrollH;
    bool m_bOpen;
};

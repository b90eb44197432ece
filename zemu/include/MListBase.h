#pragma once

// What the two owner-drawn list panels share (DListBox, the profile and macro
// list, and its twin MListBox): entries of one fixed-height line each, drawn
// by the list itself and scrolled by the panel's vertical bar, a hovered and
// a selected entry, and the renaming of an entry in a CEditWindow laid over
// its line. The kinds differ in how a line looks, where the rename box sits,
// and which presses select and notify.
//
// Notifications to the parent (the list's id): 29 a rename ended with a
// changed text (wParam 0, lParam the entry); the bars' notifications pass on
// unchanged. While the user types, the rename box copies the text into the
// list's title and reports 26 itself; the entry keeps its text until the
// rename ends. Removing entries clears the selection and ends a rename in
// progress without applying it.

#include <windows.h>

#include <vector>

#include "CRect.h"
#include "CString.h"
#include "MCriticalSection.h"
#include "MRowList.h"
#include "ZemuExport.h"
#include "ZemuGdiplus.h"

class CEditWindow;
class MImageList;

struct ListItem
{
    CString text;
    int image = -1;   // the entry's icon in the image list; -1 none
    long data = 0;
    // The entry's line at the last paint, relative to the first line drawn.
    CRect rect;
};

class ZEMU_API MListBase : public MRowList
{
public:
    MListBase(MObject* parent, UINT id, CRect rect, BOOL visible, DWORD textColour);
    // Destroys the rename box, then frees the entries.
    ~MListBase() override;

    // Inside the list less the bar's column at the right.
    BOOL PtInRect(CPoint pt) override;
    void DrawControl(HDC& dc, CRect clip) override;
    // Losing the focus ends a rename; 0 for a disabled list, else 1.
    BOOL SetControlFocus(BOOL focus) override;
    // A bar's position report repaints; then every child notification goes on.
    LRESULT OnMessage(UINT id, UINT code, WPARAM wParam, LPARAM lParam) override;
    void SetControlRect(CRect rect) override;
    // The hovered entry's line, for dragging; it becomes the selection.
    HBITMAP GetControlDropBitmap() override;
    BOOL OnControlMouseMove(UINT flags, CPoint pt) override;
    // Ten rows' steps of the bar per notch, when the entries do not fit.
    BOOL OnControlScroll(int notches, UINT direction, CPoint pt) override;

    int AddString(const wchar_t* text, long data, int image);
    int AddString(const wchar_t* text, int image);
    // index -1 appends; otherwise inserts before an existing entry; the
    // selection keeps naming its entry. Answers the last index, or -1 (nothing
    // added) for an index outside -1..last.
    int InsertString(int index, const wchar_t* text, int image, long data);
    int SetItemData(int index, long data);
    long GetItemData(int index);
    // No repaint.
    int ModifyItemString(int index, const wchar_t* text);
    CString GetItemText(int index);
    int FindString(const wchar_t* text);
    int FindItemData(long data);
    int GetItemCount();
    // -1 clears; an index past the end is refused (0). No notification.
    int SetCurSel(int index);
    int GetCurSel() const { return m_nCurSel; }
    // Selects the first entry with the data; its index, or -1 (selection kept).
    int SetCurData(long data);
    void SetItemHeight(int height) { m_nItemHeight = height; }
    int DeleteItem(int index);
    int DeleteAllItems();
    // Swaps two different valid entries; no repaint.
    void SwapItem(int a, int b);
    // Always empty.
    CRect GetItemRect(int index);
    int SetImageList(MImageList* list);
    void EnableShowEdit(int enable) { m_bShowEdit = enable; }
    // Renames the selected entry (when renaming is on and the list enabled).
    void ShowEdit();
    // Ends a rename, keeping it when `force` is 0 and the selected entry is
    // the one being renamed.
    void HideEdit(int force);
    // The rename box's place in window coordinates; empty while not renaming.
    CRect GetTextRect();

    int GetHoverIndex() const { return m_nHoverIndex; }
    int GetEditIndex() const { return m_nEditIndex; }
    CEditWindow* GetEditWindow() const { return m_pEditWindow; }

protected:
    // How a kind draws one line: `edited` for the entry being renamed. The
    // line is `top` pixels down the memory image, `width` wide.
    virtual void DrawLine(Gdiplus::Graphics& g, int index, int top, int width, bool edited, Gdiplus::Font* font,
                          Gdiplus::StringFormat& format) = 0;
    // The rename box over a line (window coordinates).
    virtual CRect RenameRect(CRect line) = 0;
    virtual COLORREF RenameBackground() const = 0;
    // Whether a deletion forgets the rows drawn last.
    virtual bool ForgetsRowsOnDelete() const = 0;

    void Repaint();
    // The entry's line in window coordinates at the bar's current position.
    CRect LineOnScreen(int index);
    // The entry whose line of the last paint holds the point, or -1; `hover`
    // while its line still holds it.
    int EntryAt(CPoint pt, int hover = -1);
    bool InList(CPoint pt);
    int Count() const { return static_cast<int>(m_items.size()); }
    void FitBar();
    // Fills a line's part with the hover or the selection colour (hover wins).
    void FillLine(Gdiplus::Graphics& g, int index, int x, int top, int width);
    // Ends a rename without applying it (the entries are changing).
    void CancelEdit();
    // The rename box over a line: `left` and `right` pixels in from its ends
    // (and past the icon column with an image list), as tall as the font
    // needs; font sizes 8, 14 and, with `tall16`, 16 are placed their own way.
    CRect RenameBand(CRect line, int left, int right, bool tall16) const;

    std::vector<ListItem*> m_items;
    MCriticalSection m_itemLock;
    int m_nHoverIndex;
    int m_nCurSel;
    DWORD m_dwHoverColor;
    DWORD m_dwSelectColor;
    int m_nIconColumn;
    MImageList* m_pImageList;
    int m_bShowEdit;
    int m_nEditIndex;
    CEditWindow* m_pEditWindow;
};

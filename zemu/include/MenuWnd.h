#pragma once

// The library's context menu: a borderless tool window whose root controls
// are MenuItem entries stacked top to bottom, as wide as the widest text
// needs, run with MWindow::ShowModal. It does not return the chosen entry:
// every notification of an entry is posted to the owner window as the message
// id given at creation, with the notification's wParam and the entry's id as
// lParam, and a click (code 2) closes the menu. Losing activation closes it
// without posting anything. ShowModal then answers 0.
//
// Ownership: the caller allocates the menu and deletes it after ShowModal has
// returned (the modal loop reads the object until then); neither the window's
// end nor the library deletes it.

#include <windows.h>

#include <vector>

#include "CRect.h"
#include "CString.h"
#include "MPopupWnd.h"
#include "ZemuExport.h"
#include "ZemuGdiplus.h"

class ZEMU_API MenuWnd : public MPopupWnd
{
public:
    explicit MenuWnd(MObject* parent);
    ~MenuWnd() override;

    // Lays out what was added before the window existed.
    void InitUI(CRect client) override;
    // Posts the entry's notification to the owner and closes on a click.
    LRESULT OnMessage(UINT ctrlId, UINT code, UINT wParam, LPARAM lParam) override;
    // Nothing is deleted: the creator owns the menu.
    int PostNcDestroy() override;

    // At the screen point, `width` wide (wider when a text needs it). The
    // background image is a skin file (none when empty) or a "PNG" resource.
    BOOL Create(HWND owner, CPoint pos, UINT messageId, CString backgroundImage, int backValue, int width,
                enumBackMode backMode);
    BOOL Create(HWND owner, CPoint pos, UINT messageId, UINT backgroundResource, int backValue, int width,
                enumBackMode backMode);
    // The current width, no background settings.
    BOOL Create(HWND owner, CPoint pos, UINT messageId);

    // A plain entry; the icon (a strip of 4 frames) is a skin file or, unless
    // -1, a "PNG" resource. The two trailing values are not used. Always -1.
    int AddMenu(CString text, UINT id, CString iconFile, int, int);
    int AddMenu(CString text, UINT id, int iconResource, int, int);
    // A separator, optionally drawn with a tiled image. Always -1.
    int AddSeparator(UINT id, CString imageFile);
    // Lays the entries out and fits the window's height to them.
    void SetMenuPoint();
    // Posts the message id with the values to the owner; closes on code 2.
    LRESULT SendMessageToParent(UINT id, UINT code, WPARAM wParam, LPARAM lParam);

    // Changes to an entry, named by its id in decimal ("607"). A change made
    // before the window exists waits for InitUI; one made on a live menu
    // applies at once. A key that names no entry changes nothing.
    void SetItemTitle(CString key, CString title);
    void SetItemVisible(CString key, int visible);
    // flag 0 disables the entry; a disabled entry is not enabled again.
    void SetItemEnable(CString key, int flag);
    // Only a check entry takes a check; no entry of this library is one.
    void SetItemCheck(CString key, int check);

    UINT GetMessageId() const { return m_nMessageId; }
    int GetMenuWidth() const { return m_nWidth; }
    HWND GetOwnerWnd() const { return m_hOwner; }

private:
    struct ItemChange {
        UINT id = 0;
        CString title;      // empty keeps the title
        int visible = 1;    // 0 hides the entry
        int disable = 0;    // non-zero disables an enabled entry
        int check = -1;     // -1 keeps the check
    };

    void AddChange(const CString& key, ItemChange change);
    // Applies every waiting change, then lays the entries out again.
    void ApplyChanges();

    BOOL CreateMenuWindow(HWND owner, CPoint pos);
    // The new entry, measured, with the menu's font, or null.
    class MenuItem* AddItem(const CString& text, UINT id);

    UINT m_nMessageId;
    CString m_strFontFamily;
    int m_nFontSize;
    int m_nFontStyle;
    int m_nTextIndent;
    int m_nItemHeight;
    int m_nWidth;
    int m_nFrameWidth;
    int m_nTopMargin;
    int m_nBottomMargin;
    HWND m_hOwner;
    DWORD m_dwHighlight;
    std::vector<ItemChange> m_changes;
};

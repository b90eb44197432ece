#pragma once

// The combo box's drop-down: a layered popup holding one list (id 88, inset
// 3 pixels left and right and 6 top and bottom) that hands the picked entry to
// the combo box and closes. Its parent is the combo box, which hears of the
// pick as OnMessage(0, 2, index, 19) before the window closes, and of the
// window's end as OnMessage(0, 22, 0, 0).

#include <windows.h>

#include "CRect.h"
#include "CString.h"
#include "MPopupWnd.h"
#include "ZemuExport.h"
#include "ZemuGdiplus.h"

class CComboBoxList;

class ZEMU_API CComboBoxWnd : public MPopupWnd
{
public:
    CComboBoxWnd();
    ~CComboBoxWnd() override;

    // Layered, with the list over the client area.
    void InitUI(CRect client) override;
    // The list's pick (id 88, code 2): reported to the parent, then the
    // window closes; 1. Every other notification: 0.
    LRESULT OnMessage(UINT ctrlId, UINT code, UINT wParam, LPARAM lParam) override;
    // Reports code 22 to the parent.
    int OnDestroy() override;
    // The list goes with the window.
    void OnDestroyMessage(HWND hwnd) override;

    // Background drawn as a nine-grid with 6-pixel corners; TRUE when it
    // loaded.
    BOOL SetBackImage(CString file);
    BOOL SetBackImage(UINT id, CString type);
    // -1 before the list exists.
    int AddItem(const wchar_t* text, long data, const wchar_t* icon, Gdiplus::Color colour);
    // Repaints a visible list over a fresh background.
    void UpdateList();
    void SetListTextColor(Gdiplus::Color colour);
    CComboBoxList* GetList() const { return m_pList; }

private:
    CComboBoxList* m_pList;
};

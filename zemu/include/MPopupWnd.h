#pragma once

// Base of the library's short-lived popups (the combo box's drop-down and the
// popup menu): a borderless tool window with its own paint manager that
// reports to an owning object instead of a dialog, and that closes itself as
// soon as it loses activation. The dispatch is the dialog's: each message
// with a handler reaches it, WM_ERASEBKGND answers 1, the close message 0x442
// becomes a posted WM_CLOSE, and the rest goes to the paint manager, then to
// the default procedure.
//
// Ownership: the creator allocates the object, sets its parent, creates the
// window with MWindow::Create and deletes the object once the window is gone;
// the popup never deletes itself. Its root controls go with its window.

#include <windows.h>

#include "CRect.h"
#include "CString.h"
#include "MHandlerWindow.h"
#include "MObject.h"
#include "PaintManager.h"
#include "ZemuExport.h"

class MControl;

class ZEMU_API MPopupWnd : public MHandlerWindow, public MObject
{
public:
    MPopupWnd();
    ~MPopupWnd() override;

    // ---- the window's table ----
    LRESULT OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* msg) override;   // 0
    // Binds the paint manager (no window dragging) and calls InitUI with the
    // client rectangle (empty without a window).
    BOOL OnInitDialog() override;
    // Frees the paint manager's window data and controls with the window.
    void OnDestroyMessage(HWND hwnd) override;
    virtual MObject* GetParent();
    virtual void InitUI(CRect client);
    virtual void UISize(CRect client);
    virtual LRESULT OnMessage(UINT ctrlId, UINT code, UINT wParam, LPARAM lParam);
    // Both post WM_CLOSE (with the given values, or 0 and 0) to a window whose
    // handle is non-null and not -1.
    virtual LRESULT OnUserCloseWindow(UINT wParam, LPARAM lParam);
    virtual void CloseWindow();
    // The frame style of the dialog; the extended style becomes the tool
    // window style alone.
    int OnCreate(CREATESTRUCTW* create) override;
    // UISize with the client rectangle, whatever its size, then invalidates.
    int OnSize(UINT type, int cx, int cy) override;
    // Losing activation posts WM_CLOSE.
    int OnNcActivate(BOOL active) override;
    // Applies the changed frame, then the move and size; the position change
    // that applying the frame sends back is let by.
    int OnWindowPosChanged(WINDOWPOS* pos) override;

    // ---- the MObject part ----
    // A root control's notification: OnMessage with the same values.
    LRESULT OnBaseMessage(UINT id, UINT code, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnControlUpdate(CRect rect, BOOL erase, MControl* control) override;

    void SetParent(MObject* parent) { m_pParent = parent; }
    // The parent control's OnMessage(0, code, wParam, lParam); 0 without a
    // parent control.
    int SendMessageToParent(UINT code, UINT wParam, LPARAM lParam);

    // ---- controls (the window's factory) ----
    MControl* CreateArea(const wchar_t* className, UINT id, CRect rect, const wchar_t* title, int visible,
                         int enabled);
    MControl* CreateControl(const wchar_t* className, UINT id, CRect rect, const wchar_t* title, int visible,
                            int enabled);
    MControl* GetControl(UINT id);
    PaintManager* GetPaintManager() { return &m_pm; }

    // ---- background and window ----
    BOOL LoadBKImage(CString file);
    BOOL LoadBKImage(UINT id, CString type);
    void SetBackMode(enumBackMode mode, int value);
    void SetScrollResID(UINT vertical, UINT horizontal);
    void SetLayeredWindow(BOOL layered);
    // Layered with the alpha (or the colour key) when either differs from
    // the dialog's defaults (255, 0xFFFFFF).
    void SetupBackTranslucent();
    // A rounded-rectangle region over the whole window; the system owns it.
    void SetupRegion(int radius);

protected:
    bool HasWindow() const;

    MObject* m_pParent;
    PaintManager m_pm;
    COLORREF m_clrKey;
    int m_nAlpha;

private:
    BOOL m_bInPosChanged;
};

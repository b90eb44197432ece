#pragma once

// The top-level skinned window of the library and the base of every dialog
// of the program. It joins a window (MWindow), an MObject (so that the root
// controls of the window report to it: their notifications reach the virtual
// OnMessage) and the window's PaintManager, held by value, which owns the
// controls, paints them and routes the input.
//
// A derived dialog creates its controls in InitUI (through CreateArea and
// CreateControl, with empty rectangles if it likes), lays them out in UISize
// (called right after InitUI and at every size change after it) and handles
// their notifications in OnMessage. The dispatcher hands every
// message with a handler (MHandlerWindow) to that handler first, then every
// message but WM_ERASEBKGND and the close message to the paint manager; a
// derived dialog that must consume a message overrides OnWindowMessage.
//
// Closing: DoOK, DoCancel, DoClose, DoYes and DoNo post message 0x442 with the
// result code (1, 2, 2, 6, 7); OnUserCloseWindow turns it into a posted
// WM_CLOSE with the same code, which ends ShowModal with it. They may be
// called from any thread. The destructor does not destroy the window: the
// window must be gone before the object is deleted.

#include <windows.h>

#include <vector>

#include "CRect.h"
#include "CString.h"
#include "MHandlerWindow.h"
#include "MObject.h"
#include "PaintManager.h"
#include "ZemuExport.h"

class MControl;

class ZEMU_API MDialog : public MHandlerWindow, public MObject
{
public:
    MDialog();
    ~MDialog() override;

    // ---- the window's table ----
    LRESULT OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    // Binds the paint manager to the new window, calls InitUI, then UISize.
    BOOL OnInitDialog() override;
    // Frees the paint manager's drawing data and ends with PostNcDestroy,
    // the last call of the window into the object.
    void OnDestroyMessage(HWND hwnd) override;
    // Screen point under a control's bottom edge: at its left edge, or for
    // type 1 at its middle, for type 2 at its right edge; (0, 0) without one.
    virtual POINT GetAirBladderPoint(MControl* control, UINT type);
    virtual void OnMinimize();
    virtual void OnMaximize();
    virtual void InitUI(CRect client);
    virtual void UISize(CRect client);
    virtual LRESULT OnMessage(UINT ctrlId, UINT code, UINT wParam, LPARAM lParam);
    // Posts WM_CLOSE with the same values; override to refuse or change it.
    virtual LRESULT OnUserCloseWindow(UINT wParam, LPARAM lParam);
    // Handlers that differ from MHandlerWindow's.
    int OnCreate(CREATESTRUCTW* create) override;   // 1
    int OnSize(UINT type, int cx, int cy) override;
    int OnWindowPosChanging(WINDOWPOS* pos) override;   // 1

    // ---- the MObject part ----
    const wchar_t* GetClassNameW() override;
    // A root control's notification: OnMessage with the same values.
    LRESULT OnBaseMessage(UINT id, UINT code, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnControlUpdate(CRect rect, BOOL erase, MControl* control) override;

    // ---- closing with a result code ----
    void DoOK();
    void DoCancel();
    void DoClose();
    void DoYes();
    void DoNo();

    // ---- controls (the window's factory) ----
    MControl* CreateArea(const wchar_t* className, UINT id, CRect rect, const wchar_t* title, int visible,
                         int enabled);
    MControl* CreateControl(const wchar_t* className, UINT id, CRect rect, const wchar_t* title, int visible,
                            int enabled);
    MControl* GetControl(UINT id);
    // A copy of the list of root controls (PaintManager::GetControls).
    std::vector<MControl*> GetControls();
    void SetFocusControl(MControl* control);
    PaintManager* GetPaintManager() { return &m_pm; }

    // ---- background and window ----
    BOOL LoadBKImage(CString file);
    BOOL LoadBKImage(UINT id, CString type);
    void SetBackMode(enumBackMode mode, int value);
    void SetScrollResID(UINT vertical, UINT horizontal);
    void SetLayeredWindow(BOOL layered);
    void EnableWndDrag(BOOL drag);
    // Layered with the alpha (or the colour key) when either differs from
    // its default; with the defaults nothing happens.
    void SetupBackTranslucent();
    void SetupRegion(int value);

    // ---- shadow ----
    void CreateShadow(int show, bool flag);
    BOOL SetSize(int size);
    BOOL SetSharpness(UINT sharpness);
    BOOL SetDarkness(UINT darkness);
    BOOL SetPosition(int x, int y);
    BOOL SetShadowColor(DWORD colour);
    void SetShadowShow(int show);
    void SetShadowImage(const wchar_t* file, CRect corners);
    void SetShadowImage(UINT id, CRect corners);

    // ---- messages, tooltips and timers ----
    // An empty rectangle: 200 x 58 pixels, centred horizontally, 2 pixels
    // above the bottom of the client area, moved down by the message offset.
    void SetMessage(CString text, CRect rect, MsgLevel level);
    void SetProgress(int percent, CString text, CRect rect);
    void SetTooltip(CString text, CRect rect);
    void ClearTooltip();
    // 0 (nothing shown) for a point with a zero coordinate; else shows the
    // window's balloon tip below the point and answers 1.
    BOOL SetAirBladderMsg(const wchar_t* text, POINT screenPoint, AIRBLADDER_TYPE type);
    void SetMTimer(UINT period);
    void KillMTimer(UINT id);
    void SetTooltipCtrlID(int id) { m_nTooltipCtrlID = id; }
    int GetTooltipCtrlID() const { return m_nTooltipCtrlID; }

protected:
    void PostClose(UINT code);
    // UISize with the client area, once InitUI has built the controls and
    // while the area is larger than 1 x 1.
    void LayOut();

    PaintManager m_pm;
    COLORREF m_clrKey;
    int m_nAlpha;
    int m_nMessageOffset;
    int m_nTooltipCtrlID;
    CRect m_rcClient;
    BOOL m_bUIBuilt;
};

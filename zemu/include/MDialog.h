#pragma once

// The top-level skinned window of the library and the base of every dialog
// of the program. It joins a window (MWindow), an MObject (so that the root
// controls of the window report to it: their notifications reach the virtual
// OnMessage) and the window's PaintManager, held by value, which owns the
// controls, paints them and routes the input.
//
// A derived dialog creates its controls in InitUI (through CreateArea and
// CreateControl, with empty rectangles if it likes), lays them out in UISize
// and handles their notifications in OnMessage. The dispatcher hands every
// listed message to its virtual handler first, then to the paint manager;
// a derived dialog that must consume a message overrides OnWindowMessage.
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
#include "MObject.h"
#include "MWindow.h"
#include "PaintManager.h"
#include "ZemuExport.h"

class MControl;

class ZEMU_API MDialog : public MWindow, public MObject
{
public:
    // The dialog's private close message (WM_USER + 66); wParam the code.
    static const UINT kCloseMessage = 0x442;

    MDialog();
    ~MDialog() override;

    // ---- the window's table ----
    LRESULT OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    // Binds the paint manager to the new window and calls InitUI.
    BOOL OnInitDialog() override;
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
    virtual int OnCreate(CREATESTRUCTW* create);
    virtual int OnSize(UINT type, int cx, int cy);
    virtual int OnMouseMove(UINT flags, CPoint pt);
    virtual int OnMouseLeave(UINT flags, LPARAM lParam);
    virtual int OnMouseHover(UINT flags, LPARAM lParam);
    // The handlers marked "not dispatched" are present for derived dialogs;
    // the dispatcher does not call them.
    virtual int OnMouseWheel(UINT flags, short delta, CPoint pt);   // not dispatched
    virtual int OnLButtonDown(UINT flags, CPoint pt);
    virtual int OnLButtonUp(UINT flags, CPoint pt);
    virtual int OnLButtonDblClk(UINT flags, CPoint pt);
    virtual int OnRButtonDown(UINT flags, CPoint pt);
    virtual int OnRButtonUp(UINT flags, CPoint pt);
    virtual int OnRButtonDblClk(UINT flags, CPoint pt);
    virtual int OnKeyDown(UINT key, UINT repeat, UINT flags);                      // not dispatched
    virtual int OnNcHitTest(CPoint pt);                                            // not dispatched
    virtual int OnGetMinMaxInfo(MINMAXINFO* info);                                 // not dispatched
    virtual int OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params);      // not dispatched
    virtual int OnNcActivate(BOOL active);
    virtual int OnWindowPosChanging(WINDOWPOS* pos);
    virtual int OnWindowPosChanged(WINDOWPOS* pos);
    virtual int OnPaint();
    virtual void OnTimer(UINT id);
    virtual int OnNcPaint();   // not dispatched
    virtual int OnClose();
    virtual int OnDestroy();
    // The last call of the window into the object.
    virtual int PostNcDestroy();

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
    // The live list of root controls, not a copy.
    std::vector<MControl*>& GetControls();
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

    PaintManager m_pm;
    COLORREF m_clrKey;
    int m_nAlpha;
    int m_nMessageOffset;
    int m_nTooltipCtrlID;
    CRect m_rcClient;
};

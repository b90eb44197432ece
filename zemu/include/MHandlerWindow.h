#pragma once

// A window whose messages reach one virtual handler each: the dispatch that
// the library's dialogs and its layered popups share. The handlers' results
// are not used by the dispatch; a derived window overrides the ones it needs.
// Each derived window keeps its own OnWindowMessage for what differs between
// them (WM_ERASEBKGND, the close message, focus, what follows the handler).

#include <windows.h>

#include "CRect.h"
#include "MWindow.h"
#include "ZemuExport.h"

class ZEMU_API MHandlerWindow : public MWindow
{
public:
    // The private close message of the library's windows (WM_USER + 66);
    // wParam carries the result code.
    static const UINT kCloseMessage = 0x442;

    // Every handler answers 0 unless told otherwise here. Those marked "not
    // dispatched" are present for derived windows; the dispatch does not
    // call them.
    virtual int OnCreate(CREATESTRUCTW* create);
    virtual int OnSize(UINT type, int cx, int cy);
    virtual int OnMouseMove(UINT flags, CPoint pt);
    virtual int OnMouseLeave(UINT flags, LPARAM lParam);
    virtual int OnMouseHover(UINT flags, LPARAM lParam);
    virtual int OnMouseWheel(UINT flags, short delta, CPoint pt);   // not dispatched
    virtual int OnLButtonDown(UINT flags, CPoint pt);
    virtual int OnLButtonUp(UINT flags, CPoint pt);
    virtual int OnLButtonDblClk(UINT flags, CPoint pt);
    virtual int OnRButtonDown(UINT flags, CPoint pt);
    virtual int OnRButtonUp(UINT flags, CPoint pt);
    virtual int OnRButtonDblClk(UINT flags, CPoint pt);
    virtual int OnKeyDown(UINT key, UINT repeat, UINT flags);                  // not dispatched
    virtual int OnNcHitTest(CPoint pt);                                        // not dispatched
    virtual int OnGetMinMaxInfo(MINMAXINFO* info);                             // not dispatched
    virtual int OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params);  // not dispatched
    virtual int OnNcActivate(BOOL active);
    virtual int OnWindowPosChanging(WINDOWPOS* pos);
    virtual int OnWindowPosChanged(WINDOWPOS* pos);  // 1
    virtual int OnPaint();
    virtual void OnTimer(UINT id);
    virtual int OnNcPaint();                         // not dispatched
    virtual int OnClose();                           // 1
    virtual int OnDestroy();
    virtual int PostNcDestroy();

protected:
    // Calls the handler of WM_CREATE, WM_DESTROY, WM_SIZE, WM_PAINT,
    // WM_CLOSE, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_NCACTIVATE,
    // WM_TIMER, the left and right button messages, WM_MOUSEMOVE,
    // WM_MOUSEHOVER or WM_MOUSELEAVE; FALSE for any other message. Sizes and
    // points are the signed words of lParam.
    BOOL DispatchToHandler(UINT msg, WPARAM wParam, LPARAM lParam);
    // Takes the system caption and sizing border off the window and sets
    // WS_CLIPSIBLINGS, WS_CLIPCHILDREN and bit 0x8; nothing without a handle.
    void StripFrameStyle();
};

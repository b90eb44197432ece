/*
 * Routes raw window messages to typed handlers and supplies do-nothing defaults for them.
 * DispatchToHandler unpacks wParam and lParam into the arguments each handler expects, and a
 * derived window replaces the handlers it cares about. The handlers' return values go no further
 * than the switch, so a window procedure built on this still has to produce the message result
 * itself. StripFrameStyle stands apart and edits the style bits of an existing window.
 */
#include "MHandlerWindow.h"

// TRUE means only that the message has a case here, not that a handler consumed it; callers such
// as MPopupWnd::OnWindowMessage go on to further processing either way.
BOOL MHandlerWindow::DispatchToHandler(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // The low 32 bits of wParam serve several meanings: the size type for WM_SIZE, the timer id
    // for WM_TIMER and the key state for the mouse messages.
    const UINT flags = static_cast<UINT>(wParam);
    switch (msg) {
    case WM_CREATE:
        OnCreate(reinterpret_cast<CREATESTRUCTW*>(lParam));
        break;
    case WM_DESTROY:
        OnDestroy();
        break;
    case WM_SIZE:
        OnSize(flags, static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        break;
    case WM_PAINT:
        OnPaint();
        break;
    case WM_CLOSE:
        OnClose();
        break;
    case WM_WINDOWPOSCHANGING:
        OnWindowPosChanging(reinterpret_cast<WINDOWPOS*>(lParam));
        break;
    case WM_WINDOWPOSCHANGED:
        OnWindowPosChanged(reinterpret_cast<WINDOWPOS*>(lParam));
        break;
    case WM_NCACTIVATE:
        OnNcActivate(static_cast<BOOL>(wParam));
        break;
    case WM_TIMER:
        OnTimer(flags);
        break;
    case WM_MOUSEMOVE:
        OnMouseMove(flags, CPoint(lParam));
        break;
    case WM_LBUTTONDOWN:
        OnLButtonDown(flags, CPoint(lParam));
        break;
    case WM_LBUTTONUP:
        OnLButtonUp(flags, CPoint(lParam));
        break;
    case WM_LBUTTONDBLCLK:
        OnLButtonDblClk(flags, CPoint(lParam));
        break;
    case WM_RBUTTONDOWN:
        OnRButtonDown(flags, CPoint(lParam));
        break;
    case WM_RBUTTONUP:
        OnRButtonUp(flags, CPoint(lParam));
        break;
    case WM_RBUTTONDBLCLK:
        OnRButtonDblClk(flags, CPoint(lParam));
        break;
    case WM_MOUSEHOVER:
        OnMouseHover(flags, lParam);
        break;
    case WM_MOUSELEAVE:
        OnMouseLeave(flags, lParam);
        break;
    default:
        return FALSE;
    }
    return TRUE;
}

// Clears the bits 0x00C40000, sets 0x06000008 and keeps the rest, so a style of 0x00CF0000 becomes
// 0x060B0008. Windows caches frame data, so the new frame shows only after a SetWindowPos with
// SWP_FRAMECHANGED, as MPopupWnd::OnWindowPosChanged issues.
void MHandlerWindow::StripFrameStyle()
{
    if (!m_hWnd) return;
    const DWORD style = static_cast<DWORD>(GetWindowLongW(m_hWnd, GWL_STYLE));
    SetWindowLongW(m_hWnd, GWL_STYLE, static_cast<LONG>((style & 0xFF3BFFFF) | 0x06000008));
}

int MHandlerWindow::OnCreate(CREATESTRUCTW*) { return 0; }
int MHandlerWindow::OnSize(UINT, int, int) { return 0; }
int MHandlerWindow::OnMouseMove(UINT, CPoint) { return 0; }
int MHandlerWindow::OnMouseLeave(UINT, LPARAM) { return 0; }
int MHandlerWindow::OnMouseHover(UINT, LPARAM) { return 0; }
int MHandlerWindow::OnMouseWheel(UINT, short, CPoint) { return 0; }
int MHandlerWindow::OnLButtonDown(UINT, CPoint) { return 0; }
int MHandlerWindow::OnLButtonUp(UINT, CPoint) { return 0; }
int MHandlerWindow::OnLButtonDblClk(UINT, CPoint) { return 0; }
int MHandlerWindow::OnRButtonDown(UINT, CPoint) { return 0; }
int MHandlerWindow::OnRButtonUp(UINT, CPoint) { return 0; }
int MHandlerWindow::OnRButtonDblClk(UINT, CPoint) { return 0; }
int MHandlerWindow::OnKeyDown(UINT, UINT, UINT) { return 0; }
int MHandlerWindow::OnNcHitTest(CPoint) { return 0; }
int MHandlerWindow::OnGetMinMaxInfo(MINMAXINFO*) { return 0; }
int MHandlerWindow::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS*) { return 0; }
int MHandlerWindow::OnNcActivate(BOOL) { return 0; }
int MHandlerWindow::OnWindowPosChanging(WINDOWPOS*) { return 0; }
int MHandlerWindow::OnWindowPosChanged(WINDOWPOS*) { return 1; }
int MHandlerWindow::OnPaint() { return 0; }
void MHandlerWindow::OnTimer(UINT) {}
int MHandlerWindow::OnNcPaint() { return 0; }
int MHandlerWindow::OnClose() { return 1; }
int MHandlerWindow::OnDestroy() { return 0; }
int MHandlerWindow::PostNcDestroy() { return 0; }

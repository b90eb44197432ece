/*
 * A popup window that hosts controls and closes itself when it loses activation. A message goes
 * first to the typed handlers, then to the paint manager m_pm, and reaches the previous window
 * procedure only if the manager returns 0. OnInitDialog ties the manager to the window and then
 * calls InitUI, the place to build controls. Control creation, background settings and repaint
 * requests are passed on to the manager.
 */
#include "MPopupWnd.h"

#include "BackTranslucent.h"
#include "MControl.h"

MPopupWnd::MPopupWnd() : m_pParent(nullptr), m_clrKey(0xF1F1F1), m_nAlpha(255), m_bInPosChanged(FALSE) {}

MPopupWnd::~MPopupWnd() = default;

// Both null and -1 stand for no window.
bool MPopupWnd::HasWindow() const { return m_hWnd && m_hWnd != reinterpret_cast<HWND>(-1); }

// ---- dispatch ----

LRESULT MPopupWnd::OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_ERASEBKGND) return 1;
    if (msg == kCloseMessage) return OnUserCloseWindow(static_cast<UINT>(wParam), lParam);
    DispatchToHandler(msg, wParam, lParam);
    if (const LRESULT result = m_pm.OnWindowMessage(msg, wParam, lParam)) return result;
    return CallWindowProcW(m_pfnPrevProc, m_hWnd, msg, wParam, lParam);
}

BOOL MPopupWnd::PreTranslateMessage(MSG*) { return FALSE; }

BOOL MPopupWnd::OnInitDialog()
{
    // The manager needs its window and owner before InitUI, which may create controls through it.
    m_pm.Init(m_hWnd, this);
    m_pm.EnableWndDrag(FALSE);
    CRect client;
    if (IsLive()) ::GetClientRect(m_hWnd, &client);
    InitUI(client);
    return TRUE;
}

void MPopupWnd::OnDestroyMessage(HWND hwnd) { m_pm.OnDestroyMessage(hwnd); }

MObject* MPopupWnd::GetParent() { return m_pParent; }
void MPopupWnd::InitUI(CRect) {}
void MPopupWnd::UISize(CRect) {}
LRESULT MPopupWnd::OnMessage(UINT, UINT, UINT, LPARAM) { return 0; }

LRESULT MPopupWnd::OnUserCloseWindow(UINT wParam, LPARAM lParam)
{
    // Posting lets the handler that asked for the close return before the window goes away.
    if (HasWindow()) ::PostMessageW(m_hWnd, WM_CLOSE, wParam, lParam);
    return 1;
}

void MPopupWnd::CloseWindow()
{
    if (HasWindow()) ::PostMessageW(m_hWnd, WM_CLOSE, 0, 0);
}

int MPopupWnd::OnCreate(CREATESTRUCTW*)
{
    StripFrameStyle();
    // This writes the whole extended style, so bits given at creation are dropped. Anything that
    // adds such bits, for example layering, has to come later.
    if (m_hWnd) SetWindowLongW(m_hWnd, GWL_EXSTYLE, WS_EX_TOOLWINDOW);
    return 1;
}

// The arguments are not used; the client rectangle is read afresh, passed to UISize for the layout
// and then invalidated without erasing.
int MPopupWnd::OnSize(UINT, int, int)
{
    CRect client;
    if (IsLive()) ::GetClientRect(m_hWnd, &client);
    UISize(client);
    if (IsLive()) ::InvalidateRect(m_hWnd, &client, FALSE);
    return 0;
}

int MPopupWnd::OnNcActivate(BOOL active)
{
    // Losing activation closes the popup, so opening another top-level window that takes
    // activation dismisses it.
    if (!active && HasWindow()) ::PostMessageW(m_hWnd, WM_CLOSE, 0, 0);
    return 1;
}

int MPopupWnd::OnWindowPosChanged(WINDOWPOS* pos)
{
    // Applying the frame change reports a position change of its own.
    if (m_bInPosChanged || !pos) return 1;
    m_bInPosChanged = TRUE;
    // Copied up front because the values are needed after SetWindowPos has sent nested messages.
    const WINDOWPOS at = *pos;
    if (IsLive())
        ::SetWindowPos(m_hWnd, HWND_TOP, 0, 0, 0, 0,
                       SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_FRAMECHANGED | SWP_NOSENDCHANGING);
    if (HasWindow()) {
        ::SendMessageW(m_hWnd, WM_MOVE, 0, MAKELPARAM(at.x, at.y));
        ::SendMessageW(m_hWnd, WM_SIZE, 0, MAKELPARAM(at.cx, at.cy));
    }
    OnSize(0, at.cx, at.cy);
    // Cleared only after the sends and the layout, so a position change caused by any of them
    // returns at the top.
    m_bInPosChanged = FALSE;
    return 1;
}

// ---- the MObject part ----

LRESULT MPopupWnd::OnBaseMessage(UINT id, UINT code, WPARAM wParam, LPARAM lParam)
{
    return OnMessage(id, code, static_cast<UINT>(wParam), lParam);
}

LRESULT MPopupWnd::OnControlUpdate(CRect rect, BOOL erase, MControl* control)
{
    return m_pm.OnControlUpdate(rect, erase, control);
}

// Only a parent that is an MControl receives the message, with id 0; for any other parent, or
// none, the result is 0.
int MPopupWnd::SendMessageToParent(UINT code, UINT wParam, LPARAM lParam)
{
    auto* parent = dynamic_cast<MControl*>(m_pParent);
    return parent ? static_cast<int>(parent->OnMessage(0, code, wParam, lParam)) : 0;
}

// ---- controls ----

MControl* MPopupWnd::CreateArea(const wchar_t* className, UINT id, CRect rect, const wchar_t* title, int visible,
                                int enabled)
{
    return m_pm.CreateControl(0, static_cast<MObject*>(this), className, id, rect, title, visible, enabled);
}

MControl* MPopupWnd::CreateControl(const wchar_t* className, UINT id, CRect rect, const wchar_t* title, int visible,
                                   int enabled)
{
    return m_pm.CreateControl(1, static_cast<MObject*>(this), className, id, rect, title, visible, enabled);
}

MControl* MPopupWnd::GetControl(UINT id) { return m_pm.GetControl(id); }

// ---- background and window ----

BOOL MPopupWnd::LoadBKImage(CString file) { return m_pm.LoadBKImage(file); }
BOOL MPopupWnd::LoadBKImage(UINT id, CString type) { return m_pm.LoadBKImage(id, type); }
void MPopupWnd::SetBackMode(enumBackMode mode, int value) { m_pm.SetBackMode(mode, value); }
void MPopupWnd::SetScrollResID(UINT vertical, UINT horizontal) { m_pm.SetScrollResID(vertical, horizontal); }
void MPopupWnd::SetLayeredWindow(BOOL layered) { m_pm.SetLayeredWindow(layered); }

void MPopupWnd::SetupBackTranslucent()
{
    if (IsLive()) SetBackTranslucent(m_hWnd, m_nAlpha, m_clrKey);
}

void MPopupWnd::SetupRegion(int radius)
{
    if (!IsLive()) return;
    RECT window;
    ::GetWindowRect(m_hWnd, &window);
    // The region is relative to the window's corner, hence the 0, 0 origin, and keeps its size
    // when the window is resized, so it must be set again then. The last two arguments are the
    // full width and height of the corner ellipse: 10 rounds each corner by 5 pixels.
    HRGN region = CreateRoundRectRgn(0, 0, window.right - window.left, window.bottom - window.top, radius, radius);
    // After a successful SetWindowRgn the system owns the region; it may be deleted here only when
    // the call failed.
    if (region && !SetWindowRgn(m_hWnd, region, TRUE)) DeleteObject(region);
}

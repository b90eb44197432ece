/*
 * Joins a window to its paint manager, m_pm, which receives the window's messages and does the
 * work behind most of the calls here, from controls and background to shadow and tooltips.
 * OnInitDialog binds the two, builds the controls through InitUI and then runs the first layout;
 * later size changes reach UISize through LayOut. The Do... methods close the dialog indirectly,
 * by posting a message that carries a result code.
 */
#include "MDialog.h"

#include "BackTranslucent.h"
#include "MControl.h"

MDialog::MDialog() : m_clrKey(0xFFFFFF), m_nAlpha(255), m_nMessageOffset(0), m_nTooltipCtrlID(0), m_bUIBuilt(FALSE) {}

MDialog::~MDialog() = default;

// ---- dispatch ----

LRESULT MDialog::OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // The back buffer covers the whole client area.
    if (msg == WM_ERASEBKGND) return 1;
    // The close message ends here and reaches neither m_pm nor the previous window procedure.
    if (msg == kCloseMessage) return OnUserCloseWindow(static_cast<UINT>(wParam), lParam);
    DispatchToHandler(msg, wParam, lParam);
    // A nonzero result from m_pm ends the message; zero lets it go on to the previous window
    // procedure.
    if (const LRESULT result = m_pm.OnWindowMessage(msg, wParam, lParam)) return result;
    return CallWindowProcW(m_pfnPrevProc, m_hWnd, msg, wParam, lParam);
}

BOOL MDialog::PreTranslateMessage(MSG* msg) { return m_pm.PreTranslateMessage(msg) ? TRUE : FALSE; }

BOOL MDialog::OnInitDialog()
{
    // Init comes first so that m_pm already knows this window when InitUI creates controls through
    // it.
    m_pm.Init(m_hWnd, this);
    if (IsLive()) ::GetClientRect(m_hWnd, &m_rcClient);
    InitUI(m_rcClient);
    // The sizes sent while the window was created came before the controls.
    m_bUIBuilt = TRUE;
    LayOut();
    return TRUE;
}

void MDialog::OnDestroyMessage(HWND hwnd)
{
    // The manager's data is dropped only when the destroyed window is the one it paints.
    if (hwnd && hwnd == m_pm.GetPaintWnd()) m_pm.DestroyData();
    // A window made again builds its controls again.
    m_bUIBuilt = FALSE;
    PostNcDestroy();
}

// Gives a screen point on the control's bottom edge: its middle for type 1, the right end for type
// 2, otherwise the left end. With left 10, right 110 and bottom 40, type 1 gives (60, 40) before
// the conversion to screen coordinates. A null control gives (0, 0), which SetAirBladderMsg
// refuses.
POINT MDialog::GetAirBladderPoint(MControl* control, UINT type)
{
    POINT pt = {0, 0};
    if (!control) return pt;
    const CRect r = control->GetRect();
    pt.y = r.bottom;
    pt.x = r.left;
    if (type == 1)
        pt.x = r.left + (r.right - r.left) / 2;
    else if (type == 2)
        pt.x = r.right;
    ClientToScreen(&pt);
    return pt;
}

void MDialog::OnMinimize() { ShowWindow(SW_MINIMIZE); }

void MDialog::OnMaximize() { ShowWindow(IsLive() && ::IsZoomed(m_hWnd) ? SW_RESTORE : SW_MAXIMIZE); }

void MDialog::InitUI(CRect) {}
void MDialog::UISize(CRect) {}
LRESULT MDialog::OnMessage(UINT, UINT, UINT, LPARAM) { return 0; }

LRESULT MDialog::OnUserCloseWindow(UINT wParam, LPARAM lParam)
{
    // A null handle must be kept out, since PostMessageW would then post to the calling thread's
    // queue instead of a window.
    if (m_hWnd && m_hWnd != reinterpret_cast<HWND>(-1)) ::PostMessageW(m_hWnd, WM_CLOSE, wParam, lParam);
    return 1;
}

int MDialog::OnCreate(CREATESTRUCTW*)
{
    // Moving the window by dragging is the paint manager's.
    StripFrameStyle();
    return 1;
}

int MDialog::OnSize(UINT, int, int)
{
    if (!IsLive() || !::IsIconic(m_hWnd)) SetupBackTranslucent();
    // The client rectangle is refreshed before LayOut, which passes the stored copy to UISize.
    if (IsLive()) ::GetClientRect(m_hWnd, &m_rcClient);
    LayOut();
    if (IsLive()) ::InvalidateRect(m_hWnd, &m_rcClient, FALSE);
    return 0;
}

void MDialog::LayOut()
{
    // Both sides must exceed one pixel, so an empty client area lays out nothing.
    if (m_bUIBuilt && m_rcClient.Width() > 1 && m_rcClient.Height() > 1) UISize(m_rcClient);
}

int MDialog::OnWindowPosChanging(WINDOWPOS*) { return 1; }

// ---- the MObject part ----

const wchar_t* MDialog::GetClassNameW() { return L"MDialog"; }

LRESULT MDialog::OnBaseMessage(UINT id, UINT code, WPARAM wParam, LPARAM lParam)
{
    // wParam is cut to 32 bits here, so on 64-bit builds a pointer survives only in lParam.
    return OnMessage(id, code, static_cast<UINT>(wParam), lParam);
}

LRESULT MDialog::OnControlUpdate(CRect rect, BOOL erase, MControl* control)
{
    return m_pm.OnControlUpdate(rect, erase, control);
}

// ---- closing ----

void MDialog::PostClose(UINT code)
{
    // PostMessage is safe from any thread; a dialog without a window ignores it.
    HWND hwnd = m_hWnd;
    // OnWindowMessage hands the code to OnUserCloseWindow, which posts WM_CLOSE with it. The
    // caller therefore returns before the window has closed.
    if (hwnd && hwnd != reinterpret_cast<HWND>(-1)) ::PostMessageW(hwnd, kCloseMessage, code, 0);
}

// The codes equal the standard IDOK (1), IDCANCEL (2), IDYES (6) and IDNO (7); cancel and close
// share 2.
void MDialog::DoOK() { PostClose(1); }
void MDialog::DoCancel() { PostClose(2); }
void MDialog::DoClose() { PostClose(2); }
void MDialog::DoYes() { PostClose(6); }
void MDialog::DoNo() { PostClose(7); }

// ---- controls ----

MControl* MDialog::CreateArea(const wchar_t* className, UINT id, CRect rect, const wchar_t* title, int visible,
                              int enabled)
{
    return m_pm.CreateControl(0, static_cast<MObject*>(this), className, id, rect, title, visible, enabled);
}

MControl* MDialog::CreateControl(const wchar_t* className, UINT id, CRect rect, const wchar_t* title,
                                 int visible, int enabled)
{
    return m_pm.CreateControl(1, static_cast<MObject*>(this), className, id, rect, title, visible, enabled);
}

MControl* MDialog::GetControl(UINT id) { return m_pm.GetControl(id); }

std::vector<MControl*> MDialog::GetControls() { return m_pm.GetControls(); }

void MDialog::SetFocusControl(MControl* control) { m_pm.SetFocusControl(control); }

// ---- background and window ----

BOOL MDialog::LoadBKImage(CString file) { return m_pm.LoadBKImage(file); }
BOOL MDialog::LoadBKImage(UINT id, CString type) { return m_pm.LoadBKImage(id, type); }
void MDialog::SetBackMode(enumBackMode mode, int value) { m_pm.SetBackMode(mode, value); }
void MDialog::SetScrollResID(UINT vertical, UINT horizontal) { m_pm.SetScrollResID(vertical, horizontal); }
void MDialog::SetLayeredWindow(BOOL layered) { m_pm.SetLayeredWindow(layered); }
void MDialog::EnableWndDrag(BOOL drag) { m_pm.EnableWndDrag(drag); }

void MDialog::SetupBackTranslucent()
{
    if (IsLive()) SetBackTranslucent(m_hWnd, m_nAlpha, m_clrKey);
}

void MDialog::SetupRegion(int) {}

// ---- shadow ----

void MDialog::CreateShadow(int show, bool flag) { m_pm.CreateShadow(show, flag); }
BOOL MDialog::SetSize(int size) { return m_pm.SetSize(size); }
BOOL MDialog::SetSharpness(UINT sharpness) { return m_pm.SetSharpness(sharpness); }
BOOL MDialog::SetDarkness(UINT darkness) { return m_pm.SetDarkness(darkness); }
BOOL MDialog::SetPosition(int x, int y) { return m_pm.SetPosition(x, y); }
BOOL MDialog::SetShadowColor(DWORD colour) { return m_pm.SetShadowColor(colour); }
void MDialog::SetShadowShow(int show) { m_pm.SetShadowShow(show); }
void MDialog::SetShadowImage(const wchar_t* file, CRect corners) { m_pm.SetShadowImage(file, corners); }
void MDialog::SetShadowImage(UINT id, CRect corners) { m_pm.SetShadowImage(id, corners); }

// ---- messages, tooltips and timers ----

void MDialog::SetMessage(CString text, CRect rect, MsgLevel level)
{
    // An empty rectangle selects a default box, 200 wide and 58 high, centred near the bottom. In
    // an 800 by 600 client area it runs from (300, 540) to (500, 598) before m_nMessageOffset
    // shifts it vertically. The top is worked out before the bottom is moved, as both start from
    // the client's bottom edge.
    if (rect.IsRectEmpty()) {
        if (IsLive()) ::GetClientRect(m_hWnd, &rect);
        rect.left = (rect.right - rect.left) / 2 - 100;
        rect.right = rect.left + 200;
        rect.top = rect.bottom - 60;
        rect.bottom = rect.bottom - 2;
        rect.OffsetRect(0, m_nMessageOffset);
    }
    m_pm.SetMessage(text, rect, level);
}

void MDialog::SetProgress(int percent, CString text, CRect rect) { m_pm.SetProgress(percent, text, rect); }
void MDialog::SetTooltip(CString text, CRect rect) { m_pm.SetTooltip(text, rect); }
void MDialog::ClearTooltip() { m_pm.ClearTooltip(); }

BOOL MDialog::SetAirBladderMsg(const wchar_t* text, POINT screenPoint, AIRBLADDER_TYPE type)
{
    // A zero in either coordinate counts as no position, and nothing is shown.
    if (screenPoint.x == 0 || screenPoint.y == 0) return FALSE;
    m_pm.SetAirBladderMsg(text, screenPoint, type, 3);
    if (MWindow* balloon = m_pm.GetAirBladder()) balloon->ShowWindow(SW_SHOW);
    return TRUE;
}

void MDialog::SetMTimer(UINT period) { m_pm.SetMTimer(period); }
void MDialog::KillMTimer(UINT id) { m_pm.KillMTimer(id); }

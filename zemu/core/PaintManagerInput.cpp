// PaintManager: message dispatch, input routing, focus and Tab order, the
// tooltip and the balloon tip.

#include "PaintManager.h"

#include <commctrl.h>

#include <cstdlib>

#include "MAirBladder.h"
#include "MControl.h"
#include "MLockGuard.h"
#include "MWindow.h"

namespace {

const UINT kTooltipToolId = 1313;

bool Focusable(const MControl* c) { return c && c->IsVisible() && c->IsEnabled() && c->IsTabStop(); }

// The focusable entry after the focus, wrapping round to the first one;
// none when the focus is not in the list. An empty hover takes the first
// entry on the way.
template <class It>
MControl* NextFocusable(It first, It last, MControl* focus, MControl*& hover)
{
    bool passed = false;
    for (It it = first; it != last; ++it) {
        if (passed && Focusable(*it)) return *it;
        if (*it == focus) passed = true;
    }
    if (!passed && focus) return nullptr;
    for (It it = first; it != last; ++it) {
        if (!hover) hover = *it;
        if (Focusable(*it)) return *it;
    }
    return nullptr;
}

TTTOOLINFOW ToolInfo(HWND owner)
{
    TTTOOLINFOW ti = {};
    ti.cbSize = sizeof(ti);
    ti.hwnd = owner;
    ti.uId = kTooltipToolId;
    ti.hinst = PaintManager::GetLibraryModule();
    return ti;
}

} // namespace

UINT PaintManager::GetModifierCode()
{
    UINT code = 0;
    if (GetKeyState(VK_MENU) & 0x8000)
        code = 18;
    else if (GetKeyState(VK_SHIFT) & 0x8000)
        code = 16;
    if (GetKeyState(VK_CONTROL) & 0x8000) code |= 17;
    return code;
}

// ---- dispatch ----

LRESULT PaintManager::OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // After a show or a size change the system may hold no picture of a
    // layered window, or an old one.
    if (msg == WM_SIZE || (msg == WM_SHOWWINDOW && wParam)) m_bShowWhole = TRUE;
    // Nor does the system keep what changed while the window was hidden or
    // minimised, or paint it when the window comes back: that is painted as
    // it shows again.
    if (IsLive() && ((msg == WM_SIZE && wParam != SIZE_MINIMIZED) ||
                     (msg == WM_WINDOWPOSCHANGED &&
                      (reinterpret_cast<const WINDOWPOS*>(lParam)->flags & SWP_SHOWWINDOW))))
        Invalidate();
    // Controls removed by the handlers below are deleted once this returns.
    RoutingScope routing(this);
    for (MControl* c : MControl::Snapshot(m_controls, m_csControl))
        if (IsRoot(c) && c->OnWindowMessage(msg, wParam, lParam)) return 0;
    switch (msg) {
    case WM_CREATE:
    case WM_DESTROY:
    case WM_SIZE:
    case WM_CHAR:
    case WM_MOUSEHOVER:
        return 1;
    case WM_PAINT:
        return OnPaint() ? 1 : 0;
    case WM_GETMINMAXINFO:
        OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lParam));
        return 1;
    case WM_NCDESTROY:
        DestroyData();
        return 1;
    case WM_NCACTIVATE:
        OnNcActivate(static_cast<BOOL>(wParam));
        return 1;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        OnKeyDown(static_cast<UINT>(wParam), lParam);
        return 1;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        return 0;
    case WM_COMMAND:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC: {
        // Reflected only to this window's own child windows, and to the
        // popups it owns (the native edits over a layered window).
        HWND child = reinterpret_cast<HWND>(lParam);
        if (!child || !IsLive()) return 0;
        if (!::IsChild(m_hWnd, child) && ::GetWindow(child, GW_OWNER) != m_hWnd) return 0;
        return ::SendMessageW(child, msg + 0x2000, wParam, lParam);
    }
    case WM_TIMER:
        OnTimer(static_cast<UINT>(wParam));
        return 0;
    case WM_MOUSEWHEEL:
        return OnMouseWheel(GET_KEYSTATE_WPARAM(wParam), GET_WHEEL_DELTA_WPARAM(wParam), CPoint(lParam)) ? 1 : 0;
    case WM_MOUSELEAVE:
        OnMouseLeave();
        return 1;
    default:
        break;
    }
    // The pointer messages with the flags and a client point.
    static const struct
    {
        UINT msg;
        BOOL (PaintManager::*handler)(UINT, CPoint);
    } pointer[] = {
        {WM_MOUSEMOVE, &PaintManager::OnMouseMove},         {WM_LBUTTONDOWN, &PaintManager::OnLButtonDown},
        {WM_LBUTTONUP, &PaintManager::OnLButtonUp},         {WM_LBUTTONDBLCLK, &PaintManager::OnLButtonDblClk},
        {WM_RBUTTONDOWN, &PaintManager::OnRButtonDown},     {WM_RBUTTONUP, &PaintManager::OnRButtonUp},
        {WM_RBUTTONDBLCLK, &PaintManager::OnRButtonDblClk},
    };
    for (const auto& entry : pointer) {
        if (entry.msg == msg) {
            (this->*entry.handler)(static_cast<UINT>(wParam), CPoint(lParam));
            return 1;
        }
    }
    return 0;
}

BOOL PaintManager::OnGetMinMaxInfo(MINMAXINFO* info)
{
    if (!info) return TRUE;
    if (m_nMinWidth > 0) info->ptMinTrackSize.x = m_nMinWidth;
    if (m_nMinHeight > 0) info->ptMinTrackSize.y = m_nMinHeight;
    if (m_nMaxWidth > 0) info->ptMaxTrackSize.x = info->ptMaxSize.x = m_nMaxWidth;
    if (m_nMaxHeight > 0) info->ptMaxTrackSize.y = info->ptMaxSize.y = m_nMaxHeight;
    return TRUE;
}

BOOL PaintManager::OnCreate() { return TRUE; }
BOOL PaintManager::OnSize() { return TRUE; }
BOOL PaintManager::OnMouseHover() { return TRUE; }
BOOL PaintManager::OnNcHitTest() { return TRUE; }
BOOL PaintManager::OnNcCalcSize() { return TRUE; }
BOOL PaintManager::OnWindowPosChanging() { return TRUE; }
BOOL PaintManager::OnNcPaint() { return TRUE; }
BOOL PaintManager::OnDestroy() { return TRUE; }

BOOL PaintManager::PostNcDestroy()
{
    DestroyData();
    return TRUE;
}

BOOL PaintManager::OnWindowPosChanged(WINDOWPOS* pos)
{
    // Reapplying the frame sends this message again; the nested one is let by.
    if (m_bInPosChanged || !pos || !IsLive()) return TRUE;
    m_bInPosChanged = TRUE;
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                   SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_FRAMECHANGED | SWP_NOSENDCHANGING);
    ::SendMessageW(m_hWnd, WM_MOVE, 0, MAKELPARAM(pos->x, pos->y));
    ::SendMessageW(m_hWnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(pos->cx, pos->cy));
    m_bInPosChanged = FALSE;
    return TRUE;
}

// ---- mouse ----

BOOL PaintManager::OnMouseMove(UINT flags, CPoint pt)
{
    // The controls under the pointer ask for their cursors while the move is
    // routed; the deepest one's is shown once, at the end.
    m_bRoutingMove = TRUE;
    m_hWantedCursor = nullptr;
    RouteMouseMove(flags, pt);
    m_bRoutingMove = FALSE;
    // A drag that started shows the system's own cursors.
    if (!m_bDragArmed) ShowCursorOnce(m_hWantedCursor ? m_hWantedCursor : MControl::StockCursor(IDC_ARROW));
    return TRUE;
}

void PaintManager::SetPointerCursor(HCURSOR cursor)
{
    if (m_bRoutingMove)
        m_hWantedCursor = cursor;
    else
        ShowCursorOnce(cursor);
}

void PaintManager::ShowCursorOnce(HCURSOR cursor)
{
    if (cursor == m_hShownCursor) return;
    ::SetCursor(cursor);
    m_hShownCursor = cursor;
}

void PaintManager::RouteMouseMove(UINT flags, CPoint pt)
{
    if (!m_bTracking && IsLive()) {
        TRACKMOUSEEVENT tme = {};
        tme.cbSize = sizeof(tme);
        tme.dwFlags = TME_HOVER | TME_LEAVE;
        tme.hwndTrack = m_hWnd;
        tme.dwHoverTime = 400;
        m_bTracking = TrackMouseEvent(&tme);
    }
    // A move without the left button after a press: the release went to no
    // one (it came while the window was disabled, say by a modal dialog that
    // the press opened). The press ends here, or hover would stay frozen.
    if (m_bLeftPressed && !(flags & MK_LBUTTON)) {
        m_bLeftPressed = FALSE;
        m_bDragArmed = FALSE;
        EndCapture();
        if (MControl* hover = m_pHover) {
            m_pHover = nullptr;
            hover->OnLButtonUp(0, CPoint(-1, -1));
        }
    }
    if (m_bDragArmed && (flags & MK_LBUTTON)) {
        const bool small = !(std::abs(pt.x - m_ptLastDrag.x) > 2 && std::abs(pt.y - m_ptLastDrag.y) > 2);
        m_ptLastDrag = pt;
        if (small) {
            StartDrag();
            return;
        }
    }
    if (MControl* hover = m_pHover) {
        if (hover->PtInRect(pt) && hover->OnCheckMouseResponse(flags, pt) && m_bTracking) {
            hover->OnMouseMove(flags, pt);
            return;
        }
        ClearTooltip();
    }
    if (m_bLeftPressed) return;
    if (!m_bTracking) {
        m_pHover = nullptr;
        return;
    }
    MControl* hover = nullptr;
    for (MControl* c : MControl::Snapshot(m_controls, m_csControl)) {
        if (!IsRoot(c)) continue;
        c->OnMouseMove(flags, pt);
        if (c->PtInRect(pt) && c->GetRresponse()) hover = c;
    }
    // A later handler may have removed the one found.
    m_pHover = IsRoot(hover) ? hover : nullptr;
}

BOOL PaintManager::OnMouseLeave()
{
    ClearTooltip();
    m_bTracking = FALSE;
    // Elsewhere the cursor is another window's: it is set again on the way in.
    m_hShownCursor = nullptr;
    if (m_bLeftPressed) return TRUE;
    if (MControl* hover = m_pHover) hover->OnMouseMove(0, CPoint(-1, -1));
    m_pHover = nullptr;
    m_bLeftPressed = FALSE;
    return TRUE;
}

MControl* PaintManager::PressedHover(UINT flags, CPoint pt)
{
    if (m_pFocus != m_pHover) {
        if (m_pFocus) m_pFocus->SetControlFocus(FALSE);
        m_pFocus = nullptr;
    }
    MControl* hover = m_pHover;
    if (hover && hover->IsVisible() && hover->GetRresponse() && hover->PtInRect(pt) &&
        hover->OnCheckMouseResponse(flags, pt))
        return hover;
    return nullptr;
}

bool PaintManager::CaptureFor(MControl* pressed, UINT flags, CPoint pt)
{
    if (m_bCaptured || !pressed->OnCheckMouseResponse(flags, pt) || !IsLive()) return false;
    ::SetCapture(m_hWnd);
    m_bCaptured = TRUE;
    return true;
}

void PaintManager::EndCapture()
{
    if (!m_bCaptured) return;
    ::ReleaseCapture();
    m_bCaptured = FALSE;
}

// The hover control stays so only while the point is inside the rectangle it
// had before the handler ran.
BOOL PaintManager::ForwardToHover(UINT flags, CPoint pt, BOOL (MControl::*handler)(UINT, CPoint))
{
    MControl* hover = m_pHover;
    if (hover && hover->IsVisible() && hover->GetRresponse()) {
        const CRect rect = hover->GetRect();
        (hover->*handler)(flags, pt);
        if (m_pHover == hover && !rect.PtInRect(pt)) m_pHover = nullptr;
    } else {
        m_pHover = nullptr;
    }
    return TRUE;
}

BOOL PaintManager::OnLButtonDown(UINT flags, CPoint pt)
{
    if (MControl* hover = PressedHover(flags, pt)) {
        if (hover->IsDragDrop() && hover->IsEnabled()) {
            m_bDragArmed = TRUE;
            m_ptLastDrag = pt;
            SetDragBitmap(hover->GetControlDropBitmap());
        }
        m_bLeftPressed = TRUE;
        m_pFocus = hover;
        const BOOL handled = hover->OnLButtonDown(flags, pt);
        // The handler may have removed the control.
        if (m_pHover != hover) return TRUE;
        if (CaptureFor(hover, flags, pt) || handled) return TRUE;
    }
    if (m_bWndDrag && IsLive()) {
        ::ReleaseCapture();
        ::SendMessageW(m_hWnd, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(pt.x, pt.y));
    }
    return TRUE;
}

// The right press follows the left one, but neither arms a drag nor drags the
// window, and it leaves the left-pressed flag alone: only a left release
// clears that flag, so setting it here would hold hover tracking until then.
BOOL PaintManager::OnRButtonDown(UINT flags, CPoint pt)
{
    if (MControl* hover = PressedHover(flags, pt)) {
        m_pFocus = hover;
        hover->OnRButtonDown(flags, pt);
        if (m_pHover == hover) CaptureFor(hover, flags, pt);
    }
    return TRUE;
}

BOOL PaintManager::OnLButtonUp(UINT flags, CPoint pt)
{
    EndCapture();
    m_bLeftPressed = FALSE;
    return ForwardToHover(flags, pt, &MControl::OnLButtonUp);
}

BOOL PaintManager::OnRButtonUp(UINT flags, CPoint pt)
{
    EndCapture();
    return ForwardToHover(flags, pt, &MControl::OnRButtonUp);
}

BOOL PaintManager::OnLButtonDblClk(UINT flags, CPoint pt)
{
    return ForwardToHover(flags, pt, &MControl::OnLButtonDblClk);
}

BOOL PaintManager::OnRButtonDblClk(UINT flags, CPoint pt)
{
    return ForwardToHover(flags, pt, &MControl::OnRButtonDblClk);
}

BOOL PaintManager::OnMouseWheel(UINT, short delta, CPoint screenPt)
{
    CPoint pt = screenPt;
    if (IsLive()) ::ScreenToClient(m_hWnd, &pt);
    const int steps = delta / 120;
    const int notches = std::abs(steps);
    const UINT direction = steps <= 0 ? 1 : 0;
    BOOL taken = FALSE;
    for (int i = 0; i < notches; ++i) {
        if (m_pHover && m_pHover->OnScroll(1, direction, pt)) {
            taken = TRUE;
            continue;
        }
        for (MControl* c : MControl::Snapshot(m_controls, m_csControl)) {
            if (IsRoot(c) && c->OnScroll(1, direction, pt)) {
                taken = TRUE;
                break;
            }
        }
    }
    return taken;
}

// ---- keys and focus ----

BOOL PaintManager::OnKeyDown(UINT key, LPARAM)
{
    const UINT modifiers = GetModifierCode();
    if (m_pHover && m_pHover->OnKeyDown(key, 1, modifiers)) return TRUE;
    for (MControl* c : MControl::Snapshot(m_controls, m_csControl))
        if (IsRoot(c) && c->OnKeyDown(key, 1, modifiers)) break;
    return TRUE;
}

BOOL PaintManager::PreTranslateMessage(MSG* msg)
{
    if (!msg) return FALSE;
    if ((msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN) && msg->wParam == VK_TAB) {
        const UINT modifiers = GetModifierCode();
        if (modifiers == 0 || modifiers == 16) {
            MControl* found = modifiers == 0 ? GetNextFocusableControl() : GetPrevFocusableControl();
            if (found != m_pFocus) {
                SetFocusControl(found);
                return TRUE;
            }
        }
    }
    switch (msg->message) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MOUSEWHEEL:
        if (m_hTooltip && ::IsWindow(m_hTooltip))
            ::SendMessageW(m_hTooltip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(msg));
        break;
    default:
        break;
    }
    return FALSE;
}

void PaintManager::SetFocusControl(MControl* control)
{
    if (control == m_pFocus) return;
    if (m_pFocus) m_pFocus->SetControlFocus(FALSE);
    if (control) control->SetControlFocus(TRUE);
    m_pFocus = control;
}

MControl* PaintManager::GetNextFocusableControl()
{
    MLockGuard lock(m_csControl);
    return NextFocusable(m_controls.begin(), m_controls.end(), m_pFocus, m_pHover);
}

MControl* PaintManager::GetPrevFocusableControl()
{
    MLockGuard lock(m_csControl);
    return NextFocusable(m_controls.rbegin(), m_controls.rend(), m_pFocus, m_pHover);
}

HWND PaintManager::SetCapture() { return IsLive() ? ::SetCapture(m_hWnd) : nullptr; }

BOOL PaintManager::ReleaseCapture() { return IsLive() ? ::ReleaseCapture() : FALSE; }

BOOL PaintManager::OnNcActivate(BOOL active)
{
    if (!active) {
        m_bTracking = FALSE;
        m_bCaptured = FALSE;
        m_hShownCursor = nullptr;
        MControl* hover = m_pHover;
        if (m_bLeftPressed) {
            m_bLeftPressed = FALSE;
            if (hover) hover->OnLButtonUp(0, CPoint(-1, -1));
        } else if (hover) {
            hover->OnMouseMove(0, CPoint(-1, -1));
        }
        m_pHover = nullptr;
    }
    // Nothing the window draws depends on its activation: the controls
    // released above ask for their own repaint, and no other pixel changes.
    return TRUE;
}

// ---- tooltip ----

void PaintManager::ShowTooltipText(const wchar_t* text)
{
    TTTOOLINFOW ti = ToolInfo(m_hWnd);
    ti.lpszText = const_cast<wchar_t*>(text ? text : L"");
    ::SendMessageW(m_hTooltip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&ti));
}

void PaintManager::SetTooltip(const wchar_t* text, CRect)
{
    const bool live = m_hTooltip && ::IsWindow(m_hTooltip);
    if (!text || !*text) {
        if (live) {
            ShowTooltipText(L"");
            ::SendMessageW(m_hTooltip, TTM_ACTIVATE, FALSE, 0);
        }
        return;
    }
    if (live) {
        ShowTooltipText(text);
        ::SendMessageW(m_hTooltip, TTM_ACTIVATE, TRUE, 0);
        return;
    }
    if (!IsLive()) return;
    INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_WIN95_CLASSES};
    InitCommonControlsEx(&icc);
    m_hTooltip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, TOOLTIPS_CLASSW,
                                 WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                                 CW_USEDEFAULT, CW_USEDEFAULT, m_hWnd, nullptr, GetLibraryModule(), nullptr);
    if (!m_hTooltip) return;
    ::SendMessageW(m_hTooltip, TTM_SETMAXTIPWIDTH, 0, 256);
    ::SendMessageW(m_hTooltip, TTM_SETTIPBKCOLOR, 0xFFFFFF, 0);
    TTTOOLINFOW ti = ToolInfo(m_hWnd);
    ti.uFlags = TTF_PARSELINKS;
    ::GetClientRect(m_hWnd, &ti.rect);
    ti.lpszText = const_cast<wchar_t*>(L"");
    // The common controls refuse a tool record of a size they do not know
    // (the full size needs version 6, which the program's manifest selects):
    // without the tool the tooltip is off.
    if (!::SendMessageW(m_hTooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti))) {
        ::DestroyWindow(m_hTooltip);
        m_hTooltip = nullptr;
        return;
    }
    ShowTooltipText(text);
    if (GetACP() == 936) {
        RECT margin = {2, 3, 0, 0};
        ::SendMessageW(m_hTooltip, TTM_SETMARGIN, 0, reinterpret_cast<LPARAM>(&margin));
    }
    ::SendMessageW(m_hTooltip, TTM_ACTIVATE, TRUE, 0);
}

void PaintManager::ClearTooltip()
{
    if (!m_hTooltip || !::IsWindow(m_hTooltip)) return;
    ShowTooltipText(L"");
    ::SendMessageW(m_hTooltip, TTM_ACTIVATE, FALSE, 0);
    m_nTooltipOwner = 0;
}

// ---- balloon tip ----

BOOL PaintManager::SetAirBladderMsg(const wchar_t* text, POINT point, AIRBLADDER_TYPE type, AIRBLADDER_MODE mode)
{
    if (!text) return FALSE;
    auto* balloon = static_cast<MAirBladder*>(m_pAirBladder);
    if (!balloon) {
        balloon = new MAirBladder();
        balloon->Create(m_hWnd, L"AirBladder Window", 0x96000080, 0, CRect());
        balloon->LoadBKImage(CString(L"img_tip_bk.png"));
        balloon->LoadArrowLImage(CString(L"img_tip_arrow_left.png"));
        balloon->LoadArrowRImage(CString(L"img_tip_arrow_right.png"));
        balloon->LoadArrowTImage(CString(L"img_tip_arrow_top.png"));
        m_pAirBladder = balloon;
    } else if (!balloon->GetSafeHwnd() && IsLive()) {
        // Its window went with the window it belonged to; the paint manager
        // is bound again.
        balloon->Create(m_hWnd, L"AirBladder Window", 0x96000080, 0, CRect());
    }
    return balloon->SetAirBladderMsg(text, point, type, mode);
}

BOOL PaintManager::ShowAirBladder(BOOL show, int ownerId)
{
    if (!m_pAirBladder) return FALSE;
    if (ownerId != 0) {
        if (show)
            m_nAirBladderOwner = ownerId;
        else if (ownerId != m_nAirBladderOwner)
            return FALSE;
    }
    return m_pAirBladder->ShowWindow(show ? SW_SHOWNORMAL : SW_HIDE);
}

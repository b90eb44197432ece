/*
 * Ties a Win32 window to a C++ object. Create registers a window class and hands the object to
 * CreateWindowExW; the static window procedure picks it up at WM_NCCREATE and stores it on the
 * window, so that later messages reach OnWindowMessage. Classes without a super class use WndProc
 * and the window's user data, superclassed controls use ControlProc and a window property.
 * WM_NCDESTROY cuts the link and clears m_hWnd, on which IsLive and the wrappers depend. The modal
 * loop and the placement helpers work on the same handle.
 */
#include "MWindow.h"

#include "Manager.h"

namespace {

// ControlProc sets, reads and removes the object's pointer under this name. A property leaves
// GWLP_USERDATA free for the superclassed control.
const wchar_t kControlProp[] = L"Control";

} // namespace

// With DefWindowProcW as the start value OnWindowMessage can forward without a test;
// RegisterSuperClass puts the super class's procedure in its place.
MWindow::MWindow() : m_hParent(nullptr), m_hWnd(nullptr), m_pfnPrevProc(DefWindowProcW) {}

MWindow::~MWindow() = default;

const wchar_t* MWindow::GetWindowClassName() { return L"MWindow"; }

// A null name makes Create take RegisterWindowClass; a class name leads to RegisterSuperClass
// instead.
const wchar_t* MWindow::GetSuperClassName() { return nullptr; }

BOOL MWindow::ShowWindow(int nCmdShow)
{
    if (!IsLive()) return FALSE;
    return ::ShowWindow(m_hWnd, nCmdShow);
}

LRESULT MWindow::OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // The handle comes from m_hWnd, so both window procedures must store it before they route the
    // first message here. A procedure taken from class data has to be called through
    // CallWindowProcW.
    return CallWindowProcW(m_pfnPrevProc, m_hWnd, msg, wParam, lParam);
}

// FALSE leaves the message to ShowModal, which then translates and dispatches it; TRUE would mean
// it is used up.
BOOL MWindow::PreTranslateMessage(MSG*) { return FALSE; }

BOOL MWindow::OnInitDialog() { return TRUE; }

void MWindow::OnDestroyMessage(HWND) {}

bool MWindow::IsLive() const
{
    // IsWindow catches a handle whose window is gone, but not one that the system has given to a
    // new window. That is why WM_NCDESTROY sets m_hWnd to null.
    return m_hWnd && m_hWnd != reinterpret_cast<HWND>(-1) && ::IsWindow(m_hWnd);
}

// ---- registration ----

BOOL MWindow::RegisterWindowClass()
{
    // The zeroed rest means no class cursor and no background brush, so default processing erases
    // nothing and the window has to paint its own background.
    WNDCLASSW wc = {};
    wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    wc.lpfnWndProc = &MWindow::WndProc;
    wc.hInstance = Manager::m_hInstance;
    wc.lpszClassName = GetWindowClassName();
    if (RegisterClassW(&wc)) return TRUE;
    // A class is registered once per module, so the second window of a class ends up here; that
    // counts as success.
    return GetLastError() == ERROR_CLASS_ALREADY_EXISTS ? TRUE : FALSE;
}

BOOL MWindow::RegisterSuperClass()
{
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof(wc);
    const wchar_t* super = GetSuperClassName();
    if (!super) return FALSE;
    // System classes such as the common edit control are found with a null instance; the second
    // try looks for a class of this module.
    if (!GetClassInfoExW(nullptr, super, &wc) && !GetClassInfoExW(Manager::m_hInstance, super, &wc))
        return FALSE;
    // Stored before the registration, because a second object of an existing class needs its
    // previous procedure too.
    m_pfnPrevProc = wc.lpfnWndProc;
    wc.cbSize = sizeof(wc);
    // Style, extra bytes, cursor and brush stay as the super class has them, since its procedure
    // may rely on them. Instance, procedure and name are what makes this a class of its own.
    wc.hInstance = Manager::m_hInstance;
    wc.lpfnWndProc = &MWindow::ControlProc;
    wc.lpszClassName = GetWindowClassName();
    if (RegisterClassExW(&wc)) return TRUE;
    return GetLastError() == ERROR_CLASS_ALREADY_EXISTS ? TRUE : FALSE;
}

// ---- creation ----

HWND MWindow::Create(HWND parent, const wchar_t* name, DWORD style, DWORD exStyle, CRect rect, HMENU menu)
{
    // A second call on a live window creates nothing and ignores its arguments.
    if (IsLive()) return m_hWnd;
    m_hParent = parent;
    const BOOL registered = GetSuperClassName() ? RegisterSuperClass() : RegisterWindowClass();
    if (!registered) return nullptr;
    // The last argument is how the window procedure finds the object while this call is still
    // running. The size is passed, not the far corner: a rect of 100, 50, 900, 650 gives 800 by
    // 600.
    HWND hwnd = CreateWindowExW(exStyle, GetWindowClassName(), name, style, rect.left, rect.top, rect.Width(),
                                rect.Height(), parent, menu, Manager::m_hInstance, this);
    // WM_NCCREATE has already stored the same handle; when creation fails, this leaves null.
    m_hWnd = hwnd;
    OnInitDialog();
    // The member is returned, not the local: if OnInitDialog destroyed the window, the member is
    // null by now and the caller gets no dead handle.
    return m_hWnd;
}

HWND MWindow::Create(HWND parent, const wchar_t* name, DWORD style, DWORD exStyle, CRect rect)
{
    return Create(parent, name, style, exStyle, rect, nullptr);
}

HWND MWindow::Create(HWND parent, CRect rect) { return Create(parent, L"KXClient", 0x0000080B, 0, rect, nullptr); }

HWND MWindow::Create(HWND parent) { return Create(parent, CRect(0, 0, 800, 600)); }

// ---- message routing ----

LRESULT CALLBACK MWindow::WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_NCCREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCTW*>(lParam);
        auto* self = static_cast<MWindow*>(cs->lpCreateParams);
        if (!self) return DefWindowProcW(hwnd, msg, wParam, lParam);
        // CreateWindowExW has not returned yet, so the handle is set here for the messages that
        // arrive during creation.
        self->m_hWnd = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        return self->OnWindowMessage(msg, wParam, lParam);
    }
    auto* self = reinterpret_cast<MWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    // Top-level windows get WM_GETMINMAXINFO before WM_NCCREATE, when no object is stored yet;
    // default handling covers that.
    if (!self) return DefWindowProcW(hwnd, msg, wParam, lParam);
    // The last message of a window bypasses OnWindowMessage. The previous procedure runs while the
    // link still stands, then the link is cut, and OnDestroyMessage comes last. Nothing touches
    // self after it, so the result is kept in a local.
    if (msg == WM_NCDESTROY) {
        LRESULT result = CallWindowProcW(self->m_pfnPrevProc, hwnd, msg, wParam, lParam);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        self->m_hWnd = nullptr;
        self->OnDestroyMessage(hwnd);
        return result;
    }
    return self->OnWindowMessage(msg, wParam, lParam);
}

LRESULT CALLBACK MWindow::ControlProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_NCCREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCTW*>(lParam);
        auto* self = static_cast<MWindow*>(cs->lpCreateParams);
        if (!self) return DefWindowProcW(hwnd, msg, wParam, lParam);
        self->m_hWnd = hwnd;
        SetPropW(hwnd, kControlProp, self);
        return self->OnWindowMessage(msg, wParam, lParam);
    }
    // Same routing as WndProc, with the property in the place of the user data.
    auto* self = static_cast<MWindow*>(GetPropW(hwnd, kControlProp));
    if (!self) return DefWindowProcW(hwnd, msg, wParam, lParam);
    if (msg == WM_NCDESTROY) {
        // The super class's procedure has to see this message to free what it keeps for the
        // window.
        LRESULT result = CallWindowProcW(self->m_pfnPrevProc, hwnd, msg, wParam, lParam);
        // Windows expects a property to be removed before its window is gone.
        RemovePropW(hwnd, kControlProp);
        self->m_hWnd = nullptr;
        self->OnDestroyMessage(hwnd);
        return result;
    }
    return self->OnWindowMessage(msg, wParam, lParam);
}

// ---- modal loop and placement ----

UINT MWindow::ShowModal(int nCmdShow)
{
    // Tells "there was no window to run" apart from the result 0.
    if (!IsLive()) return 0xFFFFFFFF;
    UINT result = 0;
    // Read up front, because the window may no longer exist when the owner is enabled again at the
    // end.
    HWND owner = GetWindow(m_hWnd, GW_OWNER);
    ::ShowWindow(m_hWnd, nCmdShow);
    if (owner) ::EnableWindow(owner, FALSE);

    bool quit = false;
    WPARAM quitCode = 0;
    MSG msg;
    // Ends once WM_NCDESTROY has cleared m_hWnd, usually during the dispatch below.
    while (m_hWnd && ::IsWindow(m_hWnd)) {
        if (!GetMessageW(&msg, nullptr, 0, 0)) {
            quit = true;
            quitCode = msg.wParam;
            break;
        }
        // Sees a posted WM_CLOSE; a sent one goes straight to the window procedure and leaves the
        // result as it is. Posting WM_CLOSE with wParam 1 makes ShowModal return 1.
        if (msg.message == WM_CLOSE && msg.hwnd == m_hWnd) {
            result = static_cast<UINT>(msg.wParam);
            // The owner is active again before this window disappears.
            if (owner) {
                ::EnableWindow(owner, TRUE);
                ::SetFocus(owner);
            }
        }
        if (!PreTranslateMessage(&msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    // Also covers the ends without a posted WM_CLOSE: WM_QUIT, or a window destroyed directly.
    if (owner) {
        ::EnableWindow(owner, TRUE);
        ::SetFocus(owner);
    }
    // This loop took WM_QUIT out of the queue; posting it again lets the enclosing loop end with
    // the same code.
    if (quit) PostQuitMessage(static_cast<int>(quitCode));
    return result;
}

// Centres on the reference window if given, otherwise on the parent of a child or the owner of a
// top-level window, and keeps the result inside a bounding area. A child is placed in its parent's
// client coordinates, a top-level window in screen coordinates.
void MWindow::CenterWindow(MWindow* reference)
{
    if (!IsLive()) return;
    const DWORD style = static_cast<DWORD>(GetWindowLongW(m_hWnd, GWL_STYLE));
    HWND center = nullptr;
    if (reference && reference->m_hWnd)
        center = reference->m_hWnd;
    else
        center = (style & WS_CHILD) ? ::GetParent(m_hWnd) : GetWindow(m_hWnd, GW_OWNER);

    RECT self;
    ::GetWindowRect(m_hWnd, &self);
    const int width = self.right - self.left;
    const int height = self.bottom - self.top;

    RECT area;
    RECT centre;
    if (style & WS_CHILD) {
        HWND parent = ::GetParent(m_hWnd);
        ::GetClientRect(parent, &area);
        if (center) {
            ::GetClientRect(center, &centre);
            // The rect is mapped as two points, so centre and area share the parent's coordinates.
            MapWindowPoints(center, parent, reinterpret_cast<POINT*>(&centre), 2);
        } else {
            centre = area;
        }
    } else {
        if (center) {
            const DWORD cs = static_cast<DWORD>(GetWindowLongW(center, GWL_STYLE));
            // A hidden or minimized window has no useful place on the screen; the work area of
            // this window's monitor is used instead.
            if (!(cs & WS_VISIBLE) || (cs & WS_MINIMIZE)) center = nullptr;
        }
        MONITORINFO mi = {};
        mi.cbSize = sizeof(mi);
        GetMonitorInfoW(MonitorFromWindow(center ? center : m_hWnd, MONITOR_DEFAULTTONEAREST), &mi);
        area = mi.rcWork;
        if (center)
            ::GetWindowRect(center, &centre);
        else
            centre = area;
    }

    int x = (centre.left + centre.right) / 2 - width / 2;
    int y = (centre.top + centre.bottom) / 2 - height / 2;
    // The far edge is corrected first and the near edge last, so an oversized window keeps its top
    // left corner in view. With an area of 0 to 1000 and a width of 1200, x goes from -100 to -200
    // and then to 0.
    if (x + width > area.right) x = area.right - width;
    if (x < area.left) x = area.left;
    if (y + height > area.bottom) y = area.bottom - height;
    if (y < area.top) y = area.top;
    ::SetWindowPos(m_hWnd, nullptr, x, y, -1, -1, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void MWindow::BringToTop()
{
    if (!IsLive()) return;
    HWND foreground = GetForegroundWindow();
    const DWORD foregroundThread = foreground ? GetWindowThreadProcessId(foreground, nullptr) : 0;
    const DWORD ownThread = GetWindowThreadProcessId(m_hWnd, nullptr);
    if (!foreground || foregroundThread == ownThread) {
        SetForegroundWindow(m_hWnd);
    } else {
        // Sharing the input state lets the foreground change go through; no
        // blanket foreground permission is handed to other processes.
        AttachThreadInput(foregroundThread, ownThread, TRUE);
        SetForegroundWindow(m_hWnd);
        // Undoes the attachment; otherwise the two threads would go on sharing focus and key
        // state.
        AttachThreadInput(foregroundThread, ownThread, FALSE);
    }
    // A minimized window needs SW_RESTORE, as SW_SHOW would leave it minimized.
    const DWORD style = static_cast<DWORD>(GetWindowLongW(m_hWnd, GWL_STYLE));
    ::ShowWindow(m_hWnd, (style & WS_MINIMIZE) ? SW_RESTORE : SW_SHOW);
}

void MWindow::SetIcon(UINT id)
{
    if (!IsLive()) return;
    HANDLE big = LoadImageW(Manager::m_hInstance, MAKEINTRESOURCEW(id), IMAGE_ICON, GetSystemMetrics(SM_CXICON),
                            GetSystemMetrics(SM_CYICON), 0);
    ::SendMessageW(m_hWnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
    HANDLE small = LoadImageW(Manager::m_hInstance, MAKEINTRESOURCEW(id), IMAGE_ICON,
                              GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0);
    ::SendMessageW(m_hWnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
}

// ---- wrappers ----

DWORD MWindow::GetStyle() { return IsLive() ? static_cast<DWORD>(GetWindowLongW(m_hWnd, GWL_STYLE)) : 0; }

DWORD MWindow::GetExStyle() { return IsLive() ? static_cast<DWORD>(GetWindowLongW(m_hWnd, GWL_EXSTYLE)) : 0; }

namespace {

BOOL ModifyLong(HWND hwnd, int index, DWORD remove, DWORD add, UINT flags)
{
    const DWORD old = static_cast<DWORD>(GetWindowLongW(hwnd, index));
    // Removal comes before adding, so a bit in both masks ends up set: old 5, remove 1, add 3
    // gives 7.
    const DWORD now = (old & ~remove) | add;
    // FALSE also means that nothing had to change.
    if (now == old) return FALSE;
    SetWindowLongW(hwnd, index, static_cast<LONG>(now));
    // Frame styles are cached by the system until SetWindowPos runs with SWP_FRAMECHANGED, which
    // the caller passes in flags. The added flags keep size, place, order and activation.
    if (flags)
        ::SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, flags | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
}

} // namespace

BOOL MWindow::ModifyStyle(DWORD remove, DWORD add, UINT flags)
{
    return IsLive() ? ModifyLong(m_hWnd, GWL_STYLE, remove, add, flags) : FALSE;
}

BOOL MWindow::ModifyExStyle(DWORD remove, DWORD add, UINT flags)
{
    return IsLive() ? ModifyLong(m_hWnd, GWL_EXSTYLE, remove, add, flags) : FALSE;
}

BOOL MWindow::GetClientRect(RECT* rect) { return IsLive() ? ::GetClientRect(m_hWnd, rect) : FALSE; }

BOOL MWindow::GetWindowRect(RECT* rect) { return IsLive() ? ::GetWindowRect(m_hWnd, rect) : FALSE; }

BOOL MWindow::SetWindowTextW(const wchar_t* text) { return IsLive() ? ::SetWindowTextW(m_hWnd, text) : FALSE; }

int MWindow::GetWindowTextW(CString& text)
{
    if (!IsLive()) return 0;
    const int length = ::GetWindowTextLengthW(m_hWnd);
    wchar_t* buffer = text.GetBuffer(length + 1);
    const int read = ::GetWindowTextW(m_hWnd, buffer, length + 1);
    // The length asked for beforehand may be larger than the text really is, so the string is cut
    // to what was read.
    text.ReleaseBuffer(read > 0 ? read : 0);
    return read;
}

// Here -1 stands for no window, since 0 is the length of an empty text.
int MWindow::GetWindowTextLengthW() { return IsLive() ? ::GetWindowTextLengthW(m_hWnd) : -1; }

BOOL MWindow::EnableWindow(BOOL enable) { return IsLive() ? ::EnableWindow(m_hWnd, enable) : FALSE; }

BOOL MWindow::IsWindowEnabled() { return IsLive() ? ::IsWindowEnabled(m_hWnd) : FALSE; }

BOOL MWindow::IsWindowVisible() { return IsLive() ? ::IsWindowVisible(m_hWnd) : FALSE; }

BOOL MWindow::IsIconic() { return IsLive() ? ::IsIconic(m_hWnd) : FALSE; }

BOOL MWindow::InvalidateRect(CRect rect, BOOL erase) { return IsLive() ? ::InvalidateRect(m_hWnd, &rect, erase) : FALSE; }

HWND MWindow::SetCapture() { return IsLive() ? ::SetCapture(m_hWnd) : nullptr; }

BOOL MWindow::ReleaseCapture() { return IsLive() ? ::ReleaseCapture() : FALSE; }

HWND MWindow::SetFocus() { return IsLive() ? ::SetFocus(m_hWnd) : nullptr; }

UINT MWindow::SetTimer(UINT id, UINT elapse, TIMERPROC proc)
{
    return IsLive() ? static_cast<UINT>(::SetTimer(m_hWnd, id, elapse, proc)) : 0;
}

BOOL MWindow::KillTimer(UINT id) { return IsLive() ? ::KillTimer(m_hWnd, id) : FALSE; }

BOOL MWindow::ClientToScreen(POINT* pt) { return IsLive() ? ::ClientToScreen(m_hWnd, pt) : FALSE; }

BOOL MWindow::ClientToScreen(RECT* rect)
{
    // The rect is converted as two points, left with top and right with bottom, which lie next to
    // each other in a RECT.
    if (!IsLive()) return FALSE;
    if (!::ClientToScreen(m_hWnd, reinterpret_cast<POINT*>(&rect->left))) return FALSE;
    return ::ClientToScreen(m_hWnd, reinterpret_cast<POINT*>(&rect->right));
}

BOOL MWindow::ScreenToClient(POINT* pt) { return IsLive() ? ::ScreenToClient(m_hWnd, pt) : FALSE; }

BOOL MWindow::ScreenToClient(RECT* rect)
{
    if (!IsLive()) return FALSE;
    if (!::ScreenToClient(m_hWnd, reinterpret_cast<POINT*>(&rect->left))) return FALSE;
    return ::ScreenToClient(m_hWnd, reinterpret_cast<POINT*>(&rect->right));
}

BOOL MWindow::SetWindowPos(HWND insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    return IsLive() ? ::SetWindowPos(m_hWnd, insertAfter, x, y, cx, cy, flags) : FALSE;
}

BOOL MWindow::MoveWindow(int x, int y, int width, int height, BOOL repaint)
{
    return IsLive() ? ::MoveWindow(m_hWnd, x, y, width, height, repaint) : FALSE;
}

BOOL MWindow::MoveWindow(const RECT* rect, BOOL repaint)
{
    if (!rect) return FALSE;
    // Turns edges into a size: 10, 20, 110, 70 becomes 100 by 50. The other overload tests the
    // window.
    return MoveWindow(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
}

// WM_NCDESTROY is handled inside the call, so after a success m_hWnd is null and OnDestroyMessage
// has run.
BOOL MWindow::DestroyWindow() { return IsLive() ? ::DestroyWindow(m_hWnd) : FALSE; }

LRESULT MWindow::SendMessageW(UINT msg, WPARAM wParam, LPARAM lParam)
{
    return IsLive() ? ::SendMessageW(m_hWnd, msg, wParam, lParam) : 0;
}

LRESULT MWindow::PostMessageW(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // The value says whether the message was queued, not what its handler returned.
    return IsLive() ? ::PostMessageW(m_hWnd, msg, wParam, lParam) : 0;
}

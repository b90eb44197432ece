/*
 * Routes the messages of a real top-level window to a std::function, and to DefWindowProcW when
 * that declines them. The window's user data holds the object's address, which Proc reads back on
 * each message, so constructor and Destroy must keep the two in step. A failed creation leaves the
 * handle null, and Destroy then does nothing.
 */
#include "TestWindow.h"

namespace {

const wchar_t kClassName[] = L"DeviceTestWindow";

void RegisterOnce()
{
    // The static initialiser runs once per process, so later windows share the class.
    static const bool registered = [] {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        wc.lpszClassName = kClassName;
        return RegisterClassW(&wc) != 0;
    }();
    (void)registered;
}

}  // namespace

TestWindow::TestWindow(const std::wstring& title, Handler handler, int x, int y)
    : m_title(title), m_handler(std::move(handler))
{
    RegisterOnce();
    m_hwnd = CreateWindowExW(0, kClassName, title.c_str(), WS_OVERLAPPEDWINDOW | WS_VISIBLE, x, y, 300, 200,
                             nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (m_hwnd) {
        // The pointer goes in before the procedure is swapped, so Proc finds its object from the
        // start. Messages sent during creation reach DefWindowProcW only.
        SetWindowLongPtrW(m_hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        SetWindowLongPtrW(m_hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TestWindow::Proc));
        UpdateWindow(m_hwnd);
    }
}

TestWindow::~TestWindow()
{
    Destroy();
}

void TestWindow::Activate()
{
    SetForegroundWindow(m_hwnd);
    SetActiveWindow(m_hwnd);
    SetFocus(m_hwnd);
}

void TestWindow::Destroy()
{
    if (m_hwnd) {
        // Cleared first, so the messages DestroyWindow sends, such as WM_DESTROY, bypass the
        // handler.
        SetWindowLongPtrW(m_hwnd, GWLP_USERDATA, 0);
        DestroyWindow(m_hwnd);
        m_hwnd = nullptr;
    }
}

LRESULT CALLBACK TestWindow::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* self = reinterpret_cast<TestWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    LRESULT result = 0;
    if (self && self->m_handler && self->m_handler(message, wParam, lParam, result))
        return result;
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

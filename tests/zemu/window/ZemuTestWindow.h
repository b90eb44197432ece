#pragma once

// Windows for the library's window tests: a dialog-like host of a paint
// manager, message pumping with a deadline, and pixel reads of a window.

#include <windows.h>
#include <ole2.h>

#include <vector>

#include "MObject.h"
#include "MWindow.h"
#include "Manager.h"
#include "PaintManager.h"
#include "ZemuGdiplus.h"

namespace zemutest {

// Pumps the thread's messages until pred() holds or the deadline passes. The
// condition is tested after every message: a window that is invalidated
// again while it paints never leaves the queue empty.
template <class Pred>
bool PumpUntil(Pred pred, DWORD timeoutMs = 5000)
{
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    for (;;) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
            if (pred()) return true;
            if (GetTickCount64() > deadline) return false;
        }
        if (pred()) return true;
        if (GetTickCount64() > deadline) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
}

// Handles what is queued now (a bounded number of messages).
inline void PumpPending()
{
    MSG msg;
    for (int i = 0; i < 1000 && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// GDI+, OLE and the program instance for a test.
class WindowScope
{
public:
    WindowScope()
    {
        Gdiplus::GdiplusStartupInput input;
        Gdiplus::GdiplusStartup(&m_token, &input, nullptr);
        OleInitialize(nullptr);
        Manager::SetInstance(GetModuleHandleW(nullptr));
    }
    ~WindowScope()
    {
        PumpPending();
        OleUninitialize();
        Gdiplus::GdiplusShutdown(m_token);
    }
    WindowScope(const WindowScope&) = delete;
    WindowScope& operator=(const WindowScope&) = delete;

private:
    ULONG_PTR m_token = 0;
};

// A top-level window with a paint manager, wired as the library's dialogs
// are: its own handlers see nothing, the paint manager every message, the
// default procedure what the paint manager leaves.
class HostWindow : public MWindow, public MObject
{
public:
    ~HostWindow() override
    {
        if (GetSafeHwnd()) DestroyWindow();
    }

    HWND Open(CRect rect, DWORD exStyle = 0, HWND owner = nullptr)
    {
        HWND hwnd = Create(owner, L"zemub host", WS_POPUP, exStyle, rect);
        if (hwnd) {
            ::ShowWindow(hwnd, SW_SHOWNOACTIVATE);
            ::UpdateWindow(hwnd);
        }
        return hwnd;
    }

    BOOL OnInitDialog() override
    {
        pm.Init(GetSafeHwnd(), this);
        return TRUE;
    }
    LRESULT OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == WM_ERASEBKGND) return 1;
        if (LRESULT r = pm.OnWindowMessage(msg, wParam, lParam)) return r;
        return MWindow::OnWindowMessage(msg, wParam, lParam);
    }
    void OnDestroyMessage(HWND hwnd) override { pm.OnDestroyMessage(hwnd); }
    BOOL PreTranslateMessage(MSG* msg) override { return pm.PreTranslateMessage(msg); }

    const wchar_t* GetClassNameW() override { return L"MDialog"; }
    LRESULT OnBaseMessage(UINT id, UINT code, WPARAM wParam, LPARAM lParam) override
    {
        notes.push_back({id, code, wParam, lParam});
        return 0;
    }
    LRESULT OnControlUpdate(CRect rect, BOOL erase, MControl* control) override
    {
        return pm.OnControlUpdate(rect, erase, control);
    }

    // Paints what is invalid now.
    void PaintNow()
    {
        ::UpdateWindow(GetSafeHwnd());
    }

    struct Note
    {
        UINT id, code;
        WPARAM wParam;
        LPARAM lParam;
    };
    PaintManager pm;
    std::vector<Note> notes;
};

// The window's pixels as 0x00RRGGBB, read from its DC.
inline DWORD WindowPixel(HWND hwnd, int x, int y)
{
    HDC dc = GetDC(hwnd);
    const COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(hwnd, dc);
    return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}

// A pixel of the screen as 0x00RRGGBB.
inline DWORD ScreenPixel(int x, int y)
{
    HDC dc = GetDC(nullptr);
    const COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(nullptr, dc);
    return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}

inline CRect UpdateRectOf(HWND hwnd)
{
    RECT r = {};
    GetUpdateRect(hwnd, &r, FALSE);
    return CRect(r);
}

} // namespace zemutest

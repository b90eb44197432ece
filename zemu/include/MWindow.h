#pragma once

// Owner of one Win32 window and base of every window of the library. It
// registers the window class (one class "MWindow" for every library window
// and program dialog, or a superclass of a system class), binds the object to
// its window, routes every message to the virtual OnWindowMessage and runs the
// modal loop.
//
// The object must outlive its window: it stays bound until WM_NCDESTROY, and
// its destructor does not destroy the window. OnDestroyMessage is the last
// call that a window makes into its object.

#include <windows.h>

#include "CRect.h"
#include "CString.h"
#include "ZemuExport.h"

class ZEMU_API MWindow
{
public:
    MWindow();
    virtual ~MWindow();
    MWindow(const MWindow&) = delete;
    MWindow& operator=(const MWindow&) = delete;

    virtual const wchar_t* GetWindowClassName();
    // Null: a class of its own, not a superclass.
    virtual const wchar_t* GetSuperClassName();
    virtual BOOL ShowWindow(int nCmdShow);
    // Default: the previous window procedure.
    virtual LRESULT OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam);
    // Called by the modal loop before dispatching; non-zero consumes.
    virtual BOOL PreTranslateMessage(MSG* msg);
    // Runs right after creation, whether or not the window was created.
    virtual BOOL OnInitDialog();
    virtual void OnDestroyMessage(HWND hwnd);

    BOOL RegisterWindowClass();
    BOOL RegisterSuperClass();

    // Rectangle in the parent's client coordinates (screen coordinates for a
    // top-level window). On a live window answers its handle and does nothing.
    HWND Create(HWND parent, const wchar_t* name, DWORD style, DWORD exStyle, CRect rect, HMENU menu);
    HWND Create(HWND parent, const wchar_t* name, DWORD style, DWORD exStyle, CRect rect);
    HWND Create(HWND parent, CRect rect);
    HWND Create(HWND parent);

    // Shows the window, disables its owner and pumps the thread's messages
    // until the window is gone. Answers the wParam of the WM_CLOSE that went
    // through the queue to this window (0 when it went another way), or
    // 0xFFFFFFFF without a live window. A WM_QUIT ends the loop and is posted
    // again for the enclosing loop.
    UINT ShowModal(int nCmdShow);
    void CenterWindow(MWindow* reference);
    void BringToTop();
    void SetIcon(UINT id);

    // Wrappers on the held handle; without a live window they do nothing and
    // answer 0, except GetWindowTextLengthW (-1) and GetWindowTextW (the
    // string is left unchanged).
    HWND GetSafeHwnd() const { return m_hWnd; }
    HWND GetParentHwnd() const { return m_hParent; }
    DWORD GetStyle();
    DWORD GetExStyle();
    BOOL ModifyStyle(DWORD remove, DWORD add, UINT flags);
    BOOL ModifyExStyle(DWORD remove, DWORD add, UINT flags);
    BOOL GetClientRect(RECT* rect);
    BOOL GetWindowRect(RECT* rect);
    BOOL SetWindowTextW(const wchar_t* text);
    int GetWindowTextW(CString& text);
    int GetWindowTextLengthW();
    BOOL EnableWindow(BOOL enable);
    BOOL IsWindowEnabled();
    BOOL IsWindowVisible();
    BOOL IsIconic();
    BOOL InvalidateRect(CRect rect, BOOL erase);
    HWND SetCapture();
    BOOL ReleaseCapture();
    HWND SetFocus();
    UINT SetTimer(UINT id, UINT elapse, TIMERPROC proc);
    BOOL KillTimer(UINT id);
    BOOL ClientToScreen(POINT* pt);
    BOOL ClientToScreen(RECT* rect);
    BOOL ScreenToClient(POINT* pt);
    BOOL ScreenToClient(RECT* rect);
    BOOL SetWindowPos(HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
    BOOL MoveWindow(int x, int y, int width, int height, BOOL repaint);
    BOOL MoveWindow(const RECT* rect, BOOL repaint);
    BOOL DestroyWindow();
    LRESULT SendMessageW(UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT PostMessageW(UINT msg, WPARAM wParam, LPARAM lParam);

    static LRESULT CALLBACK WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK ControlProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

protected:
    bool IsLive() const;

    HWND m_hParent;
    HWND m_hWnd;
    WNDPROC m_pfnPrevProc;
};

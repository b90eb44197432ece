#pragma once
// Presses a point of each window of a title that shows up while it lives,
// from a thread of its own: message boxes, menus and the custom key dialog
// run modal loops on the test's thread.

#include <windows.h>

#include <atomic>
#include <thread>

class WindowPresser
{
public:
    WindowPresser(const wchar_t* title, int x, int y) : m_title(title), m_x(x), m_y(y)
    {
        m_thread = std::thread([this] {
            while (!m_stop) {
                HWND window = FindWindowW(nullptr, m_title);
                if (window && IsWindowVisible(window) && window != m_last) {
                    m_last = window;
                    const LPARAM at = MAKELPARAM(m_x, m_y);
                    PostMessageW(window, WM_MOUSEMOVE, 0, at);
                    PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
                    PostMessageW(window, WM_LBUTTONUP, 0, at);
                    ++m_presses;
                }
                Sleep(5);
            }
        });
    }
    ~WindowPresser()
    {
        m_stop = true;
        m_thread.join();
    }
    WindowPresser(const WindowPresser&) = delete;
    WindowPresser& operator=(const WindowPresser&) = delete;

    int Presses() const { return m_presses; }

private:
    const wchar_t* m_title;
    int m_x, m_y;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_presses{0};
    HWND m_last = nullptr;
    std::thread m_thread;
};

#pragma once
// A plain top-level test window whose messages go to a handler of the test.

#include <windows.h>

#include <functional>
#include <string>

class TestWindow {
public:
    // Answers true when it handled the message, with its result in `result`.
    using Handler = std::function<bool(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)>;

    // A visible window at (x, y), 300 x 200, with this title (unique per test,
    // so that xdotool finds it).
    TestWindow(const std::wstring& title, Handler handler, int x = 20, int y = 20);
    ~TestWindow();
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;

    HWND Handle() const { return m_hwnd; }
    const std::wstring& Title() const { return m_title; }
    // Makes it the foreground window with the keyboard focus.
    void Activate();
    void Destroy();

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    HWND m_hwnd = nullptr;
    std::wstring m_title;
    Handler m_handler;
};

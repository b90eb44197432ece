// Start-up time of the program to its first painted main window, beside a
// bare GDI+ layered window of the same size started the same way: both are
// new processes, timed from CreateProcess until the screen shows the window
// (most points of a grid over the centred 1200 x 720 rectangle changed),
// alternately, so that both meet the same machine.
//
//   startup_bench <program folder> [runs]     prints the figures
//   startup_bench --bare                      the bare window itself

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "ZemuGdiplus.h"

namespace {

constexpr int kWidth = 1200;
constexpr int kHeight = 720;
constexpr DWORD kTimeoutMs = 60000;

// The bare window: a 1200 x 720 layered popup, centred, filled by GDI+ with a
// gradient and a frame, shown with UpdateLayeredWindow, then a message loop.
int RunBareWindow()
{
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartup(&token, &input, nullptr);
    WNDCLASSW wc = {};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"BareLayered";
    RegisterClassW(&wc);
    const int x = (GetSystemMetrics(SM_CXSCREEN) - kWidth) / 2;
    const int y = (GetSystemMetrics(SM_CYSCREEN) - kHeight) / 2;
    HWND window = CreateWindowExW(WS_EX_LAYERED, wc.lpszClassName, L"Bare", WS_POPUP, x, y, kWidth, kHeight,
                                  nullptr, nullptr, wc.hInstance, nullptr);
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = kWidth;
    info.bmiHeader.biHeight = -kHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    SelectObject(memory, bitmap);
    {
        Gdiplus::Graphics graphics(memory);
        Gdiplus::LinearGradientBrush fill(Gdiplus::Point(0, 0), Gdiplus::Point(0, kHeight),
                                          Gdiplus::Color(255, 24, 30, 38), Gdiplus::Color(255, 12, 14, 18));
        graphics.FillRectangle(&fill, 0, 0, kWidth, kHeight);
        Gdiplus::Pen frame(Gdiplus::Color(255, 100, 100, 100), 1);
        graphics.DrawRectangle(&frame, 0, 0, kWidth - 1, kHeight - 1);
    }
    POINT at = {x, y};
    SIZE size = {kWidth, kHeight};
    POINT source = {0, 0};
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    UpdateLayeredWindow(window, screen, &at, &size, memory, &source, 0, &blend, ULW_ALPHA);
    ShowWindow(window, SW_SHOW);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0)
        DispatchMessageW(&msg);
    Gdiplus::GdiplusShutdown(token);
    return 0;
}

// A grid of points over the centred window rectangle, read from the screen.
class ScreenGrid
{
public:
    ScreenGrid()
        : m_left((GetSystemMetrics(SM_CXSCREEN) - kWidth) / 2), m_top((GetSystemMetrics(SM_CYSCREEN) - kHeight) / 2)
    {
        m_screen = GetDC(nullptr);
        m_memory = CreateCompatibleDC(m_screen);
        m_bitmap = CreateCompatibleBitmap(m_screen, kWidth, kHeight);
        SelectObject(m_memory, m_bitmap);
    }
    ~ScreenGrid()
    {
        DeleteObject(m_bitmap);
        DeleteDC(m_memory);
        ReleaseDC(nullptr, m_screen);
    }

    std::vector<COLORREF> Read()
    {
        BitBlt(m_memory, 0, 0, kWidth, kHeight, m_screen, m_left, m_top, SRCCOPY);
        std::vector<COLORREF> points;
        for (int y = 40; y < kHeight; y += 80)
            for (int x = 40; x < kWidth; x += 80)
                points.push_back(GetPixel(m_memory, x, y));
        return points;
    }

private:
    int m_left;
    int m_top;
    HDC m_screen;
    HDC m_memory;
    HBITMAP m_bitmap;
};

double Changed(const std::vector<COLORREF>& before, const std::vector<COLORREF>& now)
{
    size_t changed = 0;
    for (size_t i = 0; i < before.size(); ++i)
        changed += before[i] != now[i];
    return static_cast<double>(changed) / static_cast<double>(before.size());
}

// Milliseconds from CreateProcess to the painted window; -1 on failure. The
// process is ended afterwards and the screen waited for to be clear again.
double TimeStart(const std::wstring& application, const std::wstring& arguments, const std::wstring& folder)
{
    ScreenGrid grid;
    const std::vector<COLORREF> before = grid.Read();
    std::wstring line = L"\"" + application + L"\" " + arguments;
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    LARGE_INTEGER frequency, start, now;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    if (!CreateProcessW(application.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        folder.empty() ? nullptr : folder.c_str(), &startup, &process))
        return -1;
    double elapsed = -1;
    for (;;) {
        QueryPerformanceCounter(&now);
        const double ms = 1000.0 * static_cast<double>(now.QuadPart - start.QuadPart) / frequency.QuadPart;
        if (Changed(before, grid.Read()) >= 0.9) {
            elapsed = ms;
            break;
        }
        if (ms > kTimeoutMs)
            break;
        Sleep(2);
    }
    TerminateProcess(process.hProcess, 0);
    WaitForSingleObject(process.hProcess, 10000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    const ULONGLONG deadline = GetTickCount64() + 10000;
    while (Changed(before, grid.Read()) > 0.1 && GetTickCount64() < deadline)
        Sleep(20);
    return elapsed;
}

void Print(const char* name, std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    std::printf("%-28s median %7.0f ms   min %7.0f ms   max %7.0f ms   (%zu runs)\n", name,
                times[times.size() / 2], times.front(), times.back(), times.size());
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc >= 2 && std::wstring(argv[1]) == L"--bare")
        return RunBareWindow();
    if (argc < 2) {
        std::fprintf(stderr, "startup_bench <program folder> [runs]\n");
        return 2;
    }
    const std::wstring folder = argv[1];
    const int runs = argc >= 3 ? _wtoi(argv[2]) : 5;
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);

    std::vector<double> bare, program;
    for (int i = 0; i < runs; ++i) {
        const double b = TimeStart(self, L"--bare", L"");
        const double p = TimeStart(folder + L"\\Pelkor.exe", L"", folder);
        if (b < 0 || p < 0) {
            std::fprintf(stderr, "run %d: a window did not show (bare %.0f, program %.0f)\n", i, b, p);
            return 1;
        }
        bare.push_back(b);
        program.push_back(p);
    }
    std::printf("Start-up to the first painted 1200 x 720 layered window, under the same Wine:\n");
    Print("bare GDI+ layered window", bare);
    Print("Pelkor.exe main window", program);
    std::sort(bare.begin(), bare.end());
    std::sort(program.begin(), program.end());
    std::printf("ratio of the medians: %.2f (goal: at most 1.5)\n", program[program.size() / 2] / bare[bare.size() / 2]);
    return 0;
}

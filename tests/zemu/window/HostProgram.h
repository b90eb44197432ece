#pragma once

// Host (Linux) programs for the pointer tests: xdotool moves and clicks the
// real X pointer and types keys, import takes screenshots. Under Wine a Unix
// program starts through "start.exe /unix"; start.exe does not wait for it,
// so each command runs in a shell that leaves a marker file when done, and
// the test pumps its messages until the marker appears.

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "ZemuGdiplus.h"
#include "zemu/ZemuTestCanvas.h"

namespace zemutest {

// The Unix path of a Windows path, through Wine's kernel32; empty when not
// running under Wine.
inline std::string UnixPath(const std::wstring& windowsPath)
{
    using Fn = char*(__cdecl*)(const wchar_t*);
    auto fn = reinterpret_cast<Fn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (!fn) return std::string();
    char* path = fn(windowsPath.c_str());
    if (!path) return std::string();
    std::string result(path);
    HeapFree(GetProcessHeap(), 0, path);
    return result;
}

inline std::wstring Widen(const std::string& text) { return std::wstring(text.begin(), text.end()); }

class HostShell
{
public:
    HostShell() : m_unixDir(UnixPath(m_dir.path())) {}

    bool Available() const { return !m_unixDir.empty(); }

    // Runs `command` (no double quotes in it) with /bin/sh, pumping this
    // thread's messages until it has finished or the deadline passes; true
    // when it finished with status 0.
    bool Run(const std::string& command, DWORD timeoutMs = 10000)
    {
        if (!Available()) return false;
        const std::wstring marker = m_dir.path() + L"done_" + std::to_wstring(++m_runs);
        const std::string unixMarker = m_unixDir + "done_" + std::to_string(m_runs);
        const std::string shell = command + "; echo $? > " + unixMarker + ".tmp; mv " + unixMarker + ".tmp " +
                                  unixMarker;
        std::wstring line = L"start.exe /unix /bin/sh -c \"" + Widen(shell) + L"\"";
        STARTUPINFOW si = {};
        si.cb = sizeof(si);
        PROCESS_INFORMATION pi = {};
        if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &si,
                            &pi))
            return false;
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
        const ULONGLONG deadline = GetTickCount64() + timeoutMs;
        while (GetFileAttributesW(marker.c_str()) == INVALID_FILE_ATTRIBUTES) {
            if (GetTickCount64() > deadline) return false;
            PumpOnce();
        }
        const std::vector<BYTE> status = ReadFileBytes(marker);
        return !status.empty() && status[0] == '0';
    }

    bool Xdotool(const std::string& arguments) { return Run("/usr/bin/xdotool " + arguments); }

    // Pumps until pred() holds or the deadline passes.
    template <class Pred>
    bool PumpUntil(Pred pred, DWORD timeoutMs = 5000)
    {
        const ULONGLONG deadline = GetTickCount64() + timeoutMs;
        while (!pred()) {
            if (GetTickCount64() > deadline) return false;
            PumpOnce();
        }
        return true;
    }

    // Offered every message before it is dispatched, as a modal loop does
    // (Tab handling lives there); true consumes it.
    std::function<bool(MSG*)> preTranslate;

    // A screenshot of the whole X screen, or null.
    std::unique_ptr<Gdiplus::Bitmap> Screenshot()
    {
        const std::string name = "shot_" + std::to_string(++m_shots) + ".png";
        if (!Run("/usr/bin/import -window root " + m_unixDir + name + ".tmp.png && mv " + m_unixDir + name +
                 ".tmp.png " + m_unixDir + name))
            return nullptr;
        auto bitmap = std::make_unique<Gdiplus::Bitmap>((m_dir.path() + Widen(name)).c_str());
        if (bitmap->GetLastStatus() != Gdiplus::Ok) return nullptr;
        return bitmap;
    }

private:
    void PumpOnce()
    {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (preTranslate && preTranslate(&msg)) continue;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }

    TempDir m_dir;
    std::string m_unixDir;
    int m_runs = 0;
    int m_shots = 0;
};

// The colour (0x00RRGGBB) of a screenshot's pixel, 0xFFFFFFFF when outside.
inline DWORD ShotPixel(Gdiplus::Bitmap& shot, int x, int y)
{
    if (x < 0 || y < 0 || x >= static_cast<int>(shot.GetWidth()) || y >= static_cast<int>(shot.GetHeight()))
        return 0xFFFFFFFF;
    Gdiplus::Color c;
    shot.GetPixel(x, y, &c);
    return c.GetValue() & 0x00FFFFFF;
}

} // namespace zemutest

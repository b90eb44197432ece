#pragma once

// Host (Linux) programs run from a test under Wine: xdotool moves and clicks
// the real X pointer and types keys, import takes screenshots.
//
// Under Wine a Unix program starts through "start.exe /unix", which does not
// wait for it, and no process handle of it can be waited on. So each command
// runs in /bin/sh, which leaves its exit status in a marker file of a folder
// of ours once it is done, and the test pumps its messages until the marker
// appears: the X events that xdotool causes reach a Wine window only while
// the thread that owns it reads its X connection. All waits are bounded.
//
// Keys go to the window that has the Win32 keyboard focus, provided the X
// input focus is on a window of this process: XdotoolOnWindow moves the X
// focus to the window (found by the X window id that Wine keeps in the window
// property "__wine_x11_whole_window") before it runs its commands.

#include <windows.h>

#include <filesystem>
#include <functional>
#include <string>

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

class HostShell
{
public:
    HostShell() : m_dir(MakeFolder()), m_unixDir(UnixPath(m_dir)) {}
    ~HostShell()
    {
        std::error_code ec;
        std::filesystem::remove_all(std::filesystem::path(m_dir), ec);
    }
    HostShell(const HostShell&) = delete;
    HostShell& operator=(const HostShell&) = delete;

    bool Available() const { return !m_unixDir.empty(); }
    // This shell's folder, Windows and Unix paths, each ending with a slash.
    const std::wstring& Dir() const { return m_dir; }
    const std::string& UnixDir() const { return m_unixDir; }

    // Starts `command` (no double quotes in it) with /bin/sh and returns at
    // once; the ticket tells Finished when it has ended. 0 when it could not
    // start.
    int Start(const std::string& command)
    {
        if (!Available()) return 0;
        const int ticket = ++m_runs;
        const std::string marker = m_unixDir + "done_" + std::to_string(ticket);
        const std::string shell = command + "; echo $? > " + marker + ".tmp; mv " + marker + ".tmp " + marker;
        std::wstring line = L"start.exe /unix /bin/sh -c \"" + std::wstring(shell.begin(), shell.end()) + L"\"";
        STARTUPINFOW si = {};
        si.cb = sizeof(si);
        PROCESS_INFORMATION pi = {};
        if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &si,
                            &pi))
            return 0;
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
        return ticket;
    }

    // Whether the command of the ticket has ended; its exit status then.
    bool Finished(int ticket, int* status = nullptr) const
    {
        if (ticket <= 0) return false;
        const std::wstring marker = m_dir + L"done_" + std::to_wstring(ticket);
        HANDLE file = CreateFileW(marker.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE) return false;
        char text[16] = {};
        DWORD read = 0;
        ReadFile(file, text, sizeof(text) - 1, &read, nullptr);
        CloseHandle(file);
        if (status) *status = read ? atoi(text) : -1;
        return true;
    }

    // Runs `command`, pumping this thread's messages until it has finished
    // or the deadline passes; true when it finished with status 0. The
    // deadline is generous: starting a host program through start.exe took
    // over 10 s on a machine busy with the whole suite.
    bool Run(const std::string& command, DWORD timeoutMs = 30000)
    {
        const int ticket = Start(command);
        int status = -1;
        if (!PumpUntil([&] { return Finished(ticket, &status); }, timeoutMs)) return false;
        return status == 0;
    }

    bool Xdotool(const std::string& arguments) { return Run("/usr/bin/xdotool " + arguments); }

    // Gives the X input focus to the window, then runs the further xdotool
    // commands, where "%X" stands for the window's X id (e.g.
    // "mousemove --window %X 40 40 click 1").
    bool XdotoolOnWindow(HWND window, const std::string& commands)
    {
        const auto xid = reinterpret_cast<ULONG_PTR>(GetPropW(window, L"__wine_x11_whole_window"));
        if (!xid) return false;
        const std::string id = std::to_string(xid);
        std::string rest = commands;
        for (size_t at = rest.find("%X"); at != std::string::npos; at = rest.find("%X", at + id.size()))
            rest.replace(at, 2, id);
        // --sync waits until the X server has moved the focus.
        return Xdotool("windowfocus --sync " + id + " " + rest);
    }

    // Pumps until pred() holds or the deadline passes; answers pred().
    bool PumpUntil(const std::function<bool()>& pred, DWORD timeoutMs = 5000)
    {
        const ULONGLONG deadline = GetTickCount64() + timeoutMs;
        for (;;) {
            PumpPending();
            if (pred()) return true;
            if (GetTickCount64() > deadline) return false;
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
        }
    }

    // Dispatches every message waiting for the calling thread.
    void PumpPending()
    {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (preTranslate && preTranslate(&msg)) continue;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }

    // Offered every message before it is dispatched, as a modal loop does
    // (Tab handling lives there); true consumes it.
    std::function<bool(MSG*)> preTranslate;

private:
    static std::wstring MakeFolder()
    {
        wchar_t base[MAX_PATH + 1];
        GetTempPathW(MAX_PATH + 1, base);
        static int counter = 0;
        for (;;) {
            std::wstring path = std::wstring(base) + L"host_shell_" + std::to_wstring(GetCurrentProcessId()) + L"_" +
                                std::to_wstring(++counter) + L"\\";
            if (CreateDirectoryW(path.c_str(), nullptr)) return path;
            if (GetLastError() != ERROR_ALREADY_EXISTS) return path;
        }
    }

    std::wstring m_dir;
    std::string m_unixDir;
    int m_runs = 0;
};

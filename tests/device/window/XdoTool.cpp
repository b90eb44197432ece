/*
 * Runs xdotool through a shell line and learns its exit code from a numbered file, polled while
 * the calling thread's messages are dispatched. XdotoolOnWindow puts the X id into the commands
 * and hands them to RunXdotool, which starts the shell and waits in PumpMessagesUntil with
 * ReadExitCode as the condition. The calls of a process share one folder and one counter, which
 * together give each call its own file.
 */
#include "XdoTool.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// A folder of this test process for the exit-code files, removed at exit.
class ResultFolder {
public:
    ResultFolder()
    {
        m_unix = "/tmp/pelkor-xdotool-" + std::to_string(GetCurrentProcessId());
        // Both members name one folder: sh writes to /tmp/..., the Win32 calls read Z:\tmp\... .
        // Widening char by char is enough because the path is plain ASCII.
        m_windows = L"Z:" + Backslashed(std::wstring(m_unix.begin(), m_unix.end()));
        CreateDirectoryW(m_windows.c_str(), nullptr);
    }
    // RemoveDirectoryW succeeds only on an empty folder, so it relies on RunXdotool deleting its
    // file after the wait.
    ~ResultFolder() { RemoveDirectoryW(m_windows.c_str()); }

    std::string UnixFile(int n) const { return m_unix + "/" + std::to_string(n) + ".rc"; }
    std::wstring WindowsFile(int n) const { return m_windows + L"\\" + std::to_wstring(n) + L".rc"; }

private:
    static std::wstring Backslashed(std::wstring s)
    {
        std::replace(s.begin(), s.end(), L'/', L'\\');
        return s;
    }

    std::string m_unix;
    std::wstring m_windows;
};

ResultFolder& Results()
{
    static ResultFolder folder;
    return folder;
}

// The exit code that sh wrote, once the line is complete.
bool ReadExitCode(const std::wstring& file, int& code)
{
    FILE* f = _wfopen(file.c_str(), L"rb");
    if (!f)
        return false;
    char text[32] = {};
    const size_t n = fread(text, 1, sizeof(text) - 1, f);
    fclose(f);
    // The shell creates the file before echo fills it, so it can be found empty. The newline comes
    // last: "0\n" is complete, while a bare "1" might be the start of 127.
    if (n == 0 || text[n - 1] != '\n')
        return false;
    code = atoi(text);
    return true;
}

}  // namespace

void PumpPendingMessages()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

bool PumpMessagesUntil(const std::function<bool()>& done, DWORD deadlineMs)
{
    const ULONGLONG end = GetTickCount64() + deadlineMs;
    for (;;) {
        PumpPendingMessages();
        if (done())
            return true;
        const ULONGLONG now = GetTickCount64();
        if (now >= end)
            return false;
        // A message ends the wait early. The 20 ms cap is for conditions that raise no message,
        // such as a file appearing.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(std::min<ULONGLONG>(end - now, 20)),
                                  QS_ALLINPUT);
    }
}

int RunXdotool(const std::wstring& arguments, DWORD deadlineMs)
{
    static int calls = 0;
    const int n = ++calls;
    const std::string rcUnix = Results().UnixFile(n);
    const std::wstring rcWindows = Results().WindowsFile(n);
    // A file left by an earlier process with the same id would be taken for this call's result.
    DeleteFileW(rcWindows.c_str());

    // The semicolon makes echo run after a failing xdotool too, so a failure also reaches the
    // file.
    std::wstring line = L"sh -c \"/usr/bin/xdotool " + arguments + L"; echo $? > " +
                        std::wstring(rcUnix.begin(), rcUnix.end()) + L"\"";
    // CreateProcessW may write into its command line, so it gets a writable, terminated copy.
    std::vector<wchar_t> commandLine(line.begin(), line.end());
    commandLine.push_back(L'\0');
    STARTUPINFOW si = {};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessW(L"Z:\\bin\\sh", commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                        &pi))
        return -1;
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);

    int code = -1;
    const bool ended = PumpMessagesUntil([&] { return ReadExitCode(rcWindows, code); }, deadlineMs);
    DeleteFileW(rcWindows.c_str());
    PumpPendingMessages();
    return ended ? code : -1;
}

int XdotoolOnWindow(HWND window, const std::wstring& commands)
{
    const auto xid = reinterpret_cast<ULONG_PTR>(GetPropW(window, L"__wine_x11_whole_window"));
    if (!xid)
        return -1;
    const std::wstring id = std::to_wstring(xid);
    std::wstring rest = commands;
    // The search resumes behind the inserted digits, so each %X is replaced once.
    for (size_t at = rest.find(L"%X"); at != std::wstring::npos; at = rest.find(L"%X", at + id.size()))
        rest.replace(at, 2, id);
    // --sync waits until the X server has moved the focus.
    return RunXdotool(L"windowfocus --sync " + id + L" " + rest);
}

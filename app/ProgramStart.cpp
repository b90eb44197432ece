/*
 * Starts a program file as a process of its own and closes both handles at once, so the caller
 * learns only whether it started.
 */
#include "ProgramStart.h"

#include <windows.h>

#include <vector>

bool StartProgramFile(const CString& path)
{
    if (path.IsEmpty())
        return false;
    const CString quoted = L"\"" + path + L"\"";
    // CreateProcessW may write into the command line, so it gets its own buffer; the + 1 copies
    // the terminating null.
    std::vector<wchar_t> commandLine(quoted.GetString(), quoted.GetString() + quoted.GetLength() + 1);
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(path, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return false;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

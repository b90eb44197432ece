#pragma once
// What update_host_checks.sh prepares for these tests: the fixture folder
// (UPDATE_FIXTURES, a Windows path ending with a backslash) and the port of
// the local HTTP server (UPDATE_HTTP_PORT). Also the tree reading that the
// unpacking tests compare with, and a window that collects download progress.

#include <windows.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "CString.h"
#include "storage/TempFolder.h"

namespace updatetest {

inline CString Environment(const wchar_t* name)
{
    wchar_t value[MAX_PATH] = {};
    const DWORD length = GetEnvironmentVariableW(name, value, MAX_PATH);
    return length > 0 && length < MAX_PATH ? CString(value) : CString();
}

// Fails the test when the host script did not set the variables.
inline CString Fixtures()
{
    return Environment(L"UPDATE_FIXTURES");
}
#define REQUIRE_FIXTURES() \
    ASSERT_FALSE(updatetest::Fixtures().IsEmpty()) << "run through tests/update/update_host_checks.sh"

// An address on the local server, path without the leading slash.
inline CString Address(const wchar_t* path)
{
    CString address;
    address.Format(L"http://127.0.0.1:%s/%s", Environment(L"UPDATE_HTTP_PORT").GetString(), path);
    return address;
}

// "127.0.0.1:<port>" of the server's trap, which counts the connections it
// takes (the server's /trapped) and closes them.
inline CString TrapHost()
{
    return L"127.0.0.1:" + Environment(L"UPDATE_TRAP_PORT");
}

inline std::string ReadBytes(const CString& path)
{
    std::string bytes;
    HANDLE file =
        CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return bytes;
    char buffer[65536];
    DWORD read = 0;
    while (ReadFile(file, buffer, sizeof(buffer), &read, nullptr) && read > 0)
        bytes.append(buffer, read);
    CloseHandle(file);
    return bytes;
}

inline bool Exists(const CString& path)
{
    return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES;
}

// Every folder and file below a folder, by relative path with "/" between
// steps: folders map to "<folder>", files to their bytes.
inline std::map<std::string, std::string> ReadTree(const CString& folder, const std::string& prefix = "")
{
    std::map<std::string, std::string> tree;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(folder + L"\\*", &data);
    if (find == INVALID_HANDLE_VALUE)
        return tree;
    do {
        const CString name(data.cFileName);
        if (name == L"." || name == L"..")
            continue;
        char narrow[MAX_PATH * 3] = {};
        WideCharToMultiByte(CP_UTF8, 0, name, -1, narrow, sizeof(narrow), nullptr, nullptr);
        const std::string key = prefix + narrow;
        const CString child = folder + L"\\" + name;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            tree[key] = "<folder>";
            for (const auto& entry : ReadTree(child, key + "/"))
                tree.insert(entry);
        } else {
            tree[key] = ReadBytes(child);
        }
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return tree;
}

// The names of a tree, for messages that would otherwise print megabytes.
inline std::vector<std::string> Names(const std::map<std::string, std::string>& tree)
{
    std::vector<std::string> names;
    for (const auto& entry : tree)
        names.push_back(entry.first + (entry.second == "<folder>" ? "/" : ""));
    return names;
}

// A message-only window that the downloads post their progress to; Take
// answers the messages posted since the last call, by id and value.
class ProgressWindow
{
public:
    ProgressWindow()
    {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"UpdateTestProgress";
        RegisterClassW(&wc);
        m_hwnd = CreateWindowExW(0, wc.lpszClassName, nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance,
                                 nullptr);
    }
    ~ProgressWindow() { DestroyWindow(m_hwnd); }
    ProgressWindow(const ProgressWindow&) = delete;
    ProgressWindow& operator=(const ProgressWindow&) = delete;
    HWND Get() const { return m_hwnd; }

    std::vector<std::pair<UINT, LPARAM>> Take()
    {
        std::vector<std::pair<UINT, LPARAM>> posted;
        MSG msg;
        while (PeekMessageW(&msg, m_hwnd, 0, 0, PM_REMOVE))
            posted.emplace_back(msg.message, msg.lParam);
        return posted;
    }

private:
    HWND m_hwnd = nullptr;
};

} // namespace updatetest

/*
 * Makes a uniquely named folder in the constructor and deletes the whole tree in the destructor,
 * so a test gets its folder by declaring one object. Copying is off, because two owners would
 * remove the same tree.
 */
#pragma once

// A fresh folder under the Windows temp folder for one test, removed with
// everything in it when the test ends. Path() ends with a backslash.

#include <windows.h>

#include <atomic>
#include <string>

#include "CString.h"

class TempFolder
{
public:
    explicit TempFolder(const wchar_t* subfolder = nullptr)
    {
        // Shared by all instances in the process: two folders made in the same tick still get
        // different names.
        static std::atomic<int> counter{0};
        wchar_t base[MAX_PATH + 1] = {};
        GetTempPathW(MAX_PATH, base);
        m_path.Format(L"%sstorage_test_%lu_%lu_%d\\", base, GetCurrentProcessId(), GetTickCount(), counter++);
        CreateDirectoryW(m_path, nullptr);
        if (subfolder)
            CreateDirectoryW(m_path + subfolder, nullptr);
    }
    // RemoveTree adds its own backslash, so the trailing one is cut off.
    ~TempFolder() { RemoveTree(m_path.Left(m_path.GetLength() - 1)); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const CString& Path() const { return m_path; }
    CString operator+(const wchar_t* name) const { return m_path + name; }

    static void RemoveTree(const CString& path)
    {
        WIN32_FIND_DATAW data;
        HANDLE find = FindFirstFileW(path + L"\\*", &data);
        if (find != INVALID_HANDLE_VALUE) {
            do {
                CString name(data.cFileName);
                // Following these two entries would recurse into the folder itself and its parent.
                if (name == L"." || name == L"..")
                    continue;
                CString child = path + L"\\" + name;
                if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                    RemoveTree(child);
                } else {
                    // DeleteFileW refuses a read-only file.
                    SetFileAttributesW(child, FILE_ATTRIBUTE_NORMAL);
                    DeleteFileW(child);
                }
            } while (FindNextFileW(find, &data));
            // An open search handle would keep the folder from being removed.
            FindClose(find);
        }
        RemoveDirectoryW(path);
    }

private:
    CString m_path;
};

inline bool FileExistsW(const CString& path)
{
    DWORD attributes = GetFileAttributesW(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

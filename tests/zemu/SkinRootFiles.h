#pragma once

// Files at fixed names below the skin folder itself (GetSkinPath), such as
// "icon//icon_pc.png", for code that loads names of its own. A name that
// already holds a file (a real skin beside the tests) is left alone and
// reported; only the files written here, and the folders made for them, are
// removed. The tests that use the same names hold one named lock, so that
// two test processes never meet in them.

#include <windows.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Manager.h"
#include "ZemuTestCanvas.h"

namespace zemutest {

class SkinRootFiles
{
public:
    explicit SkinRootFiles(const wchar_t* lockName)
        : m_skin(static_cast<const wchar_t*>(GetSkinPath())), m_lock(CreateMutexW(nullptr, FALSE, lockName))
    {
        if (m_lock) WaitForSingleObject(m_lock, 120000);
    }
    ~SkinRootFiles()
    {
        for (auto it = m_written.rbegin(); it != m_written.rend(); ++it) DeleteFileW(it->c_str());
        for (auto it = m_created.rbegin(); it != m_created.rend(); ++it) RemoveDirectoryW(it->c_str());
        if (m_lock) {
            ReleaseMutex(m_lock);
            CloseHandle(m_lock);
        }
    }
    SkinRootFiles(const SkinRootFiles&) = delete;
    SkinRootFiles& operator=(const SkinRootFiles&) = delete;

    // The full path of a name.
    std::wstring Path(const std::wstring& name) const { return m_skin + name; }
    bool Exists(const std::wstring& name) const
    {
        return GetFileAttributesW(Path(name).c_str()) != INVALID_FILE_ATTRIBUTES;
    }

    // A width x height PNG at the name whose pixel (x, y) is colourAt(x, y)
    // (ARGB), unless a file is there. True when the name holds the file
    // written here.
    bool Write(const std::wstring& name, int width, int height, const std::function<DWORD(int, int)>& colourAt)
    {
        if (Exists(name)) return false;
        // Another test may remove the skin folders it made meanwhile: make
        // the missing ones again and retry, a bounded number of times.
        for (int attempt = 0; attempt < 50; ++attempt) {
            MakeParents(Path(name));
            if (WritePng(Path(name), width, height, colourAt)) {
                m_written.push_back(Path(name));
                return true;
            }
        }
        return false;
    }

    // A copy of the file at the name, unless a file is there. True when the
    // name holds the copy made here.
    bool Copy(const std::wstring& name, const std::wstring& from)
    {
        if (Exists(name)) return false;
        for (int attempt = 0; attempt < 50; ++attempt) {
            MakeParents(Path(name));
            if (CopyFileW(from.c_str(), Path(name).c_str(), TRUE)) {
                m_written.push_back(Path(name));
                return true;
            }
        }
        return false;
    }

private:
    void MakeParents(const std::wstring& path)
    {
        std::wstring partial;
        for (size_t i = 0; i < path.size(); ++i) {
            partial += path[i];
            if ((path[i] == L'\\' || path[i] == L'/') && partial.size() > 3 &&
                CreateDirectoryW(partial.c_str(), nullptr))
                m_created.push_back(partial);
        }
    }

    std::wstring m_skin;
    HANDLE m_lock;
    std::vector<std::wstring> m_written;
    std::vector<std::wstring> m_created;
};

} // namespace zemutest

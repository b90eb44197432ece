#pragma once

// A scratch folder of its own inside the skin folder (GetSkinPath), for tests
// of code that loads skin files by name. The folders it had to create are
// removed with their contents when it goes.

#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Manager.h"

namespace zemutest {

class SkinScratch
{
public:
    SkinScratch()
    {
        const std::wstring skin(static_cast<const wchar_t*>(GetSkinPath()));
        static int counter = 0;
        // Another test may remove the skin folders it made meanwhile: make
        // the missing ones again and retry, a bounded number of times.
        for (int attempt = 0; attempt < 50; ++attempt) {
            MakeParents(skin);
            m_name = L"zemu_scratch_" + std::to_wstring(GetCurrentProcessId()) + L"_" + std::to_wstring(++counter);
            if (CreateDirectoryW((skin + m_name).c_str(), nullptr)) break;
        }
        m_path = skin + m_name + L"\\";
    }
    ~SkinScratch()
    {
        std::error_code ec;
        std::filesystem::remove_all(std::filesystem::path(m_path), ec);
        for (auto it = m_created.rbegin(); it != m_created.rend(); ++it) RemoveDirectoryW(it->c_str());
    }
    SkinScratch(const SkinScratch&) = delete;
    SkinScratch& operator=(const SkinScratch&) = delete;

    // The name to hand to the skin loaders: relative to the skin folder.
    std::wstring Name(const std::wstring& file) const { return m_name + L"\\" + file; }
    // The full path, for writing the file.
    std::wstring Path(const std::wstring& file) const { return m_path + file; }

private:
    // Creates the missing folders of the path, remembering them.
    void MakeParents(const std::wstring& path)
    {
        std::wstring partial;
        for (size_t i = 0; i < path.size(); ++i) {
            partial += path[i];
            if (path[i] == L'\\' && partial.size() > 3 && CreateDirectoryW(partial.c_str(), nullptr))
                m_created.push_back(partial);
        }
    }

    std::wstring m_name;
    std::wstring m_path;
    std::vector<std::wstring> m_created;
};

} // namespace zemutest

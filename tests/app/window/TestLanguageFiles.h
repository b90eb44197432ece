#pragma once
// Language files of the program folder with the texts that the window tests
// of the key page and the custom key dialog read, in English (made current)
// and Chinese, as the build writes them; removed again with the folder when
// the fixture made it.

#include <windows.h>

#include <string>

#include "AppFolders.h"
#include "CString.h"
#include "LanguageText.h"

class TestLanguageFiles
{
public:
    TestLanguageFiles()
    {
        m_folder = GetAppDirectory() + L"language";
        m_made = CreateDirectoryW(m_folder, nullptr) != 0;
        Write(1033, L"65=Profile\r\n202=Disabled\r\n205=Keyboard key\r\n206=Macro\r\n207=Mouse button\r\n"
                    L"209=Shortcut\r\n220=Left click\r\n222=Right click\r\n331=Macro\r\n363=macro limit\r\n"
                    L"367=key limit\r\n365=fn\r\n701=Select all\r\n704=Paste\r\n715=Close window\r\n"
                    L"223=Middle click\r\n227=Forward\r\n228=Back\r\n230=Play\r\n236=Mute\r\n"
                    L"52=Macros\r\n151=Start with Windows\r\n152=Reset keys\r\n153=Factory reset\r\n"
                    L"546=Select a profile to export first.\r\n547=Export profile\r\n548=A name is needed\r\n"
                    L"549=Empty name\r\n");
        Write(2052, L"65=\x914D\x7F6E\x65B9\x6848\r\n206=\x5B8F\r\n331=\x5B8F\r\n");
        m_language = g_languageId;
        g_languageId = 1033;
    }
    ~TestLanguageFiles()
    {
        g_languageId = m_language;
        for (int id : {1033, 2052})
            DeleteFileW(Path(id));
        if (m_made)
            RemoveDirectoryW(m_folder);
    }
    TestLanguageFiles(const TestLanguageFiles&) = delete;
    TestLanguageFiles& operator=(const TestLanguageFiles&) = delete;

private:
    CString Path(int id)
    {
        CString path;
        path.Format(L"%s\\%d.lan", m_folder.GetString(), id);
        return path;
    }
    void Write(int id, const wchar_t* texts)
    {
        const std::wstring text = std::wstring(L"\xFEFF[KB.DIALOG]\r\n") + texts;
        HANDLE file = CreateFileW(Path(id), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        WriteFile(file, text.data(), static_cast<DWORD>(text.size() * sizeof(wchar_t)), &written, nullptr);
        CloseHandle(file);
    }

    CString m_folder;
    bool m_made = false;
    int m_language = 0;
};


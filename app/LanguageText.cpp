/*
 * Turns a numeric text id into an INI key and the current language id into a file name, then has
 * Windows read the entry. The lookups share g_languageId, so InitLanguageId has to run first;
 * until then they look in 0.lan.
 */
#include "LanguageText.h"

#include <windows.h>

#include "AppFolders.h"
#include "ProductRegistry.h"

int g_languageId = 0;

CString ReadIniString(const wchar_t* section, const wchar_t* key, const wchar_t* file)
{
    wchar_t text[260] = {};
    GetPrivateProfileStringW(section, key, nullptr, text, 260, file);
    return CString(text);
}

CString GetLanguageTextIn(const wchar_t* programFolder, int languageId, int id, const wchar_t* section)
{
    CString key;
    key.Format(L"%d", id);
    CString file;
    file.Format(L"%slanguage\\%d.lan", programFolder, languageId);
    return ReadIniString(section, key, file);
}

CString GetLanguageText(int id, const wchar_t* section)
{
    return GetLanguageTextIn(GetAppDirectory(), g_languageId, id, section);
}

CString GetDialogLanguageText(int id, const wchar_t* section)
{
    return GetLanguageText(id, section);
}

int InitLanguageIdAt(const wchar_t* keyPath)
{
    int id = ReadLanguageIdAt(keyPath);
    if (id == 0) {
        id = GetUserDefaultUILanguage() == 2052 ? 2052 : 1033;
        // Once stored, the id reads back as non-zero, so later starts keep it and skip this
        // branch.
        WriteLanguageIdAt(keyPath, id);
    }
    g_languageId = id;
    return id;
}

int InitLanguageId()
{
    return InitLanguageIdAt(GetProductKeyPath());
}

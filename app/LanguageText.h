#pragma once
// The program's texts, looked up by numeric id in the language file of the
// current language: language\<id>.lan in the program folder, an INI file
// whose section "KB.DIALOG" holds the page and dialog texts under their
// decimal id. The file is read on every lookup; nothing is cached.

#include "CString.h"

// The current language: 2052 Simplified Chinese, 1033 English (any other
// value names its own file, which the program does not ship).
extern int g_languageId;

// The section of the page and dialog texts.
inline constexpr wchar_t kDialogSection[] = L"KB.DIALOG";

// The text of the id in the section of the current language file; empty when
// the file, the section or the key is missing. At most 259 characters.
CString GetLanguageText(int id, const wchar_t* section);
// The same lookup, as the dialogs call it.
CString GetDialogLanguageText(int id, const wchar_t* section);
// The same lookup in the language file of `languageId` below `programFolder`
// (which ends with a backslash).
CString GetLanguageTextIn(const wchar_t* programFolder, int languageId, int id, const wchar_t* section);

// GetPrivateProfileStringW with no default into a 260-character buffer.
CString ReadIniString(const wchar_t* section, const wchar_t* key, const wchar_t* file);

// The language at start-up: the "LCID" value of the product key or, on the
// first run (no value, or a key made just now), the Windows user interface
// language (2052 for Simplified Chinese, 1033 for every other), which is then
// stored. Sets g_languageId and answers it. The *At form works on a key of
// its own below HKEY_CURRENT_USER.
int InitLanguageId();
int InitLanguageIdAt(const wchar_t* keyPath);

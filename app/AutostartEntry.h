#pragma once
// The program's autostart entry: the value named after the product under
// HKEY_CURRENT_USER\SOFTWARE\Microsoft\Windows\CurrentVersion\Run. Its
// presence is what the settings pages show; when set, it holds the program's
// path in quotes, so that a path with blanks starts the program and nothing
// else. The *At forms take another key below HKEY_CURRENT_USER, for tests.

#include "CString.h"

// "SOFTWARE\Microsoft\Windows\CurrentVersion\Run".
inline constexpr wchar_t kRunKeyPath[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";

// Whether the value exists, of any type and content.
bool HasAutostartEntry();
bool HasAutostartEntryAt(const wchar_t* keyPath);

// On: stores "\"<programPath>\"" as REG_SZ (the key is created when missing).
// Off: deletes the value. True when the key holds what was asked afterwards.
bool SetAutostartEntry(bool on, const CString& programPath);
bool SetAutostartEntryAt(const wchar_t* keyPath, bool on, const CString& programPath);

// The full path of the running program file.
CString GetProgramPath();

#pragma once
// The values that the program keeps under its registry key,
// HKEY_CURRENT_USER\SOFTWARE\Ostrel Q770: decimal texts of type REG_SZ
// ("LCID", "exit_mode"). Failures are silent; a value that cannot be read
// reads as 0.
//
// Each call opens the key with the rights it needs (query or set) and closes
// it again. The *At forms take the key below HKEY_CURRENT_USER, so that tests
// can work on a key of their own; the program uses the product key.

#include "CString.h"

// "SOFTWARE\Ostrel Q770".
CString GetProductKeyPath();

// The decimal value of a text value (0 for a missing value or a text that is
// not a number). A missing key is created and 0 answered.
int GetRegistryInt(const wchar_t* name);
int GetRegistryIntAt(const wchar_t* keyPath, const wchar_t* name);

// Stores the text as REG_SZ; nothing happens when the key does not exist.
void SetRegistryString(const wchar_t* name, const wchar_t* text);
void SetRegistryStringAt(const wchar_t* keyPath, const wchar_t* name, const wchar_t* text);

// "LCID": its value when the key opens (0 when the value is missing), 0 when
// the key did not exist and was created now, 2052 when it can be neither
// opened nor created.
int ReadLanguageId();
int ReadLanguageIdAt(const wchar_t* keyPath);

// Stores the language id as decimal text in "LCID" when the key opens.
void WriteLanguageId(int id);
void WriteLanguageIdAt(const wchar_t* keyPath, int id);

#pragma once

// Where the program's files lie: the program folder (config.xml, layouts,
// skins, the light-frame database) and the user's data folder in Documents
// (the settings database in its db subfolder). Both end with a backslash.

#include "CString.h"

// The name the program shows and files its data under.
inline constexpr wchar_t kProductName[] = L"Ostrel Q770";

// The folder of the running program file.
CString GetAppDirectory();

// Documents\Ostrel Q770 Files\ of the current user; empty when the shell
// gives no Documents folder, and then the settings cannot be stored.
CString GetUserDataFolder();
// The data folder inside the given Documents folder; empty when that is not
// an absolute path.
CString UserDataFolderIn(const wchar_t* documents);

// "X:\..." or "\\server\...": a path that does not depend on the working
// directory or the current drive.
bool IsAbsolutePath(const wchar_t* path);

// Creates the folder and every missing folder on the way; true when it
// exists afterwards.
bool CreateFolderPath(const wchar_t* path);

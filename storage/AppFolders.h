#pragma once

// Where the program's files lie: the program folder (config.xml, layouts,
// skins, the light-frame database) and the user's data folder in Documents
// (the settings database in its db subfolder). Both end with a backslash.

#include "CString.h"

// The folder of the running program file.
CString GetAppDirectory();

// Documents\Ostrel Q770 Files\ of the current user.
CString GetUserDataFolder();

// Creates the folder and every missing folder on the way; true when it
// exists afterwards.
bool CreateFolderPath(const wchar_t* path);

#pragma once
// The update packages: a ZIP archive fetched from an address, unpacked into
// the temp folder of the user data folder, and the program in it started
// when its signature verifies. The worker runs this; it never ends the
// program itself, the caller asks the UI thread to close once the unpacked
// program has started.

#include <windows.h>

#include "CString.h"
#include "HttpDownloader.h"

struct UpdatePackage {
    const wchar_t* packageFile;   // name of the archive, appended to the address
    const wchar_t* programFile;   // the program inside it
};

inline constexpr UpdatePackage kSoftwareSetupPackage = {L"Qov-Keyboard-Software-Setup.zip",
                                                        L"Qov-Keyboard-Software-Setup.exe"};
inline constexpr UpdatePackage kFirmwareToolPackage = {L"Mirrag.zip", L"Mirrag.exe"};

enum class UpdateOutcome {
    NotDownloaded,   // no temp folder, or the download did not complete: no package file is left
    NotUnpacked,     // the archive did not open or an entry was not unpacked
    NotStarted,      // the program is missing, its signature did not verify, or it did not start
    Started,
};

// The temp folder of a user data folder (which ends with a backslash).
CString UpdateTempFolder(const CString& dataFolder);

// Downloads baseAddress + the package's file name into the temp folder
// (progress to progressWindow, when not null), unpacks it there, deletes the
// archive once it opened, and starts the package's program when its
// signature verifies.
UpdateOutcome RunUpdatePackage(const UpdatePackage& package, const CString& baseAddress, const CString& dataFolder,
                               HttpDownloader& downloader, HWND progressWindow);

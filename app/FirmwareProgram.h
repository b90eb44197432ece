#pragma once
// The firmware update program of a device model: a separate program in the
// folder "firmware" of the program folder, named by the model's layout file,
// and the version comparison that decides whether it is to run.

#include "CString.h"

// Whether the device's firmware is older than the layout's. Both are read as
// the same kind of number, hexadecimal: the device's 16-bit value as it
// comes, the layout's text (for example "108") in base 16. A device that did
// not answer (0 or less) and an empty or non-hexadecimal layout text never
// count as older.
bool IsFirmwareOlder(int deviceVersion, const CString& layoutVersion);

// "<programFolder>firmware\<file>" (programFolder ends with a backslash);
// empty when the file name is not a plain name inside that folder.
CString FirmwareProgramPath(const CString& programFolder, const CString& file);

#pragma once
// Starting a downloaded program only when its Authenticode signature
// verifies (WinVerifyTrust, no user interface).

#include "CString.h"

// Whether the file carries a valid signature; false for an unsigned file, a
// file changed after signing and a file that cannot be read.
bool IsSignatureTrusted(const CString& path);

// Verifies the program and, only when the check passes, starts it with the
// shell's "open". The file stays open against writers from the check until
// the start, so what starts is what was checked. True when it started.
bool StartVerifiedProgram(const CString& path);

#pragma once
// Starting another program by its file: the full path is the application
// name, so the system runs exactly that file, and the command line is the
// path in quotes, so a path with blanks is one argument and nothing of it
// is read as a further program or argument.

#include "CString.h"

// True when the program started; an empty path starts nothing.
bool StartProgramFile(const CString& path);

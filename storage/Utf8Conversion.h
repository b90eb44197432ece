#pragma once

// Text between the program's UTF-16 strings and the UTF-8 that the databases
// store. Both stop at the first NUL of their argument.

#include <string>

#include "CString.h"

// UTF-8 bytes of the text; empty for a null pointer or an empty text.
std::string WideToUtf8(const wchar_t* text);

// The text of UTF-8 bytes; empty for a null pointer, an empty text or bytes
// that do not convert.
CString Utf8ToWide(const char* text);

#pragma once

// The one way into GDI+ for the library and the program. With NOMINMAX the
// windows.h min/max macros are gone, and some GDI+ headers expect unqualified
// min/max in their own namespace; the standard ones stand in for them.

#include <windows.h>

#include <algorithm>

namespace Gdiplus {
using std::max;
using std::min;
} // namespace Gdiplus

#include <gdiplus.h>

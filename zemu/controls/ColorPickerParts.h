#pragma once

// The parts of the colour pickers that are other controls of the library:
// the colour swatches (class "CColorButton") and the hexadecimal edit
// ("MEdit"). The pickers create them through the panel's factory by class
// name and use, beyond MControlFont's operations, only the calls below. A
// part the factory did not make (null) answers 0 and takes nothing.
// Internal to the library.

#include <windows.h>

#include "CString.h"

class MControl;

namespace ColorPickerParts {

DWORD SwatchColor(MControl* swatch);
void SetSwatchColor(MControl* swatch, DWORD colour);
int SwatchCheck(MControl* swatch);
// Checks it and unchecks the rest of its group (nothing while disabled).
void CheckSwatch(MControl* swatch, int check);
// Sets the check alone, disabled or not; the group is not touched.
void MarkSwatch(MControl* swatch, int check);
void SetSwatchGroup(MControl* swatch, const wchar_t* group);
void ShowSwatchBorder(MControl* swatch, bool show);

// Background colour (COLORREF) and the most characters the edit takes.
void SetUpHexEdit(MControl* edit, DWORD background, int limit);
// The text as the user has typed it so far.
CString HexEditText(MControl* edit);

} // namespace ColorPickerParts

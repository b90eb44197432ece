/*
 * Wraps the calls that the colour pickers make on their swatches and hexadecimal edit, so that
 * they can hold those parts as plain MControl pointers. Each wrapper narrows the pointer through
 * As and then makes the matching call, or falls back to a neutral result when the cast fails.
 */
#include "ColorPickerParts.h"

#include "CColorButton.h"
#include "MEdit.h"

namespace {

using Swatch = CColorButton;
using HexEdit = MEdit;

// dynamic_cast gives null both for a null pointer and for a control of another class, so one test
// in the callers covers the two cases.
template <class Part>
Part* As(MControl* control)
{
    return dynamic_cast<Part*>(control);
}

} // namespace

namespace ColorPickerParts {

DWORD SwatchColor(MControl* swatch)
{
    Swatch* s = As<Swatch>(swatch);
    return s ? s->GetColor() : 0;
}

void SetSwatchColor(MControl* swatch, DWORD colour)
{
    if (Swatch* s = As<Swatch>(swatch)) s->SetColor(colour);
}

int SwatchCheck(MControl* swatch)
{
    Swatch* s = As<Swatch>(swatch);
    return s ? s->GetCheck() : 0;
}

void CheckSwatch(MControl* swatch, int check)
{
    if (Swatch* s = As<Swatch>(swatch)) s->SetCheck(check);
}

void MarkSwatch(MControl* swatch, int check)
{
    if (Swatch* s = As<Swatch>(swatch)) s->SetControlCheck(check);
}

void SetSwatchGroup(MControl* swatch, const wchar_t* group)
{
    if (Swatch* s = As<Swatch>(swatch)) s->SetGroupName(group);
}

void ShowSwatchBorder(MControl* swatch, bool show)
{
    if (Swatch* s = As<Swatch>(swatch)) s->SetVisibleBorder(show);
}

void SetUpHexEdit(MControl* edit, DWORD background, int limit)
{
    if (HexEdit* e = As<HexEdit>(edit)) {
        e->SetEditBKColor(background);
        e->SetLimitText(limit);
    }
}

CString HexEditText(MControl* edit)
{
    HexEdit* e = As<HexEdit>(edit);
    return e ? e->GetEditText() : CString();
}

} // namespace ColorPickerParts

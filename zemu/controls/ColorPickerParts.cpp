#include "ColorPickerParts.h"

#include <type_traits>

#include "MControl.h"

#include "CColorButton.h"
using Swatch = CColorButton;

// The edit is a class of its own; until it is part of the library the factory
// makes no such part, and a stand-in type with the same calls keeps the code
// below unchanged.
#if __has_include("MEdit.h")
#include "MEdit.h"
using HexEdit = MEdit;
#else
namespace {
struct HexEdit
{
    void SetEditBKColor(DWORD) {}
    void SetLimitText(int) {}
    CString GetEditText() { return CString(); }
};
} // namespace
#endif

namespace {

template <class Part>
Part* As(MControl* control)
{
    if constexpr (std::is_base_of_v<MControl, Part>)
        return dynamic_cast<Part*>(control);
    else
        return nullptr;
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

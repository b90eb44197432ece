#pragma once

// What the button kinds share beyond their base classes: the caption of the push buttons' four cells, and the siblings among which
// a selectable button keeps its group. Internal to the library.

#include <windows.h>

#include <vector>

#include "CString.h"
#include "MControl.h"
#include "ZemuGdiplus.h"

namespace ButtonLook {

// The red, green and blue of an ARGB colour as a GDI colour.
COLORREF RgbOf(DWORD argb);

// The caption in each of four side-by-side cells of width x height: the
// brush in cells 0 to 2, opaque grey in the disabled cell 3, centred on one
// line in the text box (a rectangle of the cell; the whole cell when empty),
// the pressed cell 2 moved one pixel right and down.
void DrawCaptions(Gdiplus::Graphics& g, const Gdiplus::Font& font, const CString& text, const Gdiplus::Brush* brush,
                  int width, int height, const CRect& textBox = CRect());

// The centred single-line format of the captions.
void CentreFormat(Gdiplus::StringFormat& format);

// The controls a button of a group shares its parent with: the dialog's (or
// other window's) root controls for a button placed directly on a window,
// else its parent control's children. A copy: deselecting a sibling cannot
// disturb the walk.
std::vector<MControl*> Siblings(MControl& button);

// Runs `deselect` on every other member of the button's group: a sibling of
// the same class text and kind with the same group name (exact), only the
// visible and enabled ones unless `hiddenToo`. 0 without a parent, else 1.
template <class Button, class Deselect>
int ResetGroup(Button& button, bool hiddenToo, Deselect deselect)
{
    if (!button.GetParantObject()) return 0;
    for (MControl* sibling : Siblings(button)) {
        if (!sibling || sibling == &button || !sibling->IsClass(button.GetClassNameW())) continue;
        if (!hiddenToo && (!sibling->IsVisible() || !sibling->IsEnabled())) continue;
        auto* other = dynamic_cast<Button*>(sibling);
        if (!other || other->GetGroupName() != button.GetGroupName()) continue;
        deselect(*other);
        other->UpdateControl(FALSE, FALSE);
    }
    return 1;
}

} // namespace ButtonLook

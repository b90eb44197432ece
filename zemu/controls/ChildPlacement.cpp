/*
 * Moves a child control and has its parent repaint both places.
 */
#include "ChildPlacement.h"

void PlaceChild(MControl* child, CRect place)
{
    if (!child) return;
    CRect both;
    // Has to be taken before SetControlRect replaces the old rectangle.
    both.UnionRect(child->GetRect(), place);
    child->SetControlRect(place);
    if (!child->IsVisible()) return;
    if (MObject* parent = child->GetParantObject()) parent->OnControlUpdate(both, TRUE, child);
}

#pragma once

// Moving a child inside a composite control: the child takes its new
// rectangle and, when visible, its parent repaints both the old and the new
// place. Internal to the library.

#include "CRect.h"
#include "MControl.h"

void PlaceChild(MControl* child, CRect place);

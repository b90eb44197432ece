#pragma once

// The up and down arrow buttons that both spin fields carry, and the
// wrap-around of their stepping. Internal to the library.

#include "CRect.h"

class CImageButton;
class MPanel;

// Creates the two image buttons (ids 30 and 31) in the panel's control list,
// with their skin images and an empty rectangle.
void CreateSpinArrows(MPanel* owner, CImageButton*& up, CImageButton*& down);

// Stacks the buttons at the right edge of the rectangle, 4 pixels in, `gap`
// pixels above and below its middle, each at its image's frame size.
void PlaceSpinArrows(CImageButton* up, CImageButton* down, const CRect& rect, int gap);

// Above the maximum becomes the minimum, below the minimum the maximum.
int WrapIntoRange(int value, int minimum, int maximum);

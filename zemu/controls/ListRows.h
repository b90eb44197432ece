#pragma once

// Row arithmetic shared by the library's scrolled lists (the combo box's
// drop-down and the list boxes): they draw their entries themselves, one
// fixed-height row each, scrolled by the panel's vertical bar, whose range is
// the rows' total height.

#include "CRect.h"

class MScroll;

struct RowWindow
{
    int offset;        // pixels of content above the list's top
    int first;         // first row drawn
    int last;          // last row drawn (0 when there are none)
    int firstOffset;   // pixels of the first row drawn above the list's top
};

// The rows that a list of `height` pixels shows at the bar's position. The
// offset stays within the content, also while the bar still holds a position
// of a longer list.
RowWindow VisibleRows(int count, int rowHeight, int height, const MScroll* bar);

// Shows the bar exactly when the rows are taller than the list and gives it
// their height as its range (no repaint).
void FitRowsBar(MScroll* bar, int count, int rowHeight, int height);

// Moves the bar by `step` positions, forwards for direction 1 (the wheel
// turned toward the user), within 0 and its range; true when it moved.
bool ScrollRowsBar(MScroll* bar, int step, unsigned direction);

// A row's rectangle of the last paint (relative to the first row drawn) in
// window coordinates, for a list at `list` whose first row drawn starts
// `firstOffset` pixels above its top.
CRect RowOnScreen(const CRect& row, const CRect& list, int firstOffset);

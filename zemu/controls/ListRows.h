#pragma once

// Row arithmetic shared by the library's scrolled lists (the combo box's
// drop-down and the list boxes): they draw their entries themselves, one
// fixed-height row each, scrolled by the panel's vertical bar, whose range is
// the rows' total height.

#include <windows.h>

#include <vector>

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

// The background of a list's picture: white, then what lies under the list
// (`list`, `width` wide without the bar) copied in opaque with the list's top
// `firstOffset` pixels down the picture, where the first row drawn starts
// above it.
void FillRowsBackground(HDC picture, int pictureHeight, HDC target, const CRect& list, int width, int firstOffset);

// Inserts `row` before `index`, or appends it for -1 or an empty list, and
// moves each of the positions that name a row at or after the place one on.
template <class Row>
void InsertRow(std::vector<Row*>& rows, int index, Row* row, std::initializer_list<int*> positions)
{
    if (index == -1 || rows.empty()) {
        rows.push_back(row);
        return;
    }
    rows.insert(rows.begin() + index, row);
    for (int* p : positions)
        if (*p >= index) ++*p;
}

// The row under the point: `hover` while its row still holds the point, else
// the first of the rows drawn last (first to last) that holds it, or -1.
// `placeOf` gives a row's place in window coordinates.
template <class Row, class Place>
int RowUnder(const std::vector<Row*>& rows, int hover, int first, int last, CPoint pt, Place placeOf)
{
    const int n = static_cast<int>(rows.size());
    if (hover >= 0 && hover < n && placeOf(*rows[static_cast<size_t>(hover)]).PtInRect(pt)) return hover;
    if (first < 0) return -1;
    for (int i = first; i <= last && i < n; ++i)
        if (placeOf(*rows[static_cast<size_t>(i)]).PtInRect(pt)) return i;
    return -1;
}

// Deletes the rows and empties the list.
template <class Row>
void DeleteRows(std::vector<Row*>& rows)
{
    for (Row* row : rows) delete row;
    rows.clear();
}

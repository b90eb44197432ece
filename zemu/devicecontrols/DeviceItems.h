#pragma once

// The item lists of the device controls: vectors of items that the control
// owns, each guarded by the control's lock, with the rectangle each paint
// pass gives an item (relative to the control) as its hit area; and the
// left-button picking that the mouse controls share. Internal to the library.

#include <windows.h>

#include <vector>

#include "CRect.h"
#include "MLockGuard.h"

class MControl;

// Appends the item; answers its index.
template <class Item>
int AppendItem(std::vector<Item*>& items, MCriticalSection& lock, Item* item)
{
    MLockGuard guard(lock);
    items.push_back(item);
    return static_cast<int>(items.size()) - 1;
}

template <class Item>
void DeleteItems(std::vector<Item*>& items, MCriticalSection& lock)
{
    MLockGuard guard(lock);
    for (Item* item : items) delete item;
    items.clear();
}

template <class Item>
int CountItems(std::vector<Item*>& items, MCriticalSection& lock)
{
    MLockGuard guard(lock);
    return static_cast<int>(items.size());
}

// A field of the item at the index; the fallback for an index outside the
// list.
template <class Item, class Field>
Field ItemField(std::vector<Item*>& items, MCriticalSection& lock, int index, Field Item::*field, Field fallback)
{
    MLockGuard guard(lock);
    if (index < 0 || index >= static_cast<int>(items.size())) return fallback;
    return items[static_cast<size_t>(index)]->*field;
}

// Gives the item at the index the value; true when it changed, false also
// for an index outside the list.
template <class Item, class Field>
bool SetItemField(std::vector<Item*>& items, MCriticalSection& lock, int index, Field Item::*field, const Field& value)
{
    MLockGuard guard(lock);
    if (index < 0 || index >= static_cast<int>(items.size())) return false;
    Field& current = items[static_cast<size_t>(index)]->*field;
    if (current == value) return false;
    current = value;
    return true;
}

// Whether the item's last drawn rectangle, moved to the origin, holds the
// point; false for an index outside the list.
template <class Item>
bool ItemHolds(std::vector<Item*>& items, MCriticalSection& lock, int index, CRect Item::*rect, CPoint origin,
               CPoint pt)
{
    MLockGuard guard(lock);
    if (index < 0 || index >= static_cast<int>(items.size())) return false;
    CRect area = items[static_cast<size_t>(index)]->*rect;
    area.OffsetRect(origin.x, origin.y);
    return area.PtInRect(pt);
}

// The first item from `first` to `last` (the end of the list when negative)
// whose rectangle holds the point; -1 for none.
template <class Item>
int ItemAt(std::vector<Item*>& items, MCriticalSection& lock, CRect Item::*rect, CPoint origin, CPoint pt,
           int first = 0, int last = -1)
{
    MLockGuard guard(lock);
    const int end = last < 0 ? static_cast<int>(items.size()) - 1 : last;
    for (int i = first < 0 ? 0 : first; i <= end && i < static_cast<int>(items.size()); ++i)
        if (ItemHolds(items, lock, i, rect, origin, pt)) return i;
    return -1;
}

// Left-button picking: a press inside the control makes the item under the
// pointer (-1 for none) the selection and reports it with code 1; a release
// inside while an item is selected does the same with code 2. The selection
// is written under the lock: other threads select items too.
void PickAtPress(MControl& control, MCriticalSection& lock, int& selection, int hover, CPoint pt);
void PickAtRelease(MControl& control, MCriticalSection& lock, int& selection, int hover, CPoint pt);
// Stores a selection given by the program; true when it changed.
bool StoreSelection(MCriticalSection& lock, int& selection, int index);

/*
 * Works out which rows of a scrolled list are on screen and keeps the scroll bar in step with the
 * row count. FitRowsBar sets the bar's range, ScrollRowsBar moves it, and VisibleRows turns its
 * position into the rows to draw.
 */
#include "ListRows.h"

#include <algorithm>

#include "MRender.h"
#include "MScroll.h"

RowWindow VisibleRows(int count, int rowHeight, int height, const MScroll* bar)
{
    RowWindow w{0, 0, 0, 0};
    if (rowHeight <= 0) return w;
    const int content = count * rowHeight;
    // With 10 rows of 30 in a height of 100 and the bar at 100 of 300, the offset is 200 * 100 /
    // 300 = 66, so rows 2 to 5 are drawn and the first starts 6 pixels above the top.
    if (bar && bar->maxRange > 0)
        w.offset = static_cast<int>(static_cast<long long>(content - height) * bar->currentPos / bar->maxRange);
    w.offset = std::clamp(w.offset, 0, std::max(0, content - height));
    w.first = std::max(0, w.offset / rowHeight);
    w.last = std::max(0, std::min((height + w.offset) / rowHeight, count - 1));
    w.firstOffset = std::max(0, w.offset - w.first * rowHeight);
    return w;
}

void FitRowsBar(MScroll* bar, int count, int rowHeight, int height)
{
    if (!bar) return;
    bar->SetControlVisible(height < count * rowHeight ? TRUE : FALSE);
    bar->SetScrollMaxRange(count * rowHeight);
}

bool ScrollRowsBar(MScroll* bar, int step, unsigned direction)
{
    if (!bar) return false;
    const int old = bar->currentPos;
    const int pos = std::clamp(direction == 1 ? old + step : old - step, 0, std::max(0, bar->maxRange));
    bar->SetScrollCurrentPos(pos);
    // Compared with the position the bar really holds, so a step that the limits swallowed counts
    // as no move.
    return bar->currentPos != old;
}

CRect RowOnScreen(const CRect& row, const CRect& list, int firstOffset)
{
    CRect r = row;
    r.OffsetRect(list.left, list.top - firstOffset);
    return r;
}

void FillRowsBackground(HDC picture, int pictureHeight, HDC target, const CRect& list, int width, int firstOffset)
{
    MRender::FillSolidRect(picture, 0, 0, width, pictureHeight, RGB(255, 255, 255));
    const int h = list.Height();
    MRender::DrawVerticalTransition(picture, target, CRect(0, firstOffset, width, firstOffset + h),
                                    CRect(list.left, list.top, list.left + width, list.top + h), 0, 0);
}

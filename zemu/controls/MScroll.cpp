/*
 * Keeps the range, position, visible size and step of a scroll bar, with the arithmetic that ties
 * them to a thumb on a track. Setters such as SetScrollInfo store their values first and then call
 * SetRange, which does nothing here; MScrollBar brings its own SetRange and MoveRange to place and
 * drag the thumb. Both directions use ThumbLength, so a position and its thumb offset share one
 * scale.
 */
#include "MScroll.h"

#include <algorithm>

#include "PaintManager.h"

MScroll::MScroll(MObject* parent, UINT id, CRect rect, int visible)
    : MControlFont(parent, id, rect, L"", visible, TRUE, TRUE), thumbState(0), hover(0), scrollable(0),
      buttonLength(0), maxRange(1000), currentPos(0), scrollSize(0), rowStep(10), autoSize(0), changeing(0),
      m_bVertical(false)
{
}

// The base bar has no look of its own, so nothing of it is ever stale.
void MScroll::DrawControl(HDC&, CRect) { m_bUpdate = TRUE; }

LRESULT MScroll::OnMessage(UINT id, UINT, WPARAM, LPARAM lParam)
{
    // MoveRange shifts the thumb, so rowStep counts as pixels along the bar here, while ScrollRow
    // uses it in range units.
    if (lParam == 2) {
        if (id == 1 || id == 3)
            MoveRange(-rowStep);
        else if (id == 2 || id == 4)
            MoveRange(rowStep);
    }
    return 0;
}

void MScroll::SetControlRect(CRect rect)
{
    m_rect = rect;
    // In MScrollBar this refreshes scrollable, which decides below whether the children are shown,
    // so it has to run first.
    SetRange();
    for (MControl* child : Snapshot(m_controls, m_csControl)) {
        // Callbacks in this loop may alter the child list, so a child from the snapshot is looked
        // up again before it is touched.
        if (!Contains(m_controls, m_csControl, child)) continue;
        if (!child->IsVisible() != !scrollable) {
            child->SetControlVisible(scrollable ? TRUE : FALSE);
            if (MObject* parent = child->GetParantObject()) parent->OnControlUpdate(child->GetRect(), TRUE, child);
        }
        CRect place;
        const UINT id = child->GetControlID();
        if (m_bVertical && id == 6)
            place.SetRect(rect.left, rect.top, rect.right, rect.top + buttonLength);
        else if (m_bVertical && id == 7)
            place.SetRect(rect.left, rect.bottom - buttonLength, rect.right, rect.bottom);
        else if (!m_bVertical && id == 4)
            place.SetRect(rect.left, rect.top, rect.left + buttonLength, rect.bottom);
        else if (!m_bVertical && id == 5)
            place.SetRect(rect.right - buttonLength, rect.top, rect.right, rect.bottom);
        else
            continue;
        const CRect old = child->GetRect();
        if (old == place) continue;
        CRect both;
        // The repaint must cover the old place as well, or the moved button would leave its image
        // behind.
        both.UnionRect(old, place);
        child->SetControlRect(place);
        if (child->IsVisible())
            if (MObject* parent = child->GetParantObject()) parent->OnControlUpdate(both, TRUE, child);
    }
}

// An override returns the distance really moved, after clamping; MScrollBar adds that result to
// its drag anchor.
int MScroll::MoveRange(int) { return 0; }
int MScroll::SetRange() { return 0; }
int MScroll::SetRangeEx() { return 0; }

int MScroll::SetScrollCurrentPos(int pos)
{
    currentPos = pos;
    SetRange();
    return 1;
}

int MScroll::SetScrollCurrentPosEx(int pos)
{
    currentPos = pos;
    SetRangeEx();
    return 1;
}

int MScroll::SetScrollMaxRange(int max)
{
    maxRange = max;
    if (autoSize) scrollSize = 0;
    SetRange();
    return 1;
}

int MScroll::SetScrollSize(int size, int step)
{
    scrollSize = size;
    // A size of 0 leaves the choice to AutoScrollSize on the next range update. In SetScrollInfo,
    // 0 keeps the current size instead.
    if (size != 0) autoSize = 0;
    if (step != 0) rowStep = step;
    SetRange();
    return 1;
}

int MScroll::SetScrollInfo(int max, int pos, int size, int step)
{
    maxRange = max;
    currentPos = pos;
    if (size != 0) {
        scrollSize = size;
        autoSize = 0;
    }
    if (step != 0) rowStep = step;
    SetRange();
    return 1;
}

int MScroll::ScrollRow(int rows)
{
    // The sum is formed in 64 bits and then limited to the range: at 985 of 1000, three rows of 10
    // give 1015, which becomes 1000 and returns 1. Repeating the call returns 0.
    long long pos = static_cast<long long>(rows) * rowStep + currentPos;
    if (pos < 0) pos = 0;
    if (pos > maxRange) pos = maxRange;
    const bool moved = pos != currentPos;
    currentPos = static_cast<int>(pos);
    SetRange();
    return moved ? 1 : 0;
}

int MScroll::SetScrollFinalPos()
{
    // The vertical extent serves both orientations.
    const int length = m_rect.Height();
    const int track = length - 2 * buttonLength;
    const int thumb = ThumbLength(track);
    // Only currentPos changes; the thumb follows at the next SetRange. Without buttons, length
    // equals track and the result is exactly maxRange.
    if (track - thumb > 0)
        currentPos = static_cast<int>(static_cast<long long>(length - thumb) * maxRange / (track - thumb));
    return 1;
}

int MScroll::ThumbLength(int track) const
{
    // An empty range (maxRange 0 or less) leaves the bar inert; its thumb
    // then covers the track.
    double t = maxRange > 0 ? static_cast<double>(scrollSize) / static_cast<double>(maxRange) * track : track;
    t = std::max(t, static_cast<double>(buttonLength / 2));
    t = std::clamp(t, -1e9, 1e9);
    int length = static_cast<int>(t);
    // Keeps the thumb large enough to grab: size 200 of 1000 on a 400 pixel track gives 80, raised
    // to 100. On a 120 pixel track the limit is 120 - 50 = 70.
    if (length < 100) length = std::min(100, track - 50);
    return length;
}

void MScroll::AutoScrollSize(int length)
{
    // An explicit size wins. Otherwise the bar's length is used, or a tenth of a very long range:
    // length 300 and range 5000 give 500. The autoSize flag lets SetScrollMaxRange clear the value
    // so that it is derived again.
    if (scrollSize != 0) return;
    scrollSize = length;
    if (static_cast<long long>(maxRange) > 10LL * length) scrollSize = maxRange / 10;
    autoSize = 1;
}

int MScroll::PositionOf(int offset, int track, int thumb) const
{
    // A thumb as long as the track (or longer) has no position to show.
    if (track - thumb <= 0) return currentPos;
    // The thumb can travel track - thumb pixels, which stand for the whole range: offset 65 with
    // track 360, thumb 100 and range 1000 gives 65000 / 260 = 250.
    return static_cast<int>(static_cast<long long>(offset) * maxRange / (track - thumb));
}

ImgResInfo* MScroll::LoadBarImage(UINT id, const CString& type, int count)
{
    if (!m_pManager || id == 0) return nullptr;
    ImgResInfo* info = m_pManager->AddImgResInfo(id, type, count, FALSE);
    return (info && info->pImage) ? info : nullptr;
}

ImgResInfo* MScroll::LoadBarImage(const wchar_t* file, int count)
{
    if (!m_pManager || !file || !*file) return nullptr;
    ImgResInfo* info = m_pManager->AddImgResInfo(file, count);
    return (info && info->pImage) ? info : nullptr;
}

void MScroll::RequestRepaint(BOOL erase)
{
    if (m_bVisible && m_pParent) m_pParent->OnControlUpdate(m_rect, erase, this);
}

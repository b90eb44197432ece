/*
 * Runs a strip of tabs, each of which may have a page control, and shows the page of the selected
 * tab. Inserting, deleting, showing or hiding a tab leads to Layout, which places the tab
 * rectangles, repairs an out-of-range selection and lets SyncPages match page visibility to it. A
 * mouse move records the hovered tab, and a release over it calls SetSelectItem, which notifies
 * the parent, switches pages and may start a slide. During the slide OnControlTimer advances an
 * offset and DrawSubControls paints the old and new page side by side. The strip itself is copied
 * from a cached bitmap with one band per look.
 */
#include "MTabCtrl.h"

#include <algorithm>

#include "MLockGuard.h"
#include "MRender.h"
#include "MTabLayout.h"
#include "Manager.h"
#include "PaintManager.h"

namespace {

const UINT kSelectionChanged = 2;
const UINT kSlideTimer = 100;
const UINT kSlidePeriod = 30;
// The looks of a tab's image: normal, hover, selected.
const int kLooks = 3;

} // namespace

// Index fields start at -1, meaning no tab. In a horizontal strip a tab width or height of 0 means
// not yet known, and Layout then takes it from the first tab it places.
MTabCtrl::MTabCtrl(MObject* parent, UINT id, CRect rect, BOOL visible, BOOL enabled)
    : MControlFont(parent, id, rect, L"", visible, enabled, TRUE), m_eType(TAB_HORIZONTAL), m_nDefaultTabWidth(80),
      m_nTabWidth(0), m_nPreferredWidth(0), m_nMinimumWidth(0), m_nTabHeight(0), m_nVTabHeight(0),
      m_nPreferredHeight(0), m_nMinimumHeight(0), m_nVTabWidth(0), m_nTooltipItem(-1), m_nHovered(-1),
      m_nSelected(-1), m_bAnimate(0), m_nPrevious(-1), m_nStepDivisor(10), m_nSlideX(0), m_nSlideY(0),
      m_nLeftPadding(0), m_nRightPadding(0), m_nTopPadding(0), m_nBottomPadding(0), m_nLastTooltip(-1),
      m_bTabPressed(0)
{
}

MTabCtrl::~MTabCtrl()
{
    // The timer is registered with this object's pointer, so it has to go before the object does.
    if (m_pManager) m_pManager->KillTimer(this, kSlideTimer);
    // The destructor frees just the images the tabs own; it does not delete their pages.
    for (TabItemInfo& t : m_items) delete t.ownImage;
    m_items.clear();
}

void MTabCtrl::Repaint(BOOL erase)
{
    if (m_bVisible) UpdateControl(erase, FALSE);
}

// ---- tabs ----

int MTabCtrl::InsertItem(int id, const wchar_t* text, const wchar_t* imageFile, MControl* page, int states, int width)
{
    TabItemInfo tab;
    tab.id = id;
    tab.text = text ? text : L"";
    tab.page = page;
    // At least one state is kept because the image width is divided by this number below. The
    // value -1 stands for three.
    tab.states = states == -1 ? 3 : std::max(1, states);
    std::unique_ptr<SkinImage> own;
    if (SkinImage* image = LoadSkinImage(imageFile && *imageFile ? imageFile : nullptr, tab.states, own)) {
        tab.image = image;
        // The tab takes over the loaded image if the loader put it in own; otherwise release()
        // gives null and the later delete does nothing.
        tab.ownImage = own.release();
        // The frames lie side by side: an image 90 wide with 3 states has frames 30 wide.
        tab.frameWidth = image->GetWidth() / tab.states;
        tab.imageHeight = image->GetHeight();
    }
    // An explicit width wins, then the frame width, then the default of 80.
    const int tabWidth = width > 0 ? width : tab.frameWidth > 0 ? tab.frameWidth : m_nDefaultTabWidth;
    // What matters here is the width, which Layout reads back while the common tab width is still
    // 0; the position is replaced there.
    tab.rect.SetRect(m_rect.left, m_rect.top, m_rect.left + tabWidth, m_rect.bottom);
    m_items.push_back(tab);
    Layout(true);
    return 1;
}

void MTabCtrl::DeleteItem(int index)
{
    if (index < 0 || index >= GetItemCount()) return;
    // Copied before the erase, because the image and the page are still needed once the entry is
    // gone.
    TabItemInfo tab = m_items[static_cast<size_t>(index)];
    m_items.erase(m_items.begin() + index);
    delete tab.ownImage;
    // The slide remembers its tabs by index, and erasing an entry shifts the ones behind it, so
    // the slide ends and the previous index is forgotten.
    if (m_nPrevious >= 0) StopSlide();
    m_nPrevious = -1;
    if (tab.page && Contains(m_controls, m_csControl, tab.page)) RemoveControl(tab.page);
    // One tab fewer can mean a larger share for the rest. The size is recomputed with relayout 0
    // because RefreshItems follows anyway.
    if (m_eType == TAB_HORIZONTAL)
        SetItemWidth(m_nPreferredWidth, m_nMinimumWidth, 0);
    else
        SetItemHeight(m_nPreferredHeight, m_nMinimumHeight, 0);
    RefreshItems();
}

TabItemInfo* MTabCtrl::GetItemInfo(int index)
{
    if (index < 0 || index >= GetItemCount()) return nullptr;
    // The pointer leads into the vector, so it must not be kept across an insertion or deletion.
    return &m_items[static_cast<size_t>(index)];
}

int MTabCtrl::GetItemID(int index)
{
    const TabItemInfo* tab = GetItemInfo(index);
    return tab ? tab->id : 0;
}

int MTabCtrl::GetItemVisible(int index)
{
    const TabItemInfo* tab = GetItemInfo(index);
    return tab ? tab->visible : 0;
}

void MTabCtrl::SetItemVisible(int index, int visible)
{
    TabItemInfo* tab = GetItemInfo(index);
    if (!tab) return;
    tab->visible = visible;
    RefreshItems();
}

bool MTabCtrl::SetItemText(int index, const wchar_t* text)
{
    TabItemInfo* tab = GetItemInfo(index);
    if (!tab) return false;
    // The strip draws images, not this text, which serves as the hover tooltip; hence no repaint.
    tab->text = text ? text : L"";
    return true;
}

// ---- geometry ----

void MTabCtrl::SetLeftRightPading(int left, int right)
{
    // Stored without moving anything; the tabs shift at the next layout.
    m_nLeftPadding = left;
    m_nRightPadding = right;
}

void MTabCtrl::SetTopBottomPading(int top, int bottom)
{
    m_nTopPadding = top;
    m_nBottomPadding = bottom;
}

namespace {

// The tab size: the preferred one, or the share of the strip when a minimum
// is given and the share is smaller, never below the minimum.
int TabSize(int preferred, int minimum, int strip, int count)
{
    // With preferred 100, minimum 40 and a strip of 300, two tabs get 100, five get their share of
    // 60, and ten get 40 because a share of 30 is too small. Both callers return early on an empty
    // list, so count is not zero here.
    if (minimum <= 0) return preferred;
    const int share = strip / count;
    return share < minimum ? minimum : share < preferred ? share : preferred;
}

} // namespace

void MTabCtrl::SetItemWidth(int preferred, int minimum, int relayout)
{
    // Remembered even with no tabs, so that the first insertion can apply them.
    m_nPreferredWidth = preferred;
    m_nMinimumWidth = minimum;
    if (m_items.empty()) return;
    const int width =
        TabSize(preferred, minimum, m_rect.Width() - m_nLeftPadding - m_nRightPadding, GetItemCount());
    // An unchanged width needs no new layout. When one is needed, RefreshItems runs Layout with
    // inserting false, which does not come back here, so the nesting ends after one level.
    if (width == m_nTabWidth) return;
    m_nTabWidth = width;
    if (relayout) RefreshItems();
}

void MTabCtrl::SetItemHeight(int preferred, int minimum, int relayout)
{
    m_nPreferredHeight = preferred;
    m_nMinimumHeight = minimum;
    if (m_items.empty()) return;
    const int height =
        TabSize(preferred, minimum, m_rect.Height() - m_nTopPadding - m_nBottomPadding, GetItemCount());
    if (height == m_nVTabHeight) return;
    m_nVTabHeight = height;
    if (relayout) RefreshItems();
}

void MTabCtrl::RefreshItems() { Layout(false); }

void MTabCtrl::Layout(bool inserting)
{
    int x = m_rect.left + m_nLeftPadding;
    int y = m_rect.top + m_nTopPadding;
    for (TabItemInfo& tab : m_items) {
        // In an ordinary pass a hidden tab gets an empty rectangle and does not advance the
        // position, so the tabs behind it close up.
        if (!inserting && !tab.visible) {
            tab.rect.SetRectEmpty();
            continue;
        }
        if (m_eType == TAB_HORIZONTAL) {
            // A width of 0 also results from SetItemWidth when no preferred width was given. The
            // tab's own rectangle still has its earlier width, so the value can be recovered from
            // it.
            if (m_nTabWidth == 0) m_nTabWidth = tab.rect.Width();
            if (m_nTabHeight == 0) m_nTabHeight = tab.imageHeight;
            tab.rect.SetRect(x, y, x + m_nTabWidth, y + m_nTabHeight);
            x += m_nTabWidth;
        } else {
            if (m_nVTabHeight == 0) m_nVTabHeight = tab.imageHeight;
            if (m_nVTabWidth == 0) m_nVTabWidth = tab.rect.Width();
            tab.rect.SetRect(x, y, x + m_nVTabWidth, y + m_nTabHeight);
            y += m_nTabHeight + (inserting ? 0 : 1);
        }
    }
    // A new tab reduces the share of the others, so the size is worked out again, and a changed
    // size triggers a second pass.
    if (inserting) {
        if (m_eType == TAB_HORIZONTAL)
            SetItemWidth(m_nPreferredWidth, m_nMinimumWidth, 1);
        else
            SetItemHeight(m_nPreferredHeight, m_nMinimumHeight, 1);
    }
    const int last = GetItemCount() - 1;
    // Happens when tabs were removed at the end. With three tabs and index 2 selected, deleting
    // the last makes last 1, and the search goes down from there to the nearest visible tab, or
    // leaves -1. No selection message is sent for this.
    if (m_nSelected > last) {
        m_nSelected = -1;
        for (int i = last; i >= 0; --i)
            if (m_items[static_cast<size_t>(i)].visible) {
                m_nSelected = i;
                break;
            }
    }
    if (m_nHovered > last) m_nHovered = -1;
    // Must follow the repair of the selection, since it decides which page is shown.
    SyncPages();
    Repaint(TRUE);
}

void MTabCtrl::SetControlRect(CRect rect)
{
    // Tabs are placed anew from the new corner; the pages are not moved here.
    m_rect = rect;
    RefreshItems();
}

// ---- selection and pages ----

void MTabCtrl::SyncPages()
{
    for (int i = 0; i < GetItemCount(); ++i) {
        MControl* page = m_items[static_cast<size_t>(i)].page;
        if (!page) continue;
        const BOOL show = i == m_nSelected ? TRUE : FALSE;
        // SetVisible is called just on pages whose state differs, with both flags reduced to true
        // or false for the comparison.
        if (!page->IsVisible() != !show) page->SetVisible(show);
    }
}

int MTabCtrl::SetSelectItem(int index)
{
    const int previous = m_nSelected;
    // A refused index and a repeated one also return the current selection, so the result does not
    // tell whether anything changed.
    if (index == m_nSelected || index < 0 || index >= GetItemCount()) return previous;
    m_nPrevious = previous;
    m_nSelected = index;
    m_nHovered = -1;
    // The handler runs with the new index already stored but before the pages are switched.
    SendMessageW(kSelectionChanged, static_cast<WPARAM>(index), 0);
    SyncPages();
    // The first selection has no previous tab to slide from, so its page appears at once.
    if (m_bAnimate && m_pManager && m_nPrevious >= 0) {
        // Both offsets restart at zero, otherwise a slide begun during another would continue from
        // the old position.
        m_nSlideX = m_nSlideY = 0;
        m_bRunning = TRUE;
        m_pManager->SetTimer(this, kSlideTimer, kSlidePeriod);
    }
    Repaint(FALSE);
    return previous;
}

void MTabCtrl::SetControlVisible(BOOL visible)
{
    m_bVisible = visible;
    if (visible) {
        // Showing the control brings back the selected page alone; hiding it below hides whichever
        // pages are visible.
        SyncPages();
        return;
    }
    for (TabItemInfo& tab : m_items)
        if (tab.page && tab.page->IsVisible()) tab.page->SetVisible(FALSE);
}

void MTabCtrl::SetControlWndVisible(BOOL visible)
{
    for (TabItemInfo& tab : m_items)
        if (tab.page) tab.page->SetControlWndVisible(visible);
}

MControl* MTabCtrl::CreatePanel(const wchar_t* className, UINT id, CRect rect)
{
    // MTabLayout is the one class name accepted; null or another name creates nothing.
    if (!className || std::wcscmp(className, L"MTabLayout") != 0) return nullptr;
    auto* page = new MTabLayout(this, id, rect, TRUE);
    // The page gets its manager before it joins the child list, and the lock is held just for the
    // insertion. It belongs to no tab until it is given to InsertItem.
    if (m_pManager) page->SetManager(m_pManager);
    MLockGuard lock(m_csControl);
    m_controls.push_back(page);
    return page;
}

// ---- notifications ----

LRESULT MTabCtrl::OnBaseMessage(UINT id, UINT code, WPARAM wParam, LPARAM lParam)
{
    return OnMessage(id, code, wParam, lParam);
}

LRESULT MTabCtrl::OnControlUpdate(CRect rect, BOOL erase, MControl* child)
{
    // A ticking page's request (the slide) is walked on the UI thread.
    if (m_pManager && m_pManager->DeferUpdate(this, rect, erase, child, m_rect)) return 0;
    // An erase request is applied to the child by clearing its update flag, and the parent is then
    // asked to update with erase FALSE.
    if (erase && child) child->SetUpdate(FALSE, 0);
    return m_pParent ? m_pParent->OnControlUpdate(rect, FALSE, child) : 0;
}

LRESULT MTabCtrl::OnMessage(UINT id, UINT code, WPARAM wParam, LPARAM lParam)
{
    return m_pParent ? m_pParent->OnBaseMessage(id, code, wParam, lParam) : 0;
}

// ---- the pointer and the keys ----

bool MTabCtrl::InStrip(CPoint pt) const
{
    CRect strip = m_rect;
    if (m_eType == TAB_HORIZONTAL)
        strip.bottom = strip.top + m_nTabHeight;
    else
        strip.right = strip.left + m_nVTabWidth;
    return strip.PtInRect(pt) != FALSE;
}

int MTabCtrl::TabAt(CPoint pt) const
{
    for (int i = 0; i < static_cast<int>(m_items.size()); ++i) {
        const TabItemInfo& tab = m_items[static_cast<size_t>(i)];
        // PtInRect leaves out the right and bottom edges, so with tabs at 0 to 80 and 80 to 160
        // the point x = 80 belongs to the second alone.
        if (tab.visible && tab.rect.PtInRect(pt)) return i;
    }
    return -1;
}

BOOL MTabCtrl::OnCheckMouseResponse(UINT, CPoint pt)
{
    // Points outside the strip are accepted, while within it the gaps between and after the tabs
    // are not.
    if (!InStrip(pt)) return TRUE;
    return TabAt(pt) >= 0 ? TRUE : FALSE;
}

BOOL MTabCtrl::OnControlMouseMove(UINT, CPoint pt)
{
    const int old = m_nHovered;
    if (m_rect.PtInRect(pt)) {
        // The pointer is still on the same tab. The move that entered it cleared the tooltip and
        // recorded the index, so the tooltip is set by the next move, and once per visit because
        // m_nTooltipItem then matches.
        if (m_nHovered >= 0 && m_nHovered < GetItemCount() &&
            m_items[static_cast<size_t>(m_nHovered)].rect.PtInRect(pt)) {
            if (m_nTooltipItem != m_nHovered) {
                const TabItemInfo& tab = m_items[static_cast<size_t>(m_nHovered)];
                SetTooltip(tab.text, tab.rect);
                m_nTooltipItem = m_nHovered;
            }
            return FALSE;
        }
        m_nHovered = -1;
        m_nTooltipItem = -1;
        ClearTooltip();
        m_nHovered = TabAt(pt);
    } else {
        m_nHovered = -1;
        m_nLastTooltip = -1;
        // The tooltip may belong to another control by now, so it is cleared only if its ID is
        // this one's.
        if (m_pManager && m_pManager->GetTooltipCtrlID() == static_cast<int>(m_nID)) ClearTooltip();
    }
    if (m_nHovered == old) return FALSE;
    Repaint(FALSE);
    return TRUE;
}

BOOL MTabCtrl::OnControlLButtonDown(UINT, CPoint)
{
    m_bTabPressed = 1;
    return TRUE;
}

BOOL MTabCtrl::OnControlLButtonUp(UINT, CPoint pt)
{
    if (pt.x <= 0 || pt.y <= 0) return FALSE;
    // Selection relies on the index left by the last mouse move. The rectangle is tested again
    // because the pointer or the layout may have changed since.
    if (m_nHovered >= 0 && m_nHovered < GetItemCount() && m_items[static_cast<size_t>(m_nHovered)].rect.PtInRect(pt))
        SetSelectItem(m_nHovered);
    m_bTabPressed = 0;
    Repaint(FALSE);
    return TRUE;
}

BOOL MTabCtrl::OnControlScroll(int notches, UINT direction, CPoint pt)
{
    TabItemInfo* tab = GetItemInfo(m_nSelected);
    if (!tab || !tab->page || !tab->rect.PtInRect(pt)) return FALSE;
    return tab->page->OnScroll(notches, direction, pt);
}

BOOL MTabCtrl::OnControlKeyDown(UINT key, UINT repeat, UINT modifiers)
{
    // With nothing selected the index is -1, GetItemInfo gives null and the key is reported as
    // unhandled.
    TabItemInfo* tab = GetItemInfo(m_nSelected);
    return tab && tab->page ? tab->page->OnKeyDown(key, repeat, modifiers) : FALSE;
}

BOOL MTabCtrl::OnControlKeyUp(UINT, UINT, UINT) { return FALSE; }

BOOL MTabCtrl::PtInTabButton(CPoint pt, int index)
{
    const TabItemInfo* tab = GetItemInfo(index);
    if (!tab) return FALSE;
    CRect button = tab->buttonRect;
    // buttonRect is relative to the control's corner, unlike rect, so a copy is shifted before the
    // test.
    button.OffsetRect(m_rect.left, m_rect.top);
    return button.PtInRect(pt);
}

void MTabCtrl::SetTabTooltip(int index, const wchar_t* text)
{
    const TabItemInfo* tab = GetItemInfo(index);
    if (tab && index != m_nLastTooltip) {
        // The text is used if the tab's tooltip flag is set or its page has no tooltip of its own.
        // Repeating the same index does nothing until the pointer leaves the control, which resets
        // m_nLastTooltip.
        const bool pageTipless = tab->page && !*tab->page->GetTooltip();
        if (tab->tooltip || pageTipless) SetTooltip(CString(text), tab->rect);
    }
    m_nLastTooltip = index;
}

// ---- the page slide ----

void MTabCtrl::StopSlide()
{
    // With the flag off, DrawSubControls returns to the ordinary drawing; the offsets and the
    // previous index keep their values.
    m_bRunning = FALSE;
    if (m_pManager) m_pManager->KillTimer(this, kSlideTimer);
}

BOOL MTabCtrl::OnControlTimer()
{
    if (!m_bRunning || m_nPrevious < 0) return FALSE;
    const bool horizontal = m_eType == TAB_HORIZONTAL;
    const int size = horizontal ? m_rect.Width() : m_rect.Height();
    // A width of 400 and a divisor of 10 give 40 pixels a tick, so ten ticks. The lower bound of 1
    // keeps a very small control from standing still.
    const int step = std::max(1, size / m_nStepDivisor);
    int& offset = horizontal ? m_nSlideX : m_nSlideY;
    // A higher index counts the offset up to size, a lower one counts it down to -size. At 400 the
    // backward slide stops when 400 - 400 falls below 1.
    if (m_nSelected > m_nPrevious) {
        offset += step;
        if (offset >= size) StopSlide();
    } else {
        offset -= step;
        if (size + offset < 1) StopSlide();
    }
    // Without a stored update area the selected page's rectangle is redrawn, or the whole control
    // if there is no page.
    CRect area = m_rcUpdate;
    if (area.IsRectEmpty()) {
        const TabItemInfo* tab = GetItemInfo(m_nSelected);
        area = tab && tab->page ? tab->page->GetRect() : m_rect;
    }
    if (m_pParent) m_pParent->OnControlUpdate(area, FALSE, this);
    return TRUE;
}

BOOL MTabCtrl::DrawSubControls(HDC& dc, CRect clip)
{
    const TabItemInfo* from = GetItemInfo(m_nPrevious);
    const TabItemInfo* to = GetItemInfo(m_nSelected);
    if (!m_bRunning || !from || !to || !from->page || !to->page || from->page == to->page)
        return MControl::DrawSubControls(dc, clip);
    {
        // The other visible children are drawn under the lock, leaving out the two pages that
        // DrawSlide paints. The block ends the lock before the slide is drawn.
        MLockGuard lock(m_csControl);
        for (MControl* c : m_controls)
            if (c && c != from->page && c != to->page && c->IsVisible()) c->Draw(dc, clip);
    }
    DrawSlide(dc, clip, from->page, to->page);
    return TRUE;
}

void MTabCtrl::DrawSlide(HDC& dc, CRect, MControl* from, MControl* to)
{
    const CRect r = to->GetRect();
    if (r.IsRectEmpty()) return;
    const bool horizontal = m_eType == TAB_HORIZONTAL;
    const int size = horizontal ? m_rect.Width() : m_rect.Height();
    const int extent = horizontal ? r.Width() : r.Height();
    const int offset = horizontal ? m_nSlideX : m_nSlideY;
    // Scales the offset from the control's size to the page's: 200 of 400 on a page 300 wide gives
    // 150. A backward offset is negative, hence the abs.
    const int shift = size > 0 ? std::clamp(std::abs(offset) * extent / size, 0, extent) : extent;

    // Each page over the background, in window coordinates.
    HDC pictures[2] = {};
    HBITMAP bitmaps[2] = {};
    HGDIOBJ previous[2] = {};
    MControl* pages[2] = {from, to};
    for (int i = 0; i < 2; ++i) {
        pictures[i] = ::CreateCompatibleDC(dc);
        // The bitmap reaches from the window's origin to the page's far corner, so a page can draw
        // at its usual coordinates without any translation.
        bitmaps[i] = ::CreateCompatibleBitmap(dc, r.right, r.bottom);
        previous[i] = SelectObject(pictures[i], bitmaps[i]);
        ::BitBlt(pictures[i], r.left, r.top, r.Width(), r.Height(), dc, r.left, r.top, SRCCOPY);
        const BOOL shown = pages[i]->IsVisible();
        // The old page was already hidden by SyncPages, so it is made visible for the drawing.
        pages[i]->SetControlVisible(TRUE);
        pages[i]->Draw(pictures[i], r);
        // The old page is hidden again; the new one stays shown.
        if (i == 0) pages[i]->SetControlVisible(shown);
    }
    const bool forward = m_nSelected > m_nPrevious;
    auto copy = [&](int x, int y, int w, int h, HDC src, int sx, int sy) {
        // At either end of the slide one of the two pieces has no width or height and is skipped.
        if (w > 0 && h > 0) ::BitBlt(dc, x, y, w, h, src, sx, sy, SRCCOPY);
    };
    if (horizontal) {
        const int h = r.Height();
        // For a page from 0 to 300 and a shift of 100, the old page's columns from 100 on move to
        // the left edge, and the new page's first 100 columns appear at 200. Backward, the old
        // page moves right and the new one enters with its right edge first.
        if (forward) {
            copy(r.left, r.top, r.Width() - shift, h, pictures[0], r.left + shift, r.top);
            copy(r.right - shift, r.top, shift, h, pictures[1], r.left, r.top);
        } else {
            copy(r.left + shift, r.top, r.Width() - shift, h, pictures[0], r.left, r.top);
            copy(r.left, r.top, shift, h, pictures[1], r.right - shift, r.top);
        }
    } else {
        const int w = r.Width();
        if (forward) {
            copy(r.left, r.top, w, r.Height() - shift, pictures[0], r.left, r.top + shift);
            copy(r.left, r.bottom - shift, w, shift, pictures[1], r.left, r.top);
        } else {
            copy(r.left, r.top + shift, w, r.Height() - shift, pictures[0], r.left, r.top);
            copy(r.left, r.top, w, shift, pictures[1], r.left, r.bottom - shift);
        }
    }
    for (int i = 0; i < 2; ++i) {
        // A bitmap cannot be deleted while it is selected into a device context, so the original
        // one goes back first.
        SelectObject(pictures[i], previous[i]);
        DeleteObject(bitmaps[i]);
        DeleteDC(pictures[i]);
    }
}

// ---- the strip ----

void MTabCtrl::DrawControl(HDC& dc, CRect)
{
    const bool horizontal = m_eType == TAB_HORIZONTAL;
    // One band per look: a row of the strip's height, or a column of its width.
    const int bandW = horizontal ? m_rect.Width() : m_nLeftPadding + m_nVTabWidth;
    const int bandH = horizontal ? m_nTabHeight : m_rect.Height();
    if (bandW <= 0 || bandH <= 0) return;
    // Horizontal bands are stacked from top to bottom, vertical ones stand side by side.
    auto bandOrigin = [&](int look) { return horizontal ? CPoint(0, look * bandH) : CPoint(look * bandW, 0); };
    if (!m_bUpdate || !m_hMemDC) {
        UpdateMemDC(dc, horizontal ? bandW : kLooks * bandW, horizontal ? kLooks * bandH : bandH);
        Gdiplus::Graphics g(m_hMemDC);
        for (int look = 0; look < kLooks; ++look) {
            const CPoint o = bandOrigin(look);
            ::BitBlt(m_hMemDC, o.x, o.y, bandW, bandH, dc, m_rect.left, m_rect.top, SRCCOPY);
            for (const TabItemInfo& tab : m_items) {
                if (!tab.visible || !tab.image || tab.frameWidth <= 0) continue;
                // A horizontal strip has two looks: the second for hover and selection.
                int frame = horizontal ? (look == 1 ? 1 : 0) : look;
                // An image with fewer states repeats its last frame for the missing looks.
                frame = std::min(frame, tab.states - 1);
                // Centres the frame in the tab: 30 in 80 leaves 25 on the left. Subtracting the
                // control's left turns window coordinates into band coordinates.
                const int x = o.x + tab.rect.left - m_rect.left + (tab.rect.Width() - tab.frameWidth) / 2;
                const int y = horizontal ? o.y + m_nTopPadding + 10
                                         : o.y + tab.rect.top - m_rect.top + (tab.rect.Height() - tab.imageHeight) / 2;
                g.DrawImage(tab.image, Gdiplus::Rect(x, y, tab.frameWidth, tab.imageHeight), frame * tab.frameWidth, 0,
                            tab.frameWidth, tab.imageHeight, Gdiplus::UnitPixel);
            }
        }
    }
    ::BitBlt(dc, m_rect.left, m_rect.top, bandW, bandH, m_hMemDC, 0, 0, SRCCOPY);
    // The hovered tab, then the selected one (the second look on a
    // horizontal strip, the second and third on a vertical one).
    const std::pair<int, int> shown[] = {{m_nHovered, 1}, {m_nSelected, horizontal ? 1 : 2}};
    // The selected tab comes second, so its look wins when it is also hovered. An index of -1
    // yields no tab and is skipped.
    for (const auto& [index, look] : shown) {
        const TabItemInfo* tab = GetItemInfo(index);
        if (!tab || !tab->visible) continue;
        const CPoint o = bandOrigin(look);
        const CRect t = tab->rect;
        ::BitBlt(dc, t.left, horizontal ? m_rect.top : t.top, t.Width(), horizontal ? bandH : t.Height(), m_hMemDC,
                 o.x + t.left - m_rect.left, o.y + (horizontal ? 0 : t.top - m_rect.top), SRCCOPY);
    }
}

/*
 * Forms the base of controls that have no window of their own: a tree whose nodes draw into the
 * window's DC and get their input routed down from it. The mouse handlers adjust the point, prefer
 * the child kept in m_pActiveChild and otherwise call the control's own OnControl hooks. Repaint
 * requests travel the other way, up through m_pParent. Locks guard the child lists, and loops that
 * call input handlers walk a snapshot and check that each child is still listed. Children are
 * unlinked first and deleted after the lock is released.
 */
#include "MControl.h"

#include <algorithm>
#include <cwchar>

#include "MLockGuard.h"
#include "PaintManager.h"

namespace {

// A cached image: a memory DC holding a compatible bitmap.
void FreeImage(HDC& dc, HBITMAP& bitmap, HGDIOBJ old)
{
    if (dc) {
        // GDI doesn't delete a bitmap that is still selected into a DC, so the old one goes back
        // first.
        SelectObject(dc, old);
        DeleteDC(dc);
    }
    if (bitmap) DeleteObject(bitmap);
    dc = nullptr;
    bitmap = nullptr;
}

void MakeImage(HDC ref, int width, int height, HDC& dc, HBITMAP& bitmap, HGDIOBJ& old)
{
    dc = CreateCompatibleDC(ref);
    // Made from ref and not from the new DC: a fresh memory DC holds a monochrome bitmap, and one
    // compatible with it would be monochrome too.
    bitmap = CreateCompatibleBitmap(ref, width, height);
    old = SelectObject(dc, bitmap);
}

} // namespace

// These tables let one routing function serve both buttons. The first row holds the handlers
// called on a child, the second the control's own hooks, in the order down, up, double click.
const MControl::ButtonRoutes MControl::kLeftButton = {
    &MControl::OnLButtonDown,        &MControl::OnLButtonUp,        &MControl::OnLButtonDblClk,
    &MControl::OnControlLButtonDown, &MControl::OnControlLButtonUp, &MControl::OnControlLButtonDblClk,
};
const MControl::ButtonRoutes MControl::kRightButton = {
    &MControl::OnRButtonDown,        &MControl::OnRButtonUp,        &MControl::OnRButtonDblClk,
    &MControl::OnControlRButtonDown, &MControl::OnControlRButtonUp, &MControl::OnControlRButtonDblClk,
};

MControl::MControl(MObject* parent, UINT id, CRect rect, BOOL visible, BOOL enabled, BOOL response)
    : m_pParent(parent), m_pManager(nullptr), m_nID(id), m_rect(rect), m_bVisible(visible),
      m_bEnabled(enabled), m_bDragDrop(FALSE), m_bResponse(response), m_bTabStop(FALSE),
      m_bDblClk(FALSE), m_bPressed(FALSE), m_bFocused(FALSE), m_nHotKey(0), m_nHotKeyModifier(0),
      m_bUpdate(FALSE), m_bAnimate(FALSE), m_bRunTimer(FALSE), m_bRunning(FALSE),
      m_pActiveChild(nullptr), m_nMemWidth(0), m_nMemHeight(0), m_hMemDC(nullptr),
      m_hMemBitmap(nullptr), m_hMemOldBitmap(nullptr), m_nAniWidth(0), m_nAniHeight(0),
      m_hAniDC(nullptr), m_hAniBitmap(nullptr), m_hAniOldBitmap(nullptr), m_hCursor(nullptr)
{
}

void MControl::operator delete(MControl* control, std::destroying_delete_t)
{
    // The storage of the whole object, found while its type is still known.
    void* storage = dynamic_cast<void*>(control);
    // A destroying delete gets the object before any destructor has run, so the manager lets go of
    // a control that is still whole. The destructor then has to be called by hand before the
    // storage is freed.
    if (control->m_pManager) control->m_pManager->DetachControl(control, true);
    control->~MControl();
    ::operator delete(storage);
}

MControl::~MControl()
{
    // A control that was not made with new (and so never went through the
    // deleting operator) still must not be left in the manager's hover,
    // focus, caret, timer or tick references.
    if (m_pManager) m_pManager->DetachControl(this, false);
    RemoveAllControl();
    FreeImage(m_hMemDC, m_hMemBitmap, m_hMemOldBitmap);
    FreeImage(m_hAniDC, m_hAniBitmap, m_hAniOldBitmap);
}

const wchar_t* MControl::GetClassNameW() { return L"KXControl"; }

void MControl::InitControl(PaintManager*) {}

BOOL MControl::PtInRect(CPoint pt)
{
    // A hidden control is never hit, so it drops out of hover and press routing.
    if (!m_bVisible) return FALSE;
    return m_rect.PtInRect(pt) ? TRUE : FALSE;
}

BOOL MControl::DrawSubControls(HDC& dc, CRect clip)
{
    // The lock is held while the children draw, so a child's Draw must not wait for another thread
    // that needs this list.
    MLockGuard lock(m_csControl);
    for (MControl* c : m_controls)
        if (c && c->m_bVisible) c->Draw(dc, clip);
    return TRUE;
}

BOOL MControl::IsDraw(CPoint) { return FALSE; }

void MControl::SetUpdate(BOOL update, DWORD colour)
{
    // RenderCells reads m_bUpdate to see whether its cached picture still holds, so FALSE forces a
    // new one. Children that don't overlap this control keep their flag.
    m_bUpdate = update;
    for (MControl* c : m_controls)
        if (c && !(c->m_rect & m_rect).IsRectEmpty()) c->SetUpdate(update, colour);
}

BOOL MControl::SetControlFocus(BOOL focus)
{
    // Only the loss of focus is passed down here. A child's handler may remove a sibling, hence
    // the snapshot and the check.
    if (!focus) {
        for (MControl* c : Snapshot(m_controls, m_csControl))
            if (Contains(m_controls, m_csControl, c)) c->SetControlFocus(FALSE);
    }
    return FALSE;
}

void MControl::InitUI(CRect) {}
BOOL MControl::OnMousePointChange(CPoint&) { return FALSE; }
// The whole control responds by default; an override can exclude points, which then get neither
// hover priority nor a tooltip.
BOOL MControl::OnCheckMouseResponse(UINT, CPoint) { return TRUE; }
LRESULT MControl::OnWindowMessage(UINT, WPARAM, LPARAM) { return 0; }
LRESULT MControl::OnMessage(UINT, UINT, WPARAM, LPARAM) { return 0; }
// Only stores the value; SetRect calls it and then asks for the repaint. The visible and enabled
// setters below are split in the same way.
void MControl::SetControlRect(CRect rect) { m_rect = rect; }
void MControl::SetControlVisible(BOOL visible) { m_bVisible = visible; }
void MControl::SetControlWndVisible(BOOL) {}
void MControl::SetControlEnabled(BOOL enabled) { m_bEnabled = enabled; }
BOOL MControl::OnControlTimer() { return FALSE; }
HBITMAP MControl::GetControlDropBitmap() { return nullptr; }
BOOL MControl::OnControlMouseMove(UINT, CPoint) { return FALSE; }

BOOL MControl::OnControlSetCursor(UINT, CPoint pt)
{
    if (!m_hCursor || !m_rect.PtInRect(pt)) return FALSE;
    // The window shows the deepest control's cursor, and only when it changes.
    if (m_pManager)
        m_pManager->SetPointerCursor(m_hCursor);
    else
        ::SetCursor(m_hCursor);
    return TRUE;
}

BOOL MControl::OnControlLButtonDown(UINT, CPoint) { return FALSE; }
BOOL MControl::OnControlLButtonUp(UINT, CPoint) { return FALSE; }
BOOL MControl::OnControlLButtonDblClk(UINT, CPoint) { return FALSE; }
// FALSE lets OnScroll go on to the children.
BOOL MControl::OnControlScroll(int, UINT, CPoint) { return FALSE; }
BOOL MControl::OnControlRButtonDown(UINT, CPoint) { return FALSE; }
BOOL MControl::OnControlRButtonUp(UINT, CPoint) { return FALSE; }
BOOL MControl::OnControlRButtonDblClk(UINT, CPoint) { return FALSE; }

BOOL MControl::OnControlKeyDown(UINT key, UINT, UINT modifiers)
{
    // The modifiers must match exactly: a hot key of Ctrl+S doesn't answer Ctrl+Shift+S. A hot key
    // of 0 means that none is set.
    return (m_nHotKey != 0 && m_nHotKey == key && m_nHotKeyModifier == modifiers) ? TRUE : FALSE;
}

void MControl::OnPositionChange() {}

void MControl::InvalidateRect(const RECT*, BOOL erase)
{
    // The manager invalidates the whole client area of a layered window, and
    // hands a request from the multimedia-timer thread to the UI thread.
    if (m_pManager) m_pManager->InvalidateRect(m_rect, erase);
}

// ---- geometry and state ----

void MControl::SetRect(CRect rect)
{
    CRect both;
    // Both places need painting, or the picture would stay behind at the old one: a move from (0,
    // 0, 10, 10) to (20, 0, 30, 10) updates (0, 0, 30, 10).
    both.UnionRect(m_rect, rect);
    SetControlRect(rect);
    if (m_bVisible && m_pParent) m_pParent->OnControlUpdate(both, TRUE, this);
}

void MControl::SetRect(int x, int y, int width, int height)
{
    SetRect(CRect(x, y, x + width, y + height));
}

void MControl::SetVisible(BOOL visible) { SetVisible(visible, TRUE); }

void MControl::SetVisible(BOOL visible, BOOL repaint)
{
    // BOOL is an int, so both sides are negated: 1 and 5 both mean visible and must not count as a
    // change.
    if (!visible == !m_bVisible) return;
    SetControlVisible(visible);
    // The parent is told when the control is hidden too, as what lies behind it has to be painted
    // again.
    if (repaint && m_pParent) m_pParent->OnControlUpdate(m_rect, TRUE, this);
}

void MControl::SetEnabled(BOOL enabled)
{
    if (!enabled == !m_bEnabled) return;
    SetControlEnabled(enabled);
    if (m_bVisible && m_pParent) m_pParent->OnControlUpdate(m_rect, TRUE, this);
}

void MControl::SetManager(PaintManager* manager)
{
    m_pManager = manager;
    // The manager is stored first, so that an InitControl override can already use m_pManager.
    InitControl(manager);
}

BOOL MControl::IsParentVisible()
{
    // A control without a parent counts as not shown. Otherwise the walk goes up until a dialog or
    // another window answers TRUE or a hidden control answers FALSE.
    if (!m_pParent) return FALSE;
    if (m_pParent->IsClass(L"MDialog")) return TRUE;
    // A parent that is not a control is a window (popup, menu): the walk ends.
    MControl* parent = dynamic_cast<MControl*>(m_pParent);
    if (!parent) return TRUE;
    return (parent->m_bVisible && parent->IsParentVisible()) ? TRUE : FALSE;
}

BOOL MControl::IsFocusControl()
{
    return (m_pManager && m_pManager->GetFocusControl() == this) ? TRUE : FALSE;
}

MControl* MControl::GetFocusControl(MControl*) { return nullptr; }
MControl* MControl::GetNextFocusableControl(MControl*) { return nullptr; }
MControl* MControl::GetPrevFocusableControl(MControl*) { return nullptr; }

// ---- the tree ----

MControl* MControl::FindById(const std::vector<MControl*>& list, UINT id)
{
    // The search is depth first: a child's whole subtree comes before its next sibling, so with
    // duplicate ids the first in that order wins.
    for (MControl* c : list) {
        if (!c) continue;
        if (c->m_nID == id) return c;
        if (MControl* found = c->GetControl(id)) return found;
    }
    return nullptr;
}

MControl* MControl::GetControl(UINT id)
{
    // The areas are searched only when the id is nowhere among the controls and their descendants.
    if (MControl* found = FindById(m_controls, id)) return found;
    return FindById(m_areas, id);
}

int MControl::RemoveControl(MControl* child)
{
    if (!child) return 0;
    // The focus is taken away while the child is still in the tree and whole.
    if (m_pManager && m_pManager->GetFocusControl() == child) child->SetControlFocus(FALSE);
    std::vector<MControl*> removed;
    {
        // The child is only unlinked under the lock and deleted after it is released, for the
        // reason given in RemoveAllControl. A pointer that isn't in the list is left alone.
        MLockGuard lock(m_csControl);
        for (auto it = m_controls.begin(); it != m_controls.end(); ++it) {
            if (*it == child) {
                removed.push_back(child);
                m_controls.erase(it);
                break;
            }
        }
    }
    DeleteChildren(removed);
    return 0;
}

void MControl::RemoveAllControl()
{
    // The lists are emptied under their locks and the children deleted after:
    // a child's teardown waits for a multimedia tick in flight, and that tick
    // may itself be waiting for one of these locks.
    std::vector<MControl*> areas;
    std::vector<MControl*> controls;
    {
        MLockGuard lock(m_csArea);
        areas.swap(m_areas);
    }
    DeleteChildren(areas);
    {
        MLockGuard lock(m_csControl);
        // After the swap the member list is empty, so whatever a child's teardown calls finds none
        // of its siblings here.
        controls.swap(m_controls);
    }
    DeleteChildren(controls);
}

void MControl::DeleteChildren(std::vector<MControl*>& children)
{
    for (MControl* c : children) {
        if (!c) continue;
        // The active child is a plain reference; left in place, it would send the next mouse event
        // to a deleted object.
        if (m_pActiveChild == c) m_pActiveChild = nullptr;
        // A child made before its parent was attached has no manager of its
        // own; the parent's still keeps it off the tick.
        if (PaintManager* manager = c->m_pManager ? c->m_pManager : m_pManager)
            manager->Retire(c);
        else
            delete c;
    }
    children.clear();
}

// Copies the list so that handlers can run without the lock. The copy keeps no child alive, so
// callers ask Contains about each pointer before they use it.
std::vector<MControl*> MControl::Snapshot(const std::vector<MControl*>& list, MCriticalSection& lock)
{
    MLockGuard guard(lock);
    return list;
}

// Compares addresses without following the pointer, so it can be asked about a child that is
// already deleted.
bool MControl::Contains(const std::vector<MControl*>& list, MCriticalSection& lock, const MControl* control)
{
    if (!control) return false;
    MLockGuard guard(lock);
    return std::find(list.begin(), list.end(), control) != list.end();
}

// ---- notifications and repainting ----

LRESULT MControl::SendMessageW(UINT code, WPARAM wParam, LPARAM lParam)
{
    // Goes straight to the parent with this control's id and not through the Win32 function of
    // that name; without a parent the answer is 0.
    return m_pParent ? m_pParent->OnBaseMessage(m_nID, code, wParam, lParam) : 0;
}

void MControl::UpdateControl(BOOL erase, BOOL force)
{
    UpdateControl(m_rect, erase, force);
}

void MControl::UpdateControl(CRect rect, BOOL erase, BOOL force)
{
    // With force, even a hidden control can have its area painted again.
    if ((m_bVisible || force) && m_pParent) m_pParent->OnControlUpdate(rect, erase, this);
}

void MControl::UpdateAControl(BOOL flag, BOOL force)
{
    if (!(m_bVisible || force)) return;
    // The flag is stored inverted: TRUE clears m_bAnimate, which UpdateAnimateDC sets again when
    // it makes a new picture.
    m_bAnimate = flag ? FALSE : TRUE;
    if (m_pParent) m_pParent->OnControlUpdate(m_rect, FALSE, this);
}

void MControl::UpdateMemDC(HDC& dc, int width, int height)
{
    // This marks the cache as current before anything is drawn in it, so the caller has to render
    // right afterwards.
    m_bUpdate = TRUE;
    // At an unchanged size the bitmap is kept, together with its old contents.
    if (m_hMemDC && width == m_nMemWidth && height == m_nMemHeight) return;
    FreeImage(m_hMemDC, m_hMemBitmap, m_hMemOldBitmap);
    m_nMemWidth = width;
    m_nMemHeight = height;
    MakeImage(dc, width, height, m_hMemDC, m_hMemBitmap, m_hMemOldBitmap);
}

void MControl::UpdateAnimateDC(HDC& dc, int width, int height)
{
    m_bAnimate = TRUE;
    m_nAniWidth = width;
    m_nAniHeight = height;
    // Unlike UpdateMemDC, this makes a new bitmap on every call, even at the same size.
    FreeImage(m_hAniDC, m_hAniBitmap, m_hAniOldBitmap);
    MakeImage(dc, width, height, m_hAniDC, m_hAniBitmap, m_hAniOldBitmap);
}

// Draws the looks of a control side by side or stacked into one bitmap, so that changing the look
// costs only a copy. For a control of 50 x 20 and three cells, Stacked makes a bitmap of 50 x 60
// with cells at y = 0, 20 and 40; the other layout makes 150 x 20 with cells at x = 0, 50 and 100.
// False means there is nothing to show.
bool MControl::RenderCells(HDC& dc, int count, Cells layout,
                               const std::function<void(HDC cells, int width, int height)>& render)
{
    const int width = m_rect.Width();
    const int height = m_rect.Height();
    if (width <= 0 || height <= 0 || count < 1) return false;
    // The size isn't compared here, so after a resize m_bUpdate has to be cleared before the
    // picture is made anew.
    if (m_bUpdate && m_hMemDC) return true;
    const bool stacked = layout == Cells::Stacked;
    UpdateMemDC(dc, stacked ? width : count * width, stacked ? count * height : height);
    // Each cell starts as a copy of what dc holds under the control, so render can leave parts
    // transparent. That background stays in the cache until the next rendering.
    for (int i = 0; i < count; ++i)
        ::BitBlt(m_hMemDC, stacked ? 0 : i * width, stacked ? i * height : 0, width, height, dc, m_rect.left,
                 m_rect.top, SRCCOPY);
    render(m_hMemDC, width, height);
    return true;
}

// The index counts from 0 and must stay below the rendered count, as it is turned straight into an
// offset: index 2 at a height of 20 reads from y = 40.
void MControl::ShowCell(HDC& dc, int index, Cells layout)
{
    if (!m_hMemDC) return;
    const int width = m_rect.Width();
    const int height = m_rect.Height();
    const bool stacked = layout == Cells::Stacked;
    ::BitBlt(dc, m_rect.left, m_rect.top, width, height, m_hMemDC, stacked ? 0 : index * width,
             stacked ? index * height : 0, SRCCOPY);
}

void MControl::DrawCells(HDC& dc, int count, Cells layout, int index,
                             const std::function<void(HDC cells, int width, int height)>& render)
{
    if (RenderCells(dc, count, layout, render)) ShowCell(dc, index, layout);
}

void MControl::Draw(HDC& dc, CRect clip)
{
    // A control outside the clip skips its children as well, so they should lie within its
    // rectangle.
    if (!m_bVisible || (m_rect & clip).IsRectEmpty()) return;
    {
        // The areas come first and so lie under the control's own picture, where RenderCells can
        // copy them as background; the children come last and lie on top.
        MLockGuard lock(m_csArea);
        for (MControl* a : m_areas)
            if (a && !(a->m_rect & m_rect).IsRectEmpty()) a->Draw(dc, clip);
    }
    DrawControl(dc, clip);
    DrawSubControls(dc, clip);
}

// ---- input routing ----

CPoint MControl::ChildPoint(const MControl* child, CPoint incoming, CPoint moved)
{
    // Children with id 1 or 2 get the point as it came in, the others the one changed by
    // OnMousePointChange.
    return (child->m_nID == 1 || child->m_nID == 2) ? incoming : moved;
}

bool MControl::TakesPointer(CPoint pt, CPoint& moved)
{
    if (!m_bVisible || !m_bResponse) return false;
    // Starts as a copy, so without an override of OnMousePointChange both points are equal.
    moved = pt;
    OnMousePointChange(moved);
    return true;
}

BOOL MControl::OnMouseMove(UINT flags, CPoint pt)
{
    PaintManager::RoutingScope routing(m_pManager);
    CPoint moved;
    if (!TakesPointer(pt, moved)) return FALSE;

    if (MControl* active = m_pActiveChild) {
        CPoint cp = ChildPoint(active, pt, moved);
        // While the pointer stays on the active child, the move goes to that child alone. A press
        // inside this control does the same, so a drag goes on outside the child's rectangle.
        if ((active->PtInRect(cp) && active->OnCheckMouseResponse(flags, cp)) || m_bPressed)
            return active->OnMouseMove(flags, cp) ? TRUE : FALSE;
    }
    // Hover is worked out anew below. The old child is remembered so that leaving it also returns
    // TRUE.
    MControl* previous = m_pActiveChild;
    m_pActiveChild = nullptr;

    // Comparing the id keeps the same tooltip from being set again on every move.
    if (!m_strTooltip.IsEmpty() && PtInRect(moved) && OnCheckMouseResponse(flags, moved) && m_pManager &&
        m_pManager->GetTooltipCtrlID() != static_cast<int>(m_nID)) {
        m_pManager->SetTooltip(m_strTooltip, m_rect);
        m_pManager->SetTooltipCtrlID(static_cast<int>(m_nID));
    }

    // Runs before the children get the move, so a child with a cursor of its own sets it later and
    // wins.
    OnControlSetCursor(flags, moved);
    BOOL result = OnControlMouseMove(flags, moved);
    // Pressed without an active child means the press landed on this control itself, so its
    // children don't see the drag.
    if (m_bPressed) return result;

    // All listed children get the move, not just the one under the pointer, so a child that was
    // left sees a point outside its rectangle and can drop its hover look. Of overlapping children
    // that accept the move, the last becomes active.
    for (MControl* c : Snapshot(m_controls, m_csControl)) {
        if (!Contains(m_controls, m_csControl, c)) continue;
        const CPoint cp = ChildPoint(c, pt, moved);
        if (c->OnMouseMove(flags, cp)) {
            result = TRUE;
            // Unless its handler took it out of the list.
            if (c->PtInRect(cp) && Contains(m_controls, m_csControl, c)) m_pActiveChild = c;
        }
    }
    // The handler of a later child may have removed the one noted earlier in the loop.
    if (m_pActiveChild && !Contains(m_controls, m_csControl, m_pActiveChild)) m_pActiveChild = nullptr;
    return (previous || m_pActiveChild) ? TRUE : result;
}

BOOL MControl::RoutePress(UINT flags, CPoint pt, const ButtonRoutes& button)
{
    PaintManager::RoutingScope routing(m_pManager);
    CPoint moved;
    if (!TakesPointer(pt, moved)) return FALSE;
    // OnMouseMove reads this flag to hold on to the active child; RouteRelease clears it.
    m_bPressed = m_rect.PtInRect(moved) ? TRUE : FALSE;
    {
        MLockGuard lock(m_csControl);
        // There is no break, so of overlapping children the last in the list, which is also drawn
        // on top, takes the press. If none fits, the child from the last move stays active.
        for (MControl* c : m_controls) {
            if (c && c->PtInRect(ChildPoint(c, pt, moved)) && c->m_bVisible && c->m_bEnabled && c->m_bResponse)
                m_pActiveChild = c;
        }
    }
    // Each level with an active child returns here, so only the deepest control on the path takes
    // the focus and runs its own hook.
    if (MControl* active = m_pActiveChild) return (active->*button.down)(flags, ChildPoint(active, pt, moved));
    if (m_pManager && m_pManager->GetFocusControl() != this) m_pManager->SetFocusControl(this);
    return (this->*button.ownDown)(flags, moved);
}

BOOL MControl::RouteRelease(UINT flags, CPoint pt, const ButtonRoutes& button)
{
    PaintManager::RoutingScope routing(m_pManager);
    CPoint moved;
    if (!TakesPointer(pt, moved)) return FALSE;
    m_bPressed = FALSE;
    // During the press OnMouseMove left the active child alone, so the release reaches it even
    // when the pointer is outside its rectangle.
    if (MControl* active = m_pActiveChild) return (active->*button.up)(flags, ChildPoint(active, pt, moved));
    return (this->*button.ownUp)(flags, moved);
}

BOOL MControl::RouteDblClk(UINT flags, CPoint pt, const ButtonRoutes& button)
{
    PaintManager::RoutingScope routing(m_pManager);
    CPoint moved;
    if (!TakesPointer(pt, moved)) return FALSE;
    m_bPressed = FALSE;
    if (MControl* active = m_pActiveChild) {
        CPoint cp = ChildPoint(active, pt, moved);
        if ((active->*button.dblClk)(flags, cp)) return TRUE;
        return active->m_bDblClk ? FALSE : (active->*button.down)(flags, cp);
    }
    // Windows sends a double click in place of the second button-down. With m_bDblClk off it is
    // handled as a press, so two quick clicks count as two.
    return m_bDblClk ? (this->*button.ownDblClk)(flags, moved) : (this->*button.ownDown)(flags, moved);
}

BOOL MControl::OnLButtonDown(UINT flags, CPoint pt) { return RoutePress(flags, pt, kLeftButton); }
BOOL MControl::OnRButtonDown(UINT flags, CPoint pt) { return RoutePress(flags, pt, kRightButton); }
BOOL MControl::OnLButtonUp(UINT flags, CPoint pt) { return RouteRelease(flags, pt, kLeftButton); }
BOOL MControl::OnRButtonUp(UINT flags, CPoint pt) { return RouteRelease(flags, pt, kRightButton); }
BOOL MControl::OnLButtonDblClk(UINT flags, CPoint pt) { return RouteDblClk(flags, pt, kLeftButton); }
BOOL MControl::OnRButtonDblClk(UINT flags, CPoint pt) { return RouteDblClk(flags, pt, kRightButton); }

BOOL MControl::OnScroll(int notches, UINT direction, CPoint pt)
{
    // Scrolling needs m_bEnabled too, which TakesPointer doesn't ask for.
    if (!m_bVisible || !m_bResponse || !m_bEnabled) return FALSE;
    PaintManager::RoutingScope routing(m_pManager);
    // A child under the pointer has the final say: its FALSE is returned without asking this
    // control.
    if (MControl* active = m_pActiveChild) {
        if (active->PtInRect(pt) && active->OnCheckMouseResponse(direction, pt))
            return active->OnScroll(notches, direction, pt);
    }
    if (!PtInRect(pt)) return FALSE;
    // The control's own hook comes before the children, which are asked only when it returns
    // FALSE.
    if (OnControlScroll(notches, direction, pt)) return TRUE;
    for (MControl* c : Snapshot(m_controls, m_csControl))
        if (Contains(m_controls, m_csControl, c) && c->PtInRect(pt) && c->OnScroll(notches, direction, pt))
            return TRUE;
    return FALSE;
}

BOOL MControl::OnKeyDown(UINT key, UINT repeat, UINT modifiers)
{
    if (!m_bVisible || !m_bResponse) return FALSE;
    PaintManager::RoutingScope routing(m_pManager);
    // A focused child takes this control's place.
    MControl* target = this;
    {
        MLockGuard lock(m_csControl);
        for (MControl* c : m_controls) {
            if (c && c->m_bFocused) {
                target = c;
                break;
            }
        }
    }
    // When the focused child is hidden, the key is offered to nobody else at this level.
    if (target != this && !target->m_bVisible) return FALSE;
    // The order is the active child, the target's own hook and then its children as listed; the
    // first TRUE ends it.
    if (target->m_pActiveChild && target->m_pActiveChild->OnKeyDown(key, repeat, modifiers)) return TRUE;
    if (target->OnControlKeyDown(key, repeat, modifiers)) return TRUE;
    for (MControl* c : Snapshot(target->m_controls, target->m_csControl))
        if (Contains(target->m_controls, target->m_csControl, c) && c->OnKeyDown(key, repeat, modifiers))
            return TRUE;
    return FALSE;
}

BOOL MControl::OnKeyUp(UINT, UINT, UINT) { return FALSE; }

BOOL MControl::OnTimer()
{
    PaintManager::RoutingScope routing(m_pManager);
    BOOL result = OnControlTimer();
    // A child that is hidden or has m_bRunTimer off gets no tick, and nothing below it does
    // either. The loop doesn't stop at the first TRUE, so the other children still get theirs.
    for (MControl* c : Snapshot(m_controls, m_csControl))
        if (Contains(m_controls, m_csControl, c) && c->m_bRunTimer && c->m_bVisible && c->OnTimer()) result = TRUE;
    return result;
}

BOOL MControl::OnFocus(BOOL focus) { return SetControlFocus(focus); }

HBITMAP MControl::GetDropBitmap() { return GetControlDropBitmap(); }

// ---- tooltip, cursor and timers ----

void MControl::SetTooltip(const wchar_t* text) { m_strTooltip = text ? text : L""; }

void MControl::SetTooltip(CString text, CRect rect)
{
    if (!m_pManager) return;
    m_pManager->SetTooltip(text, rect);
    // With the id set, OnMouseMove takes this control's tooltip as showing and doesn't replace the
    // text with m_strTooltip.
    m_pManager->SetTooltipCtrlID(static_cast<int>(m_nID));
}

void MControl::ClearTooltip()
{
    if (!m_pManager) return;
    m_pManager->ClearTooltip();
    // Resetting the id lets the next move over a control with a tooltip text set it again.
    m_pManager->SetTooltipCtrlID(0);
}

void MControl::SetTooltipCtrlID(int) {}
int MControl::GetTooltipCtrlID() { return 0; }

namespace {

// The system cursors that controls show, by name.
const struct
{
    const wchar_t* name;
    LPCWSTR id;
} kCursors[] = {
    {L"arrow", IDC_ARROW}, {L"wait", IDC_WAIT},     {L"cross", IDC_CROSS}, {L"sizewe", IDC_SIZEWE},
    {L"sizens", IDC_SIZENS}, {L"hand", IDC_HAND}, {L"help", IDC_HELP},
};
const size_t kCursorCount = sizeof(kCursors) / sizeof(kCursors[0]);

} // namespace

HCURSOR MControl::StockCursor(LPCWSTR id)
{
    // Loaded once for the process, on first use from any thread.
    static const struct Loaded
    {
        HCURSOR cursors[kCursorCount];
        Loaded()
        {
            for (size_t i = 0; i < kCursorCount; ++i) cursors[i] = LoadCursorW(nullptr, kCursors[i].id);
        }
    } loaded;
    // The ids are numbers cast to pointers and not strings, so they are compared by value and
    // never read.
    for (size_t i = 0; i < kCursorCount; ++i)
        if (kCursors[i].id == id) return loaded.cursors[i];
    // An id outside the table is loaded on each call; system cursors are shared and need no
    // freeing.
    return LoadCursorW(nullptr, id);
}

LRESULT MControl::SetCursorEx(const wchar_t* name)
{
    if (!name) return 0;
    // An unknown name keeps the present cursor. Only m_hCursor changes here; the pointer follows
    // at the next OnControlSetCursor.
    for (const auto& entry : kCursors) {
        if (std::wcscmp(entry.name, name) == 0) {
            m_hCursor = StockCursor(entry.id);
            break;
        }
    }
    return 0;
}

void MControl::SetRunTimer(BOOL run)
{
    // Set before the timer is resumed, so the first tick already finds this control. Switching off
    // only clears the flag.
    m_bRunTimer = run;
    if (run && m_pManager) m_pManager->ResumeMTimer();
}

BOOL MControl::AddMTimer()
{
    if (!m_pManager) return FALSE;
    return m_pManager->AddMTimer(this);
}

// Turns a layout value into a coordinate between start and end. Mode 0 counts pixels from start,
// or back from end with the flag; mode 1 counts from the middle, and mode 2 takes a percentage of
// the span. From 100 to 300, a value of 25 gives 125 or 275 in mode 0, 225 or 175 in mode 1, and
// 150 in mode 2.
int MControl::PositionItem2Value(const KX_POSITION_ITEM& item, int start, int end)
{
    const int v = static_cast<int>(item.value);
    switch (item.mode) {
    case 0:
        return item.flag ? end - v : start + v;
    case 1: {
        const int middle = start + (end - start) / 2;
        return item.flag ? middle - v : middle + v;
    }
    case 2: {
        const int p = start + static_cast<int>(static_cast<float>(end - start) * item.value / 100.0f);
        // Only the upper end is limited: 120 percent gives end, while a negative value lands
        // before start.
        return p > end ? end : p;
    }
    default:
        return 0;
    }
}

/*
 * A container control that scrolls when its children reach beyond its rectangle. SetControlRect
 * measures the children to get a virtual size, sets the two bars' ranges from it and shows or
 * hides them; the bar positions then give the offsets that translate between content and panel
 * coordinates. Mouse points are moved into content coordinates, and children's repaint requests
 * are moved back out before they go to the paint manager. Notifications from children climb
 * through OnBaseMessage and OnMessage to the parent. The bars sit in the same child list as the
 * other controls, under m_csControl.
 */
#include "MPanel.h"

#include <algorithm>

#include "CScrollHorizontal.h"
#include "CScrollVertical.h"
#include "ControlFactory.h"
#include "MLockGuard.h"
#include "PaintManager.h"

MPanel::MPanel(MObject* parent, UINT id, CRect rect, BOOL visible)
    : MControlFont(parent, id, rect, L"", visible, TRUE, TRUE), m_bInitialised(FALSE), m_nVirtualHeight(0),
      m_nVirtualWidth(0), m_pScrollV(nullptr), m_pScrollH(nullptr), m_nScrollWidth(5), m_nOffsetY(0),
      m_bEnableScroll(TRUE)
{
    // Ids 1 and 2 are the ones the control model's routing leaves unscrolled.
    m_pScrollV = new CScrollVertical(this, 1, CRect(-5, 0, 0, 0), TRUE);
    m_pScrollH = new CScrollHorizontal(this, 2, CRect(0, -5, 0, 0), TRUE);
    {
        // As members of the child list the bars are destroyed along with the other children. Being
        // first, they also count as lying below controls added later.
        MLockGuard lock(m_csControl);
        m_controls.push_back(m_pScrollV);
        m_controls.push_back(m_pScrollH);
    }
    m_bDblClk = TRUE;
    // Runs once both bars exist, since it places them along the right and bottom edges. No content
    // has been measured yet, so it also hides them.
    MPanel::SetControlRect(rect);
}

MPanel::~MPanel()
{
    // The bars go with the child list.
    RemoveAllControl();
    // RemoveAllControl has taken the bars with it, so these pointers must not be used by anything
    // that still runs.
    m_pScrollV = nullptr;
    m_pScrollH = nullptr;
}

LRESULT MPanel::OnBaseMessage(UINT id, UINT code, WPARAM wParam, LPARAM lParam)
{
    return OnMessage(id, code, wParam, lParam);
}

LRESULT MPanel::OnMessage(UINT id, UINT code, WPARAM wParam, LPARAM lParam)
{
    return m_pParent ? m_pParent->OnBaseMessage(id, code, wParam, lParam) : 0;
}

// Scales the bar position to the hidden part of the content. With a virtual height of 500, a panel
// height of 200, maxRange 500 and position 250, the offset is 300 * 250 / 500 = 150; at position
// 500 it is 300, which puts the end of the content at the panel's bottom edge. The product is
// formed in 64 bits so that large values do not overflow, and a range of 0 gives 0 instead of a
// division by zero.
int MPanel::VerticalOffset() const
{
    const int m = m_pScrollV ? m_pScrollV->maxRange : 0;
    if (m <= 0) return 0;
    return static_cast<int>(static_cast<long long>(m_nVirtualHeight - m_rect.Height()) *
                            m_pScrollV->currentPos / m);
}

int MPanel::HorizontalOffset() const
{
    const int m = m_pScrollH ? m_pScrollH->maxRange : 0;
    if (m <= 0) return 0;
    return static_cast<int>(static_cast<long long>(m_nVirtualWidth - m_rect.Width()) *
                            m_pScrollH->currentPos / m);
}

LRESULT MPanel::OnControlUpdate(CRect rect, BOOL erase, MControl* child)
{
    if (!child) return 0;
    // A ticking child's request is walked on the UI thread.
    if (m_pManager && m_pManager->DeferUpdate(this, rect, erase, child, m_rect)) return 0;
    if (erase) child->SetUpdate(FALSE, 0);
    CRect area = rect;
    if (m_bInitialised) {
        // Children after the requesting one are drawn above it.
        bool met = false;
        for (MControl* c : m_controls) {
            if (!c) continue;
            if (!met) {
                met = (c == child);
                continue;
            }
            // Siblings are tested against the rectangle as requested, not against the growing
            // area, and ones that merely touch its edge do not count. A child that is not in
            // m_controls never sets met, so no sibling is added for it.
            if (c->IsVisible() && !(c->GetRect() & rect).IsRectEmpty()) {
                area.UnionRect(area, c->GetRect());
                c->SetUpdate(FALSE, 0);
            }
        }
    }
    const bool scrolled = m_nVirtualHeight > m_rect.Height() || m_nVirtualWidth > m_rect.Width();
    const int dy = m_nVirtualHeight > m_rect.Height() ? VerticalOffset() : 0;
    const int dx = m_nVirtualWidth > m_rect.Width() ? HorizontalOffset() : 0;
    // Child rectangles are in content coordinates: with an offset of 150, a child whose top is 400
    // appears at 250.
    area.OffsetRect(-dx, -dy);
    if (scrolled || child == m_pScrollV || child == m_pScrollH) {
        // The content moves with the bars: all of it is shown again.
        area.UnionRect(area, m_rect);
    } else {
        // Content that fits stays in place: only what changed, within the
        // panel, is painted again.
        area &= m_rect;
    }
    if (m_pManager && !area.IsRectEmpty()) m_pManager->InvalidateRect(area, FALSE);
    return 0;
}

// The constructor creates the bars without a manager, so they are given theirs here. From now on
// OnControlUpdate also takes overlapping siblings into account.
void MPanel::InitControl(PaintManager* manager)
{
    m_bInitialised = TRUE;
    if (m_pScrollV) m_pScrollV->SetManager(manager);
    if (m_pScrollH) m_pScrollH->SetManager(manager);
}

// A panel has no look of its own: nothing of it is cached, so nothing of it
// is ever stale.
void MPanel::DrawControl(HDC&, CRect) { m_bUpdate = TRUE; }

BOOL MPanel::DrawSubControls(HDC& dc, CRect clip)
{
    const bool fits = m_nVirtualHeight <= m_rect.Height() && m_nVirtualWidth <= m_rect.Width();
    if (m_bEnableScroll && !fits) return TRUE;
    return MControl::DrawSubControls(dc, clip);
}

// The reverse of the shift in OnControlUpdate: with an offset of 150, a click at y = 250 becomes
// 400, where the child's rectangle lies. TRUE reports that the point was translated.
BOOL MPanel::OnMousePointChange(CPoint& pt)
{
    if (!m_bEnableScroll) return FALSE;
    if (m_nVirtualHeight <= m_rect.Height() && m_nVirtualWidth <= m_rect.Width()) return FALSE;
    pt.x += HorizontalOffset();
    pt.y += VerticalOffset();
    return TRUE;
}

BOOL MPanel::OnCheckMouseResponse(UINT, CPoint) { return TRUE; }

LRESULT MPanel::OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Walks a snapshot and checks that each child is still listed before calling it, because a
    // handler may remove controls. The first nonzero answer ends the walk.
    for (MControl* c : Snapshot(m_controls, m_csControl))
        if (Contains(m_controls, m_csControl, c) && c->OnWindowMessage(msg, wParam, lParam)) return 1;
    return 0;
}

// Ordinary children keep their rectangles and are only measured, so to move the content the caller
// has to move them first. CreateControl does not measure, which means a new child affects the bars
// at the next call of this method.
void MPanel::SetControlRect(CRect rect)
{
    m_rect = rect;
    m_nVirtualHeight = 0;
    m_nVirtualWidth = 0;
    {
        MLockGuard lock(m_csControl);
        for (MControl* c : m_controls) {
            if (!c) continue;
            if (c == m_pScrollV || c == m_pScrollH) {
                CRect place = rect;
                // With a bar width of 5 and a right edge of 300, the vertical bar covers 295 to
                // 300.
                if (c == m_pScrollV)
                    place.left = rect.right - m_nScrollWidth;
                else
                    place.top = rect.bottom - m_nScrollWidth;
                CRect both;
                // Old and new place are joined so that the spot the bar leaves is painted again
                // too.
                both.UnionRect(c->GetRect(), place);
                c->SetControlRect(place);
                if (c->IsVisible()) OnControlUpdate(both, TRUE, c);
                continue;
            }
            const CRect r = c->GetRect();
            // Measured from the panel's own corner: with the panel's top at 100, a child ending at
            // 600 needs a height of 500.
            m_nVirtualHeight = std::max<int>(m_nVirtualHeight, r.bottom - rect.top);
            m_nVirtualWidth = std::max<int>(m_nVirtualWidth, r.right - rect.left);
        }
    }
    auto fit = [this](MScroll* bar, int content, int extent) {
        if (!bar) return;
        const BOOL show = content > extent ? TRUE : FALSE;
        // The negations turn both values into plain true or false, since a BOOL may hold any
        // nonzero value.
        if (!bar->IsVisible() != !show) {
            bar->SetControlVisible(show);
            OnControlUpdate(bar->GetRect(), TRUE, bar);
        }
        bar->SetScrollMaxRange(content);
    };
    fit(m_pScrollV, m_nVirtualHeight, rect.Height());
    fit(m_pScrollH, m_nVirtualWidth, rect.Width());
}

void MPanel::SetControlVisible(BOOL visible)
{
    m_bVisible = visible;
    SetControlWndVisible(visible);
}

void MPanel::SetControlWndVisible(BOOL) {}

void MPanel::SetControlEnabled(BOOL enabled)
{
    m_bEnabled = enabled;
    for (MControl* c : Snapshot(m_controls, m_csControl)) {
        // Skips children that have been removed meanwhile or already have the wanted state, so
        // only real changes cause a repaint.
        if (!Contains(m_controls, m_csControl, c) || !c->IsEnabled() == !enabled) continue;
        c->SetControlEnabled(enabled);
        if (c->IsVisible())
            if (MObject* parent = c->GetParantObject()) parent->OnControlUpdate(c->GetRect(), TRUE, c);
    }
}

BOOL MPanel::OnControlTimer() { return FALSE; }
BOOL MPanel::OnControlMouseMove(UINT, CPoint) { return FALSE; }
BOOL MPanel::OnControlLButtonDown(UINT, CPoint) { return FALSE; }
BOOL MPanel::OnControlLButtonUp(UINT, CPoint) { return FALSE; }
BOOL MPanel::OnControlLButtonDblClk(UINT, CPoint) { return FALSE; }
BOOL MPanel::OnControlRButtonDown(UINT, CPoint) { return FALSE; }
BOOL MPanel::OnControlRButtonUp(UINT, CPoint) { return FALSE; }
BOOL MPanel::OnControlRButtonDblClk(UINT, CPoint) { return FALSE; }
BOOL MPanel::OnControlKeyDown(UINT, UINT, UINT) { return FALSE; }
BOOL MPanel::OnControlKeyUp(UINT, UINT, UINT) { return FALSE; }

// Direction 1 moves down by rowStep, and any other value moves up. The result is clamped: from 490
// with a step of 20 and a range of 500 it stops at 500. At the end of the range nothing is
// repainted, yet TRUE is still returned.
BOOL MPanel::OnControlScroll(int, UINT direction, CPoint)
{
    if (!m_bEnableScroll || !m_pScrollV || m_nVirtualHeight < m_rect.Height()) return FALSE;
    MScroll* bar = m_pScrollV;
    const int old = bar->currentPos;
    int pos = direction == 1 ? old + bar->rowStep : old - bar->rowStep;
    if (pos < 0) pos = 0;
    if (pos > bar->maxRange) pos = bar->maxRange;
    bar->SetScrollCurrentPos(pos);
    if (bar->currentPos != old) {
        if (m_bVisible && m_pParent) m_pParent->OnControlUpdate(m_rect, TRUE, this);
        if (bar->IsVisible()) OnControlUpdate(bar->GetRect(), TRUE, bar);
    }
    // The paint manager calls once per notch.
    return TRUE;
}

MControl* MPanel::GetScrollVertical() const { return m_pScrollV; }

MControl* MPanel::GetScrollHorizontal() const { return m_pScrollH; }

MControl* MPanel::CreateArea(const wchar_t* className, UINT id, CRect rect, const wchar_t* title, BOOL visible,
                             BOOL enabled)
{
    return CreateControl(0, this, className, id, rect, title, visible, enabled);
}

MControl* MPanel::CreateControl(const wchar_t* className, UINT id, CRect rect, const wchar_t* title,
                                BOOL visible, BOOL enabled)
{
    return CreateControl(1, this, className, id, rect, title, visible, enabled);
}

// The list number decides where the control goes: 0 for m_areas, 1 for m_controls. Any other
// number creates the control without listing it, leaving the caller with the only pointer from
// here. Null comes back when the factory makes nothing.
MControl* MPanel::CreateControl(UINT list, MObject* parent, const wchar_t* className, UINT id, CRect rect,
                                const wchar_t* title, BOOL visible, BOOL enabled)
{
    MControl* control =
        NewControlByName(ControlTable::Panel, className, parent, id, rect, title, visible, enabled);
    if (!control) return nullptr;
    // A panel built before it is attached makes detached children.
    if (m_pManager) control->SetManager(m_pManager);
    if (list == 0) {
        MLockGuard lock(m_csArea);
        m_areas.push_back(control);
    } else if (list == 1) {
        MLockGuard lock(m_csControl);
        m_controls.push_back(control);
    }
    return control;
}

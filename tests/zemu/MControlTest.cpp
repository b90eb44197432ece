// The object and control model: class names, the tree, repaint requests,
// notifications, routing inside a control, timers and the cached image.

#include <gtest/gtest.h>

#include "CArea.h"
#include "MControl.h"
#include "MObject.h"
#include "PaintManager.h"
#include "ZemuTestCanvas.h"
#include "ZemuTestControls.h"

using zemutest::Probe;
using zemutest::RecordingParent;

namespace {

// Reports a class name chosen by the test. The pointer is stored without a copy, so the string has
// to outlive the object; the tests pass literals.
class Named : public Probe
{
public:
    Named(const wchar_t* name) : Probe(nullptr, 0, CRect()), m_name(name) {}
    const wchar_t* GetClassNameW() override { return m_name; }

private:
    const wchar_t* m_name;
};

} // namespace

TEST(MObject, IsClassComparesTheClassNameExactly)
{
    MObject bare;
    CArea area(nullptr, 1, CRect(), TRUE, TRUE);
    Named radio(L"RadioButton");
    // The name must match to the character: another case or a trailing space fails, and null or
    // empty text matches nothing here. An override replaces the inherited name, so the
    // "RadioButton" is no longer a "KXControl".
    struct Case
    {
        MObject* object;
        const wchar_t* name;
        BOOL expected;
    } cases[] = {
        {&bare, L"", FALSE},           {&bare, nullptr, FALSE},         {&area, L"KXControl", TRUE},
        {&area, L"kxcontrol", FALSE},  {&area, L"KXControl ", FALSE},   {&radio, L"RadioButton", TRUE},
        {&radio, L"KXControl", FALSE}, {&area, nullptr, FALSE},
    };
    for (const Case& c : cases) EXPECT_EQ(c.object->IsClass(c.name), c.expected) << (c.name ? c.name : L"(null)");
}

namespace {

// A control whose area list can be filled by hand.
struct WithAreas : Probe
{
    using Probe::Probe;
    void AddArea(MControl* area) { m_areas.push_back(area); }
};

} // namespace

TEST(MControl, GetControlSearchesChildrenDepthFirstBeforeAreas)
{
    Probe root(nullptr, 100, CRect(0, 0, 100, 100));
    // Children are allocated with new and never deleted by the tests, because a control deletes
    // the ones in its list when it is destroyed. The root can therefore live on the stack while
    // its children must not.
    auto* child = new Probe(&root, 1, CRect());
    auto* grandchild = new Probe(child, 7, CRect());
    child->GetControls().push_back(grandchild);
    root.GetControls().push_back(child);
    EXPECT_EQ(root.GetControl(7), grandchild);
    EXPECT_EQ(root.GetControl(1), child);
    EXPECT_EQ(root.GetControl(99), nullptr);
    EXPECT_EQ(root.GetControl(100), nullptr);  // the control itself is not searched

    // An area and a child with the same id: the child wins; the area is
    // found when no child has the id.
    WithAreas holder(nullptr, 50, CRect());
    auto* area = new Probe(&holder, 1, CRect());
    auto* areaChild = new Probe(area, 3, CRect());
    area->GetControls().push_back(areaChild);
    holder.AddArea(area);
    auto* second = new Probe(&holder, 1, CRect());
    holder.GetControls().push_back(second);
    EXPECT_EQ(holder.GetControl(1), second);
    // The search also goes down into the children of an area, not just through the areas
    // themselves.
    EXPECT_EQ(holder.GetControl(3), areaChild);
}

TEST(MControl, HitTestExcludesTheRightAndBottomEdgesAndHiddenControls)
{
    // Left and top edges belong to the control, right and bottom do not, so this one covers x 10
    // to 29 and y 20 to 39.
    Probe c(nullptr, 1, CRect(10, 20, 30, 40));
    struct Case
    {
        CPoint pt;
        BOOL inside;
    } cases[] = {{{10, 20}, TRUE}, {{29, 39}, TRUE}, {{30, 20}, FALSE}, {{10, 40}, FALSE}, {{9, 25}, FALSE}};
    for (const Case& k : cases) EXPECT_EQ(c.PtInRect(k.pt), k.inside) << k.pt.x << "," << k.pt.y;
    c.SetVisible(FALSE);
    EXPECT_FALSE(c.PtInRect(CPoint(15, 25)));
    // An empty rectangle is never hit.
    Probe empty(nullptr, 2, CRect(5, 5, 5, 10));
    EXPECT_FALSE(empty.PtInRect(CPoint(5, 5)));
}

TEST(MControl, StateChangesAskTheParentToRepaint)
{
    RecordingParent parent;
    Probe c(&parent, 3, CRect(10, 10, 20, 20));

    c.SetVisible(TRUE);  // unchanged
    EXPECT_TRUE(parent.updates.empty());

    // One request covers both places, so that the area the control leaves is repainted along with
    // the one it moves to.
    c.SetRect(CRect(15, 15, 40, 30));
    ASSERT_EQ(parent.updates.size(), 1u);
    EXPECT_EQ(parent.updates[0].rect, CRect(10, 10, 40, 30));  // the union of old and new
    EXPECT_TRUE(parent.updates[0].erase);
    EXPECT_EQ(parent.updates[0].child, &c);

    c.SetVisible(FALSE);
    ASSERT_EQ(parent.updates.size(), 2u);
    EXPECT_EQ(parent.updates[1].rect, CRect(15, 15, 40, 30));

    // Invisible: the rectangle changes, nothing is requested.
    c.SetRect(10, 20, 30, 40);
    EXPECT_EQ(c.GetRect(), CRect(10, 20, 40, 60));
    c.SetEnabled(FALSE);
    EXPECT_FALSE(c.IsEnabled());
    EXPECT_EQ(parent.updates.size(), 2u);

    c.SetVisible(TRUE, FALSE);  // changed without the repaint
    EXPECT_EQ(parent.updates.size(), 2u);
    // The control is visible again, so a change of the enabled state asks for a repaint, which it
    // did not do while hidden.
    c.SetEnabled(TRUE);
    EXPECT_EQ(parent.updates.size(), 3u);
}

TEST(MControl, NotificationsReachTheParentWithTheControlsId)
{
    RecordingParent parent;
    // The parent's answer is passed back as the result of SendMessageW, so a control can act on
    // it; without a parent the result is 0.
    parent.answer = 1;
    Probe c(&parent, 42, CRect());
    EXPECT_EQ(c.SendMessageW(2, 5, 6), 1);
    ASSERT_EQ(parent.notes.size(), 1u);
    EXPECT_EQ(parent.notes[0].id, 42u);
    EXPECT_EQ(parent.notes[0].code, 2u);
    EXPECT_EQ(parent.notes[0].wParam, 5u);
    EXPECT_EQ(parent.notes[0].lParam, 6);

    Probe orphan(nullptr, 1, CRect());
    EXPECT_EQ(orphan.SendMessageW(2, 0, 0), 0);
}

TEST(MControl, UpdateControlRespectsVisibilityUnlessForced)
{
    RecordingParent parent;
    Probe c(&parent, 1, CRect(0, 0, 5, 5), FALSE);
    // The control is created hidden. A second argument of FALSE respects that and requests
    // nothing; TRUE sends the request all the same.
    c.UpdateControl(TRUE, FALSE);
    EXPECT_TRUE(parent.updates.empty());
    c.UpdateControl(FALSE, TRUE);
    ASSERT_EQ(parent.updates.size(), 1u);
    EXPECT_FALSE(parent.updates[0].erase);
    // UpdateAControl also gets through for the hidden control, and its request carries no erase
    // even though both arguments are TRUE.
    c.UpdateAControl(TRUE, TRUE);
    ASSERT_EQ(parent.updates.size(), 2u);
    EXPECT_FALSE(parent.updates[1].erase);
}

TEST(MControl, PressInsideAChildKeepsRoutingToItUntilRelease)
{
    Probe root(nullptr, 10, CRect(0, 0, 200, 200));
    auto* a = new Probe(&root, 11, CRect(10, 10, 50, 50));
    auto* b = new Probe(&root, 12, CRect(60, 10, 100, 50));
    root.GetControls().push_back(a);
    root.GetControls().push_back(b);

    // The press lands in the first child and is handled there, so the root's own handler does not
    // see it. From here until the release that child is the active one.
    EXPECT_TRUE(root.OnLButtonDown(MK_LBUTTON, CPoint(20, 20)));
    ASSERT_EQ(a->downs.size(), 1u);
    EXPECT_TRUE(root.downs.empty());

    // Outside the child, inside its sibling: the move still goes to the child.
    root.OnMouseMove(MK_LBUTTON, CPoint(70, 20));
    ASSERT_EQ(a->moves.size(), 1u);
    EXPECT_EQ(a->moves[0], CPoint(70, 20));
    EXPECT_TRUE(b->moves.empty());

    root.OnLButtonUp(0, CPoint(70, 20));
    EXPECT_EQ(a->ups.size(), 1u);
    EXPECT_TRUE(b->ups.empty());

    // Released: the next move outside reaches every child.
    root.OnMouseMove(0, CPoint(70, 20));
    EXPECT_EQ(b->moves.size(), 1u);
    EXPECT_EQ(a->moves.size(), 2u);
}

TEST(MControl, DisabledOrHiddenChildIsNotMadeActiveByAPress)
{
    Probe root(nullptr, 10, CRect(0, 0, 200, 200));
    auto* disabled = new Probe(&root, 11, CRect(10, 10, 50, 50), TRUE, FALSE);
    root.GetControls().push_back(disabled);
    // The point is inside the disabled child, but the press passes it over and is handled by the
    // root itself.
    root.OnLButtonDown(0, CPoint(20, 20));
    EXPECT_TRUE(disabled->downs.empty());
    EXPECT_EQ(root.downs.size(), 1u);
}

TEST(MControl, PressWithoutAChildMovesTheManagersFocus)
{
    PaintManager pm;
    Probe first(nullptr, 1, CRect(0, 0, 50, 50));
    Probe second(nullptr, 2, CRect(60, 0, 100, 50));
    first.SetManager(&pm);
    second.SetManager(&pm);

    first.OnLButtonDown(0, CPoint(10, 10));
    EXPECT_EQ(pm.GetFocusControl(), &first);
    EXPECT_TRUE(first.IsFocusControl());
    // Each focus change calls the controls concerned: TRUE for the one that gains the focus, FALSE
    // for the one that loses it. The vector keeps the calls in order, so entry 1 of the first
    // control is its loss to the second.
    ASSERT_EQ(first.focusCalls.size(), 1u);
    EXPECT_TRUE(first.focusCalls[0]);

    second.OnLButtonDown(0, CPoint(70, 10));
    EXPECT_EQ(pm.GetFocusControl(), &second);
    ASSERT_EQ(first.focusCalls.size(), 2u);
    EXPECT_FALSE(first.focusCalls[1]);

    // Pressing the focus control again changes nothing.
    second.OnLButtonDown(0, CPoint(70, 10));
    EXPECT_EQ(second.focusCalls.size(), 1u);
    // The focus is dropped while both controls still exist; the second one would otherwise be
    // destroyed as the manager's focus control.
    pm.SetFocusControl(nullptr);
}

TEST(MControl, DoubleClickIsASecondPressUnlessTheDoubleClickFlagIsSet)
{
    Probe plain(nullptr, 1, CRect(0, 0, 50, 50));
    plain.OnLButtonDown(0, CPoint(5, 5));
    plain.OnLButtonUp(0, CPoint(5, 5));
    plain.OnLButtonDblClk(0, CPoint(5, 5));
    // One press comes from OnLButtonDown and one from the double click, so two quick clicks on a
    // plain control count as two presses.
    EXPECT_EQ(plain.downs.size(), 2u);
    EXPECT_TRUE(plain.dblclks.empty());

    Probe wants(nullptr, 1, CRect(0, 0, 50, 50));
    wants.SetDblClkFlag(TRUE);
    wants.OnLButtonDblClk(0, CPoint(5, 5));
    EXPECT_TRUE(wants.downs.empty());
    EXPECT_EQ(wants.dblclks.size(), 1u);

    // Through a parent: the active child's double click is answered TRUE.
    Probe root(nullptr, 10, CRect(0, 0, 200, 200));
    auto* child = new Probe(&root, 11, CRect(10, 10, 50, 50));
    root.GetControls().push_back(child);
    // The press makes the child active and the release ends that, so the double click has to find
    // the child again by its position. The child then counts two presses and no double click.
    root.OnLButtonDown(0, CPoint(20, 20));
    root.OnLButtonUp(0, CPoint(20, 20));
    root.OnLButtonDblClk(0, CPoint(20, 20));
    EXPECT_EQ(child->downs.size(), 2u);
    EXPECT_TRUE(child->dblclks.empty());
}

TEST(MControl, InvisibleOrUnresponsiveControlsTakeNoInput)
{
    Probe hidden(nullptr, 1, CRect(0, 0, 50, 50), FALSE);
    // The three trailing flags are visible, enabled and responsive; this control is visible and
    // enabled but does not respond to input.
    Probe deaf(nullptr, 2, CRect(0, 0, 50, 50), TRUE, TRUE, FALSE);
    for (Probe* p : {&hidden, &deaf}) {
        EXPECT_FALSE(p->OnLButtonDown(0, CPoint(5, 5)));
        EXPECT_FALSE(p->OnMouseMove(0, CPoint(5, 5)));
        EXPECT_FALSE(p->OnKeyDown('A', 1, 0));
        EXPECT_FALSE(p->OnScroll(1, 1, CPoint(5, 5)));
        EXPECT_TRUE(p->downs.empty());
        EXPECT_TRUE(p->keys.empty());
    }
    Probe disabled(nullptr, 3, CRect(0, 0, 50, 50), TRUE, FALSE);
    // The handler is set to accept the wheel, so the FALSE below shows that a disabled control is
    // turned away before its handler's answer counts.
    disabled.scrollAnswer = TRUE;
    EXPECT_FALSE(disabled.OnScroll(1, 1, CPoint(5, 5)));
}

TEST(MControl, ScrollGoesToTheFirstChildUnderThePointThatTakesIt)
{
    // The three children cover the same area, so their order in the list alone decides who is
    // asked first.
    Probe root(nullptr, 10, CRect(0, 0, 200, 200));
    auto* refuses = new Probe(&root, 11, CRect(0, 0, 100, 100));
    auto* takes = new Probe(&root, 12, CRect(0, 0, 100, 100));
    auto* later = new Probe(&root, 13, CRect(0, 0, 100, 100));
    takes->scrollAnswer = TRUE;
    later->scrollAnswer = TRUE;
    for (Probe* p : {refuses, takes, later}) root.GetControls().push_back(p);

    EXPECT_TRUE(root.OnScroll(1, 1, CPoint(10, 10)));
    // The root declines, then the first child does, and the second accepts, which ends the search:
    // the third is never asked although it would have taken the wheel too.
    EXPECT_EQ(root.scrolls.size(), 1u);  // the control itself first
    EXPECT_EQ(refuses->scrolls.size(), 1u);
    EXPECT_EQ(takes->scrolls, std::vector<int>{101});
    EXPECT_TRUE(later->scrolls.empty());
    // Outside the control: nothing.
    EXPECT_FALSE(root.OnScroll(1, 0, CPoint(300, 10)));
}

TEST(MControl, KeysGoToTheFocusedChildFirst)
{
    Probe root(nullptr, 10, CRect(0, 0, 200, 200));
    auto* plain = new Probe(&root, 11, CRect(0, 0, 10, 10));
    auto* focused = new Probe(&root, 12, CRect(20, 0, 30, 10));
    root.GetControls().push_back(plain);
    root.GetControls().push_back(focused);
    // The focused child is second in the list, so the test would fail if keys went to the first
    // child or in list order.
    focused->SetFocusedFlag(TRUE);
    focused->keyAnswer = TRUE;

    EXPECT_TRUE(root.OnKeyDown('K', 1, 17));
    EXPECT_EQ(focused->keys, std::vector<UINT>{'K'});
    EXPECT_EQ(focused->keyModifiers, std::vector<UINT>{17});
    // The focused child stood in for the root.
    EXPECT_TRUE(root.keys.empty());
    EXPECT_TRUE(plain->keys.empty());

    // A hidden focused child swallows nothing and ends the routing.
    focused->SetVisible(FALSE);
    // The root does not look for another receiver when the focused child is hidden: the key is
    // unhandled and the other child is not asked.
    EXPECT_FALSE(root.OnKeyDown('K', 1, 0));
    EXPECT_TRUE(plain->keys.empty());
}

TEST(MControl, DefaultKeyHandlerMatchesOnlyItsHotKey)
{
    // Probe answers keys with a handler of its own, so a bare subclass is needed here to reach the
    // one in MControl.
    struct Plain : MControl
    {
        Plain() : MControl(nullptr, 1, CRect(0, 0, 5, 5), TRUE, TRUE, TRUE) {}
        void DrawControl(HDC&, CRect) override {}
        void Hot(UINT k, UINT m)
        {
            m_nHotKey = k;
            m_nHotKeyModifier = m;
        }
    } c;
    // Key and modifier are both 0 and still do not match, so a control without a hot key cannot be
    // triggered by a key code of 0.
    EXPECT_FALSE(c.OnKeyDown(0, 1, 0));  // no hot key
    c.Hot('S', 17);
    EXPECT_TRUE(c.OnKeyDown('S', 1, 17));
    // Both parts have to match: the right key with modifier 0 is refused, and so is another key
    // with the right modifier.
    EXPECT_FALSE(c.OnKeyDown('S', 1, 0));
    EXPECT_FALSE(c.OnKeyDown('T', 1, 17));
}

TEST(MControl, TimerRunsChildrenThatAreVisibleAndTimerDriven)
{
    Probe root(nullptr, 10, CRect(0, 0, 200, 200));
    auto* runs = new Probe(&root, 11, CRect());
    auto* idle = new Probe(&root, 12, CRect());
    auto* hidden = new Probe(&root, 13, CRect(), FALSE);
    // The hidden child gets the timer flag too, so that its visibility is the one thing that keeps
    // it from running.
    runs->SetRunTimer(TRUE);
    hidden->SetRunTimer(TRUE);
    for (Probe* p : {runs, idle, hidden}) root.GetControls().push_back(p);

    EXPECT_FALSE(root.OnTimer());
    // The root's own handler runs although its timer flag was never set here; the flag and the
    // visibility are checked for the children.
    EXPECT_EQ(root.ticks, 1);
    EXPECT_EQ(runs->ticks, 1);
    EXPECT_EQ(idle->ticks, 0);
    EXPECT_EQ(hidden->ticks, 0);
    // One child that answers TRUE is enough to make the root's OnTimer answer TRUE.
    runs->timerAnswer = TRUE;
    EXPECT_TRUE(root.OnTimer());
}

TEST(MControl, ParentVisibilityEndsAtTheDialogOrAnotherWindow)
{
    RecordingParent dialog(L"MDialog");
    RecordingParent popup;  // a window whose class name is null
    Probe panel(&dialog, 1, CRect());
    Probe child(&panel, 2, CRect());
    Probe inPopup(&popup, 3, CRect());
    Probe orphan(nullptr, 4, CRect());

    // The walk goes up through the parents. It ends with TRUE at the dialog or at a window of
    // another kind, and with FALSE for a control that has no parent at all.
    EXPECT_TRUE(panel.IsParentVisible());
    EXPECT_TRUE(child.IsParentVisible());
    EXPECT_TRUE(inPopup.IsParentVisible());
    EXPECT_FALSE(orphan.IsParentVisible());
    panel.SetVisible(FALSE);
    // The child's own flag is still TRUE; the answer comes from the hidden panel above it.
    EXPECT_FALSE(child.IsParentVisible());
    EXPECT_TRUE(panel.IsParentVisible());  // its own flag does not count
}

TEST(MControl, PositionItemModes)
{
    Probe c(nullptr, 1, CRect());
    // Mode 0 is a pixel offset from the start, or from the end when the second number is 1; 5.7 is
    // cut to 5 first, giving 10 + 5 = 15 and 110 - 5 = 105. Mode 1 counts from the middle: 10 +
    // 101 / 2 = 60, then plus or minus 3. Mode 2 is a percentage of the length, 10 + 25 = 35, held
    // at the end for 150. An unknown mode gives 0.
    struct Case
    {
        KX_POSITION_ITEM item;
        int start, end, expected;
    } cases[] = {
        {{0, 0, 5.7f}, 10, 110, 15},  {{0, 1, 5.7f}, 10, 110, 105},  {{1, 0, 3.0f}, 10, 111, 63},
        {{1, 1, 3.0f}, 10, 111, 57},  {{2, 0, 25.0f}, 10, 110, 35},  {{2, 0, 150.0f}, 10, 110, 110},
        {{1, 0, 0.0f}, -10, 1, -5},   {{7, 0, 1.0f}, 10, 110, 0},
    };
    // The case from -10 to 1 fixes how the middle is rounded: -10 + 11 / 2 = -5, whereas halving
    // the sum of both ends, -9 / 2, would give -4.
    for (const Case& k : cases)
        EXPECT_EQ(c.Position(k.item, k.start, k.end), k.expected) << k.item.mode << " " << k.item.value;
}

TEST(MControl, SetCursorExKnowsItsNamesAndIgnoresOthers)
{
    Probe c(nullptr, 1, CRect(0, 0, 10, 10));
    struct Case
    {
        const wchar_t* name;
        LPCWSTR id;
    } cases[] = {
        {L"arrow", IDC_ARROW}, {L"wait", IDC_WAIT},     {L"cross", IDC_CROSS}, {L"sizewe", IDC_SIZEWE},
        {L"sizens", IDC_SIZENS}, {L"hand", IDC_HAND}, {L"help", IDC_HELP},
    };
    for (const Case& k : cases) {
        // The result is 0 for known and unknown names alike, so it tells nothing about success;
        // the test compares the cursor handle instead. That works because LoadCursorW returns the
        // same shared handle for a system cursor each time.
        EXPECT_EQ(c.SetCursorEx(k.name), 0);
        EXPECT_EQ(c.Cursor(), LoadCursorW(nullptr, k.id)) << k.name;
    }
    // The help cursor from the last case is still set. The names compare case, so "Hand" is as
    // unknown as "ibeam", and both leave the cursor as it was, as null does.
    const HCURSOR before = c.Cursor();
    EXPECT_EQ(c.SetCursorEx(L"Hand"), 0);
    EXPECT_EQ(c.SetCursorEx(L"ibeam"), 0);
    EXPECT_EQ(c.SetCursorEx(nullptr), 0);
    EXPECT_EQ(c.Cursor(), before);
}

TEST(MControl, EnteringAControlWithATooltipRecordsItAsTheOwner)
{
    PaintManager pm;
    Probe c(nullptr, 77, CRect(0, 0, 50, 50));
    c.SetManager(&pm);
    c.SetTooltip(L"tip");
    EXPECT_STREQ(c.GetTooltip(), L"tip");
    c.OnMouseMove(0, CPoint(100, 100));  // outside
    EXPECT_EQ(pm.GetTooltipCtrlID(), 0);
    // The manager records the id of the control under the pointer, not its address; 0 stands for
    // no owner.
    c.OnMouseMove(0, CPoint(10, 10));
    EXPECT_EQ(pm.GetTooltipCtrlID(), 77);
    c.SetTooltip(nullptr);
    // Clearing with null leaves an empty text, so GetTooltip still returns a string and not null.
    EXPECT_STREQ(c.GetTooltip(), L"");
}

TEST(MControl, RemovingAControlClearsWhatPointsAtIt)
{
    PaintManager pm;
    Probe root(nullptr, 10, CRect(0, 0, 200, 200));
    root.SetManager(&pm);
    auto* child = new Probe(&root, 11, CRect(10, 10, 50, 50));
    auto* grandchild = new Probe(child, 12, CRect(10, 10, 20, 20));
    child->GetControls().push_back(grandchild);
    root.GetControls().push_back(child);
    child->SetManager(&pm);
    grandchild->SetManager(&pm);
    bool childGone = false, grandchildGone = false;
    child->deleted = &childGone;
    grandchild->deleted = &grandchildGone;

    pm.SetFocusControl(grandchild);
    grandchild->AddMTimer();
    child->AddMTimer();
    // The point (20, 20) is in the child but just outside the grandchild, whose right and bottom
    // edges do not count. So the child handles the press itself and takes the focus.
    root.OnLButtonDown(0, CPoint(20, 20));  // child becomes the active child
    // The press moved the focus to the child, so it is set again; the removal has to clear a focus
    // held deeper in the tree than the control being removed.
    pm.SetFocusControl(grandchild);

    root.RemoveControl(child);
    EXPECT_TRUE(childGone);
    EXPECT_TRUE(grandchildGone);
    EXPECT_EQ(pm.GetFocusControl(), nullptr);
    // FALSE means the manager had no timer left to delete: the removal had already taken out the
    // child's and the grandchild's.
    EXPECT_FALSE(pm.DeleteKXTimer(child));
    EXPECT_FALSE(pm.DeleteKXTimer(grandchild));
    EXPECT_TRUE(root.GetControls().empty());
    // The active child went too: routing does not reach the deleted control.
    EXPECT_TRUE(root.OnLButtonUp(0, CPoint(20, 20)));
    // The release arrives at the root itself, since the child it was routed to before is gone.
    EXPECT_EQ(root.ups.size(), 1u);
}

TEST(MControl, DeletingAControlDeletesItsWholeTree)
{
    // Declared outside the block, the flags are still alive when the destructors write to them at
    // its end.
    bool a = false, b = false;
    {
        Probe root(nullptr, 10, CRect());
        auto* child = new Probe(&root, 11, CRect());
        auto* grandchild = new Probe(child, 12, CRect());
        child->GetControls().push_back(grandchild);
        root.GetControls().push_back(child);
        child->deleted = &a;
        grandchild->deleted = &b;
    }
    EXPECT_TRUE(a);
    EXPECT_TRUE(b);
}

TEST(MControl, SetUpdateReachesOnlyOverlappingChildren)
{
    Probe root(nullptr, 10, CRect(0, 0, 100, 100));
    auto* inside = new Probe(&root, 11, CRect(10, 10, 20, 20));
    // The second child is in the root's list but lies outside its rectangle, and that alone keeps
    // it from being marked.
    auto* outside = new Probe(&root, 12, CRect(200, 200, 210, 210));
    root.GetControls().push_back(inside);
    root.GetControls().push_back(outside);
    root.SetUpdate(TRUE, 0);
    EXPECT_TRUE(root.GetUpdate());
    EXPECT_TRUE(inside->GetUpdate());
    EXPECT_FALSE(outside->GetUpdate());
}

TEST(MControl, CachedImageIsRenderedAgainOnlyWhenItsFlagIsCleared)
{
    zemutest::Canvas canvas(100, 100);
    RecordingParent parent;
    Probe c(&parent, 1, CRect(10, 10, 30, 30));
    HDC dc = canvas.dc();

    c.Draw(dc, CRect(0, 0, 100, 100));
    EXPECT_EQ(c.renders, 1);
    EXPECT_TRUE(zemutest::SameRgb(canvas.Pixel(15, 15), 0xC80A0A));

    // A new look without clearing the flag: the old cache is copied.
    c.colour = RGB(0, 0, 255);
    // The canvas is wiped first, so the old colour found below can only have been copied from the
    // cached image and is not left over from the previous drawing.
    canvas.Fill(0);
    c.Draw(dc, CRect(0, 0, 100, 100));
    EXPECT_EQ(c.renders, 1);
    EXPECT_EQ(c.draws, 2);
    EXPECT_TRUE(zemutest::SameRgb(canvas.Pixel(15, 15), 0xC80A0A));

    // With the flag cleared, the next Draw renders again and picks up the blue. Code that changes
    // the look of a control has to clear the flag, or the old picture stays.
    c.SetUpdate(FALSE, 0);
    c.Draw(dc, CRect(0, 0, 100, 100));
    EXPECT_EQ(c.renders, 2);
    EXPECT_TRUE(zemutest::SameRgb(canvas.Pixel(15, 15), 0x0000FF));

    // Outside the clip, or hidden, nothing is drawn.
    c.Draw(dc, CRect(50, 50, 100, 100));
    c.SetVisible(FALSE);
    c.Draw(dc, CRect(0, 0, 100, 100));
    EXPECT_EQ(c.draws, 3);
}

TEST(MControl, DrawPaintsAreasThenItselfThenChildren)
{
    zemutest::Canvas canvas(100, 100);
    WithAreas root(nullptr, 1, CRect(0, 0, 60, 60));
    root.colour = RGB(0, 255, 0);
    auto* area = new Probe(&root, 2, CRect(0, 0, 60, 60));
    area->colour = RGB(255, 0, 0);
    auto* child = new Probe(&root, 3, CRect(20, 20, 40, 40));
    child->colour = RGB(0, 0, 255);
    // The hidden child has the same place as the blue one and comes later in the list, so it would
    // cover it in white if it were drawn.
    auto* hidden = new Probe(&root, 4, CRect(20, 20, 40, 40), FALSE);
    hidden->colour = RGB(255, 255, 255);
    root.AddArea(area);
    root.GetControls().push_back(child);
    root.GetControls().push_back(hidden);

    HDC dc = canvas.dc();
    root.Draw(dc, CRect(0, 0, 100, 100));
    EXPECT_EQ(area->draws, 1);
    EXPECT_EQ(hidden->draws, 0);
    EXPECT_TRUE(zemutest::SameRgb(canvas.Pixel(5, 5), 0x00FF00));   // the control over its area
    EXPECT_TRUE(zemutest::SameRgb(canvas.Pixel(30, 30), 0x0000FF));  // the child over the control
}

TEST(CArea, DrawsItsFillFrameAndTransparency)
{
    zemutest::GdiplusScope gdiplus;
    RecordingParent parent;
    // At 50 percent over black each channel is halved: 0x33 gives 0x19, 0x66 gives 0x33 and 0xCC
    // gives 0x66. Without a frame the edge has the colour of the centre.
    struct Case
    {
        int start, end;
        BOOL frame;
        DWORD centre, edge;  // expected RGB
    } cases[] = {
        // Opaque fill, with and without the frame.
        {0, 0, FALSE, 0x3366CC, 0x3366CC},
        {0, 0, TRUE, 0x3366CC, 0x102030},
        // Half transparent over a black background.
        {50, 50, FALSE, 0x193366, 0x193366},
    };
    for (const Case& k : cases) {
        zemutest::Canvas canvas(40, 40, 0xFF000000);
        CArea area(&parent, 1, CRect(10, 10, 30, 30), TRUE, TRUE);
        // RGB packs red into the lowest byte, while the expected values are written as 0xRRGGBB; a
        // mix-up of the two would swap red and blue and show as 0xCC6633.
        area.SetTransparent(k.start, k.end, RGB(0x33, 0x66, 0xCC));
        area.SetFrame(k.frame, Gdiplus::Color(0xFE102030), 0);
        HDC dc = canvas.dc();
        area.Draw(dc, CRect(0, 0, 40, 40));
        // The last argument allows a difference of 3 per comparison for rounding in the blend; the
        // pixel outside the area must match exactly.
        EXPECT_TRUE(zemutest::SameRgb(canvas.Pixel(20, 20), k.centre, 3))
            << std::hex << canvas.Pixel(20, 20) << " case " << k.start << "/" << k.frame;
        // x = 10 is the leftmost column of the area, where the frame is drawn over the fill.
        EXPECT_TRUE(zemutest::SameRgb(canvas.Pixel(10, 20), k.edge, 3)) << std::hex << canvas.Pixel(10, 20);
        EXPECT_TRUE(zemutest::SameRgb(canvas.Pixel(5, 5), 0x000000, 0));  // outside untouched
    }
}

TEST(CArea, DefaultsAndRepaintRequests)
{
    RecordingParent parent;
    CArea area(&parent, 1, CRect(0, 0, 10, 10), TRUE, FALSE);
    EXPECT_TRUE(area.IsClass(L"KXControl"));
    EXPECT_TRUE(area.GetRresponse());
    area.SetTransparent(0, 0, 0);
    area.SetFrame(TRUE, Gdiplus::Color(0xFF000000), 0);
    EXPECT_EQ(parent.updates.size(), 2u);
    area.SetVisible(FALSE);
    area.SetTransparent(1, 1, 0);
    // The third request comes from hiding the area; the change of transparency after it adds none.
    EXPECT_EQ(parent.updates.size(), 3u);
}

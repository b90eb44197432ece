// Panels: their own scroll bars, content measuring, wheel scrolling and point
// shifting, notification bubbling, repaint marking and the panel's factory.

#include <gtest/gtest.h>

#include <memory>

#include "CArea.h"
#include "CImageButton.h"
#include "CScrollHorizontal.h"
#include "CScrollVertical.h"
#include "MButton.h"
#include "MPanel.h"
#include "PaintManager.h"
#include "ControlHost.h"
#include "ZemuTestCanvas.h"

using zemutest::ControlHost;

namespace {

// A child that records the points it is given and how often it is drawn.
class Probe : public MControl
{
public:
    Probe(MObject* parent, UINT id, CRect rect) : MControl(parent, id, rect, TRUE, TRUE, TRUE) {}
    void DrawControl(HDC&, CRect) override
    {
        ++draws;
        m_bUpdate = TRUE;
    }
    BOOL OnControlMouseMove(UINT, CPoint pt) override
    {
        // The point is kept as it arrives, after any shift by the panel, so the tests can read the
        // scroll offset from it. FALSE reports the move as not handled.
        points.push_back(pt);
        return FALSE;
    }
    std::vector<CPoint> points;
    int draws = 0;
};

// Writes to the panel's list directly, so no layout is run. Tests that depend on the measured
// content call SetRect afterwards, even with an unchanged rectangle.
Probe* AddProbe(MPanel& panel, UINT id, CRect rect)
{
    auto* probe = new Probe(&panel, id, rect);
    panel.GetControls().push_back(probe);
    return probe;
}

// These casts are not checked at run time; they rely on the bar types that the first test below
// confirms with dynamic_cast.
MScroll* Vertical(MPanel& panel) { return static_cast<MScroll*>(panel.GetScrollVertical()); }
MScroll* Horizontal(MPanel& panel) { return static_cast<MScroll*>(panel.GetScrollHorizontal()); }

} // namespace

// The bars are ordinary children of the panel and come first in its list. Counts of children in
// the other tests therefore start at two.
TEST(Panel, ANewPanelHoldsExactlyItsTwoBars)
{
    ControlHost parent;
    MPanel panel(&parent, 7, CRect(0, 0, 200, 100), TRUE);
    auto& children = panel.GetControls();
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(children[0]->GetControlID(), 1u);
    EXPECT_NE(dynamic_cast<CScrollVertical*>(children[0]), nullptr);
    EXPECT_EQ(children[1]->GetControlID(), 2u);
    EXPECT_NE(dynamic_cast<CScrollHorizontal*>(children[1]), nullptr);
    EXPECT_EQ(panel.GetScrollVertical(), children[0]);
    EXPECT_EQ(panel.GetScrollHorizontal(), children[1]);
    // Nothing to scroll: both hidden, docked to the right and bottom edges.
    EXPECT_FALSE(children[0]->IsVisible());
    EXPECT_FALSE(children[1]->IsVisible());
    // The bars are 5 pixels thick: 200 - 5 = 195 for the vertical one and 100 - 5 = 95 for the
    // horizontal one. Each takes the full length of its side, so they share the corner.
    EXPECT_EQ(children[0]->GetRect(), CRect(195, 0, 200, 100));
    EXPECT_EQ(children[1]->GetRect(), CRect(0, 95, 200, 100));
    EXPECT_TRUE(panel.GetDblClk());
    EXPECT_TRUE(panel.IsClass(L"KXControl"));
    EXPECT_EQ(panel.GetControl(99), nullptr);
}

// The virtual size runs from the panel's top left corner to the far edge of the child, not from
// the child's own start. In the first case that is 250 - 10 = 240, more than the panel height of
// 100, so the vertical bar shows; in the second 90 - 10 = 80 fits.
TEST(Panel, TheLayoutMeasuresTheContentAndShowsABarOnlyWhenItExceeds)
{
    struct Case
    {
        CRect child;
        int virtualHeight, virtualWidth;
        bool vertical, horizontal;
    } cases[] = {
        {CRect(20, 70, 60, 250), 240, 60, true, false},    // 250 from the top at 10
        {CRect(20, 30, 60, 90), 80, 60, false, false},
        {CRect(20, 30, 260, 90), 80, 260, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.child.bottom << " " << c.child.right);
        ControlHost parent;
        MPanel panel(&parent, 7, CRect(0, 10, 200, 110), TRUE);
        AddProbe(panel, 50, c.child);
        // The rectangle is the same as before; the call is there to run the layout with the child
        // in place.
        panel.SetRect(CRect(0, 10, 200, 110));
        EXPECT_EQ(panel.GetVirtualHeight(), c.virtualHeight);
        EXPECT_EQ(panel.GetVirtualWidth(), c.virtualWidth);
        EXPECT_EQ(!!Vertical(panel)->IsVisible(), c.vertical);
        EXPECT_EQ(!!Horizontal(panel)->IsVisible(), c.horizontal);
        // The range follows the content even while the bar is hidden.
        EXPECT_EQ(Vertical(panel)->GetScrollMaxRange(), c.virtualHeight);
        EXPECT_EQ(Horizontal(panel)->GetScrollMaxRange(), c.virtualWidth);
        // The content is not moved.
        EXPECT_EQ(panel.GetControl(50)->GetRect(), c.child);
    }
}

// The bar position counts in units of the range, 0 to 250, and is turned into a pixel offset only
// when points are passed on.
TEST(Panel, TheWheelScrollsByRowsAndShiftsThePointsOfTheContentOnly)
{
    ControlHost parent;
    MPanel panel(&parent, 7, CRect(0, 0, 200, 100), TRUE);
    Probe* probe = AddProbe(panel, 50, CRect(10, 10, 60, 250));
    panel.SetRect(CRect(0, 0, 200, 100));
    MScroll* bar = Vertical(panel);
    ASSERT_TRUE(bar->IsVisible());
    bar->SetScrollSize(0, 100);   // rows of 100 units

    // One notch towards the user: one row; the offset is (250 - 100) x 100 / 250.
    parent.repaints.clear();
    EXPECT_TRUE(panel.OnScroll(1, 1, CPoint(30, 50)));
    EXPECT_EQ(bar->GetScrollCurrentPos(), 100);
    ASSERT_FALSE(parent.repaints.empty());
    EXPECT_EQ(parent.repaints[0].rect, panel.GetRect());
    EXPECT_TRUE(parent.repaints[0].erase);

    probe->points.clear();
    panel.OnMouseMove(0, CPoint(30, 50));
    ASSERT_EQ(probe->points.size(), 1u);
    // At position 100 the offset is 150 x 100 / 250 = 60, so the child gets 50 + 60 = 110.
    EXPECT_EQ(probe->points[0], CPoint(30, 110));
    // The bar itself gets the point as it came: inside it, not 60 below.
    panel.OnMouseMove(0, CPoint(197, 50));
    EXPECT_EQ(bar->hover, 1);

    // Further notches stop at the end of the range; the other way back to 0.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(panel.OnScroll(1, 1, CPoint(30, 50)));
    EXPECT_EQ(bar->GetScrollCurrentPos(), 250);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(panel.OnScroll(1, 0, CPoint(30, 50)));
    EXPECT_EQ(bar->GetScrollCurrentPos(), 0);

    // With scrolling off the wheel and the points are left alone.
    panel.SetEnableScroll(FALSE);
    EXPECT_FALSE(panel.OnScroll(1, 1, CPoint(30, 50)));
    CPoint pt(30, 50);
    EXPECT_FALSE(panel.OnMousePointChange(pt));
    EXPECT_EQ(pt, CPoint(30, 50));
}

TEST(Panel, APanelScrolledOnlySidewaysLeavesTheHeightOfThePointsAlone)
{
    // Content wider than the panel, lower than it: the vertical bar, whose
    // thumb is longer than its track, keeps position 0.
    ControlHost parent;
    MPanel panel(&parent, 7, CRect(0, 0, 200, 100), TRUE);
    Probe* probe = AddProbe(panel, 50, CRect(10, 10, 400, 80));
    panel.SetRect(CRect(0, 0, 200, 100));
    ASSERT_TRUE(Horizontal(panel)->IsVisible());
    // Content of 80 in a panel of 100 would make the vertical distance 80 - 100 = -20. Only
    // position 0 keeps that negative value out of the points.
    ASSERT_FALSE(Vertical(panel)->IsVisible());
    EXPECT_EQ(Vertical(panel)->GetScrollCurrentPos(), 0);

    Horizontal(panel)->SetScrollCurrentPos(200);   // half of 400: 100 pixels of the 200 beyond
    panel.OnMouseMove(0, CPoint(30, 50));
    ASSERT_FALSE(probe->points.empty());
    // Sideways the offset is (400 - 200) x 200 / 400 = 100, so x becomes 130 while y stays at 50.
    EXPECT_EQ(probe->points.back(), CPoint(130, 50));
}

TEST(Panel, NotificationsOfChildrenBubbleToTheParent)
{
    ControlHost parent;
    // The host returns this value for each notification, which makes it possible to see that the
    // answer travels back down through both panels.
    parent.result = 42;
    MPanel outer(&parent, 7, CRect(0, 0, 300, 300), TRUE);
    auto* inner = new MPanel(&outer, 8, CRect(10, 10, 200, 200), TRUE);
    outer.GetControls().push_back(inner);
    auto* button = new MButton(inner, 99, CRect(20, 20, 120, 50), L"OK", TRUE, TRUE);
    inner->GetControls().push_back(button);

    // Through both panels' OnMessage, values unchanged, result returned.
    EXPECT_EQ(button->SendMessageW(5, 123, 456), 42);
    ASSERT_EQ(parent.notes.size(), 1u);
    // The id is still that of the button: neither panel puts its own in place of it.
    EXPECT_EQ(parent.notes[0].id, 99u);
    EXPECT_EQ(parent.notes[0].code, 5u);
    EXPECT_EQ(parent.notes[0].wParam, 123u);
    EXPECT_EQ(parent.notes[0].lParam, 456);

    // A real press and release inside the nested button: a press and a click.
    parent.notes.clear();
    // The move comes first so that the button is under the mouse before the press, as with a real
    // mouse.
    outer.OnMouseMove(0, CPoint(30, 30));
    outer.OnLButtonDown(MK_LBUTTON, CPoint(30, 30));
    outer.OnLButtonUp(0, CPoint(30, 30));
    EXPECT_EQ(parent.Codes(), (std::vector<UINT>{1, 2}));
}

// Later children are drawn over earlier ones. A change in one control therefore spoils only the
// pictures of later siblings that overlap it.
TEST(Panel, ARepaintRequestMarksTheChildrenDrawnAboveTheRequester)
{
    ControlHost parent;
    MPanel panel(&parent, 7, CRect(0, 0, 200, 200), TRUE);
    Probe* below = AddProbe(panel, 50, CRect(0, 0, 30, 30));
    Probe* changed = AddProbe(panel, 51, CRect(10, 10, 50, 50));
    Probe* above = AddProbe(panel, 52, CRect(20, 20, 60, 60));
    Probe* apart = AddProbe(panel, 53, CRect(100, 100, 120, 120));
    panel.InitControl(nullptr);
    for (Probe* p : {below, changed, above, apart}) p->SetUpdate(TRUE, 0);

    // The child above overlaps from 20 to 50 and loses its mark. The one below overlaps as well
    // but comes earlier in the list, and the last one lies apart, so both keep theirs.
    changed->UpdateControl(TRUE, FALSE);
    EXPECT_FALSE(changed->GetUpdate());
    EXPECT_FALSE(above->GetUpdate());
    EXPECT_TRUE(below->GetUpdate());
    EXPECT_TRUE(apart->GetUpdate());

    // erase FALSE keeps the requester's cached image.
    for (Probe* p : {below, changed, above, apart}) p->SetUpdate(TRUE, 0);
    changed->UpdateControl(FALSE, FALSE);
    EXPECT_TRUE(changed->GetUpdate());
    // Even then the sibling above has to be drawn again, since what lies beneath it is painted
    // anew.
    EXPECT_FALSE(above->GetUpdate());
}

TEST(Panel, ScrolledContentIsNotDrawnByThePanel)
{
    zemutest::GdiplusScope gdiplus;
    zemutest::Canvas canvas(300, 300);
    ControlHost parent;
    MPanel panel(&parent, 7, CRect(0, 0, 200, 100), TRUE);
    Probe* inside = AddProbe(panel, 50, CRect(10, 10, 60, 60));
    panel.SetRect(CRect(0, 0, 200, 100));
    HDC dc = canvas.dc();
    panel.Draw(dc, CRect(0, 0, 300, 300));
    // The content ends at 60 in a panel 100 high, so nothing scrolls and the panel draws its child
    // itself.
    EXPECT_EQ(inside->draws, 1);

    // The new child reaches down to 160, past the panel's 100. That makes the content scrollable,
    // and the count of the first child then stands still although that child still fits.
    AddProbe(panel, 51, CRect(10, 80, 60, 160));
    panel.SetRect(CRect(0, 0, 200, 100));
    panel.Draw(dc, CRect(0, 0, 300, 300));
    EXPECT_EQ(inside->draws, 1);

    panel.SetEnableScroll(FALSE);
    panel.Draw(dc, CRect(0, 0, 300, 300));
    // With scrolling switched off the panel draws its children again, whatever the size of the
    // content.
    EXPECT_EQ(inside->draws, 2);
}

TEST(Panel, DisablingAPanelDisablesItsChildren)
{
    ControlHost parent;
    MPanel panel(&parent, 7, CRect(0, 0, 200, 200), TRUE);
    // Made by the panel's factory, which also enters the button among the children that SetEnabled
    // passes the change on to.
    auto* button = static_cast<MButton*>(panel.CreateControl(L"MButton", 9, CRect(10, 10, 90, 40), L"B", TRUE, TRUE));
    ASSERT_NE(button, nullptr);
    panel.SetEnabled(FALSE);
    EXPECT_FALSE(button->IsEnabled());
    // State 3 is the disabled look and 0 the normal one; the child has to change its state along
    // with the flag, or it would be drawn wrongly.
    EXPECT_EQ(button->GetState(), 3);
    panel.SetEnabled(TRUE);
    EXPECT_TRUE(button->IsEnabled());
    EXPECT_EQ(button->GetState(), 0);
}

TEST(PanelFactory, CreatesKnownClassesByExactName)
{
    zemutest::GdiplusScope gdiplus;
    // List 0 takes areas and list 1 controls; with any higher number the control is made but
    // entered nowhere.
    struct Case
    {
        const wchar_t* name;
        UINT list;
        bool made;
        BOOL enabledAsked;
        BOOL enabledGot;
    } cases[] = {
        {L"MButton", 1, true, FALSE, FALSE},
        {L"CImageButton", 1, true, TRUE, TRUE},
        {L"CArea", 0, true, FALSE, TRUE},   // an area is always enabled
        {L"CImageButton", 2, true, TRUE, TRUE},
        {L"mbutton", 1, false, TRUE, TRUE},
        {L"", 1, false, TRUE, TRUE},
        {nullptr, 1, false, TRUE, TRUE},
        {L"CComboBoxList", 1, false, TRUE, TRUE},   // known only to the window's factory
        {L"NoSuchControl", 1, false, TRUE, TRUE},
    };
    // The factory has to work before the panel is attached to a manager too; the new control then
    // simply has none.
    for (bool attached : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << (c.name ? c.name : L"(null)") << " list " << c.list
                                            << (attached ? " attached" : " detached"));
            PaintManager pm;
            ControlHost parent;
            MPanel panel(&parent, 7, CRect(0, 0, 200, 200), TRUE);
            if (attached) panel.SetManager(&pm);
            MControl* made = panel.CreateControl(c.list, &panel, c.name, 30, CRect(1, 2, 3, 4), L"T", TRUE,
                                                 c.enabledAsked);
            EXPECT_EQ(made != nullptr, c.made);
            if (!made) {
                // A refused name leaves the panel as it was, with only its two bars.
                EXPECT_EQ(panel.GetControls().size(), 2u);
                continue;
            }
            EXPECT_EQ(made->GetControlID(), 30u);
            EXPECT_EQ(made->GetRect(), CRect(1, 2, 3, 4));
            EXPECT_EQ(made->GetParantObject(), &panel);
            EXPECT_EQ(!!made->IsEnabled(), !!c.enabledGot);
            EXPECT_EQ(made->GetManager(), attached ? &pm : nullptr);
            // Three means the two bars and the new control. An area does not raise this count, yet
            // GetControl finds it.
            const bool inControls = panel.GetControls().size() == 3;
            const bool found = panel.GetControl(30) == made;
            EXPECT_EQ(inControls, c.list == 1);
            EXPECT_EQ(found, c.list == 0 || c.list == 1);
            // Only controls that carry text have a title to compare; for an area the cast gives
            // null and the check is passed over.
            if (auto* font = dynamic_cast<MControlFont*>(made)) {
                EXPECT_EQ(CString(font->GetTitle()), CString(L"T"));
            }
            // Entries of lists 0 and 1 belong to the panel and are deleted with it; deleting them
            // here as well would free them twice.
            if (c.list > 1) delete made;
        }
    }
}

// The short forms take no parent argument and use the panel itself. The control goes to the end of
// the child list, after the two bars.
TEST(PanelFactory, AreaAndControlFormsTakeThePanelAsParent)
{
    ControlHost parent;
    MPanel panel(&parent, 7, CRect(0, 0, 200, 200), TRUE);
    MControl* area = panel.CreateArea(L"CArea", 40, CRect(0, 0, 10, 10), nullptr, TRUE, TRUE);
    MControl* button = panel.CreateControl(L"MButton", 41, CRect(0, 0, 10, 10), nullptr, TRUE, TRUE);
    ASSERT_NE(area, nullptr);
    ASSERT_NE(button, nullptr);
    EXPECT_NE(dynamic_cast<CArea*>(area), nullptr);
    EXPECT_EQ(area->GetParantObject(), &panel);
    EXPECT_EQ(button->GetParantObject(), &panel);
    EXPECT_EQ(panel.GetControls().back(), button);
    EXPECT_EQ(panel.GetControl(40), area);
}

// The tab strip without a window: its tab sizes and layout, the selection and
// the pages it shows, hidden and deleted tabs, the looks it copies for hover
// and selection, the page slide in both directions, and the tab layout page.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "CArea.h"
#include "CanvasDraw.h"
#include "ControlHost.h"
#include "MTabCtrl.h"
#include "MTabLayout.h"
#include "PaintManager.h"
#include "SkinScratch.h"
#include "ZemuTestCanvas.h"

using zemutest::Canvas;
using zemutest::DrawOn;
using zemutest::ControlHost;

namespace {

// A page of one colour: a tab layout holding a filled area.
MTabLayout* ColourPage(MTabCtrl& tabs, UINT id, CRect rect, COLORREF colour)
{
    // The cast relies on the class name: CreatePanel answers null for a name such as MPanel.
    auto* page = static_cast<MTabLayout*>(tabs.CreatePanel(L"MTabLayout", id, rect));
    // The offset keeps child ids apart from page ids: page 5 gets area 1005. The area takes the
    // page's own rectangle, so the colour fills the whole page.
    auto* area = static_cast<CArea*>(page->CreateControl(L"CArea", id + 1000, rect, L"", TRUE, TRUE));
    area->SetTransparent(0, 0, colour);
    return page;
}

} // namespace

// The share is the strip's 500 pixels divided by the tabs, held between 60 and 120. Two tabs would
// get 250 and take 120, five get 100, and ten would get 50 but take 60, so the last one ends at
// 600, beyond the strip.
TEST(Tab, TheTabWidthIsThePreferredOneOrTheShareButNotBelowTheMinimum)
{
    struct Case
    {
        int tabs;
        int width;
    } cases[] = {{2, 120}, {5, 100}, {10, 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tabs);
        ControlHost parent;
        MTabCtrl tabs(&parent, 47, CRect(0, 0, 500, 40), TRUE, TRUE);
        tabs.SetTabCtrlHeight(40);
        // The inserted width of 80 must not survive: the call to SetItemWidth below replaces it
        // for the tabs already there.
        for (int i = 0; i < c.tabs; ++i) tabs.InsertItem(i, L"", L"", nullptr, 3, 80);
        tabs.SetItemWidth(120, 60, 1);
        for (int i = 0; i < c.tabs; ++i)
            EXPECT_EQ(tabs.GetItemInfo(i)->rect, CRect(i * c.width, 0, (i + 1) * c.width, 40));
    }
}

TEST(Tab, VerticalTabsStackWithTheirGapAndPaddings)
{
    ControlHost parent;
    MTabCtrl tabs(&parent, 47, CRect(10, 20, 70, 720), TRUE, TRUE);
    tabs.SetTabType(TAB_VERTICAL);
    tabs.SetTabCtrlWidth(60);
    tabs.SetTabCtrlHeight(60);
    tabs.SetLeftRightPading(0, 60);
    tabs.SetTopBottomPading(0, 300);
    for (int i = 0; i < 3; ++i) tabs.InsertItem(i, L"", L"", nullptr, 4, 0);
    tabs.SetItemWidth(60, 60, 1);
    tabs.SetItemHeight(60, 60, 1);
    tabs.RefreshItems();
    // Each tab is 60 high with a gap of 1, so the tops are 20, 81 and 142. The rectangles start at
    // the strip's own corner (10, 20), not at zero.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(tabs.GetItemInfo(i)->rect, CRect(10, 20 + 61 * i, 70, 80 + 61 * i));
    EXPECT_EQ(tabs.GetCtrlWidth(), 60);
    EXPECT_EQ(tabs.GetCtrlHeight(), 60);
}

TEST(Tab, SelectionNotifiesOnlyAChangeAndAnswersThePreviousIndex)
{
    ControlHost parent;
    MTabCtrl tabs(&parent, 47, CRect(0, 0, 300, 40), TRUE, TRUE);
    for (int id : {10, 20, 30}) tabs.InsertItem(id, L"", L"", nullptr, 3, 100);
    // Inserting tabs selects none of them; -1 stands for no selection.
    EXPECT_EQ(tabs.GetSelectItem(), -1);
    // The steps run in order on one strip, so each answer is the selection the step before left.
    // Index 3 is one past the end and -1 is no way to clear the selection: both leave tab 1
    // selected and send nothing.
    struct Step
    {
        int index;
        int answer;
        int selected;
        bool notified;
    } steps[] = {{1, -1, 1, true}, {1, 1, 1, false}, {3, 1, 1, false}, {-1, 1, 1, false}, {0, 1, 0, true}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.index);
        // Cleared for each step, so the count below belongs to this step alone.
        parent.notes.clear();
        EXPECT_EQ(tabs.SetSelectItem(s.index), s.answer);
        EXPECT_EQ(tabs.GetSelectItem(), s.selected);
        // Ends the test on a wrong count, before an empty list could be indexed.
        ASSERT_EQ(parent.notes.size(), s.notified ? 1u : 0u);
        if (s.notified) {
            EXPECT_EQ(parent.notes[0].id, 47u);
            EXPECT_EQ(parent.notes[0].code, 2u);
            // The notification carries the index, not the tab's id: selecting the tab with id 20
            // sends 1.
            EXPECT_EQ(parent.notes[0].wParam, static_cast<WPARAM>(s.index));
        }
    }
    // An index outside the tabs answers 0, which a tab may also have as its id, so 0 alone doesn't
    // prove that the index was bad.
    const std::pair<int, int> ids[] = {{0, 10}, {2, 30}, {3, 0}, {-1, 0}};
    for (const auto& [index, id] : ids) EXPECT_EQ(tabs.GetItemID(index), id);
    EXPECT_EQ(tabs.GetItemInfo(3), nullptr);
    EXPECT_TRUE(tabs.SetItemText(2, L"Macro"));
    EXPECT_FALSE(tabs.SetItemText(3, L"x"));
    EXPECT_EQ(tabs.GetItemInfo(2)->text, CString(L"Macro"));
}

TEST(Tab, TheSelectedTabsPageShowsAndHidingTheStripHidesThePages)
{
    ControlHost parent;
    MTabCtrl tabs(&parent, 47, CRect(0, 0, 300, 240), TRUE, TRUE);
    // The pages are locals that go before the strip does, so the strip must not delete them.
    CArea pageA(&parent, 1, CRect(0, 40, 300, 240), TRUE, TRUE);
    CArea pageB(&parent, 2, CRect(0, 40, 300, 240), TRUE, TRUE);
    tabs.InsertItem(0, L"", L"", &pageA, 3, 100);
    tabs.InsertItem(1, L"", L"", &pageB, 3, 100);
    // No selection yet: no page shows.
    EXPECT_FALSE(pageA.IsVisible());
    EXPECT_FALSE(pageB.IsVisible());
    tabs.SetSelectItem(1);
    EXPECT_FALSE(pageA.IsVisible());
    EXPECT_TRUE(pageB.IsVisible());
    // Hiding the strip must not lose the selection: showing it again brings back page B alone.
    tabs.SetVisible(FALSE);
    EXPECT_FALSE(pageB.IsVisible());
    tabs.SetVisible(TRUE);
    EXPECT_TRUE(pageB.IsVisible());
    EXPECT_FALSE(pageA.IsVisible());
}

TEST(Tab, HiddenTabsTakeNoSpaceAndDeletingTheLastSelectedMovesTheSelection)
{
    ControlHost parent;
    MTabCtrl tabs(&parent, 47, CRect(0, 0, 400, 40), TRUE, TRUE);
    tabs.SetTabCtrlHeight(40);
    for (int i = 0; i < 4; ++i) tabs.InsertItem(i, L"", L"", nullptr, 3, 100);
    // A hidden tab keeps its index but gets an empty rectangle, so tab 2 moves up to start at 100,
    // where tab 1 was.
    tabs.SetItemVisible(1, 0);
    EXPECT_TRUE(tabs.GetItemInfo(1)->rect.IsRectEmpty());
    EXPECT_EQ(tabs.GetItemInfo(2)->rect, CRect(100, 0, 200, 40));
    EXPECT_EQ(tabs.GetItemVisible(1), 0);

    // The selected tab is the last one, so deleting it forces a new choice. Tabs 1 and 2 are both
    // hidden by then and are passed over.
    tabs.SetSelectItem(3);
    tabs.SetItemVisible(2, 0);
    tabs.DeleteItem(3);
    // Tab 2 is hidden: the last visible one is tab 0.
    EXPECT_EQ(tabs.GetItemCount(), 3);
    EXPECT_EQ(tabs.GetSelectItem(), 0);
    // Deleting tab 0 leaves two hidden tabs, now at indexes 0 and 1. Once the second is deleted
    // too, no visible tab is left to select and the answer is -1.
    tabs.SetItemVisible(0, 0);
    tabs.DeleteItem(0);
    tabs.SetSelectItem(1);
    tabs.DeleteItem(1);
    EXPECT_EQ(tabs.GetSelectItem(), -1);
}

TEST(Tab, PanelsAreMadeOnlyAsTabLayouts)
{
    ControlHost parent;
    PaintManager pm;
    MTabCtrl tabs(&parent, 47, CRect(0, 0, 300, 240), TRUE, TRUE);
    tabs.SetManager(&pm);
    // A name other than MTabLayout, an empty name and a null one are all refused with null.
    EXPECT_EQ(tabs.CreatePanel(L"MPanel", 5, CRect()), nullptr);
    EXPECT_EQ(tabs.CreatePanel(L"", 5, CRect()), nullptr);
    EXPECT_EQ(tabs.CreatePanel(nullptr, 5, CRect()), nullptr);
    MControl* page = tabs.CreatePanel(L"MTabLayout", 5, CRect(0, 40, 300, 240));
    ASSERT_NE(page, nullptr);
    // A page made here can be found by its id, shares the strip's manager and is already marked
    // for the timer, with no further call.
    EXPECT_EQ(tabs.GetControl(5), page);
    EXPECT_EQ(page->GetManager(), &pm);
    EXPECT_TRUE(page->IsRunTimer());
}

TEST(Tab, ATabLayoutTakesThePointerOnlyOverItsChildren)
{
    ControlHost parent;
    MTabLayout page(&parent, 5, CRect(0, 0, 300, 200), TRUE);
    page.CreateControl(L"CArea", 6, CRect(10, 10, 60, 60), L"", TRUE, TRUE);
    // The first point lies in the child's 10 to 60 square. The second is inside the page but over
    // no child, so the page declines it.
    EXPECT_TRUE(page.OnCheckMouseResponse(0, CPoint(20, 20)));
    EXPECT_FALSE(page.OnCheckMouseResponse(0, CPoint(200, 150)));
}

// The members are rebuilt for each test and go before the suite shuts GDI+ down. Strips are locals
// of the test bodies, so they go before the manager and the parent they use.
class TabDrawing : public zemutest::GdiplusTest
{
protected:
    zemutest::SkinScratch skin;
    PaintManager pm;
    ControlHost parent;

    // A 20 x 20 tab image of four looks: red, green, blue, yellow.
    std::wstring Looks()
    {
        static const DWORD colours[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00};
        // The column picks the look by x / 20: x = 45 gives 2, which is blue.
        EXPECT_TRUE(zemutest::WritePng(skin.Path(L"tab.png"), 80, 20, [](int x, int) { return colours[x / 20]; }));
        return skin.Name(L"tab.png");
    }
};

TEST_F(TabDrawing, AHorizontalStripShowsOneLookForHoverAndSelection)
{
    const std::wstring image = Looks();
    MTabCtrl tabs(&parent, 47, CRect(0, 0, 300, 40), TRUE, TRUE);
    tabs.SetManager(&pm);
    tabs.SetTabCtrlHeight(40);
    for (int i = 0; i < 3; ++i) tabs.InsertItem(i, L"", image.c_str(), nullptr, 4, 100);
    tabs.SetSelectItem(2);
    Canvas canvas(300, 40, 0xFF000000);
    // The move sets the hover tab that the next draw reads; x = 50 lies in tab 0, which spans 0 to
    // 100.
    tabs.OnControlMouseMove(0, CPoint(50, 20));
    EXPECT_EQ(tabs.GetHoverItem(), 0);
    DrawOn(tabs, canvas);
    // Images centred in their tabs, 10 pixels below the top.
    EXPECT_EQ(canvas.Pixel(50, 20) & 0x00FFFFFF, 0x00FF00u);
    // Tab 1 is neither hovered nor selected and shows the first look. The mask drops the alpha
    // byte, so only the colour counts.
    EXPECT_EQ(canvas.Pixel(150, 20) & 0x00FFFFFF, 0xFF0000u);
    EXPECT_EQ(canvas.Pixel(250, 20) & 0x00FFFFFF, 0x00FF00u);
    // The 20-pixel image covers y 10 to 30 of the 40-pixel strip, so y = 5 is still the black
    // canvas.
    EXPECT_EQ(canvas.Pixel(250, 5) & 0x00FFFFFF, 0u);
}

TEST_F(TabDrawing, AVerticalStripShowsTheSecondLookForHoverAndTheThirdForSelection)
{
    const std::wstring image = Looks();
    MTabCtrl tabs(&parent, 47, CRect(0, 0, 60, 300), TRUE, TRUE);
    tabs.SetManager(&pm);
    tabs.SetTabType(TAB_VERTICAL);
    tabs.SetTabCtrlWidth(60);
    tabs.SetTabCtrlHeight(60);
    for (int i = 0; i < 3; ++i) tabs.InsertItem(i, L"", image.c_str(), nullptr, 4, 0);
    tabs.SetItemHeight(60, 60, 1);
    tabs.SetSelectItem(2);
    // With a height of 60 and a gap of 1 the tabs start at 0, 61 and 122, so y = 90 falls in tab
    // 1. The pixels read below, at 30, 91 and 152, are the tabs' middles.
    tabs.OnControlMouseMove(0, CPoint(30, 90));
    EXPECT_EQ(tabs.GetHoverItem(), 1);
    Canvas canvas(60, 300, 0xFF000000);
    DrawOn(tabs, canvas);
    EXPECT_EQ(canvas.Pixel(30, 30) & 0x00FFFFFF, 0xFF0000u);
    EXPECT_EQ(canvas.Pixel(30, 91) & 0x00FFFFFF, 0x00FF00u);
    EXPECT_EQ(canvas.Pixel(30, 152) & 0x00FFFFFF, 0x0000FFu);
    // Off the strip's tabs, only the background.
    EXPECT_FALSE(tabs.OnCheckMouseResponse(0, CPoint(30, 250)));
    EXPECT_TRUE(tabs.OnCheckMouseResponse(0, CPoint(30, 30)));
}

TEST_F(TabDrawing, TheSlideMovesThePagesOneWayForwardsAndTheOtherBackwards)
{
    MTabCtrl tabs(&parent, 47, CRect(0, 0, 300, 240), TRUE, TRUE);
    tabs.SetManager(&pm);
    tabs.SetTabCtrlHeight(40);
    const CRect pageRect(0, 40, 300, 240);
    MTabLayout* red = ColourPage(tabs, 5, pageRect, RGB(255, 0, 0));
    MTabLayout* blue = ColourPage(tabs, 6, pageRect, RGB(0, 0, 255));
    tabs.InsertItem(0, L"", L"", red, 3, 100);
    tabs.InsertItem(1, L"", L"", blue, 3, 100);
    // Selected before the animation is switched on, so the first page appears at once and gives a
    // still starting point.
    tabs.SetSelectItem(0);
    tabs.EnableAnimateChangeTab(1);
    Canvas canvas(300, 240, 0xFF000000);
    DrawOn(tabs, canvas);
    EXPECT_TRUE(zemutest::SameRgb(canvas.Pixel(150, 140), 0xFF0000));

    // The rows run in order, from page 0 to 1 and back. Going back, blue leaves to the right while
    // red comes from the left, so both rows look the same in the middle and differ only at the
    // end.
    struct Case
    {
        int to;
        DWORD left;    // mid-slide, near the page's left edge
        DWORD right;   // and near its right edge
        DWORD end;
    } cases[] = {
        // Forwards: the old page leaves to the left, the new one comes from the right.
        {1, 0xFF0000, 0x0000FF, 0x0000FF},
        {0, 0xFF0000, 0x0000FF, 0xFF0000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        tabs.SetSelectItem(c.to);
        ASSERT_TRUE(tabs.IsSliding());
        // The ticks are called by hand, so the slide doesn't depend on real time. Five of them
        // cover 150 of the 300 pixels.
        for (int i = 0; i < 5; ++i) EXPECT_TRUE(tabs.OnControlTimer());
        // The sign of the offset depends on the direction, so only the distance is compared.
        EXPECT_EQ(std::abs(tabs.GetSlideOffset()), 150);
        canvas.Fill(0xFF000000);
        DrawOn(tabs, canvas);
        // Halfway, the two pages meet at x = 150, so 10 and 290 lie well inside one page each.
        EXPECT_TRUE(zemutest::SameRgb(canvas.Pixel(10, 140), c.left));
        EXPECT_TRUE(zemutest::SameRgb(canvas.Pixel(290, 140), c.right));
        int ticks = 0;
        // The limit of 20 keeps a slide that doesn't end from hanging the test.
        while (tabs.IsSliding() && ticks < 20) {
            tabs.OnControlTimer();
            ++ticks;
        }
        EXPECT_EQ(ticks, 5);
        // A tick after the end answers FALSE, as there is nothing left to move.
        EXPECT_FALSE(tabs.OnControlTimer());
        canvas.Fill(0xFF000000);
        DrawOn(tabs, canvas);
        for (int x : {10, 150, 290}) EXPECT_TRUE(zemutest::SameRgb(canvas.Pixel(x, 140), c.end));
    }
    // Exactly one page is left visible; the pixels above have shown which.
    EXPECT_TRUE(blue->IsVisible() != red->IsVisible());
}

TEST_F(TabDrawing, TheTabSetsOfOneWindowDecodeASharedIconOnce)
{
    const std::wstring image = Looks();
    // Held by a pointer so that it can be destroyed while the second strip lives on.
    auto first = std::make_unique<MTabCtrl>(&parent, 47, CRect(0, 0, 300, 40), TRUE, TRUE);
    MTabCtrl second(&parent, 48, CRect(0, 0, 300, 40), TRUE, TRUE);
    for (MTabCtrl* tabs : {first.get(), &second}) {
        tabs->SetManager(&pm);
        tabs->SetTabCtrlHeight(40);
        tabs->InsertItem(0, L"", image.c_str(), nullptr, 4, 100);
    }
    // Without this, two failed loads would compare equal as nulls and pass for sharing.
    ASSERT_NE(first->GetItemInfo(0)->image, nullptr);
    EXPECT_EQ(first->GetItemInfo(0)->image, second.GetItemInfo(0)->image);
    // Asking the manager for the same name again must also give the image already loaded.
    EXPECT_EQ(pm.AddImgResInfo(image.c_str(), 4)->pImage->Get(), second.GetItemInfo(0)->image);

    // The image is the window's: a strip that goes leaves it to the other.
    first.reset();
    // The selection calls for the green look, so this draw has to read the shared image after the
    // first strip is gone.
    second.SetSelectItem(0);
    Canvas canvas(300, 40, 0xFF000000);
    DrawOn(second, canvas);
    EXPECT_EQ(canvas.Pixel(50, 20) & 0x00FFFFFF, 0x00FF00u);
}

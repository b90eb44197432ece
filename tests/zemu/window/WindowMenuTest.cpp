// The popup menu under the virtual display, driven by window messages from
// inside the test: its width and height from its entries, the command it
// posts to its owner for a click, the silent close when it loses activation,
// and its lifetime, which the modal loop does not end.

#include <gtest/gtest.h>

#include <string>

#include "MRender.h"
#include "MenuItem.h"
#include "MenuWnd.h"
#include "TestDialog.h"
#include "ZemuTestWindow.h"

using zemutest::PumpPending;
using zemutest::TestDialog;

namespace {

// Passed to Create as the message that the menu posts to its owner for a chosen entry.
const UINT kMenuMessage = 1825;
// Posted to the owner before ShowModal so that onGo runs inside the menu's modal loop.
const UINT kGo = WM_APP + 21;

// A menu that says when it is deleted.
class WatchedMenu : public MenuWnd
{
public:
    WatchedMenu(MObject* parent, bool* deleted) : MenuWnd(parent), m_deleted(deleted) {}
    ~WatchedMenu() override { *m_deleted = true; }

private:
    // Belongs to the test and must outlive the menu, because the destructor writes to it.
    bool* m_deleted;
};

class WindowMenu : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(owner.Open(CRect(50, 50, 650, 550)));
        owner.ShowWindow(SW_SHOW);
        // Takes a snapshot of the menu and the owner at the moment the command is handled. After
        // ShowModal has returned it would be too late to tell whether the menu was still up.
        owner.onMessage = [this](UINT msg, WPARAM wParam, LPARAM lParam, LRESULT&) {
            if (msg == kMenuMessage) {
                posted.push_back({wParam, lParam});
                menuAliveAtPost = menu && menu->GetSafeHwnd() && IsWindow(menu->GetSafeHwnd());
                ownerDisabledAtPost = !owner.IsWindowEnabled();
                return true;
            }
            if (msg == kGo && onGo) {
                onGo();
                return true;
            }
            return false;
        };
    }
    void TearDown() override
    {
        // A library window's object must outlive its window.
        if (menu) menu->DestroyWindow();
        // The fixture owns the menu. A test that deletes it itself must set the pointer to null,
        // which makes this delete harmless.
        delete menu;
        PumpPending();
    }

    // The menu is kept in the fixture's single pointer, so a test calls this once.
    MenuWnd* NewMenu(CPoint at, int width = 200)
    {
        menu = new MenuWnd(&owner);
        EXPECT_TRUE(menu->Create(owner.GetSafeHwnd(), at, kMenuMessage, CString(L""), 30, width, BACKMODE_FRAME));
        return menu;
    }
    CRect WindowRectOf(MenuWnd* m)
    {
        RECT r = {};
        GetWindowRect(m->GetSafeHwnd(), &r);
        return CRect(r);
    }
    MenuItem* Item(UINT id) { return static_cast<MenuItem*>(menu->GetControl(id)); }

    zemutest::WindowScope scope;
    TestDialog owner;
    MenuWnd* menu = nullptr;
    std::vector<std::pair<WPARAM, LPARAM>> posted;
    bool menuAliveAtPost = false;
    bool ownerDisabledAtPost = false;
    std::function<void()> onGo;
};

} // namespace

TEST_F(WindowMenu, TheWidestTextWidensTheMenu)
{
    NewMenu(CPoint(100, 100));
    menu->AddMenu(L"Copy", 606, CString(L""), 0, -1);
    EXPECT_EQ(menu->GetMenuWidth(), 200);
    EXPECT_EQ(WindowRectOf(menu).Width(), 200);

    const CString wide = L"Assign this key the macro that was recorded last";
    Gdiplus::FontFamily* family = menu->GetPaintManager()->FindTempFont(L"Open Sans Semibold");
    ASSERT_NE(family, nullptr);
    Gdiplus::Font font(family, 18.0f, Gdiplus::FontStyleRegular, Gdiplus::UnitPixel);
    Gdiplus::StringFormat format(Gdiplus::StringFormatFlagsNoWrap | Gdiplus::StringFormatFlagsMeasureTrailingSpaces);
    // The text is measured here with GDI+ instead of being given as a number, because glyph widths
    // depend on the font in use.
    const int measured = MRender::GetTextBounds(font, format, wide).cx;
    // The text must be wider than the requested 200, or the menu would have no reason to grow.
    ASSERT_GT(measured, 200);
    menu->AddMenu(wide, 607, CString(L""), 0, -1);
    menu->AddMenu(L"Paste", 608, CString(L""), 0, -1);
    // Text, indent 5 and 4 pixels to spare.
    EXPECT_EQ(menu->GetMenuWidth(), measured + 9);
    EXPECT_EQ(WindowRectOf(menu).Width(), measured + 9);
    // The later, shorter entry keeps the widened menu. It starts below two entries of 35 and the
    // margin of 6, at 76, and ends 2 pixels short of the right edge: measured + 9 - 2.
    EXPECT_EQ(Item(608)->GetRect(), CRect(2, 76, measured + 7, 111));
}

TEST_F(WindowMenu, EntriesAndSeparatorsStackBetweenTheMarginsAndHiddenOnesTakeNoSpace)
{
    NewMenu(CPoint(100, 100));
    menu->AddMenu(L"Copy", 606, CString(L""), 0, -1);
    menu->AddMenu(L"Paste", 607, CString(L""), 0, -1);
    menu->AddSeparator(700, CString(L""));
    menu->AddMenu(L"Delete", 608, CString(L""), 0, -1);
    // Margin, three entries, separator and margin come to 121.
    EXPECT_EQ(WindowRectOf(menu).Height(), 6 + 3 * 35 + 4 + 6);
    EXPECT_EQ(Item(606)->GetRect(), CRect(2, 6, 198, 41));
    // The separator's slot runs from 76 to 80, and the control in it is one pixel high at 77. The
    // next entry starts at 80.
    EXPECT_EQ(Item(700)->GetRect(), CRect(6, 77, 199, 78));
    EXPECT_EQ(Item(608)->GetRect(), CRect(2, 80, 198, 115));

    Item(607)->SetVisible(FALSE);
    // Hiding an item directly does not lay out the menu in this test; this call does it.
    menu->SetMenuPoint();
    EXPECT_TRUE(Item(607)->GetRect().IsRectEmpty());
    // With one entry gone the top is 6 + 35 + 4 = 45.
    EXPECT_EQ(Item(608)->GetRect(), CRect(2, 45, 198, 80));
    EXPECT_EQ(WindowRectOf(menu).Height(), 6 + 2 * 35 + 4 + 6);
}

TEST_F(WindowMenu, AClickPostsTheCommandWhileTheMenuIsUpAndClosesIt)
{
    NewMenu(CPoint(200, 200));
    menu->AddMenu(L"Copy", 606, CString(L""), 0, -1);
    menu->AddMenu(L"Paste", 607, CString(L""), 0, -1);
    const HWND hwnd = menu->GetSafeHwnd();
    // The second entry covers 41 to 76, so y = 55 falls inside it.
    const LPARAM on607 = MAKELPARAM(60, 55);
    // The mouse messages are queued before ShowModal, which blocks until the menu has closed.
    PostMessageW(hwnd, WM_MOUSEMOVE, 0, on607);
    PostMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, on607);
    PostMessageW(hwnd, WM_LBUTTONUP, 0, on607);
    EXPECT_EQ(menu->ShowModal(SW_SHOWNORMAL), 0u);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].first, 0u);
    // The entry's id arrives in lParam, while wParam is 0.
    EXPECT_EQ(posted[0].second, 607);
    EXPECT_TRUE(menuAliveAtPost);
    // The owner handles the command while it is still disabled, so the post is dispatched before
    // the modal state is undone.
    EXPECT_TRUE(ownerDisabledAtPost);
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_TRUE(owner.IsWindowEnabled());
}

TEST_F(WindowMenu, LosingActivationClosesTheMenuAndPostsNothing)
{
    TestDialog other;
    ASSERT_TRUE(other.Open(CRect(700, 100, 900, 300)));
    // Shown without activation, so that the menu loses it at the chosen moment inside the loop and
    // not earlier.
    other.ShowWindow(SW_SHOWNOACTIVATE);
    NewMenu(CPoint(200, 200));
    menu->AddMenu(L"Copy", 606, CString(L""), 0, -1);
    const HWND hwnd = menu->GetSafeHwnd();
    onGo = [&] { SetActiveWindow(other.GetSafeHwnd()); };
    owner.PostMessageW(kGo, 0, 0);
    EXPECT_EQ(menu->ShowModal(SW_SHOWNORMAL), 0u);
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_TRUE(posted.empty());
    other.DestroyWindow();
}

TEST_F(WindowMenu, TheModalLoopLeavesTheMenuToItsCreator)
{
    bool deleted = false;
    auto* watched = new WatchedMenu(&owner, &deleted);
    // Stored at once so that TearDown cleans up if an assertion ends the test early.
    menu = watched;
    ASSERT_TRUE(watched->Create(owner.GetSafeHwnd(), CPoint(150, 150), kMenuMessage));
    watched->AddMenu(L"Copy", 606, CString(L""), 0, -1);
    watched->PostMessageW(WM_CLOSE, 0, 0);
    EXPECT_EQ(watched->ShowModal(SW_SHOWNORMAL), 0u);
    // The close has ended the window but not the object, which the test still has to delete.
    EXPECT_EQ(watched->GetSafeHwnd(), nullptr);
    EXPECT_FALSE(deleted);
    delete watched;
    menu = nullptr;
    EXPECT_TRUE(deleted);
}

TEST_F(WindowMenu, ChangesNamedByEntryIdRetitleHideAndDisableALiveMenu)
{
    NewMenu(CPoint(100, 100));
    menu->AddMenu(L"Copy", 606, CString(L""), 0, -1);
    menu->AddMenu(L"Paste", 607, CString(L""), 0, -1);
    menu->AddMenu(L"Delete", 608, CString(L""), 0, -1);

    menu->SetItemTitle(L"607", L"Cut");
    EXPECT_STREQ(static_cast<const wchar_t*>(Item(607)->GetTitle()), L"Cut");
    menu->SetItemTitle(L"607", L"");
    EXPECT_STREQ(static_cast<const wchar_t*>(Item(607)->GetTitle()), L"Cut");

    menu->SetItemVisible(L"606", 0);
    EXPECT_FALSE(Item(606)->IsVisible());
    // SetItemVisible lays out the menu itself: the second entry moves up to the top margin without
    // a call to SetMenuPoint.
    EXPECT_EQ(Item(607)->GetRect(), CRect(2, 6, 198, 41));
    EXPECT_EQ(WindowRectOf(menu).Height(), 6 + 2 * 35 + 6);

    menu->SetItemEnable(L"608", 1);
    EXPECT_TRUE(Item(608)->IsEnabled());
    menu->SetItemEnable(L"608", 0);
    EXPECT_FALSE(Item(608)->IsEnabled());
    // The disabled entry is expected in state 3, which comes along with the cleared enabled flag.
    EXPECT_EQ(Item(608)->GetState(), 3);

    // A plain entry is no check entry.
    menu->SetItemCheck(L"607", 1);
    EXPECT_EQ(Item(607)->GetCheck(), 0);
}

TEST_F(WindowMenu, AKeyThatNamesNoEntryChangesNothing)
{
    NewMenu(CPoint(100, 100));
    menu->AddMenu(L"Copy", 606, CString(L""), 0, -1);
    // The key must be the id and nothing else: letters before or after it and surrounding spaces
    // make it name no entry, just as an unknown number does.
    for (const wchar_t* key : {L"", L"606x", L"x606", L"999", L" 606 "}) {
        SCOPED_TRACE(testing::Message() << "key " << std::wstring(key).size());
        menu->SetItemVisible(key, 0);
        menu->SetItemTitle(key, L"Other");
        EXPECT_TRUE(Item(606)->IsVisible());
        EXPECT_STREQ(static_cast<const wchar_t*>(Item(606)->GetTitle()), L"Copy");
    }
}

TEST_F(WindowMenu, ChangesMadeBeforeTheWindowWaitForIt)
{
    // Built without Create, so the entries exist as objects but there is no window yet.
    menu = new MenuWnd(&owner);
    menu->AddMenu(L"Copy", 606, CString(L""), 0, -1);
    menu->AddMenu(L"Paste", 607, CString(L""), 0, -1);
    menu->SetItemTitle(L"606", L"Duplicate");
    menu->SetItemEnable(L"607", 0);
    // The entries keep their first state until Create, which then applies the waiting changes.
    EXPECT_STREQ(static_cast<const wchar_t*>(Item(606)->GetTitle()), L"Copy");
    EXPECT_TRUE(Item(607)->IsEnabled());
    ASSERT_TRUE(menu->Create(owner.GetSafeHwnd(), CPoint(100, 100), kMenuMessage));
    EXPECT_STREQ(static_cast<const wchar_t*>(Item(606)->GetTitle()), L"Duplicate");
    EXPECT_FALSE(Item(607)->IsEnabled());
    // The height is 6 + 70 + 6 = 82, so entries added before the window are laid out like later
    // ones.
    EXPECT_EQ(WindowRectOf(menu).Height(), 6 + 2 * 35 + 6);
}

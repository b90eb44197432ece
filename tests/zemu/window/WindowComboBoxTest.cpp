// The popup window and the combo box's drop-down under the virtual display,
// driven by window messages from inside the test: closing on the loss of
// activation, the size handler, the frame change of a position change, the
// drop-down's place and size under the combo box, and the order of the pick
// and the close that it reports.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "CComboBoxList.h"
#include "CComboBoxWnd.h"
#include "MComboBox.h"
#include "MPopupWnd.h"
#include "TestDialog.h"
#include "ZemuTestWindow.h"

using zemutest::PumpPending;
using zemutest::PumpUntil;
using zemutest::TestDialog;

namespace {

// Drives popups and the combo box's drop-down with messages and direct calls and compares what the
// windows do with what the library reports. ProbePopup and RecordingCombo stand in for the
// library's classes and note the calls they get. The fixture adds a RecordingCombo to a dialog's
// paint manager; a pick in the drop-down is reported to the combo box, which notifies the dialog
// in turn, so a test can read both ends. Where a window closes on its own, the test pumps messages
// until it is gone.
const Gdiplus::Color kBlack(0xFF000000);

class ProbePopup : public MPopupWnd
{
public:
    void UISize(CRect client) override
    {
        ++uiSizes;
        lastSize = client;
    }
    int OnWindowPosChanged(WINDOWPOS* pos) override
    {
        ++posChanged;
        // The depth goes up before the base call and down after it, so a position change sent from
        // inside the base handler counts as 2, while changes that follow one another stay at 1.
        maxDepth = std::max(maxDepth, ++depth);
        // A runaway recursion stops here instead of overflowing the stack.
        const int result = depth < 20 ? MPopupWnd::OnWindowPosChanged(pos) : 1;
        --depth;
        return result;
    }

    int uiSizes = 0;
    CRect lastSize{-1, -1, -1, -1};
    int posChanged = 0;
    int depth = 0;
    int maxDepth = 0;
};

// A window of the library that asks for the given translucency.
template <class Window>
class Translucent : public Window
{
public:
    // The two members come from a base that depends on the template parameter, so this-> is needed
    // for the compiler to look them up there.
    void Ask(int alpha, COLORREF key)
    {
        this->m_nAlpha = alpha;
        this->m_clrKey = key;
    }
};

// Records what the drop-down reports and whether its window still lived then.
class RecordingCombo : public MComboBox
{
public:
    using MComboBox::MComboBox;
    struct Report
    {
        UINT id, code;
        WPARAM wParam;
        LPARAM lParam;
        bool windowAlive;
    };
    LRESULT OnMessage(UINT id, UINT code, WPARAM wParam, LPARAM lParam) override
    {
        const HWND drop = GetDropDown() ? GetDropDown()->GetSafeHwnd() : nullptr;
        // Taken before the base class handles the message, so the flag tells whether the window
        // lived when the report came in. Without a drop-down it is false.
        reports.push_back({id, code, wParam, lParam, drop && IsWindow(drop)});
        return MComboBox::OnMessage(id, code, wParam, lParam);
    }
    std::vector<Report> reports;
};

class WindowComboBox : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dialog.Open(CRect(100, 100, 500, 400)));
        dialog.ShowWindow(SW_SHOW);
        SetActiveWindow(dialog.GetSafeHwnd());
        // The fixture never deletes the combo box; it is handed to the paint manager, and removing
        // it there takes its drop-down window along, as the last test checks.
        combo = new RecordingCombo(&dialog, 31, CRect(40, 50, 240, 80), TRUE, TRUE);
        dialog.GetPaintManager()->AddControl(1, combo);
    }
    void AddEntries(int count)
    {
        for (int i = 0; i < count; ++i) combo->AddItem((L"entry " + std::to_wstring(i)).c_str(), 100 + i, L"", kBlack);
    }
    // Opens the drop-down as a click on the combo box does.
    CComboBoxWnd* Open()
    {
        // This call goes through the recording override too, so opening leaves a report of its
        // own; a test that counts reports has to clear them afterwards.
        combo->OnMessage(9, 2, 0, 0);
        CComboBoxWnd* drop = combo->GetDropDown();
        if (drop) UpdateWindow(drop->GetSafeHwnd());
        return drop;
    }
    static void Click(HWND hwnd, CPoint pt)
    {
        // Posted rather than sent, so nothing happens until the test pumps, and a close caused by
        // the click runs from the message loop and not inside this call.
        PostMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(pt.x, pt.y));
        PostMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
        PostMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
    }

    zemutest::WindowScope scope;
    TestDialog dialog;
    RecordingCombo* combo = nullptr;
};

} // namespace

TEST_F(WindowComboBox, APopupClosesWhenItLosesActivationAndOnlyThen)
{
    ProbePopup popup;
    ASSERT_TRUE(popup.Create(dialog.GetSafeHwnd(), L"probe", WS_POPUP | WS_VISIBLE, 0, CRect(150, 150, 300, 250)));
    const HWND hwnd = popup.GetSafeHwnd();
    // A borderless tool window, whatever extended style it was made with.
    EXPECT_EQ(GetWindowLongW(hwnd, GWL_EXSTYLE) & ~WS_EX_LAYERED, WS_EX_TOOLWINDOW);
    EXPECT_FALSE(GetWindowLongW(hwnd, GWL_STYLE) & WS_CAPTION);
    SetActiveWindow(hwnd);
    // The condition never holds, so this pumps for the whole wait and a late close would still be
    // caught.
    PumpUntil([] { return false; }, 200);
    EXPECT_TRUE(IsWindow(hwnd));

    SetActiveWindow(dialog.GetSafeHwnd());
    EXPECT_TRUE(PumpUntil([&] { return !IsWindow(hwnd); }));
}

TEST_F(WindowComboBox, APopupAndADialogTakeTheTranslucencyTheyAskFor)
{
    struct Case
    {
        const char* name;
        int alpha;
        COLORREF key;
        DWORD flags;  // of the layered window; 0: the window is left as it was
        BYTE alphaShown;
        COLORREF keyShown;
    };
    // An alpha of 255 and a white key count as not asked for. The last case asks for both and gets
    // only the alpha. A 0 in a shown column that the flags do not cover is not compared.
    const Case cases[] = {
        {"defaults", 255, 0xFFFFFF, 0, 0, 0},
        {"alpha", 200, 0xFFFFFF, LWA_ALPHA, 200, 0},
        {"colour key", 255, RGB(1, 2, 3), LWA_COLORKEY, 0, RGB(1, 2, 3)},
        {"alpha before the key", 128, RGB(1, 2, 3), LWA_ALPHA, 128, 0},
    };
    auto check = [](HWND hwnd, const Case& c, const std::function<void()>& setUp) {
        const LONG before = GetWindowLongW(hwnd, GWL_EXSTYLE);
        setUp();
        const LONG after = GetWindowLongW(hwnd, GWL_EXSTYLE);
        if (c.flags == 0) {
            EXPECT_EQ(after, before);
            return;
        }
        EXPECT_TRUE(after & WS_EX_LAYERED);
        COLORREF key = 0;
        BYTE alpha = 0;
        DWORD flags = 0;
        ASSERT_TRUE(GetLayeredWindowAttributes(hwnd, &key, &alpha, &flags));
        EXPECT_EQ(flags, c.flags);
        if (flags & LWA_ALPHA) {
            EXPECT_EQ(alpha, c.alphaShown);
        }
        if (flags & LWA_COLORKEY) {
            EXPECT_EQ(key, c.keyShown);
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Translucent<ProbePopup> popup;
        popup.Ask(c.alpha, c.key);
        ASSERT_TRUE(popup.Create(dialog.GetSafeHwnd(), L"probe", WS_POPUP, WS_EX_TOOLWINDOW, CRect(150, 150, 300, 250)));
        check(popup.GetSafeHwnd(), c, [&] { popup.SetupBackTranslucent(); });
        popup.DestroyWindow();

        Translucent<TestDialog> other;
        other.Ask(c.alpha, c.key);
        ASSERT_TRUE(other.Open(CRect(320, 150, 520, 300)));
        check(other.GetSafeHwnd(), c, [&] { other.SetupBackTranslucent(); });
        other.DestroyWindow();
    }
}

TEST_F(WindowComboBox, APositionChangeAppliesTheFrameOnceAndResizesEvenToNothing)
{
    ProbePopup popup;
    ASSERT_TRUE(popup.Create(dialog.GetSafeHwnd(), L"probe", WS_POPUP | WS_VISIBLE, WS_EX_TOOLWINDOW,
                             CRect(150, 150, 300, 250)));
    const HWND hwnd = popup.GetSafeHwnd();
    popup.posChanged = popup.maxDepth = 0;
    SetWindowPos(hwnd, nullptr, 160, 170, 120, 90, SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_GE(popup.posChanged, 1);
    // The change the frame update sends back is let by, not handled again.
    EXPECT_LE(popup.maxDepth, 2);
    EXPECT_EQ(popup.lastSize, CRect(0, 0, 120, 90));

    popup.uiSizes = 0;
    // SWP_NOMOVE makes the two position zeros meaningless; only the size drops to nothing. The
    // greatest depth is not reset, so its last check covers both changes.
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
    EXPECT_GE(popup.uiSizes, 1);
    EXPECT_TRUE(popup.lastSize.IsRectEmpty());
    EXPECT_LE(popup.maxDepth, 2);
    popup.DestroyWindow();
}

TEST_F(WindowComboBox, TheDropDownOpensUnderTheComboBoxFiveRowsHighAtMost)
{
    // Rows are 30 high, with 6 above and below the list: 3 entries give 3 * 30 + 12 = 102, and
    // from 5 on the height stays at 5 * 30 + 12 = 162. The bar shows only when there are more rows
    // than fit.
    struct Case
    {
        int entries;
        int height;
        bool bar;
    } cases[] = {{0, 12, false}, {3, 102, false}, {5, 162, false}, {9, 162, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entries);
        combo->DelAllItems();
        AddEntries(c.entries);
        CComboBoxWnd* drop = Open();
        ASSERT_NE(drop, nullptr);
        ASSERT_TRUE(IsWindow(drop->GetSafeHwnd()));
        EXPECT_TRUE(combo->IsOpen());
        RECT window;
        GetWindowRect(drop->GetSafeHwnd(), &window);
        // The combo box ends at y 80 and the drop-down starts 2 pixels lower.
        POINT under = {40, 82};
        ClientToScreen(dialog.GetSafeHwnd(), &under);
        EXPECT_EQ(CRect(window), CRect(under.x, under.y, under.x + 200, under.y + c.height));
        CComboBoxList* list = drop->GetList();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->GetRect(), CRect(3, 6, 197, c.height - 6));
        EXPECT_EQ(list->GetItemCount(), c.entries);
        EXPECT_EQ(!!list->GetScrollVertical()->IsVisible(), c.bar);
        // With the list's top at 6, row 4 ends at 6 + 5 * 30 = 156, which is the list's bottom,
        // 162 - 6, and where row 5 starts.
        if (c.entries > 5) {
            // Five rows fill the list; the sixth, drawn for scrolling, lies below it.
            EXPECT_EQ(list->GetItemRect(4).bottom, list->GetRect().bottom);
            EXPECT_EQ(list->GetItemRect(5).top, list->GetRect().bottom);
        }
    }
}

TEST_F(WindowComboBox, APickIsReportedBeforeTheDropDownClosesAndItsEndAfter)
{
    AddEntries(3);
    CComboBoxWnd* drop = Open();
    ASSERT_NE(drop, nullptr);
    const HWND hwnd = drop->GetSafeHwnd();
    combo->reports.clear();
    // Entry 1 lies from y 36 to 66 of the drop-down's client area.
    Click(hwnd, CPoint(100, 50));
    ASSERT_TRUE(PumpUntil([&] { return !IsWindow(hwnd); }));
    ASSERT_EQ(combo->reports.size(), 2u);
    EXPECT_EQ(combo->reports[0].id, 0u);
    EXPECT_EQ(combo->reports[0].code, 2u);
    // The index of the entry, not the 101 it was added with.
    EXPECT_EQ(combo->reports[0].wParam, 1u);
    EXPECT_EQ(combo->reports[0].lParam, 19);
    EXPECT_TRUE(combo->reports[0].windowAlive);
    EXPECT_EQ(combo->reports[1].code, 22u);
    EXPECT_EQ(combo->reports[1].wParam, 0u);
    EXPECT_EQ(combo->reports[1].lParam, 0);
    EXPECT_FALSE(combo->IsOpen());
    EXPECT_EQ(combo->GetCurSel(), 1);
    EXPECT_EQ(combo->GetTitle(), CString(L"entry 1"));
    // The dialog gets the pick under the combo box's own id 31, with the same index but without
    // the 19 of the inner report.
    const auto picked = dialog.With(2);
    ASSERT_EQ(picked.size(), 1u);
    EXPECT_EQ(picked[0].id, 31u);
    EXPECT_EQ(picked[0].wParam, 1u);
    EXPECT_EQ(picked[0].lParam, 0);
}

TEST_F(WindowComboBox, OnlyTheListsPickClosesTheDropDown)
{
    AddEntries(3);
    CComboBoxWnd* drop = Open();
    ASSERT_NE(drop, nullptr);
    // The first call has the pick's code 2 but id 5, the second has id 88 but code 1. Neither may
    // close the window or reach the dialog as a pick, even after a wait.
    EXPECT_EQ(drop->OnMessage(5, 2, 1, 19), 0);
    EXPECT_EQ(drop->OnMessage(88, 1, 1, 19), 0);
    PumpUntil([] { return false; }, 200);
    EXPECT_TRUE(IsWindow(drop->GetSafeHwnd()));
    EXPECT_TRUE(dialog.With(2).empty());

    // Activating the dialog closes it without a pick.
    SetActiveWindow(dialog.GetSafeHwnd());
    // The handle is read through the drop-down object on each pass, so this relies on the object
    // outliving its window.
    EXPECT_TRUE(PumpUntil([&] { return !IsWindow(drop->GetSafeHwnd()); }));
    EXPECT_FALSE(combo->IsOpen());
    EXPECT_EQ(combo->GetCurSel(), -1);
    EXPECT_TRUE(dialog.With(2).empty());
}

TEST_F(WindowComboBox, ReopeningReplacesTheDropDownAndTheComboBoxTakesItsLastOneWithIt)
{
    AddEntries(2);
    CComboBoxWnd* first = Open();
    ASSERT_NE(first, nullptr);
    // The handle is kept because the first drop-down object may be gone after the second Open; its
    // pointer is not used again.
    const HWND firstWindow = first->GetSafeHwnd();
    CComboBoxWnd* second = Open();
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(IsWindow(firstWindow));
    const HWND secondWindow = second->GetSafeHwnd();
    EXPECT_TRUE(IsWindow(secondWindow));
    dialog.GetPaintManager()->RemoveControl(combo);
    combo = nullptr;
    EXPECT_FALSE(IsWindow(secondWindow));
    PumpPending();
}

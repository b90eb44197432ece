// Renaming list entries in place under the virtual display, driven by window
// messages from inside the test: the rename box over the entry's line, the
// end by Enter, by a press on another line or by the focus moving away, the
// notification only for a changed text, and the double click of the twin.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "CEditWindow.h"
#include "DListBox.h"
#include "MButton.h"
#include "MListBox.h"
#include "TestDialog.h"
#include "ZemuTestWindow.h"

using zemutest::PumpPending;
using zemutest::TestDialog;

namespace {

void Type(HWND hwnd, const std::wstring& text)
{
    for (wchar_t ch : text) SendMessageW(hwnd, WM_CHAR, ch, 1);
}

void PressEnter(HWND hwnd) { SendMessageW(hwnd, WM_KEYDOWN, VK_RETURN, 1); }

void Send(HWND hwnd, UINT msg, int x, int y, WPARAM keys = 0) { SendMessageW(hwnd, msg, keys, MAKELPARAM(x, y)); }

void Click(HWND hwnd, int x, int y)
{
    Send(hwnd, WM_MOUSEMOVE, x, y);
    Send(hwnd, WM_LBUTTONDOWN, x, y, MK_LBUTTON);
    Send(hwnd, WM_LBUTTONUP, x, y);
}

CRect ClientRectOf(HWND child, HWND parent)
{
    RECT r;
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    return CRect(r);
}

class WindowListBox : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dialog.Open(CRect(100, 100, 600, 500)));
        dialog.ShowWindow(SW_SHOW);
        SetActiveWindow(dialog.GetSafeHwnd());
        list = new DListBox(&dialog, 88, CRect(100, 50, 300, 200), TRUE);
        dialog.GetPaintManager()->AddControl(1, list);
        list->EnableShowEdit(1);
        for (const wchar_t* name : {L"Profile 1", L"Profile 2", L"Profile 3", L"Profile 4"})
            list->AddString(name, 1, -1);
        dialog.CreateControl(L"MButton", 42, CRect(350, 300, 450, 330), L"x", 1, 1);
        UpdateWindow(dialog.GetSafeHwnd());
    }
    HWND Editor() { return list->GetEditWindow() ? list->GetEditWindow()->GetSafeHwnd() : nullptr; }
    std::vector<TestDialog::Note> Renamed() { return dialog.With(29); }

    zemutest::WindowScope scope;
    TestDialog dialog;
    DListBox* list = nullptr;
};

} // namespace

TEST_F(WindowListBox, TheRenameBoxLiesOverTheSelectedEntrysText)
{
    list->ShowEdit();
    EXPECT_EQ(Editor(), nullptr);   // nothing is selected
    list->SetCurSel(2);
    list->ShowEdit();
    const HWND editor = Editor();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(IsWindowVisible(editor));
    EXPECT_EQ(GetFocus(), editor);
    EXPECT_TRUE(list->IsFocused());
    // Font 18 and 30-pixel lines: the third line of a list at (100, 50).
    EXPECT_EQ(ClientRectOf(editor, dialog.GetSafeHwnd()), CRect(130, 113, 290, 137));
    EXPECT_EQ(list->GetTextRect(), CRect(130, 113, 290, 137));
    wchar_t text[64] = {};
    GetWindowTextW(editor, text, 64);
    EXPECT_STREQ(text, L"Profile 3");
    DWORD start = 0, end = 0;
    SendMessageW(editor, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 9u);
    EXPECT_EQ(end, 9u);
    EXPECT_TRUE(dialog.notes.empty());
}

TEST_F(WindowListBox, EnterEndsTheRenameAndReportsOnlyAChangedText)
{
    list->SetCurSel(1);
    list->ShowEdit();
    PressEnter(Editor());
    EXPECT_FALSE(IsWindowVisible(Editor()));
    EXPECT_TRUE(Renamed().empty());
    EXPECT_EQ(list->GetEditIndex(), -1);

    list->ShowEdit();
    Type(Editor(), L"!");
    // While typing only the list's title follows, with 26.
    EXPECT_EQ(list->GetItemText(1), CString(L"Profile 2"));
    EXPECT_EQ(list->GetTitle(), CString(L"Profile 2!"));
    ASSERT_EQ(dialog.With(26).size(), 1u);
    EXPECT_EQ(dialog.With(26)[0].id, 88u);
    PressEnter(Editor());
    EXPECT_EQ(list->GetItemText(1), CString(L"Profile 2!"));
    const auto renamed = Renamed();
    ASSERT_EQ(renamed.size(), 1u);
    EXPECT_EQ(renamed[0].id, 88u);
    EXPECT_EQ(renamed[0].wParam, 0u);
    EXPECT_EQ(renamed[0].lParam, 1);
    // The box is kept for the next rename.
    EXPECT_NE(Editor(), nullptr);
}

TEST_F(WindowListBox, APressOnTheLineBeingRenamedKeepsItAndOneOnAnotherEndsIt)
{
    const HWND dlg = dialog.GetSafeHwnd();
    Click(dlg, 200, 95);   // line 2 (y 80 to 110)
    ASSERT_EQ(list->GetCurSel(), 1);
    list->ShowEdit();
    Type(Editor(), L"x");
    // Its icon column is outside the box: a press there stays on the line.
    Click(dlg, 110, 95);
    EXPECT_TRUE(IsWindowVisible(Editor()));
    EXPECT_EQ(list->GetEditIndex(), 1);
    EXPECT_TRUE(Renamed().empty());

    Click(dlg, 200, 155);   // line 4
    EXPECT_FALSE(IsWindowVisible(Editor()));
    EXPECT_EQ(list->GetCurSel(), 3);
    EXPECT_EQ(list->GetItemText(1), CString(L"Profile 2x"));
    ASSERT_EQ(Renamed().size(), 1u);
    EXPECT_EQ(Renamed()[0].lParam, 1);
}

TEST_F(WindowListBox, TheFocusMovingAwayEndsTheRename)
{
    list->SetCurSel(0);
    list->ShowEdit();
    Type(Editor(), L"9");
    Click(dialog.GetSafeHwnd(), 400, 315);
    EXPECT_FALSE(IsWindowVisible(Editor()));
    EXPECT_FALSE(list->IsFocused());
    EXPECT_EQ(list->GetItemText(0), CString(L"Profile 19"));
    ASSERT_EQ(Renamed().size(), 1u);
    EXPECT_EQ(Renamed()[0].lParam, 0);
}

TEST_F(WindowListBox, RemovingEntriesDuringARenameDropsIt)
{
    list->SetCurSel(3);
    list->ShowEdit();
    Type(Editor(), L"zzz");
    list->DeleteItem(0);
    EXPECT_EQ(list->GetEditIndex(), -1);
    EXPECT_FALSE(IsWindowVisible(Editor()));
    // Nothing lands on the entry that took the place, nor past the end.
    list->SetCurSel(2);
    list->HideEdit(1);
    EXPECT_EQ(list->GetItemText(2), CString(L"Profile 4"));
    EXPECT_TRUE(Renamed().empty());
}

TEST_F(WindowListBox, TheTwinRenamesOnADoubleClick)
{
    auto* twin = new MListBox(&dialog, 87, CRect(350, 50, 550, 200), TRUE);
    dialog.GetPaintManager()->AddControl(1, twin);
    twin->EnableShowEdit(1);
    twin->AddString(L"one", 1, -1);
    twin->AddString(L"two", 2, -1);
    UpdateWindow(dialog.GetSafeHwnd());
    const HWND dlg = dialog.GetSafeHwnd();
    Click(dlg, 450, 85);
    Send(dlg, WM_LBUTTONDBLCLK, 450, 85, MK_LBUTTON);
    ASSERT_NE(twin->GetEditWindow(), nullptr);
    const HWND editor = twin->GetEditWindow()->GetSafeHwnd();
    EXPECT_TRUE(IsWindowVisible(editor));
    EXPECT_EQ(twin->GetCurSel(), 1);
    // Three in from the left, one from the right.
    EXPECT_EQ(ClientRectOf(editor, dlg), CRect(353, 83, 549, 107));
    const auto doubles = dialog.With(3);
    ASSERT_EQ(doubles.size(), 1u);
    EXPECT_EQ(doubles[0].id, 87u);
    EXPECT_EQ(doubles[0].wParam, 1u);
}

namespace {

// Watches the rename box being hidden: whether the list's rows could be read
// meanwhile, from a third thread, as the window's paint reads them.
struct HideWatch
{
    DListBox* list = nullptr;
    WNDPROC previous = nullptr;
    std::atomic<int> hides{0}, rowsHeld{0};
    // Kept past the hide: a read that waits may finish only once it returns.
    std::vector<std::future<CString>> reads;
};
HideWatch* g_watch = nullptr;

LRESULT CALLBACK WatchHides(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_SHOWWINDOW && !wParam) {
        ++g_watch->hides;
        g_watch->reads.push_back(std::async(std::launch::async, [] { return g_watch->list->GetItemText(0); }));
        if (g_watch->reads.back().wait_for(std::chrono::seconds(2)) != std::future_status::ready)
            ++g_watch->rowsHeld;
    }
    return CallWindowProcW(g_watch->previous, hwnd, msg, wParam, lParam);
}

} // namespace

TEST_F(WindowListBox, AListEmptiedOnAnotherThreadHidesItsRenameBoxWithoutHoldingItsRows)
{
    // The worker reloads a page's list while its rename box is open: hiding
    // the box waits for the window's thread, whose paint waits for the rows.
    list->SetCurSel(1);
    list->ShowEdit();
    const HWND editor = Editor();
    ASSERT_NE(editor, nullptr);
    HideWatch watch;
    watch.list = list;
    g_watch = &watch;
    watch.previous = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(editor, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WatchHides)));
    std::atomic<bool> done{false};
    std::thread worker([&] {
        list->DeleteAllItems();
        done = true;
    });
    while (!done) {
        PumpPending();
        Sleep(1);
    }
    worker.join();
    SetWindowLongPtrW(editor, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(watch.previous));
    for (auto& read : watch.reads) read.wait();
    g_watch = nullptr;
    EXPECT_EQ(watch.hides, 1);
    EXPECT_EQ(watch.rowsHeld, 0);
    EXPECT_FALSE(IsWindowVisible(editor));
    EXPECT_EQ(list->GetItemCount(), 0);
}

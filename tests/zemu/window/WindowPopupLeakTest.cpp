// Opening and closing a popup menu and a combo box's drop-down many times
// leaves the process's GDI and USER object counts where they were.

#include <gtest/gtest.h>

#include <string>

#include "CComboBoxWnd.h"
#include "GuiResources.h"
#include "MComboBox.h"
#include "MenuWnd.h"
#include "TestDialog.h"
#include "ZemuTestWindow.h"

using zemutest::PumpPending;
using zemutest::PumpUntil;
using zemutest::TestDialog;

namespace {

// Repeats one cycle, a modal menu followed by a combo drop-down, and compares the process's object
// counts taken before and after the counted cycles. The menu blocks its caller, so a message
// posted beforehand reaches the dialog's onMessage hook, which paints the menu and queues a click
// on it. The hook finds the menu through `current`, a local that both lambdas share. Warm-up
// cycles come before the first count.
const int kRounds = 200;
const int kWarmUp = 5;
// One object lost per round would add 200, far above 5, so the margin only absorbs stray objects.
const long kMargin = 5;
const UINT kPaintAndClick = WM_APP + 31;

class WindowPopupLeak : public testing::Test
{
protected:
    zemutest::WindowScope scope;
};

// Queues the click and returns at once; the target handles it when messages are next dispatched.
void PostClick(HWND hwnd, int x, int y)
{
    PostMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
    PostMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    PostMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

} // namespace

TEST_F(WindowPopupLeak, MenusAndDropDownsGiveBackWhatTheyTake)
{
    TestDialog dialog;
    ASSERT_TRUE(dialog.Open(CRect(100, 100, 500, 400)));
    dialog.ShowWindow(SW_SHOW);
    auto* combo = static_cast<MComboBox*>(dialog.CreateControl(L"MComboBox", 31, CRect(40, 50, 240, 80), L"", 1, 1));
    ASSERT_NE(combo, nullptr);
    for (int i = 0; i < 8; ++i) combo->AddItem((L"entry " + std::to_wstring(i)).c_str(), i, L"", Gdiplus::Color(0xFF000000));
    int commands = 0;
    MenuWnd* current = nullptr;
    dialog.onMessage = [&](UINT msg, WPARAM, LPARAM, LRESULT&) {
        if (msg == 1825) {
            ++commands;
            return true;
        }
        if (msg != kPaintAndClick) return false;
        // The menu is up: draw it, then click its second entry.
        UpdateWindow(current->GetSafeHwnd());
        PostClick(current->GetSafeHwnd(), 60, 55);
        return true;
    };

    auto menuRound = [&] {
        current = new MenuWnd(&dialog);
        current->Create(dialog.GetSafeHwnd(), CPoint(300, 200), 1825, CString(L""), 30, 200, BACKMODE_FRAME);
        current->AddMenu(L"Copy", 606, CString(L""), 0, -1);
        current->AddMenu(L"Paste", 607, CString(L""), 0, -1);
        current->AddMenu(L"Delete", 608, CString(L""), 0, -1);
        // Must be posted after `current` is set, because the hook uses it, and before ShowModal,
        // which returns only once the menu has closed.
        dialog.PostMessageW(kPaintAndClick, 0, 0);
        current->ShowModal(SW_SHOWNORMAL);
        delete current;
        current = nullptr;
    };
    // Even rounds close by activation and odd ones by a click, so 200 rounds give 100 of each. A
    // failed ASSERT here leaves only this lambda.
    auto dropDownRound = [&](int round) {
        combo->OnMessage(9, 2, 0, 0);
        CComboBoxWnd* drop = combo->GetDropDown();
        ASSERT_NE(drop, nullptr);
        // The handle is copied so that the wait below needs no access to `drop` once its window is
        // gone.
        const HWND hwnd = drop->GetSafeHwnd();
        UpdateWindow(hwnd);
        // Pick an entry, or let the drop-down lose activation.
        if (round % 2)
            PostClick(hwnd, 100, 50);
        else
            SetActiveWindow(dialog.GetSafeHwnd());
        ASSERT_TRUE(PumpUntil([&] { return !IsWindow(hwnd); }));
    };

    // The first rounds load what stays for the process's life.
    for (int i = 0; i < kWarmUp; ++i) {
        menuRound();
        dropDownRound(i);
    }
    PumpPending();
    const zemutest::GuiCounts before = zemutest::CountGuiObjects();
    ASSERT_GT(before.gdi, 0);
    ASSERT_GT(before.user, 0);
    for (int i = 0; i < kRounds; ++i) {
        menuRound();
        dropDownRound(i);
    }
    PumpPending();
    const zemutest::GuiCounts after = zemutest::CountGuiObjects();
    printf("GDI objects %ld -> %ld, USER objects %ld -> %ld after %d menus and %d drop-downs\n", before.gdi,
           after.gdi, before.user, after.user, kRounds, kRounds);
    EXPECT_LE(after.gdi - before.gdi, kMargin);
    EXPECT_LE(after.user - before.user, kMargin);
    // Each menu must have delivered its command, 200 + 5 = 205 in all, so a menu that closed
    // without a choice fails here.
    EXPECT_EQ(commands, kRounds + kWarmUp);
    dialog.DestroyWindow();
}

// The key function picker inside a panel of a dialog, under the real X
// pointer (xdotool): a click on a cell reaches the dialog as notification 1
// with the cell's index, and the owner reads the cell's function while it
// handles it; resting on a function cell shows its description as the
// window's tooltip; the pressed and the hovered cells are drawn raised.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HostProgram.h"
#include "zemu/ZemuTestCanvas.h"
#include "KeyFuncControl.h"
#include "MPanel.h"
#include "TestDialog.h"
#include "TooltipWindow.h"
#include "ZemuTestWindow.h"
#include "zemu/SkinRootFiles.h"

using zemutest::TestDialog;
using zemutest::FindTooltipOf;
using zemutest::TooltipText;

namespace {

const CRect kPanel(10, 10, 950, 290);
const CRect kPicker(20, 20, 930, 270);

// The function row's cells in the picker: 43 x 28 every 48 pixels.
CPoint FunctionCell(int index) { return CPoint(kPicker.left + 48 * index + 21, kPicker.top + 14); }
// "F8" and "Esc" in the key-cap rows.
const CPoint kF8(kPicker.left + 377 + 18, kPicker.top + 38 + 14);
const CPoint kEsc(kPicker.left + 18, kPicker.top + 38 + 14);

// A line-art icon: a white ring on a clear ground.
DWORD Ring(int x, int y)
{
    const int dx = x - 10, dy = y - 10, d = dx * dx + dy * dy;
    return d >= 36 && d <= 64 ? 0xFFF0F0F0 : 0x00000000;
}

} // namespace

TEST(WindowKeyFuncControl, ClickedCellsReportTheirFunctionsAndFunctionCellsTheirTooltips)
{
    zemutest::WindowScope scope;
    HostShell host;
    if (!host.Available()) GTEST_SKIP() << "no Unix host programs outside Wine";
    zemutest::SkinRootFiles icons(L"zemu_test_key_function_icons");
    for (const wchar_t* name : {L"icon//icon_pc.png", L"icon//icon_cal.png", L"icon//icon_email.png"})
        icons.Write(name, 20, 20, Ring);

    const CRect window(100, 100, 1060, 400);
    TestDialog dialog;
    KeyFuncControl* picker = nullptr;
    dialog.onInit = [&](TestDialog& d) {
        auto* panel = new MPanel(&d, 200, kPanel, TRUE);
        d.GetPaintManager()->AddControl(1, panel);
        picker = static_cast<KeyFuncControl*>(panel->CreateControl(L"KeyFuncControl", 66, kPicker, nullptr, TRUE, TRUE));
        panel->SetRect(kPanel);
        picker->InitItemInfo();
        picker->SetItemDesc(249, L"My computer");
        picker->SetItemDesc(242, L"Calculator");
    };
    // The owner reads the pressed cell while it handles the notification.
    struct Read
    {
        UINT wParam;
        bool found;
        int code;
        CString text;
    };
    std::vector<Read> reads;
    dialog.onNote = [&](const TestDialog::Note& n) {
        if (n.id != 66 || n.code != 1) return;
        Read r{n.wParam, false, 0, CString()};
        int unused = 0, data2 = 0, data3 = 0;
        r.found = picker->GetCurItemData(unused, r.code, data2, data3, r.text);
        reads.push_back(r);
    };
    ASSERT_TRUE(dialog.Open(window));
    ASSERT_NE(picker, nullptr);
    dialog.ShowWindow(SW_SHOW);
    host.preTranslate = [&](MSG* msg) { return dialog.PreTranslateMessage(msg) != FALSE; };
    auto at = [&](CPoint client) {
        return std::to_string(window.left + client.x) + " " + std::to_string(window.top + client.y);
    };

    // A key cap: its index and its code.
    ASSERT_TRUE(host.Xdotool("mousemove " + at(kF8)));
    ASSERT_TRUE(host.PumpUntil([&] { return picker->GetHoverItem() == 26; }));
    ASSERT_TRUE(host.Xdotool("click 1"));
    ASSERT_TRUE(host.PumpUntil([&] { return reads.size() == 1; }));
    EXPECT_EQ(reads[0].wParam, 26u);
    EXPECT_TRUE(reads[0].found);
    EXPECT_EQ(reads[0].code, 0x41);
    EXPECT_EQ(reads[0].text, CString(L"F8"));

    // A function cell, which shows its description when the pointer rests on it.
    ASSERT_TRUE(host.Xdotool("mousemove " + at(FunctionCell(0))));
    ASSERT_TRUE(host.Xdotool("mousemove " + at(FunctionCell(0) + CPoint(3, 2))));
    ASSERT_TRUE(host.PumpUntil([&] { return dialog.GetPaintManager()->GetTooltipCtrlID() == 66; }));
    HWND tip = FindTooltipOf(dialog.GetSafeHwnd());
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(TooltipText(tip, dialog.GetSafeHwnd()), L"My computer");
    // The tooltip window wakes on the moves that reach it once it has its text.
    ASSERT_TRUE(host.Xdotool("mousemove " + at(FunctionCell(0) + CPoint(4, 2))));
    EXPECT_TRUE(host.PumpUntil([&] { return IsWindowVisible(tip) != FALSE; }, 5000));
    RECT tipRect = {};
    GetWindowRect(tip, &tipRect);
    // The tooltip stands near the pointer.
    EXPECT_LT(std::abs(tipRect.left - (window.left + FunctionCell(0).x)), 120);
    EXPECT_LT(std::abs(tipRect.top - (window.top + FunctionCell(0).y)), 120);

    // Moving to the next function cell gives its own text; a key cap has none.
    ASSERT_TRUE(host.Xdotool("mousemove " + at(FunctionCell(1))));
    ASSERT_TRUE(host.Xdotool("mousemove " + at(FunctionCell(1) + CPoint(2, 2))));
    ASSERT_TRUE(host.PumpUntil([&] { return TooltipText(tip, dialog.GetSafeHwnd()) == L"Calculator"; }));
    ASSERT_TRUE(host.Xdotool("click 1"));
    ASSERT_TRUE(host.PumpUntil([&] { return reads.size() == 2; }));
    EXPECT_EQ(reads[1].wParam, 1u);
    EXPECT_EQ(reads[1].code, 242);
    EXPECT_EQ(reads[1].text, CString(L"Calculator"));
    ASSERT_TRUE(host.Xdotool("mousemove " + at(kEsc)));
    ASSERT_TRUE(host.Xdotool("mousemove " + at(kEsc + CPoint(2, 2))));
    ASSERT_TRUE(host.PumpUntil([&] { return picker->GetHoverItem() == 18; }));
    EXPECT_EQ(dialog.GetPaintManager()->GetTooltipCtrlID(), 0);
    EXPECT_EQ(TooltipText(tip, dialog.GetSafeHwnd()), L"");

    // The pressed function cell and the hovered "Esc" are drawn raised: the
    // selection colour one pixel inside their grey frames.
    UpdateWindow(dialog.GetSafeHwnd());
    auto raised = zemutest::Screenshot(host);
    ASSERT_NE(raised, nullptr);
    const POINT calculator{window.left + kPicker.left + 48 + 1, window.top + kPicker.top + 10};
    const POINT esc{window.left + kPicker.left + 1, window.top + kPicker.top + 38 + 10};
    const POINT f1{window.left + kPicker.left + 78 + 1, window.top + kPicker.top + 38 + 10};
    EXPECT_TRUE(zemutest::SameRgb(zemutest::ShotPixel(*raised, calculator.x, calculator.y), 0x10A8FF, 8));
    EXPECT_TRUE(zemutest::SameRgb(zemutest::ShotPixel(*raised, esc.x, esc.y), 0x10A8FF, 8));
    EXPECT_TRUE(zemutest::SameRgb(zemutest::ShotPixel(*raised, f1.x, f1.y), 0x515151, 8));

    dialog.DestroyWindow();
    host.Xdotool("mousemove 5 5");
}

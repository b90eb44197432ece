// The macro step list in a real window, driven by the real X pointer and
// keyboard (xdotool): delay cells edited one after another keep every typed
// value, whichever way each edit ends; rows reordered by the page's buttons;
// the wheel and a dragged scroll-bar thumb scroll the rows.

#include <gtest/gtest.h>

#include <string>

#include "CEditWindow.h"
#include "CRecordList.h"
#include "CScrollVertical.h"
#include "HostProgram.h"
#include "TestDialog.h"
#include "ZemuTestWindow.h"
#include "zemu/ZemuTestCanvas.h"

using zemutest::TestDialog;

namespace {

const CRect kWindow(100, 100, 700, 450);
// The list: 480 x 250, rows of 41; six rows fit.
const CRect kList(20, 20, 500, 270);
const UINT kUp = 301, kDown = 302, kElsewhere = 303;

std::string At(int x, int y) { return std::to_string(kWindow.left + x) + " " + std::to_string(kWindow.top + y); }

class WindowRecordList : public testing::Test
{
protected:
    zemutest::WindowScope scope;
    HostShell host;
    TestDialog dialog;
    CRecordList* list = nullptr;

    void SetUp() override
    {
        dialog.onInit = [&](TestDialog& d) {
            // A root of the window: a press on another row reaches the list
            // itself, with no focus change on the way.
            list = new CRecordList(&d, 126, kList, TRUE);
            d.GetPaintManager()->AddControl(1, list);
            d.CreateControl(L"MButton", kUp, CRect(520, 20, 590, 50), L"Up", TRUE, TRUE);
            d.CreateControl(L"MButton", kDown, CRect(520, 60, 590, 90), L"Down", TRUE, TRUE);
            d.CreateControl(L"MButton", kElsewhere, CRect(520, 100, 590, 130), L"Other", TRUE, TRUE);
        };
        // The page's moves, as the macro page makes them.
        dialog.onNote = [&](const TestDialog::Note& n) {
            if (n.code != 2 || (n.id != kUp && n.id != kDown)) return;
            const int sel = list->GetCurSel();
            const int to = n.id == kUp ? sel - 1 : sel + 1;
            if (sel < 0 || to < 0 || to >= list->GetItemCount()) return;
            list->SwapItem(sel, to);
            list->SetCurSel(to);
            list->UpdateControl(TRUE, FALSE);
        };
        ASSERT_TRUE(dialog.Open(kWindow));
        ASSERT_NE(list, nullptr);
        for (int i = 0; i < 10; ++i)
            list->AddString(CString(L"Key ") + CString(static_cast<wchar_t>(L'A' + i)), 2 + i % 2, 65 + i, 0);
        dialog.ShowWindow(SW_SHOW);
        UpdateWindow(dialog.GetSafeHwnd());
    }
    void TearDown() override
    {
        host.Xdotool("mousemove 5 5");
        if (dialog.GetSafeHwnd()) dialog.DestroyWindow();
    }

    bool Click(int x, int y) { return host.Xdotool("mousemove " + At(x, y) + " click 1"); }
    // The delay cell of a row of the list scrolled to its top.
    static std::string DelayCell(int row) { return At(kList.left + 360, kList.top + 41 * row + 20); }
    bool ClickDelay(int row) { return host.Xdotool("mousemove " + DelayCell(row) + " click 1"); }
    // A press on a row's delay cell and keys typed into the editor it opens.
    bool EditDelay(int row, const std::string& keys)
    {
        return host.Xdotool("mousemove " + DelayCell(row) + " click 1 " + keys);
    }
    std::vector<int> Delays()
    {
        std::vector<int> delays;
        for (RecordItem* r : list->GetRecordItems()) delays.push_back(r->delay);
        return delays;
    }
    std::vector<LPARAM> Edited() const
    {
        std::vector<LPARAM> rows;
        for (const auto& n : dialog.With(29)) rows.push_back(n.lParam);
        return rows;
    }
    bool EditorShows(const wchar_t* text)
    {
        return host.PumpUntil([&] {
            CEditWindow* editor = list->GetEditWindow();
            if (!editor || !IsWindowVisible(editor->GetSafeHwnd())) return false;
            CString shown;
            editor->GetWindowTextW(shown);
            return shown == CString(text);
        });
    }
    bool ToTop()
    {
        auto* bar = static_cast<MScroll*>(list->GetScrollVertical());
        // The wheel goes to the window with the keyboard focus: the X focus
        // is moved to the window first, or a window shown a moment ago may
        // not have it yet. A wheel that never came and a host program that
        // never finished fail apart.
        EXPECT_TRUE(host.XdotoolOnWindow(dialog.GetSafeHwnd(),
                                         "mousemove " + At(200, 100) + " click --repeat 5 --delay 50 4"))
            << "xdotool did not finish";
        return host.PumpUntil([&] { return bar->GetScrollCurrentPos() == 0; });
    }
};

} // namespace

TEST_F(WindowRecordList, DelaysEditedOneAfterAnotherAreAllKept)
{
    if (!host.Available()) GTEST_SKIP() << "no Unix host programs outside Wine";
    // The rows were added at the end; the wheel brings the first ones back.
    ASSERT_TRUE(ToTop());

    // Row 0, then a press on row 1's delay: what was typed for row 0 stays.
    EXPECT_TRUE(ClickDelay(0));
    ASSERT_TRUE(EditorShows(L"0"));
    EXPECT_TRUE(host.Xdotool("key BackSpace type --delay 30 150"));
    ASSERT_TRUE(EditorShows(L"150"));
    EXPECT_TRUE(ClickDelay(1));
    ASSERT_TRUE(host.PumpUntil([&] { return Edited().size() == 1; }));
    EXPECT_EQ(list->GetEditRow(), 1);
    ASSERT_TRUE(EditorShows(L"0"));

    // Row 1 ends with Enter; a press on its own delay cell meanwhile (above
    // the box) keeps what was typed.
    EXPECT_TRUE(host.Xdotool("key BackSpace type --delay 30 25"));
    ASSERT_TRUE(EditorShows(L"25"));
    EXPECT_TRUE(host.Xdotool("mousemove " + At(kList.left + 360, kList.top + 41 + 3) + " click 1 type 0"));
    ASSERT_TRUE(EditorShows(L"250"));
    EXPECT_EQ(Edited().size(), 1u);
    EXPECT_TRUE(host.Xdotool("key Return"));
    ASSERT_TRUE(host.PumpUntil([&] { return Edited().size() == 2; }));
    const HWND box = list->GetEditWindow()->GetSafeHwnd();
    EXPECT_FALSE(IsWindowVisible(box));
    // The hidden box keeps no keyboard.
    EXPECT_NE(GetFocus(), box);

    // Row 2 takes digits only, five at most, and ends with a press elsewhere.
    EXPECT_TRUE(EditDelay(2, "key BackSpace type --delay 30 12a3456"));
    ASSERT_TRUE(EditorShows(L"12345"));
    EXPECT_TRUE(Click(555, 115));
    ASSERT_TRUE(host.PumpUntil([&] { return Edited().size() == 3; }));

    // Row 3 left empty counts as 10.
    EXPECT_TRUE(EditDelay(3, "key BackSpace Return"));
    ASSERT_TRUE(host.PumpUntil([&] { return Edited().size() == 4; }));

    // Row 4 confirmed unchanged reports nothing.
    EXPECT_TRUE(EditDelay(4, "key Return"));
    // Pressed (row 4 selected) and closed again (the editor hidden).
    ASSERT_TRUE(host.PumpUntil(
        [&] { return list->GetCurSel() == 4 && !IsWindowVisible(list->GetEditWindow()->GetSafeHwnd()); }));

    EXPECT_EQ(Edited(), (std::vector<LPARAM>{0, 1, 2, 3}));
    EXPECT_EQ(Delays(), (std::vector<int>{150, 250, 12345, 10, 0, 0, 0, 0, 0, 0}));
    for (const auto& n : dialog.With(29)) {
        EXPECT_EQ(n.id, 126u);
        EXPECT_EQ(n.wParam, 0u);
    }
    EXPECT_FALSE(dialog.With(26).empty());

    // Steps deleted while the editor is open: the editor stays with its own
    // step, and with that step gone it only closes.
    dialog.notes.clear();
    EXPECT_TRUE(EditDelay(5, "key BackSpace type --delay 30 777"));
    ASSERT_TRUE(EditorShows(L"777"));
    list->DeleteItem(0);
    EXPECT_TRUE(host.Xdotool("key Return"));
    ASSERT_TRUE(host.PumpUntil([&] { return Edited().size() == 1; }));
    EXPECT_EQ(Edited()[0], 4);
    EXPECT_EQ(list->GetRecordItems()[4]->text, CString(L"Key F"));
    EXPECT_EQ(Delays(), (std::vector<int>{250, 12345, 10, 0, 777, 0, 0, 0, 0}));

    EXPECT_TRUE(EditDelay(1, "key BackSpace"));
    ASSERT_TRUE(EditorShows(L"1234"));
    list->DeleteItem(1);
    EXPECT_TRUE(host.Xdotool("key Return"));
    ASSERT_TRUE(host.PumpUntil([&] { return !IsWindowVisible(list->GetEditWindow()->GetSafeHwnd()); }));
    EXPECT_EQ(Edited().size(), 1u);
    EXPECT_EQ(Delays(), (std::vector<int>{250, 10, 0, 777, 0, 0, 0, 0}));

    // A step moved while the editor is open takes the editor along.
    EXPECT_TRUE(EditDelay(0, "key BackSpace BackSpace BackSpace type 9"));
    ASSERT_TRUE(EditorShows(L"9"));
    list->SwapItem(0, 2);
    EXPECT_TRUE(host.Xdotool("key Return"));
    ASSERT_TRUE(host.PumpUntil([&] { return Edited().size() == 2; }));
    EXPECT_EQ(Edited()[1], 2);
    EXPECT_EQ(Delays(), (std::vector<int>{0, 10, 9, 777, 0, 0, 0, 0}));
}

TEST_F(WindowRecordList, RowsAreReorderedAndScrolledWithThePointer)
{
    if (!host.Available()) GTEST_SKIP() << "no Unix host programs outside Wine";
    ASSERT_TRUE(ToTop());
    // Select "Key B" on its name and move it down twice and up once.
    EXPECT_TRUE(Click(kList.left + 80, kList.top + 41 + 20));
    ASSERT_TRUE(host.PumpUntil([&] { return list->GetCurSel() == 1; }));
    EXPECT_TRUE(Click(555, 75));
    EXPECT_TRUE(Click(555, 75));
    EXPECT_TRUE(Click(555, 35));
    ASSERT_TRUE(host.PumpUntil([&] { return dialog.With(2).size() == 3; }));
    std::vector<CString> texts;
    for (RecordItem* r : list->GetRecordItems()) texts.push_back(r->text);
    ASSERT_EQ(texts.size(), 10u);
    EXPECT_EQ(texts[0], CString(L"Key A"));
    EXPECT_EQ(texts[1], CString(L"Key C"));
    EXPECT_EQ(texts[2], CString(L"Key B"));
    EXPECT_EQ(texts[3], CString(L"Key D"));
    EXPECT_EQ(list->GetCurSel(), 2);
    EXPECT_EQ(list->GetRecordItems()[2]->value, 66);

    // Drag the bar's thumb to the bottom: the bar reports its positions and
    // the last rows come into view.
    auto* bar = static_cast<CScrollVertical*>(list->GetScrollVertical());
    ASSERT_TRUE(bar->IsVisible());
    const int x = kList.right - 3, y = bar->thumbRect.top + 10;
    EXPECT_TRUE(host.Xdotool("mousemove " + At(x, y) + " mousedown 1"));
    for (int step = 1; step <= 4; ++step) EXPECT_TRUE(host.Xdotool("mousemove " + At(x, y + 40 * step)));
    EXPECT_TRUE(host.Xdotool("mouseup 1"));
    ASSERT_TRUE(host.PumpUntil([&] { return bar->GetScrollCurrentPos() == bar->GetScrollMaxRange(); }));
    const auto moves = dialog.With(8);
    ASSERT_FALSE(moves.empty());
    EXPECT_EQ(moves.back().id, 1u);
    // The bottom row is the last one.
    UpdateWindow(dialog.GetSafeHwnd());
    EXPECT_TRUE(host.Xdotool("mousemove " + At(kList.left + 80, kList.bottom - 5)));
    EXPECT_TRUE(host.PumpUntil([&] { return list->GetHoverItem() == 9; }));
}

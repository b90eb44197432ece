// DPI stage tiles in a real window, driven by the real X pointer and keyboard
// (xdotool): a press on a tile selects it in its group, its colour button and
// check box are reported again with their lParam, and a value typed into the
// tile's editor is committed with Enter, digits only and at most five.

#include <gtest/gtest.h>

#include <string>

#include "CCheckButton.h"
#include "CColorButton.h"
#include "CDPIEditWnd.h"
#include "DPIControl.h"
#include "HostProgram.h"
#include "MPanel.h"
#include "TestDialog.h"
#include "ZemuTestWindow.h"
#include "zemu/ZemuTestCanvas.h"
#include "zemu/SkinScratch.h"

using zemutest::TestDialog;

namespace {

const CRect kWindow(100, 100, 700, 400);
const DWORD kNormal = 0x303030, kSelected = 0x203050;

std::string At(int x, int y) { return std::to_string(kWindow.left + x) + " " + std::to_string(kWindow.top + y); }

// Tile i stands at (20 + 180 i, 40) and is 160 x 60.
CRect TileRect(int i) { return CRect(20 + 180 * i, 40, 180 + 180 * i, 100); }

struct Note
{
    UINT id, code;
    LPARAM lParam;
    bool operator==(const Note& o) const { return id == o.id && code == o.code && lParam == o.lParam; }
};

std::ostream& operator<<(std::ostream& os, const Note& n)
{
    return os << "(" << n.id << ", " << n.code << ", " << n.lParam << ")";
}

class WindowDPIControl : public testing::Test
{
protected:
    zemutest::WindowScope scope;
    zemutest::SkinScratch skin;
    HostShell host;
    TestDialog dialog;
    std::vector<DPIControl*> tiles;
    MPanel* page = nullptr;

    void SetUp() override
    {
        const std::wstring strip = L"edit.png";
        const DWORD frames[4] = {kNormal, kSelected, 0x505050, 0x505050};
        ASSERT_TRUE(zemutest::WritePng(skin.Path(strip), 4 * 20, 20, [&](int x, int) { return 0xFF000000 | frames[x / 20]; }));
        dialog.onInit = [&](TestDialog& d) {
            page = new MPanel(&d, 600, CRect(0, 0, 600, 300), TRUE);
            d.GetPaintManager()->AddControl(1, page);
            for (int i = 0; i < 3; ++i)
                tiles.push_back(static_cast<DPIControl*>(
                    page->CreateControl(L"DPIControl", 544 + i, TileRect(i), nullptr, TRUE, TRUE)));
        };
        ASSERT_TRUE(dialog.Open(kWindow));
        ASSERT_EQ(tiles.size(), 3u);
        const DWORD colours[3] = {0x0000FF, 0x00FF00, 0xFF0000};
        for (int i = 0; i < 3; ++i) {
            ASSERT_NE(tiles[i], nullptr);
            ASSERT_TRUE(tiles[i]->SetImage(skin.Name(strip).c_str(), 4));
            tiles[i]->SetTitle((L"DPI " + std::to_wstring(i + 1)).c_str());
            tiles[i]->SetDPIValue(800 * (i + 1));
            tiles[i]->SetColor(colours[i]);
        }
        dialog.ShowWindow(SW_SHOW);
        UpdateWindow(dialog.GetSafeHwnd());
    }
    void TearDown() override
    {
        host.Xdotool("mousemove 5 5");
        if (dialog.GetSafeHwnd()) dialog.DestroyWindow();
    }

    std::vector<Note> TakeNotes()
    {
        std::vector<Note> notes;
        for (const auto& n : dialog.notes) notes.push_back({n.id, n.code, n.lParam});
        dialog.notes.clear();
        return notes;
    }
    std::vector<int> States() const
    {
        std::vector<int> states;
        for (DPIControl* t : tiles) states.push_back(t->GetCheckState());
        return states;
    }
    bool Click(int x, int y) { return host.Xdotool("mousemove " + At(x, y) + " click 1"); }
};

} // namespace

TEST_F(WindowDPIControl, PressesSelectTheTileAndTheChildrenAreReportedWithTheirLParam)
{
    if (!host.Available()) GTEST_SKIP() << "no Unix host programs outside Wine";
    // The body of the second tile.
    EXPECT_TRUE(Click(TileRect(1).left + 40, TileRect(1).top + 45));
    ASSERT_TRUE(host.PumpUntil([&] { return dialog.With(2).size() == 1; }));
    EXPECT_EQ(TakeNotes(), (std::vector<Note>{{545, 1, 3}, {545, 2, 3}}));
    EXPECT_EQ(States(), (std::vector<int>{0, 1, 0}));

    // The third tile's colour button: reported again with lParam 2, then as
    // itself; it does not select the tile.
    EXPECT_TRUE(Click(TileRect(2).right - 10, TileRect(2).top + 45));
    ASSERT_TRUE(host.PumpUntil([&] { return dialog.With(2).size() == 2; }));
    EXPECT_EQ(TakeNotes(), (std::vector<Note>{{546, 1, 2}, {31, 1, 0}, {546, 2, 2}, {31, 2, 0}}));
    EXPECT_EQ(States(), (std::vector<int>{0, 1, 0}));

    // The first tile's check box, shown for the test: its click selects the
    // tile and is reported with lParam 1.
    CCheckButton* box = tiles[0]->GetCheckBox();
    ASSERT_NE(box, nullptr);
    box->SetVisible(TRUE);
    EXPECT_EQ(tiles[0]->GetCheck(), 1);
    EXPECT_TRUE(Click(TileRect(0).left + 12, TileRect(0).top + 45));
    ASSERT_TRUE(host.PumpUntil([&] { return dialog.With(2).size() == 2; }));
    EXPECT_EQ(TakeNotes(), (std::vector<Note>{{544, 2, 1}, {30, 2, 0}}));
    EXPECT_EQ(States(), (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(tiles[0]->GetCheck(), 0);
}

TEST_F(WindowDPIControl, AValueTypedIntoTheEditorIsCommittedWithEnter)
{
    if (!host.Available()) GTEST_SKIP() << "no Unix host programs outside Wine";
    DPIControl* tile = tiles[1];
    // Activate the window with a press on the tile, then open the editor.
    EXPECT_TRUE(Click(TileRect(1).left + 40, TileRect(1).top + 45));
    ASSERT_TRUE(host.PumpUntil([&] { return dialog.With(2).size() == 1; }));
    auto* editor = new CDPIEditWnd;
    ASSERT_TRUE(editor->Init(tile));
    tile->SetEditWindow(editor);
    const HWND edit = editor->GetSafeHwnd();
    wchar_t className[32] = {};
    GetClassNameW(edit, className, 32);
    EXPECT_STREQ(className, L"DPIEditWindow");
    ASSERT_TRUE(host.PumpUntil([&] { return GetFocus() == edit; }));
    // Over the value: the geometry table's rectangle.
    RECT placed;
    GetWindowRect(edit, &placed);
    MapWindowPoints(nullptr, dialog.GetSafeHwnd(), reinterpret_cast<POINT*>(&placed), 2);
    EXPECT_EQ(CRect(placed), CRect(205, 77, 330, 93));
    CString shown;
    editor->GetWindowTextW(shown);
    EXPECT_EQ(shown, CString(L"1600"));
    dialog.notes.clear();

    // The value is selected: typing replaces it. Letters are refused, and no
    // more than five digits are taken.
    EXPECT_TRUE(host.Xdotool("type --delay 30 12a34567"));
    ASSERT_TRUE(host.PumpUntil([&] {
        CString text;
        editor->GetWindowTextW(text);
        return text == CString(L"12345");
    }));
    EXPECT_FALSE(dialog.With(26).empty());
    EXPECT_TRUE(dialog.With(29).empty());
    EXPECT_TRUE(host.Xdotool("key Return"));
    ASSERT_TRUE(host.PumpUntil([&] { return !dialog.With(29).empty(); }));
    EXPECT_EQ(dialog.With(29)[0].id, 545u);
    EXPECT_EQ(tile->GetDPIValue(), 12345);
    EXPECT_EQ(tile->GetTitleEx(), CString(L"12345"));
    EXPECT_NE(GetFocus(), edit);
    // A value set by the program shows in the editor too, and is no change.
    dialog.notes.clear();
    tile->SetDPIValue(400);
    editor->GetWindowTextW(shown);
    EXPECT_EQ(shown, CString(L"400"));
    EXPECT_EQ(tile->GetDPIValue(), 400);
    EXPECT_TRUE(dialog.With(26).empty());

    // The editor follows the tile when it moves.
    tile->SetRect(CRect(200, 150, 360, 210));
    GetWindowRect(edit, &placed);
    MapWindowPoints(nullptr, dialog.GetSafeHwnd(), reinterpret_cast<POINT*>(&placed), 2);
    EXPECT_EQ(CRect(placed), tile->GetTextRect());
    EXPECT_EQ(CRect(placed), CRect(205, 187, 330, 203));

    // The tile's teardown takes the editor with it.
    page->RemoveControl(tile);
    EXPECT_FALSE(IsWindow(edit));
}

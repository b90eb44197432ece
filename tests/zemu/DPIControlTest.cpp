// The DPI stage tile: radio-like groups, the body as the only press area,
// the children's notifications sent again with their lParam, its two looks
// and the value rectangle that follows the tile.

#include <gtest/gtest.h>

#include <memory>

#include "CCheckButton.h"
#include "CColorButton.h"
#include "DPIControl.h"
#include "DeviceControlTesting.h"
#include "MPanel.h"

using zemutest::Canvas;
using zemutest::ControlHost;
using zemutest::DeviceControlTest;
using zemutest::RgbAt;

namespace {

// Tiles of 160 x 60 in a row of a panel, 180 apart.
class DPIGroup
{
public:
    // The first count tiles keep their default group and those after them get otherGroup, which is
    // not used when others is 0. Tile i starts at x = 180 * i and has id 544 + i. The panel gets
    // its paint manager before it creates the tiles, and the group keeps plain pointers that it
    // does not delete.
    DPIGroup(ControlHost& host, PaintManager& pm, int count, const wchar_t* otherGroup = nullptr, int others = 0)
        : panel(&host, 600, CRect(0, 0, 1800, 200), TRUE)
    {
        panel.SetManager(&pm);
        for (int i = 0; i < count + others; ++i) {
            auto* tile = static_cast<DPIControl*>(panel.CreateControl(
                L"DPIControl", 544 + i, CRect(180 * i, 0, 180 * i + 160, 60), nullptr, TRUE, TRUE));
            if (i >= count) tile->SetGroupName(otherGroup);
            tiles.push_back(tile);
        }
    }
    // Lists the selection states in order of creation, so position i in an expected vector is tile
    // i.
    std::vector<int> States() const
    {
        std::vector<int> states;
        for (DPIControl* t : tiles) states.push_back(t->GetCheckState());
        return states;
    }

    MPanel panel;
    std::vector<DPIControl*> tiles;
};

using DPIControlTest = DeviceControlTest;

} // namespace

// Checks a tile made by a panel before anything is set on it, with its two children and their
// places in a tile of 160 x 60.
TEST_F(DPIControlTest, ConstructedWithItsDefaults)
{
    DPIGroup group(parent, pm, 1);
    DPIControl* tile = group.tiles[0];
    EXPECT_STREQ(tile->GetClassNameW(), L"DPIControl");
    EXPECT_EQ(tile->GetDPIValue(), 500);
    EXPECT_EQ(tile->GetColor(), 255u);
    EXPECT_EQ(tile->GetGroupName(), CString(L"DPIControl"));
    // The tile's selection and its check are separate: this is the selection within the group,
    // while GetCheck below goes with the check box and starts at 1.
    EXPECT_EQ(tile->GetCheckState(), 0);
    EXPECT_EQ(tile->GetFontWidth(), 13);
    EXPECT_EQ(tile->GetTitleEx(), CString(L"500"));
    // The children: a checked, hidden check box and a checked colour button.
    ASSERT_NE(tile->GetCheckBox(), nullptr);
    ASSERT_NE(tile->GetColorButton(), nullptr);
    EXPECT_EQ(tile->GetCheckBox()->GetControlID(), 30u);
    EXPECT_EQ(tile->GetColorButton()->GetControlID(), 31u);
    EXPECT_EQ(tile->GetCheck(), 1);
    EXPECT_FALSE(tile->GetCheckBox()->IsVisible());
    EXPECT_EQ(tile->GetColorButton()->GetCheck(), 1);
    EXPECT_EQ(tile->GetCheckBox()->GetRect(), CRect(0, 30, 24, 60));
    // The button is a square of 20 at the right edge, 35 below the top. That strip lies outside
    // the tile's press area.
    EXPECT_EQ(tile->GetColorButton()->GetRect(), CRect(140, 35, 160, 55));
}

TEST_F(DPIControlTest, APressOnTheBodySelectsTheTileInItsGroupOnly)
{
    DPIGroup group(parent, pm, 7, L"Other", 2);
    // Tile 7 is selected in the other group first, so each later vector also shows that a
    // selection in the default group leaves it alone.
    group.tiles[7]->SetCheckState(1);

    DPIControl* third = group.tiles[2];
    // Tile 2 starts at x = 360, and the point is 50 inside it. The press answers FALSE although it
    // selects.
    EXPECT_FALSE(third->OnControlLButtonDown(MK_LBUTTON, CPoint(360 + 50, 40)));
    EXPECT_EQ(group.States(), (std::vector<int>{0, 0, 1, 0, 0, 0, 0, 1, 0}));
    group.tiles[5]->OnControlLButtonDown(MK_LBUTTON, CPoint(900 + 50, 40));
    EXPECT_EQ(group.States(), (std::vector<int>{0, 0, 0, 0, 0, 1, 0, 1, 0}));
    // Deselecting the selected one leaves the group with none.
    group.tiles[5]->SetCheckState(0);
    EXPECT_EQ(group.States(), (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 1, 0}));
    // The group name is compared exactly.
    group.tiles[8]->SetGroupName(L"other");
    // Were case ignored, tile 7 in the group Other would lose its selection here.
    group.tiles[8]->SetCheckState(1);
    EXPECT_EQ(group.States(), (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 1, 1}));
}

TEST_F(DPIControlTest, OnlyTheBodyTakesTheLeftButton)
{
    DPIGroup group(parent, pm, 1);
    DPIControl* tile = group.tiles[0];
    // The body of a 160 x 60 tile runs from 2, 35 up to but not including 138, 55. So x = 140 and
    // y = 56 are just past it, and 2, 35 is its first pixel.
    struct Case
    {
        const char* name;
        CPoint at;
        bool selects;
    } cases[] = {
        {"inside the body", CPoint(10, 40), true},
        {"the body's first pixel", CPoint(2, 35), true},
        {"the caption", CPoint(80, 20), false},
        {"the right-hand strip", CPoint(140, 45), false},
        {"the bottom margin", CPoint(80, 56), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tile->SetCheckState(0);
        // Cleared after the selection is reset, so that only notes from the press and release are
        // counted.
        parent.notes.clear();
        tile->OnControlLButtonDown(MK_LBUTTON, c.at);
        tile->OnControlLButtonUp(0, c.at);
        EXPECT_EQ(tile->GetCheckState(), c.selects ? 1 : 0);
        ASSERT_EQ(parent.notes.size(), c.selects ? 2u : 0u);
        for (size_t i = 0; i < parent.notes.size(); ++i) {
            EXPECT_EQ(parent.notes[i].id, 544u);
            // The press sends code 1 and the release code 2, in that order, which is i + 1.
            EXPECT_EQ(parent.notes[i].code, i + 1);
            // The value 3 marks the body as the source, where a note caused by the colour button
            // carries 2.
            EXPECT_EQ(parent.notes[i].lParam, 3);
        }
    }
    // A disabled tile must not react even to a point that selected it in the first case.
    tile->SetEnabled(FALSE);
    tile->SetCheckState(0);
    tile->OnControlLButtonDown(MK_LBUTTON, CPoint(10, 40));
    EXPECT_EQ(tile->GetCheckState(), 0);
}

TEST_F(DPIControlTest, TheChildrensNotificationsAreSentAgainWithTheirLParam)
{
    DPIGroup group(parent, pm, 2);
    DPIControl* tile = group.tiles[1];
    // With the other tile selected beforehand, a selection by the check box shows as a move from
    // one tile to the other.
    group.tiles[0]->SetCheckState(1);

    tile->GetColorButton()->SendMessageW(2, 0, 0);
    ASSERT_EQ(parent.notes.size(), 2u);
    EXPECT_EQ(parent.notes[0].id, 545u);
    EXPECT_EQ(parent.notes[0].code, 2u);
    // The button sent its message with lParam 0, yet the tile's note says 2, so the parent can
    // tell the source without looking at the child's id.
    EXPECT_EQ(parent.notes[0].lParam, 2);
    EXPECT_EQ(parent.notes[1].id, 31u);   // then the child's own
    EXPECT_EQ(tile->GetCheckState(), 0);   // the colour button does not select

    parent.notes.clear();
    tile->GetCheckBox()->SendMessageW(7, 0, 1);
    ASSERT_EQ(parent.notes.size(), 2u);
    EXPECT_EQ(parent.notes[0].id, 545u);
    EXPECT_EQ(parent.notes[0].code, 7u);
    EXPECT_EQ(parent.notes[0].lParam, 1);
    // The child's note still follows the tile's, so a parent gets two notes for one action and
    // should act on just one.
    EXPECT_EQ(parent.notes[1].id, 30u);
    EXPECT_EQ(parent.notes[1].lParam, 1);
    EXPECT_EQ(group.States(), (std::vector<int>{0, 1}));   // the check box selects
}

TEST_F(DPIControlTest, ValueColourAndCheckGoThroughTheirOwners)
{
    auto tile = std::make_unique<DPIControl>(&parent, 544, CRect(0, 0, 160, 60), TRUE);
    tile->SetManager(&pm);
    // Drops the requests made while the tile was set up, so that the next check sees only those of
    // SetDPIValue.
    parent.repaints.clear();
    // The value is already 500 by default, and setting it again must not cause a repaint.
    tile->SetDPIValue(500);
    EXPECT_TRUE(parent.repaints.empty());
    tile->SetDPIValue(1600);
    EXPECT_EQ(tile->GetDPIValue(), 1600);
    EXPECT_EQ(tile->GetTitleEx(), CString(L"1600"));
    EXPECT_FALSE(parent.repaints.empty());

    tile->SetColor(0x00FF80);
    EXPECT_EQ(tile->GetColor(), 0x00FF80u);
    // The colour button has to get the colour too, since it is the part that shows it.
    EXPECT_EQ(tile->GetColorButton()->GetColor(), 0x00FF80u);
    EXPECT_EQ(tile->SetCheck(0), 0);
    EXPECT_EQ(tile->GetCheck(), 0);
}

TEST_F(DPIControlTest, TheValueRectangleIsTheGeometryTablesAndFollowsTheTile)
{
    DPIGroup group(parent, pm, 1);
    DPIControl* tile = group.tiles[0];
    tile->SetRect(CRect(420, 500, 580, 560));
    // The rectangle is in the parent's coordinates and lies 5, 37, 30 and 7 in from the tile's
    // left, top, right and bottom: 420 + 5 = 425 and 580 - 30 = 550.
    EXPECT_EQ(tile->GetTextRect(), CRect(425, 537, 550, 553));
    EXPECT_EQ(tile->GetColorButton()->GetRect(), CRect(560, 535, 580, 555));
    tile->SetRect(CRect(600, 560, 760, 620));
    // Only the position changed, so the offsets are the same, which shows that the rectangle is
    // worked out anew on a move.
    EXPECT_EQ(tile->GetTextRect(), CRect(605, 597, 730, 613));
}


TEST_F(DPIControlTest, EachCheckStateShowsItsLook)
{
    const DWORD normal = 0xFF303030, selected = 0xFF203050;
    // The frame is chosen by the check state, 0 or 1. The last two frames have a grey that no
    // check expects, so drawing one of them would fail.
    const std::wstring strip = Strip(L"edit.png", 20, 20, {normal, selected, 0xFF777777, 0xFF777777});
    MPanel page(&parent, 600, CRect(0, 0, 400, 200), TRUE);
    page.SetManager(&pm);
    auto* tile =
        static_cast<DPIControl*>(page.CreateControl(L"DPIControl", 544, CRect(20, 20, 180, 80), nullptr, TRUE, TRUE));
    ASSERT_TRUE(tile->SetImage(strip.c_str(), 4));
    tile->SetTitle(L"DPI 1");
    tile->SetDPIValue(800);
    Canvas canvas(400, 200);
    // Each painting starts from black, so white or blue text from the look before cannot be taken
    // for the current one.
    auto paint = [&] { Paint(*tile, canvas, 0xFF000000); };
    // Both are in page coordinates, with the tile at 20, 20; the value's left edge is 20 + 5 and
    // its right edge 180 - 30.
    const CRect caption(20, 35, 180, 55), value(25, 57, 150, 73);
    for (int state : {0, 1}) {
        SCOPED_TRACE(state);
        tile->SetCheckState(state);
        paint();
        const DWORD frame = state ? selected : normal;
        // The body (2, 35)-(W - 22, H - 5) shows the frame; around it the
        // background stays.
        EXPECT_EQ(RgbAt(canvas, 20 + 2 + 10, 20 + 35 + 1), (frame & 0x00FFFFFF));
        // This is the body's last pixel, as its right and bottom edges, 138 and 55, are not
        // included. The two checks after it are one pixel left of the body and one above it.
        EXPECT_EQ(RgbAt(canvas, 20 + 137, 20 + 54), (frame & 0x00FFFFFF));
        EXPECT_EQ(RgbAt(canvas, 20 + 1, 20 + 40), 0u);
        EXPECT_EQ(RgbAt(canvas, 20 + 80, 20 + 34), 0u);
        // The caption white in both looks; the value white, blue when selected.
        EXPECT_FALSE(zemutest::BoundingBox(canvas, caption, zemutest::Is(0xFFFFFF, 40)).IsRectEmpty());
        const DWORD valueColour = state ? 0x10A8FF : 0xFFFFFF;
        const CRect number = zemutest::BoundingBox(canvas, value, zemutest::Is(valueColour, 40));
        ASSERT_FALSE(number.IsRectEmpty());
        // The value is centred in its rectangle; the 3 pixels allow for the side bearings of the
        // digits.
        EXPECT_NEAR(number.CenterPoint().x, value.CenterPoint().x, 3);
    }

    // Without a caption neither caption nor value is drawn.
    tile->SetTitle(L"");
    paint();
    // The search stops at x = 160, where the colour button begins, so that the button's own pixels
    // cannot count as text.
    EXPECT_TRUE(zemutest::BoundingBox(canvas, CRect(20, 20, 160, 80), zemutest::Is(0x10A8FF, 40)).IsRectEmpty());
    EXPECT_TRUE(zemutest::BoundingBox(canvas, CRect(20, 20, 160, 80), zemutest::Is(0xFFFFFF, 40)).IsRectEmpty());
}

// The mouse button list: its rows and their texts, the rows it draws, and
// press and release selecting a row.

#include <gtest/gtest.h>

#include "DeviceControlTesting.h"
#include "MouseKeyCtrl.h"

using zemutest::Canvas;
using zemutest::ControlHost;
using zemutest::DeviceControlTest;
using zemutest::RgbAt;

namespace {

const DWORD kBackground = 0xFF000040;
const DWORD kSelect = 0x10A8FF;
const DWORD kGrey = 0x6D6D6D;

// Gives rows 0 to 2 the key values 208 to 210. The middle row has no description, which the
// drawing test relies on.
void AddThree(MouseKeyCtrl& list)
{
    list.AddItem(L"Left", L"Left click", 208);
    list.AddItem(L"Right", L"", 209);
    list.AddItem(L"Middle", L"Middle click", 210);
}

} // namespace

TEST(MouseKeyCtrl, RowsAreFoundByIndexAndByKeyValue)
{
    ControlHost parent;
    MouseKeyCtrl list(&parent, 516, CRect(0, 0, 260, 250), TRUE);
    AddThree(list);
    // Key values need not be unique: this row shares 209 with row 1 and still gets its own index,
    // 3.
    EXPECT_EQ(list.AddItem(L"Twin", L"", 209), 3);
    EXPECT_EQ(list.GetItemCount(), 4);
    // One repaint is asked for per added row.
    EXPECT_EQ(parent.repaints.size(), 4u);

    struct Case
    {
        int index;
        int key;
        // The indexes -1 and 4 lie just outside the four rows and give key value 0 and an empty
        // name.
        const wchar_t* name;
    } cases[] = {{0, 208, L"Left"}, {2, 210, L"Middle"}, {-1, 0, L""}, {4, 0, L""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(list.GetItemKeyValue(c.index), c.key);
        EXPECT_EQ(list.GetItemKeyName(c.index), CString(c.name));
    }

    // Only the first row with the key value takes the description; a repaint
    // is asked for either way.
    parent.repaints.clear();
    EXPECT_EQ(list.SetItemKeyDesc(209, L"Back"), 1);
    // The answer is 1 even when no row has the key value, so a caller cannot tell from it whether
    // anything was changed.
    EXPECT_EQ(list.SetItemKeyDesc(999, L"Nobody"), 1);
    EXPECT_EQ(list.GetItemKeyDesc(1), CString(L"Back"));
    // The twin row has the same key value but stays without a description, as the search stops at
    // row 1.
    EXPECT_EQ(list.GetItemKeyDesc(3), CString(L""));
    EXPECT_EQ(list.GetItemKeyDesc(7), CString(L""));
    EXPECT_EQ(parent.repaints.size(), 2u);

    // A name that does not change asks for nothing.
    parent.repaints.clear();
    list.SetItemText(0, L"Left");
    list.SetItemText(9, L"Nowhere");
    EXPECT_TRUE(parent.repaints.empty());
    list.SetItemText(0, L"Primary");
    EXPECT_EQ(list.GetItemKeyName(0), CString(L"Primary"));
    EXPECT_EQ(parent.repaints.size(), 1u);

    list.SetSelectItem(7);   // no range check
    EXPECT_EQ(list.GetSelectItem(), 7);
    // Returns 1 for four rows, so it is not a count. It also resets the selection, even one that
    // was out of range.
    EXPECT_EQ(list.DeleteAllItems(), 1);
    EXPECT_EQ(list.GetItemCount(), 0);
    EXPECT_EQ(list.GetSelectItem(), -1);
}

using MouseKeyCtrlDrawing = DeviceControlTest;

// The list starts at (20, 10), so on the canvas the rows begin at y = 10, 42 and 74 and end before
// 37, 69 and 101. The probes take a pixel just inside a row's edge and one in the gap after it,
// for example 36 and 38 for the first row.
TEST_F(MouseKeyCtrlDrawing, RowsAreGreySelectionFilledAndHoverFramed)
{
    MouseKeyCtrl list(&parent, 516, CRect(20, 10, 280, 260), TRUE);
    list.SetManager(&pm);
    AddThree(list);
    list.SetSelectItem(1);
    Canvas canvas(300, 280);
    Paint(list, canvas, kBackground);
    list.OnControlMouseMove(0, CPoint(100, 90));   // the third row: top 10 + 64
    EXPECT_EQ(list.GetHoverItem(), 2);
    // The hover changes only the control's state, so a second paint is needed before the canvas
    // shows the frame.
    Paint(list, canvas, kBackground);

    // Tops 0, 32, 64 at scale 1, each 27 high with a 5-pixel gap.
    EXPECT_EQ(RgbAt(canvas, 25, 12), kGrey);
    EXPECT_EQ(RgbAt(canvas, 275, 36), kGrey);
    EXPECT_EQ(RgbAt(canvas, 25, 38), (kBackground & 0x00FFFFFF));
    EXPECT_EQ(RgbAt(canvas, 25, 43), kSelect);
    EXPECT_EQ(RgbAt(canvas, 278, 68), kSelect);
    EXPECT_EQ(RgbAt(canvas, 25, 70), (kBackground & 0x00FFFFFF));
    // The hovered row: grey, framed with a 2-pixel line of the selection colour.
    EXPECT_TRUE(zemutest::SameRgb(canvas.Pixel(21, 90), kSelect, 40)) << std::hex << canvas.Pixel(21, 90);
    EXPECT_EQ(RgbAt(canvas, 30, 80), kGrey);
    EXPECT_EQ(RgbAt(canvas, 25, 110), (kBackground & 0x00FFFFFF));

    // Texts: white on grey rows, near-black on the selected one; a row's
    // description starts at x = 80.
    EXPECT_FALSE(zemutest::BoundingBox(canvas, CRect(20, 10, 280, 37), zemutest::Is(0xFFFFFF, 30)).IsRectEmpty());
    const CRect dark = zemutest::BoundingBox(canvas, CRect(20, 42, 280, 69), zemutest::Is(0x050505, 30));
    EXPECT_FALSE(dark.IsRectEmpty());
    // The description column begins at 20 + 80 = 100 on the canvas. Dark text ending before it is
    // the name alone.
    EXPECT_LT(dark.right, 100);   // "Right" has no description
    const CRect first = zemutest::BoundingBox(canvas, CRect(20 + 80, 10, 280, 37), zemutest::Is(0xFFFFFF, 30));
    EXPECT_FALSE(first.IsRectEmpty());   // "Left click"
    EXPECT_GE(first.left, 100);
}

// Only the row height is scaled, not the gap: 27 * 2 = 54, and the second row starts at 54 + 5 =
// 59 and ends before 113. Both names are empty, so the only white text is the first row's
// description.
TEST_F(MouseKeyCtrlDrawing, ScaleMultipliesRowHeightAndCellPositions)
{
    MouseKeyCtrl list(&parent, 516, CRect(0, 0, 300, 300), TRUE);
    list.SetManager(&pm);
    list.AddItem(L"", L"WWW", 1);
    list.AddItem(L"", L"", 2);
    list.SetScaleValue(2.0f);
    Canvas canvas(300, 300);
    Paint(list, canvas, kBackground);
    // Rows 54 high, tops 0 and 59.
    EXPECT_EQ(RgbAt(canvas, 5, 53), kGrey);
    EXPECT_EQ(RgbAt(canvas, 5, 55), (kBackground & 0x00FFFFFF));
    EXPECT_EQ(RgbAt(canvas, 5, 59), kGrey);
    EXPECT_EQ(RgbAt(canvas, 5, 112), kGrey);
    EXPECT_EQ(RgbAt(canvas, 5, 113), (kBackground & 0x00FFFFFF));
    const CRect text = zemutest::BoundingBox(canvas, CRect(0, 0, 300, 54), zemutest::Is(0xFFFFFF, 40));
    ASSERT_FALSE(text.IsRectEmpty());
    // The description column moves from 80 to 80 * 2 = 160. The upper bound leaves some pixels for
    // the space before the first glyph.
    EXPECT_GE(text.left, 160);
    EXPECT_LT(text.left, 172);
}

TEST_F(MouseKeyCtrlDrawing, ANameTooLongForItsCellEndsInAnEllipsis)
{
    MouseKeyCtrl list(&parent, 516, CRect(0, 0, 260, 100), TRUE);
    list.SetManager(&pm);
    list.AddItem(L"Forward", L"", 1);
    list.AddItem(L"Back", L"", 2);
    Canvas canvas(260, 100);
    Paint(list, canvas, kBackground);
    const CRect first(10, 0, 80, 27), second(10, 32, 80, 59);
    // Draws the whole text, unshortened, on a grey ground and counts the pixels in the cell that
    // differ from the list's own drawing.
    auto plain = [&](const wchar_t* text, const CRect& cell) {
        Canvas expected(260, 100, kBackground);
        expected.Fill(0xFF000000 | kGrey);
        DrawPlainText(expected, text, cell, Gdiplus::StringAlignmentNear, 0xFFFFFFFF, Manager::m_fontwidth);
        return zemutest::DifferingPixels(expected, canvas, cell);
    };
    // A name that fits is drawn as it is; one that does not is not simply cut.
    EXPECT_EQ(plain(L"Back", second), 0);
    EXPECT_GT(plain(L"Forward", first), 0);
}

// Rows cover y 0 to 27, 32 to 59 and 64 to 91, so y = 15, 50 and 80 hit rows 0, 1 and 2, while 29
// falls in the gap. The press selects the row it hits, and a release over a row selects that one
// instead. A release outside sends nothing and leaves the pressed row selected.
TEST_F(MouseKeyCtrlDrawing, PressAndReleaseSelectTheRowUnderThePointer)
{
    struct Step
    {
        bool press;   // else a release
        CPoint at;
    };
    struct Case
    {
        const char* name;
        std::vector<Step> steps;
        std::vector<std::pair<UINT, int>> notes;   // code, wParam
        int selection;
    } cases[] = {
        {"press and release on one row", {{true, CPoint(50, 50)}, {false, CPoint(50, 50)}}, {{1, 1}, {2, 1}}, 1},
        {"press on a row, release over another", {{true, CPoint(50, 15)}, {false, CPoint(50, 80)}}, {{1, 0}, {2, 2}}, 2},
        // The gap clears the selection; the release then sends nothing.
        {"press on the gap", {{true, CPoint(50, 29)}, {false, CPoint(50, 29)}}, {{1, -1}}, -1},
        {"release outside the list", {{true, CPoint(50, 15)}, {false, CPoint(290, 15)}}, {{1, 0}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ControlHost host;
        MouseKeyCtrl list(&host, 516, CRect(0, 0, 260, 250), TRUE);
        list.SetManager(&pm);
        AddThree(list);
        // Starts from row 2, so the cases that end with -1, 0 or 1 show that the press really
        // changed the selection.
        list.SetSelectItem(2);
        Canvas canvas(300, 260);
        Paint(list, canvas, kBackground);
        for (const Step& s : c.steps) {
            list.OnControlMouseMove(0, s.at);
            // Both handlers answer TRUE even when the point is in the gap or outside the list.
            EXPECT_TRUE(s.press ? list.OnControlLButtonDown(MK_LBUTTON, s.at) : list.OnControlLButtonUp(0, s.at));
        }
        std::vector<std::pair<UINT, int>> notes;
        // The cast turns the unsigned wParam back into -1 for a press that hit no row.
        for (const auto& n : host.notes) notes.push_back({n.code, static_cast<int>(n.wParam)});
        EXPECT_EQ(notes, c.notes);
        EXPECT_EQ(list.GetSelectItem(), c.selection);
    }
}

// While disabled, the move and the release answer FALSE but the press still answers TRUE. Its
// return value therefore does not mean that a row was pressed; the empty notes show that nothing
// was reported.
TEST(MouseKeyCtrl, ADisabledListTakesNoPointer)
{
    ControlHost parent;
    MouseKeyCtrl list(&parent, 516, CRect(0, 0, 260, 250), TRUE);
    AddThree(list);
    list.SetEnabled(FALSE);
    EXPECT_FALSE(list.OnControlMouseMove(0, CPoint(20, 10)));
    EXPECT_TRUE(list.OnControlLButtonDown(MK_LBUTTON, CPoint(20, 10)));
    EXPECT_FALSE(list.OnControlLButtonUp(0, CPoint(20, 10)));
    EXPECT_TRUE(parent.notes.empty());
}

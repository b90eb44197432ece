// The combo box without its drop-down window: the selection arithmetic of
// inserting, deleting and selecting entries, the picks and closes that the
// drop-down reports, the closed face in its four looks, and the drop-down's
// list: its rows, hover and press, the pick on release and the wheel.

#include <gtest/gtest.h>

#include <string>

#include "CColorCombo.h"
#include "CComboBoxList.h"
#include "CScrollVertical.h"
#include "CanvasDraw.h"
#include "ControlHost.h"
#include "MComboBox.h"
#include "PaintManager.h"
#include "SkinScratch.h"
#include "ZemuTestCanvas.h"

using zemutest::Canvas;
using zemutest::DrawOn;
using zemutest::ControlHost;

namespace {

// The tests run the combo box, its drop-down list and the colour swatch without opening a window,
// with a ControlHost recording the notes and repaint requests. Changes made from code go through
// the combo's methods and must stay silent, while picks are fed in as the message the list sends,
// code 2 with lParam 19, and must notify. The list tests check the other end of that path, that a
// press and release on a row produces this very message. The drawing tests paint onto a canvas and
// read single pixels, so they depend on the row and frame geometry.
const Gdiplus::Color kBlack(0xFF000000);

// The data values count up from 10, so they differ from the indexes: the third text gets 12.
void Fill(MComboBox& combo, std::initializer_list<const wchar_t*> texts)
{
    long data = 10;
    for (const wchar_t* t : texts) combo.AddItem(t, data++, nullptr, kBlack);
}

} // namespace

// Runs each case as a chain of steps on one combo filled with a, b and c, and checks the answer,
// the selection and the title after each step. Later steps build on the earlier ones, so their
// order within a case matters.
TEST(ComboBox, SelectionArithmetic)
{
    enum Op
    {
        Insert,
        Delete,
        Select,
        Clear,
    };
    struct Step
    {
        Op op;
        int index;
        // For an insert this is the index of the last entry afterwards, not the place of the new
        // one: inserting at 0 into three entries gives 3. A refused insert gives -1. The other
        // operations answer 1 or 0.
        int result;
        // Here -1 means that nothing is selected, which is also the state after filling, since
        // adding entries selects none.
        int curSel;
        const wchar_t* title;
    };
    struct Case
    {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        {"select within, -1 and past the end",
         {{Select, 1, 1, 1, L"b"}, {Select, 3, 0, 1, L"b"}, {Select, -2, 0, 1, L"b"}, {Select, -1, 1, -1, L""}}},
        {"deleting the selected entry clears the selection and the title",
         {{Select, 1, 1, 1, L"b"}, {Delete, 1, 1, -1, L""}}},
        {"deleting an earlier entry keeps the same entry selected",
         {{Select, 2, 1, 2, L"c"}, {Delete, 0, 1, 1, L"c"}, {Delete, 0, 1, 0, L"c"}}},
        {"deleting a later entry changes nothing",
         {{Select, 0, 1, 0, L"a"}, {Delete, 2, 1, 0, L"a"}}},
        {"deleting -1 or past the end",
         {{Select, 0, 1, 0, L"a"}, {Delete, -1, 1, 0, L"a"}, {Delete, 3, 0, 0, L"a"}, {Delete, -2, 0, 0, L"a"}}},
        {"inserting before the selection moves it along",
         {{Select, 1, 1, 1, L"b"}, {Insert, 0, 3, 2, L"b"}, {Insert, 2, 4, 3, L"b"}}},
        {"inserting after the selection or appending leaves it",
         {{Select, 0, 1, 0, L"a"}, {Insert, 1, 3, 0, L"a"}, {Insert, -1, 4, 0, L"a"}}},
        {"inserting outside -1 to the last index is refused",
         {{Insert, 3, -1, -1, L""}, {Insert, -2, -1, -1, L""}}},
        {"clearing", {{Select, 2, 1, 2, L"c"}, {Clear, 0, 1, -1, L""}, {Select, 0, 0, -1, L""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ControlHost parent;
        // Each case gets a new combo, so no selection or entry carries over from the case before.
        MComboBox combo(&parent, 7, CRect(0, 0, 200, 30), TRUE, TRUE);
        Fill(combo, {L"a", L"b", L"c"});
        for (const Step& s : c.steps) {
            int result = 0;
            switch (s.op) {
            // An index equal to the selected one also pushes the selection along: with b selected
            // at 2, inserting at 2 puts the new entry there and b at 3. Appending is asked for
            // with -1, as the index after the last is refused.
            case Insert: result = combo.InsertItem(s.index, L"new", 99, nullptr, kBlack); break;
            // Index -1 answers 1 yet leaves the selection and title alone, while other indexes
            // outside the list answer 0.
            case Delete: result = combo.DeleteItem(s.index); break;
            case Select: result = combo.SetCurSel(s.index); break;
            case Clear: result = combo.DelAllItems(); break;
            }
            EXPECT_EQ(result, s.result);
            EXPECT_EQ(combo.GetCurSel(), s.curSel);
            EXPECT_EQ(combo.GetTitle(), CString(s.title));
            // The selection names the entry whose text is shown.
            if (combo.GetCurSel() >= 0) {
                EXPECT_EQ(combo.GetItemText(combo.GetCurSel()), combo.GetTitle());
            }
        }
        // None of the changes made from code may reach the parent; only a pick from the drop-down
        // does.
        EXPECT_TRUE(parent.notes.empty());
    }
}

TEST(ComboBox, DataLookupsAndTextChanges)
{
    ControlHost parent;
    MComboBox combo(&parent, 7, CRect(0, 0, 200, 30), TRUE, TRUE);
    combo.AddItem(L"one", 5, nullptr, kBlack);
    combo.AddItem(L"two", 6, nullptr, kBlack);
    combo.AddItem(L"six", 6, nullptr, kBlack);
    // With no selection the data reads 0, just as for an index past the end, so 0 alone does not
    // tell a missing entry from one that stores 0.
    EXPECT_EQ(combo.GetCurData(), 0);
    // The first of two entries with the data.
    EXPECT_EQ(combo.SelectData(6), 1);
    EXPECT_EQ(combo.GetCurSel(), 1);
    EXPECT_EQ(combo.GetCurData(), 6);
    // Data that no entry has is refused, and the selection made before stays.
    EXPECT_EQ(combo.SelectData(42), 0);
    EXPECT_EQ(combo.GetCurSel(), 1);
    EXPECT_EQ(combo.GetItemData(3), 0);
    EXPECT_EQ(combo.SetItemData(3, 1), 0);

    // Counts the requests so far, because selecting has already had a chance to add some. Setting
    // the same text again must add none.
    const size_t before = parent.repaints.size();
    EXPECT_EQ(combo.SetItemText(1, L"two"), 1);
    EXPECT_EQ(parent.repaints.size(), before);
    EXPECT_EQ(combo.SetItemText(1, L"deux"), 1);
    EXPECT_EQ(combo.GetTitle(), CString(L"deux"));
    ASSERT_EQ(parent.repaints.size(), before + 1);
    // The request must ask for erase, since that is what makes a parent drop the cached image;
    // without it the old title could stay on screen.
    EXPECT_TRUE(parent.repaints.back().erase);
    // Entry 0 is not the selected one, so its new text must not get into the title.
    EXPECT_EQ(combo.SetItemText(0, L"un"), 1);
    EXPECT_EQ(combo.GetTitle(), CString(L"deux"));
    EXPECT_EQ(combo.SetItemText(3, L"x"), 0);
    EXPECT_TRUE(parent.notes.empty());
}

TEST(ComboBox, APickFromTheDropDownSelectsAndNotifiesEveryTime)
{
    ControlHost parent;
    MComboBox combo(&parent, 7, CRect(0, 0, 200, 30), TRUE, TRUE);
    Fill(combo, {L"a", L"b", L"c"});
    // The second round picks the entry that is already selected, and it must notify just the same.
    for (int round = 0; round < 2; ++round) {
        // The third argument is the picked index and 19 is the list's mark, which tells a pick
        // from other messages with code 2.
        EXPECT_EQ(combo.OnMessage(0, 2, 2, 19), 0);
        EXPECT_EQ(combo.GetCurSel(), 2);
        EXPECT_EQ(combo.GetTitle(), CString(L"c"));
    }
    ASSERT_EQ(parent.notes.size(), 2u);
    for (const auto& n : parent.notes) {
        EXPECT_EQ(n.id, 7u);
        EXPECT_EQ(n.code, 2u);
        EXPECT_EQ(n.wParam, 2u);
        // The mark stays between the list and the combo; the combo's own note carries 0 in its
        // place.
        EXPECT_EQ(n.lParam, 0);
    }
    // Code 2 without the list's mark, and the end of the drop-down, pick nothing.
    combo.OnMessage(0, 2, 0, 0);
    combo.OnMessage(9, 22, 0, 0);
    EXPECT_EQ(combo.GetCurSel(), 2);
    EXPECT_EQ(parent.notes.size(), 2u);
    EXPECT_FALSE(combo.IsOpen());
}

TEST(ComboBox, TheClosedFaceFollowsThePointerAndIgnoresItWhenDisabled)
{
    ControlHost parent;
    MComboBox combo(&parent, 7, CRect(0, 0, 200, 30), TRUE, TRUE);
    // The states are 0 normal, 1 under the pointer, 2 pressed and 3 disabled.
    EXPECT_TRUE(combo.OnControlMouseMove(0, CPoint(10, 10)));
    EXPECT_EQ(combo.GetState(), 1);
    EXPECT_TRUE(combo.OnControlLButtonDown(MK_LBUTTON, CPoint(10, 10)));
    EXPECT_EQ(combo.GetState(), 2);
    // No hover change while pressed.
    EXPECT_FALSE(combo.OnControlMouseMove(0, CPoint(300, 10)));
    // The release is outside the face, so the look returns to normal and no drop-down is made,
    // although the combo still handles the message.
    EXPECT_TRUE(combo.OnControlLButtonUp(0, CPoint(300, 10)));
    EXPECT_EQ(combo.GetState(), 0);
    EXPECT_EQ(combo.GetDropDown(), nullptr);
    // Changes of look ask for a repaint without erase, so a cached image is kept. The loop has to
    // come before the enabling calls, whose requests are not part of this rule.
    for (const auto& r : parent.repaints) EXPECT_FALSE(r.erase);

    combo.SetEnabled(FALSE);
    EXPECT_EQ(combo.GetState(), 3);
    EXPECT_FALSE(combo.OnControlMouseMove(0, CPoint(10, 10)));
    EXPECT_FALSE(combo.OnControlLButtonDown(MK_LBUTTON, CPoint(10, 10)));
    EXPECT_FALSE(combo.OnControlLButtonUp(0, CPoint(10, 10)));
    EXPECT_EQ(combo.GetState(), 3);
    combo.SetEnabled(TRUE);
    EXPECT_EQ(combo.GetState(), 0);
}

TEST(ComboBox, TheTextRectangleFollowsTheControl)
{
    ControlHost parent;
    MComboBox combo(&parent, 7, CRect(10, 10, 210, 40), TRUE, TRUE);
    // The rectangle is relative to the control, not to its position at 10, 10. It is 3 in from the
    // left, top and bottom and 26 in from the right: 200 - 26 = 174 and 30 - 3 = 27.
    EXPECT_EQ(combo.GetTextRect(), CRect(3, 3, 174, 27));
    combo.SetRect(CRect(0, 0, 100, 50));
    EXPECT_EQ(combo.GetTextRect(), CRect(3, 3, 74, 47));
    // An empty rectangle leaves the last text rectangle standing, as the same sums would give
    // negative edges.
    combo.SetRect(CRect());
    EXPECT_EQ(combo.GetTextRect(), CRect(3, 3, 74, 47));
}

class ComboDrawing : public zemutest::GdiplusTest
{
protected:
    zemutest::SkinScratch skin;
    PaintManager pm;
    ControlHost parent;
};

TEST_F(ComboDrawing, TheFaceShowsTheFrameOfItsStateAndTheGreyFillLeftOfTheArrow)
{
    // A skin whose four frames are opaque only at their edges.
    const DWORD looks[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00};
    const std::wstring file = L"combo.png";
    ASSERT_TRUE(zemutest::WritePng(skin.Path(file), 4 * 40, 30, [&](int x, int y) {
        // The strip holds four frames of 40 pixels side by side. For x = 85 the frame is 85 / 40 =
        // 2 and the column within it 5, which is no edge and so transparent.
        const int fx = x % 40;
        const bool edge = fx < 3 || fx >= 37 || y < 3 || y >= 27;
        return edge ? looks[x / 40] : 0x00000000u;
    }));
    MComboBox combo(&parent, 7, CRect(0, 0, 200, 30), TRUE, TRUE);
    combo.SetManager(&pm);
    ASSERT_TRUE(combo.SetImage(skin.Name(file).c_str(), 4));
    Canvas canvas(200, 30, 0xFF102030);
    // Draws anew before each reading, so the pixel shows the state at the moment of the call, and
    // drops the alpha byte.
    auto at = [&](int x, int y) {
        DrawOn(combo, canvas, CRect(0, 0, 200, 30));
        return canvas.Pixel(x, y) & 0x00FFFFFF;
    };
    EXPECT_EQ(at(1, 1), 0xFF0000u);
    // The frame is transparent in its middle, so this pixel shows the grey fill beneath it.
    EXPECT_EQ(at(100, 15), 0x636363u);
    // The rightmost 30 pixels keep the background.
    EXPECT_EQ(at(185, 15), 0x102030u);
    combo.OnControlMouseMove(0, CPoint(10, 10));
    EXPECT_EQ(at(1, 1), 0x00FF00u);
    combo.OnControlLButtonDown(MK_LBUTTON, CPoint(10, 10));
    EXPECT_EQ(at(1, 1), 0x0000FFu);
    // Releasing outside brings back the normal frame rather than the one for the pointer.
    combo.OnControlLButtonUp(0, CPoint(300, 10));
    EXPECT_EQ(at(1, 1), 0xFF0000u);
    combo.SetEnabled(FALSE);
    EXPECT_EQ(at(1, 1), 0xFFFF00u);
}

TEST_F(ComboDrawing, TheDisabledTitleIsGrey)
{
    ASSERT_NE(pm.AddTempFont(L"Open Sans Semibold", 106), nullptr);
    MComboBox combo(&parent, 7, CRect(0, 0, 200, 30), TRUE, TRUE);
    combo.SetManager(&pm);
    combo.SetTextColor(Gdiplus::Color(0xFFFF0000));
    combo.AddItem(L"MMMM", 1, nullptr, kBlack);
    // Adding an entry does not select it, so without this there would be no title to measure.
    combo.SetCurSel(0);
    Canvas canvas(200, 30, 0xFF000000);
    // Gives the largest excess of red over green left of the arrow. Pure red text gives up to 255,
    // while a grey has equal channels and gives about 0, whatever its brightness or edge
    // smoothing.
    auto reddest = [&] {
        DrawOn(combo, canvas, CRect(0, 0, 200, 30));
        int best = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 170; ++x) {
                const DWORD p = canvas.Pixel(x, y);
                best = std::max(best, zemutest::Channel(p, 16) - zemutest::Channel(p, 8));
            }
        return best;
    };
    EXPECT_GT(reddest(), 100);
    combo.SetEnabled(FALSE);
    EXPECT_LT(reddest(), 10);
}

class ComboList : public zemutest::GdiplusTest
{
protected:
    PaintManager pm;
    ControlHost window;

    // A list as the drop-down makes it: 3 pixels in from a window 200 wide.
    std::unique_ptr<CComboBoxList> MakeList(int count)
    {
        // At most five rows show at a time, so nine entries give a list 150 high, from 6 to 156.
        const int rows = std::min(count, 5);
        auto list = std::make_unique<CComboBoxList>(&window, 88, CRect(3, 6, 197, 6 + 30 * rows), TRUE, TRUE);
        list->SetManager(&pm);
        // The data value is the index itself.
        for (int i = 0; i < count; ++i) list->AddItem((L"entry " + std::to_wstring(i)).c_str(), i, L"", kBlack);
        return list;
    }
    void Paint(CComboBoxList& list, Canvas& canvas) { DrawOn(list, canvas, CRect(0, 0, 200, 200)); }
};

TEST_F(ComboList, NineEntriesShowFiveAndTheBarAndTheWheelMovesItTwoRowSteps)
{
    auto list = MakeList(9);
    auto* bar = static_cast<CScrollVertical*>(list->GetScrollVertical());
    EXPECT_TRUE(bar->IsVisible());
    // The range is the height of the whole content, 9 x 30 = 270, not just the 120 that do not
    // fit.
    EXPECT_EQ(bar->GetScrollMaxRange(), 270);
    Canvas canvas(200, 200, 0xFF000000);
    // Tests that ask for a row rectangle or a hovered row paint first; keep that order when adding
    // checks.
    Paint(*list, canvas);
    // Rows end at 192, 5 short of the list's right edge at 197, which leaves a column for the bar.
    EXPECT_EQ(list->GetItemRect(0), CRect(3, 6, 192, 36));
    EXPECT_EQ(list->GetItemRect(4), CRect(3, 126, 192, 156));

    // The second argument gives the direction, 1 down and 0 up. A notch moves 20 pixels, less than
    // a row.
    EXPECT_TRUE(list->OnControlScroll(1, 1, CPoint(50, 50)));
    EXPECT_EQ(bar->GetScrollCurrentPos(), 20);
    EXPECT_TRUE(list->OnControlScroll(1, 0, CPoint(50, 50)));
    // The first step up is already back at 0, so this one must stop there and not go negative.
    EXPECT_TRUE(list->OnControlScroll(1, 0, CPoint(50, 50)));
    EXPECT_EQ(bar->GetScrollCurrentPos(), 0);

    // Five rows fill the 150 pixels exactly, so there is no bar and the wheel is left unhandled.
    auto small = MakeList(5);
    EXPECT_FALSE(small->GetScrollVertical()->IsVisible());
    EXPECT_FALSE(small->OnControlScroll(1, 1, CPoint(50, 50)));
    EXPECT_EQ(small->GetListHeight(), 150);
}

TEST_F(ComboList, ScrollingShowsTheLaterRows)
{
    auto list = MakeList(9);
    auto* bar = static_cast<CScrollVertical*>(list->GetScrollVertical());
    Canvas canvas(200, 200, 0xFF000000);
    // At the end of the range the content is shifted by 270 - 150 = 120, so entry 4 lands at 6 + 4
    // x 30 - 120 = 6.
    bar->SetScrollCurrentPos(bar->GetScrollMaxRange());
    list->UpdateControl(TRUE, FALSE);
    Paint(*list, canvas);
    // The content is 120 pixels taller than the list: entry 4 is first.
    EXPECT_EQ(list->GetItemRect(4), CRect(3, 6, 192, 36));
    EXPECT_EQ(list->GetItemRect(8), CRect(3, 126, 192, 156));
}

TEST_F(ComboList, HoverFillsTheRowAndTheReleasePicksThePressedEntry)
{
    auto list = MakeList(3);
    Canvas canvas(200, 200, 0xFF000000);
    Paint(*list, canvas);
    EXPECT_EQ(canvas.Pixel(150, 50) & 0x00FFFFFF, 0u);
    // Row 1 spans 36 to 66, so y = 50 lies in it, while y = 20 lies in row 0 and must stay
    // unfilled.
    list->OnControlMouseMove(0, CPoint(150, 50));
    EXPECT_EQ(list->GetHoverIndex(), 1);
    Paint(*list, canvas);
    EXPECT_EQ(canvas.Pixel(150, 50) & 0x00FFFFFF, 0x10A8FFu);
    EXPECT_EQ(canvas.Pixel(150, 20) & 0x00FFFFFF, 0u);

    // Press on entry 1, release over entry 2: entry 1 is picked.
    list->OnControlLButtonDown(MK_LBUTTON, CPoint(150, 50));
    list->OnControlMouseMove(0, CPoint(150, 80));
    list->OnControlLButtonUp(0, CPoint(150, 80));
    ASSERT_EQ(window.notes.size(), 1u);
    EXPECT_EQ(window.notes[0].id, 88u);
    EXPECT_EQ(window.notes[0].code, 2u);
    EXPECT_EQ(window.notes[0].wParam, 1u);
    // This is the mark the combo looks for before it takes code 2 as a pick, so the two must
    // change together.
    EXPECT_EQ(window.notes[0].lParam, 19);
}

TEST_F(ComboList, APressOffTheEntriesPicksNothing)
{
    auto list = MakeList(3);
    Canvas canvas(200, 200, 0xFF000000);
    // With three entries the list ends at 96. The first point is beyond the rows' right edge at
    // 192, where no entry is hit even though no bar shows.
    Paint(*list, canvas);
    // Over the bar's column, then outside the list.
    for (CPoint pt : {CPoint(194, 20), CPoint(150, 150)}) {
        list->OnControlMouseMove(0, pt);
        EXPECT_EQ(list->GetHoverIndex(), -1);
        list->OnControlLButtonDown(MK_LBUTTON, pt);
        // The release happens over entry 0, so a list that went by the entry under the pointer
        // would pick it. What counts is the entry that was pressed, and there is none.
        list->OnControlMouseMove(0, CPoint(150, 20));
        list->OnControlLButtonUp(0, CPoint(150, 20));
        list->OnControlMouseMove(0, pt);
    }
    EXPECT_TRUE(window.notes.empty());
}

TEST(ColorCombo, PressAndReleaseInsideNotifyAndAReleaseOutsideKeepsThePressedLook)
{
    ControlHost parent;
    CColorCombo swatch(&parent, 4, CRect(0, 0, 40, 20), TRUE, TRUE);
    EXPECT_TRUE(swatch.OnControlLButtonDown(MK_LBUTTON, CPoint(5, 5)));
    EXPECT_EQ(swatch.GetState(), 2);
    // A release outside is not handled and sends nothing, but the swatch stays pressed, so the
    // next release inside completes the click without a new press.
    EXPECT_FALSE(swatch.OnControlLButtonUp(0, CPoint(90, 5)));
    EXPECT_EQ(swatch.GetState(), 2);
    EXPECT_TRUE(swatch.OnControlLButtonUp(0, CPoint(5, 5)));
    EXPECT_EQ(swatch.GetState(), 1);
    // Code 1 is the press and code 2 the completed click; the release outside has left no entry
    // between them.
    EXPECT_EQ(parent.Codes(), (std::vector<UINT>{1, 2}));
}

TEST(ColorCombo, TheSwatchIsTheAreaColourWithAnOutlineAndADisabledCross)
{
    zemutest::GdiplusScope gdiplus;
    ControlHost parent;
    CColorCombo swatch(&parent, 4, CRect(0, 0, 40, 20), TRUE, TRUE);
    swatch.SetAreaColor(Gdiplus::Color(0xFF3366CC));
    Canvas canvas(40, 20, 0xFF000000);
    DrawOn(swatch, canvas, CRect(0, 0, 40, 20));
    EXPECT_TRUE(zemutest::SameRgb(canvas.Pixel(20, 10), 0x3366CC));
    // The outline is nearly black, and the tolerance of 8 allows for blending at the edge.
    EXPECT_TRUE(zemutest::SameRgb(canvas.Pixel(0, 10), 0x050505, 8));
    swatch.SetEnabled(FALSE);
    DrawOn(swatch, canvas, CRect(0, 0, 40, 20));
    EXPECT_TRUE(zemutest::SameRgb(canvas.Pixel(0, 5), 0x808080, 8));
    // The red line runs from the bottom-left to the top-right corner.
    const DWORD middle = canvas.Pixel(20, 10);
    // The swatch colour has red 0x33 and blue 0xCC, so it would fail both checks; only the line
    // crossing the centre passes. The wide limits allow for smoothing.
    EXPECT_GT(zemutest::Channel(middle, 16), 0xA0);
    EXPECT_LT(zemutest::Channel(middle, 0), 0x80);
}

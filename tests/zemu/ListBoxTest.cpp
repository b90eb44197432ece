// The two list panels without a window: the selection arithmetic of
// inserting, deleting and selecting entries, the bar fitted to the entries,
// the wheel, the presses and releases that select and notify, and the lines
// drawn with their fills, texts and icons.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "CScrollVertical.h"
#include "CanvasDraw.h"
#include "ControlHost.h"
#include "DListBox.h"
#include "MListBox.h"
#include "MText.h"
#include "PaintManager.h"
#include "SkinScratch.h"
#include "ZemuTestCanvas.h"

using zemutest::Canvas;
using zemutest::DrawOn;
using zemutest::ControlHost;

namespace {

// Entry i gets the text "entry i" and the data 100 + i, so an assertion can tell an entry's data
// from its index: with three entries the data 102 belongs to index 2.
void Fill(MListBase& list, int count)
{
    for (int i = 0; i < count; ++i) list.AddString((L"entry " + std::to_wstring(i)).c_str(), 100 + i, -1);
}

} // namespace

TEST(ListBox, SelectionArithmetic)
{
    // For Insert, Delete and Select the step's argument is an index, for SelectData it is an
    // entry's data, and Clear ignores it.
    enum Op
    {
        Insert,
        Delete,
        Select,
        SelectData,
        Clear,
    };
    // One call with its expected return value and the selection expected after it. The steps of a
    // case run in order on one list, so each starts from the entries and the selection the
    // previous one left.
    struct Step
    {
        Op op;
        int arg;
        int result;
        int curSel;
    };
    // Each case starts with three entries, data 100 to 102 and no selection. In the insertion case
    // the selection is 1; inserting at 0 pushes it to 2 and returns 3, the new last index and not
    // the place of insertion. Index 3 is then valid because there are four entries, while the next
    // case has three and gets -1 for it. Select returns 1 even when the entry is already selected,
    // and 0 without touching the selection when the index is outside.
    struct Case
    {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        {"select within, -1 and past the end", {{Select, 2, 1, 2}, {Select, 2, 1, 2}, {Select, 3, 0, 2},
                                                {Select, -2, 0, 2}, {Select, -1, 1, -1}}},
        {"any deletion leaves no selection", {{Select, 2, 1, 2}, {Delete, 0, 1, -1}, {Select, 1, 1, 1},
                                              {Delete, 1, 1, -1}}},
        {"deleting outside the entries", {{Select, 0, 1, 0}, {Delete, 3, 0, 0}, {Delete, -1, 0, 0}}},
        {"inserting before the selection moves it along", {{Select, 1, 1, 1}, {Insert, 0, 3, 2},
                                                           {Insert, 3, 4, 2}}},
        {"inserting outside -1 to the last index", {{Insert, 3, -1, -1}, {Insert, -2, -1, -1}}},
        {"selecting by data", {{SelectData, 102, 2, 2}, {SelectData, 7, -1, 2}}},
        {"clearing", {{Select, 1, 1, 1}, {Clear, 0, 1, -1}, {Select, 0, 0, -1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ControlHost parent;
        // A new list and parent for every case keep the selection and the notes of one case out of
        // the next.
        DListBox list(&parent, 88, CRect(0, 0, 200, 150), TRUE);
        Fill(list, 3);
        for (const Step& s : c.steps) {
            int result = 0;
            switch (s.op) {
            case Insert: result = list.InsertString(s.arg, L"new", -1, 9); break;
            case Delete: result = list.DeleteItem(s.arg); break;
            case Select: result = list.SetCurSel(s.arg); break;
            case SelectData: result = list.SetCurData(s.arg); break;
            case Clear: result = list.DeleteAllItems(); break;
            }
            EXPECT_EQ(result, s.result);
            EXPECT_EQ(list.GetCurSel(), s.curSel);
        }
        // With no selection GetCurData answers 0, the same value an entry with the data 0 would
        // give, so a caller has to ask GetCurSel to tell the two apart.
        if (list.GetCurSel() >= 0) {
            EXPECT_EQ(list.GetCurData(), list.GetItemData(list.GetCurSel()));
        } else {
            EXPECT_EQ(list.GetCurData(), 0);
        }
        // Changes made through these calls send the parent nothing; the presses and releases
        // tested further down do.
        EXPECT_TRUE(parent.notes.empty());
    }
}

TEST(ListBox, LookupsAndTextChanges)
{
    ControlHost parent;
    DListBox list(&parent, 88, CRect(0, 0, 200, 150), TRUE);
    list.AddString(L"Profile", 7, -1);
    list.AddString(L"profile", 8, -1);
    list.AddString(L"Profile", 9, -1);
    // Two entries carry the same text: the search returns the first, and it compares case, so
    // "PROFILE" matches neither spelling.
    EXPECT_EQ(list.FindString(L"Profile"), 0);
    EXPECT_EQ(list.FindString(L"PROFILE"), -1);
    EXPECT_EQ(list.FindItemData(9), 2);
    // An index outside the entries is answered with an empty text or with 0, above the last entry
    // as well as below zero.
    EXPECT_EQ(list.GetItemText(5), CString());
    EXPECT_EQ(list.GetItemData(-1), 0);
    // The count is taken after the entries were added, so the later comparison covers the two
    // ModifyItemString calls alone. A changed text asks for no repaint; a caller that wants it on
    // screen at once has to request one.
    const size_t repaints = parent.repaints.size();
    EXPECT_EQ(list.ModifyItemString(1, L"Game"), 1);
    EXPECT_EQ(list.ModifyItemString(3, L"x"), 0);
    EXPECT_EQ(parent.repaints.size(), repaints);
    EXPECT_EQ(list.GetItemText(1), CString(L"Game"));
    // After this swap the order is "Game" with 8, "Profile" with 7, "Profile" with 9: text and
    // data move together. The swap with index 7, which has no entry, changes nothing.
    list.SwapItem(0, 1);
    list.SwapItem(1, 7);
    EXPECT_EQ(list.GetItemText(0), CString(L"Game"));
    EXPECT_EQ(list.GetItemData(1), 7);
    // Nothing has drawn this list yet and the rectangle of its entry is still empty, which is why
    // the pointer tests below draw the list before they move over it.
    EXPECT_TRUE(list.GetItemRect(0).IsRectEmpty());
}

TEST(ListBox, TheBarShowsOnceTheEntriesAreTallerThanTheList)
{
    ControlHost parent;
    DListBox list(&parent, 88, CRect(0, 0, 200, 150), TRUE);
    CScrollVertical* bar = static_cast<CScrollVertical*>(list.GetScrollVertical());
    // Five lines of 30 pixels are exactly the 150 pixels of the list, and the bar stays hidden; it
    // takes a sixth line, 180 pixels, to show it.
    Fill(list, 5);
    EXPECT_FALSE(bar->IsVisible());
    list.AddString(L"sixth", 6, -1);
    EXPECT_TRUE(bar->IsVisible());
    EXPECT_EQ(bar->GetScrollMaxRange(), 180);
    list.DeleteItem(0);
    EXPECT_FALSE(bar->IsVisible());
    // The range is the height of the entries, 5 * 30 = 150, and is kept up to date while the bar
    // is hidden.
    EXPECT_EQ(bar->GetScrollMaxRange(), 150);
    // Shrinking the list refits the bar without a draw: 150 pixels of entries no longer fit in
    // 100. The bar takes the rightmost 5 pixels over the full height, 195 to 200.
    list.SetRect(CRect(0, 0, 200, 100));
    EXPECT_TRUE(bar->IsVisible());
    EXPECT_EQ(bar->GetRect(), CRect(195, 0, 200, 100));
    list.DeleteAllItems();
    EXPECT_FALSE(bar->IsVisible());
    EXPECT_EQ(bar->GetScrollMaxRange(), 0);
}

// GoogleTest builds a new fixture for each test, so image cache, scratch files and recorded notes
// start empty. The lists are locals of the test bodies and are destroyed before the manager and
// the parent they point to.
class ListDrawing : public zemutest::GdiplusTest
{
protected:
    // The font is registered before a test draws text; when that fails, the fatal assertion in
    // SetUp keeps the test body from running.
    void SetUp() override { ASSERT_NE(pm.AddTempFont(L"Open Sans Semibold", 106), nullptr); }
    zemutest::SkinScratch skin;
    PaintManager pm;
    ControlHost parent;
};

TEST_F(ListDrawing, TheWheelScrollsTenRowStepsAndTheLinesFollow)
{
    DListBox list(&parent, 88, CRect(0, 0, 200, 150), TRUE);
    list.SetManager(&pm);
    Fill(list, 9);
    auto* bar = static_cast<CScrollVertical*>(list.GetScrollVertical());
    Canvas canvas(200, 150, 0xFF000000);
    // This first drawing gives the entries their places, so that the move to y = 20 can find entry
    // 0.
    DrawOn(list, canvas);
    list.OnControlMouseMove(0, CPoint(100, 20));
    EXPECT_EQ(list.GetHoverIndex(), 0);

    EXPECT_TRUE(list.OnControlScroll(1, 1, CPoint(100, 20)));
    EXPECT_EQ(bar->GetScrollCurrentPos(), 100);
    DrawOn(list, canvas);
    // The content is 120 pixels taller than the list; 100 of 270 is 44 pixels.
    list.OnControlMouseMove(0, CPoint(100, 130));
    // The lines have moved up by 100 * 120 / 270 = 44 pixels, so y = 10 lies at 54 in the content,
    // and 54 / 30 gives entry 1.
    list.OnControlMouseMove(0, CPoint(100, 10));
    EXPECT_EQ(list.GetHoverIndex(), 1);
    EXPECT_TRUE(list.OnControlScroll(1, 1, CPoint(100, 20)));
    // The third step would reach 300 and is held at 270. The position runs over the whole content
    // height, not over the 120 pixels that stick out.
    EXPECT_TRUE(list.OnControlScroll(1, 1, CPoint(100, 20)));
    EXPECT_EQ(bar->GetScrollCurrentPos(), 270);
    DrawOn(list, canvas);
    // At the end of the range the lines are shifted by the full 120 pixels: 145 + 120 = 265, and
    // 265 / 30 gives entry 8, the last one.
    list.OnControlMouseMove(0, CPoint(100, 145));
    EXPECT_EQ(list.GetHoverIndex(), 8);
    // A second argument of 0 turns the wheel the other way, by the same step: 270 - 100 = 170.
    EXPECT_TRUE(list.OnControlScroll(1, 0, CPoint(100, 20)));
    EXPECT_EQ(bar->GetScrollCurrentPos(), 170);

    DListBox shortList(&parent, 89, CRect(0, 0, 200, 150), TRUE);
    Fill(shortList, 5);
    // Five lines fit exactly, and a list with nothing to scroll answers FALSE to the wheel.
    EXPECT_FALSE(shortList.OnControlScroll(1, 1, CPoint(100, 20)));
}

TEST_F(ListDrawing, PressesSelectAndRightReleasesReportTheEntryUnderThePointer)
{
    using Notes = std::vector<std::pair<UINT, WPARAM>>;
    // The two list types go through the same presses and releases. The expected notes are pairs of
    // code and wParam: code 1 comes from the left press, 2 from the left release and 5 from the
    // right release, with the selected index as wParam or WPARAM(-1) for none.
    struct Case
    {
        const char* name;
        std::function<MListBase*()> make;
        Notes notes;
        int selectedAfterPressBelow;
    } cases[] = {
        // A press selects only on an entry; any right release inside reports.
        {"profile list", [&] { return new DListBox(&parent, 88, CRect(0, 0, 200, 150), TRUE); },
         {{1, 1}, {2, 1}, {5, WPARAM(-1)}, {5, 2}}, 1},
        // Any press inside selects (none below the entries); releases report nothing
        // and right releases only on an entry.
        {"twin", [&] { return new MListBox(&parent, 88, CRect(0, 0, 200, 150), TRUE); },
         {{1, 1}, {1, WPARAM(-1)}, {5, 2}}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        parent.notes.clear();
        // The list is released at the end of each round, before the next case clears the parent's
        // notes again.
        std::unique_ptr<MListBase> list(c.make());
        list->SetManager(&pm);
        Fill(*list, 3);
        Canvas canvas(200, 150, 0xFF000000);
        DrawOn(*list, canvas);
        // With 30-pixel lines, y = 40 is entry 1 and y = 70 entry 2; the three entries end at 90,
        // so y = 120 is inside the list but on none of them.
        list->OnControlMouseMove(0, CPoint(100, 40));
        EXPECT_TRUE(list->OnControlLButtonDown(MK_LBUTTON, CPoint(100, 40)));
        list->OnControlLButtonUp(0, CPoint(100, 40));
        EXPECT_EQ(list->GetCurSel(), 1);
        // Below the last entry.
        list->OnControlMouseMove(0, CPoint(100, 120));
        EXPECT_EQ(list->GetHoverIndex(), -1);
        list->OnControlLButtonDown(MK_LBUTTON, CPoint(100, 120));
        EXPECT_EQ(list->GetCurSel(), c.selectedAfterPressBelow);
        list->OnControlRButtonUp(0, CPoint(100, 120));
        // Both lists end here without a selection, by different ways: in the profile list the
        // right release drops entry 1, in the twin the left press before it already did.
        EXPECT_EQ(list->GetCurSel(), -1);
        list->OnControlMouseMove(0, CPoint(100, 70));
        list->OnControlRButtonUp(0, CPoint(100, 70));
        EXPECT_EQ(list->GetCurSel(), 2);
        Notes seen;
        for (const auto& n : parent.notes) {
            EXPECT_EQ(n.id, 88u);
            seen.push_back({n.code, n.wParam});
        }
        EXPECT_EQ(seen, c.notes);

        // A disabled list still answers TRUE to a left press but reports nothing; the right
        // release is answered FALSE.
        list->SetEnabled(FALSE);
        parent.notes.clear();
        EXPECT_TRUE(list->OnControlLButtonDown(MK_LBUTTON, CPoint(100, 10)));
        EXPECT_FALSE(list->OnControlRButtonUp(0, CPoint(100, 10)));
        EXPECT_TRUE(parent.notes.empty());
    }
}

TEST_F(ListDrawing, HoverFillsItsLineOverTheSelectionAndTheSelectedLineShowsTheSecondIconFrame)
{
    // Two frames of 10 x 10 side by side, red then green, so the colour of an icon pixel tells
    // which frame was drawn.
    ASSERT_TRUE(zemutest::WritePng(skin.Path(L"dot.png"), 20, 10,
                                   [](int x, int) { return x < 10 ? 0xFFFF0000u : 0xFF00FF00u; }));
    DListBox list(&parent, 88, CRect(0, 0, 200, 150), TRUE);
    list.SetManager(&pm);
    ASSERT_TRUE(list.SetImage(skin.Name(L"dot.png").c_str(), 2));
    // The failed load stands between two good ones to show that a missing file does not keep the
    // list from taking an image afterwards.
    EXPECT_FALSE(list.SetImage(skin.Name(L"none.png").c_str(), 2));
    ASSERT_TRUE(list.SetImage(skin.Name(L"dot.png").c_str(), 2));
    Fill(list, 3);
    list.SetCurSel(1);
    Canvas canvas(200, 150, 0xFF000000);
    DrawOn(list, canvas);
    // Icons centred in the 30-pixel column of each line.
    EXPECT_EQ(canvas.Pixel(15, 15) & 0x00FFFFFF, 0xFF0000u);
    EXPECT_EQ(canvas.Pixel(15, 45) & 0x00FFFFFF, 0x00FF00u);
    // x = 190 is far right of icon and text, so this pixel shows the fill of the line alone.
    EXPECT_EQ(canvas.Pixel(190, 45) & 0x00FFFFFF, 0x10A8FFu);
    EXPECT_EQ(canvas.Pixel(190, 15) & 0x00FFFFFF, 0u);
    list.OnControlMouseMove(0, CPoint(100, 15));
    DrawOn(list, canvas);
    EXPECT_EQ(canvas.Pixel(190, 15) & 0x00FFFFFF, 0x10A8FFu);
    // The light grey text sits right of the icon column.
    bool text = false;
    // Entry 2 is neither selected nor under the pointer, so its background stays black and a
    // bright pixel right of the column can come only from the text.
    for (int y = 60; y < 90; ++y)
        for (int x = 30; x < 120; ++x) text = text || zemutest::Channel(canvas.Pixel(x, y), 8) > 0xA0;
    EXPECT_TRUE(text);
    // Only the 10 x 10 icon lies in the column.
    EXPECT_EQ(canvas.Pixel(15, 75) & 0x00FFFFFF, 0xFF0000u);
    // The icon of entry 2 covers x 10 to 19 and y 70 to 79. These points lie left, right, above
    // and below it, and would be coloured if the icon were stretched to the cell or the whole
    // strip were drawn.
    for (CPoint p : {CPoint(5, 75), CPoint(25, 75), CPoint(15, 62), CPoint(15, 88)})
        EXPECT_EQ(canvas.Pixel(p.x, p.y) & 0x00FFFFFF, 0u);
}

TEST_F(ListDrawing, AControlThatSharesTheRenameBackgroundCutsItsFourFrames)
{
    // The edit fields and stage tiles of a window use the lists' rename
    // background as a four-frame strip, after the lists asked for it.
    ASSERT_TRUE(zemutest::WritePng(skin.Path(L"edit.png"), 160, 30, [](int, int) { return 0xFF202020u; }));
    const std::wstring edit = skin.Name(L"edit.png");
    DListBox list(&parent, 88, CRect(0, 0, 200, 150), TRUE);
    list.SetManager(&pm);
    // The list asks with a frame count of 1, and that must not settle the width for controls that
    // come later: the field below still gets 160 / 4 = 40 pixels, not 160.
    ASSERT_TRUE(list.SetEditImage(edit.c_str(), 1));
    MText field(&parent, 90, CRect(0, 0, 40, 30), L"", TRUE);
    field.SetManager(&pm);
    ASSERT_TRUE(field.SetImage(edit.c_str(), 4));
    EXPECT_EQ(field.GetImageSize(), CSize(40, 30));
}

TEST_F(ListDrawing, TheListsOfOneWindowDecodeASharedIconOnce)
{
    ASSERT_TRUE(zemutest::WritePng(skin.Path(L"dot.png"), 20, 10,
                                   [](int x, int) { return x < 10 ? 0xFFFF0000u : 0xFF00FF00u; }));
    const std::wstring dot = skin.Name(L"dot.png");
    // This list lives on the heap so that it can be destroyed while the second, which shares its
    // icon, goes on drawing.
    auto first = std::make_unique<DListBox>(&parent, 88, CRect(0, 0, 200, 150), TRUE);
    DListBox second(&parent, 89, CRect(0, 0, 200, 150), TRUE);
    for (DListBox* list : {first.get(), &second}) {
        list->SetManager(&pm);
        ASSERT_TRUE(list->SetImage(dot.c_str(), 2));
        ASSERT_TRUE(list->SetEditImage(dot.c_str(), 4));
    }
    // Both lists hold the cache's one image.
    ImgResInfo* cached = pm.AddImgResInfo(dot.c_str(), 1);
    ASSERT_NE(cached, nullptr);
    // The same file asked for with another frame count gives the same image pointer, so the file
    // is decoded once.
    EXPECT_EQ(cached->pImage, pm.AddImgResInfo(dot.c_str(), 2)->pImage);
    // The lists asked with their own frame count: a control of the window
    // that shares the icon cuts the same frames from it.
    MText shares(&parent, 90, CRect(0, 0, 20, 10), L"", TRUE);
    shares.SetManager(&pm);
    ASSERT_TRUE(shares.SetImage(dot.c_str(), 2));
    // 20 / 2 = 10 pixels per frame, although the same file was also asked for with 4 as the edit
    // image and with 1 just above.
    EXPECT_EQ(shares.GetImageSize(), CSize(10, 10));

    // The image is the window's: a list that goes, or changes its icon,
    // leaves it to the other.
    ASSERT_TRUE(first->SetImage(dot.c_str(), 2));
    first.reset();
    // The drawing comes after the first list is gone: if that list had freed the shared image, the
    // second would now draw from a deleted one.
    Fill(second, 1);
    Canvas canvas(200, 150, 0xFF000000);
    DrawOn(second, canvas);
    EXPECT_EQ(canvas.Pixel(15, 15) & 0x00FFFFFF, 0xFF0000u);
}

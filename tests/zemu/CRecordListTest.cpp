// The macro step list without its editor: rows, the scroll bar that follows
// them, the rows it draws (scrolled too), selection by press, the wheel and
// the context press.

#include <gtest/gtest.h>

#include "CRecordList.h"
#include "CScrollVertical.h"
#include "DeviceControlTesting.h"

using zemutest::Canvas;
using zemutest::ControlHost;
using zemutest::DeviceControlTest;
using zemutest::RgbAt;

namespace {

const DWORD kBackground = 0xFF000030;

// A list of 420 x 205: five rows of 41 fit.
class RecordListTest : public DeviceControlTest
{
protected:
    CRecordList list{&parent, 126, CRect(10, 20, 440, 225), TRUE};
    Canvas canvas{460, 260};

    void SetUp() override
    {
        DeviceControlTest::SetUp();
        list.SetManager(&pm);
    }
    void Add(int count)
    {
        for (int i = 0; i < count; ++i)
            list.AddString(CString(L"Key ") + CString(std::to_wstring(i).c_str()), 2 + i % 2, 65 + i, 10 * i);
    }
    void Paint() { DeviceControlTest::Paint(list, canvas, kBackground); }
    MScroll* Bar() { return static_cast<MScroll*>(list.GetScrollVertical()); }
    std::vector<int> Delays()
    {
        std::vector<int> delays;
        for (RecordItem* r : list.GetRecordItems()) delays.push_back(r->delay);
        return delays;
    }
    std::vector<CString> Texts()
    {
        std::vector<CString> texts;
        for (RecordItem* r : list.GetRecordItems()) texts.push_back(r->text);
        return texts;
    }
};

} // namespace

TEST_F(RecordListTest, TheScrollBarShowsOnlyWhileTheRowsAreTallerThanTheList)
{
    EXPECT_FALSE(Bar()->IsVisible());
    Add(5);
    EXPECT_FALSE(Bar()->IsVisible());
    EXPECT_EQ(Bar()->GetScrollMaxRange(), 205);
    EXPECT_EQ(list.AddString(L"Key 5", 2, 70, 0), 5);
    EXPECT_TRUE(Bar()->IsVisible());
    EXPECT_EQ(Bar()->GetScrollMaxRange(), 246);
    // Added rows scroll into view: the position is at the end.
    EXPECT_EQ(Bar()->GetScrollCurrentPos(), 246);

    // A taller list fits the rows: the bar goes; a shorter one brings it back,
    // docked at the new right edge.
    list.SetRect(CRect(10, 20, 440, 300));
    EXPECT_FALSE(Bar()->IsVisible());
    list.SetRect(CRect(0, 0, 300, 100));
    EXPECT_TRUE(Bar()->IsVisible());
    EXPECT_EQ(Bar()->GetRect(), CRect(295, 0, 300, 100));
    list.SetRect(CRect(10, 20, 440, 225));

    EXPECT_EQ(list.DeleteItem(6), 0);
    EXPECT_EQ(list.DeleteItem(-1), 0);
    EXPECT_EQ(list.DeleteItem(0), 1);
    EXPECT_FALSE(Bar()->IsVisible());
    EXPECT_EQ(Bar()->GetScrollMaxRange(), 205);
    EXPECT_EQ(list.DeleteAllItems(), 1);
    EXPECT_EQ(list.GetItemCount(), 0);
    EXPECT_EQ(Bar()->GetScrollMaxRange(), 0);
}

TEST_F(RecordListTest, RowsAreDrawnInTheirCellsAndTheSelectionIsFramed)
{
    Add(3);
    list.AddString(L"Wheel", 7, 0, 5);
    list.SetCurSel(1);
    Paint();
    // The selected row: a 1-pixel outline of the selection colour, W - 2 by
    // h - 1 from its top-left corner (W the width less the bar's).
    EXPECT_EQ(RgbAt(canvas, 10, 61 + 20), 0x10A8FFu);
    EXPECT_EQ(RgbAt(canvas, 10 + 423, 61 + 30), 0x10A8FFu);
    EXPECT_EQ(RgbAt(canvas, 10 + 200, 61 + 40), 0x10A8FFu);
    EXPECT_EQ(RgbAt(canvas, 10 + 200, 20 + 40), (kBackground & 0x00FFFFFF));   // no frame on row 0
    EXPECT_EQ(RgbAt(canvas, 10 + 426, 61 + 20), (kBackground & 0x00FFFFFF));   // the bar's strip

    // Cells: name 0-160, action 180-280, delay 300-420, centred, white.
    auto cell = [&](int row, int left, int right) {
        return CRect(10 + left, 20 + 41 * row, 10 + right, 20 + 41 * row + 41);
    };
    auto expectText = [&](int row, int left, int right, const wchar_t* text) {
        Canvas expected(460, 260, kBackground);
        DrawPlainText(expected, text, cell(row, left, right), Gdiplus::StringAlignmentCenter, 0xFFFFFFFF,
                      Manager::m_fontwidth);
        CRect inner = cell(row, left, right);
        inner.DeflateRect(0, 2);
        EXPECT_EQ(zemutest::DifferingPixels(expected, canvas, inner), 0) << row << ": " << left;
    };
    expectText(0, 0, 160, L"Key 0");
    expectText(0, 180, 280, L"Key Down");
    expectText(0, 300, 420, L"0");
    expectText(2, 180, 280, L"Key Down");
    expectText(1, 180, 280, L"Key Up");
    expectText(1, 300, 420, L"10");
    expectText(3, 180, 280, L"");   // neither down nor up
    expectText(3, 300, 420, L"5");
}

TEST_F(RecordListTest, AScrolledListDrawsTheRowsAtTheirScrolledPlace)
{
    Add(8);   // 328 pixels of rows in 205
    list.SetCurSel(7);
    Paint();
    // At the end: offset 328 - 205 = 123; row 7 ends at the bottom.
    EXPECT_EQ(RgbAt(canvas, 10, 20 + 205 - 41), 0x10A8FFu);
    EXPECT_EQ(RgbAt(canvas, 10, 20 + 205 - 1), 0x10A8FFu);
    // Rows 3 to 7 are the ones hit.
    list.OnControlMouseMove(0, CPoint(100, 20 + 1));
    EXPECT_EQ(list.GetHoverItem(), 3);
    list.OnControlMouseMove(0, CPoint(100, 20 + 204));
    EXPECT_EQ(list.GetHoverItem(), 7);

    // The wheel: 100 pixels of range per notch towards the user.
    const int end = Bar()->GetScrollCurrentPos();
    EXPECT_TRUE(list.OnControlScroll(1, 0, CPoint(100, 100)));
    EXPECT_EQ(Bar()->GetScrollCurrentPos(), end - 100);
    for (int notch = 0; notch < 3; ++notch) EXPECT_TRUE(list.OnControlScroll(1, 0, CPoint(100, 100)));
    EXPECT_EQ(Bar()->GetScrollCurrentPos(), 0);   // limited to the range
    EXPECT_TRUE(list.OnControlScroll(1, 1, CPoint(100, 100)));
    EXPECT_EQ(Bar()->GetScrollCurrentPos(), 100);
    Paint();
    // Offset 328 - 205 = 123, times 100 / 328: 37; row 0 ends 4 lines in.
    list.OnControlMouseMove(0, CPoint(100, 20 + 3));
    EXPECT_EQ(list.GetHoverItem(), 0);
    list.OnControlMouseMove(0, CPoint(100, 20 + 4));
    EXPECT_EQ(list.GetHoverItem(), 1);
}

TEST_F(RecordListTest, TheWheelDoesNothingWhileAllRowsFit)
{
    Add(5);
    EXPECT_FALSE(list.OnControlScroll(1, 1, CPoint(100, 100)));
    EXPECT_EQ(Bar()->GetScrollCurrentPos(), 205);
}

TEST_F(RecordListTest, PressesSelectTheRowUnderThePointerOrNone)
{
    Add(3);
    // Before the first paint nothing is hit.
    EXPECT_FALSE(list.OnControlMouseMove(0, CPoint(100, 30)));
    EXPECT_EQ(list.GetHoverItem(), -1);
    Paint();
    struct Case
    {
        const char* name;
        CPoint at;
        int selection;
        bool notified;
    } cases[] = {
        {"the second row", CPoint(100, 20 + 41 + 5), 1, true},
        {"below the last row", CPoint(100, 20 + 200), -1, true},
        {"the first row", CPoint(100, 20 + 2), 0, true},
        {"outside the list", CPoint(5, 5), 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        parent.notes.clear();
        list.OnControlMouseMove(0, c.at);
        EXPECT_TRUE(list.OnControlLButtonDown(MK_LBUTTON, c.at));
        EXPECT_EQ(list.GetCurSel(), c.selection);
        ASSERT_EQ(parent.notes.size(), c.notified ? 1u : 0u);
        if (c.notified) {
            EXPECT_EQ(parent.notes[0].code, 1u);
            EXPECT_EQ(static_cast<int>(parent.notes[0].wParam), c.selection);
        }
    }
    // The right button: code 5 over a row, and the selection follows.
    parent.notes.clear();
    list.OnControlMouseMove(0, CPoint(100, 20 + 90));
    EXPECT_TRUE(list.OnControlRButtonUp(0, CPoint(100, 20 + 90)));
    ASSERT_EQ(parent.notes.size(), 1u);
    EXPECT_EQ(parent.notes[0].code, 5u);
    EXPECT_EQ(parent.notes[0].wParam, 2u);
    EXPECT_EQ(list.GetCurSel(), 2);
    EXPECT_FALSE(list.OnControlLButtonUp(0, CPoint(100, 30)));
    EXPECT_FALSE(list.OnControlLButtonDblClk(0, CPoint(100, 30)));
}

TEST_F(RecordListTest, RowOperationsRefuseIndexesOutsideTheRows)
{
    EXPECT_FALSE(list.UpdateDelayTime(50));
    Add(3);
    list.SetCurSel(0);
    EXPECT_TRUE(list.UpdateDelayTime(50));
    EXPECT_EQ(Delays(), (std::vector<int>{0, 10, 50}));   // the last row, not the selection

    list.SwapItem(1, 1);
    list.SwapItem(-1, 2);
    list.SwapItem(0, 3);
    EXPECT_EQ(Texts(), (std::vector<CString>{L"Key 0", L"Key 1", L"Key 2"}));
    list.SwapItem(0, 2);
    EXPECT_EQ(Texts(), (std::vector<CString>{L"Key 2", L"Key 1", L"Key 0"}));

    EXPECT_EQ(list.SetCurSel(-2), 0);
    EXPECT_EQ(list.SetCurSel(3), 0);
    EXPECT_EQ(list.SetCurSel(2), 1);
    EXPECT_EQ(list.SetCurSel(2), 1);
    EXPECT_EQ(list.SetCurSel(-1), 1);
    EXPECT_EQ(list.GetCurSel(), -1);
    EXPECT_EQ(list.SetImageList(nullptr), 1);
}

TEST_F(RecordListTest, TheScrollBarsNotificationsArePassedOn)
{
    Add(8);
    parent.notes.clear();
    parent.repaints.clear();
    Bar()->SendMessageW(8, 40, 0);
    ASSERT_EQ(parent.notes.size(), 1u);
    EXPECT_EQ(parent.notes[0].id, 1u);
    EXPECT_EQ(parent.notes[0].code, 8u);
    EXPECT_EQ(parent.notes[0].wParam, 40u);
    EXPECT_FALSE(parent.repaints.empty());   // the list repaints first
}

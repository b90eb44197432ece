// The device bar: entry states and the current device, the rows it draws
// (present before greyed, absent not at all) and the press that picks one.

#include <gtest/gtest.h>

#include "CDeviceCtrl.h"
#include "DeviceControlTesting.h"

using zemutest::Canvas;
using zemutest::ControlHost;
using zemutest::DeviceControlTest;
using zemutest::RgbAt;

namespace {

// Four configured devices; types 101 to 104.
void AddFour(CDeviceCtrl& bar)
{
    bar.AddDevice(L"Alpha", 0x10, 0x01, 101, false);
    bar.AddDevice(L"Bravo", 0x10, 0x02, 102, true);
    bar.AddDevice(L"Charlie", 0x10, 0x03, 103, false);
    bar.AddDevice(L"Delta", 0x10, 0x04, 104, false);
}

} // namespace

TEST(CDeviceCtrl, StatesDecideTheCountAndTheCurrentType)
{
    struct Report
    {
        int pid, state;
    };
    struct Case
    {
        const char* name;
        std::vector<Report> reports;
        int count, type;
    } cases[] = {
        {"nothing reported", {}, 0, 0},
        {"greyed only: nothing connected", {{0x02, 2}}, 0, 0},
        {"one present", {{0x03, 1}}, 1, 103},
        {"the last present device in order is current", {{0x01, 1}, {0x03, 1}, {0x04, 0}}, 2, 103},
        // The current entry going absent keeps it current while another is present.
        {"current entry gone", {{0x01, 1}, {0x03, 1}, {0x03, 0}}, 1, 103},
        {"all gone", {{0x01, 1}, {0x01, 0}}, 0, 0},
        {"an unknown pair only recounts", {{0x01, 1}, {0x77, 1}}, 1, 101},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ControlHost parent;
        CDeviceCtrl bar(&parent, 54, CRect(0, 0, 350, 220), TRUE, TRUE);
        AddFour(bar);
        for (const Report& r : c.reports) bar.SetDeviceState(0x10, r.pid, r.state);
        EXPECT_EQ(bar.GetConnectCount(), c.count);
        EXPECT_EQ(bar.GetCurDeviceType(), c.type);
        // Every report asks for a repaint of the bar.
        EXPECT_EQ(parent.repaints.size(), c.reports.size());
    }
}

TEST(CDeviceCtrl, OnlyTheFirstOfTwoEqualIdPairsIsUpdatedAndClearListForgetsAll)
{
    ControlHost parent;
    CDeviceCtrl bar(&parent, 54, CRect(0, 0, 350, 220), FALSE, TRUE);
    bar.AddDevice(L"First", 0x20, 0x01, 601, false);
    bar.AddDevice(L"Twin", 0x20, 0x01, 602, false);
    bar.SetDeviceState(0x20, 0x01, 1);
    EXPECT_EQ(bar.GetCurIndex(), 0);
    EXPECT_EQ(bar.GetCurDeviceType(), 601);
    EXPECT_EQ(bar.GetConnectCount(), 1);
    // A hidden bar asks for no repaint.
    EXPECT_TRUE(parent.repaints.empty());

    bar.ClearList();
    EXPECT_EQ(bar.GetConnectCount(), 0);
    EXPECT_EQ(bar.GetCurIndex(), -1);
    EXPECT_EQ(bar.GetCurDeviceType(), 0);
    bar.SetDeviceState(0x20, 0x01, 1);
    EXPECT_EQ(bar.GetCurIndex(), -1);
}

class CDeviceCtrlDrawing : public DeviceControlTest
{
protected:
    // Frames: present, unused, unused, greyed.
    const DWORD kPresent = 0xFF300000, kGreyedFrame = 0xFF003000;
    const DWORD kBackground = 0xFF000030;

    void Attach(CDeviceCtrl& bar)
    {
        bar.SetManager(&pm);
        ASSERT_TRUE(bar.SetImage(Strip(L"state.png", 40, 38, {kPresent, 0xFF777777, 0xFF777777, kGreyedFrame}).c_str(), 4));
        bar.SetTextColor(Gdiplus::Color(0xFF10A8FF));
        bar.SetFontWidth(20);
        bar.SetFontStyle(Gdiplus::FontStyleBold);
    }
};

TEST_F(CDeviceCtrlDrawing, PresentRowsComeFirstThenGreyedOnesAndAbsentOnesAreNotDrawn)
{
    CDeviceCtrl bar(&parent, 54, CRect(10, 20, 210, 220), TRUE, TRUE);
    Attach(bar);
    AddFour(bar);
    Canvas canvas(260, 260);

    // Nothing present: even the greyed entry is not drawn.
    Paint(bar, canvas, kBackground);
    EXPECT_EQ(RgbAt(canvas, 100, 40), (kBackground & 0x00FFFFFF));

    bar.SetDeviceState(0x10, 0x03, 1);   // Charlie
    bar.SetDeviceState(0x10, 0x01, 1);   // Alpha
    Paint(bar, canvas, kBackground);
    // Rows of 38 pixels, tops 43 apart, from the bar's top-left corner:
    // Alpha, Charlie (present, in vector order), then Bravo greyed.
    const struct
    {
        int top;
        DWORD frame;
        DWORD text;
    } rows[] = {{20, kPresent, 0x10A8FF}, {63, kPresent, 0x10A8FF}, {106, kGreyedFrame, 0x808080}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.top);
        EXPECT_EQ(RgbAt(canvas, 12, row.top), (row.frame & 0x00FFFFFF));
        EXPECT_EQ(RgbAt(canvas, 209, row.top + 37), (row.frame & 0x00FFFFFF));
        EXPECT_EQ(RgbAt(canvas, 12, row.top + 38), (kBackground & 0x00FFFFFF));   // the 5-pixel gap
        EXPECT_EQ(RgbAt(canvas, 9, row.top + 10), (kBackground & 0x00FFFFFF));   // left of the bar
        const CRect text = zemutest::BoundingBox(canvas, CRect(10, row.top, 210, row.top + 38), zemutest::Is(row.text, 24));
        ASSERT_FALSE(text.IsRectEmpty());
        EXPECT_NEAR(text.CenterPoint().x, 110, 4);
        EXPECT_NEAR(text.CenterPoint().y, row.top + 19, 4);
    }
    // Delta is absent: nothing below the third row.
    EXPECT_EQ(RgbAt(canvas, 100, 160), (kBackground & 0x00FFFFFF));
}

TEST_F(CDeviceCtrlDrawing, APressOnADrawnRowPicksItsEntry)
{
    CDeviceCtrl bar(&parent, 54, CRect(10, 20, 210, 220), TRUE, TRUE);
    Attach(bar);
    AddFour(bar);
    bar.SetDeviceState(0x10, 0x03, 1);
    bar.SetDeviceState(0x10, 0x01, 1);
    Canvas canvas(260, 260);
    Paint(bar, canvas, kBackground);

    struct Case
    {
        const char* name;
        CPoint at;
        int hover;          // after the move
        std::vector<UINT> codes;
        WPARAM wParam;
    } cases[] = {
        {"first row", CPoint(50, 30), 0, {1}, 0},
        {"second row is the third entry", CPoint(50, 70), 2, {1}, 2},
        {"greyed row", CPoint(50, 110), 1, {1}, 1},
        {"the gap between rows", CPoint(50, 60), -1, {}, 0},
        {"below the rows", CPoint(50, 200), -1, {}, 0},
        {"outside the bar", CPoint(230, 30), -1, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bar.OnControlMouseMove(0, c.at);
        EXPECT_EQ(bar.GetHoverIndex(), c.hover);
        const size_t repaints = parent.repaints.size();
        EXPECT_TRUE(bar.OnControlLButtonDown(MK_LBUTTON, c.at));
        EXPECT_EQ(parent.repaints.size(), repaints);   // a press does not repaint
        if (!parent.notes.empty()) {
            EXPECT_EQ(parent.notes.back().wParam, c.wParam);
        }
        EXPECT_EQ(TakeCodes(), c.codes);
        if (!c.codes.empty()) {
            EXPECT_EQ(bar.GetCurIndex(), c.hover);
        }
        bar.OnControlMouseMove(0, CPoint(-5, -5));
    }
    // The pick also decides the current type.
    bar.OnControlMouseMove(0, CPoint(50, 30));
    bar.OnControlLButtonDown(MK_LBUTTON, CPoint(50, 30));
    EXPECT_EQ(bar.GetCurDeviceType(), 101);
    ASSERT_FALSE(parent.notes.empty());
    EXPECT_EQ(parent.notes.back().id, 54u);
    EXPECT_EQ(parent.notes.back().lParam, 0);

    // A disabled bar takes nothing.
    parent.notes.clear();
    bar.SetEnabled(FALSE);
    EXPECT_FALSE(bar.OnControlMouseMove(0, CPoint(50, 70)));
    EXPECT_FALSE(bar.OnControlLButtonDown(MK_LBUTTON, CPoint(50, 30)));
    EXPECT_FALSE(bar.OnControlLButtonUp(0, CPoint(50, 30)));
    EXPECT_TRUE(parent.notes.empty());
}

TEST_F(CDeviceCtrlDrawing, ARowBecomesHittableOnlyOnceItHasBeenDrawnPresent)
{
    CDeviceCtrl bar(&parent, 54, CRect(0, 0, 200, 200), TRUE, TRUE);
    Attach(bar);
    AddFour(bar);
    Canvas canvas(200, 200);
    Paint(bar, canvas, kBackground);
    bar.OnControlMouseMove(0, CPoint(50, 10));
    EXPECT_EQ(bar.GetHoverIndex(), -1);   // the greyed Bravo is not drawn while nothing is present

    bar.SetDeviceState(0x10, 0x04, 1);
    bar.OnControlMouseMove(0, CPoint(50, 10));
    EXPECT_EQ(bar.GetHoverIndex(), -1);   // not drawn yet
    Paint(bar, canvas, kBackground);
    bar.OnControlMouseMove(0, CPoint(50, 10));
    EXPECT_EQ(bar.GetHoverIndex(), 3);
    bar.OnControlMouseMove(0, CPoint(50, 50));
    EXPECT_EQ(bar.GetHoverIndex(), 1);    // Bravo now stands greyed below
}

TEST_F(CDeviceCtrlDrawing, TheHandShowsOverTheHoveredRowFromTheMoveAfterTheOneThatFoundIt)
{
    // Whether the bar asks for its cursor (the hand) at a move: the move that
    // finds a row does not, the next one over it does; elsewhere the window
    // shows the arrow.
    CDeviceCtrl bar(&parent, 54, CRect(10, 20, 210, 220), TRUE, TRUE);
    Attach(bar);
    AddFour(bar);
    bar.SetDeviceState(0x10, 0x01, 1);
    Canvas canvas(260, 260);
    Paint(bar, canvas, kBackground);
    const struct
    {
        CPoint pt;
        BOOL asks;
    } moves[] = {
        {CPoint(50, 30), FALSE},   // finds Alpha
        {CPoint(51, 31), TRUE},
        {CPoint(50, 60), FALSE},   // the gap
        {CPoint(50, 70), FALSE},   // finds the greyed Bravo
        {CPoint(50, 71), TRUE},
        {CPoint(230, 30), FALSE},  // outside
        {CPoint(50, 30), FALSE},
    };
    for (const auto& m : moves) {
        EXPECT_EQ(bar.OnControlSetCursor(0, m.pt), m.asks) << m.pt.x << "," << m.pt.y;
        bar.OnControlMouseMove(0, m.pt);
    }
    // What it asked for is the hand.
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_HAND));
    bar.SetEnabled(FALSE);
    EXPECT_FALSE(bar.OnControlSetCursor(0, CPoint(50, 31)));
}

TEST_F(CDeviceCtrlDrawing, AnEntryThatHasGoneIsNotPickedFromARowItWasHoveredOn)
{
    // Hovered while present, then gone while the bar was hidden (it takes no
    // moves then): the device now drawn on that row is the one picked.
    CDeviceCtrl bar(&parent, 54, CRect(0, 0, 200, 200), TRUE, TRUE);
    Attach(bar);
    AddFour(bar);
    Canvas canvas(200, 200);
    bar.SetDeviceState(0x10, 0x01, 1);   // Alpha
    Paint(bar, canvas, kBackground);
    bar.OnControlMouseMove(0, CPoint(50, 10));
    ASSERT_EQ(bar.GetHoverIndex(), 0);

    bar.SetDeviceState(0x10, 0x01, 0);
    bar.SetDeviceState(0x10, 0x04, 1);   // Delta, now on the first row
    EXPECT_FALSE(bar.OnControlSetCursor(0, CPoint(51, 11)));
    Paint(bar, canvas, kBackground);
    bar.OnControlMouseMove(0, CPoint(51, 11));
    EXPECT_EQ(bar.GetHoverIndex(), 3);
    bar.OnControlLButtonDown(MK_LBUTTON, CPoint(51, 11));
    EXPECT_EQ(bar.GetCurDeviceType(), 104);

    // A press without a move in between picks no entry that has gone.
    bar.SetDeviceState(0x10, 0x04, 0);
    bar.SetDeviceState(0x10, 0x03, 1);
    parent.notes.clear();
    bar.OnControlLButtonDown(MK_LBUTTON, CPoint(51, 11));
    EXPECT_TRUE(parent.notes.empty());
    EXPECT_EQ(bar.GetCurDeviceType(), 103);
}

// The mouse picture's call-outs: where the dot, the leader line and the
// label go, the highlighted look, and the labels as hit areas.

#include <gtest/gtest.h>

#include "DeviceControlTesting.h"
#include "MouseCtrl.h"

using zemutest::Canvas;
using zemutest::ControlHost;
using zemutest::DeviceControlTest;
using zemutest::RgbAt;

namespace {

const DWORD kBackground = 0xFF000000;
// The two looks differ from each other and from the black background, so a single pixel tells
// which one was drawn.
const DWORD kNormalFrame = 0xFF400000, kLitFrame = 0xFF004000;

} // namespace

class MouseCtrlDrawing : public DeviceControlTest
{
protected:
    // The image cache keeps the file open: it is written once.
    void Attach(MouseCtrl& callouts)
    {
        // Google Test builds a new fixture for each test, so the strip is written once per test
        // and shared by all the controls that test attaches.
        if (m_strip.empty()) m_strip = Strip(L"key_bkg.png", 20, 20, {kNormalFrame, kLitFrame});
        callouts.SetManager(&pm);
        // A failed assertion here leaves only Attach; the calling test goes on.
        ASSERT_TRUE(callouts.SetImage(m_strip.c_str(), 2));
    }
    std::wstring m_strip;
    // Matches the two frame colours exactly, apart from alpha, so blended edge pixels, text and
    // the line do not widen a measured label.
    static bool IsFrame(DWORD argb)
    {
        const DWORD rgb = argb & 0x00FFFFFF;
        return rgb == (kNormalFrame & 0x00FFFFFF) || rgb == (kLitFrame & 0x00FFFFFF);
    }
};

// Direction 1 puts the dot on the first point and the label to the right of the second. Direction
// 0 puts the dot on the second point and the label to the left of the first. The label is 66 by 26
// and centred on the line: with y = 50 it runs from 37 to 63. The line is probed at x = 130,
// halfway between 100 and 160.
TEST_F(MouseCtrlDrawing, DotLineAndLabelFollowTheDirection)
{
    struct Case
    {
        int direction;
        CPoint dot;
        int lineX;
        CRect label;
    } cases[] = {
        {1, CPoint(100, 50), 130, CRect(161, 37, 227, 63)},
        {0, CPoint(160, 50), 130, CRect(33, 37, 99, 63)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        ControlHost host;
        // The control starts at (0, 0), so its coordinates are those of the canvas.
        MouseCtrl callouts(&host, 517, CRect(0, 0, 260, 100), TRUE);
        Attach(callouts);
        callouts.AddItem(L"", 1, c.direction, CPoint(100, 50), CPoint(160, 50));
        Canvas canvas(260, 100);
        Paint(callouts, canvas, kBackground);
        EXPECT_TRUE(zemutest::SameRgb(canvas.Pixel(c.dot.x, c.dot.y), 0x6D6D6D, 8));
        EXPECT_TRUE(zemutest::SameRgb(canvas.Pixel(c.dot.x, c.dot.y - 1), 0x6D6D6D, 40));   // diameter 4
        // Four pixels above the centre is outside the dot and must still be background.
        EXPECT_EQ(RgbAt(canvas, c.dot.x, c.dot.y - 4), 0u);
        EXPECT_TRUE(zemutest::SameRgb(canvas.Pixel(c.lineX, 50), 0x6D6D6D, 60));
        EXPECT_EQ(RgbAt(canvas, c.lineX, 47), 0u);
        EXPECT_EQ(zemutest::BoundingBox(canvas, CRect(0, 0, 260, 100), IsFrame), c.label);

        // The label is the hit area; hovering it draws the highlighted look.
        callouts.OnControlMouseMove(0, CPoint(c.label.left, c.label.top));
        EXPECT_EQ(callouts.GetHoverItem(), 0);
        Paint(callouts, canvas, kBackground);
        EXPECT_EQ(RgbAt(canvas, c.label.CenterPoint().x, c.label.CenterPoint().y), kLitFrame & 0x00FFFFFF);
        EXPECT_TRUE(zemutest::SameRgb(canvas.Pixel(c.dot.x, c.dot.y), 0xFFFFFF, 8));
        EXPECT_TRUE(zemutest::SameRgb(canvas.Pixel(c.lineX, 50), 0xFFFFFF, 60));
        // The right and bottom edges do not belong to the label, so its corner (227, 63) already
        // counts as outside and the hover ends.
        callouts.OnControlMouseMove(0, CPoint(c.label.right, c.label.bottom));
        EXPECT_EQ(callouts.GetHoverItem(), -1);
    }
}

TEST_F(MouseCtrlDrawing, ScaleMovesAndSizesTheCallOut)
{
    // The control starts at x = 10, so the test also shows that the call-out moves with the
    // control's origin, which is not scaled.
    MouseCtrl callouts(&parent, 517, CRect(10, 0, 510, 200), TRUE);
    Attach(callouts);
    callouts.AddItem(L"", 1, 1, CPoint(100, 50), CPoint(160, 50));
    callouts.SetScaleValue(1.5f);
    Canvas canvas(520, 200);
    Paint(callouts, canvas, kBackground);
    // (240, 75) right of 160 * 1.5, 39 high: from (241.5, 55.5) to (340.5, 94.5), truncated.
    CRect label = zemutest::BoundingBox(canvas, CRect(0, 0, 520, 200), IsFrame);
    // The box was measured on the canvas; taking off the control's left edge of 10 gives control
    // coordinates.
    label.OffsetRect(-10, 0);
    EXPECT_EQ(label, CRect(241, 55, 340, 94));
}

TEST_F(MouseCtrlDrawing, ALabelWithButtonInItsTextSitsOnePixelHigher)
{
    // Draws one label on a fresh control and returns the box of its near-white text. The search
    // stays inside the label's rectangle, so nothing outside it can be measured as text.
    auto textBottom = [&](const wchar_t* text) {
        ControlHost host;
        MouseCtrl callouts(&host, 517, CRect(0, 0, 260, 100), TRUE);
        Attach(callouts);
        callouts.AddItem(text, 1, 1, CPoint(100, 50), CPoint(160, 50));
        Canvas canvas(260, 100);
        Paint(callouts, canvas, kBackground);
        return zemutest::BoundingBox(canvas, CRect(161, 37, 227, 63), zemutest::Is(0xFFFFFF, 90));
    };
    // The match depends on case: "button" stays in place and only "Button" moves up. The words
    // differ in their first letter alone and none of their letters goes below the baseline, so
    // their bottom edges can be compared.
    const CRect plain = textBottom(L"button");
    const CRect raised = textBottom(L"Button");
    // An empty box has no meaningful bottom edge, so missing text must fail here.
    ASSERT_FALSE(plain.IsRectEmpty());
    ASSERT_FALSE(raised.IsRectEmpty());
    EXPECT_EQ(raised.bottom, plain.bottom - 1);
}

TEST_F(MouseCtrlDrawing, PressAndReleaseSelectTheCallOutUnderThePointer)
{
    MouseCtrl callouts(&parent, 517, CRect(0, 0, 500, 300), TRUE);
    Attach(callouts);
    callouts.AddItem(L"Left", 208, 1, CPoint(100, 50), CPoint(160, 50));
    callouts.AddItem(L"Right", 209, 0, CPoint(300, 150), CPoint(400, 150));
    Canvas canvas(500, 300);
    Paint(callouts, canvas, kBackground);

    // Plays a whole click, with a move before the press and before the release. The notes are
    // cleared first, so each result holds only its own click. An index of -1 travels in the
    // unsigned wParam, and the cast to int brings it back.
    auto click = [&](CPoint down, CPoint up) {
        parent.notes.clear();
        callouts.OnControlMouseMove(0, down);
        callouts.OnControlLButtonDown(MK_LBUTTON, down);
        callouts.OnControlMouseMove(0, up);
        callouts.OnControlLButtonUp(0, up);
        std::vector<std::pair<UINT, int>> notes;
        for (const auto& n : parent.notes) notes.push_back({n.code, static_cast<int>(n.wParam)});
        return notes;
    };
    using Notes = std::vector<std::pair<UINT, int>>;
    EXPECT_EQ(click(CPoint(200, 50), CPoint(200, 50)), (Notes{{1, 0}, {2, 0}}));
    EXPECT_EQ(callouts.GetSelectItem(), 0);
    // The second label lies left of its first point: (233, 137) to (299, 163).
    EXPECT_EQ(click(CPoint(200, 50), CPoint(260, 150)), (Notes{{1, 0}, {2, 1}}));
    EXPECT_EQ(callouts.GetSelectItem(), 1);
    EXPECT_EQ(callouts.GetItemKeyValue(1), 209);
    // Outside every label: code 1 with -1, then nothing.
    EXPECT_EQ(click(CPoint(450, 250), CPoint(450, 250)), (Notes{{1, -1}}));
    // The press outside also clears the selection left by the click before it.
    EXPECT_EQ(callouts.GetSelectItem(), -1);
}

TEST(MouseCtrl, ItemsAndSelectionByIndex)
{
    ControlHost parent;
    MouseCtrl callouts(&parent, 517, CRect(0, 0, 500, 300), TRUE);
    EXPECT_EQ(callouts.AddItem(L"Left", 208, 1, CPoint(1, 2), CPoint(3, 2)), 0);
    EXPECT_EQ(callouts.AddItem(L"Right", 209, 0, CPoint(1, 2), CPoint(3, 2)), 1);
    EXPECT_EQ(callouts.GetItemText(1), CString(L"Right"));
    // Index 2 is just past the last item: the text comes back empty, and a bad index gives key
    // value 0.
    EXPECT_EQ(callouts.GetItemText(2), CString(L""));
    EXPECT_EQ(callouts.GetItemKeyValue(-1), 0);
    parent.repaints.clear();
    // Neither an unchanged text nor an index without an item asks for a repaint.
    callouts.SetItemText(1, L"Right");
    callouts.SetItemText(5, L"None");
    EXPECT_TRUE(parent.repaints.empty());
    callouts.SetSelectItem(1);
    callouts.SetSelectItem(1);
    // Selecting the item that is already selected adds no second repaint.
    EXPECT_EQ(parent.repaints.size(), 1u);
    // The answer is 1 although two items were deleted, so it is not a count. The selection goes
    // back to -1 with the items.
    EXPECT_EQ(callouts.DeleteAllItems(), 1);
    EXPECT_EQ(callouts.GetItemCount(), 0);
    EXPECT_EQ(callouts.GetSelectItem(), -1);
    // Moving the control stores its rectangle only.
    parent.repaints.clear();
    callouts.SetControlRect(CRect(5, 5, 50, 50));
    EXPECT_TRUE(parent.repaints.empty());
    EXPECT_EQ(callouts.GetRect(), CRect(5, 5, 50, 50));
}

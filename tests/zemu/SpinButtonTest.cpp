// The panel spin field: its keys while focused, typed digits, stepping by its
// arrow buttons with wrap-around, and the four bands it draws.

#include <gtest/gtest.h>

#include "CImageButton.h"
#include "ControlHost.h"
#include "MSpinButton.h"
#include "PaintManager.h"
#include "SkinScratch.h"
#include "ZemuTestCanvas.h"

using zemutest::Canvas;
using zemutest::ControlHost;

namespace {

// Feeds keys, mouse messages and button notifications to one MSpinButton and checks its value,
// state and reports to the parent. Keys count only while the control has the focus, which a press
// or SetControlFocus gives it. Its two arrow buttons are child controls, 30 for up and 31 for
// down, whose clicks reach it through OnBaseMessage. The last tests give it skin images and check
// the layout and the drawn pixels.
class SpinTest : public testing::Test
{
protected:
    // Declared first so that GDI+ starts before the manager and the control are built and shuts
    // down after they are destroyed.
    zemutest::GdiplusScope gdiplus;
    PaintManager pm;
    ControlHost parent;
    // Holds a pointer to the parent, so it has to stay below it in the declarations. The rectangle
    // is 60 wide and 24 high, the size that the layout and drawing tests count from.
    MSpinButton spin{&parent, 654, CRect(10, 10, 70, 34), TRUE, TRUE};

    void SetUp() override { spin.SetManager(&pm); }

    // Counts the value-changed reports: code 28 under the spin field's own id, so that a note
    // passed on from one of its buttons would not count.
    size_t Changes() const
    {
        size_t n = 0;
        for (const auto& note : parent.notes)
            if (note.code == 28 && note.id == 654) ++n;
        return n;
    }
};

} // namespace

TEST_F(SpinTest, KeysWhileFocused)
{
    // A digit is appended as value * 10 + digit, so 25 and '4' give 254, while 256 exceeds 255 and
    // falls to the minimum. Backspace drops the last digit, 123 to 12, and then raises the result
    // to the minimum: 150 becomes 15 and ends at 100.
    const struct
    {
        int minimum, maximum, value;
        UINT key;
        BOOL taken;
        int after;
        size_t reports;
    } cases[] = {
        {1, 100, 100, VK_UP, TRUE, 1, 1},          // wraps to the minimum
        {1, 100, 1, VK_DOWN, TRUE, 100, 1},        // and to the maximum
        {1, 100, 50, VK_ADD, TRUE, 51, 1},
        {1, 100, 50, VK_SUBTRACT, TRUE, 49, 1},
        {0, 255, 25, '6', TRUE, 0, 1},             // 256 wraps to 0
        {0, 255, 25, VK_NUMPAD4, TRUE, 254, 1},
        {0, 255, 255, '7', TRUE, 7, 1},            // a fourth digit starts over
        {0, 255, 7, VK_BACK, TRUE, 0, 1},
        {0, 255, 123, VK_BACK, TRUE, 12, 1},
        {0, 255, 0, VK_BACK, TRUE, 0, 0},          // nothing changed, nothing said
        {1, 100, 7, VK_BACK, TRUE, 1, 1},          // Backspace keeps the value in range
        {100, 200, 150, VK_BACK, TRUE, 100, 1},
        {0, 255, 25, VK_LEFT, TRUE, 25, 0},        // swallowed
        {0, 255, 25, VK_RIGHT, TRUE, 25, 0},
        {0, 255, 25, 'A', FALSE, 25, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.key << " on " << c.value);
        // Cleared before the range and value are set, so the count also shows that these setters
        // report nothing themselves.
        parent.notes.clear();
        spin.SetRange(c.minimum, c.maximum);
        spin.SetCurValue(c.value);
        spin.SetControlFocus(TRUE);
        EXPECT_EQ(spin.OnControlKeyDown(c.key, 1, 0), c.taken);
        EXPECT_EQ(spin.GetCurValue(), c.after);
        EXPECT_EQ(Changes(), c.reports);
    }
}

TEST_F(SpinTest, KeysNeedTheFocus)
{
    spin.SetRange(0, 255);
    spin.SetCurValue(5);
    EXPECT_FALSE(spin.OnControlKeyDown(VK_UP, 1, 0));
    // The left arrow is swallowed while focused, but without the focus it must be passed on like
    // the rest.
    EXPECT_FALSE(spin.OnControlKeyDown(VK_LEFT, 1, 0));
    EXPECT_EQ(spin.GetCurValue(), 5);
    spin.SetEnabled(FALSE);
    EXPECT_FALSE(spin.SetControlFocus(TRUE));
    EXPECT_FALSE(spin.IsFocused());
}

// The value starts at 0 although the minimum is 1, and it is not corrected until a step up brings
// it to 1, inside the range.
TEST_F(SpinTest, TheDefaultValueLiesBelowTheRangeUntilTheFirstStep)
{
    EXPECT_EQ(spin.GetCurValue(), 0);
    EXPECT_EQ(spin.GetMinValue(), 1);
    spin.SetControlFocus(TRUE);
    spin.OnControlKeyDown(VK_UP, 1, 0);
    EXPECT_EQ(spin.GetCurValue(), 1);
}

TEST_F(SpinTest, ArrowButtonsStepOnTheirClickOnly)
{
    spin.SetRange(0, 10);
    spin.SetCurValue(10);
    ASSERT_NE(spin.GetControl(30), nullptr);
    ASSERT_NE(spin.GetControl(31), nullptr);
    // The arguments start with the button's id and its code: 1 is the press and 2 the click. Only
    // the click steps, otherwise one use of the button would count twice.
    EXPECT_EQ(spin.OnBaseMessage(30, 1, 0, 0), 0);   // the press is not a step
    EXPECT_EQ(spin.GetCurValue(), 10);
    // Up from the maximum 10 wraps to 0, and the down click after it wraps back to 10.
    EXPECT_EQ(spin.OnBaseMessage(30, 2, 0, 0), 1);
    EXPECT_EQ(spin.GetCurValue(), 0);
    EXPECT_EQ(spin.OnBaseMessage(31, 2, 0, 0), 1);
    EXPECT_EQ(spin.GetCurValue(), 10);
    // Each click is reported, and nothing of the buttons' own.
    ASSERT_EQ(parent.notes.size(), 2u);
    EXPECT_EQ(parent.notes[0].code, 28u);
    EXPECT_EQ(parent.notes[1].code, 28u);
    // An id that is not one of the two arrows is answered with 0 and causes no report.
    EXPECT_EQ(spin.OnBaseMessage(5, 2, 0, 0), 0);
    EXPECT_EQ(parent.notes.size(), 2u);
}

TEST_F(SpinTest, APressTakesTheFocusSoThatKeysFollow)
{
    spin.SetRange(0, 255);
    spin.SetCurValue(5);
    EXPECT_TRUE(spin.OnControlLButtonDown(MK_LBUTTON, CPoint(20, 20)));
    EXPECT_EQ(spin.GetState(), 2);
    // SetControlFocus is never called here, so the key is taken only because the press gave the
    // focus.
    EXPECT_TRUE(spin.OnControlKeyDown(VK_UP, 1, 0));
    EXPECT_EQ(spin.GetCurValue(), 6);
    EXPECT_TRUE(spin.OnControlLButtonUp(0, CPoint(20, 20)));
    EXPECT_EQ(spin.GetState(), 1);
    EXPECT_TRUE(spin.OnControlMouseMove(0, CPoint(200, 20)));
    EXPECT_EQ(spin.GetState(), 0);
}

TEST_F(SpinTest, DisablingReachesTheButtons)
{
    spin.SetEnabled(FALSE);
    EXPECT_EQ(spin.GetState(), 3);
    // The buttons keep an enabled flag of their own, so SetEnabled has to hand the change on to
    // them in both directions.
    EXPECT_FALSE(spin.GetControl(30)->IsEnabled());
    EXPECT_FALSE(spin.GetControl(31)->IsEnabled());
    EXPECT_FALSE(spin.OnControlLButtonDown(MK_LBUTTON, CPoint(20, 20)));
    spin.SetEnabled(TRUE);
    EXPECT_EQ(spin.GetState(), 0);
    EXPECT_TRUE(spin.GetControl(30)->IsEnabled());
}

TEST_F(SpinTest, TheButtonsSitAtTheRightEdgeAboutTheMiddle)
{
    zemutest::SkinScratch skin;
    // Four frames of 9 x 6 pixels. The frame size, not the width of the whole strip, decides where
    // the buttons go.
    ASSERT_TRUE(zemutest::WritePng(skin.Path(L"arrow.png"), 4 * 9, 6, [](int, int) { return 0xFFFFFFFF; }));
    auto* up = static_cast<CImageButton*>(spin.GetControl(30));
    auto* down = static_cast<CImageButton*>(spin.GetControl(31));
    ASSERT_TRUE(up->SetImage(skin.Name(L"arrow.png").c_str(), 4));
    ASSERT_TRUE(down->SetImage(skin.Name(L"arrow.png").c_str(), 4));
    // Set again after the images are loaded, so that the layout uses their size. The middle of 10
    // to 34 is 22, so up lies at (57, 16, 66, 22) and down directly below it, to 28.
    spin.SetControlRect(CRect(10, 10, 70, 34));
    EXPECT_EQ(up->GetRect(), CRect(70 - 9 - 4, 22 - 6, 70 - 4, 22));
    EXPECT_EQ(down->GetRect(), CRect(70 - 9 - 4, 22, 70 - 4, 22 + 6));
    // The panel's own bars stay hidden: the buttons lie inside it.
    EXPECT_FALSE(spin.GetScrollVertical()->IsVisible());
    // Moving the control away and back must carry the buttons along; one left behind would lie
    // outside the panel and could bring up its scroll bar.
    spin.SetControlRect(CRect(10, 200, 70, 224));
    spin.SetControlRect(CRect(10, 10, 70, 34));
    EXPECT_FALSE(spin.GetScrollVertical()->IsVisible());
}

TEST_F(SpinTest, DrawsTheValueInEachBandAndTheFocusFill)
{
    zemutest::SkinScratch skin;
    const DWORD frames[4] = {0xFF404040, 0xFF505050, 0xFF606060, 0xFF707070};
    ASSERT_TRUE(zemutest::WritePng(skin.Path(L"spin.png"), 4 * 20, 20, [&](int x, int) { return frames[x / 20]; }));
    ASSERT_TRUE(spin.SetImage(skin.Name(L"spin.png").c_str(), 4));
    spin.SetTextColor(Gdiplus::Color(0xFFFFFFFF));
    spin.SetCurValue(188);
    Canvas canvas(100, 50, 0xFF000000);
    HDC dc = canvas.dc();
    // Counts bright pixels by their red channel between two columns of the control. The band greys
    // reach only 0x70 and the focus blue has 0x33, so only the white digits pass 0xC0.
    auto lit = [&](int left, int right) {
        int n = 0;
        for (int y = 10; y < 34; ++y)
            for (int x = left; x < right; ++x)
                if (zemutest::Channel(canvas.Pixel(x, y), 16) > 0xC0) ++n;
        return n;
    };
    spin.Draw(dc, CRect(0, 0, 100, 50));
    EXPECT_TRUE(zemutest::SameRgb(canvas.Pixel(60, 30), 0x404040, 0));
    EXPECT_GT(lit(14, 52), 20);   // white digits from x 14
    EXPECT_EQ(lit(52, 70), 0);
    // The focus fill: (5, h / 2 - 7, w - 28, 14) in the band.
    spin.SetControlFocus(TRUE);
    spin.Draw(dc, CRect(0, 0, 100, 50));
    // In a band of 60 x 24 the fill is (5, 5, 32, 14), which starts at (15, 15) on the canvas. The
    // point (16, 16) is just inside its corner, clear of the digits.
    EXPECT_TRUE(zemutest::SameRgb(canvas.Pixel(10 + 6, 10 + 12 - 6), 0x3399FF));
    // Disabled: the last band with grey digits.
    spin.SetEnabled(FALSE);
    spin.Draw(dc, CRect(0, 0, 100, 50));
    EXPECT_TRUE(zemutest::SameRgb(canvas.Pixel(60, 30), 0x707070, 0));
    EXPECT_EQ(lit(14, 52), 0);
}

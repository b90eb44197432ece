// The spin fields in a window: the rich edit spin takes typed numbers within
// its range, both step by their arrow buttons, and under the real pointer a
// click steps once, a held button once at its release, and keys step and type
// once the field has the focus.

#include <gtest/gtest.h>

#include <string>

#include "CImageButton.h"
#include "CSpinButton.h"
#include "CTxtWinHost.h"
#include "HostProgram.h"
#include "zemu/ZemuTestCanvas.h"
#include "MSpinButton.h"
#include "RichEditWindow.h"

using zemutest::RichEditWindow;

namespace {

// The arrows: 4 frames of 11 x 8 side by side.
void GiveArrows(RichEditWindow& w, MPanel* spin)
{
    zemutest::WritePng(w.skin.Path(L"arrow.png"), 4 * 11, 8,
                       [](int x, int) { return x / 11 == 0 ? 0xFFC0C0C0 : 0xFFFFFFFF; });
    for (UINT id : {30u, 31u})
        static_cast<CImageButton*>(spin->GetControl(id))->SetImage(w.skin.Name(L"arrow.png").c_str(), 4);
    spin->SetRect(spin->GetRect());
}

size_t Changes(RichEditWindow& w, UINT id)
{
    size_t n = 0;
    for (const auto& note : w.dialog.notes)
        if (note.id == id && note.code == 28) ++n;
    return n;
}

class WindowSpinButton : public testing::Test
{
protected:
    RichEditWindow w;
    CSpinButton* spin = nullptr;

    void SetUp() override
    {
        ASSERT_TRUE(w.Open());
        spin = w.Add(new CSpinButton(&w.dialog, 70, CRect(20, 20, 100, 50), TRUE, TRUE));
        GiveArrows(w, spin);
    }
};

} // namespace

TEST_F(WindowSpinButton, TheTextIsTheValueWithinItsRange)
{
    EXPECT_EQ(spin->GetWinStyle(), 0x102080u);
    EXPECT_EQ(spin->GetMinValue(), 0);
    EXPECT_EQ(spin->GetMaxValue(), 100);
    w.Click(40, 35);
    w.Type(L"25");
    EXPECT_EQ(spin->GetCurValue(), 25);
    w.Type(L"a");   // numbers only
    EXPECT_EQ(CString(spin->GetControlTitle()), CString(L"25"));
    spin->ReplaceSel(L"x1", FALSE);
    EXPECT_EQ(CString(spin->GetControlTitle()), CString(L"25"));
    EXPECT_EQ(spin->GetCurValue(), 25);
    spin->SetSel(-1, -1);
    w.Type(L"0");   // 250 shows the maximum
    EXPECT_EQ(spin->GetCurValue(), 100);
    EXPECT_EQ(CString(spin->GetControlTitle()), CString(L"100"));
    EXPECT_EQ(Changes(w, 70), 0u);   // typing is not reported

    spin->SetSelAll();
    w.Key(VK_DELETE);
    EXPECT_EQ(spin->GetCurValue(), 0);
    spin->SetRange(5, 10);
    spin->SetCurValue(7);
    spin->SetSelAll();
    w.Key(VK_DELETE);
    EXPECT_EQ(spin->GetCurValue(), 5);   // an empty text counts as 0, raised to the minimum
    EXPECT_EQ(CString(spin->GetControlTitle()), CString(L"5"));
}

TEST_F(WindowSpinButton, ArrowsStepWithWrapAroundAndReportEachStep)
{
    spin->SetRange(0, 3);
    spin->SetCurValue(3);
    EXPECT_EQ(spin->OnBaseMessage(30, 2, 0, 0), 1);
    EXPECT_EQ(spin->GetCurValue(), 0);
    EXPECT_EQ(CString(spin->GetControlTitle()), CString(L"0"));
    EXPECT_EQ(spin->OnBaseMessage(31, 2, 0, 0), 1);
    EXPECT_EQ(spin->GetCurValue(), 3);
    EXPECT_EQ(Changes(w, 70), 2u);
    EXPECT_EQ(spin->OnBaseMessage(31, 1, 0, 0), 0);   // the press itself does nothing
    EXPECT_EQ(spin->OnBaseMessage(1, 8, 5, 0), 0);    // nor do other children's notes
    EXPECT_EQ(w.dialog.notes.size(), 2u);
}

TEST_F(WindowSpinButton, TheTextLineAndTheArrowsShareTheField)
{
    // Text padding (h / 2 - 8) top and bottom, the arrows' 15 pixels kept free.
    EXPECT_EQ(spin->GetTextPadding(), CRect(5, 7, 5, 7));
    EXPECT_EQ(spin->GetTextHost()->GetControlRect(), CRect(25, 27, 80, 43));
    EXPECT_EQ(spin->GetControl(30)->GetRect(), CRect(100 - 11 - 4, 35 - 8 - 1, 96, 34));
    EXPECT_EQ(spin->GetControl(31)->GetRect(), CRect(100 - 11 - 4, 36, 96, 44));
    spin->SetEnabled(FALSE);
    EXPECT_FALSE(spin->GetControl(30)->IsEnabled());
    EXPECT_FALSE(spin->GetControl(31)->IsEnabled());
}

TEST(WindowSpinButtonsUnderTheRealPointer, ClickHoldAndKeys)
{
    RichEditWindow w;
    HostShell host;
    if (!host.Available()) GTEST_SKIP() << "no Unix host programs outside Wine";
    const CRect window(100, 100, 420, 340);
    ASSERT_TRUE(w.Open(window));
    auto* panel = w.Add(new MSpinButton(&w.dialog, 80, CRect(20, 20, 100, 44), TRUE, TRUE));
    auto* rich = w.Add(new CSpinButton(&w.dialog, 81, CRect(20, 60, 100, 90), TRUE, TRUE));
    GiveArrows(w, panel);
    GiveArrows(w, rich);
    panel->SetRange(0, 255);
    panel->SetCurValue(254);
    rich->SetRange(0, 9);
    rich->SetCurValue(8);
    host.preTranslate = [&](MSG* m) { return w.dialog.PreTranslateMessage(m) != FALSE; };
    auto at = [&](CPoint p) { return std::to_string(window.left + p.x) + " " + std::to_string(window.top + p.y); };
    auto centre = [](MControl* c) { return c->GetRect().CenterPoint(); };
    const CPoint up = centre(panel->GetControl(30));
    const CPoint down = centre(panel->GetControl(31));

    // A click steps once; the next wraps round to the minimum.
    ASSERT_TRUE(host.Xdotool("mousemove " + at(up) + " click 1"));
    EXPECT_TRUE(host.PumpUntil([&] { return panel->GetCurValue() == 255; }));
    ASSERT_TRUE(host.Xdotool("click 1"));
    EXPECT_TRUE(host.PumpUntil([&] { return panel->GetCurValue() == 0; }));
    EXPECT_EQ(Changes(w, 80), 2u);

    // Held down, the arrow steps once, when it is let go.
    ASSERT_TRUE(host.Xdotool("mousemove " + at(down) + " mousedown 1"));
    host.PumpUntil([] { return false; }, 600);
    EXPECT_EQ(panel->GetCurValue(), 0);
    ASSERT_TRUE(host.Xdotool("mouseup 1"));
    EXPECT_TRUE(host.PumpUntil([&] { return panel->GetCurValue() == 255; }));
    host.PumpUntil([] { return false; }, 200);
    EXPECT_EQ(Changes(w, 80), 3u);

    // A click on the field gives it the keys: Up wraps, digits type, and
    // Backspace takes the last digit off.
    ASSERT_TRUE(host.Xdotool("mousemove " + at(CPoint(40, 32)) + " click 1"));
    EXPECT_TRUE(host.PumpUntil([&] { return panel->IsFocused(); }));
    ASSERT_TRUE(host.Xdotool("key Up"));
    EXPECT_TRUE(host.PumpUntil([&] { return panel->GetCurValue() == 0; }));
    ASSERT_TRUE(host.Xdotool("key 4 2"));
    EXPECT_TRUE(host.PumpUntil([&] { return panel->GetCurValue() == 42; }));
    ASSERT_TRUE(host.Xdotool("key BackSpace"));
    EXPECT_TRUE(host.PumpUntil([&] { return panel->GetCurValue() == 4; }));

    // The rich edit spin: its arrows step, typing shows at most the maximum.
    ASSERT_TRUE(host.Xdotool("mousemove " + at(centre(rich->GetControl(30))) + " click 1 click 1"));
    EXPECT_TRUE(host.PumpUntil([&] { return rich->GetCurValue() == 0; }));
    EXPECT_EQ(Changes(w, 81), 2u);
    ASSERT_TRUE(host.Xdotool("mousemove " + at(CPoint(40, 75)) + " click 1 key End 7"));
    EXPECT_TRUE(host.PumpUntil([&] { return rich->GetCurValue() == 7; }));
    EXPECT_EQ(CString(rich->GetControlTitle()), CString(L"7"));
    ASSERT_TRUE(host.Xdotool("key 5"));
    EXPECT_TRUE(host.PumpUntil([&] { return rich->GetControlTitle() == L"9"; }));
    EXPECT_EQ(rich->GetCurValue(), 9);
    EXPECT_EQ(Changes(w, 81), 2u);
}

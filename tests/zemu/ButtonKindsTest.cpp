// What each button kind adds to the pattern: groups of radio, colour and
// icon buttons, the check box's keys and disabled check, the switch, the
// upgrade badge, the download bar, the countdown caption and its click.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "CCheckButton.h"
#include "CColorButton.h"
#include "CIconButton.h"
#include "CRadioButton.h"
#include "CSwitchButton.h"
#include "CTimerButton.h"
#include "DownloadButton.h"
#include "MPanel.h"
#include "SkinnedControlTest.h"
#include "UpgradeButton.h"

using zemutest::BoundingBox;
using zemutest::Canvas;
using zemutest::ControlHost;
using zemutest::Is;
using zemutest::RgbAt;

namespace {

// A parent that the library takes for a dialog.
class DialogLike : public ControlHost
{
public:
    // Nothing but this text differs from ControlHost, so a different grouping under this parent
    // comes from the class name alone.
    const wchar_t* GetClassNameW() override { return L"MDialog"; }
};

// Adds two helpers for rows of buttons. The paint manager pm, the host parent and the scratch skin
// are inherited, so a control registered with pm can outlive the locals of a test unless the test
// clears it.
class ButtonKinds : public zemutest::SkinnedControlTest
{
protected:
    // Builds the buttons through the panel's own factory, which makes them members of the panel
    // and so candidates for one group. The cast is unchecked: className must name the class given
    // as Button. Ids count up from firstId. Squares of 25 pixels stand 30 apart, so button 1
    // covers x 40 to 65 and button 0 covers x 10 to 35.
    template <class Button>
    std::vector<Button*> Row(MPanel& panel, const wchar_t* className, int count, UINT firstId)
    {
        std::vector<Button*> row;
        for (int i = 0; i < count; ++i)
            row.push_back(static_cast<Button*>(panel.CreateControl(
                className, firstId + i, CRect(10 + 30 * i, 10, 35 + 30 * i, 35), L"", TRUE, TRUE)));
        return row;
    }
    // Reads the checks in row order, so one comparison shows both the button that gained the check
    // and the ones that kept or lost theirs.
    template <class Button>
    static std::vector<int> Checks(const std::vector<Button*>& row)
    {
        std::vector<int> checks;
        for (Button* b : row) checks.push_back(b->GetCheck());
        return checks;
    }
};

} // namespace

// Both rows lie on one panel at the same coordinates and differ in group name alone. The overlap
// does no harm, because the handlers are called on a chosen button and not through the panel.
TEST_F(ButtonKinds, CheckingARadioButtonUnchecksOnlyItsOwnGroup)
{
    MPanel panel(&parent, 50, CRect(0, 0, 400, 100), TRUE);
    panel.SetManager(&pm);
    auto first = Row<CRadioButton>(panel, L"CRadioButton", 3, 100);
    auto other = Row<CRadioButton>(panel, L"CRadioButton", 2, 200);
    // The first row keeps the group name it was created with; naming one row is enough to part the
    // two.
    for (CRadioButton* b : other) b->SetGroupName(L"rate");
    EXPECT_EQ(CString(first[0]->GetClassNameW()), CString(L"RadioButton"));

    first[2]->SetVisible(FALSE);   // hidden and disabled members are reset too
    first[2]->SetControlCheck(1);
    first[1]->SetEnabled(FALSE);
    other[0]->SetCheck(1);
    EXPECT_EQ(Checks(first), (std::vector<int>{0, 0, 1}));
    // SetCheck returns the check the button ends with and resets the rest of the group.
    // SetControlCheck, used for the setup, sets one button and leaves its neighbours, which is how
    // a group can hold two checks further down.
    EXPECT_EQ(first[0]->SetCheck(1), 1);
    EXPECT_EQ(Checks(first), (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(Checks(other), (std::vector<int>{1, 0}));

    // A click checks; a click on the checked one keeps it and still notifies.
    parent.notes.clear();
    // Inside button 1 of a row: x 50 lies in 40 to 65 and y 20 in 10 to 35.
    const CPoint second(50, 20);
    for (int click = 0; click < 2; ++click) {
        other[1]->OnLButtonDown(MK_LBUTTON, second);
        other[1]->OnLButtonUp(0, second);
    }
    EXPECT_EQ(Checks(other), (std::vector<int>{0, 1}));
    EXPECT_EQ(Checks(first), (std::vector<int>{1, 0, 0}));
    // One code 2 for each click, the second included; the press of a radio button sends nothing.
    EXPECT_EQ(parent.Codes(), (std::vector<UINT>{2, 2}));

    // Setting the current check again touches nothing, not even the look.
    first[2]->SetControlCheck(1);
    // Drops the repaints asked for during the setup, so that an empty list speaks for the next
    // SetCheck alone.
    parent.repaints.clear();
    EXPECT_EQ(first[0]->SetCheck(1), 1);
    // Two checks stand side by side: first[0] was checked already, so its SetCheck did not run the
    // group reset that would have cleared first[2].
    EXPECT_EQ(Checks(first), (std::vector<int>{1, 0, 1}));
    EXPECT_TRUE(parent.repaints.empty());
    // A disabled radio button takes a check from code.
    EXPECT_EQ(first[1]->SetCheck(1), 1);
    // Here the check does change, so the reset runs and clears both checks left from the step
    // before.
    EXPECT_EQ(Checks(first), (std::vector<int>{0, 1, 0}));
}

// Under a parent whose class text is MDialog, the group is made of the controls created on the
// dialog itself. A radio button inside a panel on that dialog belongs to the panel's group
// instead.
TEST_F(ButtonKinds, RadioButtonsOnADialogGroupWithItsRootControlsOnly)
{
    DialogLike dialog;
    MPanel* panel = static_cast<MPanel*>(pm.CreateControl(&dialog, L"MButton", 1, CRect(), L"", TRUE, TRUE));
    ASSERT_NE(panel, nullptr);   // any root control between them
    auto* a = static_cast<CRadioButton*>(pm.CreateControl(&dialog, L"CRadioButton", 2, CRect(0, 0, 20, 20), L"", TRUE, TRUE));
    auto* b = static_cast<CRadioButton*>(pm.CreateControl(&dialog, L"CRadioButton", 3, CRect(30, 0, 50, 20), L"", TRUE, TRUE));
    // Shares the dialog with a and b, but its child has the panel for a parent, one level below
    // them.
    MPanel inner(&dialog, 4, CRect(0, 50, 200, 100), TRUE);
    inner.SetManager(&pm);
    auto* nested = static_cast<CRadioButton*>(inner.CreateControl(L"CRadioButton", 5, CRect(0, 50, 20, 70), L"", TRUE, TRUE));
    // Both a and nested are checked before b is. The check of b then has to clear a and spare
    // nested, which shows where the group ends.
    nested->SetControlCheck(1);
    a->SetControlCheck(1);
    EXPECT_EQ(b->SetCheck(1), 1);
    EXPECT_EQ(a->GetCheck(), 0);
    EXPECT_EQ(nested->GetCheck(), 1);
    // Without a parent there is no group.
    CRadioButton orphan(nullptr, 9, CRect(), L"", TRUE, TRUE);
    // The reset returns 0 when there is no parent whose children it could go through.
    EXPECT_EQ(orphan.ResetGroupCheck(), 0);
    // The dialog is a local and pm belongs to the fixture, which lives longer. Clearing here lets
    // go of the root controls while their parent still exists.
    pm.ClearAllControls();
}

// A colour button takes its selection on the press, not on the release, and clears the other
// enabled buttons of its group.
TEST_F(ButtonKinds, PressingAColourButtonSelectsItInItsGroup)
{
    MPanel panel(&parent, 50, CRect(0, 0, 400, 100), TRUE);
    panel.SetManager(&pm);
    auto row = Row<CColorButton>(panel, L"CColorButton", 5, 100);
    for (CColorButton* b : row) b->SetGroupName(L"preset");
    // Replaces the name given in the loop, so this button stands on the same panel but outside the
    // group.
    row[4]->SetGroupName(L"other");
    row[1]->SetControlCheck(1);
    row[4]->SetControlCheck(1);
    row[3]->SetControlCheck(1);
    row[3]->SetEnabled(FALSE);   // keeps its selection
    parent.notes.clear();
    const CPoint at(20, 20);
    row[0]->OnLButtonDown(MK_LBUTTON, at);
    // Read before the release. Button 1 lost its check to button 0; button 3 kept its own because
    // it is disabled, and button 4 because its group is another.
    EXPECT_EQ(Checks(row), (std::vector<int>{1, 0, 0, 1, 1}));
    row[0]->OnLButtonUp(0, at);
    // The press sent code 1 and the release code 2.
    EXPECT_EQ(parent.Codes(), (std::vector<UINT>{1, 2}));
    // A disabled colour button keeps its check.
    EXPECT_EQ(row[3]->SetCheck(0), 1);

    // The colour: set once, repainted once.
    CColorButton swatch(&parent, 6, CRect(0, 0, 20, 20), TRUE, TRUE);
    EXPECT_EQ(swatch.GetColor(), 0xFFFFFFu);
    parent.repaints.clear();
    swatch.SetColor(RGB(1, 2, 3));
    swatch.SetColor(RGB(1, 2, 3));
    // The second SetColor brings the colour already held and asks for no repaint.
    EXPECT_EQ(parent.repaints.size(), 1u);
    EXPECT_EQ(swatch.GetColor(), static_cast<DWORD>(RGB(1, 2, 3)));
}

// The grey border runs along the outermost pixels of the button, and the green hover frame is
// drawn over the same pixels.
TEST_F(ButtonKinds, TheColourButtonsBorderUnderItsGreenFrame)
{
    CColorButton button(&parent, 5, CRect(0, 0, 30, 20), TRUE, TRUE);
    button.SetColor(RGB(0xFF, 0, 0));
    button.SetVisibleBorder(true);
    Canvas canvas(30, 20);
    Paint(button, canvas);
    // A box of grey pixels as large as the button means that the border reaches all four edges;
    // the sample in the middle then shows that it does not fill the inside.
    EXPECT_EQ(BoundingBox(canvas, CRect(0, 0, 30, 20), Is(0x595959)), CRect(0, 0, 30, 20));
    EXPECT_EQ(RgbAt(canvas, 15, 10), 0xFF0000u);
    button.OnMouseMove(0, CPoint(10, 10));
    Paint(button, canvas);
    EXPECT_EQ(RgbAt(canvas, 0, 10), 0x3CAF36u);
    // The last pixel inside a 30 by 20 button, since right and bottom edges are exclusive.
    EXPECT_EQ(RgbAt(canvas, 29, 19), 0x3CAF36u);
    // Not one grey pixel is left, so the green frame covers the whole border and not just the
    // sampled points.
    EXPECT_TRUE(BoundingBox(canvas, CRect(0, 0, 30, 20), Is(0x595959)).IsRectEmpty());
}

// For this kind selection and check are two things. SetControlCheck and a press select the button,
// which shows cell 1, while SetCheck(1) ends the selection and shows cell 3.
TEST_F(ButtonKinds, IconButtonsSelectWithinTheirGroupAndShowTheirSelection)
{
    MPanel panel(&parent, 50, CRect(0, 0, 400, 100), TRUE);
    panel.SetManager(&pm);
    const std::wstring skinStrip = Strip(L"icons.png", 60, 60, {0xFF200000, 0xFF002000, 0xFF000020, 0xFF202000});
    auto row = Row<CIconButton>(panel, L"CIconButton", 3, 100);
    for (CIconButton* b : row) b->SetImage(skinStrip.c_str(), 4);
    row[2]->SetControlCheck(1);
    row[2]->SetVisible(FALSE);   // hidden: keeps its selection
    const CPoint at(20, 20);
    row[1]->SetControlCheck(1);
    row[0]->OnLButtonDown(MK_LBUTTON, at);
    row[0]->OnLButtonUp(0, at);
    EXPECT_TRUE(row[0]->IsSelected());
    EXPECT_FALSE(row[1]->IsSelected());
    EXPECT_TRUE(row[2]->IsSelected());

    Canvas canvas(400, 100);
    // Clears the canvas, draws button 0 and samples a point near the middle of its square from 10
    // to 35, so each call shows the present look without traces of the one before.
    auto cell = [&] {
        canvas.Fill(0xFF000000);
        HDC dc = canvas.dc();
        row[0]->Draw(dc, CRect(0, 0, 400, 100));
        return RgbAt(canvas, 22, 22);
    };
    // Takes the pointer off the button first; otherwise the hover would explain cell 1 as well as
    // the selection does.
    row[0]->OnMouseMove(0, CPoint(300, 90));
    EXPECT_EQ(cell(), 0x002000u);   // selected: the hover look away from the pointer
    row[0]->SetCheck(1);
    EXPECT_FALSE(row[0]->IsSelected());
    EXPECT_EQ(cell(), 0x202000u);   // checked: cell 3
    // With the check gone and the selection already ended by SetCheck(1), nothing is left but the
    // normal cell 0.
    row[0]->SetCheck(0);
    EXPECT_EQ(cell(), 0x200000u);
}

// Follows one box through focus, key, disabling and hiding. Each part starts from the state the
// one before left, so the order of the steps matters.
TEST_F(ButtonKinds, TheCheckBoxKeysAndItsDisabledCheck)
{
    CCheckButton box(&parent, 5, CRect(0, 0, 80, 30), L"", TRUE, TRUE);
    EXPECT_TRUE(box.IsTabStop());
    // Space counts only with the keyboard focus and no modifier.
    EXPECT_FALSE(box.OnControlKeyDown(VK_SPACE, 1, 0));
    EXPECT_TRUE(box.SetControlFocus(TRUE));
    // Differs from the accepted call below in the third argument alone, so that argument is what
    // refuses the key.
    EXPECT_FALSE(box.OnControlKeyDown(VK_SPACE, 1, 16));
    EXPECT_FALSE(box.OnControlKeyDown(VK_RETURN, 1, 0));
    EXPECT_TRUE(box.OnControlKeyDown(VK_SPACE, 1, 0));
    EXPECT_EQ(box.GetCheck(), 1);
    ASSERT_EQ(parent.notes.size(), 1u);
    // A key sends code 7 with the new check in lParam, where a mouse click sends code 2.
    EXPECT_EQ(parent.notes[0].code, 7u);
    EXPECT_EQ(parent.notes[0].lParam, 1);

    // Disabled: the check stays, the disabled checked cell shows, no key.
    box.SetEnabled(FALSE);
    // State 7 is the checked look 4 plus 3 for disabled; enabling the box brings it back to 4.
    EXPECT_EQ(box.GetState(), 7);
    // The result is the check that was kept, 1, and not the 0 that was asked for.
    EXPECT_EQ(box.SetCheck(0), 1);
    EXPECT_FALSE(box.OnControlKeyDown(VK_SPACE, 1, 0));
    EXPECT_FALSE(box.SetControlFocus(TRUE));
    // The focus given at the start outlasts the disabling: the space bar is accepted further down
    // without another SetControlFocus.
    box.SetEnabled(TRUE);
    EXPECT_EQ(box.GetState(), 4);
    parent.notes.clear();
    EXPECT_EQ(box.SetCheck(0), 0);
    EXPECT_TRUE(parent.notes.empty());   // no notification from code

    // The focus lost while hidden: the space bar is not taken afterwards.
    EXPECT_TRUE(box.OnControlKeyDown(VK_SPACE, 1, 0));
    box.SetVisible(FALSE);
    // The call returns FALSE because the box is hidden, yet the focus is dropped all the same, as
    // the refused key shows after the box is visible again.
    EXPECT_FALSE(box.SetControlFocus(FALSE));
    box.SetVisible(TRUE);
    EXPECT_FALSE(box.OnControlKeyDown(VK_SPACE, 1, 0));
}

// The box image is blue and the caption red, so a search for red or grey pixels finds the caption
// and not the box.
TEST_F(ButtonKinds, TheDisabledCheckBoxCaptionIsGrey)
{
    LoadFont();
    CCheckButton box(&parent, 5, CRect(0, 0, 120, 30), L"MMMM", TRUE, TRUE);
    box.SetManager(&pm);
    box.SetImage(Solid(L"box.png", 16, 16, 0xFF0000FF).c_str(), 1);
    box.SetTextColor(Gdiplus::Color(0xFFFF0000));
    Canvas canvas(120, 30);
    Paint(box, canvas);
    const CRect caption = BoundingBox(canvas, CRect(0, 0, 120, 30), Is(0xFF0000));
    // The caption starts at least 8 pixels to the right of the 16 pixel box.
    EXPECT_GE(caption.left, 16 + 8);
    box.SetEnabled(FALSE);
    // Asks for a fresh rendering, so the colours searched next do not come from cells made before.
    box.UpdateControl(TRUE, FALSE);
    Paint(box, canvas);
    EXPECT_TRUE(BoundingBox(canvas, CRect(0, 0, 120, 30), Is(0xFF0000)).IsRectEmpty());
    EXPECT_FALSE(BoundingBox(canvas, CRect(0, 0, 120, 30), Is(0x808080)).IsRectEmpty());
}

// A press inside followed by a release inside toggles the switch; the space bar does nothing even
// though the switch is a tab stop.
TEST_F(ButtonKinds, TheSwitchTogglesOnAClickAndTakesNoKeys)
{
    CSwitchButton toggle(&parent, 5, CRect(0, 0, 60, 30), TRUE, TRUE);
    EXPECT_TRUE(toggle.IsTabStop());
    // Neither file was written, yet SetImage reports success. The clicks below therefore run
    // without a skin.
    EXPECT_TRUE(toggle.SetImage(skin.Name(L"missing.png").c_str(), skin.Name(L"none.png").c_str(), 4));
    toggle.OnLButtonDown(MK_LBUTTON, CPoint(5, 5));
    toggle.OnLButtonUp(0, CPoint(5, 5));
    toggle.OnLButtonDown(MK_LBUTTON, CPoint(5, 5));
    toggle.OnLButtonUp(0, CPoint(70, 5));   // released outside: no toggle
    // Two presses but one notification, since x 70 lies beyond the width of 60. Its lParam is the
    // new check.
    ASSERT_EQ(parent.notes.size(), 1u);
    EXPECT_EQ(parent.notes[0].code, 2u);
    EXPECT_EQ(parent.notes[0].lParam, 1);
    EXPECT_EQ(toggle.GetCheck(), 1);
    EXPECT_FALSE(toggle.OnControlKeyDown(VK_SPACE, 1, 0));
    parent.notes.clear();
    EXPECT_EQ(toggle.SetCheck(0), 0);
    EXPECT_TRUE(parent.notes.empty());
}

TEST_F(ButtonKinds, TheUpgradeBadgeInEveryLook)
{
    LoadFont();
    // No channel of these frames goes above 0x40, so the search for bright red finds the badge and
    // never the skin.
    const std::wstring exact = Strip(L"exact.png", 80, 30, {0xFF000040, 0xFF004000, 0xFF400000, 0xFF404040});
    UpgradeButton button(&parent, 5, CRect(0, 0, 80, 30), L"", TRUE, TRUE);
    button.SetManager(&pm);
    ASSERT_TRUE(button.SetImage(exact.c_str(), 4));
    Canvas canvas(80, 30);
    Paint(button, canvas);
    EXPECT_TRUE(BoundingBox(canvas, CRect(0, 0, 80, 30), Is(0xFF0000, 8)).IsRectEmpty());

    parent.repaints.clear();
    button.SetUpgradeStatus(1);
    button.SetUpgradeStatus(1);
    // Two calls with the same status cost one repaint.
    EXPECT_EQ(parent.repaints.size(), 1u);
    for (bool disabled : {false, true}) {
        SCOPED_TRACE(disabled ? "disabled" : "normal");
        button.SetEnabled(!disabled);
        Paint(button, canvas);
        const CRect badge = BoundingBox(canvas, CRect(0, 0, 80, 30), Is(0xFF0000, 8));
        // The badge keeps to the upper right 16 by 16 pixels: 80 - 16 = 64.
        EXPECT_GE(badge.left, 64);
        EXPECT_LE(badge.bottom, 16);
        // The digit in the text colour (white), in every look.
        EXPECT_FALSE(BoundingBox(canvas, CRect(64, 0, 80, 16), Is(0xFFFFFF, 40)).IsRectEmpty());
        // A skin of the button's own size is copied as it is.
        EXPECT_EQ(RgbAt(canvas, 2, 28), disabled ? 0x404040u : 0x000040u);
    }
    button.SetUpgradeStatus(0);
    Paint(button, canvas);
    EXPECT_TRUE(BoundingBox(canvas, CRect(0, 0, 80, 30), Is(0xFF0000, 8)).IsRectEmpty());
}

TEST_F(ButtonKinds, TheDownloadBarReplacesTheLooksWhileItRuns)
{
    LoadFont();
    const std::wstring strip = Strip(L"bar.png", 20, 20, {0xFF000080, 0xFF008000, 0xFF800000, 0xFF808080});
    DownloadButton button(&parent, 5, CRect(0, 0, 200, 30), L"", TRUE, TRUE);
    button.SetManager(&pm);
    button.SetImage(strip.c_str(), 4);
    Canvas canvas(200, 30);
    // Half of 200 pixels puts the end of the bar at x 100; the samples at 95 and 105 lie on either
    // side of it.
    button.SetDownloadProcess(50);
    Paint(button, canvas);
    EXPECT_EQ(RgbAt(canvas, 10, 3), 0x008000u);    // frame 1 over the left 100 pixels
    EXPECT_EQ(RgbAt(canvas, 95, 3), 0x008000u);
    EXPECT_EQ(RgbAt(canvas, 105, 3), 0x000080u);
    EXPECT_FALSE(BoundingBox(canvas, CRect(80, 0, 120, 30), Is(0xFFFFFF, 40)).IsRectEmpty());   // "50%"
    button.OnMouseMove(0, CPoint(150, 15));
    button.OnLButtonDown(MK_LBUTTON, CPoint(150, 15));
    Paint(button, canvas);
    // This point is hovered and pressed, but it lies beyond the bar and still shows frame 0.
    EXPECT_EQ(RgbAt(canvas, 150, 3), 0x000080u);   // no state looks
    // The running bar changes the drawing alone: the press is still notified.
    EXPECT_EQ(parent.Codes(), (std::vector<UINT>{1}));
    button.OnLButtonUp(0, CPoint(150, 15));
    // Zero and a negative value both end the bar. The pointer is still over the button after the
    // release, so the look that returns is frame 1.
    for (int stopped : {0, -5}) {
        button.SetDownloadProcess(stopped);
        Paint(button, canvas);
        EXPECT_EQ(RgbAt(canvas, 150, 15), 0x008000u) << stopped;   // the hover look again
    }
}

TEST_F(ButtonKinds, TheCountdownShowsInTheCaptionAndAClickEndsItOnce)
{
    CTimerButton button(&parent, 5, CRect(0, 0, 100, 30), L"OK", TRUE, TRUE);
    // True before any countdown has started, so it does not tell whether one is running; IsRunning
    // does.
    EXPECT_TRUE(button.IsRunTimer());
    EXPECT_EQ(button.CaptionText(), CString(L"OK"));
    EXPECT_TRUE(button.SetRun(TRUE));
    // A countdown started with no other setting begins at ten seconds, written after the caption.
    EXPECT_EQ(button.CaptionText(), CString(L"OK(10s)"));
    EXPECT_TRUE(button.OnTimer());   // the first refresh
    parent.notes.clear();
    button.OnLButtonDown(MK_LBUTTON, CPoint(10, 10));
    button.OnLButtonUp(0, CPoint(10, 10));
    EXPECT_EQ(parent.Codes(), (std::vector<UINT>{1, 2}));
    EXPECT_FALSE(button.IsRunning());
    // After the click the timer has nothing more to do, and the unchanged codes below show that it
    // does not notify a second time.
    EXPECT_FALSE(button.OnTimer());
    EXPECT_EQ(button.CaptionText(), CString(L"OK"));
    EXPECT_EQ(parent.Codes(), (std::vector<UINT>{1, 2}));

    button.SetEnabled(FALSE);
    EXPECT_FALSE(button.SetRun(TRUE));
    EXPECT_FALSE(button.SetControlFocus(TRUE));
    button.SetEnabled(TRUE);
    parent.repaints.clear();
    EXPECT_TRUE(button.SetControlFocus(TRUE));
    EXPECT_TRUE(button.IsFocused());
    EXPECT_TRUE(button.SetControlFocus(TRUE));
    // Taking the focus twice succeeds twice but repaints once.
    EXPECT_EQ(parent.repaints.size(), 1u);
}

TEST_F(ButtonKinds, TheFocusedCountdownButtonShowsADottedFrame)
{
    CTimerButton button(&parent, 5, CRect(0, 0, 100, 30), L"", TRUE, TRUE);
    Canvas canvas(100, 30);
    Paint(button, canvas);
    EXPECT_TRUE(BoundingBox(canvas, CRect(0, 0, 100, 30), Is(0x4CFF29, 2)).IsRectEmpty());
    button.SetControlFocus(TRUE);
    Paint(button, canvas);
    const CRect frame = BoundingBox(canvas, CRect(0, 0, 100, 30), Is(0x4CFF29, 2));
    // The frame is inset by 6 pixels at the sides and 2 at the top and bottom.
    EXPECT_EQ(frame.left, 6);
    EXPECT_EQ(frame.top, 2);
    // By the same insets the far edges would be 94 and 28. One pixel less is accepted, because a
    // dotted line may end on a gap.
    EXPECT_GE(frame.right, 93);
    EXPECT_GE(frame.bottom, 27);
}

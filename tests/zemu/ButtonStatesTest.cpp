// The button kinds' looks, state by state, against the frame each draws
// (sampled on a test canvas), with the exact notifications every
// interaction sends, and the pointer rule they share.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CCheckButton.h"
#include "CColorButton.h"
#include "CHelpButton.h"
#include "CIconButton.h"
#include "CRadioButton.h"
#include "CSwitchButton.h"
#include "CTextButton.h"
#include "CTimerButton.h"
#include "DownloadButton.h"
#include "MCellControl.h"
#include "SkinnedControlTest.h"
#include "UpgradeButton.h"

using zemutest::BoundingBox;
using zemutest::Canvas;
using zemutest::ControlHost;
using zemutest::Is;
using zemutest::RgbAt;

namespace {

// Both points lie in the same row; x 300 is well beyond the right edge of kRect at 80.
const CPoint kIn(20, 15), kOut(300, 15);
const CRect kRect(0, 0, 80, 30);

// One solid colour per skin frame.
const std::vector<DWORD> kFrames4 = {0xFF200000, 0xFF002000, 0xFF000020, 0xFF202000};
// The index is the state: 0 to 3 for the unchecked looks, 4 to 7 for the checked ones, in the
// order normal, hover, pressed, disabled. A checked and hovered box thus shows 4 + 1 = 5.
const std::vector<DWORD> kFrames8 = {0xFF400000, 0xFF004000, 0xFF000040, 0xFF404000,
                                     0xFF004040, 0xFF400040, 0xFF404040, 0xFF800000};
// The switch has one strip for each position. The colours of kOff and kOn differ throughout, so a
// sample tells both the position and the state.
const std::vector<DWORD> kOff = {0xFF100000, 0xFF001000, 0xFF000010, 0xFF101000};
const std::vector<DWORD> kOn = {0xFF300000, 0xFF003000, 0xFF000030, 0xFF303000};

// Drops the alpha so that a frame colour can be compared with a canvas sample. Colours written
// without alpha, such as 0x123456, pass unchanged.
DWORD Rgb(DWORD argb) { return argb & 0x00FFFFFF; }

// Holds the part of a notification that differs between steps. The control id and wParam are the
// same throughout and are checked in the loop instead.
struct Note
{
    UINT code;
    LPARAM lParam;
    bool operator==(const Note& o) const { return code == o.code && lParam == o.lParam; }
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Note.
// A failure then prints {2, 0} rather than raw bytes.
void PrintTo(const Note& n, std::ostream* os) { *os << "{" << n.code << ", " << n.lParam << "}"; }

// Name() uses these values as indexes, so a new action needs its text at the same place there.
enum class Act
{
    Nothing,
    MoveIn,
    MoveOut,
    PressIn,
    ReleaseIn,
    ReleaseOut,
    Disable,
    Enable,
    Space,
};

// Steps build on each other: a button keeps its hover, press, check and focus from one step to the
// next, so moving or removing a step changes what the later ones should show.
struct Step
{
    Act act;
    DWORD colour;             // sampled afterwards
    // The complete list in order; an empty one demands that the step sends nothing.
    std::vector<Note> notes;  // sent by the step
};

// One button kind with its whole script. The maker returns a new object that the caller must own,
// and sample is the point where the frame can be read on the canvas.
struct Kind
{
    const char* name;
    std::function<MControl*(ControlHost&, PaintManager&, zemutest::SkinnedControlTest&)> make;
    CPoint sample;
    std::vector<Step> steps;
};

class ButtonStates : public zemutest::SkinnedControlTest
{
};

// Calls the handler directly and drops its result; the test judges an action by the pixel and the
// notifications it leaves.
void Do(MControl& c, Act act)
{
    switch (act) {
    case Act::Nothing: break;
    case Act::MoveIn: c.OnMouseMove(0, kIn); break;
    case Act::MoveOut: c.OnMouseMove(0, kOut); break;
    case Act::PressIn: c.OnLButtonDown(MK_LBUTTON, kIn); break;
    case Act::ReleaseIn: c.OnLButtonUp(0, kIn); break;
    case Act::ReleaseOut: c.OnLButtonUp(0, kOut); break;
    case Act::Disable: c.SetEnabled(FALSE); break;
    case Act::Enable: c.SetEnabled(TRUE); break;
    // The key has an effect only if the button takes keys and has the focus, which an earlier
    // press can give it.
    case Act::Space: c.OnKeyDown(VK_SPACE, 1, 0); break;
    }
}

// The array has one text per Act in the order of the enum and is indexed without a check.
const char* Name(Act act)
{
    static const char* const names[] = {"nothing", "move in", "move out", "press in", "release in",
                                        "release out", "disable", "enable", "space"};
    return names[static_cast<int>(act)];
}

} // namespace

// Runs each kind through its script: act, paint, sample one pixel, then compare the notifications.
// Every maker gives its button the id 5, which the loop expects.
TEST_F(ButtonStates, EachKindDrawsTheFrameOfItsStateAndNotifies)
{
    using S = zemutest::SkinnedControlTest;
    const Kind kinds[] = {
        {"check box",
         [](ControlHost& p, PaintManager& pm, S& t) -> MControl* {
             // A click sends code 2 with lParam 0 whether it checks or unchecks, while the space
             // bar sends code 7 with the new check. The sample lies on the box image at the left,
             // not on the caption.
             auto* b = new CCheckButton(&p, 5, kRect, L"", TRUE, TRUE);
             b->SetManager(&pm);
             b->SetImage(t.Strip(L"box.png", 16, 16, kFrames8).c_str(), 8);
             return b;
         },
         CPoint(8, 15),
         {{Act::Nothing, kFrames8[0], {}},
          {Act::MoveIn, kFrames8[1], {}},
          {Act::PressIn, kFrames8[2], {}},
          {Act::ReleaseIn, kFrames8[5], {{2, 0}}},   // checked, hovered
          {Act::MoveOut, kFrames8[4], {}},
          {Act::PressIn, kFrames8[6], {}},
          {Act::ReleaseOut, kFrames8[4], {}},        // no click outside
          {Act::Disable, kFrames8[7], {}},
          {Act::MoveIn, kFrames8[7], {}},
          {Act::PressIn, kFrames8[7], {}},
          {Act::Enable, kFrames8[4], {}},
          {Act::PressIn, kFrames8[6], {}},
          {Act::ReleaseIn, kFrames8[1], {{2, 0}}},   // unchecked again
          // The press gave it the keyboard focus: the space bar checks it.
          {Act::Space, kFrames8[4], {{7, 1}}},
          {Act::Space, kFrames8[0], {{7, 0}}}}},
        {"radio button",
         [](ControlHost& p, PaintManager& pm, S& t) -> MControl* {
             // Clicking the checked button goes through pressed look 6 back to 5 and sends another
             // code 2; nothing unchecks it.
             auto* b = new CRadioButton(&p, 5, kRect, L"", TRUE, TRUE);
             b->SetManager(&pm);
             b->SetImage(t.Strip(L"radio.png", 16, 16, kFrames8).c_str(), 8);
             return b;
         },
         CPoint(8, 15),
         {{Act::MoveIn, kFrames8[1], {}},
          {Act::PressIn, kFrames8[2], {}},
          {Act::ReleaseIn, kFrames8[5], {{2, 0}}},
          {Act::PressIn, kFrames8[6], {}},
          {Act::ReleaseIn, kFrames8[5], {{2, 0}}},   // stays checked, notifies again
          {Act::Disable, kFrames8[7], {}},
          {Act::Enable, kFrames8[4], {}}}},
        {"switch",
         [](ControlHost& p, PaintManager&, S& t) -> MControl* {
             // The on strip is passed first, the off strip second. A press keeps the hover frame,
             // so frame 2 is not expected anywhere, and the click carries the new check in lParam,
             // unlike that of the check box.
             auto* b = new CSwitchButton(&p, 5, kRect, TRUE, TRUE);
             b->SetImage(t.Strip(L"on.png", 30, 20, kOn).c_str(), t.Strip(L"off.png", 30, 20, kOff).c_str(), 4);
             return b;
         },
         CPoint(15, 15),
         {{Act::Nothing, kOff[0], {}},
          {Act::MoveIn, kOff[1], {}},
          {Act::PressIn, kOff[1], {}},
          {Act::ReleaseIn, kOn[1], {{2, 1}}},
          {Act::MoveOut, kOn[0], {}},
          {Act::Disable, kOn[3], {}},
          {Act::PressIn, kOn[3], {}},
          {Act::Enable, kOn[0], {}},
          {Act::PressIn, kOn[1], {}},
          {Act::ReleaseIn, kOff[1], {{2, 0}}},
          {Act::Space, kOff[1], {}}}},
        {"colour button",
         [](ControlHost& p, PaintManager&, S&) -> MControl* {
             // No skin is set. The left edge shows the button's own colour until the hover or the
             // selection draws the green frame over it, and grey when disabled.
             auto* b = new CColorButton(&p, 5, kRect, TRUE, TRUE);
             b->SetColor(RGB(0x12, 0x34, 0x56));
             return b;
         },
         CPoint(0, 15),   // the frame's left edge
         {{Act::Nothing, 0x123456, {}},
          {Act::MoveIn, 0x3CAF36, {}},
          {Act::MoveOut, 0x123456, {}},
          {Act::Disable, 0x808080, {}},
          {Act::Enable, 0x123456, {}},
          {Act::PressIn, 0x3CAF36, {{1, 0}}},
          {Act::ReleaseIn, 0x3CAF36, {{2, 0}}},
          {Act::MoveOut, 0x3CAF36, {}}}},   // selected: the pressed look stays
        {"icon button",
         [](ControlHost& p, PaintManager& pm, S& t) -> MControl* {
             // The press selects the button, so frame 1 stays when the pointer leaves. The last
             // step releases with no press before it and still sends code 2.
             auto* b = new CIconButton(&p, 5, kRect, L"", TRUE, TRUE);
             b->SetManager(&pm);
             b->SetImage(t.Strip(L"icon.png", 60, 60, kFrames4).c_str(), 4);
             return b;
         },
         CPoint(40, 15),
         {{Act::Nothing, kFrames4[0], {}},
          {Act::MoveIn, kFrames4[1], {}},
          {Act::MoveOut, kFrames4[0], {}},
          {Act::Disable, kFrames4[3], {}},
          {Act::Enable, kFrames4[0], {}},
          {Act::MoveIn, kFrames4[1], {}},
          {Act::PressIn, kFrames4[1], {{1, 0}}},   // selected: the hover look
          {Act::ReleaseIn, kFrames4[1], {{2, 0}}},
          {Act::MoveOut, kFrames4[1], {}},
          {Act::ReleaseIn, kFrames4[1], {{2, 0}}}}},   // every release inside
        {"timer button",
         [](ControlHost& p, PaintManager& pm, S& t) -> MControl* {
             // Leaving with the button held keeps the pressed frame; the release outside then goes
             // to the normal frame and sends no click.
             auto* b = new CTimerButton(&p, 5, kRect, L"", TRUE, TRUE);
             b->SetManager(&pm);
             b->SetImage(t.Strip(L"timer.png", 40, 40, kFrames4).c_str(), 4);
             return b;
         },
         CPoint(40, 15),
         {{Act::Nothing, kFrames4[0], {}},
          {Act::MoveIn, kFrames4[1], {}},
          {Act::PressIn, kFrames4[2], {{1, 0}}},
          {Act::MoveOut, kFrames4[2], {}},
          {Act::ReleaseOut, kFrames4[0], {}},
          {Act::PressIn, kFrames4[2], {{1, 0}}},
          {Act::ReleaseIn, kFrames4[1], {{2, 0}}},
          {Act::Disable, kFrames4[3], {}},
          {Act::PressIn, kFrames4[3], {}}}},
        {"upgrade button",
         [](ControlHost& p, PaintManager& pm, S& t) -> MControl* {
             // No upgrade status is set, so the button goes through the four frames like a plain
             // push button.
             auto* b = new UpgradeButton(&p, 5, kRect, L"", TRUE, TRUE);
             b->SetManager(&pm);
             b->SetImage(t.Strip(L"upgrade.png", 40, 40, kFrames4).c_str(), 4);
             return b;
         },
         CPoint(40, 15),
         {{Act::MoveIn, kFrames4[1], {}},
          {Act::PressIn, kFrames4[2], {{1, 0}}},
          {Act::ReleaseIn, kFrames4[1], {{2, 0}}},
          {Act::Disable, kFrames4[3], {}}}},
        {"download button",
         [](ControlHost& p, PaintManager& pm, S& t) -> MControl* {
             // No progress is set, so no bar hides the frames of the states.
             auto* b = new DownloadButton(&p, 5, kRect, L"", TRUE, TRUE);
             b->SetManager(&pm);
             b->SetImage(t.Strip(L"download.png", 40, 40, kFrames4).c_str(), 4);
             return b;
         },
         CPoint(40, 15),
         {{Act::MoveIn, kFrames4[1], {}},
          {Act::PressIn, kFrames4[2], {{1, 0}}},
          {Act::ReleaseOut, kFrames4[0], {}},
          {Act::Disable, kFrames4[3], {}}}},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        ControlHost host;
        // Declared after host and therefore destroyed before it; the button was given the address
        // of host as its parent.
        std::unique_ptr<MControl> button(kind.make(host, pm, *this));
        Canvas canvas(kRect.Width(), kRect.Height());
        for (size_t i = 0; i < kind.steps.size(); ++i) {
            const Step& step = kind.steps[i];
            SCOPED_TRACE(testing::Message() << "step " << i << ": " << Name(step.act));
            // Leaves in the list only what the coming action sends.
            host.notes.clear();
            Do(*button, step.act);
            // Painted after every step, also where no change is expected, so a look that changes
            // by mistake is caught at its own step.
            Paint(*button, canvas);
            EXPECT_EQ(RgbAt(canvas, kind.sample.x, kind.sample.y), Rgb(step.colour));
            std::vector<Note> sent;
            for (const auto& n : host.notes) {
                EXPECT_EQ(n.id, 5u);
                EXPECT_EQ(n.wParam, 0u);
                sent.push_back({n.code, n.lParam});
            }
            EXPECT_EQ(sent, step.notes);
        }
    }
}

// The caption is the only thing searched for: each state has its own text colour, and the test
// looks for pixels of exactly that colour.
TEST_F(ButtonStates, TheTextButtonDrawsItsCaptionInTheColourOfItsState)
{
    LoadFont();
    CTextButton button(&parent, 5, CRect(0, 0, 120, 30), L"MMMM", TRUE, TRUE);
    button.SetManager(&pm);
    Canvas canvas(120, 30);
    // Paints before it searches, so each call judges the state of that moment.
    auto shows = [&](DWORD rgb) {
        Paint(button, canvas);
        return !BoundingBox(canvas, CRect(0, 0, 120, 30), Is(rgb)).IsRectEmpty();
    };
    EXPECT_TRUE(shows(0xCCCCCC));
    button.OnMouseMove(0, CPoint(10, 10));
    EXPECT_TRUE(shows(0xFEDB00));
    button.OnLButtonDown(MK_LBUTTON, CPoint(10, 10));
    EXPECT_TRUE(shows(0xA0A0A0));
    EXPECT_EQ(parent.Codes(), (std::vector<UINT>{1}));
    // The click is sent while the pressed look is still the state.
    int stateAtClick = -1;
    // The callback runs inside OnLButtonUp, before the handler returns. If no notification came,
    // stateAtClick would still be -1 and the comparison below would fail.
    parent.onNote = [&] { stateAtClick = button.GetState(); };
    button.OnLButtonUp(0, CPoint(10, 10));
    EXPECT_EQ(parent.Codes(), (std::vector<UINT>{1, 2}));
    EXPECT_EQ(stateAtClick, 2);
    // Once the handler is done, the release inside has led back to the hover colour.
    EXPECT_TRUE(shows(0xFEDB00));
    button.SetEnabled(FALSE);
    EXPECT_TRUE(shows(0x808080));
    EXPECT_FALSE(shows(0xCCCCCC));

    // The first colour is that of the normal state, which the last line looks for. It applies
    // because enabling goes back to normal, although the pointer did not leave after the click.
    button.SetTextButtonColor(Gdiplus::Color(0xFF00FF00), Gdiplus::Color(0xFF0000FF), Gdiplus::Color(0xFFFF0000),
                              Gdiplus::Color(0xFFFFFF00));
    button.SetEnabled(TRUE);
    // Asks for the captions to be rendered again, now in the new colours.
    button.UpdateControl(TRUE, FALSE);
    EXPECT_TRUE(shows(0x00FF00));
}

// Puts each kind through the same sequence of pointer positions and reads the real cursor after
// each one.
TEST_F(ButtonStates, TheHandShowsOnlyOverAnEnabledButton)
{
    std::vector<std::pair<const char*, std::function<MControl*()>>> kinds = {
        {"text", [&] { return new CTextButton(&parent, 1, kRect, L"T", TRUE, TRUE); }},
        {"check", [&] { return new CCheckButton(&parent, 1, kRect, L"T", TRUE, TRUE); }},
        {"radio", [&] { return new CRadioButton(&parent, 1, kRect, L"T", TRUE, TRUE); }},
        {"switch", [&] { return new CSwitchButton(&parent, 1, kRect, TRUE, TRUE); }},
        {"colour", [&] { return new CColorButton(&parent, 1, kRect, TRUE, TRUE); }},
        {"icon", [&] { return new CIconButton(&parent, 1, kRect, L"T", TRUE, TRUE); }},
        {"timer", [&] { return new CTimerButton(&parent, 1, kRect, L"T", TRUE, TRUE); }},
        {"help", [&] { return new CHelpButton(&parent, 1, kRect, L"", TRUE, TRUE); }},
        {"upgrade", [&] { return new UpgradeButton(&parent, 1, kRect, L"T", TRUE, TRUE); }},
        {"download", [&] { return new DownloadButton(&parent, 1, kRect, L"T", TRUE, TRUE); }},
    };
    // A button with no window sets its cursor itself; under a window the
    // paint manager shows what the button asks for, or else the arrow.
    const HCURSOR hand = LoadCursorW(nullptr, IDC_HAND);
    // Neither the hand nor the arrow, so a cursor the button left untouched can be told from one
    // it set.
    const HCURSOR cross = LoadCursorW(nullptr, IDC_CROSS);
    // The cursor outlives this test, so it is put back at the end. The checks are EXPECTs, which
    // do not return early, so a failed one does not skip that.
    const HCURSOR before = GetCursor();
    for (auto& [name, make] : kinds) {
        SCOPED_TRACE(name);
        std::unique_ptr<MControl> button(make());
        SetCursor(cross);
        button->OnMouseMove(0, kOut);   // another control's place: not touched
        EXPECT_EQ(GetCursor(), cross);
        button->OnMouseMove(0, kIn);
        EXPECT_EQ(GetCursor(), hand);
        button->OnLButtonDown(MK_LBUTTON, kIn);
        button->OnLButtonUp(0, kIn);
        // Set again because the move inside left the hand; without this the next check could not
        // tell an old hand from a new one.
        SetCursor(cross);
        button->OnMouseMove(0, kOut);
        EXPECT_EQ(GetCursor(), cross);
        button->SetEnabled(FALSE);
        button->OnMouseMove(0, kIn);
        EXPECT_EQ(GetCursor(), cross);   // asks for none: the window shows its arrow
        // The same rule seen from the window's side: FALSE says that the disabled button asks for
        // no cursor, even with the point inside it.
        EXPECT_FALSE(button->OnControlSetCursor(0, kIn));
        button->SetEnabled(TRUE);
        button->OnMouseMove(0, CPoint(21, 15));
        EXPECT_EQ(GetCursor(), hand);
    }
    SetCursor(before);
}

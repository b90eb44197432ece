// The keyboard picture's model: key items and the by-key operations, the
// picture's place, hover, clicks and their notifications, the rubber band,
// the lighting data and the light animation, and the factories that make it.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "ControlHost.h"
#include "KeyboardCtrl.h"
#include "MPanel.h"
#include "OtherThread.h"
#include "PaintManager.h"
#include "SkinScratch.h"
#include "ZemuTestCanvas.h"

using zemutest::ControlHost;

namespace {

// A 400 x 200 control at (100, 50) with a 300 x 150 picture: the picture
// sits at (50, 0) in the control. Key i covers picture (10 + 50i, 20) to
// (50 + 50i, 60), so its hit rectangle is (160 + 50i, 70) to (200 + 50i, 110).
const CRect kControl(100, 50, 500, 250);
// Five keys end at x = 250 in the picture, so they fit its width of 300.
const int kKeys = 5;

// Values start at 4, so a key's value differs from its index, and a notification that mixed up the
// two would fail the tests.
DWORD KeyValue(int i) { return 0x04 + static_cast<DWORD>(i); }
CRect PictureRect(int i) { return CRect(10 + 50 * i, 20, 50 + 50 * i, 60); }
CPoint KeyCentre(int i) { return CPoint(180 + 50 * i, 90); }
// Points near two corners of key i, inside it.
CPoint KeyTopLeft(int i) { return CPoint(165 + 50 * i, 75); }
// Opposite corners of two keys span a band: from KeyTopLeft(1) to KeyBottomRight(2) is (215, 75)
// to (295, 105), 80 x 30 pixels.
CPoint KeyBottomRight(int i) { return CPoint(195 + 50 * i, 105); }
// Inside the control, on no key.
const CPoint kGap(120, 200);
// Left of and above the control, whose rectangle starts at (100, 50).
const CPoint kOutside(20, 20);

// A control with its keys and a parent that records notifications and repaint requests. The
// declaration order matters: the control is given the parent's address, so the parent is built
// first and destroyed last of the two.
struct Keyboard
{
    zemutest::GdiplusScope gdiplus;
    ControlHost parent;
    KeyboardCtrl ctrl{&parent, 64, kControl, TRUE};

    // Takes the number of keys because the length of a light frame depends on it; the light tests
    // use 0, 3 and 30.
    explicit Keyboard(int keys = kKeys)
    {
        ctrl.SetWidthAndHeight(300, 150);
        for (int i = 0; i < keys; ++i) {
            const CString name(std::wstring(1, static_cast<wchar_t>(L'A' + i)));
            ctrl.AddKeyItem(name, name + L" key", KeyValue(i), PictureRect(i), CString());
        }
    }
    // Gives the live item, not a copy, so a reference taken once shows later changes. An index out
    // of range throws.
    KEY_INFO& Item(int i) { return *ctrl.GetKeyItems().at(static_cast<size_t>(i)); }
    // A whole click at one point: the pointer arrives, then press and release. The flags hold the
    // button just for the press, since Windows reports a button as no longer down in its release
    // message.
    void Click(CPoint pt)
    {
        ctrl.OnMouseMove(0, pt);
        ctrl.OnLButtonDown(MK_LBUTTON, pt);
        ctrl.OnLButtonUp(0, pt);
    }
    void RightClick(CPoint pt)
    {
        ctrl.OnMouseMove(0, pt);
        ctrl.OnRButtonDown(MK_RBUTTON, pt);
        ctrl.OnRButtonUp(0, pt);
    }
    // The check states in item order, to compare with a list in one step.
    std::vector<int> Checks()
    {
        std::vector<int> checks;
        for (const KEY_INFO* item : ctrl.GetKeyItems()) checks.push_back(item->check);
        return checks;
    }
    std::vector<DWORD> Colours()
    {
        std::vector<DWORD> colours;
        for (const KEY_INFO* item : ctrl.GetKeyItems()) colours.push_back(item->color);
        return colours;
    }
};

} // namespace

TEST(KeyboardCtrl, ItemsTakeTheirPositionAsIndexAndStartPlain)
{
    zemutest::GdiplusScope gdiplus;
    zemutest::SkinScratch skin;
    // Width and height differ so that swapped icon sizes would show.
    ASSERT_TRUE(zemutest::WritePng(skin.Path(L"fn.png"), 12, 8, [](int, int) { return 0xFFFFFFFF; }));
    ControlHost parent;
    KeyboardCtrl ctrl(&parent, 64, kControl, TRUE);

    EXPECT_EQ(ctrl.AddKeyItem(L"Esc", L"Escape", 0x29, CRect(0, 0, 30, 30), CString()), 0);
    EXPECT_EQ(ctrl.AddKeyItem(nullptr, nullptr, 0x3A, CRect(40, 0, 70, 30), CString(skin.Name(L"fn.png").c_str())),
              1);
    // Nothing writes none.png, so this icon fails to load; the key is still added and takes the
    // next index.
    EXPECT_EQ(ctrl.AddKeyItem(L"F2", L"", 0x3B, CRect(80, 0, 110, 30), CString(skin.Name(L"none.png").c_str())), 2);
    auto items = ctrl.GetKeyItems();
    ASSERT_EQ(items.size(), 3u);
    const KEY_INFO& esc = *items[0];
    EXPECT_EQ(esc.index, 0);
    EXPECT_EQ(esc.key_value, 0x29u);
    EXPECT_EQ(esc.name, CString(L"Esc"));
    EXPECT_EQ(esc.desc, CString(L"Escape"));
    EXPECT_TRUE(esc.tip1.IsEmpty());
    EXPECT_TRUE(esc.tip2.IsEmpty());
    EXPECT_EQ(esc.rect, CRect(0, 0, 30, 30));
    EXPECT_EQ(esc.check, 0);
    // The start colour has red in the low byte: red 0xFF, green 0xE1, blue 0.
    EXPECT_EQ(esc.color, 0xE1FFu);
    EXPECT_EQ(esc.icon, nullptr);
    // Null texts are empty; an icon that loads brings its size, one that
    // does not leaves the key without icon.
    EXPECT_TRUE(items[1]->name.IsEmpty());
    EXPECT_TRUE(items[1]->desc.IsEmpty());
    ASSERT_NE(items[1]->icon, nullptr);
    EXPECT_EQ(items[1]->icon_width, 12);
    EXPECT_EQ(items[1]->icon_height, 8);
    EXPECT_EQ(items[2]->icon, nullptr);
    EXPECT_EQ(items[2]->icon_width, 0);
    EXPECT_EQ(items[2]->index, 2);
    // Filling makes no repaint request.
    EXPECT_TRUE(parent.repaints.empty());

    // After clearing, the numbering starts again at 0, since an item's index is its position in
    // the list.
    ctrl.ClearItem();
    EXPECT_TRUE(ctrl.GetKeyItems().empty());
    EXPECT_EQ(ctrl.AddKeyItem(L"A", L"A", 0x04, CRect(), CString()), 0);
    EXPECT_EQ(ctrl.GetKeyItems()[0]->index, 0);
    EXPECT_TRUE(parent.repaints.empty());
}

TEST(KeyboardCtrl, ByKeyOperationsChangeOnlyTheFirstItemWithTheKey)
{
    Keyboard k(3);
    // A second item with the value of key 0, at index 3. The by-key calls below must stop at the
    // first match and leave this one as it was added.
    k.ctrl.AddKeyItem(L"dup", L"dup", KeyValue(0), PictureRect(3), CString());
    k.ctrl.SetKeyCheck(KeyValue(0), 1);
    k.ctrl.SetKeyColor(KeyValue(0), 0x123456);
    k.ctrl.SetKeyDesc(KeyValue(0), L"Macro 1");
    k.ctrl.SetTipKey(KeyValue(0), L"Macro", L"Macro 1");
    const KEY_INFO& first = k.Item(0);
    const KEY_INFO& later = k.Item(3);
    EXPECT_EQ(first.check, 1);
    EXPECT_EQ(first.color, 0x123456u);
    // SetKeyDesc replaces the name as well as the description, so the label "A" is gone; the two
    // tips come from SetTipKey.
    EXPECT_EQ(first.name, CString(L"Macro 1"));
    EXPECT_EQ(first.desc, CString(L"Macro 1"));
    EXPECT_EQ(first.tip1, CString(L"Macro"));
    EXPECT_EQ(first.tip2, CString(L"Macro 1"));
    EXPECT_EQ(later.check, 0);
    EXPECT_EQ(later.color, 0xE1FFu);
    EXPECT_EQ(later.name, CString(L"dup"));
    EXPECT_TRUE(later.tip1.IsEmpty());
    EXPECT_EQ(k.ctrl.GetKeyColor(KeyValue(0)), 0x123456u);

    // A key that no item has changes nothing.
    const std::vector<DWORD> colours = k.Colours();
    k.ctrl.SetKeyColor(0x99, 1);
    k.ctrl.SetKeyCheck(0x99, 1);
    // An unknown key reads as 0, which is also the value of a key set to black; the result alone
    // does not tell the two apart.
    EXPECT_EQ(k.ctrl.GetKeyColor(0x99), 0u);
    EXPECT_EQ(k.Colours(), colours);
    EXPECT_EQ(k.ctrl.GetCheckItemCount(), 1);
    EXPECT_TRUE(k.parent.repaints.empty());

    // Clears the tips without a repaint request, like the other calls in this test; a caller that
    // wants a change shown has to ask for the repaint.
    k.ctrl.ResetTipKey();
    EXPECT_TRUE(first.tip1.IsEmpty());
    EXPECT_TRUE(first.tip2.IsEmpty());
    EXPECT_TRUE(k.parent.repaints.empty());
}

// These calls act on the whole list and ask for the repaint themselves, unlike the by-key calls.
// The two check resets also drop the selection to -1, while the colour calls keep both checks and
// selection. SetLightModeColor takes white when its first argument is 1 and ignores the given
// colour.
TEST(KeyboardCtrl, GroupOperationsSetEveryKeyAndRepaint)
{
    struct Case
    {
        const char* name;
        std::function<void(KeyboardCtrl&)> run;
        std::vector<int> checks;
        std::vector<DWORD> colours;
        int select;
    } cases[] = {
        // Before each case: keys 1 and 3 checked, key 4 selected, colours i.
        {"reset checks", [](KeyboardCtrl& c) { c.ResetAllItemCheck(); }, {0, 0, 0, 0, 0}, {0, 1, 2, 3, 4}, -1},
        {"check all", [](KeyboardCtrl& c) { c.ResetAllItemCheck(1); }, {1, 1, 1, 1, 1}, {0, 1, 2, 3, 4}, -1},
        {"colour the checked and the selected", [](KeyboardCtrl& c) { c.SetAllSelectColor(0xAB); },
         {0, 1, 0, 1, 0}, {0, 0xAB, 2, 0xAB, 0xAB}, 4},
        {"colour all", [](KeyboardCtrl& c) { c.ResetAllItemsColor(0xCD); }, {0, 1, 0, 1, 0},
         {0xCD, 0xCD, 0xCD, 0xCD, 0xCD}, 4},
        {"white", [](KeyboardCtrl& c) { c.SetLightModeColor(1, 0x12); }, {0, 1, 0, 1, 0},
         {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF}, 4},
        {"light colour", [](KeyboardCtrl& c) { c.SetLightModeColor(0, 0x12); }, {0, 1, 0, 1, 0},
         {0x12, 0x12, 0x12, 0x12, 0x12}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Keyboard k;
        // Each key gets its own colour, so a key left alone can be told from one that was painted.
        for (int i = 0; i < kKeys; ++i) k.ctrl.SetKeyColor(KeyValue(i), static_cast<DWORD>(i));
        k.ctrl.SetKeyCheck(KeyValue(1), 1);
        k.ctrl.SetKeyCheck(KeyValue(3), 1);
        // Key 4 is selected but not checked, which shows that SetAllSelectColor paints the
        // selected key along with the checked ones.
        k.ctrl.SetSelectItem(4);
        c.run(k.ctrl);
        EXPECT_EQ(k.Checks(), c.checks);
        EXPECT_EQ(k.Colours(), c.colours);
        EXPECT_EQ(k.ctrl.GetSelectItem(), c.select);
        // The count covers the setup too: setting colours, checks and the selection made no
        // request, and the group call made exactly one.
        ASSERT_EQ(k.parent.repaints.size(), 1u);
        EXPECT_EQ(k.parent.repaints[0].rect, kControl);
        EXPECT_TRUE(k.parent.repaints[0].erase);
    }
}

// The horizontal offset is (control width - picture width) / 2 in integers: (400 - 300) / 2 = 50,
// (400 - 301) / 2 = 49, and (400 - 501) / 2 = -50, since C++ drops the fraction of -50.5. The
// vertical offset is 0.
TEST(KeyboardCtrl, ThePictureIsCentredAtTheTopOfTheControl)
{
    struct Case
    {
        CRect control;
        int width;
        CPoint offset;
    } cases[] = {
        {kControl, 300, CPoint(50, 0)},
        {kControl, 301, CPoint(49, 0)},
        // A picture wider than the control: integer halves round toward zero.
        {kControl, 501, CPoint(-50, 0)},
        // Without a rectangle the picture keeps its start offset.
        {CRect(), 300, CPoint(6, 6)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        ControlHost parent;
        KeyboardCtrl ctrl(&parent, 64, c.control, TRUE);
        ctrl.SetWidthAndHeight(c.width, 150);
        // GetRealRect moves a rectangle from picture to control coordinates and keeps its size;
        // the control's own position is not added.
        EXPECT_EQ(ctrl.GetRealRect(CRect(1, 2, 3, 4)), CRect(1 + c.offset.x, 2 + c.offset.y, 3 + c.offset.x,
                                                            4 + c.offset.y));
        EXPECT_TRUE(parent.repaints.empty());
    }

    // A new rectangle centres the picture again and repaints.
    Keyboard k;
    k.ctrl.SetRect(CRect(0, 0, 500, 300));
    // An empty rectangle comes back as the bare offset: (500 - 300) / 2 = 100.
    EXPECT_EQ(k.ctrl.GetRealRect(CRect()), CRect(100, 0, 100, 0));
    EXPECT_FALSE(k.parent.repaints.empty());
    // The hit rectangles follow: key 0 now covers (110, 20) to (150, 60).
    k.ctrl.OnMouseMove(0, CPoint(112, 22));
    EXPECT_EQ(k.ctrl.GetHoverItem(), 0);
}

TEST(KeyboardCtrl, ClicksSelectTheKeyAndNotifyWithItsIndexAndValue)
{
    struct Note
    {
        // Code 2 reports a left click and 5 a right click. wParam holds the key's index, or -1
        // when there is none, and lParam the key's value, or 0.
        UINT code;
        WPARAM wParam;
        LPARAM lParam;
    };
    struct Case
    {
        const char* name;
        std::function<void(Keyboard&)> run;
        std::vector<Note> notes;
        int select;
        int current;   // GetCurrentKeyValue afterwards
    } cases[] = {
        {"left click on a key", [](Keyboard& k) { k.Click(KeyCentre(2)); }, {{2, 2, 0x06}}, 2, 0x06},
        {"left click where no key lies",
         [](Keyboard& k) {
             // The first click gives the control a key value to remember. The left click on the
             // gap clears the selection but keeps that value, 0x05; the right click in the case
             // further down sets it to 0.
             k.Click(KeyCentre(1));
             k.Click(kGap);
         },
         {{2, 1, 0x05}, {2, static_cast<WPARAM>(-1), 0}}, -1, 0x05},
        {"left release outside",
         [](Keyboard& k) {
             // The press already selects the key. The notification and the current key value come
             // with the release, so a release outside leaves the selection at 1, the value at 0
             // and the parent without a note.
             k.ctrl.OnMouseMove(0, KeyCentre(1));
             k.ctrl.OnLButtonDown(MK_LBUTTON, KeyCentre(1));
             k.ctrl.OnControlLButtonUp(0, kOutside);
         },
         {}, 1, 0},
        {"right click on a key", [](Keyboard& k) { k.RightClick(KeyCentre(4)); }, {{5, 4, 0x08}}, 4, 0x08},
        {"right click where no key lies",
         [](Keyboard& k) {
             k.Click(KeyCentre(1));
             k.RightClick(kGap);
         },
         {{2, 1, 0x05}, {5, static_cast<WPARAM>(-1), 0}}, -1, 0},
        {"a selection that names no key",
         [](Keyboard& k) {
             // The release looks the selection up among the items: 42 finds none, so the note says
             // -1 and 0, yet the stored selection is not corrected.
             k.ctrl.SetSelectItem(42);
             k.ctrl.OnControlLButtonUp(0, kGap);
         },
         {{2, static_cast<WPARAM>(-1), 0}}, 42, 0},
        {"disabled",
         [](Keyboard& k) {
             // Disabled, the four handlers report the message as not handled and change neither
             // selection nor key value.
             k.ctrl.SetEnabled(FALSE);
             EXPECT_FALSE(k.ctrl.OnControlLButtonDown(MK_LBUTTON, KeyCentre(1)));
             EXPECT_FALSE(k.ctrl.OnControlLButtonUp(0, KeyCentre(1)));
             EXPECT_FALSE(k.ctrl.OnControlRButtonUp(0, KeyCentre(1)));
             EXPECT_FALSE(k.ctrl.OnControlMouseMove(0, KeyCentre(1)));
         },
         {}, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Keyboard k;
        c.run(k);
        // Stops here on a wrong count, because the loop below indexes both lists by the expected
        // number.
        ASSERT_EQ(k.parent.notes.size(), c.notes.size());
        for (size_t i = 0; i < c.notes.size(); ++i) {
            EXPECT_EQ(k.parent.notes[i].id, 64u);
            EXPECT_EQ(k.parent.notes[i].code, c.notes[i].code);
            EXPECT_EQ(k.parent.notes[i].wParam, c.notes[i].wParam);
            EXPECT_EQ(k.parent.notes[i].lParam, c.notes[i].lParam);
        }
        EXPECT_EQ(k.ctrl.GetSelectItem(), c.select);
        EXPECT_EQ(k.ctrl.GetCurrentKeyValue(), c.current);
    }
}

TEST(KeyboardCtrl, TheItemLockIsFreeWhileTheParentIsNotified)
{
    // The parent reads the items from another thread while it handles each
    // notification: that thread gets through only while the control holds
    // no lock.
    Keyboard k;
    // Plain int is enough: the other thread just reads the items, and the counting is done on the
    // thread that delivers the notification.
    int answered = 0;
    k.parent.onNote = [&] {
        // The read has to come from another thread: with a lock that its owner may take again, a
        // call from this one would succeed even while the control held it.
        if (zemutest::RunsOnAnotherThread([&] { k.ctrl.GetCheckItemCount(); })) ++answered;
    };
    // Without frame selection the drag below would end as a plain right click, code 5, and the
    // band's own notification would not be tried.
    k.ctrl.EnableFrameSelect(1);
    k.Click(KeyCentre(1));
    k.RightClick(KeyCentre(2));
    k.ctrl.OnRButtonDown(MK_RBUTTON, KeyTopLeft(0));
    k.ctrl.OnMouseMove(MK_RBUTTON, KeyBottomRight(3));
    k.ctrl.OnRButtonUp(0, KeyBottomRight(3));
    // One note each for the left click, the right click and the end of the band; answered must
    // match, so each of the three was sent with the lock free.
    EXPECT_EQ(k.parent.Codes(), (std::vector<UINT>{2, 5, 24}));
    EXPECT_EQ(answered, 3);
}

TEST(KeyboardCtrl, AClickInUserLightModeTogglesTheKeyBetweenLitAndOff)
{
    Keyboard k;
    k.ctrl.SetKeyboardCtrlMode(KeyboardCtrl::kModeUserLight);
    // Starts from off, so the first click has to light the key.
    k.ctrl.SetKeyColor(KeyValue(1), 0);
    k.Click(KeyCentre(1));
    // With red in the low byte this is cyan: green and blue full, red 0.
    EXPECT_EQ(k.ctrl.GetKeyColor(KeyValue(1)), 0xFFFF00u);
    k.Click(KeyCentre(1));
    EXPECT_EQ(k.ctrl.GetKeyColor(KeyValue(1)), 0u);
    // Any other colour goes off at the first click.
    k.ctrl.SetKeyColor(KeyValue(2), 0x123456);
    k.Click(KeyCentre(2));
    EXPECT_EQ(k.ctrl.GetKeyColor(KeyValue(2)), 0u);

    // Other modes leave the colour alone.
    k.ctrl.SetKeyboardCtrlMode(KeyboardCtrl::kModeLight);
    // Key 1 is off at this point; had light mode toggled it as well, the colour would now be
    // 0xFFFF00.
    k.Click(KeyCentre(1));
    EXPECT_EQ(k.ctrl.GetKeyColor(KeyValue(1)), 0u);
}

TEST(KeyboardCtrl, HoverFollowsThePointerAndRepaintsOnlyOnChange)
{
    Keyboard k;
    struct Step
    {
        CPoint pt;
        int hover;
        // TRUE while the pointer is on a key or when the hover has just changed; FALSE when there
        // was no key before and there is none now.
        BOOL result;
        size_t repaints;
    } steps[] = {
        {KeyCentre(0), 0, TRUE, 1},
        {KeyCentre(0) + CPoint(5, 5), 0, TRUE, 0},   // still on the key: its tip, no repaint
        {KeyCentre(1), 1, TRUE, 1},
        {kGap, -1, TRUE, 1},
        {kGap + CPoint(3, 0), -1, FALSE, 0},
        {KeyCentre(4), 4, TRUE, 1},
        {kOutside, -1, TRUE, 1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << s.pt.x << "," << s.pt.y);
        // Cleared before each step, so the count is that of one move; the steps share one control
        // and their order matters, since each starts from the hover the last one left.
        k.parent.repaints.clear();
        EXPECT_EQ(k.ctrl.OnControlMouseMove(0, s.pt), s.result);
        EXPECT_EQ(k.ctrl.GetHoverItem(), s.hover);
        EXPECT_EQ(k.parent.repaints.size(), s.repaints);
    }

    // Once the multimedia tick drives the control, hover and press make no
    // repaint request of their own.
    k.ctrl.OnControlTimer();
    k.parent.repaints.clear();
    // The hover still changes to key 2, but the handler now returns FALSE, as it asked for nothing
    // to be drawn.
    EXPECT_FALSE(k.ctrl.OnControlMouseMove(0, KeyCentre(2)));
    EXPECT_EQ(k.ctrl.GetHoverItem(), 2);
    // The same holds for a press: it selects the key at once and leaves the drawing to the tick.
    k.ctrl.OnControlLButtonDown(MK_LBUTTON, KeyCentre(2));
    EXPECT_EQ(k.ctrl.GetSelectItem(), 2);
    EXPECT_TRUE(k.parent.repaints.empty());
}

TEST(KeyboardCtrl, TheRubberBandChecksExactlyTheKeysItCovers)
{
    struct Case
    {
        const char* name;
        std::function<void(Keyboard&)> run;
        std::vector<int> checks;
        std::vector<UINT> codes;
    } cases[] = {
        // A band from inside key 1 to inside key 2 covers those two; key 4's
        // earlier check is replaced.
        {"right drag",
         [](Keyboard& k) {
             // A right drag needs no move before the press. On release the parent gets code 24 in
             // place of the right click's 5.
             k.ctrl.OnRButtonDown(MK_RBUTTON, KeyTopLeft(1));
             k.ctrl.OnMouseMove(MK_RBUTTON, KeyBottomRight(2));
             k.ctrl.OnRButtonUp(0, KeyBottomRight(2));
         },
         {0, 1, 1, 0, 0}, {24}},
        {"left drag, then release",
         [](Keyboard& k) {
             // A left drag checks keys in the same way, but its release is still reported as an
             // ordinary left click, code 2.
             k.ctrl.OnMouseMove(0, KeyTopLeft(0));
             k.ctrl.OnLButtonDown(MK_LBUTTON, KeyTopLeft(0));
             k.ctrl.OnMouseMove(MK_LBUTTON, KeyBottomRight(2));
             k.ctrl.OnLButtonUp(0, KeyBottomRight(2));
         },
         {1, 1, 1, 0, 0}, {2}},
        {"each step past 20 pixels grows the band",
         [](Keyboard& k) {
             k.ctrl.OnRButtonDown(MK_RBUTTON, KeyTopLeft(0));
             k.ctrl.OnMouseMove(MK_RBUTTON, KeyBottomRight(1));
             // The second step goes from (245, 105) to (345, 105), 100 pixels, so the band is
             // measured again from the starting point and takes in keys 2 and 3.
             k.ctrl.OnMouseMove(MK_RBUTTON, KeyBottomRight(3));
             k.ctrl.OnRButtonUp(0, KeyBottomRight(3));
         },
         {1, 1, 1, 1, 0}, {24}},
        {"a step of 20 pixels or less changes nothing",
         [](Keyboard& k) {
             k.ctrl.OnRButtonDown(MK_RBUTTON, KeyTopLeft(0));
             k.ctrl.OnMouseMove(MK_RBUTTON, KeyBottomRight(1));
             // The point (265, 125) lies past the left edge of key 2, at 260, so the band would
             // check that key if a step of exactly 20 pixels counted.
             k.ctrl.OnMouseMove(MK_RBUTTON, KeyBottomRight(1) + CPoint(20, 20));
             k.ctrl.OnRButtonUp(0, KeyBottomRight(1) + CPoint(20, 20));
         },
         {1, 1, 0, 0, 0}, {24}},
        {"a band 5 pixels high clears every check",
         [](Keyboard& k) {
             k.ctrl.OnRButtonDown(MK_RBUTTON, KeyTopLeft(0));
             // The band is 150 pixels wide and crosses keys 0 to 3, but with a height of 5 it
             // takes none of them. It still replaces the old checks, so key 4 loses its own.
             k.ctrl.OnMouseMove(MK_RBUTTON, KeyTopLeft(3) + CPoint(0, 5));
             k.ctrl.OnRButtonUp(0, KeyTopLeft(3));
         },
         {0, 0, 0, 0, 0}, {24}},
        {"the release that ends a band reports it even outside",
         [](Keyboard& k) {
             k.ctrl.OnRButtonDown(MK_RBUTTON, KeyTopLeft(1));
             k.ctrl.OnMouseMove(MK_RBUTTON, KeyBottomRight(2));
             // The release point is outside the control, where a plain click would be dropped; the
             // drag that is under way makes it count.
             k.ctrl.OnControlRButtonUp(0, kOutside);
         },
         {0, 1, 1, 0, 0}, {24}},
        {"outside the control the band does not move",
         [](Keyboard& k) {
             k.ctrl.OnRButtonDown(MK_RBUTTON, KeyTopLeft(1));
             // With no band formed, key 4 keeps its check and the release counts as a right click,
             // code 5.
             k.ctrl.OnControlMouseMove(MK_RBUTTON, kOutside);
             k.ctrl.OnRButtonUp(0, KeyTopLeft(1));
         },
         {0, 0, 0, 0, 1}, {5}},
        {"disabled frame selection",
         [](Keyboard& k) {
             // Turned off again after the common setup. The press is then not handled, the move
             // checks nothing, and the release is a plain right click.
             k.ctrl.EnableFrameSelect(0);
             EXPECT_FALSE(k.ctrl.OnControlRButtonDown(MK_RBUTTON, KeyCentre(1)));
             k.ctrl.OnMouseMove(MK_RBUTTON, KeyCentre(3));
             k.ctrl.OnRButtonUp(0, KeyCentre(3));
         },
         {0, 0, 0, 0, 1}, {5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Keyboard k;
        k.ctrl.EnableFrameSelect(1);
        // This check shows whether a band replaced the earlier state or left it alone.
        k.ctrl.SetKeyCheck(KeyValue(4), 1);
        c.run(k);
        EXPECT_EQ(k.Checks(), c.checks);
        EXPECT_EQ(k.parent.Codes(), c.codes);
        for (const auto& n : k.parent.notes) {
            if (n.code != 24) continue;
            // The note of a band carries no key, so the parent has to ask the control which keys
            // are checked.
            EXPECT_EQ(n.wParam, 0u);
            EXPECT_EQ(n.lParam, 0);
        }
    }
}

TEST(KeyboardCtrl, LightDataKeepsWholeFramesOnly)
{
    // The contents do not matter here, just the lengths. A frame is one byte per key, so 100 bytes
    // for 30 keys give 100 / 30 = 3 frames.
    BYTE bytes[100] = {};
    struct Case
    {
        int keys;
        BYTE* data;
        int length;
        int frames;
    } cases[] = {
        {30, bytes, 100, 3},   // the last 10 bytes are never shown
        {30, bytes, 90, 3},
        {30, bytes, 20, 0},
        {30, bytes, 0, 0},
        {30, bytes, -5, 0},
        {30, nullptr, 50, 0},
        {0, bytes, 100, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.keys << " keys, " << c.length << " bytes");
        Keyboard k(c.keys);
        k.ctrl.SetKeyboardCtrlMode(KeyboardCtrl::kModeLight);
        k.ctrl.SetLightModeData(bytes, 60);
        // The first 60 bytes are two frames, and a tick moves to frame 1, so the return to frame 0
        // after the new data can be seen. With no keys there is no frame to move to.
        if (c.keys) k.ctrl.OnControlTimer();
        k.parent.repaints.clear();
        k.ctrl.SetLightModeData(c.data, c.length);
        EXPECT_EQ(k.ctrl.GetLightFrameCount(), c.frames);
        EXPECT_EQ(k.ctrl.GetLightFrame(), 0);
        // One repaint even when the data is null, too short or of negative length: the old frames
        // are gone and the picture must show it.
        EXPECT_EQ(k.parent.repaints.size(), 1u);
    }
}

TEST(KeyboardCtrl, TheTickAdvancesLightFramesAtTheChosenSpeed)
{
    struct Case
    {
        int speed;   // -1: never set
        int ticksPerFrame;
    } cases[] = {{-1, 1}, {0, 12}, {1, 9}, {2, 6}, {3, 3}, {4, 1}, {-7, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        Keyboard k(3);
        // Twelve bytes for three keys are four frames, enough to see each step and the return to
        // the first.
        BYTE frames[3 * 4] = {};
        k.ctrl.SetLightModeData(frames, sizeof frames);
        k.ctrl.SetKeyboardCtrlMode(KeyboardCtrl::kModeLight);
        // Left out for -1, so that case tests the speed a new control has. Speeds 0 to 3 take 12,
        // 9, 6 and 3 ticks per frame; 4 and the out-of-range -7 take one.
        if (c.speed != -1) k.ctrl.SetLightSpeed(c.speed);
        std::vector<int> advances;
        k.parent.repaints.clear();
        for (int tick = 1; tick <= 4 * c.ticksPerFrame; ++tick) {
            const int before = k.ctrl.GetLightFrame();
            EXPECT_TRUE(k.ctrl.OnControlTimer());
            // Notes the number of each tick that changed the frame. At speed 1 the list becomes 9,
            // 18, 27, 36.
            if (k.ctrl.GetLightFrame() != before) advances.push_back(tick);
        }
        // Four frames: every ticksPerFrame ticks, back to 0 after the last.
        const int t = c.ticksPerFrame;
        EXPECT_EQ(advances, (std::vector<int>{t, 2 * t, 3 * t, 4 * t}));
        EXPECT_EQ(k.ctrl.GetLightFrame(), 0);
        // Just the ticks that change the frame ask for a repaint: 4 requests in 48 ticks at speed
        // 0.
        EXPECT_EQ(k.parent.repaints.size(), 4u);
    }

    // No tick advances outside mode 102, without frames or while invisible.
    Keyboard k(3);
    // Six bytes for three keys: two frames, so an unwanted advance would show as frame 1.
    BYTE frames[6] = {};
    k.ctrl.SetLightModeData(frames, sizeof frames);
    k.ctrl.SetKeyboardCtrlMode(KeyboardCtrl::kModeUserLight);
    // TRUE does not mean that a frame advanced: in user light mode the tick is accepted while the
    // light frame stays at 0.
    EXPECT_TRUE(k.ctrl.OnControlTimer());
    EXPECT_EQ(k.ctrl.GetLightFrame(), 0);
    k.ctrl.SetKeyboardCtrlMode(KeyboardCtrl::kModeLight);
    k.ctrl.SetVisible(FALSE);
    EXPECT_FALSE(k.ctrl.OnControlTimer());
    EXPECT_EQ(k.ctrl.GetLightFrame(), 0);
    // Made visible again so that the FALSE below can come only from the missing frames.
    k.ctrl.SetVisible(TRUE);
    k.ctrl.SetLightModeData(nullptr, 0);
    EXPECT_FALSE(k.ctrl.OnControlTimer());
}

// No mode is set in this test, so the recolouring does not wait for music mode. It happens when
// the value differs from the stored one, which starts at 255; repeating a value does nothing.
TEST(KeyboardCtrl, ANewMusicBrightnessLightsEveryKey)
{
    Keyboard k(3);
    k.ctrl.ResetAllItemsColor(0x0000FF);
    k.parent.repaints.clear();
    k.ctrl.SetMusicBrightness(255);   // the start value: nothing happens
    EXPECT_EQ(k.Colours(), (std::vector<DWORD>{0xFF, 0xFF, 0xFF}));
    EXPECT_TRUE(k.parent.repaints.empty());
    k.ctrl.SetMusicBrightness(128);
    EXPECT_EQ(k.Colours(), (std::vector<DWORD>{0xFFFF00, 0xFFFF00, 0xFFFF00}));
    EXPECT_EQ(k.parent.repaints.size(), 1u);
    // The keys go back to red before the same brightness is given again; had the call acted, they
    // would be 0xFFFF00 once more.
    k.ctrl.ResetAllItemsColor(0x0000FF);
    k.ctrl.SetMusicBrightness(128);
    EXPECT_EQ(k.Colours(), (std::vector<DWORD>{0xFF, 0xFF, 0xFF}));
}

TEST(KeyboardCtrl, BothFactoriesMakeIt)
{
    zemutest::GdiplusScope gdiplus;
    ControlHost parent;
    PaintManager pm;
    MPanel panel(&parent, 1, CRect(0, 0, 800, 400), TRUE);
    // Set before the panel creates its child, which is expected to have the same manager.
    panel.SetManager(&pm);

    // The caller's visible flag; a picture is always enabled.
    auto* inPanel = dynamic_cast<KeyboardCtrl*>(
        panel.CreateControl(L"KeyboardCtrl", 64, CRect(0, 0, 400, 200), nullptr, FALSE, FALSE));
    ASSERT_NE(inPanel, nullptr);
    EXPECT_FALSE(inPanel->IsVisible());
    // The call passed FALSE for both flags; visibility follows the caller, the enabled state does
    // not.
    EXPECT_TRUE(inPanel->IsEnabled());
    EXPECT_EQ(inPanel->GetParantObject(), &panel);
    EXPECT_EQ(inPanel->GetManager(), &pm);
    // The class name is matched with its case: in lower case it is unknown to the panel, and the
    // result is null.
    EXPECT_EQ(panel.CreateControl(L"keyboardctrl", 65, CRect(), nullptr, TRUE, TRUE), nullptr);

    // The paint manager makes the same class for a control directly under the host window, and
    // sets itself as its manager.
    MControl* root = pm.CreateControl(&parent, L"KeyboardCtrl", 136, CRect(10, 10, 20, 20), nullptr, TRUE, TRUE);
    ASSERT_NE(dynamic_cast<KeyboardCtrl*>(root), nullptr);
    EXPECT_EQ(root->GetManager(), &pm);
}

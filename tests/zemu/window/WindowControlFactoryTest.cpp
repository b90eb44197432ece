// The two control factories, the panel's and the window's, over their table
// of class names: each name makes its class with the parent, id, rectangle,
// flags, text and manager it should have, in the list asked for; a name a
// factory does not know, in another case or empty, makes nothing.

#include <gtest/gtest.h>

#include <typeinfo>
#include <vector>

#include "CArea.h"
#include "CComboBoxList.h"
#include "DListBox.h"
#include "MComboBox.h"
#include "MEdit.h"
#include "MListBox.h"
#include "MTabCtrl.h"
#include "MTabLayout.h"
#include "MText.h"
#include "MenuItem.h"
#include "CCheckButton.h"
#include "CColorButton.h"
#include "CGifPicture.h"
#include "CHelpButton.h"
#include "CIconButton.h"
#include "CPhotoFrame.h"
#include "CRadioButton.h"
#include "CSliderPicture.h"
#include "CSwitchButton.h"
#include "CTextButton.h"
#include "CTimerButton.h"
#include "DownloadButton.h"
#include "KeyFuncControl.h"
#include "KeyboardCtrl.h"
#include "MPicture.h"
#include "MProgress.h"
#include "MSlider.h"
#include "UpgradeButton.h"
#include "CColorPalette.h"
#include "CColorSelect.h"
#include "CDeviceCtrl.h"
#include "CRecordList.h"
#include "CImageButton.h"
#include "CSpinButton.h"
#include "CirclePalette.h"
#include "DPIControl.h"
#include "MButton.h"
#include "MEditEx.h"
#include "MLevelCtrl.h"
#include "MPalette.h"
#include "MPanel.h"
#include "MRichEdit.h"
#include "MSpinButton.h"
#include "MouseCtrl.h"
#include "MouseKeyCtrl.h"
#include "MouseLight.h"
#include "ZemuTestWindow.h"

namespace {

// What the constructor does with the factory's enabled argument.
enum class Enabled
{
    // The tests pass FALSE for both flags, so a control of this kind must come out disabled.
    Given,      // takes it
    // Check expects the same of this and of Ignored, an enabled control; the two differ only in
    // the reason a row records.
    Always,     // the table makes it enabled
    Ignored,    // takes no such flag: enabled by construction
};

// Where the factory's text goes.
enum class Text
{
    // Check still reads the title of such a control and wants it empty, so text that leaks into it
    // is caught.
    None,
    // Read back through MControlFont, so a row with this value needs a class that has that base.
    Title,
    Tip,   // the rich edits' grey tip
};

// One class name and what both factories must do with it. Both factory tests walk the whole table,
// so a new row is tried at once in each list, on the window and on an attached and an unattached
// panel.
struct Row
{
    const wchar_t* name;
    // Whether the panel's factory knows the name. False is a check too: CComboBoxList must give
    // null from a panel and a control from the window, and DListBox the reverse.
    bool panel;
    bool window;
    // A reference is enough, since the object typeid yields lives until the program ends. It also
    // means a Row can't be assigned to.
    const std::type_info& type;
    Enabled enabled;
    // Decides which getter Check reads the text "T" back from. Tip is for MEdit and for classes
    // built on MRichEdit only, because TextOf casts to the latter without a check.
    Text text;
};

// In table order; a class joins with its row once it is built.
const Row kRows[] = {
    {L"CArea", true, true, typeid(CArea), Enabled::Always, Text::None},
    {L"MText", true, true, typeid(MText), Enabled::Ignored, Text::Title},
    {L"MPicture", true, true, typeid(MPicture), Enabled::Given, Text::None},
    {L"CPhotoFrame", true, true, typeid(CPhotoFrame), Enabled::Given, Text::None},
    {L"CSliderPicture", true, true, typeid(CSliderPicture), Enabled::Given, Text::None},
    {L"CGifPicture", true, true, typeid(CGifPicture), Enabled::Given, Text::None},
    {L"MProgress", true, true, typeid(MProgress), Enabled::Given, Text::None},
    {L"MSlider", true, true, typeid(MSlider), Enabled::Given, Text::None},
    {L"MLevelCtrl", true, true, typeid(MLevelCtrl), Enabled::Given, Text::None},
    {L"MButton", true, true, typeid(MButton), Enabled::Given, Text::Title},
    {L"CImageButton", true, true, typeid(CImageButton), Enabled::Given, Text::Title},
    {L"CTextButton", true, true, typeid(CTextButton), Enabled::Given, Text::Title},
    {L"CCheckButton", true, true, typeid(CCheckButton), Enabled::Given, Text::Title},
    {L"CRadioButton", true, true, typeid(CRadioButton), Enabled::Given, Text::Title},
    {L"CColorButton", true, true, typeid(CColorButton), Enabled::Given, Text::None},
    {L"MSpinButton", true, true, typeid(MSpinButton), Enabled::Ignored, Text::None},
    {L"CSpinButton", true, true, typeid(CSpinButton), Enabled::Ignored, Text::None},
    {L"CSwitchButton", true, true, typeid(CSwitchButton), Enabled::Given, Text::None},
    {L"CIconButton", true, true, typeid(CIconButton), Enabled::Given, Text::Title},
    {L"CTimerButton", true, true, typeid(CTimerButton), Enabled::Given, Text::Title},
    {L"CHelpButton", true, true, typeid(CHelpButton), Enabled::Given, Text::Title},
    {L"MEdit", true, true, typeid(MEdit), Enabled::Given, Text::Tip},
    {L"MRichEdit", true, true, typeid(MRichEdit), Enabled::Ignored, Text::Tip},
    {L"MEditEx", true, true, typeid(MEditEx), Enabled::Ignored, Text::Tip},
    {L"MComboBox", true, true, typeid(MComboBox), Enabled::Given, Text::None},
    {L"MTabCtrl", true, true, typeid(MTabCtrl), Enabled::Given, Text::None},
    {L"MTabLayout", true, true, typeid(MTabLayout), Enabled::Ignored, Text::None},
    {L"MListBox", true, true, typeid(MListBox), Enabled::Ignored, Text::None},
    {L"MPalette", true, true, typeid(MPalette), Enabled::Ignored, Text::None},
    {L"CColorPalette", true, true, typeid(CColorPalette), Enabled::Ignored, Text::None},
    {L"CColorSelect", true, true, typeid(CColorSelect), Enabled::Ignored, Text::None},
    {L"CirclePalette", true, true, typeid(CirclePalette), Enabled::Always, Text::None},
    {L"CComboBoxList", false, true, typeid(CComboBoxList), Enabled::Always, Text::None},
    {L"MenuItem", true, true, typeid(MenuItem), Enabled::Always, Text::Title},
    {L"KeyboardCtrl", true, true, typeid(KeyboardCtrl), Enabled::Ignored, Text::None},
    {L"KeyFuncControl", true, false, typeid(KeyFuncControl), Enabled::Ignored, Text::None},
    {L"DListBox", true, false, typeid(DListBox), Enabled::Ignored, Text::None},
    {L"CRecordList", true, false, typeid(CRecordList), Enabled::Ignored, Text::None},
    {L"CDeviceCtrl", true, true, typeid(CDeviceCtrl), Enabled::Always, Text::None},
    {L"UpgradeButton", true, false, typeid(UpgradeButton), Enabled::Always, Text::Title},
    {L"DownloadButton", true, false, typeid(DownloadButton), Enabled::Always, Text::Title},
    {L"DPIControl", true, false, typeid(DPIControl), Enabled::Ignored, Text::None},
    {L"MouseKeyCtrl", true, false, typeid(MouseKeyCtrl), Enabled::Ignored, Text::None},
    {L"MouseCtrl", true, false, typeid(MouseCtrl), Enabled::Ignored, Text::None},
    {L"MouseLight", true, false, typeid(MouseLight), Enabled::Ignored, Text::None},
};

// Names that make nothing: other cases, names of no class, and the names of
// classes that are not part of the library yet.
const wchar_t* const kNothing[] = {
    L"mrichedit", L"MPALETTE", L"CArea ", L"NoSuchControl", L"CLogonEdit",
    L"crecordlist", L"mlevelctrl", L"CDEVICECTRL", L"MouseLight ",
};

// Compares addresses only and never follows the pointers, so the question is whether this very
// object is listed, not one with the same id.
bool Contains(const std::vector<MControl*>& list, const MControl* c)
{
    for (const MControl* e : list)
        if (e == c) return true;
    return false;
}

// Reads the text back from where the row says the factory put it. The casts sort out the class, as
// the factories hand back a plain MControl pointer.
CString TextOf(MControl* c, Text text)
{
    if (text == Text::Tip) {
        // MEdit is tried first because it and MRichEdit each have their own GetTipInfo; a null
        // cast leaves the rich edits for the next line.
        if (auto* edit = dynamic_cast<MEdit*>(c)) return edit->GetTipInfo();
        // This cast is unchecked: a Tip row of a class that is neither an MEdit nor an MRichEdit
        // would be undefined behaviour here, not a failed test.
        return static_cast<MRichEdit*>(c)->GetTipInfo();
    }
    auto* font = dynamic_cast<MControlFont*>(c);
    // A class without MControlFont has no title to read and counts as empty, which is what lets
    // rows such as MPicture pass the Text::None check.
    return font ? font->GetTitle() : CString();
}

// Gives each test its own open host window, whose paint manager serves as the window's factory,
// and holds the expectations common to both factories.
class WindowControlFactory : public testing::Test
{
protected:
    // Declared before the window, so it is constructed first and destroyed last.
    zemutest::WindowScope scope;
    zemutest::HostWindow window;

    // A fatal failure here keeps the test body from running, so the tests use the window and its
    // manager without checking them again.
    void SetUp() override { ASSERT_NE(window.Open(CRect(100, 100, 500, 400)), nullptr); }

    // One factory call and what it must have made; `made` the control or null.
    void Check(const Row& row, MControl* made, bool known, MObject* parent, PaintManager* manager)
    {
        // Covers both directions: a known name must give a control and an unknown one must give
        // null. A fatal failure leaves only this function, so the callers test for null themselves
        // before going on.
        ASSERT_EQ(made != nullptr, known);
        if (!made) return;
        // Dereferencing makes typeid report the object's dynamic type, so a base class or a
        // subclass of the expected one fails as well.
        EXPECT_EQ(typeid(*made), row.type);
        EXPECT_EQ(made->GetParantObject(), parent);
        // The id, rectangle and text checked here are written out again in both tests' calls;
        // change them together.
        EXPECT_EQ(made->GetControlID(), 900u);
        EXPECT_EQ(made->GetRect(), CRect(10, 20, 210, 60));
        EXPECT_FALSE(made->IsVisible());
        // With FALSE passed, MPicture (Given) must be disabled, while CArea (Always) and MText
        // (Ignored) must be enabled.
        EXPECT_EQ(made->IsEnabled() != FALSE, row.enabled != Enabled::Given);
        // Null is a valid expectation: a panel without a manager has none to hand on to its
        // children.
        EXPECT_EQ(made->GetManager(), manager);
        if (row.text == Text::None)
            EXPECT_EQ(CString(TextOf(made, Text::Title)), CString(L""));
        else
            EXPECT_EQ(CString(TextOf(made, row.text)), CString(L"T"));
    }
};

} // namespace

// Tries each row with list 0, 1 and 2, checks where the control landed, then removes it. The
// removal matters because every round reuses id 900, and a leftover could answer the next round's
// lookup.
TEST_F(WindowControlFactory, TheWindowsFactoryMakesAttachedControlsInTheListAsked)
{
    PaintManager* pm = &window.pm;
    for (const Row& row : kRows) {
        for (UINT list : {0u, 1u, 2u}) {
            SCOPED_TRACE(testing::Message() << row.name << " list " << list);
            // The enabled argument is FALSE: only the classes that take it keep it.
            MControl* made = pm->CreateControl(list, &window, row.name, 900, CRect(10, 20, 210, 60), L"T", FALSE, FALSE);
            Check(row, made, row.window, &window, pm);
            // Null is the right result for a row with window false, such as DListBox; there is
            // nothing to look up or remove.
            if (!made) continue;
            // Only list 1 is the one GetControls returns.
            EXPECT_EQ(Contains(pm->GetControls(), made), list == 1);
            // The lookup by id covers lists 0 and 1. A control made with list 2 is in neither and
            // can't be found through the manager.
            EXPECT_EQ(pm->GetControl(900) == made, list <= 1);
            // Each list has its own way out: with list 2 nothing holds the control and the test
            // deletes it, while for the others the manager is told to drop it.
            if (list == 2)
                delete made;
            else if (list == 1)
                pm->RemoveControl(made);
            else
                pm->ClearAreaControls();
        }
    }
    // The two-list forms.
    MControl* area = pm->CreateArea(&window, L"CArea", 901, CRect(), nullptr, TRUE, TRUE);
    MControl* control = pm->CreateControl(&window, L"MPalette", 902, CRect(), nullptr, TRUE, TRUE);
    ASSERT_NE(area, nullptr);
    ASSERT_NE(control, nullptr);
    // These forms take no list number. The area must behave like list 0, found by id but absent
    // from GetControls, and the control like list 1.
    EXPECT_FALSE(Contains(pm->GetControls(), area));
    EXPECT_EQ(pm->GetControl(901), area);
    // Being last shows that a new control is appended behind those already there.
    EXPECT_EQ(pm->GetControls().back(), control);
}

// Runs the table twice, on a panel with a manager and on one without. Creation and listing must
// work the same in both; only the manager the children report differs.
TEST_F(WindowControlFactory, APanelsFactoryAttachesOnlyOnceThePanelIsAttached)
{
    for (bool attached : {true, false}) {
        // A fresh panel for each pass, so nothing carries over from the attached pass to the
        // other.
        MPanel panel(&window, 800, CRect(0, 0, 400, 300), TRUE);
        // Being given the window as parent does not attach the panel; this call does, and it comes
        // before any child is made.
        if (attached) panel.SetManager(&window.pm);
        for (const Row& row : kRows) {
            for (UINT list : {0u, 1u, 2u}) {
                SCOPED_TRACE(testing::Message() << row.name << " list " << list << (attached ? " attached" : ""));
                MControl* made =
                    panel.CreateControl(list, &panel, row.name, 900, CRect(10, 20, 210, 60), L"T", FALSE, FALSE);
                Check(row, made, row.panel, &panel, attached ? &window.pm : nullptr);
                if (!made) continue;
                EXPECT_EQ(Contains(panel.GetControls(), made), list == 1);
                EXPECT_EQ(panel.GetControl(900) == made, list <= 1);
                // One call clears up after lists 0 and 1 here, unlike in the window's test; a
                // control from list 2 belongs to the test.
                if (list == 2)
                    delete made;
                else
                    panel.RemoveAllControl();
            }
        }
    }
    MPanel panel(&window, 800, CRect(0, 0, 400, 300), TRUE);
    MControl* area = panel.CreateArea(L"CArea", 901, CRect(), nullptr, TRUE, TRUE);
    // One flag is FALSE, yet CirclePalette is an Always row, so the control must be enabled at the
    // end of the test.
    MControl* control = panel.CreateControl(L"CirclePalette", 902, CRect(), nullptr, TRUE, FALSE);
    ASSERT_NE(area, nullptr);
    ASSERT_NE(control, nullptr);
    // These forms take no parent: the panel makes itself the parent.
    EXPECT_EQ(area->GetParantObject(), &panel);
    EXPECT_FALSE(Contains(panel.GetControls(), area));
    EXPECT_EQ(panel.GetControls().back(), control);
    EXPECT_TRUE(control->IsEnabled());
}

TEST_F(WindowControlFactory, NamesOfNoClassMakeNothing)
{
    MPanel panel(&window, 800, CRect(0, 0, 400, 300), TRUE);
    panel.SetManager(&window.pm);
    // Counted before the calls, so that a control which was listed although the call returned null
    // would show up at the end.
    const size_t roots = window.pm.GetControls().size();
    const size_t children = panel.GetControls().size();
    std::vector<const wchar_t*> names(std::begin(kNothing), std::end(kNothing));
    names.push_back(L"");
    // A null name must be turned down like an unknown one, not read as a string.
    names.push_back(nullptr);
    for (const wchar_t* name : names) {
        SCOPED_TRACE(testing::Message() << (name ? name : L"(null)"));
        // List 1 is asked for because its contents are what GetControls returns, and the sizes
        // compared below come from there.
        EXPECT_EQ(window.pm.CreateControl(1, &window, name, 900, CRect(), L"T", TRUE, TRUE), nullptr);
        EXPECT_EQ(panel.CreateControl(1, &panel, name, 900, CRect(), L"T", TRUE, TRUE), nullptr);
    }
    EXPECT_EQ(window.pm.GetControls().size(), roots);
    EXPECT_EQ(panel.GetControls().size(), children);
}

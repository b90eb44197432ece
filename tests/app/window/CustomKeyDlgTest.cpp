// The custom key dialog's window and what Apply stores for each kind, with
// the controls set as a user sets them; the kinds the kind combo does not
// offer are reached by giving the combo their entry.

#include <gtest/gtest.h>

#include "CCheckButton.h"
#include "CustomKeyDlg.h"
#include "DeviceDataDB.h"
#include "MButton.h"
#include "MComboBox.h"
#include "MEdit.h"
#include "MText.h"
#include "TestLanguageFiles.h"
#include "app/AppTestSupport.h"

namespace {

// Opens the custom key dialog as a real window, works its controls by id and calls Apply directly,
// then compares the binding row that reached the device database. Make has to run first in a test,
// since the control lookups, SwitchKind and the tests' calls go through the dialog it creates.
// SwitchKind then moves an open dialog to a kind under which other controls show. Stored reads
// with the same 2 and the same default key that Make gives the dialog, so the two must change
// together.
class CustomKeyDlgTest : public ::testing::Test
{
protected:
    void Make(int kind, int key = 0x04)
    {
        // A second Make in one test replaces the dialog object here, so the test destroys the
        // first window beforehand.
        dialog = std::make_unique<CustomKeyDlg>(key, 2, kind);
        // A failed ASSERT leaves just this helper; the calling test goes on with a dialog that has
        // no window.
        ASSERT_TRUE(dialog->Create(nullptr, L"CustomKeyDlg", 0x96000000, WS_EX_TOOLWINDOW,
                                   CRect(0, 0, CustomKeyDlg::kWidth, CustomKeyDlg::kHeight)));
        dialog->OnKindChanged();
    }
    void TearDown() override
    {
        // Null when a test ends before Make has built a dialog.
        if (dialog)
            dialog->DestroyWindow();
    }
    // Another kind in the kind combo, as the dialog's own code would show it.
    void SwitchKind(int kind)
    {
        // OnKindChanged works from the combo's selection, so the new entry is selected before the
        // call. It is appended last: in a combo of three entries it gets index 3, which is the
        // count of 4 minus 1.
        MComboBox* kinds = Combo(CustomKeyDlg::kKindComboId);
        kinds->AddItem(L"other", kind, nullptr, Gdiplus::Color(0));
        kinds->SetCurSel(kinds->GetItemCount() - 1);
        dialog->OnKindChanged();
    }
    MComboBox* Combo(UINT id) { return static_cast<MComboBox*>(dialog->GetControl(id)); }
    MControl* Control(UINT id) { return dialog->GetControl(id); }
    KeyMacroRow Stored(int key = 0x04)
    {
        KeyMacroRow row;
        GetDeviceDataDB()->GetKeyBinding(2, 0, key, row);
        return row;
    }

    // Members are destroyed in reverse order, so the dialog goes while the texts and settings
    // declared above it still exist.
    TestLanguageFiles texts;
    TestSettings settings;
    std::unique_ptr<CustomKeyDlg> dialog;
};

TEST_F(CustomKeyDlgTest, TheControlsStandWhereTheDialogPlacesThem)
{
    Make(5);
    EXPECT_EQ(Control(CustomKeyDlg::kHeaderId)->GetRect(), CRect(1, 1, 659, 51));
    EXPECT_EQ(Control(CustomKeyDlg::kTitleId)->GetRect(), CRect(230, 1, 430, 51));
    EXPECT_EQ(Control(CustomKeyDlg::kCloseId)->GetRect(), CRect(620, 15, 640, 35));
    EXPECT_EQ(Control(CustomKeyDlg::kKeyNameId)->GetRect(), CRect(50, 130, 170, 198));
    EXPECT_EQ(Control(CustomKeyDlg::kKindComboId)->GetRect(), CRect(200, 160, 400, 198));
    EXPECT_EQ(Control(CustomKeyDlg::kValueComboId)->GetRect(), CRect(410, 160, 610, 198));
    EXPECT_EQ(Control(CustomKeyDlg::kAltId)->GetRect(), CRect(510, 236, 610, 272));
    EXPECT_EQ(Control(CustomKeyDlg::kApplyId)->GetRect(), CRect(510, 320, 610, 350));
    // Key 0x04 is A in the USB keyboard usage table, which is where the expected name comes from.
    EXPECT_EQ(static_cast<MText*>(Control(CustomKeyDlg::kKeyNameId))->GetTitle(), L"A");
    // The mouse button dialog is titled as its kind.
    EXPECT_EQ(static_cast<MText*>(Control(CustomKeyDlg::kTitleId))->GetTitle(), L"Mouse button");
    EXPECT_TRUE(Control(CustomKeyDlg::kValueComboId)->IsVisible());
    EXPECT_FALSE(Control(CustomKeyDlg::kKeyEditId)->IsVisible());
    EXPECT_FALSE(Control(CustomKeyDlg::kShiftId)->IsVisible());
}

// One choice from a kind's list: the list's expected length, the index to select, and the value
// and text that Apply must then store.
struct ListCase
{
    int kind;
    int entries;
    int choose;
    int value;
    const wchar_t* text;
};

// The fixture already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class CustomKeyDlgLists : public CustomKeyDlgTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(CustomKeyDlgLists, ApplyStoresTheChosenEntry)
{
    const ListCase& c = GetParam();
    Make(c.kind);
    MComboBox* values = Combo(CustomKeyDlg::kValueComboId);
    // Asserted, because the index chosen below is meaningful just in a list of this length.
    ASSERT_EQ(values->GetItemCount(), c.entries);
    EXPECT_EQ(values->GetCurSel(), 0);
    values->SetCurSel(c.choose);
    EXPECT_EQ(dialog->Apply(), 1);
    const KeyMacroRow row = Stored();
    EXPECT_EQ(row.macro_type, c.kind);
    EXPECT_EQ(row.macro_value, c.value);
    EXPECT_EQ(row.macro_desc, c.text);
    EXPECT_EQ(row.profile, 2);
}

// The stored value belongs to the entry and is not computed from its position: index 4 of kind 5
// stores 8, while index 14 of kind 7 stores 15.
INSTANTIATE_TEST_SUITE_P(Kinds, CustomKeyDlgLists,
                         ::testing::Values(ListCase{5, 5, 1, 2, L"Right click"}, ListCase{5, 5, 4, 8, L"Back"},
                                           ListCase{7, 15, 14, 15, L"Close window"},
                                           ListCase{7, 15, 0, 1, L"Select all"}));

TEST_F(CustomKeyDlgTest, AMacroIsListedWithTheLanguagesPrefixAndNoMacroLeavesApplyOff)
{
    Make(3);
    EXPECT_EQ(Combo(CustomKeyDlg::kValueComboId)->GetItemCount(), 0);
    EXPECT_FALSE(Control(CustomKeyDlg::kApplyId)->IsEnabled());
    // Apply is called past the disabled button and must still refuse, as there is no entry to
    // store.
    EXPECT_EQ(dialog->Apply(), 0);
    dialog->DestroyWindow();

    MacroRow macro;
    macro.name = L"Macro 3";
    macro.play_times = 1;
    const int id = GetDeviceDataDB()->InsertMacro(macro);
    // Set before Make, which fills the list: the macro's name "Macro 3" then appears with the
    // language's word in front and its number kept.
    g_languageId = 2052;
    Make(3);
    EXPECT_TRUE(Control(CustomKeyDlg::kApplyId)->IsEnabled());
    EXPECT_EQ(dialog->Apply(), 1);
    EXPECT_EQ(Stored().macro_value, id);
    EXPECT_EQ(Stored().macro_desc, L"\x5B8F 3");
}

TEST_F(CustomKeyDlgTest, AKeyWithModifiersNamesThemInOrder)
{
    Make(7);
    SwitchKind(2);
    EXPECT_TRUE(Control(CustomKeyDlg::kKeyEditId)->IsVisible());
    EXPECT_TRUE(Control(CustomKeyDlg::kShiftId)->IsVisible());
    EXPECT_FALSE(Control(CustomKeyDlg::kValueComboId)->IsVisible());
    // Nothing captured: nothing to store.
    EXPECT_EQ(dialog->Apply(), 0);
    // GetVirtualKeyName does two things here: it returns the text for the edit and makes K the
    // captured key, which Apply needs. Setting a title alone would not capture a key.
    static_cast<MEdit*>(Control(CustomKeyDlg::kKeyEditId))->SetTitle(dialog->GetVirtualKeyName('K'));
    static_cast<CCheckButton*>(Control(CustomKeyDlg::kShiftId))->SetCheck(1);
    static_cast<CCheckButton*>(Control(CustomKeyDlg::kAltId))->SetCheck(1);
    EXPECT_EQ(dialog->Apply(), 1);
    const KeyMacroRow row = Stored();
    EXPECT_EQ(row.macro_type, 2);
    // Usage codes run on from A = 4, so K, ten letters later, is 14 or 0x0E. The value stored next
    // to it is 6, as left Shift (2) and left Alt (4) add up in a USB modifier byte.
    EXPECT_EQ(row.macro_value, 0x0E);
    EXPECT_EQ(row.macro_value2, 6);
    EXPECT_EQ(row.macro_desc, L"Shift+ Alt + " + dialog->GetVirtualKeyName('K'));
}

// For this kind the binding's value is not the text but the id of a row in another table; the test
// follows that id to find the text and the kind again.
TEST_F(CustomKeyDlgTest, TypedTextsGoToTheirOwnTableAndAnEmptyOneIsRefused)
{
    Make(7);
    SwitchKind(9);
    EXPECT_FALSE(Control(CustomKeyDlg::kOpenFileId)->IsVisible());
    EXPECT_EQ(dialog->Apply(), 0);
    static_cast<MEdit*>(Control(CustomKeyDlg::kKeyEditId))->SetTitle(L"https://example.invalid/");
    EXPECT_EQ(dialog->Apply(), 1);
    const KeyMacroRow row = Stored();
    EXPECT_EQ(row.macro_type, 9);
    CString desc, param;
    int type = 0;
    ASSERT_TRUE(GetDeviceDataDB()->GetKeyOtherData(row.macro_value, desc, param, type));
    EXPECT_EQ(desc, L"https://example.invalid/");
    EXPECT_TRUE(param.IsEmpty());
    EXPECT_EQ(type, 9);
}

TEST_F(CustomKeyDlgTest, KeyNamesOfTheProgramsOwn)
{
    Make(5);
    EXPECT_EQ(dialog->GetVirtualKeyName(220), L"\\||");
    // Asking for a name has left its key as the captured one; the modifier test relies on this
    // effect.
    EXPECT_EQ(dialog->CapturedKey(), 220);
    EXPECT_EQ(dialog->GetVirtualKeyName(124), L"F13");
    EXPECT_EQ(dialog->GetVirtualKeyName(135), L"F24");
    EXPECT_EQ(dialog->GetVirtualKeyName(44), L"Print Screen");
    EXPECT_EQ(dialog->GetVirtualKeyName(222), L"'\"");
    EXPECT_EQ(dialog->GetVirtualKeyName(91), L"Windows");
    // Insert is an extended key: its name is not the pad's 0.
    EXPECT_NE(dialog->GetVirtualKeyName(45), dialog->GetVirtualKeyName(VK_NUMPAD0));
}

} // namespace

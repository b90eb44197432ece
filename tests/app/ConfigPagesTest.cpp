// Both settings pages built into tab layouts of their own: the language
// choice selects the current language's item (none for another language),
// the autostart box shows whether the Run value exists, each control stands
// where the page puts it, and the key reset and update buttons never get a
// place.

#include <gtest/gtest.h>

#include <windows.h>

#include <optional>
#include <vector>

#include "AutostartEntry.h"
#include "CArea.h"
#include "CCheckButton.h"
#include "KeyboardDlg.h"
#include "LanguageText.h"
#include "MComboBox.h"
#include "MTabLayout.h"
#include "MText.h"
#include "Product.h"
#include "UpgradeButton.h"

namespace {

// The product's Run value as the test found it, put back at the end.
class RunValueKept
{
public:
    RunValueKept()
    {
        DWORD bytes = 0;
        // Asks for type and size without a buffer first; the second call fetches the data into a
        // buffer of that size. If the value is missing, m_data stays unset.
        if (RegGetValueW(HKEY_CURRENT_USER, kRunKeyPath, GetProductName(), RRF_RT_ANY, &m_type, nullptr, &bytes) ==
            ERROR_SUCCESS) {
            m_data.emplace(bytes);
            RegGetValueW(HKEY_CURRENT_USER, kRunKeyPath, GetProductName(), RRF_RT_ANY, &m_type, m_data->data(), &bytes);
        }
    }
    // Also runs when an ASSERT leaves the test early. Without a value at the start, the one the
    // test wrote is deleted.
    ~RunValueKept()
    {
        if (m_data)
            RegSetKeyValueW(HKEY_CURRENT_USER, kRunKeyPath, GetProductName(), m_type, m_data->data(),
                            static_cast<DWORD>(m_data->size()));
        else
            RegDeleteKeyValueW(HKEY_CURRENT_USER, kRunKeyPath, GetProductName());
    }
    RunValueKept(const RunValueKept&) = delete;
    RunValueKept& operator=(const RunValueKept&) = delete;

private:
    DWORD m_type = 0;
    // Unset means there was no value, which is different from a value with no bytes: that one is
    // held as an empty vector and written back.
    std::optional<std::vector<BYTE>> m_data;
};

class ConfigPagesTest : public ::testing::Test
{
protected:
    // The language is a global shared by all tests in the process. TearDown puts it back even
    // after a fatal failure in the test body.
    void SetUp() override { m_language = g_languageId; }
    void TearDown() override { g_languageId = m_language; }

    // A window object with both pages built, as InitUI builds them.
    void Build(KeyboardDlg& dlg)
    {
        // Both layouts are set before the build calls, which take no arguments and have only the
        // window object's members to go by.
        dlg.m_keyboardConfigLayout =
            static_cast<MTabLayout*>(dlg.CreateControl(L"MTabLayout", 52, CRect(), nullptr, FALSE, TRUE));
        dlg.m_mouseConfigLayout =
            static_cast<MTabLayout*>(dlg.CreateControl(L"MTabLayout", 504, CRect(), nullptr, FALSE, TRUE));
        dlg.BuildKeyboardConfigPage();
        dlg.BuildMouseConfigPage();
    }

    int m_language = 0;
};

TEST_F(ConfigPagesTest, TheLanguageChoiceShowsTheCurrentLanguageOnly)
{
    // Pairs of language id and expected item: 0 is Chinese, 1 is English, and -1 means nothing is
    // selected.
    const int cases[][2] = {{2052, 0}, {1033, 1}, {1031, -1}};
    for (const auto& [language, item] : cases) {
        // Set before the pages are built, because the selection is made then; each case therefore
        // gets a new window object.
        g_languageId = language;
        KeyboardDlg dlg;
        Build(dlg);
        for (MComboBox* combo : {dlg.m_keyboardConfig.language, dlg.m_mouseConfig.language}) {
            ASSERT_NE(combo, nullptr);
            EXPECT_EQ(combo->GetCurSel(), item) << language;
            // The two items keep their own names whichever language is current.
            EXPECT_EQ(combo->GetItemText(0), L"Chinese(简体中文)");
            EXPECT_EQ(combo->GetItemText(1), L"English");
        }
    }
}

TEST_F(ConfigPagesTest, TheAutostartBoxShowsWhetherTheRunValueExists)
{
    // Declared before the first change to the registry, so that it sees the value as it was, and
    // before the dialogs, so that it is destroyed after them.
    RunValueKept kept;
    // The result is ignored, as the value may well be missing already.
    RegDeleteKeyValueW(HKEY_CURRENT_USER, kRunKeyPath, GetProductName());
    {
        // The box takes its state while the page is built, so the change made after this block
        // needs a second dialog to show.
        KeyboardDlg dlg;
        Build(dlg);
        EXPECT_EQ(dlg.m_keyboardConfig.autostart->GetCheck(), 0);
        EXPECT_EQ(dlg.m_mouseConfig.autostart->GetCheck(), 0);
    }
    // Only its presence counts, whatever its type.
    const DWORD number = 1;
    ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, kRunKeyPath, GetProductName(), REG_DWORD, &number, sizeof(number)),
              ERROR_SUCCESS);
    KeyboardDlg dlg;
    Build(dlg);
    EXPECT_EQ(dlg.m_keyboardConfig.autostart->GetCheck(), 1);
    EXPECT_EQ(dlg.m_mouseConfig.autostart->GetCheck(), 1);
}

TEST_F(ConfigPagesTest, EachControlStandsWhereItsPagePutsItAndTheHiddenOnesNowhere)
{
    KeyboardDlg dlg;
    Build(dlg);
    // The same dialog is sized twice, so the second round also shows that edges following the
    // window are worked out anew: the panels end at 719, then at 799.
    for (const CRect client : {CRect(0, 0, 1200, 720), CRect(0, 0, 1300, 800)}) {
        const int h = client.bottom;
        dlg.SizeKeyboardConfigPage(client);
        dlg.SizeMouseConfigPage(client);
        const KeyboardDlg::ConfigPage& keyboard = dlg.m_keyboardConfig;
        const KeyboardDlg::ConfigPage& mouse = dlg.m_mouseConfig;
        EXPECT_EQ(keyboard.panel->GetRect(), CRect(60, 60, 320, h - 1));
        EXPECT_EQ(keyboard.languageLabel->GetRect(), CRect(80, 120, 180, 150));
        EXPECT_EQ(keyboard.language->GetRect(), CRect(80, 150, 300, 188));
        EXPECT_EQ(keyboard.autostart->GetRect(), CRect(80, 200, 300, 238));
        EXPECT_EQ(keyboard.factoryReset->GetRect(), CRect(80, 360, 300, 396));
        // The mouse panel is 10 wider than the keyboard one, and its language choice, autostart
        // box and reset button end 10 further right, at 310. The labels are alike.
        EXPECT_EQ(mouse.panel->GetRect(), CRect(60, 60, 330, h - 1));
        EXPECT_EQ(mouse.languageLabel->GetRect(), CRect(80, 120, 180, 150));
        EXPECT_EQ(mouse.language->GetRect(), CRect(80, 150, 310, 188));
        EXPECT_EQ(mouse.autostart->GetRect(), CRect(80, 200, 310, 238));
        EXPECT_EQ(mouse.factoryReset->GetRect(), CRect(80, 360, 310, 396));
        // Tied to the lower right corner: a client of 1200 x 720 gives (350, 450, 1199, 719), one
        // of 1300 x 800 gives (350, 530, 1299, 799).
        EXPECT_EQ(mouse.lowerPanel->GetRect(), CRect(350, h - 270, client.right - 1, h - 1));
        for (const KeyboardDlg::ConfigPage* page : {&keyboard, &mouse}) {
            // These controls exist on both pages, but sizing leaves their rectangles empty. The
            // casts give the list one common element type.
            for (MControl* hidden : {static_cast<MControl*>(page->resetKeys), static_cast<MControl*>(page->checkUpdate),
                                     static_cast<MControl*>(page->firmware)})
                EXPECT_TRUE(hidden->GetRect().IsRectEmpty()) << hidden->GetControlID();
        }
        EXPECT_TRUE(dlg.m_keyboardConfigLayout->GetControl(136)->GetRect().IsRectEmpty());
    }
    // The keyboard page's update buttons are upgrade buttons, the mouse
    // page's plain ones; only the keyboard page has the keyboard picture.
    EXPECT_NE(dynamic_cast<UpgradeButton*>(dlg.m_keyboardConfig.checkUpdate), nullptr);
    // Both pages use the same structure, so the field's type says nothing; only the dynamic_cast
    // tells which class was really created.
    EXPECT_NE(dynamic_cast<UpgradeButton*>(dlg.m_keyboardConfig.firmware), nullptr);
    EXPECT_EQ(dynamic_cast<UpgradeButton*>(dlg.m_mouseConfig.checkUpdate), nullptr);
    EXPECT_EQ(dynamic_cast<UpgradeButton*>(dlg.m_mouseConfig.firmware), nullptr);
    EXPECT_EQ(dlg.m_mouseConfig.panel->GetControlID(), 128u);
    EXPECT_EQ(dlg.m_mouseConfig.lowerPanel->GetControlID(), 611u);
    // Control 136 was found on the keyboard page above, where it merely has no place; here it must
    // not exist at all.
    EXPECT_EQ(dlg.m_mouseConfigLayout->GetControl(136), nullptr);
}

} // namespace

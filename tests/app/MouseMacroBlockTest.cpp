// The macro data block of a mouse button: the shortcuts' fixed sequences,
// the steps of recorded records, and the names the pages show for default
// macro and profile names made in the other language.

#include <gtest/gtest.h>

#include <vector>

#include "KeyboardDlg.h"
#include "LanguageText.h"
#include "MouseMacroBlock.h"

namespace {

// Copies the first `count` three-byte steps out of the block. Nothing checks `count` against the
// block's size, so it must be the number of steps that the encoder returned.
std::vector<unsigned char> Steps(const MouseMacroBlock& block, int count)
{
    return std::vector<unsigned char>(block.begin() + kMouseMacroFirstStep,
                                      block.begin() + kMouseMacroFirstStep + kMouseMacroStepBytes * count);
}

struct ShortcutCase
{
    int shortcut;
    // Three bytes a step: the key code, the delay's high byte with 0x80 added for a release, and
    // the delay's low byte. So 6, 0x80, 10 releases key 6 with a delay of 10.
    std::vector<unsigned char> steps;
};

class ShortcutSteps : public ::testing::TestWithParam<ShortcutCase> {};

TEST_P(ShortcutSteps, PressFromTheModifierOnAndReleaseInReverse)
{
    const ShortcutCase& c = GetParam();
    MouseMacroBlock block{};
    const int count = EncodeShortcutSteps(block, c.shortcut);
    // A wrong count ends the test here, before it is used to read steps from the block.
    ASSERT_EQ(count * 3, static_cast<int>(c.steps.size()));
    EXPECT_EQ(Steps(block, count), c.steps);
    // Nothing after the sequence.
    EXPECT_EQ(block[kMouseMacroFirstStep + 3 * count], 0);
}

// Shortcut 14 shows the nesting with three keys: 0xE2, 44 and 17 go down, then 17, 44 and 0xE2
// come up, six steps in 18 bytes.
INSTANTIATE_TEST_SUITE_P(
    Table, ShortcutSteps,
    ::testing::Values(
        ShortcutCase{2, {0xE0, 0, 10, 6, 0, 10, 6, 0x80, 10, 0xE0, 0x80, 10}},
        ShortcutCase{7, {0xE3, 0, 10, 8, 0, 10, 8, 0x80, 10, 0xE3, 0x80, 10}},
        ShortcutCase{10, {0xE2, 0, 10, 43, 0, 10, 43, 0x80, 10, 0xE2, 0x80, 10}},
        ShortcutCase{14, {0xE2, 0, 10, 44, 0, 10, 17, 0, 10, 17, 0x80, 10, 44, 0x80, 10, 0xE2, 0x80, 10}}));

TEST(ShortcutSteps, AValueOutsideOneToFifteenWritesNothing)
{
    for (int shortcut : {0, 16, -3}) {
        MouseMacroBlock block{};
        EXPECT_EQ(EncodeShortcutSteps(block, shortcut), 0);
        // The block started zeroed, so equality with a fresh one shows that no byte was written.
        EXPECT_EQ(block, MouseMacroBlock{});
    }
}

// The row is allocated with new; the tests free it by passing the whole list to DeleteRows.
MacroRecordRow* Record(int type, int vk, int delay)
{
    auto* row = new MacroRecordRow;
    row->type = type;
    row->value = vk;
    row->delay_time = delay;
    return row;
}

TEST(MouseMacroRecords, KeyStepsOnlyWithTheirDelaysKeptInRange)
{
    // The record of type 5 is no key step and is skipped, so four records give three steps.
    std::vector<MacroRecordRow*> records = {Record(2, 'A', 0), Record(5, 'B', 20), Record(3, 'A', 40000),
                                            Record(2, VK_LSHIFT, 0x1234)};
    MouseMacroBlock block{};
    EXPECT_EQ(EncodeMouseMacroRecords(block, records), 3);
    // A delay of 0 is raised to 1. 40000 is capped at 0x7FFF, which the release bit turns into
    // 0xFF, 0xFF. 0x1234 is stored high byte first.
    EXPECT_EQ(Steps(block, 3), (std::vector<unsigned char>{4, 0x00, 0x01, 4, 0xFF, 0xFF, 225, 0x12, 0x34}));
    DeleteRows(records);
}

TEST(MouseMacroRecords, AtMostTheStepsThatReachTheMouse)
{
    std::vector<MacroRecordRow*> records;
    // Types 2 and 3 alternate, so all 100 records are key steps and only the limit can cut them to
    // 70.
    for (int i = 0; i < 100; ++i)
        records.push_back(Record(2 + i % 2, 'A', 5));
    MouseMacroBlock block{};
    EXPECT_EQ(EncodeMouseMacroRecords(block, records), kMouseMacroMaxSteps);
    EXPECT_EQ(kMouseMacroMaxSteps, 70);
    EXPECT_EQ(block[kMouseMacroFirstStep + 3 * 70], 0);
    DeleteRows(records);
}

struct NameCase
{
    int language;
    const wchar_t* stored;
    const wchar_t* rest;  // shown after the prefix; null: shown as stored
};

TEST(DefaultNames, ANameMadeInTheOtherLanguageShowsTheCurrentPrefix)
{
    // The language is a global that outlives this test. The checks are EXPECTs, so a failed one
    // still reaches the line that restores it.
    const int saved = g_languageId;
    const NameCase macros[] = {{2052, L"Macro 2", L" 2"}, {1033, L"\u5B8F3", L"3"}, {1033, L"Macro 2", nullptr},
                               {2052, L"Mine", nullptr}};
    for (const NameCase& c : macros) {
        g_languageId = c.language;
        // The prefix is looked up after the language is switched, so it is the current language's.
        const CString expected = c.rest ? GetLanguageText(331, kDialogSection) + c.rest : CString(c.stored);
        EXPECT_EQ(KeyboardDlg::MacroDisplayName(c.stored), expected) << c.language;
    }
    const NameCase profiles[] = {{2052, L"Profile 7", L" 7"}, {1033, L"Profile 7", nullptr},
                                 {1033, L"\u914D\u7F6E\u65B9\u6848 2", L" 2"}};
    for (const NameCase& c : profiles) {
        g_languageId = c.language;
        const CString expected = c.rest ? GetLanguageText(65, kDialogSection) + c.rest : CString(c.stored);
        EXPECT_EQ(KeyboardDlg::ProfileDisplayName(c.stored), expected) << c.language;
    }
    g_languageId = saved;
}

} // namespace

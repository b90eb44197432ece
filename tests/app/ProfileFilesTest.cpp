// Profile and macro files: what an export writes reads back by import as the
// same rows, a macro that several keys play is written and made once, and a
// file with any value out of range is refused whole, nothing of it stored.

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <sstream>
#include <string>

#include "AppTestSupport.h"
#include "KeyboardDlg.h"
#include "ProfileFiles.h"
#include "StoredRows.h"
#include "Utf8Conversion.h"

namespace {

// Drives the export and import calls of KeyboardDlg against a settings database and a temporary
// folder, then reads the rows back to judge them. The round-trip tests store rows, export them to
// a file, import that file and compare what was stored with what came out. The refusal tests go
// the other way: small builders assemble XML text by hand, each table case spoils one part of it,
// and a parameterized test checks that the import fails and leaves the rows stored beforehand as
// they were. A last test imports the unspoiled text, so that a refusal can be put down to the
// spoiled part. Profile ids matter throughout: the fixture makes 1 and 2, so an imported keyboard
// profile is expected as 3.
std::string ReadBytes(const CString& path)
{
    std::ifstream in(WideToUtf8(path), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Binary mode keeps the \r\n of the hand-written headers as it is; text mode on Windows would turn
// it into \r\r\n. An existing file is replaced.
void WriteBytes(const CString& path, const std::string& bytes)
{
    std::ofstream out(WideToUtf8(path), std::ios::binary);
    out << bytes;
}

// The search resumes one character after the last match, so overlapping matches count too: "aa"
// occurs twice in "aaa". An empty text gives 0.
int Count(const std::string& text, const std::string& what)
{
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// Rows of Fn layer 0 only, since StoredKeyRows asks the database for no other layer.
std::vector<KeyMacroRow> KeyRows(int profile, bool mouse = false)
{
    return StoredKeyRows(profile, mouse);
}

std::vector<MacroRow> Macros()
{
    return StoredMacros();
}

std::vector<MacroRecordRow> Steps(int macro)
{
    return StoredSteps(macro);
}

// The count is what GetProfiles returns. The rows it allocates are not needed here but belong to
// the caller, so they are deleted before returning.
int ProfileCount()
{
    std::vector<ProfileRow*> rows;
    const int n = GetDeviceDataDB()->GetProfiles(rows);
    DeleteRows(rows);
    return n;
}

// The columns a file carries, for comparing rows of two profiles.
void ExpectSameFunctions(const std::vector<KeyMacroRow>& actual, const std::vector<KeyMacroRow>& expected)
{
    // A fatal failure leaves only this helper, not the calling test. It has to come before the
    // loop, which indexes both vectors by the size of expected.
    ASSERT_EQ(actual.size(), expected.size());
    // Rows are paired by position, so expected must be listed in database order. The profile
    // column is left out because the two sides come from different profiles.
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(actual[i].key_code, expected[i].key_code);
        EXPECT_EQ(actual[i].fn_layer, expected[i].fn_layer);
        EXPECT_EQ(actual[i].layout_value, expected[i].layout_value);
        EXPECT_EQ(actual[i].layout_desc, expected[i].layout_desc);
        EXPECT_EQ(actual[i].macro_type, expected[i].macro_type);
        EXPECT_EQ(actual[i].macro_value, expected[i].macro_value);
        EXPECT_EQ(actual[i].macro_value2, expected[i].macro_value2);
        EXPECT_EQ(actual[i].macro_value3, expected[i].macro_value3);
        EXPECT_EQ(actual[i].macro_desc, expected[i].macro_desc);
    }
}

// Google Test builds a new fixture for each test, so ids start over and no test sees the rows of
// another.
class ProfileFilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(settings.IsOpen());
        ProfileRow profile;
        profile.name = L"Profile 1";
        // The ids are asserted, not just assumed: the tests name profiles 1 and 2 directly and
        // expect the next one made to be 3.
        ASSERT_EQ(GetDeviceDataDB()->InsertProfile(profile), 1);
        profile.name = L"Profile 2";
        ASSERT_EQ(GetDeviceDataDB()->InsertProfile(profile), 2);
        dlg.m_profileId = 1;
    }

    // A macro with three steps and its options.
    int AddMacro(const wchar_t* name)
    {
        // Every option gets its own recognizable value, so that a column lost or swapped on the
        // way through a file shows up in the comparison.
        MacroRow macro;
        macro.name = name;
        macro.play_times = 7;
        macro.delay_type = 3;
        macro.delay_time = 250;
        macro.loop_type = 16;
        const int id = GetDeviceDataDB()->InsertMacro(macro);
        const int keys[] = {'A', VK_RETURN, 'A'};
        for (int i = 0; i < 3; ++i) {
            MacroRecordRow step;
            step.macro_id = id;
            // The steps come out as type 2 'A' after 300, type 2 Return after 200 and type 3 'A'
            // after 100. The differing delays reveal a changed order, and the middle description
            // holds the characters that XML must escape.
            step.type = i == 2 ? 3 : 2;
            step.record_index = i;
            step.value = keys[i];
            step.delay_time = 300 - 100 * i;
            step.desc = i == 1 ? L"Enter <&>" : L"A";
            GetDeviceDataDB()->InsertMacroRecord(step);
        }
        return id;
    }

    CString File(const wchar_t* name) { return files + name; }

    // Declared before dlg, so the settings are opened before the dialog is constructed and outlive
    // it when the fixture is destroyed.
    TestSettings settings;
    TempFolder files;
    KeyboardDlg dlg;
};

TEST_F(ProfileFilesTest, AKeyboardProfileReadsBackAsTheSameRowsWithItsMacroMadeOnce)
{
    const int macro = AddMacro(L"Macro 1");
    // One row for each kind of action that a keyboard file may carry, in rising key order to match
    // the database. Rows 3 and 8 play the same macro; row 1 is the one with a second value, 6,
    // set.
    const std::vector<KeyMacroRow> rows = {
        KeyRow(0x04, 2, 0x05, L"B"),          KeyRow(0x05, 2, 0x06, L"Shift+ Alt + C", 1, 6),
        KeyRow(0x06, 1, 1, L"Disabled"),       KeyRow(0x07, 3, macro, L"Macro 1"),
        KeyRow(0x08, 5, 2, L"Right \"click\""), KeyRow(0x09, 6, 3, L"Mute"),
        KeyRow(0x0A, 7, 15, L"Close"),         KeyRow(0x0B, 12, 501, L"high"),
        KeyRow(0x0C, 3, macro, L"Macro 1"),
    };
    for (const KeyMacroRow& row : rows)
        ASSERT_GT(GetDeviceDataDB()->SetKeyBinding(row), 0);
    ASSERT_TRUE(dlg.ExportProfileTo(1, L"Mine", false, File(L"p.xml")));
    const std::string text = ReadBytes(File(L"p.xml"));
    // With a start position of 0, rfind can match only at the very beginning, which makes this a
    // test of the prefix.
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n", 0), 0u);
    EXPECT_EQ(Count(text, "<macroinfo"), 1) << text;
    // Macro steps are item elements as well, so the first attribute is part of the search and only
    // the nine key rows are counted.
    EXPECT_EQ(Count(text, "<item fn_layer"), 9);
    // The export writes to a .part file beside the target; none may be left behind after success.
    EXPECT_EQ(GetFileAttributesW(File(L"p.xml.part")), INVALID_FILE_ATTRIBUTES);

    // The macro as the file names it no longer exists by that name: the
    // import makes it anew, once, and both keys play the new one.
    ASSERT_TRUE(GetDeviceDataDB()->RenameMacro(macro, L"Renamed"));
    ASSERT_TRUE(dlg.ImportProfileFrom(File(L"p.xml")));
    // The import makes a profile of its own and switches the dialog to it, leaving 1 and 2 in
    // place.
    EXPECT_EQ(dlg.m_profileId, 3);
    CString name;
    ASSERT_TRUE(GetDeviceDataDB()->GetProfileName(3, name));
    EXPECT_EQ(name, L"Mine");
    const std::vector<MacroRow> macros = Macros();
    // The renamed macro and the new one. A second copy for the second key would make this 3.
    ASSERT_EQ(macros.size(), 2u);
    const int made = macros[1].macro_id;
    EXPECT_EQ(macros[1].name, L"Macro 1");
    EXPECT_EQ(macros[1].play_times, 7);
    EXPECT_EQ(macros[1].delay_type, 3);
    EXPECT_EQ(macros[1].delay_time, 250);
    EXPECT_EQ(macros[1].loop_type, 16);
    const std::vector<MacroRecordRow> steps = Steps(made);
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[1].desc, L"Enter <&>");
    EXPECT_EQ(steps[1].value, VK_RETURN);
    EXPECT_EQ(steps[2].type, 3);
    EXPECT_EQ(steps[2].delay_time, 100);

    std::vector<KeyMacroRow> expected = rows;
    // The file holds the old macro id, which the import has to translate to the id of the macro it
    // made. These two rows are the only ones whose value may differ from the original.
    expected[3].macro_value = made;
    expected[8].macro_value = made;
    ExpectSameFunctions(KeyRows(3), expected);
}

TEST_F(ProfileFilesTest, AProfileWhoseMacroExistsByNameAndIdMakesNoMacro)
{
    // The macro keeps both its name and its id here, so the import finds it and lets the key play
    // the existing one.
    const int macro = AddMacro(L"Macro 1");
    GetDeviceDataDB()->SetKeyBinding(KeyRow(0x07, 3, macro, L"Macro 1"));
    ASSERT_TRUE(dlg.ExportProfileTo(1, L"Again", false, File(L"p.xml")));
    ASSERT_TRUE(dlg.ImportProfileFrom(File(L"p.xml")));
    EXPECT_EQ(Macros().size(), 1u);
    ASSERT_EQ(KeyRows(3).size(), 1u);
    EXPECT_EQ(KeyRows(3)[0].macro_value, macro);
}

TEST_F(ProfileFilesTest, AMouseProfileReadsBackIntoTheCurrentProfile)
{
    const int macro = AddMacro(L"Macro 1");
    std::vector<KeyMacroRow> rows = {
        KeyRow(208, 5, 209, L"Right"), KeyRow(209, 2, 0x04, L"A"), KeyRow(210, 3, macro, L"Macro 1"),
        KeyRow(211, 6, 240, L"Mail"),  KeyRow(212, 7, 3, L"Copy"),
    };
    for (const KeyMacroRow& row : rows)
        ASSERT_GT(GetDeviceDataDB()->SetMouseKeyBinding(row), 0);
    ASSERT_TRUE(dlg.ExportProfileTo(1, L"Mouse", true, File(L"m.xml")));
    // Moves the target away from the exported profile. With profile 1 still current, the original
    // rows would satisfy the comparison even if nothing were stored.
    dlg.m_profileId = 2;
    ASSERT_TRUE(dlg.ImportMouseProfileFrom(File(L"m.xml")));
    // Unlike a keyboard import, a mouse import adds no profile, and the macro still known by name
    // and id is not made again.
    EXPECT_EQ(ProfileCount(), 2);
    EXPECT_EQ(Macros().size(), 1u);
    ExpectSameFunctions(KeyRows(2, true), rows);
}

TEST_F(ProfileFilesTest, AMacroFileReadsBackAsTheSameMacroTwiceOver)
{
    const int macro = AddMacro(L"Macro <1>");
    ASSERT_TRUE(dlg.ExportMacroTo(macro, File(L"macro.xml")));
    const std::string text = ReadBytes(File(L"macro.xml"));
    // The macro itself has loop type 16, so the three matches are the attribute on its three
    // steps.
    EXPECT_EQ(Count(text, "looptype=\"0\""), 3) << text;
    EXPECT_NE(text.find("name=\"Macro &lt;1&gt;\""), std::string::npos) << text;
    // A macro file is imported as a new macro each time, even if one of the same name and content
    // exists. Two imports therefore leave three macros, the original at index 0.
    ASSERT_TRUE(dlg.ImportMacroFrom(File(L"macro.xml")));
    ASSERT_TRUE(dlg.ImportMacroFrom(File(L"macro.xml")));
    const std::vector<MacroRow> macros = Macros();
    ASSERT_EQ(macros.size(), 3u);
    for (int copy = 1; copy <= 2; ++copy) {
        SCOPED_TRACE(copy);
        EXPECT_EQ(macros[copy].name, L"Macro <1>");
        EXPECT_EQ(macros[copy].play_times, 7);
        EXPECT_EQ(macros[copy].loop_type, 16);
        const std::vector<MacroRecordRow> original = Steps(macro);
        const std::vector<MacroRecordRow> steps = Steps(macros[copy].macro_id);
        ASSERT_EQ(steps.size(), original.size());
        for (size_t i = 0; i < steps.size(); ++i) {
            EXPECT_EQ(steps[i].record_index, static_cast<int>(i));
            EXPECT_EQ(steps[i].type, original[i].type);
            EXPECT_EQ(steps[i].value, original[i].value);
            EXPECT_EQ(steps[i].delay_time, original[i].delay_time);
            EXPECT_EQ(steps[i].desc, original[i].desc);
        }
    }
}

TEST_F(ProfileFilesTest, AnExportThatCannotBeWrittenSaysSoAndKeepsTheOldFile)
{
    EXPECT_FALSE(dlg.ExportProfileTo(1, L"x", false, File(L"missing\\p.xml")));
    EXPECT_EQ(GetFileAttributesW(File(L"missing\\p.xml")), INVALID_FILE_ATTRIBUTES);

    WriteBytes(File(L"old.xml"), "old");
    // The file beside it is a folder: the write fails before the old file is touched.
    ASSERT_TRUE(CreateDirectoryW(File(L"old.xml.part"), nullptr));
    EXPECT_FALSE(dlg.ExportProfileTo(1, L"x", false, File(L"old.xml")));
    EXPECT_EQ(ReadBytes(File(L"old.xml")), "old");
    // With the folder gone the same export succeeds, which shows that the blocked .part file was
    // what made it fail.
    RemoveDirectoryW(File(L"old.xml.part"));
    EXPECT_TRUE(dlg.ExportProfileTo(1, L"x", false, File(L"old.xml")));
    EXPECT_NE(ReadBytes(File(L"old.xml")).find("<profileinfo name=\"x\""), std::string::npos);
}

// ---- files that are refused whole ----

struct BadFile
{
    // Also becomes the test's name, so it must stay unique after everything but letters and digits
    // is turned into an underscore.
    const char* what;
    // Picks the import to run. It is looked at before mouse, which counts only for profile files.
    bool macroFile;
    bool mouse;
    std::string text;
};

// The attributes go in as they are, without escaping, so callers pass finished name="value" pairs.
std::string Item(const std::string& attributes)
{
    return "<item " + attributes + "/>";
}

// Key, kind and value are strings so that a case can pass something that is no number, such as
// "abc" or "5x". The Fn layer and third value are fixed at 0; cases that spoil those spell out
// their item by hand.
std::string KeyItem(const std::string& key, const std::string& kind, const std::string& value,
                    const std::string& extra = "")
{
    return Item("fn_layer=\"0\" key_code=\"" + key + "\" layout_value=\"0\" layout_desc=\"\" macro_type=\"" + kind +
                "\" macro_value=\"" + value + "\" macro_value2=\"0\" macro_value3=\"0\" macro_desc=\"d\"" + extra);
}

// In a profile file the macroitems element sits inside macroinfo and the macro has an id.
// MacroFile below places macroitems beside macroinfo and gives no id.
std::string MacroInfo(const std::string& id, const std::string& options, const std::string& steps)
{
    return "<macroinfo name=\"M\" macro_id=\"" + id + "\" " + options + "><macroitems>" + steps +
           "</macroitems></macroinfo>";
}

const std::string kOptions = "times=\"1\" type=\"1\" looptype=\"0\" delaytime=\"0\"";
const std::string kStep = Item("desc=\"A\" type=\"2\" value=\"65\" delay_time=\"10\"");

// A profile file: a good key item and a macro played by it, with one part replaced.
std::string Profile(const std::string& items, const std::string& macros = MacroInfo("9", kOptions, kStep))
{
    // The first key item plays macro 9. A case that replaces the macros must still supply id 9, or
    // the file would be refused for the lost macro and not for the value under test.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<profile><profileinfo name=\"P\"/><keyitems>" +
           KeyItem("4", "3", "9") + items + "</keyitems>" + macros + "</profile>";
}

std::string MacroFile(const std::string& options, const std::string& steps)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<macro><macroinfo name=\"M\" " + options +
           "/><macroitems>" + steps + "</macroitems></macro>";
}

std::string Repeat(const std::string& text, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += text;
    return out;
}

std::vector<BadFile> BadFiles()
{
    // Most cases change a single value of an otherwise good file. The good macro before a bad step
    // catches an import that stores while it reads, as macro 9 would remain. The truncated texts
    // end inside a tag: 150 characters reach into the first key item, 90 into the options of
    // macroinfo.
    return {
        {"key code 0", false, false, Profile(KeyItem("0", "2", "5"))},
        {"key code 256", false, false, Profile(KeyItem("256", "2", "5"))},
        {"Fn layer 1", false, false, Profile(Item("fn_layer=\"1\" key_code=\"5\" layout_value=\"0\" macro_type=\"2\" "
                                                  "macro_value=\"5\" macro_value2=\"0\" macro_value3=\"0\""))},
        {"run a program", false, false, Profile(KeyItem("5", "8", "1"))},
        {"open a web page", false, false, Profile(KeyItem("5", "9", "1"))},
        {"type a text", false, false, Profile(KeyItem("5", "10", "1"))},
        {"switch profile", false, false, Profile(KeyItem("5", "11", "1"))},
        {"kind 4", false, false, Profile(KeyItem("5", "4", "1"))},
        {"key value 300", false, false, Profile(KeyItem("5", "2", "300"))},
        {"mouse button 4", false, false, Profile(KeyItem("5", "5", "4"))},
        {"shortcut 16", false, false, Profile(KeyItem("5", "7", "16"))},
        {"media 8", false, false, Profile(KeyItem("5", "6", "8"))},
        {"disabled with value 2", false, false, Profile(KeyItem("5", "1", "2"))},
        {"kind 12 below 500", false, false, Profile(KeyItem("5", "12", "40"))},
        {"third value", false, false, Profile(Item("fn_layer=\"0\" key_code=\"6\" layout_value=\"0\" macro_type=\"2\" "
                                                   "macro_value=\"5\" macro_value2=\"0\" macro_value3=\"1\""))},
        {"a macro of no file and no database", false, false, Profile(KeyItem("5", "3", "77"))},
        {"play count 0", false, false, Profile("", MacroInfo("9", "times=\"0\" type=\"1\" looptype=\"0\" delaytime=\"0\"", kStep))},
        {"play count 100", false, false, Profile("", MacroInfo("9", "times=\"100\" type=\"1\" looptype=\"0\" delaytime=\"0\"", kStep))},
        {"delay type 4", false, false, Profile("", MacroInfo("9", "times=\"1\" type=\"4\" looptype=\"0\" delaytime=\"0\"", kStep))},
        {"loop type 5", false, false, Profile("", MacroInfo("9", "times=\"1\" type=\"1\" looptype=\"5\" delaytime=\"0\"", kStep))},
        {"fixed delay -1", false, false, Profile("", MacroInfo("9", "times=\"1\" type=\"3\" looptype=\"0\" delaytime=\"-1\"", kStep))},
        {"step type 1", false, false, Profile("", MacroInfo("9", kOptions, Item("type=\"1\" value=\"65\" delay_time=\"0\"")))},
        {"step key 0", false, false, Profile("", MacroInfo("9", kOptions, Item("type=\"2\" value=\"0\" delay_time=\"0\"")))},
        {"step delay 40000", false, false, Profile("", MacroInfo("9", kOptions, Item("type=\"2\" value=\"65\" delay_time=\"40000\"")))},
        {"a good macro then a bad step", false, false,
         Profile("", MacroInfo("9", kOptions, kStep) + MacroInfo("8", kOptions, Item("type=\"9\" value=\"65\" delay_time=\"0\"")))},
        {"170 steps", false, false, Profile("", MacroInfo("9", kOptions, Repeat(kStep, 170)))},
        {"100000 steps", false, false, Profile("", MacroInfo("9", kOptions, Repeat(kStep, 100000)))},
        {"not a number", false, false, Profile(KeyItem("abc", "2", "5"))},
        {"a number with text after it", false, false, Profile(KeyItem("5x", "2", "5"))},
        {"missing key code", false, false, Profile(Item("fn_layer=\"0\" layout_value=\"0\" macro_type=\"2\" "
                                                        "macro_value=\"5\" macro_value2=\"0\" macro_value3=\"0\""))},
        {"missing play count", false, false, Profile("", "<macroinfo name=\"M\" macro_id=\"9\" type=\"1\" looptype=\"0\" delaytime=\"0\"/>")},
        {"missing profile name", false, false, "<profile><profileinfo/><keyitems/></profile>"},
        {"no profileinfo", false, false, "<profile><keyitems/></profile>"},
        {"truncated", false, false, Profile("").substr(0, 150)},
        {"another root", false, false, "<macro><macroinfo name=\"M\" " + kOptions + "/></macro>"},
        {"a keyboard value on the mouse", false, true, Profile(KeyItem("208", "5", "1"))},
        {"kind 12 on the mouse", false, true, Profile(KeyItem("208", "12", "500"))},
        {"a disabled mouse button", false, true, Profile(KeyItem("208", "1", "1"))},
        {"macro: play count 0", true, false, MacroFile("times=\"0\" type=\"1\" looptype=\"0\" delaytime=\"0\"", kStep)},
        {"macro: step type 4", true, false, MacroFile(kOptions, kStep + Item("desc=\"\" type=\"4\" value=\"65\" delay_time=\"0\""))},
        {"macro: missing step value", true, false, MacroFile(kOptions, Item("desc=\"\" type=\"2\" delay_time=\"0\""))},
        {"macro: 170 steps", true, false, MacroFile(kOptions, Repeat(kStep, 170))},
        {"macro: no macroinfo", true, false, "<macro><macroitems>" + kStep + "</macroitems></macro>"},
        {"macro: truncated", true, false, MacroFile(kOptions, kStep).substr(0, 90)},
        {"macro: a profile file", true, false, Profile("")},
    };
}

class ProfileFilesRefused : public ProfileFilesTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(ProfileFilesRefused, NothingOfTheFileIsStored)
{
    const BadFile& bad = GetParam();
    // One macro, one keyboard row and one mouse row stand as witnesses. The mouse row uses key
    // 208, the same key that the bad mouse files try to bind.
    const int macro = AddMacro(L"Kept");
    GetDeviceDataDB()->SetKeyBinding(KeyRow(0x04, 2, 0x05, L"B"));
    GetDeviceDataDB()->SetMouseKeyBinding(KeyRow(208, 5, 209, L"Right"));
    WriteBytes(File(L"bad.xml"), bad.text);

    const bool imported = bad.macroFile ? dlg.ImportMacroFrom(File(L"bad.xml"))
                          : bad.mouse   ? dlg.ImportMouseProfileFrom(File(L"bad.xml"))
                                        : dlg.ImportProfileFrom(File(L"bad.xml"));
    EXPECT_FALSE(imported);
    EXPECT_EQ(ProfileCount(), 2);
    ASSERT_EQ(Macros().size(), 1u);
    EXPECT_EQ(Steps(macro).size(), 3u);
    EXPECT_EQ(KeyRows(1).size(), 1u);
    ASSERT_EQ(KeyRows(1, true).size(), 1u);
    // Still the stored 209; a partly applied mouse file would have overwritten it.
    EXPECT_EQ(KeyRows(1, true)[0].macro_value, 209);
    EXPECT_EQ(dlg.m_profileId, 1);
}

INSTANTIATE_TEST_SUITE_P(Table, ProfileFilesRefused, ::testing::ValuesIn(BadFiles()),
                         [](const ::testing::TestParamInfo<BadFile>& info) {
                             // Google Test accepts only letters, digits and underscores here, so
                             // "key code 0" becomes key_code_0. The cast is needed because isalnum
                             // is undefined for negative char values.
                             std::string name;
                             for (const char* c = info.param.what; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

// The good file that the table's cases are made from imports.
TEST_F(ProfileFilesTest, TheTablesGoodFilesImport)
{
    WriteBytes(File(L"good.xml"), Profile(KeyItem("5", "2", "6")));
    ASSERT_TRUE(dlg.ImportProfileFrom(File(L"good.xml")));
    // The built-in item for key 4 and the added one for key 5.
    ASSERT_EQ(KeyRows(3).size(), 2u);
    // The file says macro 9, but the row must hold the id that the database gave to the macro just
    // made.
    EXPECT_EQ(KeyRows(3)[0].macro_value, Macros().back().macro_id);
    // Exactly the permitted number of steps, to show that the limit itself is still accepted.
    WriteBytes(File(L"good-macro.xml"), MacroFile(kOptions, Repeat(kStep, ProfileFiles::kMaxMacroSteps)));
    ASSERT_TRUE(dlg.ImportMacroFrom(File(L"good-macro.xml")));
    EXPECT_EQ(Steps(Macros().back().macro_id).size(), static_cast<size_t>(ProfileFiles::kMaxMacroSteps));
}

} // namespace

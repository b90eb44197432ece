// Profile and macro files made by another program: the host test
// xml_files.sh writes them with Python's xml.etree in UTF-8 and in UTF-16
// into the folder named by PELKOR_XML_FILES, runs these tests, and then
// checks the files that they export with xmllint. Without the folder they
// are skipped.

#include <gtest/gtest.h>

#include <cstdlib>

#include "AppTestSupport.h"
#include "KeyboardDlg.h"
#include "StoredRows.h"

namespace {

class ProfileFilesHost : public ::testing::TestWithParam<const wchar_t*>
{
protected:
    void SetUp() override
    {
        const wchar_t* folder = _wgetenv(L"PELKOR_XML_FILES");
        if (!folder || !*folder)
            GTEST_SKIP() << "run by xml_files.sh";
        m_folder = folder;
        if (m_folder.Right(1) != L"\\")
            m_folder += L"\\";
        ASSERT_TRUE(settings.IsOpen());
        ProfileRow profile;
        profile.name = L"Current";
        ASSERT_EQ(GetDeviceDataDB()->InsertProfile(profile), 1);
        dlg.m_profileId = 1;
    }

    CString File(const wchar_t* name, const wchar_t* encoding)
    {
        CString path;
        path.Format(L"%s%s-%s.xml", m_folder.GetString(), name, encoding);
        return path;
    }

    CString m_folder;
    TestSettings settings;
    KeyboardDlg dlg;
};

// The files hold: profile "Spiel ü" with key A -> B (kind 2), key B playing
// file macro 41 and key C shortcut 3; macro "Makro ü <1>" played 2 times with
// fixed delays of 20 ms, looping 16, its steps A down (30 ms), A up (0 ms).
TEST_P(ProfileFilesHost, AProfileFileImportsAndExportsAgain)
{
    ASSERT_TRUE(dlg.ImportProfileFrom(File(L"profile", GetParam())));
    EXPECT_EQ(dlg.m_profileId, 2);
    CString name;
    GetDeviceDataDB()->GetProfileName(2, name);
    EXPECT_EQ(name, L"Spiel \x00FC");
    const auto rows = StoredKeyRows(2);
    ASSERT_EQ(rows.size(), 3u);
    std::vector<MacroRow*> macros;
    GetDeviceDataDB()->GetMacros(macros);
    ASSERT_EQ(macros.size(), 1u);
    EXPECT_EQ(macros[0]->name, L"Makro \x00FC <1>");
    EXPECT_EQ(macros[0]->play_times, 2);
    EXPECT_EQ(macros[0]->delay_type, 3);
    EXPECT_EQ(macros[0]->delay_time, 20);
    EXPECT_EQ(macros[0]->loop_type, 16);
    const int macro = macros[0]->macro_id;
    DeleteRows(macros);
    EXPECT_EQ(rows[0].key_code, 4);
    EXPECT_EQ(rows[0].macro_value, 5);
    EXPECT_EQ(rows[0].macro_desc, L"B");
    EXPECT_EQ(rows[1].macro_type, 3);
    EXPECT_EQ(rows[1].macro_value, macro);
    EXPECT_EQ(rows[2].macro_value, 3);
    std::vector<MacroRecordRow*> steps;
    GetDeviceDataDB()->GetMacroRecords(macro, steps);
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0]->delay_time, 30);
    EXPECT_EQ(steps[1]->type, 3);
    EXPECT_EQ(steps[1]->desc, L"A \x00FC");
    DeleteRows(steps);

    // The mouse page takes the same file into its current profile (the one
    // just imported).
    ASSERT_TRUE(dlg.ImportMouseProfileFrom(File(L"profile", GetParam())));
    EXPECT_EQ(StoredKeyRows(dlg.m_profileId, true).size(), 3u);

    ASSERT_TRUE(dlg.ExportProfileTo(2, name, false, File(L"exported-profile", GetParam())));
    ASSERT_TRUE(dlg.ExportMacroTo(macro, File(L"exported-macro", GetParam())));
}

TEST_P(ProfileFilesHost, AMacroFileImports)
{
    ASSERT_TRUE(dlg.ImportMacroFrom(File(L"macro", GetParam())));
    std::vector<MacroRow*> macros;
    GetDeviceDataDB()->GetMacros(macros);
    ASSERT_EQ(macros.size(), 1u);
    EXPECT_EQ(macros[0]->name, L"Makro \x00FC <1>");
    std::vector<MacroRecordRow*> steps;
    GetDeviceDataDB()->GetMacroRecords(macros[0]->macro_id, steps);
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0]->value, 65);
    EXPECT_EQ(steps[0]->record_index, 0);
    EXPECT_EQ(steps[1]->record_index, 1);
    DeleteRows(steps);
    DeleteRows(macros);
}

INSTANTIATE_TEST_SUITE_P(Encodings, ProfileFilesHost, ::testing::Values(L"utf8", L"utf16"),
                         [](const ::testing::TestParamInfo<const wchar_t*>& info) {
                             return std::wstring(info.param) == L"utf8" ? std::string("Utf8") : std::string("Utf16");
                         });

} // namespace

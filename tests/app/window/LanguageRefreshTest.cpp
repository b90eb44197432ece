// The language refresh of the mouse tab set on the whole main window: every
// text that it names comes from the language now chosen, the page title
// follows the tab item shown, and the DPI title names the chosen stage's
// value only for the stages that have one.

#include <gtest/gtest.h>

#include <string>

#include "AppFolders.h"
#include "CCheckButton.h"
#include "CImageButton.h"
#include "DPIControl.h"
#include "LanguageText.h"
#include "MTabCtrl.h"
#include "MText.h"
#include "Product.h"
#include "ProductRegistry.h"
#include "app/MainWindowTestSupport.h"
#include "zemu/window/ZemuTestWindow.h"

namespace {

using zemutest::PumpUntil;

// Both language files with "E<id>" and "Z<id>" for every id that the
// refresh of the mouse tab set reads; the files that were there come back.
class MarkedLanguageFiles
{
public:
    // The old contents are read before each file is overwritten, and the global language is saved
    // before it is set to 1033. A window created while this object lives therefore starts with the
    // "E" texts.
    MarkedLanguageFiles()
    {
        m_folder = GetAppDirectory() + L"language";
        // CreateDirectoryW returns zero when the folder already exists, so m_made is true only for
        // a folder created here, and only such a folder is removed at the end.
        m_made = CreateDirectoryW(m_folder, nullptr) != 0;
        for (int language : {1033, 2052}) {
            Keep(language);
            // The byte order mark has to be part of the string, because Write puts the UTF-16
            // units into the file as they are.
            std::wstring texts = L"\xFEFF[KB.DIALOG]\r\n";
            for (int id : {3, 5, 50, 51, 52, 53, 56, 60, 61, 150, 151, 152, 153, 156, 157, 171, 172, 800, 802, 806,
                           807, 808, 809, 810, 811})
                texts += std::to_wstring(id) + L"=" + (language == 1033 ? L"E" : L"Z") + std::to_wstring(id) + L"\r\n";
            Write(Path(language), texts);
        }
        m_language = g_languageId;
        g_languageId = 1033;
    }
    ~MarkedLanguageFiles()
    {
        g_languageId = m_language;
        // A file that was kept is written back after the marked one is deleted. The folder comes
        // last, since RemoveDirectoryW succeeds only on an empty one.
        for (int language : {1033, 2052}) {
            DeleteFileW(Path(language));
            if (!m_kept[language == 1033].empty())
                Write(Path(language), m_kept[language == 1033]);
        }
        if (m_made)
            RemoveDirectoryW(m_folder);
    }
    MarkedLanguageFiles(const MarkedLanguageFiles&) = delete;
    MarkedLanguageFiles& operator=(const MarkedLanguageFiles&) = delete;

    // The text the files hold for an id: Marked(1033, 806) gives "E806" and Marked(2052, 806)
    // gives "Z806".
    static CString Marked(int language, int id)
    {
        CString text;
        text.Format(L"%c%d", language == 1033 ? L'E' : L'Z', id);
        return text;
    }

private:
    CString Path(int language) const
    {
        CString path;
        path.Format(L"%s\\%d.lan", m_folder.GetString(), language);
        return path;
    }
    // A file that can't be opened leaves its entry empty, which the destructor takes as nothing to
    // restore. The size is halved because wchar_t has two bytes on Windows; a byte order mark
    // stays in the kept text.
    void Keep(int language)
    {
        HANDLE file = CreateFileW(Path(language), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return;
        std::wstring& kept = m_kept[language == 1033];
        kept.resize(GetFileSize(file, nullptr) / sizeof(wchar_t));
        DWORD read = 0;
        ReadFile(file, kept.data(), static_cast<DWORD>(kept.size() * sizeof(wchar_t)), &read, nullptr);
        CloseHandle(file);
    }
    static void Write(const CString& path, const std::wstring& text)
    {
        HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        WriteFile(file, text.data(), static_cast<DWORD>(text.size() * sizeof(wchar_t)), &written, nullptr);
        CloseHandle(file);
    }

    CString m_folder;
    bool m_made = false;
    // Indexed by language == 1033: entry 1 is for 1033, entry 0 for 2052.
    std::wstring m_kept[2];
    int m_language = 0;
};

// The marked files are a member, so they are in place before SetUp creates the window and are put
// back only after TearDown has destroyed it.
class LanguageRefreshTest : public ::testing::Test, public MainWindowDevices
{
protected:
    LanguageRefreshTest() : MainWindowDevices(false) {}

    void SetUp() override
    {
        ASSERT_TRUE(dlg.Create(nullptr, GetProductName(), 0x96000000, 0,
                               CRect(0, 0, KeyboardDlg::kWidth, KeyboardDlg::kHeight)));
        // Messages are pumped until no job is left, for at most ten seconds, so the tests start
        // from a settled window.
        ASSERT_TRUE(PumpUntil([&] { return Jobs().empty(); }, 10000));
    }
    void TearDown() override { dlg.DestroyWindow(); }

    // The refresh in a language, as the language combo runs it.
    void RefreshIn(int language)
    {
        g_languageId = language;
        dlg.RefreshLanguageTexts();
    }

    MarkedLanguageFiles files;
};

TEST_F(LanguageRefreshTest, EveryTextOfTheFrameTabsAndSettingsPageComesFromTheNewLanguage)
{
    // 2052 comes first because the window was created in 1033; each pass is then a real change of
    // language.
    for (int language : {2052, 1033}) {
        SCOPED_TRACE(language);
        RefreshIn(language);
        auto marked = [language](int id) { return MarkedLanguageFiles::Marked(language, id); };

        ASSERT_NE(dlg.m_mouseTabs, nullptr);
        // Pairs of tab item id and text id, in tab order.
        const int tabTexts[][2] = {{0, 50}, {6, 51}, {7, 52}, {8, 800}, {10, 56}};
        ASSERT_EQ(dlg.m_mouseTabs->GetItemCount(), 5);
        for (int i = 0; i < dlg.m_mouseTabs->GetItemCount(); ++i) {
            EXPECT_EQ(dlg.m_mouseTabs->GetItemID(i), tabTexts[i][0]);
            EXPECT_EQ(dlg.m_mouseTabs->GetItemInfo(i)->text, marked(tabTexts[i][1])) << "tab " << i;
        }

        EXPECT_STREQ(dlg.m_minimizeButton->GetTooltip(), marked(3).GetString());
        EXPECT_STREQ(dlg.m_websiteButton->GetTooltip(), marked(5).GetString());
        // The expected tooltip depends on the stored exit mode, so the check holds for whichever
        // value the registry has.
        EXPECT_STREQ(dlg.m_closeButton->GetTooltip(), marked(GetRegistryInt(L"exit_mode") == 2 ? 172 : 171).GetString());
        EXPECT_EQ(dlg.m_homeTitle->GetTitle(), marked(61));

        const KeyboardDlg::ConfigPage& page = dlg.m_mouseConfig;
        EXPECT_EQ(page.languageLabel->GetTitle(), marked(150));
        EXPECT_EQ(page.autostart->GetTitle(), marked(151));
        EXPECT_EQ(page.resetKeys->GetTitle(), marked(152));
        EXPECT_EQ(page.factoryReset->GetTitle(), marked(153));
        EXPECT_EQ(page.checkUpdate->GetTitle(), marked(156));
        EXPECT_EQ(page.firmware->GetTitle(), marked(157));
    }
}

TEST_F(LanguageRefreshTest, ThePageTitleFollowsTheTabItemShown)
{
    dlg.m_pageTitle->SetTitle(L"before");
    dlg.m_mouseTabs->SetSelectItem(3);  // item 8, the DPI page
    RefreshIn(2052);
    EXPECT_EQ(dlg.m_pageTitle->GetTitle(), L"Z800");
    dlg.m_mouseTabs->SetSelectItem(4);  // item 10, the settings
    RefreshIn(1033);
    EXPECT_EQ(dlg.m_pageTitle->GetTitle(), L"E56");
    // The first tab has item id 0 and a text of its own, yet the page title is expected to become
    // empty.
    dlg.m_mouseTabs->SetSelectItem(0);
    RefreshIn(2052);
    EXPECT_EQ(dlg.m_pageTitle->GetTitle(), L"");
}

TEST_F(LanguageRefreshTest, TheDpiTitleNamesTheChosenStagesValueInTheNewLanguage)
{
    DPIControl* third = dlg.m_dpiStages[2];
    third->SetDPIValue(1600);
    // Stage buttons count up from 544: 546 is index 2, the third stage, and 550 is index 6, the
    // seventh.
    dlg.m_selectedDpiButton = 546;
    RefreshIn(2052);
    EXPECT_EQ(dlg.m_dpiCaption->GetTitle(), L"Z806   1600");
    RefreshIn(1033);
    EXPECT_EQ(dlg.m_dpiCaption->GetTitle(), L"E806   1600");

    // The seventh stage, and any id that is no stage, leave the title.
    dlg.m_dpiStages[6]->SetDPIValue(400);
    // 543 lies just below the first stage's button. The refresh runs in 2052, so the English title
    // with 1600 can remain only if the refresh didn't write it; a wrong write would show "Z806" or
    // 400.
    for (int selected : {550, 543, 0}) {
        dlg.m_selectedDpiButton = selected;
        RefreshIn(2052);
        EXPECT_EQ(dlg.m_dpiCaption->GetTitle(), L"E806   1600") << selected;
    }
    // The DPI page's other texts change all the same.
    for (UINT id : {524u, 529u, 532u, 533u, 536u, 537u}) {
        auto* text = dynamic_cast<MControlFont*>(dlg.GetControl(id));
        ASSERT_NE(text, nullptr) << id;
        EXPECT_EQ(text->GetTitle().Left(1), L"Z") << id;
    }
}

} // namespace

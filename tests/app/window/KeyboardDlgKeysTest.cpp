// The keyboard key page's handlers on a simulated keyboard below type 200,
// with the picture (64) and the function picker (66) that the page would
// hold: every kind of assignment stored per profile and sent by job 6 byte
// for byte, the key tips, the limits of the two tables and the Fn key, the
// key menu's commands with the custom key dialog, and the profiles.

#include <gtest/gtest.h>

#include <windows.h>
#include <commdlg.h>
#include <dlgs.h>

#include <atomic>
#include <thread>

#include "AppFolders.h"
#include "CustomKeyDlg.h"
#include "DListBox.h"
#include "KeyFuncControl.h"
#include "KeyboardCtrl.h"
#include "KeyboardDlg.h"
#include "LanguageText.h"
#include "TestLanguageFiles.h"
#include "MPanel.h"
#include "WaitFor.h"
#include "WindowPresser.h"
#include "app/StoredRows.h"
#include "app/AppTestSupport.h"
#include "storage/TempFolder.h"

namespace {

using Bytes = std::vector<unsigned char>;

// The message box's one OK button, and the custom key dialog's Apply.
constexpr int kMessageOkX = 190, kMessageOkY = 175;
constexpr int kApplyX = 560, kApplyY = 335;

// The picture: 40 x 40 keys side by side from the left, in a control at
// (100, 50); and the picker at (10, 300).
const CRect kPicture(100, 50, 700, 150);
const CRect kPicker(10, 300, 920, 550);
constexpr int kKeys[] = {0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 175};

CPoint KeyCentre(int i)
{
    // The picture (600 x 100) fills the control.
    return CPoint(kPicture.left + 20 + 50 * i, kPicture.top + 40);
}

// The picker's cells of F2 and F3.
const CPoint kF2(kPicker.left + 135, kPicker.top + 52);
const CPoint kF3(kPicker.left + 174, kPicker.top + 52);

class KeyboardDlgKeysTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(settings.IsOpen());
        dlg.m_deviceIndex = keyboard.Index();
        dlg.m_deviceConnected = true;
        dlg.m_deviceType = 100;
        dlg.m_profileId = 1;
        // The key page that holds them, as a page layout holds its controls.
        page = static_cast<MPanel*>(dlg.CreateControl(L"MTabLayout", 49, CRect(0, 0, 1200, 720), nullptr, TRUE, TRUE));
        ASSERT_TRUE(page);
        picture = static_cast<KeyboardCtrl*>(page->CreateControl(L"KeyboardCtrl", 64, kPicture, nullptr, TRUE, TRUE));
        picker = static_cast<KeyFuncControl*>(page->CreateControl(L"KeyFuncControl", 66, kPicker, nullptr, TRUE, TRUE));
        ASSERT_TRUE(picture && picker);
        picture->SetWidthAndHeight(kPicture.Width(), kPicture.Height());
        for (size_t i = 0; i < std::size(kKeys); ++i)
            picture->AddKeyItem(L"k", L"key", kKeys[i], CRect(50 * static_cast<int>(i), 20, 50 * static_cast<int>(i) + 40, 60),
                                CString());
        picker->InitItemInfo();
        ASSERT_TRUE(dlg.StartThread(KeyboardDlg::kWorkerPeriodMs));
    }
    void TearDown() override { dlg.StopThread(5000); }

    void Click(CPoint pt, bool right = false)
    {
        picture->OnMouseMove(0, pt);
        if (right) {
            picture->OnRButtonDown(MK_RBUTTON, pt);
            picture->OnRButtonUp(0, pt);
        } else {
            picture->OnLButtonDown(MK_LBUTTON, pt);
            picture->OnLButtonUp(0, pt);
        }
    }
    // The picture's and the picker's notifications reach the handlers
    // through the page and the window's dispatch.
    void ClickKey(int i) { Click(KeyCentre(i)); }
    void Pick(CPoint cell)
    {
        picker->OnMouseMove(0, cell);
        picker->OnLButtonDown(MK_LBUTTON, cell);
        picker->OnLButtonUp(0, cell);
    }
    const KEY_INFO& Key(int i) { return *picture->GetKeyItems().at(static_cast<size_t>(i)); }
    std::vector<KeyMacroRow> Rows(int profile = 1) { return StoredKeyRows(profile); }
    // The key table block that job 6 sent last: report id 0, then eight
    // entries of 07 99 and six table bytes.
    Bytes LastKeyBlock()
    {
        const auto reports = keyboard.Reports();
        if (reports.size() < 2)
            return {};
        return reports[reports.size() - 2].bytes;
    }
    // Each upload is 21 feature reports, each followed by its read-back.
    size_t Uploads()
    {
        size_t starts = 0;
        for (const SimReport& report : keyboard.Reports())
            starts += report.bytes.size() > 4 && report.bytes[0] == 0x07 && report.bytes[1] == 0x01 &&
                      report.bytes[2] == 0x23;
        return starts;
    }

    TestLanguageFiles texts;
    TestKeyboard keyboard;
    TestSettings settings;
    KeyboardDlg dlg;
    MPanel* page = nullptr;
    KeyboardCtrl* picture = nullptr;
    KeyFuncControl* picker = nullptr;
};

Bytes KeyBlockReport(const Bytes& keys, const Bytes& values)
{
    Bytes table(48, 0);
    std::copy(keys.begin(), keys.end(), table.begin());
    std::copy(values.begin(), values.end(), table.begin() + 12);
    Bytes report = {0};
    for (int j = 0; j < 8; ++j) {
        report.insert(report.end(), {0x07, 0x99});
        report.insert(report.end(), table.begin() + 6 * j, table.begin() + 6 * j + 6);
    }
    report.resize(64);
    return report;
}

TEST_F(KeyboardDlgKeysTest, APickerFunctionIsStoredShownAndSent)
{
    ClickKey(0);
    EXPECT_EQ(dlg.m_keyCode, 0x04);
    Pick(kF2);
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].key_code, 0x04);
    EXPECT_EQ(rows[0].macro_type, 2);
    EXPECT_EQ(rows[0].macro_value, 0x3B);
    EXPECT_EQ(rows[0].macro_desc, L"F2");
    EXPECT_EQ(Key(0).check, 1);
    EXPECT_EQ(Key(0).tip1, L"Keyboard key");
    EXPECT_EQ(Key(0).tip2, L"F2");
    EXPECT_EQ(picker->GetCheckItem(), 20);
    // Job 6 ran while the handler waited: the key table names A -> F2.
    ASSERT_EQ(Uploads(), 1u);
    EXPECT_EQ(LastKeyBlock(), KeyBlockReport({0x04}, {0x3B}));

    // Clicking the key again marks its function in the picker.
    picker->SetItemCheckByItemData(0, 0, 0);
    ClickKey(1);
    EXPECT_EQ(picker->GetCheckItem(), -1);
    ClickKey(0);
    EXPECT_EQ(picker->GetCheckItem(), 20);
}

TEST_F(KeyboardDlgKeysTest, TheKeyMenusCommandsStoreEveryKindAndSendIt)
{
    const int macro = settings.AddMacro(2, {{2, 'K', 5}, {3, 'K', 0}});
    GetDeviceDataDB()->RenameMacro(macro, L"Macro 7");
    // Disable key 0; key 1 a mouse button, key 2 a macro, key 3 a shortcut:
    // the dialog applies its first entry.
    ClickKey(0);
    EXPECT_EQ(dlg.OpenCustomKeyDlg(0, 607), 1);
    {
        WindowPresser apply(L"CustomKeyDlg", kApplyX, kApplyY);
        ClickKey(1);
        EXPECT_EQ(dlg.OpenCustomKeyDlg(0, 610), 1);
        ClickKey(2);
        EXPECT_EQ(dlg.OpenCustomKeyDlg(0, 608), 1);
        ClickKey(3);
        EXPECT_EQ(dlg.OpenCustomKeyDlg(0, 609), 1);
        EXPECT_EQ(apply.Presses(), 3);
    }
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].macro_type, 1);
    EXPECT_EQ(rows[0].macro_desc, L"Disabled");
    EXPECT_EQ(rows[1].macro_type, 5);
    EXPECT_EQ(rows[1].macro_value, 1);
    EXPECT_EQ(rows[1].macro_desc, L"Left click");
    EXPECT_EQ(rows[2].macro_type, 3);
    EXPECT_EQ(rows[2].macro_value, macro);
    EXPECT_EQ(rows[2].macro_desc, L"Macro 7");
    EXPECT_EQ(rows[3].macro_type, 7);
    EXPECT_EQ(rows[3].macro_value, 1);
    // The tips: a disabled key has no second line; the shortcut names text 701.
    EXPECT_EQ(Key(0).tip1, L"Disabled");
    EXPECT_TRUE(Key(0).tip2.IsEmpty());
    EXPECT_EQ(Key(1).tip2, L"Left click");
    EXPECT_EQ(Key(2).tip1, L"Macro");
    EXPECT_EQ(Key(3).tip2, L"Select all");

    // Four uploads; the last one's key table holds the disabled key and the
    // mouse button, its macro table the macro and then the shortcut.
    ASSERT_EQ(Uploads(), 4u);
    EXPECT_EQ(LastKeyBlock(), KeyBlockReport({0x04, 0x05}, {0x01, 0x01}));
    const auto reports = keyboard.Reports();
    const Bytes& firstMacroBlock = reports[reports.size() - 20].bytes;
    EXPECT_EQ(Bytes(firstMacroBlock.begin(), firstMacroBlock.begin() + 9),
              (Bytes{0x00, 0x07, 0x88, 0x00, 0x00, 0x06, 0x02, 0x0E, 0x05}));

    // Restoring the default deletes the row, clears the tip and still sends.
    ClickKey(1);
    EXPECT_EQ(dlg.OpenCustomKeyDlg(0, 606), 1);
    EXPECT_EQ(Rows().size(), 3u);
    EXPECT_EQ(Key(1).check, 0);
    EXPECT_TRUE(Key(1).tip1.IsEmpty());
    ASSERT_EQ(Uploads(), 5u);
    EXPECT_EQ(LastKeyBlock(), KeyBlockReport({0x04}, {0x01}));
}

TEST_F(KeyboardDlgKeysTest, AClosedDialogChangesNothingAndSendsNothing)
{
    ClickKey(1);
    {
        // The close button at (r - 40, 15, r - 20, 35).
        WindowPresser close(L"CustomKeyDlg", 630, 25);
        EXPECT_EQ(dlg.OpenCustomKeyDlg(0, 610), 1);
    }
    EXPECT_TRUE(Rows().empty());
    EXPECT_EQ(Uploads(), 0u);
}

TEST_F(KeyboardDlgKeysTest, TheThirteenthEntryOfATableIsRefusedWithItsMessage)
{
    // Twelve key-table entries of different kinds fill the key table.
    const int kinds[] = {1, 2, 5, 6, 12, 2, 2, 2, 2, 2, 2, 2};
    for (int i = 0; i < 12; ++i)
        settings.Assign(0x10 + i, kinds[i], kinds[i] == 12 ? 500 : 1);
    ClickKey(0);
    {
        WindowPresser ok(L"MessageBox", kMessageOkX, kMessageOkY);
        EXPECT_EQ(dlg.OnKeyFunctionSelected(), 0);
        EXPECT_EQ(dlg.OpenCustomKeyDlg(0, 610), 0);  // a mouse button takes a key-table entry
        EXPECT_EQ(dlg.OpenCustomKeyDlg(0, 607), 0);
        EXPECT_EQ(ok.Presses(), 3);
    }
    EXPECT_EQ(Rows().size(), 12u);
    EXPECT_EQ(Uploads(), 0u);

    // Macros and shortcuts count apart: twelve of them refuse a thirteenth.
    for (int i = 0; i < 12; ++i)
        settings.Assign(0x30 + i, i % 2 ? 3 : 7, 1);
    {
        WindowPresser ok(L"MessageBox", kMessageOkX, kMessageOkY);
        EXPECT_EQ(dlg.OpenCustomKeyDlg(0, 608), 0);
        EXPECT_EQ(dlg.OpenCustomKeyDlg(0, 609), 0);
        EXPECT_EQ(ok.Presses(), 2);
    }
    EXPECT_EQ(Rows().size(), 24u);
}

TEST_F(KeyboardDlgKeysTest, TheFnKeyCannotBeAssigned)
{
    WindowPresser ok(L"MessageBox", kMessageOkX, kMessageOkY);
    Click(KeyCentre(6));
    EXPECT_EQ(dlg.m_keyCode, 175);
    EXPECT_EQ(picture->GetSelectItem(), -1);
    EXPECT_EQ(dlg.OnKeyboardCtrlNotify(2), 0);
    Pick(kF3);
    EXPECT_EQ(dlg.OnKeyFunctionSelected(), 0);
    EXPECT_TRUE(WaitFor([&] { return ok.Presses() == 4; }));
    EXPECT_TRUE(Rows().empty());
}

TEST_F(KeyboardDlgKeysTest, AProfileShowsEveryRowAndDescribesItInTheLanguage)
{
    settings.Assign(0x04, 11, 3, 2);   // a row without a tip
    KeyMacroRow macro;
    macro.profile = 2;
    macro.key_code = 0x05;
    macro.macro_type = 3;
    macro.macro_value = 9;
    macro.macro_desc = L"Macro 2";
    GetDeviceDataDB()->SetKeyBinding(macro);
    settings.Assign(0x06, 7, 4, 2);

    dlg.ShowKeyAssignments(2);
    EXPECT_EQ(Key(0).check, 1);
    EXPECT_TRUE(Key(0).tip1.IsEmpty());
    EXPECT_EQ(Key(1).tip2, L"Macro 2");
    EXPECT_EQ(Key(2).tip2, L"Paste");

    g_languageId = 2052;
    dlg.ShowKeyAssignments(2);
    EXPECT_EQ(Key(1).tip2, L"\x5B8F 2");
    g_languageId = 1033;
    macro.macro_desc = L"\x5B8F 3";
    GetDeviceDataDB()->SetKeyBinding(macro);
    dlg.ShowKeyAssignments(2);
    EXPECT_EQ(Key(1).tip2, L"Macro 3");
}

TEST_F(KeyboardDlgKeysTest, TheFirstLoadMakesThreeProfilesAndTheListChoosesAndSends)
{
    auto* list = static_cast<DListBox*>(page->CreateControl(L"DListBox", 63, CRect(), nullptr, TRUE, TRUE));
    ASSERT_TRUE(list);
    dlg.m_profileId = 0;
    dlg.LoadProfiles();
    ASSERT_EQ(list->GetItemCount(), 3);
    EXPECT_EQ(list->GetItemText(2), L"Profile 3");
    EXPECT_EQ(list->GetCurSel(), 0);
    EXPECT_EQ(dlg.m_profileId, 1);
    CString value;
    EXPECT_TRUE(GetDeviceDataDB()->GetConfigValue(1, L"report_rate", value));
    EXPECT_FALSE(GetDeviceDataDB()->GetConfigValue(2, L"report_rate", value));
    EXPECT_EQ(Uploads(), 0u);

    // Choosing the second shows and sends its rows.
    settings.Assign(0x05, 2, 0x3C, 2);
    list->SetCurSel(1);
    EXPECT_EQ(dlg.OnProfileListNotify(2), 1);
    EXPECT_EQ(dlg.m_profileId, 2);
    EXPECT_EQ(Key(1).check, 1);
    ASSERT_EQ(Uploads(), 1u);
    EXPECT_EQ(LastKeyBlock(), KeyBlockReport({0x05}, {0x3C}));

    // Adding twice gives two names; deleting the last selects the one before.
    EXPECT_EQ(dlg.OnAddProfile(), 1);
    EXPECT_EQ(dlg.OnAddProfile(), 1);
    EXPECT_EQ(list->GetItemText(3), L"Profile 4");
    EXPECT_EQ(list->GetItemText(4), L"Profile 5");
    EXPECT_EQ(dlg.m_profileId, 5);
    EXPECT_EQ(dlg.OnDeleteProfile(), 1);
    EXPECT_EQ(list->GetCurSel(), 3);
    EXPECT_EQ(dlg.m_profileId, 4);
    // Deleting the first leaves the new first one chosen.
    list->SetCurSel(0);
    EXPECT_EQ(dlg.OnDeleteProfile(), 1);
    EXPECT_EQ(list->GetCurSel(), 0);
    EXPECT_EQ(dlg.m_profileId, 2);
    EXPECT_EQ(Uploads(), 5u);

    // The next load selects the active profile again.
    g_languageId = 2052;
    dlg.LoadProfiles();
    EXPECT_EQ(list->GetItemCount(), 3);
    EXPECT_EQ(list->GetItemText(0), L"\x914D\x7F6E\x65B9\x6848 2");
    EXPECT_EQ(dlg.m_profileId, 0);  // the active one was deleted
    EXPECT_EQ(list->GetCurSel(), -1);
}

TEST_F(KeyboardDlgKeysTest, AnImportedProfileBecomesCurrentAndIsSent)
{
    auto* list = static_cast<DListBox*>(page->CreateControl(L"DListBox", 63, CRect(), nullptr, TRUE, TRUE));
    dlg.LoadProfiles();
    settings.Assign(0x06, 2, 0x3D, 1);
    TempFolder files;
    ASSERT_TRUE(dlg.ExportProfileTo(1, L"Out", false, files + L"p.xml"));
    ASSERT_TRUE(dlg.ImportProfileFrom(files + L"p.xml"));
    EXPECT_EQ(dlg.m_profileId, 4);
    EXPECT_EQ(list->GetCurSel(), 3);
    EXPECT_EQ(list->GetItemText(3), L"Out");
    EXPECT_EQ(Key(2).check, 1);
}

} // namespace

namespace {

// Answers the next common file dialog of this process with a path, as a user
// types it into the file name box and presses the dialog's OK button.
class FileDialogAnswer
{
public:
    explicit FileDialogAnswer(const CString& path) : m_path(path)
    {
        m_thread = std::thread([this] {
            HWND dialog = nullptr;
            WaitFor([&] {
                dialog = FindWindowW(L"#32770", nullptr);
                return dialog && IsWindowVisible(dialog);
            });
            if (!dialog)
                return;
            // The file name box of the explorer-style dialogs.
            SendMessageW(dialog, CDM_SETCONTROLTEXT, cmb13, reinterpret_cast<LPARAM>(m_path.GetString()));
            PostMessageW(dialog, WM_COMMAND, IDOK, 0);
            m_answered = true;
        });
    }
    ~FileDialogAnswer() { m_thread.join(); }
    FileDialogAnswer(const FileDialogAnswer&) = delete;
    FileDialogAnswer& operator=(const FileDialogAnswer&) = delete;

    bool Answered() const { return m_answered; }

private:
    CString m_path;
    std::atomic<bool> m_answered{false};
    std::thread m_thread;
};

TEST_F(KeyboardDlgKeysTest, TheProfileListsExportAndImportGoThroughTheFileDialogs)
{
    auto* list = static_cast<DListBox*>(page->CreateControl(L"DListBox", 63, CRect(), nullptr, TRUE, TRUE));
    dlg.LoadProfiles();
    settings.Assign(0x07, 2, 0x3E, 1);
    TempFolder files;
    const CString path = files + L"mine.xml";
    {
        FileDialogAnswer answer(path);
        EXPECT_EQ(dlg.OnExportProfile(), 1);
        EXPECT_TRUE(answer.Answered());
    }
    ASSERT_NE(GetFileAttributesW(path), INVALID_FILE_ATTRIBUTES);
    {
        FileDialogAnswer answer(path);
        EXPECT_EQ(dlg.OnProfileMenuCommand(0, 607), 1);
    }
    // The new profile is current, shown and sent.
    EXPECT_EQ(dlg.m_profileId, 4);
    EXPECT_EQ(list->GetItemText(3), L"Profile 1");
    EXPECT_EQ(Key(3).check, 1);
    ASSERT_EQ(Uploads(), 1u);
    EXPECT_EQ(LastKeyBlock(), KeyBlockReport({0x07}, {0x3E}));
}

} // namespace

namespace {

// The caption and the message text of the next standard message box, which
// is then closed with OK.
class StandardBoxReader
{
public:
    StandardBoxReader()
        : m_thread([this] {
              HWND box = nullptr;
              if (!WaitFor([&] { return (box = FindWindowW(L"#32770", nullptr)) && IsWindowVisible(box); }))
                  return;
              wchar_t text[256] = {};
              GetWindowTextW(box, text, 256);
              m_caption = text;
              EnumChildWindows(
                  box,
                  [](HWND child, LPARAM self) {
                      wchar_t name[32] = {}, line[256] = {};
                      GetClassNameW(child, name, 32);
                      GetWindowTextW(child, line, 256);
                      if (lstrcmpiW(name, L"Static") == 0 && line[0])
                          reinterpret_cast<StandardBoxReader*>(self)->m_message = line;
                      return TRUE;
                  },
                  reinterpret_cast<LPARAM>(this));
              PostMessageW(box, WM_COMMAND, IDOK, 0);
          })
    {
    }
    ~StandardBoxReader() { Join(); }
    StandardBoxReader(const StandardBoxReader&) = delete;
    StandardBoxReader& operator=(const StandardBoxReader&) = delete;

    CString Caption() { Join(); return m_caption; }
    CString Message() { Join(); return m_message; }

private:
    void Join()
    {
        if (m_thread.joinable())
            m_thread.join();
    }
    CString m_caption, m_message;
    std::thread m_thread;
};

TEST_F(KeyboardDlgKeysTest, TheFileAndNameWarningsShowTheirOwnTexts)
{
    // The ids that the settings page's captions use hold those captions in
    // the fixture, so a warning with them would show them.
    auto* list = static_cast<DListBox*>(page->CreateControl(L"DListBox", 63, CRect(), nullptr, TRUE, TRUE));
    dlg.LoadProfiles();
    list->SetCurSel(-1);
    {
        StandardBoxReader box;
        EXPECT_EQ(dlg.OnExportProfile(), 0);
        EXPECT_EQ(box.Caption(), L"Export profile");
        EXPECT_EQ(box.Message(), L"Select a profile to export first.");
    }
    list->SetCurSel(0);
    list->ModifyItemString(0, L"");
    {
        StandardBoxReader box;
        EXPECT_EQ(dlg.OnProfileListNotify(29), 0);
        EXPECT_EQ(box.Caption(), L"Empty name");
        EXPECT_EQ(box.Message(), L"A name is needed");
    }
}

TEST_F(KeyboardDlgKeysTest, ARenamedProfileKeepsItsTextAndAnEmptyNameGetsTheStoredOneBack)
{
    auto* list = static_cast<DListBox*>(page->CreateControl(L"DListBox", 63, CRect(), nullptr, TRUE, TRUE));
    dlg.LoadProfiles();
    list->SetCurSel(1);
    list->ModifyItemString(1, L"Racing");
    EXPECT_EQ(dlg.OnProfileListNotify(29), 1);
    CString name;
    GetDeviceDataDB()->GetProfileName(2, name);
    EXPECT_EQ(name, L"Racing");

    // The warning is the system's message box; its OK is pressed.
    std::atomic<bool> pressed{false};
    std::thread presser([&] {
        HWND box = nullptr;
        if (WaitFor([&] { return (box = FindWindowW(nullptr, L"Empty name")) && IsWindowVisible(box); })) {
            PostMessageW(box, WM_COMMAND, IDOK, 0);
            pressed = true;
        }
    });
    list->ModifyItemString(1, L"");
    EXPECT_EQ(dlg.OnProfileListNotify(29), 0);
    presser.join();
    EXPECT_TRUE(pressed);
    EXPECT_EQ(list->GetItemText(1), L"Racing");
    GetDeviceDataDB()->GetProfileName(2, name);
    EXPECT_EQ(name, L"Racing");
}

} // namespace

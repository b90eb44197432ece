// The main window's update routines against the local server: the version
// check marks the update button only for a newer version, and a download
// job whose signed program started asks the window, by the program's own
// message, to end the program; one that started nothing asks nothing.

#include <gtest/gtest.h>

#include "DeviceDataDB.h"
#include "KeyboardDlg.h"
#include "MTabLayout.h"
#include "OwnMessage.h"
#include "UpdateFixtures.h"
#include "UpgradeButton.h"
#include "Utf8Conversion.h"
#include "WaitFor.h"

namespace {

using updatetest::Address;
using updatetest::Exists;

// The exit requests posted to this thread (a window without its window posts
// to the thread's queue).
std::vector<MSG> TakeExitRequests()
{
    std::vector<MSG> posted;
    MSG msg;
    while (PeekMessageW(&msg, nullptr, kMsgExitRequest, kMsgExitRequest, PM_REMOVE))
        posted.push_back(msg);
    return posted;
}

TEST(KeyboardDlgUpdate, TheVersionCheckMarksTheButtonOnlyForANewerVersion)
{
    REQUIRE_FIXTURES();
    struct Case
    {
        const wchar_t* kind;
        int status;
    };
    const Case cases[] = {
        {L"same", 0}, {L"older", 0}, {L"toolong", 0}, {L"missing-kind", 0}, {L"newer", 1}, {L"longer", 1},
    };
    for (const Case& c : cases) {
        KeyboardDlg dlg;
        dlg.m_keyboardConfigLayout =
            static_cast<MTabLayout*>(dlg.CreateControl(L"MTabLayout", 52, CRect(), nullptr, FALSE, TRUE));
        dlg.BuildKeyboardConfigPage();
        ASSERT_NE(dlg.m_updateButton, nullptr);
        dlg.m_softwareVersion = L"1.0.3";
        dlg.m_upgradeUrl = Address(L"files/version-") + c.kind + L"/";
        dlg.CheckSoftwareVersion();
        EXPECT_EQ(dlg.m_updateButton->GetUpgradeStatus(), c.status) << std::wstring(c.kind);
    }
}

TEST(KeyboardDlgUpdate, ADownloadAsksTheWindowToCloseOnceItsProgramStarted)
{
    REQUIRE_FIXTURES();
    TakeExitRequests();
    {
        TempFolder data;
        KeyboardDlg dlg;
        dlg.m_dataFolder = data.Path();
        dlg.m_upgradeUrl = Address(L"files/unsigned/");
        dlg.DownloadSoftwareSetup();
        dlg.m_firmwareUrl = Address(L"files/no-such-kind/");
        dlg.DownloadFirmwareTool();
        EXPECT_TRUE(TakeExitRequests().empty());
    }
    TempFolder data;
    KeyboardDlg dlg;
    dlg.m_dataFolder = data.Path();
    dlg.m_firmwareUrl = Address(L"files/signed/");
    dlg.DownloadFirmwareTool();
    ASSERT_TRUE(WaitFor([&] { return Exists(data.Path() + L"temp\\Mirrag.exe.started"); }));
    const std::vector<MSG> posted = TakeExitRequests();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_TRUE(IsOwnMessage(posted[0].wParam));
    EXPECT_EQ(posted[0].lParam, KeyboardDlg::kExitCommand);
}

} // namespace

namespace {

// The stored action that runs a program: the stored path with blanks runs
// that file, with the path quoted as its whole command line; a missing row
// and an empty path run nothing.
TEST(KeyboardDlgUpdate, AStoredProgramActionRunsThePathItStores)
{
    REQUIRE_FIXTURES();
    TempFolder data;
    const CString folder = data.Path() + L"a folder & more\\";
    ASSERT_TRUE(CreateDirectoryW(folder, nullptr));
    const CString program = folder + L"tool.exe";
    ASSERT_TRUE(CopyFileW(updatetest::Fixtures() + L"programs\\unsigned.exe", program, FALSE));
    ASSERT_TRUE(CreateDirectoryW(data.Path() + L"db", nullptr));

    KeyboardDlg dlg;
    DeviceDataDB* db = GetDeviceDataDB();
    ASSERT_TRUE(db->Open(data.Path(), L"ActionTest"));
    const int id = db->InsertKeyOtherData(L"", program, 8);
    const int empty = db->InsertKeyOtherData(L"", L"", 8);
    dlg.RunStoredKeyAction(empty);
    dlg.RunStoredKeyAction(id + 100);
    dlg.RunStoredKeyAction(id);
    ASSERT_TRUE(WaitFor([&] { return Exists(program + L".started"); }));
    EXPECT_EQ(updatetest::ReadBytes(program + L".started"), "\"" + WideToUtf8(program) + "\"");
    db->Close();
}

} // namespace

// The firmware button and job 21 on the main window without its window: the
// button queues the job only while the layout's update program lies in the
// firmware folder, and a program that does not start leaves this one
// running, its devices open again after the pause, and asks nothing to close.

#include <gtest/gtest.h>

#include <algorithm>

#include "AppFolders.h"
#include "MainWindowTestSupport.h"
#include "SimClock.h"

namespace {

// A file in the program folder's firmware folder, removed again with the
// folder when the test made it.
class FirmwareFile
{
public:
    FirmwareFile(const wchar_t* name, const char* content)
    {
        m_folder = GetAppDirectory() + L"firmware";
        m_path = m_folder + L"\\" + name;
        // Another test's file may take the folder away meanwhile: made again.
        HANDLE file = INVALID_HANDLE_VALUE;
        for (int tries = 0; tries < 5 && file == INVALID_HANDLE_VALUE; ++tries) {
            m_made = CreateDirectoryW(m_folder, nullptr) != 0 || m_made;
            file = CreateFileW(m_path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        }
        DWORD written = 0;
        WriteFile(file, content, static_cast<DWORD>(strlen(content)), &written, nullptr);
        CloseHandle(file);
    }
    ~FirmwareFile()
    {
        DeleteFileW(m_path);
        if (m_made)
            RemoveDirectoryW(m_folder);
    }
    FirmwareFile(const FirmwareFile&) = delete;
    FirmwareFile& operator=(const FirmwareFile&) = delete;

private:
    CString m_folder;
    CString m_path;
    bool m_made = false;
};

class FirmwareToolTest : public ::testing::Test, public MainWindowDevices
{
};

TEST_F(FirmwareToolTest, TheButtonQueuesTheUpdateOnlyWhenItsProgramIsThere)
{
    const CString name = L"pelkor_test_fw_" + CString(std::to_wstring(GetCurrentProcessId()).c_str()) + L".exe";
    dlg.m_firmwareFile = name;
    EXPECT_EQ(dlg.OnFirmwareClicked(), 1);
    EXPECT_TRUE(Jobs().empty());
    // A name that leaves the firmware folder is no update program.
    dlg.m_firmwareFile = L"..\\Pelkor.exe";
    EXPECT_EQ(dlg.OnFirmwareClicked(), 1);
    EXPECT_TRUE(Jobs().empty());

    FirmwareFile program(name, "MZ");
    dlg.m_firmwareFile = name;
    EXPECT_EQ(dlg.OnFirmwareClicked(), 1);
    EXPECT_EQ(Jobs(), std::vector<int>{kJobRunFirmwareTool});
}

TEST_F(FirmwareToolTest, AProgramThatDoesNotStartLeavesTheDevicesOpenAgainAfterThePause)
{
    Configure(L"Mouse", 650, 0x3A00, 0x1000, L"");
    Plug(0x3A00, 0x1000);
    dlg.m_deviceType = 650;
    dlg.m_deviceEntryIndex = 0;
    dlg.RefreshDeviceStates();
    ASSERT_TRUE(dlg.m_deviceConnected);
    SimClockTakeWaits();

    const CString name = L"pelkor_test_bad_" + CString(std::to_wstring(GetCurrentProcessId()).c_str()) + L".exe";
    FirmwareFile notAProgram(name, "this is no program");
    dlg.m_firmwareFile = name;
    dlg.RunFirmwareTool();

    const std::vector<unsigned int> waits = SimClockTakeWaits();
    EXPECT_NE(std::find(waits.begin(), waits.end(), 2000u), waits.end());
    EXPECT_TRUE(dlg.m_deviceConnected);
    EXPECT_NE(GetHidDeviceManager()->FindDevice(0x3A00, 0x1000), -1);
    MSG msg;
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, kMsgExitRequest, kMsgExitRequest, PM_REMOVE));
}

} // namespace

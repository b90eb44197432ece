// The worker's tick on the main window without its window: which jobs run,
// which are dropped without a current device, and the wait dialog that each
// job closes when it ends.

#include <gtest/gtest.h>

#include "MainWindowTestSupport.h"
#include "WaitDlg.h"

namespace {

constexpr int kMouseType = 650;
constexpr unsigned short kMouseVid = 0x3A6E, kMousePid = 0x6650;

class KeyboardDlgJobsTest : public ::testing::Test, public MainWindowDevices
{
protected:
    // A keyboard on the bus as the current device.
    SimHidDevice& UseKeyboard()
    {
        Configure(L"Keyboard", 150, 0x3A5C, 0x1150, L"");
        SimHidDevice& keyboard = Plug(0x3A5C, 0x1150, SimDeviceKind::Keyboard);
        dlg.m_deviceType = 150;
        dlg.m_deviceEntryIndex = 0;
        dlg.RefreshDeviceStates();
        return keyboard;
    }

    // Puts a job in the list directly, under the list's own lock, so that a test can attach a wait
    // dialog to it.
    void Queue(int code, WaitDlg* wait = nullptr)
    {
        CritSectionGuard guard(&dlg.m_jobLock);
        dlg.m_jobs.push_back(KeyboardDlg::Job(code, wait));
    }
};

TEST_F(KeyboardDlgJobsTest, AJobWithoutTheCurrentDeviceIsDroppedAndClosesItsWait)
{
    WaitDlg wait;
    Queue(kJobSendKeyTable, &wait);
    // No device has been made current, so the job is removed without sending; its wait still has
    // to be closed, or the user would be left with the dialog.
    dlg.Run();
    EXPECT_TRUE(Jobs().empty());
    EXPECT_TRUE(wait.IsCloseRequested());
}

TEST_F(KeyboardDlgJobsTest, AJobClosesItsOwnWaitDialogAndNoLaterOne)
{
    SimHidDevice& keyboard = UseKeyboard();
    ASSERT_TRUE(dlg.m_deviceConnected);
    WaitDlg first, second;
    Queue(kJobSendKeyTable, &first);
    Queue(kJobSendKeyTable, &second);

    // One call of Run takes one job, so the second job and its dialog are untouched until the next
    // call.
    dlg.Run();
    EXPECT_TRUE(first.IsCloseRequested());
    EXPECT_FALSE(second.IsCloseRequested());
    EXPECT_EQ(Jobs().size(), 1u);
    EXPECT_FALSE(keyboard.Traffic(SimReportKind::Feature).empty());

    dlg.Run();
    EXPECT_TRUE(second.IsCloseRequested());
    EXPECT_TRUE(Jobs().empty());
}

TEST_F(KeyboardDlgJobsTest, AJobQueuedWithoutAWaitClosesNone)
{
    UseKeyboard();
    WaitDlg later;
    // The first job has no wait while a later one has: Run must not close a dialog it merely finds
    // in the queue.
    Queue(kJobSendKeyTable);
    Queue(kJobSendKeyTable, &later);
    dlg.Run();
    EXPECT_FALSE(later.IsCloseRequested());
}

TEST_F(KeyboardDlgJobsTest, JobsRunOnePerTickInOrder)
{
    SimHidDevice& keyboard = UseKeyboard();
    dlg.QueueJob(kJobSendKeyTable);
    // Job 9 sends no feature report here, but it takes up a tick of its own: the count stays the
    // same after the second Run and doubles after the third.
    dlg.QueueJob(9);
    dlg.QueueJob(kJobSendKeyTable);
    dlg.Run();
    const size_t afterFirst = keyboard.Traffic(SimReportKind::Feature).size();
    EXPECT_GT(afterFirst, 0u);
    EXPECT_EQ(Jobs(), (std::vector<int>{9, kJobSendKeyTable}));
    dlg.Run();
    EXPECT_EQ(keyboard.Traffic(SimReportKind::Feature).size(), afterFirst);
    dlg.Run();
    EXPECT_EQ(keyboard.Traffic(SimReportKind::Feature).size(), 2 * afterFirst);
    EXPECT_TRUE(Jobs().empty());
    // An empty list: the tick does nothing.
    const size_t traffic = keyboard.Traffic().size();
    dlg.Run();
    EXPECT_EQ(keyboard.Traffic().size(), traffic);
}

TEST_F(KeyboardDlgJobsTest, TheRefreshJobsRescanWithoutADevice)
{
    Configure(L"Mouse", kMouseType, kMouseVid, kMousePid, L"");
    Plug(kMouseVid, kMousePid);
    ASSERT_FALSE(dlg.m_deviceConnected);
    dlg.QueueJob(kJobRefreshOnRemoval);
    // No refresh has run before, so the connected flag and the list entry checked below come from
    // this job.
    dlg.Run();
    EXPECT_EQ(dlg.m_devices[0].connected, 1);
    EXPECT_EQ(dlg.m_deviceList->GetConnectCount(), 1);
    // The page shown follows: the mouse is chosen, its pages to be reloaded.
    EXPECT_EQ(dlg.m_deviceType, kMouseType);
    EXPECT_EQ(Jobs(), std::vector<int>{kJobReloadPages});
}

TEST_F(KeyboardDlgJobsTest, TheDeviceSwitchRunsWithoutACurrentDevice)
{
    Configure(L"Mouse", kMouseType, kMouseVid, kMousePid, L"");
    Plug(kMouseVid, kMousePid);
    // Fills the device list, from which the switch takes its type, but makes no device current.
    dlg.RefreshDeviceStates();
    ASSERT_FALSE(dlg.m_deviceConnected);
    dlg.QueueJob(kJobSelectDevice);
    dlg.Run();
    EXPECT_EQ(dlg.m_deviceType, kMouseType);
    EXPECT_TRUE(dlg.m_deviceConnected);
    EXPECT_EQ(Jobs(), std::vector<int>{kJobReloadPages});
}

} // namespace

// The main window's software key remap against the stand-in filter driver
// and virtual device: what the driver is asked when the table loads, and the
// virtual-device reports that each intercepted key event produces.

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "KeyboardDlg.h"

namespace {

class KeyboardDlgRemapTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(settings.IsOpen()); }

    // Start-up and a table load of the current profile; the monitor then
    // waits for the first key.
    void StartAndLoad()
    {
        EXPECT_EQ(dlg.StartKeyRemapping(), 1);
        dlg.LoadRemapTable();
        ASSERT_TRUE(dlg.m_keyMonitor.IsRunning());
        ASSERT_TRUE(FilterDriverSim::WaitForPendingKeyRequest(5000));
        VirtualHidSim::ClearReports();
        SimClockTakeWaits();
    }

    // One key event through the driver; returns once the monitor has handled
    // it and waits for the next one.
    void Key(int keyCode, bool pressed)
    {
        ASSERT_TRUE(FilterDriverSim::WaitForPendingKeyRequest(5000));
        FilterDriverSim::InjectKeyEvent(keyCode, 0x5A, pressed);
        ASSERT_TRUE(FilterDriverSim::WaitForPendingKeyRequest(5000));
    }

    std::vector<int> Jobs()
    {
        CritSectionGuard guard(&dlg.m_jobLock);
        return {dlg.m_jobs.begin(), dlg.m_jobs.end()};
    }

    // The worker's part: takes the first job off the list.
    int TakeJob()
    {
        CritSectionGuard guard(&dlg.m_jobLock);
        if (dlg.m_jobs.empty())
            return 0;
        const int job = dlg.m_jobs.front();
        dlg.m_jobs.pop_front();
        return job;
    }

    TestRemapDevices devices;
    TestSettings settings;
    KeyboardDlg dlg;
};

TEST_F(KeyboardDlgRemapTest, StartUpReleasesTheVirtualDeviceAndOpensTheDriver)
{
    // A key left held through an open of the virtual device is released.
    ASSERT_TRUE(VHidev::Instance().Open());
    VHidev::Instance().SetInput(VHidev::kPageKeyboard, 0x04, true);
    VirtualHidSim::ClearReports();
    EXPECT_EQ(dlg.StartKeyRemapping(), 1);
    EXPECT_EQ(VirtualHidSim::ReportTexts(), kReleaseAll);
    const auto opens = FilterDriverSim::Opens();
    ASSERT_EQ(opens.size(), 3u);
    for (const auto& open : opens) {
        EXPECT_EQ(open.path, L"\\\\.\\quarnex");
        EXPECT_TRUE(open.opened);
    }
    // Nothing is asked of the driver before a table loads.
    EXPECT_TRUE(FilterDriverSim::Requests().empty());
    EXPECT_FALSE(dlg.m_keyMonitor.IsRunning());
}

// Three loads in turn: rows of profile 1, other rows of profile 2, then a
// profile without rows. Each clears the table with the monitor stopped, sends
// the new one and the two start codes, and runs the monitor only with rows.
TEST_F(KeyboardDlgRemapTest, EachLoadStopsTheMonitorBeforeChangingTheDriverTable)
{
    const int macro = settings.AddMacro(1, {{2, 'A', 0}});
    settings.Assign(0x04, 2, 0x05);
    settings.Assign(0x1D, 7, 1);
    settings.Assign(0x3A, 3, macro);
    settings.Assign(0xE2, 1, 1);          // no action, but the driver still takes the key
    settings.Assign(0x10, 2, 0x11, 1, 1);  // another Fn layer
    settings.Assign(0x05, 5, 2, 2);
    settings.Assign(0x06, 2, 0x07, 2);
    EXPECT_EQ(dlg.StartKeyRemapping(), 1);
    ASSERT_TRUE(VHidev::Instance().Open());  // as a remap action leaves it

    struct Load {
        int profile;
        Texts requests;
        std::vector<int> mapped;
    } loads[] = {
        {1, {"rw clear", "rw table 0004 001D 003A 00E2", "rw start 226008", "rw start 22600C", "rw key event"},
         {0x04, 0x1D, 0x3A, 0xE2}},
        {2, {"rw clear", "rw table 0005 0006", "rw start 226008", "rw start 22600C", "rw key event"}, {0x05, 0x06}},
        {3, {"rw clear"}, {}},
    };
    Texts expected;
    for (const Load& load : loads) {
        SCOPED_TRACE(load.profile);
        VirtualHidSim::ClearReports();
        dlg.m_profileId = load.profile;
        dlg.LoadRemapTable();
        const bool rows = !load.mapped.empty();
        EXPECT_EQ(dlg.m_keyMonitor.IsRunning(), rows);
        if (rows)
            ASSERT_TRUE(FilterDriverSim::WaitForPendingKeyRequest(5000));
        else
            EXPECT_EQ(FilterDriverSim::PendingKeyRequests(), 0);

        expected.insert(expected.end(), load.requests.begin(), load.requests.end());
        EXPECT_EQ(FilterDriverSim::RequestTexts(), expected);
        std::vector<int> mapped;
        for (const auto& [key, row] : dlg.m_remapActions) {
            EXPECT_EQ(row->key_code, key);
            mapped.push_back(key);
        }
        EXPECT_EQ(mapped, load.mapped);
        EXPECT_EQ(VirtualHidSim::ReportTexts(), kReleaseAll);  // every load releases all inputs first
    }

    const auto requests = FilterDriverSim::Requests();
    for (const auto& request : requests) {
        EXPECT_EQ(request.handle, "rw");
        // No table or start code reaches the driver while the monitor waits for a key.
        if (request.code != HidUsbFilter::kRequestNextKeyEvent) {
            EXPECT_EQ(request.heldKeyRequests, 0) << request.Text();
        }
    }
    // The table of the first load byte for byte: {key code, 7, 0x02} per row.
    std::vector<unsigned char> table(1024, 0);
    const unsigned char entries[] = {0x04, 0, 7, 2, 0x1D, 0, 7, 2, 0x3A, 0, 7, 2, 0xE2, 0, 7, 2};
    std::copy(std::begin(entries), std::end(entries), table.begin());
    ASSERT_GT(requests.size(), 1u);
    EXPECT_EQ(requests[1].input, table);
    EXPECT_EQ(requests[0].input, std::vector<unsigned char>(256, 0));
}

TEST_F(KeyboardDlgRemapTest, WithoutTheDriverTheLoadSendsNothingAndStartsNoThread)
{
    FilterDriverSim::Reset(false);
    settings.Assign(0x04, 2, 0x05);
    dlg.StartKeyRemapping();
    dlg.LoadRemapTable();
    EXPECT_FALSE(dlg.m_keyMonitor.IsRunning());
    EXPECT_TRUE(FilterDriverSim::Requests().empty());
    EXPECT_EQ(dlg.m_remapActions.size(), 1u);
}

// Each assignment kind, pressed and released through the driver: the exact
// virtual-device reports and the waits between them.
TEST_F(KeyboardDlgRemapTest, EachAssignmentKindProducesItsVirtualDeviceReports)
{
    struct Case {
        const char* what;
        int keyCode;
        int type;
        int value;
        Texts onPress;
        Waits pressWaits;
        Texts onRelease;
    } cases[] = {
        {"key B", 0x04, 2, 0x05, {KeyboardReport({0x05})}, {}, {"05 01"}},
        {"right Alt", 0x05, 2, 0xE6, {KeyboardReport({0xE6})}, {}, {"05 01"}},
        {"volume up", 0x06, 2, 233, {"05 03 EA"}, {}, {"05 03"}},
        {"my computer", 0x07, 2, 249, {"05 03 94 01"}, {}, {"05 03"}},
        {"right button", 0x08, 5, 2, {"05 02 04"}, {}, {"05 02"}},
        {"button 8", 0x09, 5, 8, {"05 02 08"}, {}, {"05 02"}},
        {"Alt+Tab", 0x0A, 7, 10,
         Join({{KeyboardReport({0xE2}), KeyboardReport({0xE2, 0x2B}), KeyboardReport({0xE2}), "05 01"}, kReleaseAll}),
         {10, 10, 10}, {}},
        {"Alt, Space, X", 0x0B, 7, 13,
         Join({{KeyboardReport({0xE2}), KeyboardReport({0xE2, 0x2C}), KeyboardReport({0xE2, 0x2C, 0x1B}),
                KeyboardReport({0xE2, 0x2C}), KeyboardReport({0xE2}), "05 01"},
               kReleaseAll}),
         {10, 10, 10, 10, 10}, {}},
        {"disabled key", 0x0C, 1, 1, {}, {}, {}},
        {"no assignment", 0x0D, 0, 0, {}, {}, {}},  // not stored, so not in the map
    };
    for (const Case& c : cases)
        settings.Assign(c.keyCode, c.type, c.value);
    StartAndLoad();

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VirtualHidSim::ClearReports();
        Key(c.keyCode, true);
        EXPECT_EQ(VirtualHidSim::ReportTexts(), c.onPress);
        EXPECT_EQ(SimClockTakeWaits(), c.pressWaits);
        VirtualHidSim::ClearReports();
        Key(c.keyCode, false);
        EXPECT_EQ(VirtualHidSim::ReportTexts(), c.onRelease);
        EXPECT_EQ(SimClockTakeWaits(), Waits{});
    }
    EXPECT_TRUE(Jobs().empty());
}

// A macro key queues job 11 on its press only; the job plays the macro that
// is recorded when it runs, with its repetitions and step waits.
TEST_F(KeyboardDlgRemapTest, AMacroKeyQueuesJobElevenWhichPlaysTheMacro)
{
    // A down, A up after 20 ms, three times; the first step's delay of 0 waits 5 ms.
    const int macroA = settings.AddMacro(3, {{2, 'A', 0}, {3, 'A', 20}});
    const int macroB = settings.AddMacro(1, {{2, 'B', 4}, {3, 'B', 6}});
    settings.Assign(0x3A, 3, macroA);
    settings.Assign(0x3B, 3, macroB);
    StartAndLoad();

    Key(0x3A, true);
    Key(0x3A, false);
    EXPECT_EQ(Jobs(), (std::vector<int>{kJobPlayMacro}));
    EXPECT_EQ(dlg.m_playMacroId, macroA);
    EXPECT_TRUE(VirtualHidSim::ReportTexts().empty());  // the key itself sends nothing

    dlg.RunJob(TakeJob());
    const Texts repetition = Join({{KeyboardReport({0x04}), "05 01"}, kReleaseAll});
    EXPECT_EQ(VirtualHidSim::ReportTexts(), Join({kReleaseAll, repetition, repetition, repetition}));
    EXPECT_EQ(SimClockTakeWaits(), (Waits{5, 20, 5, 20, 5, 20}));

    // Two macro keys before the worker comes round: both jobs play the macro
    // recorded last.
    Key(0x3A, true);
    Key(0x3B, true);
    EXPECT_EQ(Jobs(), (std::vector<int>{kJobPlayMacro, kJobPlayMacro}));
    EXPECT_EQ(dlg.m_playMacroId, macroB);
    VirtualHidSim::ClearReports();
    dlg.RunJob(TakeJob());
    EXPECT_EQ(VirtualHidSim::ReportTexts(),
              Join({kReleaseAll, {KeyboardReport({0x05}), "05 01"}, kReleaseAll}));
    EXPECT_EQ(SimClockTakeWaits(), (Waits{5, 6}));
}

// The window can end a long playback; the next job 11 plays again.
TEST_F(KeyboardDlgRemapTest, StopMacroPlaybackEndsTheRunningJobOnly)
{
    const int macro = settings.AddMacro(255, {{2, 'A', 200}, {3, 'A', 200}});
    settings.Assign(0x3A, 3, macro);
    StartAndLoad();
    Key(0x3A, true);
    VirtualHidSim::SetWriteHook([&](const VirtualHidSim::Report& report) {
        if (report.bytes[1] == 1 && report.bytes[3] == 0x10)
            dlg.StopMacroPlayback();
    });
    dlg.RunJob(TakeJob());
    EXPECT_EQ(VirtualHidSim::ReportTexts(), Join({kReleaseAll, {KeyboardReport({0x04})}, kReleaseAll}));
    EXPECT_EQ(SimClockTakeWaits(), (Waits{200}));

    VirtualHidSim::SetWriteHook(nullptr);
    Key(0x3A, true);
    dlg.RunJob(TakeJob());
    EXPECT_EQ(SimClockTakeWaits().size(), 2u * 255u);
}

TEST_F(KeyboardDlgRemapTest, WithoutTheVirtualDeviceActionsSendNothingAndMacrosStillQueue)
{
    const int macro = settings.AddMacro(1, {{2, 'A', 0}});
    settings.Assign(0x04, 2, 0x05);
    settings.Assign(0x05, 7, 1);
    settings.Assign(0x06, 3, macro);
    StartAndLoad();
    VirtualHidSim::Reset();

    for (int key : {0x04, 0x05, 0x06}) {
        Key(key, true);
        Key(key, false);
    }
    EXPECT_TRUE(VirtualHidSim::Reports().empty());
    EXPECT_EQ(VirtualHidSim::FailedWrites(), 0);
    EXPECT_EQ(Jobs(), (std::vector<int>{kJobPlayMacro}));
    dlg.RunJob(TakeJob());  // stops at its own open
    EXPECT_TRUE(VirtualHidSim::Reports().empty());
    EXPECT_TRUE(SimClockTakeWaits().empty());
}

// A virtual device that stops taking reports must not hold up the program:
// a key action stuck in a write ends by itself, and reloading the table and
// stopping the monitor still return.
TEST_F(KeyboardDlgRemapTest, AStalledVirtualDeviceHoldsUpNoThread)
{
    settings.Assign(0x04, 2, 0x05);
    StartAndLoad();
    VirtualHidSim::StallWrites(true);
    FilterDriverSim::InjectKeyEvent(0x04, 0, true);  // the monitor thread writes, and stalls
    ExpectFinishes("the table reload", [&] { dlg.LoadRemapTable(); });
    ExpectFinishes("the monitor's stop", [&] { dlg.m_keyMonitor.Stop(); });
    VirtualHidSim::StallWrites(false);
    EXPECT_FALSE(dlg.m_keyMonitor.IsRunning());
}

// A press that arrives while the table reloads must not stay held: here it
// comes while the reload releases the virtual device's inputs, with the
// monitor still waiting for a key.
TEST_F(KeyboardDlgRemapTest, AKeyPressedDuringAReloadIsNotLeftHeld)
{
    settings.Assign(0x04, 2, 0x05);
    // Registered before the window's proxy: it tells when the monitor thread
    // has the event in hand.
    struct Witness {
        std::atomic<int> events{0};
        int OnKey(int, int, bool)
        {
            ++events;
            return 0;
        }
    } witness;
    dlg.m_keyMonitor.AddProxy(&witness, &Witness::OnKey);
    StartAndLoad();
    ASSERT_TRUE(VHidev::Instance().Open());  // as a remap action leaves it

    bool injected = false;
    VirtualHidSim::SetWriteHook([&](const VirtualHidSim::Report& report) {
        if (injected || report.bytes[1] != 4 || FilterDriverSim::PendingKeyRequests() == 0)
            return;
        injected = true;
        FilterDriverSim::InjectKeyEvent(0x04, 0, true);
        WaitFor([&] { return witness.events > 0; }, 2000);
    });
    dlg.LoadRemapTable();
    VirtualHidSim::SetWriteHook(nullptr);
    ASSERT_TRUE(FilterDriverSim::WaitForPendingKeyRequest(5000));
    dlg.m_keyMonitor.Stop();  // the witness goes before the window

    std::string lastKeyboard;
    for (const std::string& report : VirtualHidSim::ReportTexts()) {
        if (report.rfind("05 01", 0) == 0)
            lastKeyboard = report;
    }
    EXPECT_EQ(lastKeyboard, "05 01") << "a key stayed held after the reload";
}

// A key held across a reload is released through what pressed it: the reload
// released it already, so its release must not clear the usage that its new
// assignment shares with a key held now.
TEST_F(KeyboardDlgRemapTest, AKeyHeldAcrossAReloadIsNotReleasedThroughItsNewAssignment)
{
    settings.Assign(0x04, 2, 0x05);
    settings.Assign(0x06, 2, 0x07);
    StartAndLoad();
    Key(0x04, true);
    EXPECT_EQ(VirtualHidSim::ReportTexts(), (Texts{KeyboardReport({0x05})}));

    settings.Assign(0x04, 2, 0x07);
    VirtualHidSim::ClearReports();
    dlg.LoadRemapTable();
    EXPECT_EQ(VirtualHidSim::ReportTexts(), kReleaseAll);
    Key(0x06, true);
    VirtualHidSim::ClearReports();
    Key(0x04, false);
    EXPECT_EQ(VirtualHidSim::ReportTexts(), Texts{}) << "the other key's usage was released";
    Key(0x06, false);
    EXPECT_EQ(VirtualHidSim::ReportTexts(), (Texts{"05 01"}));
}

}  // namespace

// The software remap actions and the macro playback job, checked by the
// reports the stand-in virtual device received and the waits on the virtual
// clock.

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "DeviceDataDB.h"
#include "RemapMacroPlayback.h"
#include "RemapReports.h"
#include "RemapTestSupport.h"
#include "SimClock.h"
#include "VHidev.h"
#include "VirtualHidSim.h"
#include "storage/TestSettingsDatabase.h"

namespace {

KeyMacroRow Assignment(int type, int value)
{
    KeyMacroRow row;
    row.key_code = 0x3A;
    row.macro_type = type;
    row.macro_value = value;
    return row;
}

class RemapActionTest : public ::testing::Test
{
protected:
    // VHidev is one object shared by all tests, and a key still held from an earlier one would
    // show up in the next keyboard report. It is therefore reopened and released while no device
    // exists, and the device is added only afterwards. That way a test starts with no reports and
    // an open count of 0.
    void SetUp() override
    {
        VirtualHidSim::Reset();
        VHidev::Instance().Open();
        VHidev::Instance().ReleaseAll();
        VirtualHidSim::AddDevice({});
        VirtualHidSim::ClearReports();
        SimClockReset();
    }
    void TearDown() override
    {
        // Removing the device first means that this release reaches no device, and the shared
        // object holds nothing when the next test begins.
        VirtualHidSim::Reset();
        VHidev::Instance().Open();
        VHidev::Instance().ReleaseAll();
    }

    // Runs one key event of the assignment; the reports it sent.
    Texts Run(int type, int value, bool pressed, int* macro = nullptr, bool* queued = nullptr)
    {
        // Reports are cleared per event, so the result covers this press or release alone. The
        // device's held keys carry over from one call to the next.
        VirtualHidSim::ClearReports();
        int toPlay = 0;
        const bool play = RunRemapAction(Assignment(type, value), pressed, &toPlay);
        if (macro)
            *macro = toPlay;
        if (queued)
            *queued = play;
        return VirtualHidSim::ReportTexts();
    }
};

TEST_F(RemapActionTest, KeyAndMouseButtonAssignmentsFollowPressAndRelease)
{
    // The second byte picks the report: 01 keyboard, 02 mouse, 03 consumer. Key usage 4 sets bit 4
    // of the fourth byte, hence 10. Consumer usages go out low byte first, so 232 with usage
    // 0x0183 reads 83 01. Mouse values map to HID button bits, which puts middle (2) at 04 and
    // right (3) at 02. A release shows as the two leading bytes alone.
    struct Case {
        int type;
        int value;
        Texts onPress;
        Texts onRelease;
    } cases[] = {
        {2, 0x04, {"05 01 00 10"}, {"05 01"}},
        {2, 0xE1, {KeyboardReport({0xE1})}, {"05 01"}},
        {2, 233, {"05 03 EA"}, {"05 03"}},      // media code: consumer usage
        {2, 232, {"05 03 83 01"}, {"05 03"}},
        {2, 249, {"05 03 94 01"}, {"05 03"}},
        {2, 250, {}, {}},                        // past the consumer codes
        {5, 1, {"05 02 01"}, {"05 02"}},
        {5, 2, {"05 02 04"}, {"05 02"}},
        {5, 3, {"05 02 02"}, {"05 02"}},
        {5, 7, {"05 02 10"}, {"05 02"}},
        {5, 8, {"05 02 08"}, {"05 02"}},
        {5, 4, {}, {}},                          // no such button
        {0, 0x04, {}, {}},                       // no action
        {9, 0x04, {}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(c.type, c.value, true), c.onPress) << "type " << c.type << " value " << c.value;
        EXPECT_EQ(Run(c.type, c.value, false), c.onRelease) << "type " << c.type << " value " << c.value;
    }
    EXPECT_TRUE(SimClockWaits().empty());
}

TEST_F(RemapActionTest, EveryActionReopensTheDevice)
{
    Run(2, 0x04, true);
    Run(2, 0x04, false);
    Run(5, 1, true);
    // The release counts as an action of its own, so press, release and mouse press make three
    // opens.
    EXPECT_EQ(VirtualHidSim::OpenCount(0), 3);
    EXPECT_EQ(VirtualHidSim::OpenDevices(), (std::vector<int>{0}));
}

TEST_F(RemapActionTest, ShortcutsPlayOnThePressOnlyAndLeaveNoKeyHeld)
{
    struct Case {
        int id;
        Texts reports;
    } cases[] = {
        {10, {KeyboardReport({0xE2}), KeyboardReport({0xE2, 0x2B}), KeyboardReport({0xE2}), "05 01"}},
        {1, {KeyboardReport({0xE0}), KeyboardReport({0xE0, 0x04}), KeyboardReport({0xE0}), "05 01"}},
        {15, {KeyboardReport({0xE2}), KeyboardReport({0xE2, 0x3D}), KeyboardReport({0xE2}), "05 01"}},
        {13, {KeyboardReport({0xE2}), KeyboardReport({0xE2, 0x2C}), KeyboardReport({0xE2, 0x2C, 0x1B}),
              KeyboardReport({0xE2, 0x2C}), KeyboardReport({0xE2}), "05 01"}},
        {14, {KeyboardReport({0xE2}), KeyboardReport({0xE2, 0x2C}), KeyboardReport({0xE2, 0x2C, 0x11}),
              KeyboardReport({0xE2, 0x2C}), KeyboardReport({0xE2}), "05 01"}},
        {16, {}},
        {0, {}},
    };
    for (const Case& c : cases) {
        SimClockReset();
        // Keys are let go in reverse order of pressing, and a full release follows. An unknown id
        // such as 16 plays no steps but still sends that full release.
        EXPECT_EQ(Run(7, c.id, true), Join({c.reports, kReleaseAll})) << "shortcut " << c.id;
        // 10 ms between the steps, none after the last.
        const size_t steps = c.reports.size();
        // Four reports give three waits and the six of id 13 give five. The check for zero keeps
        // the unsigned subtraction from wrapping round for an unknown id.
        EXPECT_EQ(SimClockWaits(), Waits(steps ? steps - 1 : 0, 10u)) << "shortcut " << c.id;
        EXPECT_EQ(Run(7, c.id, false), Texts{}) << "shortcut " << c.id;
    }
}

TEST_F(RemapActionTest, AMacroAssignmentAsksForPlaybackOnThePressOnly)
{
    int macro = 0;
    bool queued = false;
    EXPECT_EQ(Run(3, 42, true, &macro, &queued), Texts{});
    EXPECT_TRUE(queued);
    EXPECT_EQ(macro, 42);
    EXPECT_EQ(Run(3, 42, false, &macro, &queued), Texts{});
    EXPECT_FALSE(queued);
    // The action only hands back the macro number; opening the device is left to the playback job.
    EXPECT_EQ(VirtualHidSim::OpenCount(0), 0);
}

TEST_F(RemapActionTest, WithoutTheDeviceActionsSendNothing)
{
    VirtualHidSim::Reset();
    for (int type : {2, 5, 7}) {
        EXPECT_EQ(Run(type, 1, true), Texts{}) << "type " << type;
        // Zero failed writes means that no write was even tried. The empty wait list below shows
        // that the shortcut skips its 10 ms pauses as well.
        EXPECT_EQ(VirtualHidSim::FailedWrites(), 0) << "type " << type;
    }
    EXPECT_TRUE(SimClockWaits().empty());
    bool queued = false;
    Run(3, 5, true, nullptr, &queued);
    EXPECT_TRUE(queued);  // the job still runs and stops at its own open
}

class MacroPlaybackTest : public RemapActionTest
{
protected:
    void SetUp() override
    {
        RemapActionTest::SetUp();
        // A fatal failure in SetUp makes the test framework skip the test body, so no test runs
        // against a closed database.
        ASSERT_TRUE(m_db.Open(m_folder.Path(), L"Remap"));
    }

    int AddMacro(int playTimes, const std::vector<TestMacroStep>& steps)
    {
        return AddTestMacro(m_db, playTimes, steps);
    }

    // Declared before m_db and so destroyed after it: the database goes before the folder that it
    // was opened in.
    TempFolder m_folder{L"db"};
    DeviceDataDB m_db;
    std::atomic<bool> m_stop{false};
};

TEST_F(MacroPlaybackTest, PlaysEachRepetitionWithItsWaitsAndReleases)
{
    // 'A' down, 'A' up, with delays of 0 and 20 ms, three times.
    const int id = AddMacro(3, {{2, 0x41, 0}, {3, 0x41, 20}});
    SimClockReset();
    PlayMacroOnVirtualDevice(m_db, id, m_stop);

    // The full release comes once before the first repetition and again after each one, four times
    // in all here. The delay of 0 is raised to 5 ms.
    const Texts repetition = Join({{"05 01 00 10", "05 01"}, kReleaseAll});
    EXPECT_EQ(VirtualHidSim::ReportTexts(), Join({kReleaseAll, repetition, repetition, repetition}));
    EXPECT_EQ(SimClockWaits(), (Waits{5, 20, 5, 20, 5, 20}));
}

TEST_F(MacroPlaybackTest, StepsOtherThanKeyDownReleaseAndShortDelaysWaitFiveMs)
{
    // The third step has kind 1 and yet releases B, leaving only left Ctrl down. The macro encoder
    // differs: it skips such steps. Delays 4, 5 and -3 all wait 5 ms, while 6 is kept.
    const int id = AddMacro(1, {{2, 0x42, 4}, {2, 0xA2, 5}, {1, 0x42, -3}, {3, 0xA2, 6}});
    SimClockReset();
    PlayMacroOnVirtualDevice(m_db, id, m_stop);
    // B is usage 0x05, left Ctrl 0xE0.
    EXPECT_EQ(VirtualHidSim::ReportTexts(),
              Join({kReleaseAll,
                    {KeyboardReport({0x05}), KeyboardReport({0x05, 0xE0}), KeyboardReport({0xE0}), "05 01"},
                    kReleaseAll}));
    EXPECT_EQ(SimClockWaits(), (Waits{5, 5, 5, 6}));
}

// One stored row must not keep the playback going for hours: play counts and
// delays are held to what the device's macro encoder takes.
TEST_F(MacroPlaybackTest, PlayCountsAndDelaysAreHeldToTheEncodersRanges)
{
    // Play counts are held to 1 to 255 and delays to 5 to 255 ms, so 1000 plays become 255 and a
    // count of -4 becomes 1.
    struct Case { int playTimes; int delay; int repetitions; unsigned int wait; };
    const Case cases[] = {
        {1000, 100000, 255, 255},
        {256, 256, 255, 255},
        {255, 255, 255, 255},
        {0, 7, 1, 7},
        {-4, 0, 1, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.playTimes);
        const int id = AddMacro(c.playTimes, {{2, 0x41, c.delay}});
        VirtualHidSim::ClearReports();
        SimClockReset();
        // The return value counts steps played; it equals the repetitions here because the macro
        // has a single step.
        EXPECT_EQ(PlayMacroOnVirtualDevice(m_db, id, m_stop), c.repetitions);
        EXPECT_EQ(SimClockWaits(), Waits(static_cast<size_t>(c.repetitions), c.wait));
        // A full release is four reports. Each repetition adds one key press and another full
        // release, so 255 repetitions give 4 + 5 * 255 = 1279.
        EXPECT_EQ(VirtualHidSim::Reports().size(), 4u + 5u * static_cast<size_t>(c.repetitions));
    }
}

TEST_F(MacroPlaybackTest, AStopEndsThePlaybackWithEveryInputReleased)
{
    const int id = AddMacro(255, {{2, 0x41, 100}, {2, 0x42, 100}, {3, 0x41, 100}, {3, 0x42, 100}});
    // Another thread asks for the stop while the second key is down.
    VirtualHidSim::SetWriteHook([&](const VirtualHidSim::Report& report) {
        // 0x30 is bits 4 and 5, the usages of A and B together, so this matches the report of the
        // second step.
        if (report.bytes[1] == 1 && report.bytes[3] == 0x30)
            m_stop = true;
    });
    SimClockReset();
    EXPECT_EQ(PlayMacroOnVirtualDevice(m_db, id, m_stop), 2);
    // The hook refers to this test's m_stop and must be gone before the fixture is destroyed.
    VirtualHidSim::SetWriteHook(nullptr);
    EXPECT_EQ(VirtualHidSim::ReportTexts(),
              Join({kReleaseAll, {KeyboardReport({0x04}), KeyboardReport({0x04, 0x05})}, kReleaseAll}));
    // The stop is raised while step two is being written, yet that step's wait still runs in full.
    // The flag takes effect before step three, and the closing release lets go of both keys.
    EXPECT_EQ(SimClockWaits(), (Waits{100, 100}));
}

TEST_F(MacroPlaybackTest, NothingPlaysForAMissingMacroAStepLessOneOrAMissingDevice)
{
    PlayMacroOnVirtualDevice(m_db, 999, m_stop);
    // The opening release is sent before it matters whether the macro exists.
    EXPECT_EQ(VirtualHidSim::ReportTexts(), kReleaseAll);

    VirtualHidSim::ClearReports();
    PlayMacroOnVirtualDevice(m_db, AddMacro(3, {}), m_stop);
    EXPECT_EQ(VirtualHidSim::ReportTexts(), kReleaseAll);  // no release after a repetition without steps

    VirtualHidSim::Reset();
    // Without a device the playback ends at its open: no step counts as played, and not even the
    // opening release is tried.
    EXPECT_EQ(PlayMacroOnVirtualDevice(m_db, AddMacro(1, {{2, 0x41, 0}}), m_stop), 0);
    EXPECT_TRUE(VirtualHidSim::Reports().empty());
    EXPECT_EQ(VirtualHidSim::FailedWrites(), 0);
    EXPECT_TRUE(SimClockWaits().empty());
}

}  // namespace

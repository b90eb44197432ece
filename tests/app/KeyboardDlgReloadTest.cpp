// The shell's own jobs on the main window without its window: which page
// steps the reload of each device type runs, and the reset command that
// each device family receives, with the pauses between its reports.

#include <gtest/gtest.h>

#include "MainWindowTestSupport.h"
#include "SimClock.h"

namespace {

using Step = KeyboardDlg::PageStep;
using Steps = std::vector<Step>;
using enum KeyboardDlg::PageStep;

class KeyboardDlgReloadTest : public ::testing::Test, public MainWindowDevices
{
protected:
    // A device of the type on the bus as the current one.
    SimHidDevice& UseDevice(int type)
    {
        const bool mouse = type > KeyboardDlg::kLastKeyboardType;
        Configure(L"Device", type, 0x3A00, 0x1000, L"");
        SimHidDevice& device = Plug(0x3A00, 0x1000, mouse ? SimDeviceKind::Mouse : SimDeviceKind::Keyboard);
        dlg.m_deviceType = type;
        dlg.m_deviceEntryIndex = 0;
        dlg.RefreshDeviceStates();
        SimClockTakeWaits();
        return device;
    }
};

TEST_F(KeyboardDlgReloadTest, TheReloadFollowsTheCurrentDevicesType)
{
    struct Case
    {
        int type;
        int changedType;  // the type of the last device that came or went
        bool remap;
        Steps steps;
    };
    const Steps mouse = {MacroList, MouseProfiles, MouseLightPage, DpiPage, MusicLayer};
    const Case cases[] = {
        {650, 0, false, mouse},
        {700, 150, false, mouse},
        {720, 0, true, mouse},
        {300, 0, false, {KeyboardLightModes}},
        {600, 0, true, {KeyboardLightModes}},
        // A keyboard of the first family after another device came or went.
        {150, 650, false, {MacroList, KeyboardProfiles, KeyboardLightModes}},
        {199, 300, true, {MacroList, KeyboardProfiles, KeyboardLightModes, RemapTable}},
    };
    for (const Case& c : cases) {
        dlg.m_changedDeviceType = c.changedType;
        dlg.m_remapActive = c.remap;
        EXPECT_EQ(dlg.ReloadStepsOf(c.type), c.steps) << "type " << c.type;
    }
}

TEST_F(KeyboardDlgReloadTest, EachFamilyGetsItsResetCommand)
{
    struct Case
    {
        int type;
        SimReportKind kind;
        std::vector<std::string> reports;  // the first 12 bytes of each, report id first
        std::vector<unsigned int> waits;
    };
    const Case cases[] = {
        {650, SimReportKind::Feature, {"2B AA 55 CC 33 04 01 00 00 00 00 00"}, {}},
        {699, SimReportKind::Feature, {"2B AA 55 CC 33 04 01 00 00 00 00 00"}, {}},
        // The first type of the second mouse family is a mouse too.
        {700, SimReportKind::Feature, {"2B AA 55 CC 33 04 00 00 00 00 00 00"}, {}},
        {720, SimReportKind::Feature, {"2B AA 55 CC 33 04 00 00 00 00 00 00"}, {}},
        {150, SimReportKind::Feature, {"07 F0 AA 00 00 00 00 00 00 00 00 00"}, {100}},
        {300, SimReportKind::Output,
         {"00 BB AA 99 88 AA AA AA AA AA AA 00", "00 BB AA 99 88 00 00 00 00 00 00 00"}, {1600}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type));
        SimHidDevice& device = UseDevice(c.type);
        device.ClearTraffic();
        dlg.SendFactoryReset();
        const std::vector<SimReport> sent = device.Traffic(c.kind);
        ASSERT_EQ(sent.size(), c.reports.size());
        for (size_t i = 0; i < sent.size(); ++i)
            EXPECT_EQ(sent[i].Hex(12), c.reports[i]);
        if (c.kind == SimReportKind::Feature)
            EXPECT_EQ(sent.front().Length(), 61u);
        else
            EXPECT_TRUE(device.Traffic(SimReportKind::Feature).empty());
        // The senders' own retries and reads wait 8 or 32 ms; the reset's
        // pauses are the longer waits.
        std::vector<unsigned int> pauses;
        for (unsigned int wait : SimClockTakeWaits()) {
            if (wait >= 100)
                pauses.push_back(wait);
        }
        EXPECT_EQ(pauses, c.waits);
        device.Remove();
        GetHidDeviceManager()->CloseAll();
        dlg.m_devices.clear();
    }
}

TEST_F(KeyboardDlgReloadTest, TheProfileApplyPausesBeforeTheReportRate)
{
    dlg.ApplyProfileToDevice();
    EXPECT_EQ(SimClockTakeWaits(), (std::vector<unsigned int>{300}));
}

} // namespace

// The shell's own jobs on the main window without its window: the
// Visualizer's start with the first refresh only, which page steps the reload of each device type runs, the reset command that each
// device family receives with the pauses between its reports, and a mouse
// profile sent whole.

#include <gtest/gtest.h>

#include <algorithm>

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

TEST_F(KeyboardDlgReloadTest, TheProfileApplySendsTheChosenProfileWholeAndPausesBeforeTheReportRate)
{
    SimHidDevice& mouse = UseDevice(650);
    DeviceDataDB* db = GetDeviceDataDB();
    ASSERT_TRUE(db->Open(dlg.m_dataFolder, L"Ostrel Q770_V2"));
    db->InsertDefaultConfig(1);
    db->InsertDefaultConfig(2);
    // Profile 2: the right button as the middle one, the fifth DPI stage,
    // the second report rate; profile 1 keeps the first-run values.
    KeyMacroRow right;
    right.profile = 2;
    right.key_code = 209;
    right.macro_type = 1;
    right.macro_value = 210;
    db->SetMouseKeyBinding(right);
    db->SetConfigValue(2, L"dpi_index", L"4");
    db->SetConfigValue(2, L"report_rate", L"1");
    dlg.m_profileId = 2;
    mouse.ClearTraffic();
    SimClockTakeWaits();

    dlg.ApplyProfileToDevice();

    const SimDeviceState state = mouse.State();
    EXPECT_EQ(state.buttonFunctions.at(209), 210);
    EXPECT_EQ(state.buttonFunctions.at(208), 208);
    ASSERT_EQ(state.dpiStages.count(5), 1u);
    EXPECT_EQ(state.dpiStages.at(5).dpi, 2400);
    EXPECT_EQ(state.reportRate, 1);

    // The key frames, then the DPI stage, then after the pause the report
    // rate, and nothing in between.
    std::vector<SimReport> sent = mouse.Traffic(SimReportKind::Feature);
    ASSERT_GE(sent.size(), 3u);
    const SimReport& rate = sent.back();
    const SimReport& stage = sent[sent.size() - 2];
    EXPECT_EQ(rate.Hex(8), "2B AA 55 CC 33 02 01 01");
    EXPECT_EQ(stage.Hex(7), "2B AA 55 CC 33 01 05");
    EXPECT_GE(rate.time - stage.time, 300u);
    for (size_t i = 0; i + 2 < sent.size(); ++i)
        EXPECT_EQ(sent[i].Hex(6), "2B AA 55 CC 33 07") << i;
    const std::vector<unsigned int> waits = SimClockTakeWaits();
    EXPECT_NE(std::find(waits.begin(), waits.end(), 300u), waits.end());
}

TEST_F(KeyboardDlgReloadTest, TheVisualizerStartsWithTheFirstRefreshAndLaterCallsDoNothing)
{
    Configure(L"Mouse", 650, 0x3A00, 0x1000, L"");
    dlg.m_visualizer.SetActive(true);
    dlg.StartVisualizerAndRefresh();
    EXPECT_TRUE(dlg.m_visualizerStarted);
    EXPECT_FALSE(dlg.m_visualizer.IsActive());
    EXPECT_FALSE(dlg.m_devices[0].connected);

    // A device that comes now is not seen by a second call.
    Plug(0x3A00, 0x1000);
    dlg.m_visualizer.SetActive(true);
    dlg.StartVisualizerAndRefresh();
    EXPECT_FALSE(dlg.m_devices[0].connected);
    EXPECT_TRUE(dlg.m_visualizer.IsActive());
    dlg.RefreshDeviceStates();
    EXPECT_TRUE(dlg.m_devices[0].connected);
}

} // namespace

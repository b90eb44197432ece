// Every command family on the wire: the report kind, its length, its bytes
// (all unlisted bytes zero), the waits around it, and what the device made of
// it; the multi-frame commands with their pauses; the family chosen by each
// device-type range.
#include "DeviceFrames.h"
#include "DeviceTestSupport.h"

#include <functional>

namespace {

using Waits = std::vector<unsigned int>;

// Three different non-zero bytes, so a light mode case shows both where its content begins and in
// what order it goes out.
const unsigned char kContent[] = {0x11, 0x22, 0x33};

// Byte i holds i + 1, so a value in a report tells which record byte it came from: byte 108 holds
// 109, which is 0x6D, the first data byte of part 2.
std::vector<unsigned char> MacroRecord()
{
    std::vector<unsigned char> record(kMouseMacroRecordSize);
    for (size_t i = 0; i < record.size(); ++i)
        record[i] = static_cast<unsigned char>(i + 1);
    return record;
}

// One row of the family table. The test builds the frame, sends it, and compares the logged
// report, the waits and the device's state with the row.
struct FrameCase {
    const char* name;
    // A function rather than a finished frame, so the frame is built inside the running test and
    // not while the table is being registered.
    std::function<DeviceFrame()> make;
    SimReportKind kind;
    unsigned int length;
    // Two hex digits per byte with single spaces between and none at the end. The test derives the
    // number of bytes from the length of this text.
    const char* bytes;  // the report from its first byte; the rest must be 0
    Waits waits;        // read-back frames pause 8 ms before their read
    // May be null, for frames whose effect on the device the row does not look at.
    std::function<void(const SimDeviceState&)> check;
    // A row names another kind only if the mouse would refuse the report: the 64-byte table block
    // is a length that only the keyboard's command interface takes.
    SimDeviceKind unit = SimDeviceKind::Mouse;  // the kind of device the family goes to
};

// GoogleTest finds this by argument lookup and prints the name in messages; without it the struct
// would be shown as raw bytes.
void PrintTo(const FrameCase& c, std::ostream* os)
{
    *os << c.name;
}

// The row also decides which device is simulated. GoogleTest sets the parameter before it
// constructs the fixture, so GetParam() can already be used in the constructor, and the kind must
// be known by then because SetUp adds the device.
class FrameTest : public SimUnitTest, public ::testing::WithParamInterface<FrameCase> {
protected:
    FrameTest() : SimUnitTest(GetParam().unit) {}
};

// Sends one frame to the only entry and checks it from both ends: the report as logged on the bus,
// and the state the simulated device drew from it.
TEST_P(FrameTest, GoesOutAsItsFamilySays)
{
    const FrameCase& c = GetParam();
    DeviceFrame frame = c.make();

    EXPECT_TRUE(SendDeviceFrame(manager, frame, 0));

    std::vector<SimReport> sent = unit->Traffic();
    // The device's echoes are logged as input reports in the same traffic. They are taken out so
    // that the count of one applies to what the host sent.
    std::erase_if(sent, [](const SimReport& r) { return r.kind == SimReportKind::Input; });
    ASSERT_EQ(sent.size(), 1u);
    const std::string expected = c.bytes;
    // Each byte takes three characters except the last, which has no space after it. "07 F0 AA"
    // has 8 characters, so (8 + 1) / 3 gives 3 bytes.
    const int count = static_cast<int>((expected.size() + 1) / 3);
    EXPECT_EQ(sent[0].kind, c.kind);
    EXPECT_EQ(sent[0].Length(), c.length);
    EXPECT_EQ(sent[0].Hex(count), expected);
    // The row lists only the leading bytes; this covers the rest of the report, so a stray byte
    // behind them fails too.
    EXPECT_TRUE(ZeroFrom(sent[0], static_cast<size_t>(count))) << sent[0].Text();
    // The whole list is compared, so a row with empty waits also asserts that the send did not
    // pause at all.
    EXPECT_EQ(SimClockWaits(), c.waits);
    const SimDeviceState state = unit->State();
    // The device has to recognise the frame; matching bytes alone would not show that.
    EXPECT_EQ(state.unknownReports, 0);
    if (c.check)
        c.check(state);
}

// Colours go out low byte first: 0x010203 becomes 03 02 01. Values whose bytes differ make a
// swapped order visible, which white alone would not.
const unsigned int kStream[kLightStreamColours] = {0x0000FF, 0x00FF00, 0xFF0000, 0x010203,
                                                   0x040506, 0x070809, 0xFFFFFF};

INSTANTIATE_TEST_SUITE_P(
    Families, FrameTest,
    ::testing::Values(
        FrameCase{"DpiStage", [] { return MakeDpiStageFrame(0, 800, 0x0000FF); },
                  SimReportKind::Feature, 61, "2B AA 55 CC 33 01 01 FF 00 00 0F 00 01", {},
                  [](const SimDeviceState& s) {
                      // Stage 0 of the call is stage 1 on the wire and in the device. The
                      // assertion leaves the lambda when the stage is missing, before at() would
                      // throw.
                      ASSERT_EQ(s.dpiStages.count(1), 1u);
                      // The resolution travels as steps of 50 less one: 800 / 50 - 1 is 15, sent
                      // as 0F 00.
                      EXPECT_EQ(s.dpiStages.at(1).dpi, 800);
                      EXPECT_EQ(s.dpiStages.at(1).colour, 0x0000FFu);
                  }},
        FrameCase{"DpiStageHighStep", [] { return MakeDpiStageFrame(4, 16000, 0x123456); },
                  SimReportKind::Feature, 61, "2B AA 55 CC 33 01 05 56 34 12 3F 01 01", {},
                  [](const SimDeviceState& s) {
                      // 16000 / 50 - 1 is 319, or 0x13F, which needs the second step byte: it goes
                      // out as 3F 01, low byte first.
                      EXPECT_EQ(s.dpiStages.at(5).dpi, 16000);
                      EXPECT_EQ(s.dpiStages.at(5).colour, 0x123456u);
                  }},
        FrameCase{"ReportRate", [] { return MakeReportRateFrame(3); }, SimReportKind::Feature, 61,
                  "2B AA 55 CC 33 02 03 01", {8},
                  [](const SimDeviceState& s) { EXPECT_EQ(s.reportRate, 3); }},
        FrameCase{"AntiShake", [] { return MakeAntiShakeFrame(12); }, SimReportKind::Feature, 61,
                  "2B AA 55 CC 33 03 0C 01", {8},
                  [](const SimDeviceState& s) { EXPECT_EQ(s.antiShake, 12); }},
        FrameCase{"KeyFunction", [] { return MakeKeyFunctionFrame(209, 232); }, SimReportKind::Feature, 61,
                  "2B AA 55 CC 33 07 01 D1 E8", {8},
                  [](const SimDeviceState& s) { EXPECT_EQ(s.buttonFunctions.at(209), 232); }},
        FrameCase{"MouseMacroDataPart2",
                  [] {
                      const std::vector<unsigned char> record = MacroRecord();
                      // Seven header bytes and 54 record bytes fill the 61-byte report, so part 2
                      // starts at record byte 2 * 54 = 108. Parts count from 0 and the device
                      // marks each with its own bit, here bit 2.
                      return MakeMouseMacroDataFrame(2, record.data());
                  },
                  SimReportKind::Feature, 61,
                  // part 2 carries record bytes 108 to 161 (values 109 to 162)
                  "2B AA 55 CC 33 06 02 6D 6E 6F 70 71 72 73 74 75 76 77 78 79 7A 7B 7C 7D 7E 7F 80 81 82 "
                  "83 84 85 86 87 88 89 8A 8B 8C 8D 8E 8F 90 91 92 93 94 95 96 97 98 99 9A 9B 9C 9D 9E 9F A0 A1 A2",
                  {8},
                  [](const SimDeviceState& s) { EXPECT_EQ(s.macroPartsReceived, 1u << 2); }},
        FrameCase{"MouseFactoryReset601To699", [] { return MakeMouseFactoryResetFrame(650); },
                  SimReportKind::Feature, 61, "2B AA 55 CC 33 04 01", {},
                  [](const SimDeviceState& s) { EXPECT_EQ(s.factoryResets, 1); }},
        FrameCase{"MouseFactoryReset701Up", [] { return MakeMouseFactoryResetFrame(701); },
                  SimReportKind::Feature, 61, "2B AA 55 CC 33 04", {},
                  [](const SimDeviceState& s) { EXPECT_EQ(s.factoryResets, 1); }},
        FrameCase{"LightStream", [] { return MakeLightStreamFrame(kStream); }, SimReportKind::Feature, 61,
                  "08 FC 0B FF 00 00 00 FF 00 00 00 FF 03 02 01 06 05 04 09 08 07 FF FF FF", {},
                  [](const SimDeviceState& s) {
                      EXPECT_EQ(s.lightStreamFrames, 1);
                      // Sent as 00 00 FF. If either side swapped the byte order, 0x0000FF would
                      // stand here.
                      EXPECT_EQ(s.streamColours[2], 0xFF0000u);
                  }},
        FrameCase{"MouseLightModeTo699", [] { return MakeMouseLightModeFrame(699, 6, kContent, 3); },
                  SimReportKind::Feature, 61, "08 FC 05 11 22 33", {},
                  [](const SimDeviceState& s) { EXPECT_EQ(s.mouseLightMode, 6); }},
        FrameCase{"MouseLightModeFrom700", [] { return MakeMouseLightModeFrame(700, 2, kContent, 3); },
                  SimReportKind::Feature, 61, "BB AA 99 88 09 FC 01 11 22 33", {},
                  [](const SimDeviceState& s) {
                      // The mode goes out less one, so mode 2 is the byte 01 and the device counts
                      // it up again. The other light mode rows follow the same rule, such as 6
                      // sent as 05.
                      EXPECT_EQ(s.mouseLightMode, 2);
                      EXPECT_EQ(s.mouseLightContent[0], 0x11);
                  }},
        FrameCase{"KeyboardLightModeFrom200", [] { return MakeKeyboardLightModeFrame(200, 3, kContent, 3); },
                  SimReportKind::Output, 65, "00 BB AA 99 88 AA 02 11 22 33", {},
                  [](const SimDeviceState& s) { EXPECT_EQ(s.keyboardLightMode, 3); }},
        FrameCase{"KeyboardLightModeBelow200", [] { return MakeKeyboardLightModeFrame(199, 3, kContent, 3); },
                  SimReportKind::Feature, 61, "07 FF FF 02 11 22 33", {},
                  [](const SimDeviceState& s) { EXPECT_EQ(s.keyboardLightMode, 3); }},
        FrameCase{"KeyLightStart", [] { return MakeKeyLightStartFrame(); }, SimReportKind::Feature, 61,
                  "07 12 34 56 78", {}, nullptr},
        FrameCase{"KeyLightItem", [] { return MakeKeyLightItemFrame(0x04, true); }, SimReportKind::Feature, 61,
                  "07 12 34 56 78 04 01", {},
                  [](const SimDeviceState& s) { EXPECT_TRUE(s.keyLights.at(0x04)); }},
        FrameCase{"KeyLightEnd", [] { return MakeKeyLightEndFrame(); }, SimReportKind::Feature, 61,
                  "07 12 34 56 78 FE", {}, [](const SimDeviceState& s) { EXPECT_EQ(s.keyLightEnds, 1); }},
        FrameCase{"KeyTableStart", [] { return MakeKeyTableStartFrame(); }, SimReportKind::Feature, 61,
                  "07 76 54 32 10", {}, nullptr},
        FrameCase{"KeyTableEnd", [] { return MakeKeyTableEndFrame(); }, SimReportKind::Feature, 61,
                  "07 FE DC BA", {}, nullptr},
        FrameCase{"MacroTableStart", [] { return MakeMacroTableStartFrame(); }, SimReportKind::Feature, 61,
                  "07 01 23 45 67", {}, nullptr},
        FrameCase{"MacroTableEnd", [] { return MakeMacroTableEndFrame(); }, SimReportKind::Feature, 61,
                  "07 AB CD EF", {}, nullptr},
        FrameCase{"TableBlock",
                  [] {
                      unsigned char block[64] = {0x07, 0x99, 0x04, 0x05};
                      // Report id 0 and block bytes 0 to 62 make up the 64 bytes. Being non-zero,
                      // this byte would be caught by the zero check if it slipped into the report.
                      block[63] = 0x3F;  // the last block byte does not fit the report
                      // No table start goes before this block, so the device counts it as stray
                      // instead of storing it.
                      return MakeTableBlockFrame(block);
                  },
                  SimReportKind::Feature, 64, "00 07 99 04 05", {8},
                  [](const SimDeviceState& s) { EXPECT_EQ(s.strayBlocks, 1); }, SimDeviceKind::Keyboard},
        FrameCase{"KeyboardFactoryReset", [] { return MakeKeyboardFactoryResetFrame(); },
                  SimReportKind::Feature, 61, "07 F0 AA", {},
                  [](const SimDeviceState& s) { EXPECT_EQ(s.factoryResets, 1); }},
        FrameCase{"ResetPulseOn", [] { return MakeResetPulseFrame(true); }, SimReportKind::Output, 65,
                  "00 BB AA 99 88 AA AA AA AA AA AA", {}, nullptr},
        FrameCase{"ResetPulseOff", [] { return MakeResetPulseFrame(false); }, SimReportKind::Output, 65,
                  "00 BB AA 99 88", {}, nullptr}),
    [](const ::testing::TestParamInfo<FrameCase>& info) { return std::string(info.param.name); });

// The two feature forms place their report differently in the buffer: a command starts at byte 1
// and leaves byte 0 unused, while feature data starts at byte 0. Mixing them up would shift the
// report by one byte.
TEST(DeviceFrames, CommandBufferByteZeroIsNeverPartOfAFeatureCommand)
{
    DeviceFrame frame = MakeReportRateFrame(1);
    EXPECT_EQ(frame.buffer[0], 0);
    EXPECT_EQ(frame.form, FrameForm::FeatureCommand);
    // This flag goes with the 8 ms pause and the read after the send, which the ReportRate row
    // sees as its wait of 8.
    EXPECT_TRUE(frame.readBack);
    EXPECT_EQ(MakeKeyTableStartFrame().form, FrameForm::FeatureData);
    EXPECT_EQ(MakeKeyTableStartFrame().buffer[0], 0x07);
}

TEST(DeviceFrames, ContentBeyondTheReportIsDropped)
{
    // Longer than what fits in any of the three families. The values run from 0x80 to 0xCF, so
    // none is 0 and a zero in the buffer means that copying stopped there.
    unsigned char content[80];
    for (size_t i = 0; i < sizeof(content); ++i)
        content[i] = static_cast<unsigned char>(0x80 + i);

    // 08 FC and the mode byte leave 58 bytes, up to buffer byte 61.
    const DeviceFrame narrow = MakeMouseLightModeFrame(650, 1, content, sizeof(content));
    // The header takes buffer bytes 1 to 3, so content byte 0 lies at 4 and content byte 57 at 61,
    // the last byte of a command report.
    EXPECT_EQ(narrow.buffer[61], 0x80 + 57);
    EXPECT_EQ(narrow.buffer[62], 0);
    // The 07 FF FF family ends at buffer byte 60.
    const DeviceFrame data = MakeKeyboardLightModeFrame(100, 1, content, sizeof(content));
    // Here the header takes bytes 0 to 3, since feature data uses byte 0. Content bytes 0 to 56
    // fill 4 to 60, one fewer than in the command form.
    EXPECT_EQ(data.buffer[60], 0x80 + 56);
    EXPECT_EQ(data.buffer[61], 0);
    // Output reports carry 64 data bytes.
    const DeviceFrame output = MakeKeyboardLightModeFrame(300, 1, content, sizeof(content));
    // The header BB AA 99 88 AA and the mode take bytes 0 to 5, so content byte 57 lands at 63.
    // The report id 0 is not in the buffer; it is put in front when the report is sent.
    EXPECT_EQ(output.buffer[63], 0x80 + 57);
    EXPECT_EQ(output.buffer[64], 0);
}

// ---- multi-frame commands and the device-type ranges ---------------------------

struct Sent {
    // One report of a reset as it should appear in the traffic. Its length is not listed, because
    // the reset test compares only the kind and the bytes.
    SimReportKind kind;
    const char* bytes;
};

struct ResetCase {
    const char* name;
    int deviceType;
    // In the order of sending; the test compares them with the log by position.
    std::vector<Sent> reports;
    Waits waits;
};

void PrintTo(const ResetCase& c, std::ostream* os)
{
    *os << c.name;
}

// The simulated unit is a mouse for all rows, keyboard types included: the family follows from the
// device type passed in the call, not from the device that is attached.
class FactoryResetTest : public SimMouseTest, public ::testing::WithParamInterface<ResetCase> {};

TEST_P(FactoryResetTest, UsesTheFamilyOfTheDeviceType)
{
    const ResetCase& c = GetParam();

    EXPECT_TRUE(SendFactoryReset(manager, c.deviceType, 0));

    // Read without a filter, so the count check also requires that no input report was logged
    // during the reset.
    const std::vector<SimReport> sent = mouse->Traffic();
    // Must hold before the loop, which uses the index of the sent reports for the expected ones as
    // well.
    ASSERT_EQ(sent.size(), c.reports.size());
    for (size_t i = 0; i < sent.size(); ++i) {
        const std::string expected = c.reports[i].bytes;
        const int count = static_cast<int>((expected.size() + 1) / 3);
        EXPECT_EQ(sent[i].kind, c.reports[i].kind) << i;
        EXPECT_EQ(sent[i].Hex(count), expected) << i;
        // This tells the two mouse families apart: for "2B AA 55 CC 33 04" the zero check starts
        // at byte 6, where the other family has 01.
        EXPECT_TRUE(ZeroFrom(sent[i], static_cast<size_t>(count))) << sent[i].Text();
    }
    EXPECT_EQ(SimClockWaits(), c.waits);
    // The pair of pulse reports counts as one reset, just as a single reset report does.
    EXPECT_EQ(mouse->State().factoryResets, 1);
}

// The rows sit on the edges of the ranges: up to 199 one feature report and 100 ms, 200 to 600 a
// pulse of two output reports, 601 to 699 the mouse reset with 01, and from 700 the one without
// it. The mouse resets do not wait.
INSTANTIATE_TEST_SUITE_P(
    DeviceTypes, FactoryResetTest,
    ::testing::Values(
        ResetCase{"Keyboard199", 199, {{SimReportKind::Feature, "07 F0 AA"}}, {100}},
        ResetCase{"Keyboard200", 200,
                  {{SimReportKind::Output, "00 BB AA 99 88 AA AA AA AA AA AA"}, {SimReportKind::Output, "00 BB AA 99 88"}},
                  {1600}},
        ResetCase{"Keyboard600", 600,
                  {{SimReportKind::Output, "00 BB AA 99 88 AA AA AA AA AA AA"}, {SimReportKind::Output, "00 BB AA 99 88"}},
                  {1600}},
        ResetCase{"Mouse601", 601, {{SimReportKind::Feature, "2B AA 55 CC 33 04 01"}}, {}},
        ResetCase{"Mouse699", 699, {{SimReportKind::Feature, "2B AA 55 CC 33 04 01"}}, {}},
        // The first type of the second mouse family is a mouse like the others.
        ResetCase{"Mouse700", 700, {{SimReportKind::Feature, "2B AA 55 CC 33 04"}}, {}},
        ResetCase{"Mouse701", 701, {{SimReportKind::Feature, "2B AA 55 CC 33 04"}}, {}}),
    [](const ::testing::TestParamInfo<ResetCase>& info) { return std::string(info.param.name); });

// The wait list alone would not tell where the pause lies. The time stamps show that it falls
// between switching the pulse on and off, not after both.
TEST_F(SimMouseTest, ResetPulseReportsAre1600msApart)
{
    SendFactoryReset(manager, 300, 0);

    const std::vector<SimReport> sent = mouse->Traffic();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].time - sent[0].time, 1600u);
}

// The record is split over parts 0 to 3, each a read-back command, and the device has to put them
// together again.
TEST_F(SimMouseTest, MacroRecordGoesAsFourReadBackFrames20msApart)
{
    const std::vector<unsigned char> record = MacroRecord();

    EXPECT_TRUE(SendMouseMacroRecord(manager, record.data(), 0));

    // Only feature reports are taken, since each of these commands is also echoed as an input
    // report.
    const std::vector<SimReport> sent = mouse->Traffic(SimReportKind::Feature);
    ASSERT_EQ(sent.size(), 4u);
    // Byte 6 of the report, right behind the command byte 06, is the part number.
    for (int part = 0; part < 4; ++part)
        EXPECT_EQ(sent[static_cast<size_t>(part)].bytes[6], part);
    // Each frame pauses 8 ms before its read, and 20 ms lie between two frames but not after the
    // last: 4 * 8 + 3 * 20 = 92 ms in all.
    EXPECT_EQ(SimClockWaits(), (Waits{8, 20, 8, 20, 8, 20, 8}));
    const SimDeviceState state = mouse->State();
    // One bit per part, so 0xF means that parts 0, 1, 2 and 3 all arrived.
    EXPECT_EQ(state.macroPartsReceived, 0xFu);
    EXPECT_TRUE(std::equal(record.begin(), record.end(), state.macroRecord.begin()));
}

// Keys 208 to 212 are first set back to their own function, and then the given functions are sent.
// A key left out of the list therefore loses whatever it was set to before.
TEST_F(SimMouseTest, KeyFunctionsResetTheMouseKeysFirst)
{
    const MouseKeyFunction functions[] = {{209, 0x04}, {212, 238}};

    EXPECT_TRUE(SendMouseKeyFunctions(manager, functions, 2, 0));

    const std::vector<SimReport> sent = mouse->Traffic(SimReportKind::Feature);
    // The first five reports give each key its own number, D0 to D4. The last two are the caller's
    // pairs: 209 with 4 is D1 04, and 212 with 238 is D4 EE.
    const std::vector<std::string> expected = {
        "2B AA 55 CC 33 07 01 D0 D0", "2B AA 55 CC 33 07 01 D1 D1", "2B AA 55 CC 33 07 01 D2 D2",
        "2B AA 55 CC 33 07 01 D3 D3", "2B AA 55 CC 33 07 01 D4 D4", "2B AA 55 CC 33 07 01 D1 04",
        "2B AA 55 CC 33 07 01 D4 EE"};
    ASSERT_EQ(sent.size(), expected.size());
    for (size_t i = 0; i < sent.size(); ++i)
        EXPECT_EQ(sent[i].Hex(9), expected[i]);
    // Each report has its 8 ms before the read. After that come 100 ms for a reset and 200 ms for
    // a function, the last one included.
    EXPECT_EQ(SimClockWaits(), (Waits{8, 100, 8, 100, 8, 100, 8, 100, 8, 100, 8, 200, 8, 200}));
    const SimDeviceState state = mouse->State();
    EXPECT_EQ(state.buttonFunctions.at(208), 208);
    // This depends on the order: if the resets came last, key 209 would end up as 209 again.
    EXPECT_EQ(state.buttonFunctions.at(209), 0x04);
    EXPECT_EQ(state.buttonFunctions.at(212), 238);
}

// Runs on the keyboard because the block is a 64-byte feature report, a length the mouse does not
// take.
TEST_F(SimKeyboardTest, KeyTableUploadIsCollectedByTheDevice)
{
    unsigned char block[64] = {0x07, 0x99, 0x04, 0x05, 0x06};
    DeviceFrame start = MakeKeyTableStartFrame();
    DeviceFrame blockFrame = MakeTableBlockFrame(block);
    DeviceFrame end = MakeKeyTableEndFrame();

    // The order matters to the device: it collects blocks only between start and end, and a block
    // without a start before it counts as stray.
    SendDeviceFrame(manager, start, 0);
    SendDeviceFrame(manager, blockFrame, 0);
    SendDeviceFrame(manager, end, 0);

    const SimDeviceState state = keyboard->State();
    EXPECT_TRUE(state.keyTableComplete);
    ASSERT_EQ(state.keyTableBlocks.size(), 1u);
    // The stored block begins with 07, so the report id 0 that was put in front for the transfer
    // is not part of it.
    EXPECT_EQ(SimHex(state.keyTableBlocks[0].data(), 5), "07 99 04 05 06");
    // The 64-byte report less its id leaves 63 bytes; the last byte of the caller's block is not
    // transferred.
    EXPECT_EQ(state.keyTableBlocks[0].size(), 63u);
    EXPECT_EQ(state.strayBlocks, 0);
}

} // namespace

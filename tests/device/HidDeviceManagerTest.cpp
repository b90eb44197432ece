// The device manager on the simulated bus: which interfaces a scan keeps, the
// refusals of the senders, the bytes and the waits of each sender, and a
// device unplugged while a command runs.
#include "DeviceTestSupport.h"

#include <cstring>
#include <functional>
#include <numeric>

// Reaches the manager's entry list, to make an entry without a handle.
struct HidDeviceManagerAccess {
    // Gives a reference, so a test can change an entry in place; GetEntry hands the entry out as
    // const.
    static std::vector<HidDeviceEntry*>& Entries(HidDeviceManager& manager) { return manager.m_entries; }
};

namespace {

using Waits = std::vector<unsigned int>;

// Byte i holds i + 1, so a report shows which bytes of the caller's data it carries. Values would
// repeat beyond 255 bytes; the longest data used here is 192.
std::vector<unsigned char> Counting(size_t size)
{
    std::vector<unsigned char> data(size);
    std::iota(data.begin(), data.end(), static_cast<unsigned char>(1));
    return data;
}

// ---- scan -------------------------------------------------------------------

class ScanTest : public ::testing::Test {
protected:
    // Declared before the manager and so destroyed after it: the manager can still close its
    // handles on the simulated bus. No device is added and none wanted here, which each test does
    // before its scan.
    SimScope scope;
    HidDeviceManager manager;
};

TEST_F(ScanTest, KeepsOnlyTheCommandInterfaceOfWantedDevices)
{
    SimDeviceDescription description = MakeSimDeviceDescription(kTestVendor, kTestProduct);
    // The release number and the names are set to values of their own, to show that the scan
    // copies them into the entry.
    description.releaseNumber = 0x0207;
    description.manufacturer = L"Maker";
    description.product = L"Mouse";
    SimHidDevice& wanted = SimHidBus::Instance().AddDevice(description);
    SimHidBus::Instance().AddDevice(MakeSimDeviceDescription(kTestVendor, 0x7003));  // not wanted
    manager.AddWantedDevice(MatchFor(kTestVendor, kTestProduct));

    manager.Scan();

    ASSERT_EQ(manager.GetEntryCount(), 1);
    const HidDeviceEntry* entry = manager.GetEntry(0);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->index, 0);
    EXPECT_EQ(entry->vendorId, kTestVendor);
    EXPECT_EQ(entry->productId, kTestProduct);
    EXPECT_EQ(entry->releaseNumber, 0x0207);
    // The entry holds the path of the one interface out of three that takes commands.
    EXPECT_STREQ(entry->path, wanted.Path(wanted.CommandInterface()).c_str());
    EXPECT_EQ(entry->manufacturer, L"Maker");
    EXPECT_EQ(entry->product, L"Mouse");
    // The other interfaces were opened for the usage test and closed again.
    EXPECT_EQ(SimHidBus::Instance().OpenHandleCount(), 1);
    EXPECT_FALSE(manager.IsReady());  // the caller marks it ready
}

// One interface and whether a scan should keep it. It is the sole interface of its device, so the
// entry count answers the question directly.
struct InterfaceCase {
    const char* name;
    unsigned short usagePage;
    unsigned short usage;
    bool capsReadable;
    bool openable;
    bool kept;
};

void PrintTo(const InterfaceCase& c, std::ostream* os)
{
    *os << c.name;
}

class ScanInterfaceTest : public ScanTest, public ::testing::WithParamInterface<InterfaceCase> {};

TEST_P(ScanInterfaceTest, KeepsTheInterfaceOnlyWhenItIsTheCommandInterface)
{
    const InterfaceCase& c = GetParam();
    SimDeviceDescription description;
    description.vendorId = kTestVendor;
    description.productId = kTestProduct;
    SimInterface iface;
    iface.interfaceNumber = 1;
    iface.usagePage = c.usagePage;
    iface.usage = c.usage;
    iface.capsReadable = c.capsReadable;
    iface.openable = c.openable;
    description.interfaces = {iface};
    SimHidBus::Instance().AddDevice(description);
    // The ids and the pattern fit in all rows, so whether the entry is kept depends on the
    // interface alone.
    manager.AddWantedDevice(MatchFor(kTestVendor, kTestProduct));

    manager.Scan();

    EXPECT_EQ(manager.GetEntryCount(), c.kept ? 1 : 0);
    // A kept entry holds its handle open. An interface that was opened just to look at its usage
    // must be closed again, or the count would be 1 with no entry.
    EXPECT_EQ(SimHidBus::Instance().OpenHandleCount(), c.kept ? 1 : 0);
}

// The first row is the command interface. The others depart from it in usage, page, both, readable
// capabilities or the ability to be opened, and each departure is enough to be left out.
INSTANTIATE_TEST_SUITE_P(
    Interfaces, ScanInterfaceTest,
    ::testing::Values(InterfaceCase{"Command", 0xFF0B, 0x0104, true, true, true},
                      InterfaceCase{"OtherVendorUsage", 0xFF0B, 0x0105, true, true, false},
                      InterfaceCase{"OtherPage", 0xFF00, 0x0104, true, true, false},
                      InterfaceCase{"Mouse", 0x0001, 0x0002, true, true, false},
                      InterfaceCase{"CapsUnreadable", 0xFF0B, 0x0104, false, true, false},
                      InterfaceCase{"CannotOpen", 0xFF0B, 0x0104, true, false, false}),
    [](const ::testing::TestParamInfo<InterfaceCase>& info) { return std::string(info.param.name); });

struct PathCase {
    const char* name;
    // Given in full instead of being made from the ids, so that the path and the ids of a device
    // can disagree.
    const char* path;
    const wchar_t* pattern;
    bool kept;
};

void PrintTo(const PathCase& c, std::ostream* os)
{
    *os << c.name;
}

class ScanPathTest : public ScanTest, public ::testing::WithParamInterface<PathCase> {};

// The device's ids equal the wanted ones in all rows, so this isolates the second condition of the
// scan: the pattern has to occur in the path.
TEST_P(ScanPathTest, MatchesThePatternInTheUpperCasedPath)
{
    const PathCase& c = GetParam();
    SimDeviceDescription description;
    description.vendorId = 0x04D9;
    description.productId = 0xA0CF;
    SimInterface iface;
    iface.path = c.path;
    iface.usagePage = 0xFF0B;
    iface.usage = 0x0104;
    description.interfaces = {iface};
    SimHidBus::Instance().AddDevice(description);
    // Filled by hand, since MatchFor would put its own pattern in place of the row's.
    HidDeviceMatch match;
    match.vendorId = 0x04D9;
    match.productId = 0xA0CF;
    match.pathPattern = c.pattern;
    manager.AddWantedDevice(match);

    manager.Scan();

    EXPECT_EQ(manager.GetEntryCount(), c.kept ? 1 : 0);
}

// The path is upper-cased before the search, so a pattern in capitals also finds "vid_04d9". In
// PatternNotInPath only the path says a0c0. An empty pattern matches no path, although as a plain
// substring it would be found in each.
INSTANTIATE_TEST_SUITE_P(
    Paths, ScanPathTest,
    ::testing::Values(
        PathCase{"LowerCaseIds", "\\\\?\\hid#vid_04d9&pid_a0cf&mi_01#7&1&0&0000#{guid}", L"VID_04D9&PID_A0CF", true},
        PathCase{"UpperCaseIds", "\\\\?\\HID#VID_04D9&PID_A0CF&MI_01#7&1&0&0000#{guid}", L"VID_04D9&PID_A0CF", true},
        PathCase{"PatternNotInPath", "\\\\?\\hid#vid_04d9&pid_a0c0&mi_01#7&1&0&0000#{guid}", L"VID_04D9&PID_A0CF", false},
        PathCase{"EmptyPattern", "\\\\?\\hid#vid_04d9&pid_a0cf&mi_01#7&1&0&0000#{guid}", L"", false}),
    [](const ::testing::TestParamInfo<PathCase>& info) { return std::string(info.param.name); });

TEST_F(ScanTest, DevicePresentTwiceGivesTwoEntriesAndFindDeviceTheFirst)
{
    SimHidBus::Instance().AddDevice(MakeSimDeviceDescription(0x1111, 0x2222));
    SimHidDevice& first = SimHidBus::Instance().AddDevice(MakeSimDeviceDescription(kTestVendor, kTestProduct));
    SimHidDevice& second = SimHidBus::Instance().AddDevice(MakeSimDeviceDescription(kTestVendor, kTestProduct));
    manager.AddWantedDevice(MatchFor(0x1111, 0x2222));
    manager.AddWantedDevice(MatchFor(kTestVendor, kTestProduct));

    manager.Scan();

    ASSERT_EQ(manager.GetEntryCount(), 3);
    // An entry's index equals its place in the list and is the number the senders take to pick a
    // device.
    EXPECT_EQ(manager.GetEntry(1)->index, 1);
    EXPECT_EQ(manager.GetEntry(2)->index, 2);
    EXPECT_STREQ(manager.GetEntry(1)->path, first.Path(1).c_str());
    EXPECT_STREQ(manager.GetEntry(2)->path, second.Path(1).c_str());
    // Two units with equal ids cannot be told apart by them, so the lower index is given.
    EXPECT_EQ(manager.FindDevice(kTestVendor, kTestProduct), 1);
    EXPECT_EQ(manager.FindDevice(0x1111, 0x2222), 0);
    // Both ids occur in the list but on different devices; they have to match in the same entry.
    EXPECT_EQ(manager.FindDevice(0x1111, kTestProduct), -1);
}

TEST_F(ScanTest, MatchesAnswerByBothIds)
{
    HidDeviceMatch first = MatchFor(kTestVendor, kTestProduct);
    HidDeviceMatch again = MatchFor(kTestVendor, kTestProduct);
    // A second match with the same ids but another pattern, to show that GetPathPattern answers
    // with the one added first.
    again.pathPattern = L"SECOND";
    manager.AddWantedDevice(first);
    manager.AddWantedDevice(again);

    EXPECT_TRUE(manager.IsWanted(kTestVendor, kTestProduct));
    EXPECT_FALSE(manager.IsWanted(kTestVendor, 0x7003));
    EXPECT_FALSE(manager.IsWanted(0x1A2D, kTestProduct));
    EXPECT_EQ(manager.GetPathPattern(kTestVendor, kTestProduct), L"VID_1A2C&PID_7002");
    // Ids that are not wanted give an empty pattern, which in a scan would keep nothing.
    EXPECT_TRUE(manager.GetPathPattern(kTestVendor, 0x7003).IsEmpty());
}

// The ready flag guards closing as well as sending: before SetReady the entries and their handles
// stay, afterwards CloseAll empties the list and takes the flag back.
TEST_F(ScanTest, CloseAllClosesEverythingOnlyWhenReady)
{
    SimHidBus::Instance().AddDevice(MakeSimDeviceDescription(kTestVendor, kTestProduct));
    manager.AddWantedDevice(MatchFor(kTestVendor, kTestProduct));
    manager.Scan();

    manager.CloseAll();  // not ready yet: nothing happens
    EXPECT_EQ(manager.GetEntryCount(), 1);

    manager.SetReady(true);
    manager.CloseAll();
    EXPECT_FALSE(manager.IsReady());
    EXPECT_EQ(manager.GetEntryCount(), 0);
    EXPECT_EQ(SimHidBus::Instance().OpenHandleCount(), 0);

    // The next scan rebuilds the list.
    manager.Scan();
    manager.SetReady(true);
    EXPECT_EQ(manager.FindDevice(kTestVendor, kTestProduct), 0);
}

TEST_F(ScanTest, WithoutTheHidLibraryNothingIsFoundAndNothingBreaks)
{
    SimHidBus::Instance().AddDevice(MakeSimDeviceDescription(kTestVendor, kTestProduct));
    SimHidBus::Instance().SetLibraryMissing(true);
    manager.AddWantedDevice(MatchFor(kTestVendor, kTestProduct));

    manager.Scan();
    // Being ready does not help here: the list is empty, so index 0 is already past its end and
    // the senders refuse.
    manager.SetReady(true);
    int version = 0;
    unsigned char buffer[65] = {0, 0x2B};

    EXPECT_EQ(manager.GetEntryCount(), 0);
    EXPECT_FALSE(manager.SendCommand(buffer, 0, true));
    EXPECT_FALSE(manager.QueryFirmwareVersion(version, 0));
    EXPECT_EQ(version, 0);

    // Once the library can be bound, the next scan finds the device.
    SimHidBus::Instance().SetLibraryMissing(false);
    // Takes effect because the manager was marked ready above, although it has no entries to
    // close.
    manager.CloseAll();
    manager.Scan();
    EXPECT_EQ(manager.GetEntryCount(), 1);
}

// ---- refusals ---------------------------------------------------------------

enum class Refusal { NotReady, NegativeIndex, IndexPastList, EntryWithoutHandle };

struct RefusalCase {
    const char* name;
    Refusal refusal;
};

void PrintTo(const RefusalCase& c, std::ostream* os)
{
    *os << c.name;
}

// One row for each reason to refuse. The reason is set up by Arrange inside the test, since SetUp
// must first have scanned and marked the manager ready.
class RefusalTest : public SimMouseTest, public ::testing::WithParamInterface<RefusalCase> {
protected:
    // Prepares the refusal and answers the device index to use.
    int Arrange()
    {
        switch (GetParam().refusal) {
        case Refusal::NotReady:
            // The entry and its open handle stay in place, so the flag alone has to cause the
            // refusal.
            manager.SetReady(false);
            return 0;
        case Refusal::NegativeIndex:
            return -1;
        case Refusal::IndexPastList:
            // SetUp leaves one entry, at index 0, so 1 is the first index past the list.
            return 1;
        case Refusal::EntryWithoutHandle: {
            HidDeviceEntry* entry = HidDeviceManagerAccess::Entries(manager)[0];
            // Closed before the pointer is cleared; otherwise the handle would stay open with
            // nobody left to close it.
            CloseHidHandle(entry->handle);
            entry->handle = nullptr;
            return 0;
        }
        }
        return 0;
    }
};

TEST_P(RefusalTest, EverySenderRefusesAndTouchesNothing)
{
    const int index = Arrange();
    const std::vector<unsigned char> data = Counting(128);
    unsigned char buffer[65];
    memcpy(buffer, data.data(), sizeof(buffer));
    // Not 0, so that a sender which clears the version before it refuses would be noticed.
    int version = 7;

    EXPECT_FALSE(manager.SendFeatureData(data.data(), 61, index));
    // 61 bytes go out as one report and 128 as two blocks; both ways through SendFeatureData have
    // to refuse.
    EXPECT_FALSE(manager.SendFeatureData(data.data(), 128, index));
    EXPECT_FALSE(manager.SendOutputReport(data.data(), index));
    EXPECT_FALSE(manager.QueryFirmwareVersion(version, index));
    EXPECT_FALSE(manager.SendCommand(buffer, index, true));

    EXPECT_EQ(version, 7);
    EXPECT_EQ(memcmp(buffer, data.data(), sizeof(buffer)), 0);
    EXPECT_TRUE(mouse->Traffic().empty());
    // The checks come before the first pause, even in QueryFirmwareVersion, which otherwise waits
    // 8 ms before it writes.
    EXPECT_TRUE(SimClockWaits().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, RefusalTest,
    ::testing::Values(RefusalCase{"NotReady", Refusal::NotReady},
                      RefusalCase{"NegativeIndex", Refusal::NegativeIndex},
                      RefusalCase{"IndexPastList", Refusal::IndexPastList},
                      RefusalCase{"EntryWithoutHandle", Refusal::EntryWithoutHandle}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

// ---- SendFeatureData ----------------------------------------------------------

struct FeatureDataCase {
    const char* name;
    // Decides how the data is sent: up to 61 bytes as a single report, from 64 on in blocks of 64,
    // and 62 or 63 not at all.
    unsigned int count;
    bool result;
    std::vector<std::string> reports;  // hex of each report sent
    Waits waits;
};

void PrintTo(const FeatureDataCase& c, std::ostream* os)
{
    *os << c.name;
}

class FeatureDataTest : public SimKeyboardTest, public ::testing::WithParamInterface<FeatureDataCase> {};

// The hex text a report should have: count bytes from the given offset, behind a report id 0 if
// asked for. The range has to lie within the data, as it is not checked.
std::string HexOf(const std::vector<unsigned char>& bytes, size_t from, size_t count, bool leadingZero)
{
    std::vector<unsigned char> report;
    if (leadingZero)
        report.push_back(0);
    report.insert(report.end(), bytes.begin() + static_cast<long>(from),
                  bytes.begin() + static_cast<long>(from + count));
    return SimHex(report.data(), report.size());
}

TEST_P(FeatureDataTest, SendsTheReportsOfItsCount)
{
    const FeatureDataCase& c = GetParam();
    // Exactly as many bytes as the call names, so the data has nothing behind it that could be
    // sent by mistake.
    const std::vector<unsigned char> data = Counting(c.count);

    EXPECT_EQ(manager.SendFeatureData(data.data(), c.count, 0), c.result);

    const std::vector<SimReport> sent = keyboard->Traffic();
    ASSERT_EQ(sent.size(), c.reports.size());
    for (size_t i = 0; i < sent.size(); ++i) {
        EXPECT_EQ(sent[i].kind, SimReportKind::Feature);
        EXPECT_EQ(sent[i].Hex(), c.reports[i]) << "report " << i;
    }
    EXPECT_EQ(SimClockWaits(), c.waits);
}

std::vector<unsigned char> Padded(std::vector<unsigned char> bytes, size_t size)
{
    bytes.resize(size, 0);
    return bytes;
}

// Blocks advance by 64 bytes but carry 63. With 128 bytes the reports hold bytes 0 to 62 and 64 to
// 126, while bytes 63 and 127 stay behind. Each block is followed by 8 ms; the single report has
// no wait.
INSTANTIATE_TEST_SUITE_P(
    Counts, FeatureDataTest,
    ::testing::Values(
        // The caller's first 61 bytes; byte 0 is the report id.
        FeatureDataCase{"Count61", 61, true, {HexOf(Counting(61), 0, 61, false)}, {}},
        // Fewer bytes are padded with zeros to the 61-byte report.
        FeatureDataCase{"Count10", 10, true, {HexOf(Padded(Counting(10), 61), 0, 61, false)}, {}},
        // A block: report id 0 and the block's first 63 bytes.
        FeatureDataCase{"Count64", 64, true, {HexOf(Counting(64), 0, 63, true)}, {8}},
        // No whole block: nothing goes out.
        FeatureDataCase{"Count62", 62, false, {}, {}},
        FeatureDataCase{"Count63", 63, false, {}, {}},
        FeatureDataCase{"Count128", 128, true,
                        {HexOf(Counting(128), 0, 63, true), HexOf(Counting(128), 64, 63, true)}, {8, 8}},
        // The remainder of 2 bytes is not sent.
        FeatureDataCase{"Count130", 130, true,
                        {HexOf(Counting(130), 0, 63, true), HexOf(Counting(130), 64, 63, true)}, {8, 8}}),
    [](const ::testing::TestParamInfo<FeatureDataCase>& info) { return std::string(info.param.name); });

TEST_F(SimKeyboardTest, FailedChunkEndsTheFeatureData)
{
    const std::vector<unsigned char> data = Counting(192);
    // 192 bytes make three blocks. The first one fails, and the empty log shows that the other two
    // are not tried.
    keyboard->FailNextFeatureReports(1);

    EXPECT_FALSE(manager.SendFeatureData(data.data(), 192, 0));
    EXPECT_TRUE(keyboard->Traffic().empty());
    // The 8 ms belong after a block that went out, so a failed one ends the call without a pause.
    EXPECT_TRUE(SimClockWaits().empty());
}

// ---- SendOutputReport ----------------------------------------------------------

struct OutputCase {
    const char* name;
    // How many writes in a row fail, counted from the first.
    int failures;
    bool result;
    // The number of reports in the log. Failed writes are not logged, so a successful retry counts
    // as 1 and not as 2.
    size_t written;
    Waits waits;
};

void PrintTo(const OutputCase& c, std::ostream* os)
{
    *os << c.name;
}

class OutputReportTest : public SimMouseTest, public ::testing::WithParamInterface<OutputCase> {};

TEST_P(OutputReportTest, WritesReportIdZeroAndTheDataWithOneRetry)
{
    const OutputCase& c = GetParam();
    const std::vector<unsigned char> data = Counting(64);
    mouse->FailNextWrites(c.failures);

    EXPECT_EQ(manager.SendOutputReport(data.data(), 0), c.result);

    const std::vector<SimReport> sent = mouse->Traffic(SimReportKind::Output);
    ASSERT_EQ(sent.size(), c.written);
    // When both writes fail there is no report to look at.
    if (!sent.empty()) {
        EXPECT_EQ(sent[0].Length(), 65u);
        // All 64 bytes go out behind the id, unlike a feature block, which loses its last byte.
        EXPECT_EQ(sent[0].Hex(), HexOf(data, 0, 64, true));
    }
    EXPECT_EQ(SimClockWaits(), c.waits);
}

// With one failure the second write, 32 ms later, succeeds. With two the call gives up: a single
// 32 ms wait shows that there is no third attempt and no pause after the last.
INSTANTIATE_TEST_SUITE_P(
    Retries, OutputReportTest,
    ::testing::Values(OutputCase{"FirstWriteSucceeds", 0, true, 1, {}},
                      OutputCase{"RetryAfter32ms", 1, true, 1, {32}},
                      OutputCase{"BothWritesFail", 2, false, 0, {32}}),
    [](const ::testing::TestParamInfo<OutputCase>& info) { return std::string(info.param.name); });

// ---- QueryFirmwareVersion --------------------------------------------------------

struct FirmwareCase {
    const char* name;
    std::function<void(SimHidDevice&)> arrange;
    // Tells whether the request was written, not whether a version came: the rows without a timely
    // reply expect true with version 0.
    bool result;
    int version;
    Waits waits;
};

void PrintTo(const FirmwareCase& c, std::ostream* os)
{
    *os << c.name;
}

class FirmwareQueryTest : public SimMouseTest, public ::testing::WithParamInterface<FirmwareCase> {};

TEST_P(FirmwareQueryTest, ReadsTheVersionFromTheReply)
{
    const FirmwareCase& c = GetParam();
    // Two different non-zero bytes, so swapped or missing bytes would give another number. It is
    // set before the row's arrangement, which only changes how the device replies.
    mouse->SetFirmwareVersion(0x0A05);
    c.arrange(*mouse);
    int version = 0;

    EXPECT_EQ(manager.QueryFirmwareVersion(version, 0), c.result);

    EXPECT_EQ(version, c.version);
    EXPECT_EQ(SimClockWaits(), c.waits);
}

// The 8 ms lie before the write, so the read starts as the request goes out and waits the full
// reply delay: 60 gives {8, 60}. At 101 the reply misses the 100 ms limit and the caller's version
// is left as it was.
INSTANTIATE_TEST_SUITE_P(
    Replies, FirmwareQueryTest,
    ::testing::Values(
        FirmwareCase{"ImmediateReply", [](SimHidDevice&) {}, true, 0x0A05, {8}},
        FirmwareCase{"ReplyWithinTheWait", [](SimHidDevice& d) { d.SetReplyDelay(60); }, true, 0x0A05, {8, 60}},
        FirmwareCase{"ReplyTooLate", [](SimHidDevice& d) { d.SetReplyDelay(101); }, true, 0, {8, 100}},
        FirmwareCase{"NoReply", [](SimHidDevice& d) { d.SetNoReply(true); }, true, 0, {8, 100}},
        // The write fails and no read follows (and no retry: this is not
        // the output-report sender).
        FirmwareCase{"WriteFails", [](SimHidDevice& d) { d.FailNextWrites(1); }, false, 0, {8}}),
    [](const ::testing::TestParamInfo<FirmwareCase>& info) { return std::string(info.param.name); });

TEST_F(SimMouseTest, FirmwareRequestIsReportIdZeroThen07F9)
{
    int version = 0;
    manager.QueryFirmwareVersion(version, 0);

    const std::vector<SimReport> traffic = mouse->Traffic();
    // The request and the device's reply to it, in that order.
    ASSERT_EQ(traffic.size(), 2u);
    EXPECT_EQ(traffic[0].kind, SimReportKind::Output);
    EXPECT_EQ(traffic[0].Length(), 65u);
    EXPECT_EQ(traffic[0].Hex(3), "00 07 F9");
    EXPECT_TRUE(ZeroFrom(traffic[0], 3));
    EXPECT_EQ(traffic[1].kind, SimReportKind::Input);
    EXPECT_EQ(traffic[1].time, 8u);  // written after the 8 ms pause
}

TEST_F(SimMouseTest, FirmwareVersionIsTakenAfterTheDroppedReportId)
{
    // A reply whose first payload byte differs shows which bytes are read:
    // (reply[1] << 8) | reply[2] of the report as copied.
    mouse->SetNoReply(true);
    mouse->SendInputReport({0x55, 0x12, 0x34, 0x99}, 8);
    int version = 0;

    manager.QueryFirmwareVersion(version, 0);

    // reply[0] is 0x55 and is skipped; 0x12 << 8 | 0x34 gives 0x1234. Starting one byte earlier
    // would give 0x5512.
    EXPECT_EQ(version, 0x1234);
}

// ---- SendCommand -----------------------------------------------------------------

unsigned char kReportRate[65] = {0xEE, 0x2B, 0xAA, 0x55, 0xCC, 0x33, 0x02, 0x03, 0x01};

TEST_F(SimMouseTest, CommandSendsBufferBytes1To61AsTheReport)
{
    unsigned char buffer[65];
    // Byte 0 of this command is 0xEE. It must not show up in the report, which starts with the 2B
    // behind it.
    memcpy(buffer, kReportRate, sizeof(buffer));
    buffer[61] = 0x61;  // the last byte that goes out
    buffer[62] = 0x62;  // and the first that does not

    EXPECT_TRUE(manager.SendCommand(buffer, 0, false));

    const std::vector<SimReport> sent = mouse->Traffic(SimReportKind::Feature);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Length(), 61u);
    EXPECT_EQ(sent[0].Hex(8), "2B AA 55 CC 33 02 03 01");
    // Report byte 60 is buffer byte 61, because the report starts at buffer byte 1.
    EXPECT_EQ(sent[0].bytes[60], 0x61);
    // Compared up to byte 60 only, since the test itself changed bytes 61 and 62.
    EXPECT_EQ(memcmp(buffer, kReportRate, 61), 0);  // no read-back: unchanged
    EXPECT_TRUE(SimClockWaits().empty());
}

struct ReadBackCase {
    const char* name;
    std::function<void(SimHidDevice&)> arrange;
    // Whether the reply was written over the buffer. The return value has no field, because it is
    // true in all rows: the command went out, with or without a reply.
    bool replaced;
    Waits waits;
};

void PrintTo(const ReadBackCase& c, std::ostream* os)
{
    *os << c.name;
}

class ReadBackTest : public SimMouseTest, public ::testing::WithParamInterface<ReadBackCase> {};

TEST_P(ReadBackTest, ReadsTheReplyOverTheStartOfTheBuffer)
{
    const ReadBackCase& c = GetParam();
    c.arrange(*mouse);
    unsigned char buffer[65];
    memcpy(buffer, kReportRate, sizeof(buffer));

    EXPECT_TRUE(manager.SendCommand(buffer, 0, true));

    // The reply lands at buffer byte 0 while the command had started at byte 1. After a read-back
    // the bytes are thus shifted by one, and the buffer cannot be sent again as it is.
    if (c.replaced) {
        // The echo: the report as sent, after the dropped report id 0.
        EXPECT_EQ(SimHex(buffer, 8), "2B AA 55 CC 33 02 03 01");
    } else {
        // Without a reply the caller's command stays whole, 0xEE at byte 0 included.
        EXPECT_EQ(memcmp(buffer, kReportRate, sizeof(buffer)), 0);
    }
    EXPECT_EQ(SimClockWaits(), c.waits);
}

// The 8 ms lie between the send and the read, so they count towards the delay: a reply after 30 ms
// leaves 30 - 8 = 22 to wait, and a removal at 50 ms leaves 42. With no event at all the read ends
// after 100.
INSTANTIATE_TEST_SUITE_P(
    Replies, ReadBackTest,
    ::testing::Values(
        ReadBackCase{"ImmediateReply", [](SimHidDevice&) {}, true, {8}},
        ReadBackCase{"LateReplyWithinTheWait", [](SimHidDevice& d) { d.SetReplyDelay(30); }, true, {8, 22}},
        ReadBackCase{"NoReply", [](SimHidDevice& d) { d.SetNoReply(true); }, false, {8, 100}},
        // Unplugged as the report went out: the read fails at once.
        ReadBackCase{"RemovedByTheReport", [](SimHidDevice& d) { d.RemoveAfterReports(1); }, false, {8}},
        // Unplugged during the wait: the read ends then.
        ReadBackCase{"RemovedDuringTheWait",
                     [](SimHidDevice& d) {
                         // Without this the echo would already be there after 8 ms, and the read
                         // would end before the device is removed.
                         d.SetNoReply(true);
                         d.RemoveAt(50);
                     },
                     false, {8, 42}}),
    [](const ::testing::TestParamInfo<ReadBackCase>& info) { return std::string(info.param.name); });

TEST_F(SimMouseTest, FailedCommandReadsNothingBack)
{
    mouse->FailNextFeatureReports(1);
    unsigned char buffer[65];
    memcpy(buffer, kReportRate, sizeof(buffer));

    EXPECT_FALSE(manager.SendCommand(buffer, 0, true));
    // Not even the 8 ms pass, as they belong to the read-back and there is nothing to read after a
    // failed send.
    EXPECT_TRUE(SimClockWaits().empty());
    EXPECT_TRUE(mouse->Traffic().empty());
}

TEST_F(SimMouseTest, LateReplyIsDeliveredByTheNextRead)
{
    // The reply to the first command comes 150 ms after it, past the 100 ms
    // wait; the read stays pending and the second command's read-back gets it.
    mouse->SetReplyDelay(150);
    unsigned char first[65];
    memcpy(first, kReportRate, sizeof(first));
    // Another command and value than the first, 03 09 instead of 02 03, so the echoes of the two
    // can be told apart.
    unsigned char second[65] = {0, 0x2B, 0xAA, 0x55, 0xCC, 0x33, 0x03, 0x09, 0x01};

    manager.SendCommand(first, 0, true);
    EXPECT_EQ(memcmp(first, kReportRate, sizeof(first)), 0);
    // 8 ms before the read and the full 100 ms wait, with the reply due at 150 still to come.
    EXPECT_EQ(SimClockNow(), 108u);

    manager.SendCommand(second, 0, true);
    // A caller therefore cannot take a read-back for the answer to its own command: after a
    // timeout it may belong to the one before.
    EXPECT_EQ(SimHex(second, 8), "2B AA 55 CC 33 02 03 01");  // the first command's echo
    // The second command goes out at 108 and its read starts at 116; the first echo comes at 150,
    // which leaves 34 ms. Its own echo would be due only at 258.
    EXPECT_EQ(SimClockWaits(), (Waits{8, 100, 8, 34}));
}

TEST_F(SimKeyboardTest, DeviceUnpluggedDuringChunkedDataEndsTheSendWithoutHanging)
{
    const std::vector<unsigned char> data = Counting(192);
    // The device disappears after the first of three blocks, so the second one has to fail.
    keyboard->RemoveAfterReports(1);

    EXPECT_FALSE(manager.SendFeatureData(data.data(), 192, 0));
    EXPECT_EQ(keyboard->Traffic().size(), 1u);
    // One pause, for the block that went out. The failed second block ends the loop, so the third
    // is not tried.
    EXPECT_EQ(SimClockWaits(), (Waits{8}));

    // Every later command fails at once; a rescan no longer lists the device.
    unsigned char buffer[65];
    memcpy(buffer, kReportRate, sizeof(buffer));
    int version = 0;
    // The entry is still in the list, as unplugging does not remove it; the call gets as far as
    // the handle and fails there.
    EXPECT_FALSE(manager.SendCommand(buffer, 0, true));
    EXPECT_FALSE(manager.SendOutputReport(data.data(), 0));
    EXPECT_FALSE(manager.QueryFirmwareVersion(version, 0));
    // The failure leaves its system text on the handle, which has to be read before CloseAll lets
    // the entry go.
    EXPECT_NE(manager.GetEntry(0)->handle->lastError, nullptr);
    manager.CloseAll();
    manager.Scan();
    // The device is still wanted, but the bus no longer enumerates it.
    EXPECT_EQ(manager.GetEntryCount(), 0);
}

} // namespace

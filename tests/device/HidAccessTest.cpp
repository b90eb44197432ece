// The transport-independent parts of the HID access layer, and the simulated
// bus as enumeration and the read of the layer see it.
#include "DeviceClock.h"
#include "DeviceTestSupport.h"

#include <cstdlib>
#include <string>
#include <cwchar>

namespace {

// The number is read as hexadecimal after a lower-case "mi_" and ends at the first character that
// is no hex digit: "mi_0a&col02" gives 10. Whatever yields no number, a null path included, gives
// -1.
TEST(ParseHidInterfaceNumber, ReadsTheHexadecimalNumberAfterMi)
{
    const struct {
        const char* path;
        int number;
    } cases[] = {
        {"\\\\?\\hid#vid_1a2c&pid_7002&mi_01#8&1&0&0000#{guid}", 1},
        {"\\\\?\\hid#vid_1a2c&pid_7002&mi_0a&col02#8&1&0&0000#{guid}", 10},
        {"\\\\?\\hid#vid_1a2c&pid_7002&mi_1F#x", 0x1F},
        {"\\\\?\\hid#vid_1a2c&pid_7002&mi_#x", -1},  // no digit
        {"\\\\?\\hid#vid_1a2c&pid_7002&mi_zz#x", -1},
        {"\\\\?\\hid#vid_1a2c&pid_7002#8&1&0&0000#{guid}", -1},
        {"\\\\?\\HID#VID_1A2C&PID_7002&MI_01#x", -1},  // sought as written
        {"", -1},
        {nullptr, -1},
    };
    // The null path gets a text of its own, so a failing row can still be told from the one with
    // the empty path.
    for (const auto& c : cases)
        EXPECT_EQ(ParseHidInterfaceNumber(c.path), c.number) << (c.path ? c.path : "(null)");
}

TEST(HidHandleRegisterError, KeepsTheSystemTextUpToItsFirstLineEnd)
{
    // Zeroed memory matters here: RegisterError releases the text already held, so lastError has
    // to start as null. No device is needed for this.
    auto* handle = static_cast<HidHandle*>(calloc(1, sizeof(HidHandle)));
    // The text is made from the thread's last error, so it is set directly before the call, with
    // nothing in between that could change it.
    SetLastError(ERROR_FILE_NOT_FOUND);
    handle->RegisterError();
    ASSERT_NE(handle->lastError, nullptr);
    EXPECT_GT(wcslen(handle->lastError), 0u);
    EXPECT_EQ(wcschr(handle->lastError, L'\r'), nullptr);
    EXPECT_EQ(wcschr(handle->lastError, L'\n'), nullptr);
    // A copy of the characters, because the next RegisterError releases the buffer they are in.
    const std::wstring first = handle->lastError;

    SetLastError(ERROR_ACCESS_DENIED);
    handle->RegisterError();  // the previous text is released and replaced
    ASSERT_NE(handle->lastError, nullptr);
    EXPECT_NE(first, handle->lastError);

    // The text came from the system's local heap and the handle from calloc, so each is released
    // by its own counterpart.
    LocalFree(handle->lastError);
    free(handle);
}

class SimBusTest : public ::testing::Test {
protected:
    SimScope scope;
};

// The list follows the order in which devices were added and, within a device, the order of its
// interfaces. Unreadable capabilities and a failed open are treated differently, which the two odd
// interfaces show.
TEST_F(SimBusTest, EnumerationListsEveryInterfaceInOrder)
{
    SimHidDevice& mouse = SimHidBus::Instance().AddDevice(MakeSimDeviceDescription(kTestVendor, kTestProduct));
    SimDeviceDescription odd;
    odd.vendorId = 0x1234;
    odd.productId = 0x5678;
    SimInterface noCaps;
    noCaps.usagePage = 0xFF0B;
    noCaps.usage = 0x0104;
    noCaps.capsReadable = false;
    // Copied first and then changed, so it has the same usage as the other one and differs only in
    // the two flags.
    SimInterface closed = noCaps;
    closed.capsReadable = true;
    closed.openable = false;
    odd.interfaces = {noCaps, closed};
    SimHidBus::Instance().AddDevice(odd);

    HidInterfaceInfo* list = EnumerateHidInterfaces();

    struct Expected {
        unsigned short vendorId, usagePage, usage;
        int interfaceNumber;
    };
    const Expected expected[] = {
        {kTestVendor, 0x0001, 0x0002, 0},
        {kTestVendor, 0xFF0B, 0x0104, 1},
        {kTestVendor, 0xFF0B, 0x0105, 2},
        {0x1234, 0, 0, -1},  // capabilities unreadable: listed with usage 0
    };                       // the interface that cannot be opened is not listed
    // A second pointer walks the list; the head is still needed afterwards to check a path and to
    // free the nodes.
    HidInterfaceInfo* info = list;
    for (const Expected& e : expected) {
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->vendorId, e.vendorId);
        EXPECT_EQ(info->usagePage, e.usagePage);
        EXPECT_EQ(info->usage, e.usage);
        EXPECT_EQ(info->interfaceNumber, e.interfaceNumber);
        EXPECT_EQ(info->serialNumber, nullptr);
        info = info->next;
    }
    EXPECT_EQ(info, nullptr);
    // The second node is the mouse's interface 1, and its path is the one that OpenHidPath takes.
    EXPECT_STREQ(list->next->path, mouse.Path(1).c_str());
    FreeHidInterfaceList(list);

    // Neither odd interface can be opened.
    SimHidDevice& again = SimHidBus::Instance().AddDevice(odd);
    // Enumeration does list the interface without readable capabilities, yet opening it by path
    // fails, so being listed does not mean that it can be opened.
    EXPECT_EQ(OpenHidPath(again.Path(0).c_str()), nullptr);
    EXPECT_EQ(OpenHidPath(again.Path(1).c_str()), nullptr);
    // Covers the enumeration as well as the two failed opens: none of them may leave a handle
    // behind.
    EXPECT_EQ(SimHidBus::Instance().OpenHandleCount(), 0);
}

// A read that times out is not cancelled. It stays on the handle, and the next call takes it up
// again instead of starting another, so a report that comes in between is not lost.
TEST_F(SimBusTest, TimedOutReadStaysPendingAndTheNextCallDeliversTheReport)
{
    SimHidDevice& mouse = SimHidBus::Instance().AddDevice(MakeSimDeviceDescription(kTestVendor, kTestProduct));
    HidHandle* handle = OpenHidPath(mouse.Path(1).c_str());
    ASSERT_NE(handle, nullptr);
    unsigned char dest[65] = {};

    // A timeout gives 0, after the 100 ms that the wait list shows below.
    EXPECT_EQ(ReadHidReport(handle, dest), 0);
    EXPECT_EQ(handle->readPending, 1);

    // A report with report id 0 arrives between the calls: 64 bytes from the
    // second byte on.
    mouse.SendInputReport({0x2B, 0xAA, 0x55});
    // The report has 65 bytes with its id. The id is dropped, which leaves 64, and 2B stands at
    // the start of dest.
    EXPECT_EQ(ReadHidReport(handle, dest), 64);
    EXPECT_EQ(handle->readPending, 0);
    EXPECT_EQ(SimHex(dest, 4), "2B AA 55 00");
    // Just the first call waited; the second found the report already there.
    EXPECT_EQ(SimClockWaits(), (std::vector<unsigned int>{100}));

    CloseHidHandle(handle);
    EXPECT_EQ(SimHidBus::Instance().OpenHandleCount(), 0);
}

TEST_F(SimBusTest, TrafficLogKeepsTimeKindLengthAndBytes)
{
    SimHidDevice& mouse = SimHidBus::Instance().AddDevice(MakeSimDeviceDescription(kTestVendor, kTestProduct));
    HidHandle* handle = OpenHidPath(mouse.Path(1).c_str());
    ASSERT_NE(handle, nullptr);
    const unsigned char report[61] = {0x2B, 0xAA, 0x55, 0xCC, 0x33, 0x03, 0x05, 0x01};
    // Moves the simulated clock to 5, so the time in the log differs from the start value 0.
    DeviceSleep(5);

    EXPECT_EQ(SendHidFeatureReport(handle, report, 61), 61);

    const std::vector<SimReport> traffic = mouse.Traffic();
    ASSERT_EQ(traffic.size(), 2u);  // the command and its echo
    // Time, kind and length take 13 characters, the eight bytes 23, and the last two are a space
    // and the first digit of the ninth byte.
    EXPECT_EQ(traffic[0].Text().substr(0, 38), "5 feature 61 2B AA 55 CC 33 03 05 01 0");
    EXPECT_EQ(traffic[1].kind, SimReportKind::Input);
    // The echo is longer than the command: report id 0 and then the 61 bytes, filled up to 65.
    EXPECT_EQ(traffic[1].Length(), 65u);
    EXPECT_EQ(traffic[1].Hex(9), "00 2B AA 55 CC 33 03 05 01");
    EXPECT_EQ(mouse.State().antiShake, 5);
    CloseHidHandle(handle);
}

// As Windows does, a feature report whose length is not one the device's
// collection defines is refused and never reaches the device: a mouse's
// command interface takes the 61-byte commands, a keyboard's also the
// 64-byte table blocks.
TEST_F(SimBusTest, FeatureReportsOfALengthTheDeviceDoesNotTakeAreRefused)
{
    struct Case { SimDeviceKind kind; int length; bool taken; };
    const Case cases[] = {
        {SimDeviceKind::Mouse, 61, true},     {SimDeviceKind::Mouse, 60, false},
        {SimDeviceKind::Mouse, 64, false},    {SimDeviceKind::Mouse, 65, false},
        {SimDeviceKind::Keyboard, 61, true},  {SimDeviceKind::Keyboard, 64, true},
        {SimDeviceKind::Keyboard, 10, false}, {SimDeviceKind::Keyboard, 65, false},
    };
    // Counted up before each use, so each row gets a device with a product id of its own, from
    // 0x7101 to 0x7108.
    unsigned short product = 0x7100;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.length) + (c.kind == SimDeviceKind::Mouse ? " to a mouse" : " to a keyboard"));
        SimHidDevice& device = SimHidBus::Instance().AddDevice(MakeSimDeviceDescription(kTestVendor, ++product, c.kind));
        HidHandle* handle = OpenHidPath(device.Path(device.CommandInterface()).c_str());
        ASSERT_NE(handle, nullptr);
        // As long as the longest length in the table, so no row makes the sender read past its
        // end.
        const unsigned char report[65] = {0x07, 0xFF, 0xFF, 0x01};
        // Success gives the length that was sent and a refusal gives -1, not 0.
        EXPECT_EQ(SendHidFeatureReport(handle, report, c.length), c.taken ? c.length : -1);
        EXPECT_EQ(device.Traffic(SimReportKind::Feature).size(), c.taken ? 1u : 0u);
        CloseHidHandle(handle);
    }
}

} // namespace

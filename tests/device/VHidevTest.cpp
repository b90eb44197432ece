// The virtual HID device client against the stand-in device.

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "RemapTestSupport.h"
#include "VHidev.h"
#include "VirtualHidSim.h"

namespace {

class VHidevTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        VirtualHidSim::Reset();
        VHidev::Instance().Open();  // lets go of a device a former test left open
        // No device is open here, so nothing can be delivered, but the channel state left by a
        // former test is still emptied.
        VHidev::Instance().ReleaseAll();
        VirtualHidSim::ClearReports();
    }
    void TearDown() override { SetUp(); }

    VHidev& Device() { return VHidev::Instance(); }
};

TEST_F(VHidevTest, ReportsCarryTheReportIdTheChannelAndThePayload)
{
    VirtualHidSim::AddDevice({});
    ASSERT_TRUE(Device().Open());
    // The payload counts up from 1, so a byte shows where it came from and cannot be mistaken for
    // zero fill. At 70 bytes it is longer than a whole report.
    unsigned char payload[70];
    for (int i = 0; i < 70; ++i)
        payload[i] = static_cast<unsigned char>(i + 1);

    // The report has 64 bytes. Behind the report id and a channel id 64 - 2 = 62 payload bytes
    // fit; without a channel id it is 64 - 1 = 63.
    struct Case {
        int channel;
        int length;
        int firstPayloadByte;  // where the payload starts in the report
        int copied;
    } cases[] = {{1, 33, 2, 33}, {2, 4, 2, 4}, {3, 2, 2, 2}, {4, 2, 2, 2},
                 {1, 70, 2, 62},  // cut to what fits behind the channel id
                 {0, 70, 1, 63}}; // no channel id: from byte 1 on
    for (const Case& c : cases) {
        VirtualHidSim::ClearReports();
        EXPECT_TRUE(Device().SendReport(payload, c.length, c.channel));
        const auto reports = VirtualHidSim::Reports();
        ASSERT_EQ(reports.size(), 1u);
        // The remaining bytes start as zero, so the comparison also covers the fill behind a short
        // payload.
        std::array<unsigned char, 64> expected = {5};
        if (c.channel)
            expected[1] = static_cast<unsigned char>(c.channel);
        for (int i = 0; i < c.copied; ++i)
            expected[static_cast<size_t>(c.firstPayloadByte + i)] = payload[i];
        EXPECT_EQ(reports[0].bytes, expected) << "channel " << c.channel << " length " << c.length;
    }
}

TEST_F(VHidevTest, EachInputChangeSendsItsChannelsWholeState)
{
    VirtualHidSim::AddDevice({});
    ASSERT_TRUE(Device().Open());
    // The steps build on each other, so their order matters. On page 7 usage 0x04 is bit 4 of the
    // first map byte, 0x10. On page 5 the code is a bit number: codes 0 and 4 together give 0x01 +
    // 0x10 = 0x11. Page 12 holds a single usage, low byte first, so 0x223 replaces 0xEA and reads
    // 23 02.
    struct Step {
        int page;
        int code;
        bool pressed;
        std::string report;  // empty: nothing sent
    } steps[] = {
        {7, 0x04, true, "05 01 00 10"},
        {7, 0xE2, true, KeyboardReport({0x04, 0xE2})},
        {7, 0xFF, true, KeyboardReport({0x04, 0xE2, 0xFF})},
        {7, 0x04, false, KeyboardReport({0xE2, 0xFF})},
        {7, 0x100 + 0xE2, false, KeyboardReport({0xFF})},  // the map wraps at 256 usages
        {7, 0xFF, false, "05 01"},
        {5, 0, true, "05 02 01"},
        {5, 4, true, "05 02 11"},
        {5, 8, true, "05 02 11"},  // no bit 8: the state is sent unchanged
        {5, 0, false, "05 02 10"},
        {12, 0xEA, true, "05 03 EA"},
        {12, 0x223, true, "05 03 23 02"},
        {12, 0x223, false, "05 03"},
        {3, 1, true, ""},  // no such page
    };
    for (const Step& s : steps) {
        VirtualHidSim::ClearReports();
        const int result = Device().SetInput(s.page, s.code, s.pressed);
        const Texts expected = s.report.empty() ? Texts{} : Texts{s.report};
        EXPECT_EQ(VirtualHidSim::ReportTexts(), expected) << "page " << s.page << " code " << s.code;
        EXPECT_EQ(result, s.report.empty() ? 0 : 1);
    }
}

TEST_F(VHidevTest, ReleaseAllClearsAndSendsTheFourChannels)
{
    VirtualHidSim::AddDevice({});
    ASSERT_TRUE(Device().Open());
    // The three presses fill channels 1, 2 and 3. Channel 4 holds nothing, yet its empty report is
    // expected as well.
    Device().SetInput(7, 0x04, true);
    Device().SetInput(5, 1, true);
    Device().SetInput(12, 0xE9, true);
    VirtualHidSim::ClearReports();
    Device().ReleaseAll();
    EXPECT_EQ(VirtualHidSim::ReportTexts(), (Texts{"05 01", "05 02", "05 03", "05 04"}));
    // The cleared state is what the next change starts from.
    VirtualHidSim::ClearReports();
    // Code 2 alone is 1 << 2 = 0x04. Had code 1 from before the release survived, the report would
    // read 06.
    Device().SetInput(5, 2, true);
    EXPECT_EQ(VirtualHidSim::ReportTexts(), (Texts{"05 02 04"}));
}

TEST_F(VHidevTest, OpenKeepsOnlyTheVirtualDevice)
{
    using Device = VirtualHidSim::Device;
    struct Case {
        const char* what;
        Device device;
        bool kept;
    };
    // Each rejected case changes one property of a matching device, so that property alone
    // accounts for the refusal.
    auto with = [](auto change) {
        Device d;
        change(d);
        return d;
    };
    const Case cases[] = {
        {"the virtual device", Device{}, true},
        {"another vendor", with([](Device& d) { d.vendorId = 0x1A2C; }), false},
        {"another product", with([](Device& d) { d.productId = 0xFEEE; }), false},
        {"another usage page", with([](Device& d) { d.usagePage = 0xFF0B; }), false},
        {"another usage", with([](Device& d) { d.usage = 2; }), false},
        {"an open that fails", with([](Device& d) { d.openFails = true; }), false},
        {"no attributes", with([](Device& d) { d.attributesFail = true; }), false},
        {"no preparsed data", with([](Device& d) { d.preparsedFails = true; }), false},
        {"failing capabilities", with([](Device& d) { d.capsStatus = static_cast<LONG>(0xC0110001); }), false},
    };
    for (const Case& c : cases) {
        VirtualHidSim::Reset();
        VirtualHidSim::AddDevice(c.device);
        EXPECT_EQ(VHidev::Instance().Open(), c.kept) << c.what;
        EXPECT_EQ(VirtualHidSim::OpenDevices(), c.kept ? std::vector<int>{0} : std::vector<int>{}) << c.what;
        // The preparsed data must be given back on every path, also when reading the capabilities
        // fails after it was obtained.
        EXPECT_EQ(VirtualHidSim::OutstandingPreparsedData(), 0) << c.what;
    }
}

TEST_F(VHidevTest, WithTwoDevicesTheLastListedStaysOpen)
{
    VirtualHidSim::Device other;
    other.vendorId = 0x1234;
    VirtualHidSim::AddDevice({});
    VirtualHidSim::AddDevice(other);
    VirtualHidSim::AddDevice({});
    ASSERT_TRUE(Device().Open());
    EXPECT_EQ(VirtualHidSim::OpenDevices(), (std::vector<int>{2}));
    // Device 0 matches too, so it was opened once and then closed when device 2 took its place.
    EXPECT_EQ(VirtualHidSim::OpenCount(0), 1);
    Device().SetInput(12, 0xE2, true);
    ASSERT_EQ(VirtualHidSim::Reports().size(), 1u);
    EXPECT_EQ(VirtualHidSim::Reports()[0].device, 2);
}

TEST_F(VHidevTest, WithoutTheDeviceOpenFailsAndWritesFailQuietly)
{
    EXPECT_FALSE(Device().Open());  // an empty list
    VirtualHidSim::SetListSizeResult(0x13);
    EXPECT_FALSE(Device().Open());  // the list cannot be had, as under Wine
    VirtualHidSim::SetListSizeResult(0);
    VirtualHidSim::AddDevice({});
    // The size query works again and a matching device is listed, so only the failing list call
    // can make this open fail.
    VirtualHidSim::SetListResult(0x13);
    EXPECT_FALSE(Device().Open());
    EXPECT_FALSE(Device().IsOpen());

    EXPECT_EQ(Device().SetInput(7, 0x04, true), 0);
    Device().ReleaseAll();
    EXPECT_TRUE(VirtualHidSim::Reports().empty());
    // SetInput accounts for one failed write and ReleaseAll for four, one per channel: 1 + 4 = 5.
    EXPECT_EQ(VirtualHidSim::FailedWrites(), 5);
}

// A device that takes no more reports: each write gives up within its bound,
// also when the device ignores the cancel, and the handle is let go so that
// the writes after it fail at once; the next open finds the device again.
TEST_F(VHidevTest, AStalledWriteGivesUpAndLetsTheDeviceGo)
{
    for (const bool cancelIgnored : {false, true}) {
        SCOPED_TRACE(cancelIgnored ? "the cancel is ignored" : "the cancel ends the write");
        VirtualHidSim::Reset();
        VirtualHidSim::AddDevice({});
        ASSERT_TRUE(Device().Open());
        VirtualHidSim::StallWrites(true, cancelIgnored);
        int result = -1;
        DWORD error = 0;
        ExpectFinishes("a stalled write", [&] {
            result = Device().SetInput(7, 0x04, true);
            // The last error belongs to the thread that made the call, so it is read here on the
            // runner and not after the join.
            error = GetLastError();
        }, 5000);
        EXPECT_EQ(result, 0);
        EXPECT_EQ(error, DWORD(ERROR_TIMEOUT));
        EXPECT_FALSE(Device().IsOpen());
        EXPECT_TRUE(VirtualHidSim::OpenDevices().empty());
        // When the cancel is ignored, the device still holds the write after the call has
        // returned, so whatever that write uses must outlive the call.
        EXPECT_EQ(VirtualHidSim::HeldWrites(), cancelIgnored ? 1 : 0);

        const ULONGLONG before = GetTickCount64();
        Device().ReleaseAll();
        EXPECT_LT(GetTickCount64() - before, 500u) << "the writes after a stall waited";
        // An unchanged count shows that none of the four release writes reached the stalled
        // device.
        EXPECT_EQ(VirtualHidSim::HeldWrites(), cancelIgnored ? 1 : 0);

        VirtualHidSim::StallWrites(false);
        VirtualHidSim::ClearReports();
        ASSERT_TRUE(Device().Open());
        // The press of 0x04 timed out, but ReleaseAll cleared it from the state even though its
        // own writes failed, so only 0x05 shows in the report.
        EXPECT_EQ(Device().SetInput(7, 0x05, true), 1);
        EXPECT_EQ(VirtualHidSim::ReportTexts(), (Texts{KeyboardReport({0x05})}));
        Device().ReleaseAll();
    }
}

TEST_F(VHidevTest, StatePersistsAcrossReopens)
{
    VirtualHidSim::AddDevice({});
    ASSERT_TRUE(Device().Open());
    Device().SetInput(7, 0x04, true);
    ASSERT_TRUE(Device().Open());
    ASSERT_TRUE(Device().Open());
    EXPECT_EQ(VirtualHidSim::OpenDevices(), (std::vector<int>{0}));  // each reopen closed the last handle
    VirtualHidSim::ClearReports();
    // Opening leaves the channel state alone, so 0x04 is still down and the map byte becomes 0x10
    // + 0x20 = 0x30.
    Device().SetInput(7, 0x05, true);
    EXPECT_EQ(VirtualHidSim::ReportTexts(), (Texts{KeyboardReport({0x04, 0x05})}));
}

TEST_F(VHidevTest, ReopeningOnOneThreadNeverBreaksTheWritesOfAnother)
{
    VirtualHidSim::AddDevice({});
    ASSERT_TRUE(Device().Open());
    std::atomic<bool> stop{false};
    std::thread reopener([&] {
        while (!stop)
            Device().Open();
    });
    const int writes = 2000;
    int failed = 0;
    for (int i = 0; i < writes; ++i) {
        // Since 20 is even, a usage is either always pressed or always released here. After the
        // first 20 rounds nothing changes any more, yet each call still sends a report, which the
        // final count relies on.
        if (!Device().SetInput(7, 0x04 + i % 20, i % 2 == 0))
            ++failed;
    }
    // The reopener loops until this is set, so it must come before the join.
    stop = true;
    reopener.join();
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(VirtualHidSim::FailedWrites(), 0);
    EXPECT_EQ(VirtualHidSim::Reports().size(), size_t(writes));
}

TEST_F(VHidevTest, TheConsumerChannelIsTheOneInstancesChannelThree)
{
    VirtualHidSim::AddDevice({});
    ASSERT_TRUE(Device().Open());
    VHidevChannel& consumer = VHidev::ConsumerChannel();
    EXPECT_EQ(&consumer, &VHidev::ConsumerChannel());
    EXPECT_EQ(consumer.id, 3);
    EXPECT_EQ(consumer.length, 2);

    // The low byte goes first: 0x18A is sent as 8A 01.
    EXPECT_EQ(consumer.SendValue16(0x18A), 1);
    EXPECT_EQ(VirtualHidSim::ReportTexts(), (Texts{"05 03 8A 01"}));
    // The value stays the channel's state: the release-all clears it.
    VirtualHidSim::ClearReports();
    Device().ReleaseAll();
    EXPECT_EQ(consumer.payload[0], 0);
    EXPECT_EQ(consumer.payload[1], 0);
}

// Presses on one thread and release-alls on another: every consumer report
// carries a whole usage or none, never half of one.
TEST_F(VHidevTest, ConsumerReportsNeverCarryAHalfChangedUsage)
{
    VirtualHidSim::AddDevice({});
    ASSERT_TRUE(Device().Open());
    std::atomic<bool> stop{false};
    std::thread releaser([&] {
        while (!stop)
            Device().ReleaseAll();
    });
    for (int i = 0; i < 2000; ++i)
        VHidev::ConsumerChannel().SendValue16(i % 2 ? 0x223 : 0);
    stop = true;
    releaser.join();
    int consumerReports = 0;
    // The log is read only after the join, when no release can add to it.
    for (const auto& report : VirtualHidSim::Reports()) {
        if (report.bytes[1] != 3)
            continue;
        ++consumerReports;
        const int usage = report.bytes[2] | (report.bytes[3] << 8);
        // A usage caught half changed between 0 and 0x223 would read 0x0023 or 0x0200.
        EXPECT_TRUE(usage == 0 || usage == 0x223) << std::hex << usage;
    }
    // The loop sends 2000 consumer reports, and each ReleaseAll adds one more. How many of those
    // run depends on the scheduler, hence a lower bound.
    EXPECT_GE(consumerReports, 2000);
}

}  // namespace

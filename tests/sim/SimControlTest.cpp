/*
 * Drives simulated HID devices with SimControl's text commands and checks both sides: what a
 * program sees on an open handle, and what the control reports through its callbacks. A test
 * usually starts with PlugMouse, which attaches the device and opens the handle that the sending
 * and reading helpers use. Waiting happens on the simulated clock, so timing is exact. The
 * expected lists of notices and log lines also prove that nothing further was reported.
 */
#include "SimControl.h"

#include "HidAccess.h"
#include "SimClock.h"
#include "SimHidBus.h"
#include "SimScope.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class SimControlTest : public ::testing::Test {
protected:
    // The first callback gives firmware 0x0105 for any ids; the other two append to the vectors
    // below. Those are declared before control, so they exist before it and outlive it.
    SimControlTest()
        : control({[](unsigned short, unsigned short) { return 0x0105; },
                   [this](const SimHidDevice& device, bool arrived) {
                       announced.push_back(SimIdText(device.Description().vendorId, device.Description().productId) +
                                           (arrived ? " arrived" : " gone"));
                   },
                   [this](const std::string& line) { logged.push_back(line); }})
    {
    }

    // The body runs before the members are destroyed, so the handle is closed while control and
    // scope still exist.
    ~SimControlTest() override { CloseHidHandle(handle); }

    // Plugs a mouse in and opens its command interface.
    SimHidDevice& PlugMouse()
    {
        EXPECT_TRUE(control.Execute("attach 3A6E 6650 mouse"));
        SimHidDevice* mouse = control.Live(0x3A6E, 0x6650);
        EXPECT_NE(mouse, nullptr);
        handle = OpenHidPath(mouse->Path(mouse->CommandInterface()).c_str());
        EXPECT_NE(handle, nullptr);
        return *mouse;
    }

    int AskFirmware()
    {
        // A successful write returns the full 65. The 0x07 comes back as the first reply byte,
        // which FirmwareVersion checks.
        unsigned char request[65] = {0x00, 0x07, 0xF9};
        return WriteHidReport(handle, request);
    }

    int SendReportRate()
    {
        unsigned char frame[61] = {0x2B, 0xAA, 0x55, 0xCC, 0x33, 0x02, 0x01, 0x01};
        return SendHidFeatureReport(handle, frame, sizeof(frame));
    }

    // The firmware reply read now: its length, 0 when none came in time.
    int ReadReply()
    {
        unsigned char reply[65] = {};
        return ReadHidReport(handle, reply);
    }

    // The version that the device answers to the firmware request, -1.
    int FirmwareVersion()
    {
        unsigned char reply[65] = {};
        // The order matters: the reply is read only after the request went out whole, and its
        // first byte is looked at only when something was read.
        if (AskFirmware() != 65 || ReadHidReport(handle, reply) <= 0 || reply[0] != 0x07)
            return -1;
        // High byte first: 0x01 and 0x05 give 0x0105.
        return reply[1] << 8 | reply[2];
    }

    SimScope scope;
    std::vector<std::string> announced;
    std::vector<std::string> logged;
    SimControl control;
    HidHandle* handle = nullptr;
};

TEST_F(SimControlTest, AttachAndDetachPlugTheDeviceAndTellTheProgram)
{
    SimHidDevice& mouse = PlugMouse();
    EXPECT_EQ(FirmwareVersion(), 0x0105);
    // A refused attach leaves no trace: the lists at the end hold one arrival and one attach line.
    EXPECT_FALSE(control.Execute("attach 3A6E 6650 mouse"));  // already plugged

    EXPECT_TRUE(control.Execute("detach 3A6E 6650"));

    // The reference is still used after the detach, so this relies on the control keeping the
    // removed device object, although Live no longer finds it.
    EXPECT_TRUE(mouse.IsRemoved());
    EXPECT_EQ(control.Live(0x3A6E, 0x6650), nullptr);
    EXPECT_EQ(AskFirmware(), -1);
    EXPECT_EQ(announced, (std::vector<std::string>{"3A6E:6650 arrived", "3A6E:6650 gone"}));
    EXPECT_EQ(logged, (std::vector<std::string>{"3A6E:6650 attach", "3A6E:6650 detach"}));
}

TEST_F(SimControlTest, NoReplySilencesTheDeviceUntilSwitchedOff)
{
    PlugMouse();
    ASSERT_TRUE(control.Execute("noreply 3A6E 6650 on"));
    // The write still succeeds with 65. Only the reply is withheld, which tells a silent device
    // from a failing one.
    ASSERT_EQ(AskFirmware(), 65);
    EXPECT_EQ(ReadReply(), 0);

    ASSERT_TRUE(control.Execute("noreply 3A6E 6650 off"));
    ASSERT_EQ(AskFirmware(), 65);
    EXPECT_GT(ReadReply(), 0);
    EXPECT_EQ(logged.back(), "3A6E:6650 noreply off");
}

TEST_F(SimControlTest, DelayMakesRepliesLateUntilSetToZero)
{
    PlugMouse();
    ASSERT_TRUE(control.Execute("delay 3A6E 6650 250"));
    ASSERT_EQ(AskFirmware(), 65);
    // Each empty read moves the clock on by 100 ms, to 100 and then 200. The third ends at 250,
    // when the reply is due.
    EXPECT_EQ(ReadReply(), 0);  // not within the read's 100 ms
    EXPECT_EQ(ReadReply(), 0);
    EXPECT_GT(ReadReply(), 0);  // the pending read gets it at 250 ms
    EXPECT_EQ(SimClockNow(), 250u);

    ASSERT_TRUE(control.Execute("delay 3A6E 6650 0"));
    const unsigned long long before = SimClockNow();
    ASSERT_EQ(AskFirmware(), 65);
    EXPECT_GT(ReadReply(), 0);
    EXPECT_EQ(SimClockNow(), before);
    EXPECT_EQ(logged.back(), "3A6E:6650 delay 0");
}

TEST_F(SimControlTest, FailWritesAndFailFeaturesFailJustThatMany)
{
    SimHidDevice& mouse = PlugMouse();
    ASSERT_TRUE(control.Execute("failwrites 3A6E 6650 2"));
    ASSERT_TRUE(control.Execute("failfeatures 3A6E 6650 1"));

    // The two counts are independent: two failed writes leave the one feature failure still
    // pending.
    EXPECT_EQ(AskFirmware(), -1);
    EXPECT_EQ(AskFirmware(), -1);
    EXPECT_EQ(AskFirmware(), 65);
    EXPECT_EQ(SendReportRate(), -1);
    EXPECT_EQ(SendReportRate(), 61);
    EXPECT_EQ(mouse.State().reportRate, 1);
    // Only the third write is recorded; the two that failed never reached the device.
    EXPECT_EQ(mouse.Traffic(SimReportKind::Output).size(), 1u);
}

TEST_F(SimControlTest, UnplugAfterEndsTheDeviceInTheMiddleOfAJobAndIsToldOnce)
{
    SimHidDevice& mouse = PlugMouse();
    ASSERT_TRUE(control.Execute("unplug-after 3A6E 6650 2"));
    EXPECT_FALSE(control.AnnounceRemovals());

    EXPECT_EQ(SendReportRate(), 61);
    EXPECT_FALSE(mouse.IsRemoved());
    // The return value is left open here: the test fixes only that the device is gone afterwards.
    SendReportRate();  // the second report unplugs it
    EXPECT_TRUE(mouse.IsRemoved());
    EXPECT_EQ(SendReportRate(), -1);

    // The first call reports the removal and the second finds nothing new. The log shows it as a
    // detach, the same as for the command.
    EXPECT_TRUE(control.AnnounceRemovals());
    EXPECT_FALSE(control.AnnounceRemovals());
    EXPECT_EQ(announced.back(), "3A6E:6650 gone");
    EXPECT_EQ(logged, (std::vector<std::string>{"3A6E:6650 attach", "3A6E:6650 unplug-after 2", "3A6E:6650 detach"}));

    // Plugged in again, it is a sound device.
    CloseHidHandle(handle);
    // Cleared so that the destructor cannot close the old handle a second time if plugging in
    // fails.
    handle = nullptr;
    SimHidDevice& again = PlugMouse();
    EXPECT_NE(&again, &mouse);
    // Two reports pass again, so the count of 2 ended with the old device and does not carry over.
    EXPECT_EQ(SendReportRate(), 61);
    EXPECT_EQ(SendReportRate(), 61);
    EXPECT_FALSE(again.IsRemoved());
}

TEST_F(SimControlTest, AnUnannouncedUnplugIsToldBeforeTheNextCommand)
{
    SimHidDevice& mouse = PlugMouse();
    ASSERT_TRUE(control.Execute("unplug-after 3A6E 6650 1"));
    SendReportRate();
    ASSERT_TRUE(mouse.IsRemoved());

    // Execute reports the pending removal first. Without that the list would show two arrivals in
    // a row, and the program would never learn that its old device had gone.
    EXPECT_TRUE(control.Execute("attach 3A6E 6650 mouse"));

    EXPECT_EQ(announced, (std::vector<std::string>{"3A6E:6650 arrived", "3A6E:6650 gone", "3A6E:6650 arrived"}));
}

TEST_F(SimControlTest, MalformedLinesAndAbsentDevicesChangeNothing)
{
    PlugMouse();
    const size_t before = logged.size();
    // The rows cover missing arguments, a word that is neither on nor off, a negative and a
    // non-numeric delay, a count of zero, an unknown command, an absent device, an id of five
    // digits and one that is not hexadecimal.
    for (const char* line : {"", "noreply 3A6E 6650", "noreply 3A6E 6650 maybe", "delay 3A6E 6650 -5",
                             "delay 3A6E 6650 fast", "failwrites 3A6E", "unplug-after 3A6E 6650 0",
                             "jump 3A6E 6650 1", "noreply 1234 5678 on", "detach 3A6E 66501",
                             "attach ZZZZ 6650 mouse"}) {
        EXPECT_FALSE(control.Execute(line)) << line;
    }
    EXPECT_EQ(logged.size(), before);
    // A normal reply shows that no rejected noreply or delay line took effect in part.
    ASSERT_EQ(AskFirmware(), 65);
    EXPECT_GT(ReadReply(), 0);
}

TEST_F(SimControlTest, FirmwareHoldsForTheNextAttachToo)
{
    // Accepted before any such device is plugged in. The value is kept for these ids and overrides
    // the 0x0105 from the fixture's callback.
    EXPECT_TRUE(control.Execute("firmware 3A6E 6650 0203"));
    PlugMouse();
    EXPECT_EQ(FirmwareVersion(), 0x0203);
}

} // namespace

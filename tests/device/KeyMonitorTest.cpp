// The filter-driver key monitor against the stand-in driver.

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "FilterDriverSim.h"
#include "KeyMonitor.h"
#include "RemapTestSupport.h"
#include "SimClock.h"

using HidUsbFilter::KeyMonitor;

namespace {

// A proxy owner that writes every event it gets into a log shared by owners.
struct EventLog {
    // The monitor's thread adds lines while the test thread polls, so every access to lines goes
    // through this lock.
    std::mutex lock;
    std::vector<std::string> lines;

    void Add(const std::string& line)
    {
        std::lock_guard<std::mutex> guard(lock);
        lines.push_back(line);
    }
    std::vector<std::string> Lines()
    {
        std::lock_guard<std::mutex> guard(lock);
        return lines;
    }
    // Goes through Lines(), which takes the lock itself. The mutex is not recursive, so calling
    // this with the lock held would deadlock.
    size_t Size() { return Lines().size(); }
};

// A proxy target. Its answer decides whether later proxies see the event: 0 lets it pass on,
// anything else ends its delivery.
struct Owner {
    EventLog* log;
    const char* name;
    int answer = 0;

    int OnKey(int eventByte, int keyCode, bool pressed)
    {
        char line[64];
        // Byte 9, code 0x0123 and pressed give "first 9 0123 down": the byte in decimal, the code
        // in at least four hex digits.
        std::snprintf(line, sizeof line, "%s %d %04X %s", name, eventByte, keyCode, pressed ? "down" : "up");
        log->Add(line);
        return answer;
    }
    int OnOther(int, int keyCode, bool) { return OnKey(-1, keyCode, false); }
};

class KeyMonitorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The simulated driver and clock keep their state outside the fixture, so requests and
        // waits recorded by an earlier test would otherwise count in this one.
        FilterDriverSim::Reset();
        SimClockReset();
    }
    void TearDown() override { FilterDriverSim::Reset(); }

    // The monitor with the one proxy `owner`, its driver opened.
    void OpenWithOwner(KeyMonitor& monitor)
    {
        // Registered before the caller starts the monitor, so the thread has a proxy from its
        // first pass. Without one it asks for no key event, and tests that wait for a pending
        // request would time out.
        monitor.AddProxy(&owner, &Owner::OnKey);
        monitor.Device().Open();
    }

    EventLog log;
    Owner owner{&log, "owner"};
};

TEST_F(KeyMonitorTest, OpensTheDriverThreeTimesOverlappedAndSharing)
{
    KeyMonitor monitor;
    monitor.Device().Open();
    const DWORD accesses[] = {GENERIC_READ, GENERIC_WRITE, GENERIC_READ | GENERIC_WRITE};
    const auto opens = FilterDriverSim::Opens();
    ASSERT_EQ(opens.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(opens[i].path, L"\\\\.\\quarnex");
        EXPECT_EQ(opens[i].access, accesses[i]);
        EXPECT_EQ(opens[i].share, DWORD(FILE_SHARE_READ | FILE_SHARE_WRITE));
        EXPECT_EQ(opens[i].creation, DWORD(OPEN_EXISTING));
        EXPECT_EQ(opens[i].flags, DWORD(FILE_FLAG_OVERLAPPED | FILE_ATTRIBUTE_NORMAL));
    }
    EXPECT_TRUE(monitor.Device().IsOpen());

    // Opening again closes the first three handles.
    monitor.Device().Open();
    EXPECT_EQ(FilterDriverSim::OpenHandles(), 3);
}

TEST_F(KeyMonitorTest, DestroyingTheMonitorClearsTheTableAndClosesTheDriver)
{
    {
        // The inner block ends the monitor's life before the checks. It was not started, so the
        // clear request comes from the destructor, and must leave while the driver is still open.
        KeyMonitor monitor;
        monitor.Device().Open();
    }
    EXPECT_EQ(FilterDriverSim::RequestTexts(), (std::vector<std::string>{"rw clear"}));
    EXPECT_EQ(FilterDriverSim::OpenHandles(), 0);
}

TEST_F(KeyMonitorTest, ControlGivesAResultOnlyForARequestTheDriverCompleted)
{
    KeyMonitor monitor;
    unsigned char zeros[256] = {};
    // Closed driver: no request leaves.
    EXPECT_EQ(monitor.Device().Control(HidUsbFilter::kRequestSetRemapTable, zeros, 256, nullptr, 0), 0);
    EXPECT_TRUE(FilterDriverSim::Requests().empty());

    monitor.Device().Open();
    EXPECT_EQ(monitor.Device().Control(HidUsbFilter::kRequestSetRemapTable, zeros, 256, nullptr, 0), 1);
    EXPECT_EQ(monitor.Device().Control(HidUsbFilter::kRequestStart1, nullptr, 0, nullptr, 0), 1);
    // A code the driver refuses at once gives no result.
    EXPECT_EQ(monitor.Device().Control(0x220000, nullptr, 0, nullptr, 0), 0);
    // The refused request still reaches the driver and is recorded, unlike the one made while it
    // was closed, so four calls leave three entries.
    EXPECT_EQ(FilterDriverSim::RequestTexts(),
              (std::vector<std::string>{"rw clear", "rw start 226008", "rw code 220000"}));
}

TEST_F(KeyMonitorTest, InjectedEventsReachTheProxiesInOrder)
{
    Owner first{&log, "first"};
    Owner second{&log, "second"};
    KeyMonitor monitor;
    monitor.AddProxy(&first, &Owner::OnKey);
    monitor.AddProxy(&second, &Owner::OnKey);
    monitor.AddProxy(&first, &Owner::OnKey);  // the same pair again: still one proxy
    monitor.Device().Open();
    ASSERT_TRUE(monitor.Start());

    // The first two are queued before the thread asks; the rest while it waits.
    FilterDriverSim::InjectKeyEvent(0x04, 0, true);
    FilterDriverSim::InjectKeyEvent(0x04, 0, false);
    // Two events for two proxies make four lines; had the repeated registration counted, there
    // would be six.
    ASSERT_TRUE(WaitFor([&] { return log.Size() == 4; }, 5000));
    ASSERT_TRUE(FilterDriverSim::WaitForPendingKeyRequest(5000));
    FilterDriverSim::InjectKeyEvent(0x0123, 9, true);
    ASSERT_TRUE(WaitFor([&] { return log.Size() == 6; }, 5000));
    monitor.Stop();

    EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                               "first 0 0004 down", "second 0 0004 down",
                               "first 0 0004 up", "second 0 0004 up",
                               "first 9 0123 down", "second 9 0123 down"}));
    // Checked before the monitor is destroyed, because the destructor adds a clear request.
    for (const auto& request : FilterDriverSim::Requests()) {
        EXPECT_EQ(request.Text(), "rw key event");
    }
}

TEST_F(KeyMonitorTest, ARequestTheDriverFailsDeliversNothingAndIsAskedAgain)
{
    KeyMonitor monitor;
    OpenWithOwner(monitor);
    ASSERT_TRUE(monitor.Start());
    ASSERT_TRUE(FilterDriverSim::WaitForPendingKeyRequest(5000));
    FilterDriverSim::FailHeldKeyRequests();
    ASSERT_TRUE(WaitFor([] { return FilterDriverSim::Requests().size() == 2; }, 5000));
    ASSERT_TRUE(FilterDriverSim::WaitForPendingKeyRequest(5000));
    FilterDriverSim::InjectKeyEvent(0x2C, 0, false);
    ASSERT_TRUE(WaitFor([&] { return log.Size() == 1; }, 5000));
    monitor.Stop();
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"owner 0 002C up"}));
    // The failed request was followed by a 10 ms pause before the next.
    EXPECT_EQ(SimClockWaits(), (std::vector<unsigned int>{10}));
}

TEST_F(KeyMonitorTest, ACompletionShorterThanAnEventDeliversNothing)
{
    KeyMonitor monitor;
    OpenWithOwner(monitor);
    ASSERT_TRUE(monitor.Start());
    for (int bytes = 0; bytes < HidUsbFilter::kKeyEventBytes; ++bytes) {
        SCOPED_TRACE(bytes);
        ASSERT_TRUE(FilterDriverSim::WaitForPendingKeyRequest(5000));
        // Read while a request is held, so the count stands still until the short completion;
        // asked + 1 then proves that the thread asked again.
        const size_t asked = FilterDriverSim::Requests().size();
        FilterDriverSim::CompleteHeldKeyRequestsShort(0x2C, 0, true, bytes);
        ASSERT_TRUE(WaitFor([&] { return FilterDriverSim::Requests().size() == asked + 1; }, 5000));
    }
    ASSERT_TRUE(FilterDriverSim::WaitForPendingKeyRequest(5000));
    // A complete event with a different code marks the end. Events are delivered in order, so a
    // short 0x2C that slipped through would stand before it in the log.
    FilterDriverSim::InjectKeyEvent(0x2D, 0, true);
    ASSERT_TRUE(WaitFor([&] { return log.Size() > 0; }, 5000));
    monitor.Stop();
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"owner 0 002D down"}));
}

TEST_F(KeyMonitorTest, AProxyThatAnswersNonZeroEndsTheDeliveryOfThatEvent)
{
    Owner stopper{&log, "stopper", 1};
    Owner later{&log, "later"};
    KeyMonitor monitor;
    monitor.AddProxy(&stopper, &Owner::OnKey);
    monitor.AddProxy(&stopper, &Owner::OnOther);  // another member function: a second proxy
    monitor.AddProxy(&later, &Owner::OnKey);
    monitor.Device().Open();
    ASSERT_TRUE(monitor.Start());
    FilterDriverSim::InjectKeyEvent(0x1D, 0, true);
    FilterDriverSim::InjectKeyEvent(0x1E, 0, true);
    ASSERT_TRUE(WaitFor([&] { return log.Size() == 2; }, 5000));
    // The thread asks again after it has finished delivering the second event, so a wrong call to
    // a later proxy would already be in the log here.
    ASSERT_TRUE(FilterDriverSim::WaitForPendingKeyRequest(5000));
    monitor.Stop();
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"stopper 0 001D down", "stopper 0 001E down"}));
}

TEST_F(KeyMonitorTest, WithoutProxiesNoKeyEventIsAskedForAndTheThreadPolls)
{
    KeyMonitor monitor;
    monitor.Device().Open();
    ASSERT_TRUE(monitor.Start());
    ASSERT_TRUE(WaitFor([] { return SimClockWaits().size() >= 3; }, 5000));
    monitor.Stop();
    EXPECT_FALSE(monitor.IsRunning());
    // The driver is open, so it is the missing proxy that keeps requests away.
    EXPECT_TRUE(FilterDriverSim::Requests().empty());
    for (unsigned int wait : SimClockWaits())
        EXPECT_EQ(wait, 10u);
}

TEST_F(KeyMonitorTest, StopWhileAKeyEventIsPendingCancelsItAndEndsTheThread)
{
    KeyMonitor monitor;
    OpenWithOwner(monitor);
    ASSERT_TRUE(monitor.Start());
    ASSERT_TRUE(FilterDriverSim::WaitForPendingKeyRequest(5000));

    ExpectFinishes("Stop", [&] { monitor.Stop(); });
    EXPECT_FALSE(monitor.IsRunning());
    // An overlapped request left with the driver could still write into its buffer after the
    // thread is gone, so Stop must not return before it is finished.
    EXPECT_EQ(FilterDriverSim::PendingKeyRequests(), 0);
    EXPECT_GE(FilterDriverSim::Cancels(), 1);
    // The cancelled request delivered nothing.
    EXPECT_EQ(log.Size(), 0u);
    // Stopping again is harmless.
    ExpectFinishes("second Stop", [&] { monitor.Stop(); });
}

TEST_F(KeyMonitorTest, ManyStartStopCyclesNeverHangOrLoseAnEvent)
{
    KeyMonitor monitor;
    OpenWithOwner(monitor);
    const int cycles = 300;
    // A failed ASSERT returns from the lambda and not from the test, so the line count after it is
    // checked either way.
    ExpectFinishes("start/stop cycles", [&] {
        for (int i = 0; i < cycles; ++i) {
            ASSERT_TRUE(monitor.Start());
            // Stop at every stage: before the thread asks, while it waits, and
            // right after an event reached the proxy.
            if (i % 3 == 1) {
                ASSERT_TRUE(FilterDriverSim::WaitForPendingKeyRequest(5000));
            }
            if (i % 3 == 2) {
                const size_t before = log.Size();
                // Injected without waiting for a pending request: the event may be queued or
                // complete a held request, and must arrive in both cases.
                FilterDriverSim::InjectKeyEvent(0x04, 0, true);
                ASSERT_TRUE(WaitFor([&] { return log.Size() == before + 1; }, 5000));
            }
            monitor.Stop();
            ASSERT_FALSE(monitor.IsRunning());
            ASSERT_EQ(FilterDriverSim::PendingKeyRequests(), 0);
        }
    }, 60000);
    // One pass in three injects an event, so 300 passes give 100 lines; fewer means a lost event,
    // more a repeated one.
    EXPECT_EQ(log.Size(), size_t(cycles / 3));
}

TEST_F(KeyMonitorTest, WithTheDriverMissingNothingIsSentAndStopStillReturns)
{
    // Replaces the state set by SetUp and must come before Open, which would otherwise find a
    // driver.
    FilterDriverSim::Reset(false);
    KeyMonitor monitor;
    OpenWithOwner(monitor);
    EXPECT_FALSE(monitor.Device().IsOpen());
    unsigned char zeros[256] = {};
    EXPECT_EQ(monitor.Device().Control(HidUsbFilter::kRequestSetRemapTable, zeros, 256, nullptr, 0), 0);

    // Start succeeds without a driver. A proxy is registered, so here the closed driver is the
    // reason no request is sent, and the thread pauses on the clock.
    ASSERT_TRUE(monitor.Start());
    ASSERT_TRUE(WaitFor([] { return !SimClockWaits().empty(); }, 5000));
    ExpectFinishes("Stop", [&] { monitor.Stop(); });
    EXPECT_TRUE(FilterDriverSim::Requests().empty());
    EXPECT_EQ(log.Size(), 0u);
}

}  // namespace

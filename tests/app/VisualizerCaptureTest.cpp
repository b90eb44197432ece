// The Visualizer's capture on generated samples: the notification interface,
// following the default render endpoint, the endpoint index, and the render
// thread, also while default-device changes arrive from another thread.
#include "VisualizerTestSupport.h"

#include <atomic>
#include <thread>

#include "WaitFor.h"

namespace {

// Each test sets up endpoints in the shared simulated audio source, then drives a Visualizer
// either directly through UpdateLevels or through its render thread. Results are read from two
// sides: the source's counters of clients, streams, packets and misuses, and the levels or front
// frame the Visualizer publishes. The endpoint has to exist before Initialize, which opens the
// first stream, so later stream totals include that one. The Visualizer is a local of each test
// and is therefore gone before the fixture's TearDown resets the source.
class VisualizerCapture : public SimAudioTest {};

TEST_F(VisualizerCapture, AnswersForTheNotificationInterfaceWithoutCounting)
{
    Visualizer visualizer;
    void* object = nullptr;
    EXPECT_EQ(visualizer.QueryInterface(__uuidof(IMMNotificationClient), &object), S_OK);
    EXPECT_EQ(object, static_cast<IMMNotificationClient*>(&visualizer));
    // Cleared so that the next check cannot pass on the pointer left by the first query.
    object = nullptr;
    EXPECT_EQ(visualizer.QueryInterface(__uuidof(IUnknown), &object), S_OK);
    EXPECT_EQ(object, static_cast<IMMNotificationClient*>(&visualizer));
    // The pointer still holds the last answer here, so the null check shows that a refused query
    // clears it.
    EXPECT_EQ(visualizer.QueryInterface(__uuidof(IMMDeviceEnumerator), &object), E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);
    // The count stays at 1 both ways: the object lives on the stack, so its lifetime must not hang
    // on references.
    EXPECT_EQ(visualizer.AddRef(), 1u);
    EXPECT_EQ(visualizer.Release(), 1u);
    EXPECT_EQ(visualizer.OnDeviceAdded(L"x"), S_OK);
    EXPECT_EQ(visualizer.OnDeviceRemoved(L"x"), S_OK);
    EXPECT_EQ(visualizer.OnDeviceStateChanged(L"x", DEVICE_STATE_ACTIVE), S_OK);
}

TEST_F(VisualizerCapture, ListensForEndpointChangesUntilItIsDestroyed)
{
    AddDefaultEndpoint(SineOnBin(10, 0.05));
    {
        // The inner scope ends the Visualizer's life while the source can still be asked what
        // remains registered or open.
        Visualizer visualizer;
        EXPECT_EQ(audio.Clients(), 0);
        visualizer.Initialize();
        EXPECT_EQ(audio.Clients(), 1);
        EXPECT_EQ(audio.OpenStreams(), 1);
    }
    EXPECT_EQ(audio.Clients(), 0);
    EXPECT_EQ(audio.OpenStreams(), 0);
    EXPECT_EQ(audio.Misuses(), 0);
}

TEST_F(VisualizerCapture, FollowsTheDefaultRenderEndpointAtTheNextUpdate)
{
    AddDefaultEndpoint(SineOnBin(10, 0.05));
    const int high = audio.AddEndpoint(SineOnBin(40, 0.05));
    Visualizer visualizer;
    visualizer.Initialize();
    visualizer.UpdateLevels();
    visualizer.UpdateLevels();
    // Bin 10 covers columns 40 to 43, hence a peak near 42; bin 40 covers 160 to 163, hence 162
    // after the change.
    EXPECT_NEAR(PeakColumn(visualizer.PublishedLevels()), 42, 6);

    audio.NotifyDefaultChanged(high);
    for (int i = 0; i < 8; ++i) visualizer.UpdateLevels();  // the old peak decays away
    EXPECT_NEAR(PeakColumn(visualizer.PublishedLevels()), 162, 6);
    EXPECT_EQ(audio.StreamsOpened(), 2);
    EXPECT_EQ(audio.OpenStreams(), 1);
}

// Each case is one notification; followed tells whether it must lead to a second stream.
struct NotificationCase {
    const char* name;
    EDataFlow flow;
    ERole role;
    bool followed;
};

class VisualizerNotification : public VisualizerCapture, public ::testing::WithParamInterface<NotificationCase> {};

TEST_P(VisualizerNotification, OnlyTheConsoleRenderDefaultIsFollowed)
{
    const NotificationCase& c = GetParam();
    AddDefaultEndpoint(SineOnBin(10, 0.05));
    const int other = audio.AddEndpoint(SineOnBin(40, 0.05));
    Visualizer visualizer;
    visualizer.Initialize();
    audio.NotifyDefaultChanged(other, c.flow, c.role);
    visualizer.UpdateLevels();
    // Initialize opened the first stream, so a followed change makes the total 2 and an ignored
    // one leaves it at 1.
    EXPECT_EQ(audio.StreamsOpened(), c.followed ? 2 : 1);
    EXPECT_EQ(audio.OpenStreams(), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, VisualizerNotification,
                         ::testing::Values(NotificationCase{"render_console", eRender, eConsole, true},
                                           NotificationCase{"render_multimedia", eRender, eMultimedia, false},
                                           NotificationCase{"render_communications", eRender, eCommunications, false},
                                           NotificationCase{"capture_console", eCapture, eConsole, false}),
                         [](const ::testing::TestParamInfo<NotificationCase>& info) { return std::string(info.param.name); });

TEST_F(VisualizerCapture, OpenCaptureFallsBackToTheFirstEndpoint)
{
    AddDefaultEndpoint(SineOnBin(10, 0.05));
    Visualizer visualizer;
    visualizer.Initialize();
    // With a single endpoint, 3 lies past the end and -1 before the start; 0 is the valid index.
    for (int index : {3, -1, 0}) {
        visualizer.SetEndpointIndex(index);
        visualizer.OpenCapture();
        EXPECT_EQ(audio.OpenStreams(), 1) << "index " << index;
    }
    // One stream from Initialize plus one for each of the three reopens.
    EXPECT_EQ(audio.StreamsOpened(), 4);
    visualizer.UpdateLevels();
    EXPECT_GT(audio.PacketsRead(), 0);
    EXPECT_EQ(audio.Misuses(), 0);
}

// The endpoint list is empty once the default render endpoint is gone: a
// reopen then opens nothing.
TEST_F(VisualizerCapture, ReopeningWithoutADefaultEndpointCapturesNothing)
{
    AddDefaultEndpoint(SineOnBin(10, 0.05));
    Visualizer visualizer;
    visualizer.Initialize();
    audio.NotifyDefaultChanged(-1);
    visualizer.UpdateLevels();
    visualizer.OpenCapture();
    EXPECT_EQ(audio.OpenStreams(), 0);
    EXPECT_EQ(audio.StreamsOpened(), 1);
}

TEST_F(VisualizerCapture, RenderThreadDrawsTheMusicWhileActive)
{
    AddDefaultEndpoint(SineOnBin(10, 0.5));
    Visualizer visualizer;
    visualizer.Initialize();
    visualizer.SetBarMode(1);
    visualizer.SetBackgroundMode(0);
    visualizer.StartRenderThread();
    EXPECT_FALSE(visualizer.IsActive());
    visualizer.SetActive(true);
    EXPECT_TRUE(visualizer.IsActive());
    // Row 10 is lit only if the bar is at least 54 of 64 rows high, a level of about 0.84, which
    // the loud tone reaches on column 41. Frames come from the other thread, so the test polls.
    EXPECT_TRUE(WaitFor([&] { return Pixel(visualizer.FrontFrame(), 41, 10) == 0xFEFEFEu; }));
    EXPECT_EQ(Pixel(visualizer.FrontFrame(), 250, 10), 0u);
    visualizer.SetActive(false);
    EXPECT_EQ(audio.Misuses(), 0);
}

// Default-device changes arrive on a system thread while the render thread
// drains packets and the owner reopens capture: no stream is ever closed
// under its reader, and the capture ends on the last default endpoint.
TEST_F(VisualizerCapture, DefaultDeviceChangesNeverReleaseTheStreamInUse)
{
    SimAudioEndpointSetup lowSetup = SineOnBin(10, 0.05), highSetup = SineOnBin(40, 0.05);
    // Slower reads widen the window in which a change or a reopen can land in the middle of one.
    lowSetup.readMicroseconds = highSetup.readMicroseconds = 200;
    const int low = AddDefaultEndpoint(lowSetup);
    const int high = audio.AddEndpoint(highSetup);
    Visualizer visualizer;
    visualizer.Initialize();
    visualizer.StartRenderThread();
    visualizer.SetActive(true);

    // Changes keep coming while the render thread reads 200 packets.
    std::atomic<bool> done{false};
    std::thread system([&] {
        EnterAudioThread();  // the system's thread lives in the multithreaded apartment
        for (int i = 0; !done; ++i) {
            audio.NotifyDefaultChanged(i % 2 ? high : low);
            SwitchToThread();
        }
    });
    const long long start = audio.PacketsRead();
    const bool read = WaitFor([&] {
        // Reopening inside the polled condition makes this thread a third party beside the render
        // thread and the notifying one.
        visualizer.OpenCapture();
        return audio.PacketsRead() >= start + 200;
    });
    done = true;
    // Joining first ensures that no change from the loop can follow the final one to the high
    // endpoint.
    system.join();
    EXPECT_TRUE(read);
    audio.NotifyDefaultChanged(high);

    EXPECT_TRUE(WaitFor([&] {
        const Levels levels = visualizer.PublishedLevels();
        // Both conditions are needed: the peak may already be on bin 40 while the low tone is
        // still fading from column 40. At a decay of 0.8 per update, a level of 0.15 takes 13
        // updates to fall below 0.01.
        return std::abs(PeakColumn(levels) - 162) <= 6 && levels[40] < 0.01f;
    }));
    // Guards against a run that passes only because hardly any stream was replaced.
    EXPECT_GT(audio.StreamsOpened(), 50);
    EXPECT_EQ(audio.OpenStreams(), 1);
    EXPECT_EQ(audio.Misuses(), 0);
}

} // namespace

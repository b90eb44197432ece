// The Visualizer on the real WASAPI path. Wine has no loopback capture: with
// no sound server there is no render endpoint at all, and with one (the
// null-sink run, null_sink.sh, sets PELKOR_SOUND_SERVER=1) the endpoint is
// there but its capture service is refused. Either way the program runs
// without music input: nothing crashes, the frames keep their pace and show
// the background only.
#include "AudioCapture.h"
#include "Visualizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "WaitFor.h"

namespace {

bool SoundServerRuns()
{
    const char* value = std::getenv("PELKOR_SOUND_SERVER");
    return value && std::strcmp(value, "1") == 0;
}

TEST(AudioCaptureWasapi, ReachesTheDefaultEndpointButGetsNoLoopbackCapture)
{
    const bool entered = EnterAudioThread();
    AudioEnumerator* enumerator = OpenAudioEnumerator(nullptr);
    ASSERT_NE(enumerator, nullptr);
    AudioEndpoint* endpoint = GetDefaultRenderEndpoint(enumerator);
    if (SoundServerRuns()) {
        EXPECT_NE(endpoint, nullptr);
    }
    if (endpoint) {
        // Activation, the mix format and the loopback initialisation work;
        // the capture service is refused, and the stream is given up whole.
        AudioStream* stream = OpenAudioStream(endpoint, false);
        EXPECT_EQ(stream, nullptr);
        EXPECT_EQ(ReadAudioPacket(stream).frames, 0u);
        CloseAudioStream(stream);
        ReleaseAudioEndpoint(endpoint);
    }
    CloseAudioEnumerator(enumerator);
    if (entered) LeaveAudioThread();
}

// The phase colour background changes with every frame; without music no
// bar covers it, so every frame is one colour. Frames that keep coming, no
// faster than one per 15 ms, show a render thread that neither hangs in the
// capture nor spins.
TEST(VisualizerWasapi, RendersWithoutMusicInputAtItsPace)
{
    Visualizer visualizer;
    visualizer.Initialize();
    visualizer.SetBackgroundMode(19);
    visualizer.StartRenderThread();
    visualizer.SetActive(true);

    const ULONGLONG start = GetTickCount64();
    int changes = 0;
    uint32_t last = visualizer.FrontFrame()[0];
    const bool rendered = WaitFor([&] {
        const std::vector<uint32_t> frame = visualizer.FrontFrame();
        EXPECT_EQ(std::count(frame.begin(), frame.end(), frame[0]), Visualizer::kPixels);
        if (frame[0] != last) ++changes;
        last = frame[0];
        return changes >= 20;
    });
    const ULONGLONG elapsed = GetTickCount64() - start;
    EXPECT_TRUE(rendered);
    // 20 frames take at least 19 pauses of 15 ms (the tick count is coarse).
    EXPECT_GE(elapsed, 19u * 15u - 20u);
    const std::array<float, Visualizer::kColumns> levels = visualizer.PublishedLevels();
    EXPECT_EQ(*std::max_element(levels.begin(), levels.end()), 0.0f);
    visualizer.SetActive(false);
}

} // namespace

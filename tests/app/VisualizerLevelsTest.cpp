// The level columns of the Visualizer on generated samples: where a tone
// shows, how silence decays, and how the capture treats silent packets,
// formats it cannot read and a broken stream.
#include "VisualizerTestSupport.h"

#include <cmath>

namespace {

class VisualizerLevels : public SimAudioTest {};

// Two updates read 1920 frames: the 256-sample history holds the signal only.
Levels LevelsAfter(Visualizer& visualizer, int updates)
{
    for (int i = 0; i < updates; ++i) visualizer.UpdateLevels();
    return visualizer.PublishedLevels();
}

class VisualizerToneBin : public VisualizerLevels, public ::testing::WithParamInterface<int> {};

TEST_P(VisualizerToneBin, LightsTheColumnsOfItsFrequency)
{
    const int bin = GetParam();
    AddDefaultEndpoint(SineOnBin(bin, 0.05));
    Visualizer visualizer;
    visualizer.Initialize();
    const Levels levels = LevelsAfter(visualizer, 2);

    // The running average leans right: the peak sits on the bin's columns or
    // just after them.
    const int peak = PeakColumn(levels);
    EXPECT_GE(peak, 4 * bin - 2);
    EXPECT_LE(peak, 4 * bin + 7);
    for (int column = 4 * bin; column < 4 * bin + 4; ++column) EXPECT_GT(levels[column], 0.1f) << column;
    const float top = levels[peak];
    for (int column = 0; column < Visualizer::kColumns; ++column) {
        if (std::abs(column - 4 * bin) > 40) {
            EXPECT_LT(levels[column], 0.1f * top) << "column " << column;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Bins, VisualizerToneBin, ::testing::Values(5, 10, 20, 40, 60));

TEST_F(VisualizerLevels, LoudToneFillsItsColumnsAndLiftsItsNeighboursWithoutPassingOne)
{
    AddDefaultEndpoint(SineOnBin(10, 0.5));
    Visualizer visualizer;
    visualizer.Initialize();
    const Levels levels = LevelsAfter(visualizer, 3);
    for (int column = 40; column < 44; ++column) EXPECT_GT(levels[column], 0.9f) << column;
    EXPECT_GT(levels[32], 0.5f);
    EXPECT_GT(levels[50], 0.5f);
    for (float level : levels) {
        EXPECT_LE(level, 1.0f);
        EXPECT_GE(level, 0.0f);
    }
}

TEST_F(VisualizerLevels, GainIsTheSensitivity)
{
    AddDefaultEndpoint(SineOnBin(20, 0.05));
    float previous = -1.0f;
    for (int gain : {0, 150, 270, 600}) {
        Visualizer visualizer;
        visualizer.Initialize();
        visualizer.SetGain(gain);
        const float level = LevelsAfter(visualizer, 2)[80];
        if (gain == 0)
            EXPECT_EQ(level, 0.0f);
        else
            EXPECT_GT(level, previous) << "gain " << gain;
        previous = level;
    }
}

// After the sound stops and one update has filled the history with zeros,
// no bin beats the decayed levels: the levels shrink by at most the decay
// factor 0.8 per update (the smoothing only averages them) and go to nothing.
TEST_F(VisualizerLevels, SilenceDecaysToNothingAtTheDecayRate)
{
    AddDefaultEndpoint(Playing(SimAudioSignal::Noise(0.5)));
    const int silent = audio.AddEndpoint(Playing(SimAudioSignal::Silence()));
    Visualizer visualizer;
    visualizer.Initialize();
    Levels levels = LevelsAfter(visualizer, 3);
    ASSERT_GT(MaxLevel(levels), 0.9f);

    audio.NotifyDefaultChanged(silent);
    levels = LevelsAfter(visualizer, 1);
    for (int update = 0; update < 40; ++update) {
        const Levels next = LevelsAfter(visualizer, 1);
        float sum = 0.0f, nextSum = 0.0f;
        for (int i = 0; i < Visualizer::kColumns; ++i) {
            sum += levels[i];
            nextSum += next[i];
        }
        EXPECT_LE(MaxLevel(next), 0.8f * MaxLevel(levels) * 1.0001f) << "update " << update;
        EXPECT_NEAR(nextSum, 0.8f * sum, 0.05f * sum) << "update " << update;
        levels = next;
    }
    EXPECT_LT(MaxLevel(levels), 1e-3f);
}

// A packet flagged silent is silence whatever its bytes hold (loud noise
// here); the same noise without the flag lights the columns.
TEST_F(VisualizerLevels, PacketsFlaggedSilentAreSilence)
{
    for (bool flagged : {true, false}) {
        audio.Reset();
        SimAudioEndpointSetup setup = Playing(SimAudioSignal::Noise(1.0));
        setup.silentPackets = flagged;
        AddDefaultEndpoint(setup);
        Visualizer visualizer;
        visualizer.Initialize();
        const Levels levels = LevelsAfter(visualizer, 3);
        if (flagged)
            EXPECT_EQ(MaxLevel(levels), 0.0f);
        else
            EXPECT_GT(MaxLevel(levels), 0.5f);
        EXPECT_GT(audio.PacketsRead(), 0);
    }
}

struct PcmCase {
    const char* name;
    WORD bits;
    bool extensible;
    float tolerance;  // of the peak level, against the float stream's
};

class VisualizerPcm : public VisualizerLevels, public ::testing::WithParamInterface<PcmCase> {};

// The converted integer stream shows the tone as the float stream does.
TEST_P(VisualizerPcm, ConvertedSamplesGiveTheLevelsOfFloatSamples)
{
    const PcmCase& c = GetParam();
    AddDefaultEndpoint(SineOnBin(20, 0.05));
    SimAudioEndpointSetup pcm = SineOnBin(20, 0.05);
    pcm.format = MakeSimMixFormat(WAVE_FORMAT_PCM, c.bits, 2, 48000, c.extensible);
    const int pcmEndpoint = audio.AddEndpoint(pcm);

    Levels floatLevels, pcmLevels;
    {
        Visualizer visualizer;
        visualizer.Initialize();
        floatLevels = LevelsAfter(visualizer, 2);
    }
    audio.SetDefaultEndpoint(pcmEndpoint);
    {
        Visualizer visualizer;
        visualizer.Initialize();
        pcmLevels = LevelsAfter(visualizer, 2);
    }
    EXPECT_EQ(PeakColumn(pcmLevels), PeakColumn(floatLevels));
    EXPECT_NEAR(MaxLevel(pcmLevels), MaxLevel(floatLevels), c.tolerance * MaxLevel(floatLevels));
}

INSTANTIATE_TEST_SUITE_P(Formats, VisualizerPcm,
                         ::testing::Values(PcmCase{"pcm8", 8, false, 0.1f}, PcmCase{"pcm16", 16, false, 0.01f},
                                           PcmCase{"pcm16_extensible", 16, true, 0.01f},
                                           PcmCase{"pcm24", 24, true, 0.01f}, PcmCase{"pcm32", 32, true, 0.01f}),
                         [](const ::testing::TestParamInfo<PcmCase>& info) { return std::string(info.param.name); });

struct RefusedFormat {
    const char* name;
    WAVEFORMATEXTENSIBLE format;
};

class VisualizerRefusedFormat : public VisualizerLevels, public ::testing::WithParamInterface<RefusedFormat> {};

// A stream in a format the capture cannot read is closed again at once and
// gives no music, however loud the endpoint plays.
TEST_P(VisualizerRefusedFormat, GivesNoMusicAndKeepsNoStream)
{
    SimAudioEndpointSetup setup = SineOnBin(10, 0.5);
    setup.format = GetParam().format;
    AddDefaultEndpoint(setup);
    Visualizer visualizer;
    visualizer.Initialize();
    EXPECT_EQ(audio.StreamsOpened(), 1);
    EXPECT_EQ(audio.OpenStreams(), 0);
    EXPECT_EQ(MaxLevel(LevelsAfter(visualizer, 3)), 0.0f);
    EXPECT_EQ(audio.PacketsRead(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, VisualizerRefusedFormat,
    ::testing::Values(RefusedFormat{"float64", MakeSimMixFormat(WAVE_FORMAT_IEEE_FLOAT, 64, 2, 48000)},
                      RefusedFormat{"alaw", MakeSimMixFormat(WAVE_FORMAT_ALAW, 8, 2, 48000, false)},
                      RefusedFormat{"pcm20", MakeSimMixFormat(WAVE_FORMAT_PCM, 20, 2, 48000)}),
    [](const ::testing::TestParamInfo<RefusedFormat>& info) { return std::string(info.param.name); });

// Frames without data: the stream is released with its samples, the levels
// decay, and capture comes back with the next default-device change.
TEST_F(VisualizerLevels, BrokenStreamIsReleasedUntilTheDefaultDeviceChanges)
{
    const int endpoint = AddDefaultEndpoint(SineOnBin(10, 0.05));
    Visualizer visualizer;
    visualizer.Initialize();
    const float playing = LevelsAfter(visualizer, 2)[40];
    ASSERT_GT(playing, 0.15f);

    audio.BreakStreams();
    visualizer.UpdateLevels();
    EXPECT_EQ(audio.OpenStreams(), 0);
    const long long packets = audio.PacketsRead();
    const float decayed = LevelsAfter(visualizer, 5)[40];
    EXPECT_LT(decayed, 0.8f * 0.8f * 0.8f * 0.8f * 0.8f * playing * 1.0001f);
    EXPECT_EQ(audio.PacketsRead(), packets);

    audio.NotifyDefaultChanged(endpoint);
    EXPECT_GT(LevelsAfter(visualizer, 2)[40], 0.15f);
    EXPECT_EQ(audio.StreamsOpened(), 2);
    EXPECT_EQ(audio.Misuses(), 0);
}

struct NoMusicCase {
    const char* name;
    bool endpoint;        // a default render endpoint exists
    bool refuseCapture;   // its capture service is refused, as under Wine
};

class VisualizerWithoutMusic : public VisualizerLevels, public ::testing::WithParamInterface<NoMusicCase> {};

// Without music input the updates read nothing, the levels stay 0 and the
// frames are the background.
TEST_P(VisualizerWithoutMusic, RendersTheBackgroundOnly)
{
    const NoMusicCase& c = GetParam();
    if (c.endpoint) {
        SimAudioEndpointSetup setup = SineOnBin(10, 0.5);
        setup.refuseCapture = c.refuseCapture;
        AddDefaultEndpoint(setup);
    }
    Visualizer visualizer;
    visualizer.Initialize();
    visualizer.SetBarMode(1);
    visualizer.SetBackgroundMode(7);
    for (int i = 0; i < 5; ++i) visualizer.RenderFrame();
    EXPECT_EQ(audio.OpenStreams(), 0);
    EXPECT_EQ(MaxLevel(visualizer.PublishedLevels()), 0.0f);
    const std::vector<uint32_t> frame = visualizer.FrontFrame();
    EXPECT_EQ(std::count(frame.begin(), frame.end(), 0xFE0000u), Visualizer::kPixels);
}

INSTANTIATE_TEST_SUITE_P(Cases, VisualizerWithoutMusic,
                         ::testing::Values(NoMusicCase{"no_endpoint", false, false},
                                           NoMusicCase{"capture_refused", true, true}),
                         [](const ::testing::TestParamInfo<NoMusicCase>& info) { return std::string(info.param.name); });

} // namespace

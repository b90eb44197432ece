#pragma once
// Fixtures of the Visualizer tests: the generated-sample source emptied
// before and after each test, and endpoints playing a sine on a chosen bin.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "SimAudio.h"
#include "Visualizer.h"

// A stereo stream at 48 kHz makes a history sample of every two frames, so
// spectrum bin b (columns 4b to 4b + 3) stands for b x 93.75 Hz.
constexpr double kBinHz = 48000.0 / 512.0;

inline SimAudioEndpointSetup SineOnBin(int bin, double amplitude)
{
    SimAudioEndpointSetup setup;
    setup.signal = SimAudioSignal::Sine(bin * kBinHz, amplitude);
    return setup;
}

inline SimAudioEndpointSetup Playing(SimAudioSignal signal)
{
    SimAudioEndpointSetup setup;
    setup.signal = signal;
    return setup;
}

class SimAudioTest : public ::testing::Test {
protected:
    void SetUp() override { audio.Reset(); }
    void TearDown() override { audio.Reset(); }

    int AddDefaultEndpoint(const SimAudioEndpointSetup& setup)
    {
        const int id = audio.AddEndpoint(setup);
        audio.SetDefaultEndpoint(id);
        return id;
    }

    SimAudio& audio = SimAudio::Instance();
};

using Levels = std::array<float, Visualizer::kColumns>;

inline int PeakColumn(const Levels& levels)
{
    return static_cast<int>(std::max_element(levels.begin(), levels.end()) - levels.begin());
}

inline float MaxLevel(const Levels& levels)
{
    return *std::max_element(levels.begin(), levels.end());
}

inline uint32_t Pixel(const std::vector<uint32_t>& frame, int column, int row)
{
    return frame[static_cast<size_t>(row * Visualizer::kColumns + column)];
}

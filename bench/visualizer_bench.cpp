// The Visualizer's work per 15 ms frame on generated music (noise, 20 ms of
// stereo float samples per update): the update alone and whole frames for
// several effect pairs, then the share of one core the render thread takes
// while active. Prints the figures; it does not judge them.
//   visualizer_bench [frames] [seconds]

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "BenchClock.h"
#include "SimAudio.h"
#include "Visualizer.h"

namespace {

// One line of results for a measured step, all in milliseconds; best is the smallest sample.
struct Figures {
    double best, p50, p95, mean;
};

// Takes its own copy of the samples, so sorting leaves the caller's order alone. There must be at
// least one sample, as front() and size() - 1 rely on it.
Figures Summarise(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    double sum = 0;
    for (double v : ms) sum += v;
    // The index is rounded down with no interpolation: for 2000 samples, p95 is 0.95 * 1999 =
    // 1899.05, so element 1899 of the sorted list.
    auto at = [&](double q) { return ms[static_cast<size_t>(q * static_cast<double>(ms.size() - 1))]; };
    return Figures{ms.front(), at(0.5), at(0.95), sum / static_cast<double>(ms.size())};
}

// Adds up kernel and user time of the whole process, across all its threads, so only the
// difference between two calls is useful. FILETIME counts 100 ns units, hence 10000 to the
// millisecond.
double ProcessCpuMs()
{
    FILETIME created, exited, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    auto ms = [](const FILETIME& t) {
        return static_cast<double>((static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 10000.0;
    };
    return ms(kernel) + ms(user);
}

// Runs the step on the calling thread with no warm-up, so the first, possibly slower, calls count
// in the figures too.
template <class Step>
void Measure(const char* name, int frames, Step step)
{
    std::vector<double> ms;
    ms.reserve(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        const double start = NowMs();
        step();
        ms.push_back(NowMs() - start);
    }
    const Figures f = Summarise(ms);
    std::printf("%-34s best %.3f  p50 %.3f  p95 %.3f  mean %.3f ms\n", name, f.best, f.p50, f.p95, f.mean);
}

} // namespace

int main(int argc, char** argv)
{
    // Text that is not a number gives 0 from atoi and is raised to the minimum, so the sample list
    // is never empty.
    const int frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 2000;
    const int seconds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;

    SimAudio& audio = SimAudio::Instance();
    audio.Reset();
    SimAudioEndpointSetup music;
    music.signal = SimAudioSignal::Noise(0.3);
    // Two packets of 480 frames give 960 per read, which is 20 ms at 48 kHz.
    music.framesPerPacket = 480;
    music.packetsPerRead = 2;
    audio.SetDefaultEndpoint(audio.AddEndpoint(music));

    std::printf("visualizer: %d frames per figure (goal: under 1 ms per frame)\n", frames);
    {
        Visualizer visualizer;
        visualizer.Initialize();
        Measure("update only", frames, [&] { visualizer.UpdateLevels(); });

        struct Pair {
            const char* name;
            int bar, background, brightness;
        };
        const Pair pairs[] = {
            {"frame: music mode, gradient bars", 13, 0, 0},
            {"frame: music mode, hue angle bars", 17, 0, 0},
            {"frame: music mode, phase bars", 19, 0, 0},
            {"frame: wave over hue columns", 15, 16, 100},
            {"frame: hue angle over hue angle", 18, 17, 100},
        };
        // The modes stay set between rounds, so each pair sets all three values.
        for (const Pair& p : pairs) {
            visualizer.SetBarMode(p.bar);
            visualizer.SetBackgroundMode(p.background);
            visualizer.SetBackgroundBrightness(p.brightness);
            Measure(p.name, frames, [&] { visualizer.RenderFrame(); });
        }
    }

    // The render thread on its own, in the most expensive pair.
    {
        Visualizer visualizer;
        visualizer.Initialize();
        visualizer.SetBarMode(18);
        visualizer.SetBackgroundMode(17);
        visualizer.StartRenderThread();
        visualizer.SetActive(true);
        Sleep(200);
        // The main thread sleeps between the readings, so the CPU time is nearly all the render
        // thread's. For example, 350 ms of CPU over 5000 ms of wall time prints 7.0 %.
        const double cpuStart = ProcessCpuMs();
        const double wallStart = NowMs();
        Sleep(static_cast<DWORD>(seconds) * 1000);
        const double cpu = ProcessCpuMs() - cpuStart;
        const double wall = NowMs() - wallStart;
        std::printf("render thread active %d s: %.1f %% of one core (goal: under 7 %%)\n", seconds, 100.0 * cpu / wall);
        visualizer.SetActive(false);
    }
    audio.Reset();
    return 0;
}

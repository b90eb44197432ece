// A realistic burst of mouse settings, sent through the device manager to a
// simulated mouse that answers at once, on the real clock: seven DPI stages,
// the report rate, the anti-shake time and the five mouse button functions.
// Prints the elapsed time beside the sum of the protocol's fixed waits for the
// burst, which is its floor; the ratio shows what the sends themselves cost.
//
// Links the simulated bus with the real device clock (sim_realtime).
#include "BenchClock.h"
#include "DeviceClock.h"
#include "DeviceFrames.h"
#include "HidDeviceManager.h"
#include "SimHidBus.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRounds = 5;
constexpr int kDpiStages = 7;
constexpr unsigned int kReadBackMs = 8;

// The worker asks for a 1 ms timer resolution while it runs a job; so does
// the benchmark. winmm is bound at run time so that the benchmark needs no
// import library beyond the common ones.
void RequestTimerResolution(bool on)
{
    using PeriodFn = UINT(WINAPI*)(UINT);
    static HMODULE winmm = LoadLibraryW(L"winmm.dll");
    if (!winmm)
        return;
    auto fn = reinterpret_cast<PeriodFn>(
        reinterpret_cast<void*>(GetProcAddress(winmm, on ? "timeBeginPeriod" : "timeEndPeriod")));
    if (fn)
        fn(1);
}

void SendDpiRateAndAntiShake(HidDeviceManager& manager)
{
    static const unsigned int colours[kDpiStages] = {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF,
                                                     0xFF00FF, 0xFFFF00, 0xFFFFFF};
    for (int stage = 0; stage < kDpiStages; ++stage) {
        DeviceFrame frame = MakeDpiStageFrame(stage, 400 * (stage + 1), colours[stage]);
        SendDeviceFrame(manager, frame, 0);
    }
    DeviceFrame rate = MakeReportRateFrame(3);
    SendDeviceFrame(manager, rate, 0);
    DeviceFrame antiShake = MakeAntiShakeFrame(8);
    SendDeviceFrame(manager, antiShake, 0);
}

// The burst as a job sends it: the button functions go through the key
// function sequence with its 100 ms pause after each.
void JobBurst(HidDeviceManager& manager)
{
    SendDpiRateAndAntiShake(manager);
    SendMouseKeyFunctions(manager, nullptr, 0, 0);
}

// The same frames with no pause of the job's own: only the senders' waits.
void SenderBurst(HidDeviceManager& manager)
{
    SendDpiRateAndAntiShake(manager);
    for (int key = kFirstMouseKey; key <= kLastMouseKey; ++key) {
        DeviceFrame frame = MakeKeyFunctionFrame(key, key);
        SendDeviceFrame(manager, frame, 0);
    }
}

struct Figures {
    double mean = 0, best = 1e300, worst = 0;
};

Figures Measure(HidDeviceManager& manager, SimHidDevice& mouse, void (*burst)(HidDeviceManager&),
                size_t reportsPerBurst, bool& complete)
{
    Figures f;
    for (int round = 0; round < kRounds; ++round) {
        mouse.ClearTraffic();
        const double start = NowMs();
        burst(manager);
        const double elapsed = NowMs() - start;
        complete = complete && mouse.Traffic(SimReportKind::Feature).size() == reportsPerBurst;
        f.mean += elapsed / kRounds;
        f.best = std::min(f.best, elapsed);
        f.worst = std::max(f.worst, elapsed);
    }
    return f;
}

void Print(const char* name, const Figures& f, double floorMs)
{
    printf("%-34s floor %7.1f ms  elapsed mean %7.2f ms (best %7.2f, worst %7.2f)  ratio %.4f\n", name,
           floorMs, f.mean, f.best, f.worst, f.mean / floorMs);
}

} // namespace

int main()
{
    RequestTimerResolution(true);

    // This benchmark means nothing on the virtual clock, whose waits take no time.
    const double probeStart = NowMs();
    DeviceSleep(20);
    if (NowMs() - probeStart < 10) {
        fprintf(stderr, "device_bench: the device clock is not the real one; link sim_realtime\n");
        return 1;
    }

    SimHidBus& bus = SimHidBus::Instance();
    bus.Reset();
    SimHidDevice& mouse = bus.AddDevice(MakeSimDeviceDescription(0x1A2C, 0x7002));
    HidDeviceManager manager;
    HidDeviceMatch match;
    match.vendorId = 0x1A2C;
    match.productId = 0x7002;
    match.pathPattern = L"VID_1A2C&PID_7002";
    manager.AddWantedDevice(match);
    manager.Scan();
    manager.SetReady(true);
    if (manager.GetEntryCount() != 1) {
        fprintf(stderr, "device_bench: the simulated mouse was not found\n");
        return 1;
    }

    const int keys = kLastMouseKey - kFirstMouseKey + 1;
    const size_t reports = kDpiStages + 2 + keys;
    // Report rate and anti-shake read back; so does each button function.
    const double senderFloor = kReadBackMs * (2 + keys);
    const double jobFloor = senderFloor + kKeyResetPauseMs * keys;

    bool complete = true;
    const Figures job = Measure(manager, mouse, JobBurst, reports, complete);
    const Figures senders = Measure(manager, mouse, SenderBurst, reports, complete);
    RequestTimerResolution(false);

    printf("device burst: %d DPI stages, report rate, anti-shake, %d button functions; %d rounds each\n",
           kDpiStages, keys, kRounds);
    Print("burst as the job sends it", job, jobFloor);
    Print("burst without the job's pauses", senders, senderFloor);
    if (!complete) {
        fprintf(stderr, "device_bench: a burst did not reach the device whole\n");
        return 1;
    }
    return 0;
}

// Music light streaming to a mouse that takes its reports slowly: the worker's
// idle ticks (a frame, then the 33 ms pause) against a simulated mouse whose
// feature reports take 0, 50, 200 and 500 ms, on the real clock, with the
// Visualizer rendering generated music. For each: the frames sent per second,
// how old the colours of each frame are when the mouse receives it (read from
// the Visualizer's front frame just before the send), and how many frames wait
// for the device (the streaming keeps none: a slow device gets fewer frames,
// each with the latest colours). Prints the figures; it does not judge them.
//   stream_bench [seconds per delay]

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "BenchClock.h"
#include "DeviceClock.h"
#include "DeviceListFile.h"
#include "HidDeviceManager.h"
#include "KeyboardDlg.h"
#include "SimAudio.h"
#include "SimHidBus.h"

int main(int argc, char** argv)
{
    const double seconds = argc > 1 ? atof(argv[1]) : 3.0;
    constexpr unsigned short kVid = 0x3A6E, kPid = 0x6650;

    SimAudioEndpointSetup music;
    music.signal = SimAudioSignal::Noise(0.5);
    SimAudio::Instance().SetDefaultEndpoint(SimAudio::Instance().AddEndpoint(music));

    SimHidDevice& mouse = SimHidBus::Instance().AddDevice(MakeSimDeviceDescription(kVid, kPid));
    HidDeviceManager* manager = GetHidDeviceManager();
    HidDeviceMatch match;
    match.vendorId = kVid;
    match.productId = kPid;
    match.pathPattern = MakeDeviceIdText(kVid, kPid);
    manager->AddWantedDevice(match);
    manager->Scan();
    manager->SetReady(true);

    KeyboardDlg dlg;
    dlg.m_deviceIndex = manager->FindDevice(kVid, kPid);
    dlg.m_deviceConnected = true;
    dlg.m_deviceType = 650;
    dlg.InitMusicSamplePoints();
    dlg.StartVisualizer();
    dlg.m_visualizer.SetBarMode(13);
    dlg.m_visualizer.SetActive(true);

    printf("music light stream, %.1f s per device delay, worker pause %d ms\n", seconds, KeyboardDlg::kWorkerPeriodMs);
    printf("%-12s %10s %12s %16s %16s %10s\n", "report takes", "frames/s", "ticks/s max", "colour age mean", "colour age max",
           "waiting");
    for (unsigned int delay : {0u, 50u, 200u, 500u}) {
        mouse.SetFeatureDelay(delay);
        mouse.ClearTraffic();
        std::vector<unsigned long long> readAt;
        const unsigned long long start = DeviceTickCount();
        size_t mostWaiting = 0;
        while (DeviceTickCount() - start < static_cast<unsigned long long>(seconds * 1000)) {
            readAt.push_back(DeviceTickCount());
            dlg.SendMusicLightFrame();
            // Every frame handed over has reached the device when the send returns.
            mostWaiting = std::max(mostWaiting, readAt.size() - mouse.Traffic().size());
            Sleep(KeyboardDlg::kWorkerPeriodMs);
        }
        const std::vector<SimReport> received = mouse.Traffic();
        double sum = 0, most = 0;
        for (size_t i = 0; i < received.size() && i < readAt.size(); ++i) {
            const double age = static_cast<double>(received[i].time - readAt[i]);
            sum += age;
            most = std::max(most, age);
        }
        const double elapsed = static_cast<double>(DeviceTickCount() - start) / 1000.0;
        printf("%9u ms %10.1f %12.1f %13.1f ms %13.1f ms %10zu\n", delay,
               static_cast<double>(received.size()) / elapsed, 1000.0 / (KeyboardDlg::kWorkerPeriodMs + delay),
               received.empty() ? 0.0 : sum / static_cast<double>(received.size()), most, mostWaiting);
    }
    dlg.m_visualizer.StopRenderThread();
    manager->CloseAll();
    return 0;
}

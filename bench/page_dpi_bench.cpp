// From the release of the DPI slider to the last byte of its stage command at
// a simulated mouse, through the whole main window on the real clock: the
// release reaches the slider, the handler queues job 18, the worker takes it
// at its next tick, reads the stored stage back and sends the frame.
//
// The fixed waits on that road are the worker's pause between two ticks
// (33 ms, so a job waits up to that long, 16.5 ms on average) and none in the
// sender (the stage command reads nothing back). Prints the latencies beside
// those figures, with the window shown (the release repaints the slider, and
// the worker's disabling of the window is answered by the UI thread that
// paints) and hidden (the worker's road alone).
//
// Links the program's code with the simulated bus on the real clock.
#include "BenchClock.h"
#include "CDeviceCtrl.h"
#include "DeviceDataDB.h"
#include "DeviceListFile.h"
#include "HidDeviceManager.h"
#include "KeyboardDlg.h"
#include "MSlider.h"
#include "MTabLayout.h"
#include "MTabCtrl.h"
#include "Product.h"
#include "SimHidBus.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <numeric>
#include <vector>

namespace {

constexpr int kRounds = 40;
constexpr int kMouseType = 650;
constexpr unsigned short kVid = 0x3A6E, kPid = 0x6650;
constexpr unsigned char kDpiStageSub = 0x01;

std::atomic<double> g_arrival{0};

void Pump()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

template <class Done>
bool PumpUntil(Done done, double timeoutMs)
{
    const double deadline = NowMs() + timeoutMs;
    while (!done()) {
        if (NowMs() > deadline)
            return false;
        Pump();
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
    }
    return true;
}

bool Idle(KeyboardDlg& dlg)
{
    CritSectionGuard guard(&dlg.m_jobLock);
    return dlg.m_jobs.empty() && IsWindowEnabled(dlg.GetSafeHwnd());
}

// Presses and releases the DPI slider kRounds times, at both ends in turn;
// the latencies from each release to the frame, sorted.
std::vector<double> Releases(KeyboardDlg& dlg)
{
    std::vector<double> latencies;
    const CRect track = dlg.m_dpiSlider->GetRect();
    const int y = track.CenterPoint().y;
    for (int round = 0; round < kRounds; ++round) {
        const int x = track.left + 10 + (round % 2 ? track.Width() - 30 : 0);
        const double before = g_arrival;
        // The pointer over the slider first: a press elsewhere drags the window.
        SendMessageW(dlg.GetSafeHwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
        SendMessageW(dlg.GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        PumpUntil([] { return false; }, 5);
        // A release at another phase of the worker's tick each round.
        Sleep(static_cast<DWORD>(round * 7 % 33));
        const double released = NowMs();
        SendMessageW(dlg.GetSafeHwnd(), WM_LBUTTONUP, 0, MAKELPARAM(x, y));
        if (!PumpUntil([&] { return g_arrival != before; }, 5000)) {
            std::printf("page_dpi_bench: round %d sent nothing\n", round);
            break;
        }
        latencies.push_back(g_arrival - released);
        PumpUntil([&] { return Idle(dlg); }, 5000);
    }
    std::sort(latencies.begin(), latencies.end());
    return latencies;
}

void Print(const char* what, const std::vector<double>& latencies)
{
    if (latencies.empty())
        return;
    const double mean = std::accumulate(latencies.begin(), latencies.end(), 0.0) / latencies.size();
    const double tick = KeyboardDlg::kWorkerPeriodMs;
    std::printf("%s, %zu releases:\n", what, latencies.size());
    std::printf("  min %.1f  median %.1f  mean %.1f  p95 %.1f  max %.1f ms\n", latencies.front(),
                latencies[latencies.size() / 2], mean, latencies[latencies.size() * 95 / 100], latencies.back());
    std::printf("  max / the fixed waits (%.0f ms): %.2fx   mean / their mean (%.1f ms): %.2fx\n", tick,
                latencies.back() / tick, tick / 2, mean / (tick / 2));
}

} // namespace

int main()
{
    OleInitialize(nullptr);
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / (L"page_dpi_bench_" + std::to_wstring(GetCurrentProcessId()));
    std::filesystem::create_directories(data / L"db");

    HidDeviceManager* manager = GetHidDeviceManager();
    manager->SetReady(true);
    manager->CloseAll();
    SimHidBus::Instance().AddDevice(MakeSimDeviceDescription(kVid, kPid, SimDeviceKind::Mouse));
    SimHidBus::Instance().SetTrafficListener([](const SimHidDevice&, const SimReport& report) {
        if (report.kind == SimReportKind::Feature && report.bytes.size() > 5 && report.bytes[5] == kDpiStageSub)
            g_arrival = NowMs();
    });

    bool ok = false;
    {
        KeyboardDlg dlg;
        dlg.m_dataFolder = (data.wstring() + L"\\").c_str();
        if (!dlg.Create(nullptr, GetProductName(), 0x96000000, 0, CRect(0, 0, KeyboardDlg::kWidth, KeyboardDlg::kHeight))) {
            std::printf("page_dpi_bench: no window\n");
            return 1;
        }
        PumpUntil([&] { return Idle(dlg); }, 20000);
        // After the window has read config.xml, which replaces the list.
        DeviceInfo device;
        device.name = L"Mouse";
        device.type = kMouseType;
        device.vid = kVid;
        device.pid = kPid;
        device.id = MakeDeviceIdText(kVid, kPid);
        dlg.AddConfiguredDevice(device);
        dlg.m_deviceType = kMouseType;
        dlg.m_deviceEntryIndex = 0;
        dlg.RefreshDeviceStates();
        DeviceDataDB* db = GetDeviceDataDB();
        db->Open(dlg.m_dataFolder, L"Ostrel Q770_V2");
        db->InsertDefaultConfig(1);
        dlg.m_profileId = 1;
        dlg.LoadDpiPage();
        dlg.m_mouseTabs->SetVisible(TRUE);
        dlg.m_mouseTabs->SetSelectItem(3);
        ShowWindow(dlg.GetSafeHwnd(), SW_SHOW);
        PumpUntil([&] { return Idle(dlg); }, 5000);

        const std::vector<double> shown = Releases(dlg);
        // The same with the window hidden: nothing is painted.
        ShowWindow(dlg.GetSafeHwnd(), SW_HIDE);
        PumpUntil([] { return false; }, 200);
        const std::vector<double> hidden = Releases(dlg);
        std::printf("DPI slider release to the last byte of the stage frame at the device\n");
        std::printf("fixed waits on the road: the worker's tick, up to %d ms; the sender's, 0 ms\n",
                    KeyboardDlg::kWorkerPeriodMs);
        Print("window shown (each release repaints the slider)", shown);
        Print("window hidden (the worker's road alone)", hidden);
        ok = !shown.empty() && !hidden.empty();
        dlg.DestroyWindow();
        db->Close();
    }
    manager->CloseAll();
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
    return ok ? 0 : 1;
}

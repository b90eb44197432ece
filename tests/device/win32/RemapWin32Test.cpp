// The software remap on the real Win32 path. Here (Wine) there is neither the
// filter driver nor the virtual HID device: everything must fail quietly and
// promptly, with no thread left polling.

#include <gtest/gtest.h>

#include <atomic>

#include "DeviceDataDB.h"
#include "KeyMonitor.h"
#include "RemapMacroPlayback.h"
#include "RemapReports.h"
#include "RemapTable.h"
#include "device/RemapTestSupport.h"
#include "storage/TestSettingsDatabase.h"
#include "VHidev.h"
#include "VendorReportListener.h"

namespace {

struct Listener {
    int events = 0;
    int OnKey(int, int, bool)
    {
        ++events;
        return 0;
    }
};

TEST(RemapWin32, WithoutTheFilterDriverNothingIsSentAndNoThreadRuns)
{
    Listener listener;
    ExpectFinishes("the key monitor's life", [&] {
        HidUsbFilter::KeyMonitor monitor;
        monitor.AddProxy(&listener, &Listener::OnKey);
        monitor.Device().Open();
        EXPECT_FALSE(monitor.Device().IsOpen());
        unsigned char zeros[256] = {};
        EXPECT_EQ(monitor.Device().Control(HidUsbFilter::kRequestSetRemapTable, zeros, 256, nullptr, 0), 0);

        RemapMap map;
        for (int pass = 0; pass < 2; ++pass) {
            StopKeyRemap(monitor);
            std::vector<KeyMacroRow*> rows = {new KeyMacroRow, new KeyMacroRow};
            rows[0]->key_code = 0x04;
            rows[0]->macro_type = 2;
            rows[1]->key_code = 0x05;
            rows[1]->macro_type = 3;
            ApplyRemapRows(monitor, map, rows);
            EXPECT_FALSE(monitor.IsRunning());
            EXPECT_EQ(map.size(), 2u);
        }
        // Even a thread started by hand stops at once on the real clock.
        ASSERT_TRUE(monitor.Start());
        monitor.Stop();
        EXPECT_FALSE(monitor.IsRunning());
    });
    EXPECT_EQ(listener.events, 0);
}

TEST(RemapWin32, WithoutTheVirtualDeviceActionsAndPlaybackDoNothing)
{
    // A macro that would keep a playback going for minutes.
    TempFolder folder(L"db");
    DeviceDataDB db;
    ASSERT_TRUE(db.Open(folder.Path(), L"Remap"));
    const int macro = AddTestMacro(db, 255, {{2, 'A', 255}, {3, 'A', 255}});

    ExpectFinishes("the remap actions and the playback", [&] {
        VHidev& device = VHidev::Instance();
        EXPECT_FALSE(device.Open());
        EXPECT_FALSE(device.IsOpen());
        device.ReleaseAll();
        EXPECT_EQ(device.SetInput(7, 0x04, true), 0);

        int played = 0;
        for (int type : {2, 5, 7}) {
            KeyMacroRow row;
            row.macro_type = type;
            row.macro_value = 1;
            EXPECT_FALSE(RunRemapAction(row, true, &played));
            EXPECT_FALSE(RunRemapAction(row, false, &played));
        }
        // The playback stops at its open: no step is played, nothing is
        // written, and it returns at once.
        std::atomic<bool> stop{false};
        EXPECT_EQ(PlayMacroOnVirtualDevice(db, macro, stop), 0);
        EXPECT_FALSE(device.IsOpen());
    }, 5000);
}

TEST(RemapWin32, NoVendorInterfaceIsFound)
{
    HidHandle* device = nullptr;
    EXPECT_FALSE(OpenVendorInterface(0x1A2C, 0x7002, &device));
    EXPECT_EQ(device, nullptr);
    VendorReportListener listener(nullptr, WM_APP, 0x1A2C, 0x7002, 0);
    listener.Restart();
    EXPECT_FALSE(listener.IsRunning());
}

}  // namespace

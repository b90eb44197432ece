// The vendor-interface listener posts the reports it reads to its window.

#include <gtest/gtest.h>

#include <vector>

#include "SimHidBus.h"
#include "TestWindow.h"
#include "VendorReportListener.h"

namespace {

// Sends three input reports from a simulated HID device and checks what the listener posts to a
// window of this thread. The device is added before the listener starts, and its vendor and
// product ids match those the listener is given. The window's handler collects the posts while the
// test pumps messages.
const UINT kListenerMessage = WM_APP + 5;

TEST(WindowVendorListener, PostsEachReportWithReportIdFiveToTheWindow)
{
    SimScope scope;
    SimDeviceDescription description;
    description.vendorId = 0x1234;
    description.productId = 0x5678;
    SimInterface vendor;
    vendor.usagePage = 0xFFFF;
    vendor.usage = 1;
    vendor.interfaceNumber = 0;
    description.interfaces = {vendor};
    SimHidDevice& unit = SimHidBus::Instance().AddDevice(description);

    std::vector<std::pair<WPARAM, LPARAM>> posted;
    TestWindow window(L"WindowVendorListener", [&](UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
        if (message != kListenerMessage)
            return false;
        posted.push_back({wParam, lParam});
        result = 0;
        return true;
    });
    VendorReportListener listener(window.Handle(), kListenerMessage, 0x1234, 0x5678, 77);
    listener.Restart();
    ASSERT_TRUE(listener.IsRunning());

    // Sent first, so that if it were posted, 0x11 would take the place of 0x42 in posted[0].
    unit.SendInputReport({6, 0, 0x11, 0}, 0, 0);  // another report id: not posted
    unit.SendInputReport({5, 0, 0x42, 0}, 0, 0);
    unit.SendInputReport({5, 0, 0x07, 0}, 0, 0);

    const ULONGLONG deadline = GetTickCount64() + 5000;
    // Posted messages reach the handler only when this thread dispatches them; the deadline turns
    // a missing report into a failed size check instead of a hang.
    while (posted.size() < 2 && GetTickCount64() < deadline) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
        Sleep(1);
    }
    listener.Stop();
    ASSERT_EQ(posted.size(), 2u);
    // The listener's last argument, 77, comes back as wParam and the report's third byte as
    // lParam.
    EXPECT_EQ(posted[0], (std::pair<WPARAM, LPARAM>{77, 0x42}));
    EXPECT_EQ(posted[1], (std::pair<WPARAM, LPARAM>{77, 0x07}));
}

}  // namespace

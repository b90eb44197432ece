// Registration of a window for HID arrival and removal notices.
#include "HidDeviceNotification.h"

#include <gtest/gtest.h>

namespace {

// Creates a popup window that is never shown, registers it for HID notices, and expects a non-null
// handle that Windows accepts for unregistering while the window still exists.
TEST(WindowHidDeviceNotification, RegistersAWindowForHidInterfaceNotices)
{
    HWND window = CreateWindowExW(0, L"STATIC", L"notices", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(window, nullptr);

    HDEVNOTIFY registration = RegisterHidDeviceNotification(window);

    EXPECT_NE(registration, nullptr);
    if (registration) {
        EXPECT_TRUE(UnregisterDeviceNotification(registration));
    }
    DestroyWindow(window);
}

} // namespace

// The wait dialog is made and ended once per setting sent: the program must
// not grow with every one.

#include <gtest/gtest.h>

#include <thread>

#include "MDialog.h"
#include "ProcessMemory.h"
#include "PumpMessages.h"
#include "WaitDlg.h"
#include "WaitFor.h"

namespace {

// One wait as the worker ends it: closed once it is shown.
void ShowAndCloseWait(HWND parent)
{
    WaitDlg wait;
    std::thread closer([&] {
        WaitFor([] {
            HWND window = FindWindowW(L"MWindow", L"WaitDlg");
            return window && IsWindowVisible(window);
        });
        wait.RequestClose();
    });
    EXPECT_EQ(wait.DoModal(parent), 1u);
    closer.join();
}

TEST(WaitDlgMemory, ThirtyWaitsLeaveNoMemoryBehind)
{
    MDialog parent;
    ASSERT_TRUE(parent.Create(nullptr, L"WaitParent", 0x96000000, 0, CRect(0, 0, 1200, 720)));
    parent.ShowWindow(SW_SHOW);
    // The first waits load what stays for the process (the picture's code,
    // the library font).
    for (int i = 0; i < 3; ++i)
        ShowAndCloseWait(parent.GetSafeHwnd());
    Pump();
    const SIZE_T before = ResidentBytes();
    for (int i = 0; i < 30; ++i)
        ShowAndCloseWait(parent.GetSafeHwnd());
    Pump();
    // Each font loaded again per dialog cost over 200 KB.
    EXPECT_LT(GrowthKb(before), 1024);
    parent.DestroyWindow();
}

} // namespace

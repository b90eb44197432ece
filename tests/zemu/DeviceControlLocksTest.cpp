// The device controls notify their parent with their item lock free: the
// program's handlers wait for the worker thread (a modal wait dialog while a
// job runs), and the worker sets device states, key descriptions and
// selections on these very controls.

#include <gtest/gtest.h>

#include "CDeviceCtrl.h"
#include "DeviceControlTesting.h"
#include "MouseCtrl.h"
#include "MouseKeyCtrl.h"
#include "OtherThread.h"

using zemutest::Canvas;
using zemutest::DeviceControlTest;
using zemutest::RunsOnAnotherThread;

using DeviceControlLocks = DeviceControlTest;

// The handler runs inside the press, while OnControlLButtonDown is still on the stack. Another
// thread then calls back into the bar, so an item lock kept across the notification would leave
// that thread waiting on the very call that waits for it.
TEST_F(DeviceControlLocks, TheDeviceBarPicksWithItsLockFree)
{
    CDeviceCtrl bar(&parent, 54, CRect(0, 0, 200, 200), TRUE, TRUE);
    bar.SetManager(&pm);
    bar.AddDevice(L"Mouse", 0x10, 0x01, 701, false);
    bar.SetDeviceState(0x10, 0x01, 1);
    Canvas canvas(200, 200);
    Paint(bar, canvas, 0xFF000000);
    int checked = 0;
    parent.onNote = [&] {
        ++checked;
        EXPECT_TRUE(RunsOnAnotherThread([&] {
            bar.SetDeviceState(0x10, 0x01, 1);
            EXPECT_EQ(bar.GetCurDeviceType(), 701);
        }));
    };
    bar.OnControlMouseMove(0, CPoint(50, 10));
    bar.OnControlLButtonDown(MK_LBUTTON, CPoint(50, 10));
    // Without this count the test would also pass if the handler, and the expectations in it, had
    // never run.
    EXPECT_EQ(checked, 1);
}

TEST_F(DeviceControlLocks, TheMouseControlsPickWithTheirLocksFree)
{
    MouseKeyCtrl keys(&parent, 516, CRect(0, 0, 260, 100), TRUE);
    MouseCtrl callouts(&parent, 517, CRect(0, 100, 300, 200), TRUE);
    keys.SetManager(&pm);
    callouts.SetManager(&pm);
    keys.AddItem(L"Left", L"", 208);
    callouts.AddItem(L"Left", 208, 1, CPoint(100, 50), CPoint(160, 50));
    Canvas canvas(300, 200);
    Paint(keys, canvas, 0xFF000000);
    Paint(callouts, canvas, 0xFF000000);
    int checked = 0;
    // One handler serves both controls, so each notification from either of them tries the setters
    // of both from the other thread.
    parent.onNote = [&] {
        ++checked;
        EXPECT_TRUE(RunsOnAnotherThread([&] {
            keys.SetItemKeyDesc(208, L"Left click");
            keys.SetSelectItem(0);
            callouts.SetSelectItem(0);
        }));
    };
    for (MControl* c : std::initializer_list<MControl*>{&keys, &callouts}) {
        // Both points are in the parent's coordinates. The callouts start at y = 100, so (190,
        // 150) falls in their rectangle and (20, 10) in that of the keys.
        const CPoint at = c == &keys ? CPoint(20, 10) : CPoint(190, 150);
        c->OnControlMouseMove(0, at);
        c->OnControlLButtonDown(MK_LBUTTON, at);
        c->OnControlLButtonUp(0, at);
    }
    // Two controls with one press and release each give four notifications in total.
    EXPECT_EQ(checked, 4);
    EXPECT_EQ(keys.GetItemKeyDesc(0), CString(L"Left click"));
}

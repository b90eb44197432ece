// The countdown button on a window's multimedia tick: the caption counts the
// seconds down, and the expiry reaches the dialog on its own thread, once.

#include <gtest/gtest.h>

#include <atomic>

#include "CTimerButton.h"
#include "TestDialog.h"
#include "ZemuTestWindow.h"

using zemutest::PumpUntil;
using zemutest::TestDialog;

TEST(WindowTimerButton, TheExpiryIsSentOnTheWindowsThreadOnce)
{
    zemutest::WindowScope scope;
    TestDialog dialog;
    CTimerButton* button = nullptr;
    dialog.onInit = [&](TestDialog& d) {
        button = static_cast<CTimerButton*>(d.CreateControl(L"CTimerButton", 44, CRect(20, 20, 120, 50), L"OK", TRUE, TRUE));
        button->AddMTimer();
        d.SetMTimer(10);
    };
    ASSERT_TRUE(dialog.Open(CRect(100, 100, 400, 300)));
    dialog.ShowWindow(SW_SHOW);
    ASSERT_NE(button, nullptr);
    const DWORD uiThread = GetCurrentThreadId();
    std::atomic<int> offThread{0};
    dialog.onNote = [&](const TestDialog::Note&) {
        if (GetCurrentThreadId() != uiThread) ++offThread;
    };

    const DWORD start = GetTickCount();
    ASSERT_TRUE(button->SetRun(TRUE));
    EXPECT_EQ(button->CaptionText(), CString(L"OK(10s)"));
    // Between nine and ten seconds in, one second is left.
    ASSERT_TRUE(PumpUntil([&] { return GetTickCount() - start >= 9100; }, 12000));
    const CString late = button->CaptionText();
    if (GetTickCount() - start < 9900) {
        EXPECT_EQ(late, CString(L"OK(1s)"));
    }
    EXPECT_TRUE(button->IsRunning());
    EXPECT_TRUE(dialog.With(2).empty());

    ASSERT_TRUE(PumpUntil([&] { return !dialog.With(2).empty(); }, 8000));
    const DWORD countdown = CTimerButton::kCountdownMs;
    EXPECT_GT(GetTickCount() - start, countdown);
    EXPECT_FALSE(button->IsRunning());
    EXPECT_EQ(button->CaptionText(), CString(L"OK"));
    // No second expiry follows.
    PumpUntil([] { return false; }, 1200);
    EXPECT_EQ(dialog.With(2).size(), 1u);
    EXPECT_EQ(dialog.With(2)[0].id, 44u);
    EXPECT_EQ(offThread.load(), 0);
    dialog.DestroyWindow();
}

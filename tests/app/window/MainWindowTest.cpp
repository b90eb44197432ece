// The main window with its window under the virtual display: the frame's
// places, the tab sets and page switching, the job hand-over with the wait
// dialog while the worker runs, the messages only the program may send, the
// key capture of the keyboard hook, the single-instance activation and the
// teardown.

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

#include "CArea.h"
#include "CDeviceCtrl.h"
#include "CImageButton.h"
#include "KeyCodes.h"
#include "KeyboardHook.h"
#include "MPicture.h"
#include "MTabCtrl.h"
#include "MTabLayout.h"
#include "MouseKeyCtrl.h"
#include "MousePaletteDlg.h"
#include "MText.h"
#include "OwnMessage.h"
#include "Product.h"
#include "ProductRegistry.h"
#include "WaitDlg.h"
#include "PumpMessages.h"
#include "WaitFor.h"
#include "TestLanguageFiles.h"
#include "app/MainWindowTestSupport.h"
#include "zemu/window/TooltipWindow.h"

namespace {

// The main window made as the program makes it, but shown without its modal
// loop so that the test pumps its messages.
class MainWindowTest : public ::testing::Test, public MainWindowDevices
{
protected:
    MainWindowTest() : MainWindowDevices(false) {}

    void SetUp() override
    {
        ASSERT_TRUE(dlg.Create(nullptr, GetProductName(), 0x96000000, 0,
                               CRect(0, 0, KeyboardDlg::kWidth, KeyboardDlg::kHeight)));
        // Start-up's refresh runs on the worker; the test starts from its end.
        ASSERT_TRUE(PumpUntil([&] { return Jobs().empty(); }));
    }
    void TearDown() override { dlg.DestroyWindow(); }

    HWND Hwnd() { return dlg.GetSafeHwnd(); }
};

TEST_F(MainWindowTest, TheFramesControlsStandWhereTheLayoutPutsThem)
{
    EXPECT_EQ(dlg.m_closeButton->GetRect(), CRect(1140, 10, 1170, 40));
    EXPECT_EQ(dlg.m_minimizeButton->GetRect(), CRect(1090, 10, 1120, 40));
    EXPECT_EQ(dlg.m_websiteButton->GetRect(), CRect(1040, 10, 1070, 40));
    EXPECT_EQ(dlg.m_deviceList->GetRect(), CRect(425, 318, 775, 538));
    EXPECT_EQ(dlg.m_homeTitle->GetRect(), CRect(425, 280, 775, 318));
    EXPECT_EQ(dlg.m_titleText->GetRect(), CRect(450, 10, 750, 40));
    EXPECT_EQ(dlg.m_mouseTabs->GetRect(), CRect(1, 60, 61, 710));
    EXPECT_EQ(dlg.m_keyboardTabs->GetRect(), dlg.m_mouseTabs->GetRect());
    EXPECT_EQ(dlg.m_mousePagePicture->GetRect(), CRect(650, 60, 851, 440));
    for (MControl* page : {static_cast<MControl*>(dlg.m_homeLayout), static_cast<MControl*>(dlg.m_keyLayout),
                           static_cast<MControl*>(dlg.m_macroLayout), static_cast<MControl*>(dlg.m_dpiLayout),
                           static_cast<MControl*>(dlg.m_mouseConfigLayout)})
        EXPECT_EQ(page->GetRect(), CRect(60, 60, 1199, 719));

    // The layout follows the size; halving rounds down.
    dlg.UISize(CRect(0, 0, 1201, 800));
    EXPECT_EQ(dlg.m_titleText->GetRect(), CRect(450, 10, 750, 40));
    EXPECT_EQ(dlg.m_closeButton->GetRect(), CRect(1141, 10, 1171, 40));
    EXPECT_EQ(dlg.m_homeInfo1->GetRect(), CRect(10, 760, 170, 795));
    EXPECT_EQ(dlg.m_keyLightLayout->GetRect(), CRect(60, 60, 1200, 799));
}

TEST_F(MainWindowTest, ASizeBeforeTheFrameExistsPlacesNothing)
{
    KeyboardDlg bare;
    bare.UISize(CRect(0, 0, 1200, 720));
    EXPECT_EQ(bare.m_closeButton, nullptr);
}

TEST_F(MainWindowTest, AtStartTheHomePageShowsAndBothTabSetsAreHidden)
{
    EXPECT_TRUE(dlg.m_homeLayout->IsVisible());
    EXPECT_FALSE(dlg.m_keyboardTabs->IsVisible());
    EXPECT_FALSE(dlg.m_mouseTabs->IsVisible());
    EXPECT_EQ(dlg.m_keyboardTabs->GetItemCount(), 5);
    EXPECT_EQ(dlg.m_mouseTabs->GetItemCount(), 5);
    EXPECT_EQ(dlg.m_pageId, 0);
    // The start-up refresh found nothing chosen: the home page keeps its logo.
    EXPECT_EQ(dlg.GetPictureFile(dlg.m_backgroundLogo), L"icon\\bg_logo1.png");
    EXPECT_EQ(dlg.GetPictureFile(dlg.m_pageIcon), L"");
    // No device: nothing chosen, nothing happens.
    EXPECT_EQ(dlg.OnDeviceListSelect(), 0);
}

TEST_F(MainWindowTest, EachMouseTabShowsItsPageAndHomeHidesTheSet)
{
    struct Tab
    {
        int index;
        int pageId;
        MTabLayout* page;
        bool picture;
    };
    const Tab tabs[] = {
        {1, 6, dlg.m_mouseKeyLayout, true},
        {2, 7, dlg.m_macroLayout, false},
        {3, 8, dlg.m_dpiLayout, true},
        {4, 10, dlg.m_mouseConfigLayout, true},
    };
    dlg.m_mouseTabs->SetVisible(TRUE);
    for (const Tab& tab : tabs) {
        dlg.m_mouseTabs->SetSelectItem(tab.index);
        EXPECT_EQ(dlg.m_pageId, tab.pageId);
        EXPECT_TRUE(tab.page->IsVisible()) << tab.pageId;
        EXPECT_FALSE(dlg.m_homeLayout->IsVisible()) << tab.pageId;
        EXPECT_EQ(dlg.m_mousePagePicture->IsVisible() != FALSE, tab.picture) << tab.pageId;
    }
    dlg.m_mouseTabs->SetSelectItem(0);
    EXPECT_EQ(dlg.m_pageId, 0);
    EXPECT_FALSE(dlg.m_mouseTabs->IsVisible());
    EXPECT_TRUE(dlg.m_homeLayout->IsVisible());
    EXPECT_FALSE(dlg.m_pagePanel1->IsVisible());
    // A code other than 2 from the tab set changes no page.
    EXPECT_EQ(dlg.OnMessage(500, 5, 1, 0), 0);
    EXPECT_EQ(dlg.m_pageId, 0);
}

TEST_F(MainWindowTest, EachKeyboardTabShowsItsPage)
{
    const std::pair<int, MTabLayout*> tabs[] = {
        {1, dlg.m_keyLayout}, {2, dlg.m_macroLayout}, {3, dlg.m_keyLightLayout}, {5, dlg.m_keyboardConfigLayout}};
    dlg.m_keyboardTabs->SetVisible(TRUE);
    for (int index = 1; index <= 4; ++index) {
        dlg.m_keyboardTabs->SetSelectItem(index);
        EXPECT_EQ(dlg.m_pageId, tabs[index - 1].first);
        EXPECT_TRUE(tabs[index - 1].second->IsVisible());
    }
    dlg.m_keyboardTabs->SetSelectItem(0);
    EXPECT_TRUE(dlg.m_homeLayout->IsVisible());
    EXPECT_FALSE(dlg.m_keyboardTabs->IsVisible());
}

TEST_F(MainWindowTest, AttachingAMouseShowsTheMouseTabSetAndRemovingItTheHomePage)
{
    Configure(L"Mouse", 650, 0x3A6E, 0x6650, L"");
    Configure(L"Keyboard", 150, 0x3A5C, 0x1150, L"");
    SimHidDevice& mouse = Plug(0x3A6E, 0x6650);
    dlg.QueueJob(kJobRefreshOnArrival);
    ASSERT_TRUE(PumpUntil([&] { return Jobs().empty(); }));
    EXPECT_EQ(dlg.m_deviceType, 650);
    EXPECT_TRUE(dlg.m_mouseTabs->IsVisible());
    EXPECT_EQ(dlg.m_mouseTabs->GetSelectItem(), 1);
    EXPECT_EQ(dlg.m_pageId, 6);
    EXPECT_TRUE(dlg.m_pagePanel1->IsVisible());
    // The mouse came while the home page showed: its key page, whose call-outs
    // stand where the home logo was, shows no logo.
    EXPECT_EQ(dlg.GetPictureFile(dlg.m_backgroundLogo), L"");
    EXPECT_EQ(dlg.GetPictureFile(dlg.m_pageIcon), L"icon\\icon_mousekey.png");

    // The keyboard comes and the mouse goes: one tab set, the keyboard's.
    Plug(0x3A5C, 0x1150, SimDeviceKind::Keyboard);
    mouse.Remove();
    {
        CritSectionGuard guard(&dlg.m_jobLock);
        dlg.m_deviceChangeEvent = 2;
    }
    dlg.QueueJob(kJobRefreshOnRemoval);
    ASSERT_TRUE(PumpUntil([&] { return Jobs().empty(); }));
    EXPECT_EQ(dlg.m_deviceType, 150);
    EXPECT_TRUE(dlg.m_keyboardTabs->IsVisible());
    EXPECT_FALSE(dlg.m_mouseTabs->IsVisible());
    EXPECT_FALSE(dlg.m_mouseKeyLayout->IsVisible());
    EXPECT_TRUE(dlg.m_keyLayout->IsVisible());

    // Nothing left: the home page, no tab set.
    SimHidBus::Instance().Reset();
    dlg.QueueJob(kJobRefreshOnRemoval);
    ASSERT_TRUE(PumpUntil([&] { return Jobs().empty(); }));
    EXPECT_FALSE(dlg.m_keyboardTabs->IsVisible());
    EXPECT_FALSE(dlg.m_mouseTabs->IsVisible());
    EXPECT_TRUE(dlg.m_homeLayout->IsVisible());
    EXPECT_FALSE(dlg.m_keyLayout->IsVisible());
}

// What each report met: the window's input state and a shown wait dialog.
struct ReportMoment
{
    bool windowEnabled;
    bool waitShown;
};

class MomentRecorder
{
public:
    explicit MomentRecorder(HWND window)
    {
        SimHidBus::Instance().SetTrafficListener([this, window](const SimHidDevice&, const SimReport&) {
            HWND wait = FindWindowW(L"MWindow", L"WaitDlg");
            std::lock_guard<std::mutex> guard(m_lock);
            m_moments.push_back({IsWindowEnabled(window) != FALSE, wait && IsWindowVisible(wait)});
        });
    }
    ~MomentRecorder() { SimHidBus::Instance().SetTrafficListener(nullptr); }
    std::vector<ReportMoment> Moments()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_moments;
    }

private:
    std::mutex m_lock;
    std::vector<ReportMoment> m_moments;
};

TEST_F(MainWindowTest, AJobRunsUnderItsWaitDialogWithTheWindowDisabled)
{
    Configure(L"Keyboard", 150, 0x3A5C, 0x1150, L"");
    SimHidDevice& keyboard = Plug(0x3A5C, 0x1150, SimDeviceKind::Keyboard);
    dlg.QueueJob(kJobRefreshOnArrival);
    ASSERT_TRUE(PumpUntil([&] { return Jobs().empty(); }));
    ASSERT_TRUE(dlg.m_deviceConnected);
    keyboard.ClearTraffic();

    MomentRecorder recorder(Hwnd());
    EXPECT_EQ(dlg.QueueJobWithWait(kJobSendKeyTable), 1u);
    const std::vector<ReportMoment> moments = recorder.Moments();
    ASSERT_FALSE(moments.empty());
    for (const ReportMoment& moment : moments) {
        EXPECT_FALSE(moment.windowEnabled);
        EXPECT_TRUE(moment.waitShown);
    }
    // The job leaves the list after the pause that follows its wait.
    ASSERT_TRUE(PumpUntil([&] { return Jobs().empty() && IsWindowEnabled(Hwnd()); }));
    EXPECT_EQ(FindWindowW(L"MWindow", L"WaitDlg"), nullptr);
}

TEST_F(MainWindowTest, TheRefreshJobsRunWithTheWindowDisabled)
{
    Configure(L"Keyboard", 150, 0x3A5C, 0x1150, L"");
    Plug(0x3A5C, 0x1150, SimDeviceKind::Keyboard);
    MomentRecorder recorder(Hwnd());
    dlg.QueueJob(kJobRefreshOnArrival);
    ASSERT_TRUE(PumpUntil([&] { return Jobs().empty(); }));
    // The switch asks the keyboard for its firmware version.
    const std::vector<ReportMoment> moments = recorder.Moments();
    ASSERT_FALSE(moments.empty());
    for (const ReportMoment& moment : moments)
        EXPECT_FALSE(moment.windowEnabled);
}

TEST_F(MainWindowTest, AJobThatEndsUnderADialogLeavesTheWindowDisabled)
{
    // A device arrives while the colour dialog is open: the window stays the
    // dialog's until it closes, or a click on it would hide the dialog behind
    // it while its loop still runs.
    Configure(L"Keyboard", 150, 0x3A5C, 0x1150, L"");
    Plug(0x3A5C, 0x1150, SimDeviceKind::Keyboard);
    MousePaletteDlg palette;
    std::atomic<bool> ranUnderTheDialog{false}, enabledAfterTheJob{true};
    std::thread user([&] {
        HWND shown = nullptr;
        if (!WaitFor([&] {
                shown = FindWindowW(nullptr, L"Mouse PaletteDlg");
                return shown && IsWindowVisible(shown);
            }))
            return;
        dlg.QueueJob(kJobRefreshOnArrival);
        ranUnderTheDialog = WaitFor([&] { return Jobs().empty(); });
        enabledAfterTheJob = IsWindowEnabled(Hwnd()) != FALSE;
        PostMessageW(shown, WM_CLOSE, 2, 0);
    });
    EXPECT_EQ(palette.DoModal(Hwnd()), 2u);
    user.join();
    ASSERT_TRUE(ranUnderTheDialog);
    EXPECT_EQ(dlg.m_deviceType, 150);
    EXPECT_FALSE(enabledAfterTheJob);
    EXPECT_TRUE(IsWindowEnabled(Hwnd()));
}

TEST_F(MainWindowTest, TheHeadingPicturesMaySwitchOnTheWorkerAndTheWindowsThreadAtOnce)
{
    // A refresh job sets the headings while a dialog that closed over it has
    // given the window its input back and a page switch sets them too.
    const wchar_t* const files[] = {L"icon\\icon_mousekey.png", L"icon\\icon_keyboard.png", L""};
    std::atomic<bool> go{false};
    auto switcher = [&](int first) {
        while (!go) {
        }
        for (int i = 0; i < 5000; ++i) {
            dlg.SetPictureFile(dlg.m_pageIcon, files[(first + i) % 3]);
            dlg.SetPictureFile(dlg.m_backgroundLogo, files[(first + i + 1) % 3]);
            (void)dlg.GetPictureFile(dlg.m_pageIcon);
        }
    };
    std::thread worker(switcher, 0);
    std::thread window(switcher, 1);
    go = true;
    worker.join();
    window.join();
    for (MPicture* picture : {dlg.m_pageIcon, dlg.m_backgroundLogo}) {
        const CString shown = dlg.GetPictureFile(picture);
        EXPECT_TRUE(shown == files[0] || shown == files[1] || shown == files[2]) << shown.GetString();
    }
}

TEST_F(MainWindowTest, AWaitWithoutADeviceStillCloses)
{
    ASSERT_FALSE(dlg.m_deviceConnected);
    EXPECT_EQ(dlg.QueueJobWithWait(kJobSendKeyTable), 1u);
    EXPECT_TRUE(Jobs().empty());
}

TEST_F(MainWindowTest, AWaitClosedBeforeItsWindowExistsEndsAtOnce)
{
    WaitDlg wait;
    wait.RequestClose();
    const ULONGLONG start = GetTickCount64();
    EXPECT_EQ(wait.DoModal(Hwnd()), 1u);
    EXPECT_LT(GetTickCount64() - start, 5000u);
}

TEST_F(MainWindowTest, TheWaitDialogIsCentredOverTheWindow)
{
    EXPECT_EQ(WaitDlg::CenteredOver(CRect(100, 100, 1300, 820)), CRect(649, 409, 751, 511));
    CRect main;
    GetWindowRect(Hwnd(), &main);
    WaitDlg wait;
    CRect shown;
    LONG exStyle = 0;
    // The worker's part: close it once it is shown.
    std::thread closer([&] {
        // The window is shown when it is made; its initialisation then
        // raises it above the others.
        HWND window = nullptr;
        WaitFor([&] {
            window = FindWindowW(L"MWindow", L"WaitDlg");
            return window && IsWindowVisible(window) && (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST);
        });
        GetWindowRect(window, &shown);
        exStyle = GetWindowLongW(window, GWL_EXSTYLE);
        wait.RequestClose();
    });
    EXPECT_EQ(wait.DoModal(Hwnd()), 1u);
    closer.join();
    EXPECT_EQ(shown, WaitDlg::CenteredOver(main));
    EXPECT_TRUE(exStyle & WS_EX_TOPMOST) << std::hex << exStyle;
    EXPECT_TRUE(exStyle & WS_EX_TOOLWINDOW) << std::hex << exStyle;
}

// Nothing of the main window takes ticks, so its multimedia timer rests; the
// wait dialog's loading picture keeps its own window's timer running while
// the dialog shows.
TEST_F(MainWindowTest, OnlyTheWaitDialogsAnimationKeepsAMultimediaTimerRunning)
{
    PaintManager* main = dlg.GetPaintManager();
    ASSERT_TRUE(PumpUntil([&] { return !main->GetTimerIsRun(main->GetMTimerID()); }));
    WaitDlg wait;
    bool ticking = false;
    bool pictureTicks = false;
    std::thread closer([&] {
        // Shown when it is made; its initialisation starts the tick after.
        PaintManager* pm = wait.GetPaintManager();
        ticking = WaitFor([&] { return pm->GetTimerIsRun(pm->GetMTimerID()) != 0; });
        MControl* picture = pm->GetControl(WaitDlg::kPictureId);
        pictureTicks = picture && picture->IsRunTimer();
        wait.RequestClose();
    });
    EXPECT_EQ(wait.DoModal(Hwnd()), 1u);
    closer.join();
    EXPECT_TRUE(ticking);
    EXPECT_TRUE(pictureTicks);
    EXPECT_FALSE(main->GetTimerIsRun(main->GetMTimerID()));
}

// Notifications that no handler takes answer as the dispatch tables say,
// and change nothing: the home page stays.
TEST_F(MainWindowTest, NotificationsWithoutAHandlerAnswerAsTheTablesSay)
{
    struct Case
    {
        UINT id;
        UINT code;
        LRESULT result;
    };
    const Case cases[] = {
        {47, 5, 0},    // a tab set's other codes
        {500, 1, 0},
        {565, 1, 0},   // the colour wheel takes 27 only, and not as a click
        {104, 26, 1},  // the play count's and the step delay's other events
        {126, 2, 1},
        {44, 2, 1},    // a click without an action
        {97, 2, 1},
        {118, 2, 1},
        {999, 2, 0},   // no row
    };
    for (const Case& c : cases)
        EXPECT_EQ(dlg.OnMessage(c.id, c.code, 0, 0), c.result) << c.id << " code " << c.code;
    EXPECT_EQ(dlg.m_pageId, 0);
    EXPECT_TRUE(dlg.m_homeLayout->IsVisible());
}

TEST_F(MainWindowTest, MessagesOnlyTheProgramSendsAreIgnoredFromAnyoneElse)
{
    for (UINT message : {kMsgStoredKeyAction, kMsgExitRequest, kMsgApplyKeyboardTexts}) {
        EXPECT_EQ(SendMessageW(Hwnd(), message, 0, 610), 0);
        EXPECT_EQ(SendMessageW(Hwnd(), message, GetOwnMessageToken() + 1, 610), 0);
    }
    // The program's own request: only 610 ends it.
    EXPECT_EQ(SendMessageW(Hwnd(), kMsgExitRequest, GetOwnMessageToken(), 611), 0);
    EXPECT_TRUE(IsWindow(Hwnd()));
}

TEST_F(MainWindowTest, TheOwnExitRequestEndsTheProgram)
{
    EXPECT_EXIT(dlg.OnWindowMessage(kMsgExitRequest, GetOwnMessageToken(), 610), ::testing::ExitedWithCode(0), "");
}

TEST_F(MainWindowTest, TheKeyHookCapturesTheKeyForTheMouseKeyEdit)
{
    dlg.m_captureMode = 10;
    KeyboardHookDispatcher hook;
    hook.Subscribe(Hwnd());
    auto send = [&](WPARAM message, DWORD vk, DWORD scan, DWORD flags) {
        KBDLLHOOKSTRUCT record = {};
        record.vkCode = vk;
        record.scanCode = scan;
        record.flags = flags;
        return hook.Dispatch(message, reinterpret_cast<LPARAM>(&record));
    };
    // Keypad 7 with Num Lock off comes as Home, told apart by its flags.
    EXPECT_EQ(send(WM_KEYDOWN, VK_HOME, 71, 0), 1);
    EXPECT_EQ(dlg.m_capturedKeyCode, VirtualKeyToUsage(VK_NUMPAD7));
    EXPECT_TRUE(dlg.m_heldKeys.count(VK_NUMPAD7));
    EXPECT_EQ(send(WM_KEYUP, VK_HOME, 71, LLKHF_UP), 1);
    EXPECT_FALSE(dlg.m_heldKeys.count(VK_NUMPAD7));
    // The cursor block's Home keeps its own code.
    send(WM_KEYDOWN, VK_HOME, 71, LLKHF_EXTENDED);
    EXPECT_EQ(dlg.m_capturedKeyCode, VirtualKeyToUsage(VK_HOME));
    // The keypad's Enter.
    send(WM_KEYDOWN, VK_RETURN, 28, LLKHF_EXTENDED);
    EXPECT_EQ(dlg.m_capturedKeyName, L"Num Enter");
    send(WM_KEYDOWN, VK_LSHIFT, 42, 0);
    EXPECT_EQ(dlg.m_capturedKeyName, L"Shift");
    // Anything else from the hook is swallowed too; a message the hook did
    // not deliver changes nothing.
    EXPECT_EQ(send(WM_CHAR, 'A', 30, 0), 1);
    dlg.m_capturedKeyCode = 0;
    KBDLLHOOKSTRUCT forged = {};
    forged.vkCode = 'A';
    EXPECT_EQ(SendMessageW(Hwnd(), kKeyboardHookMessage, WM_KEYDOWN, reinterpret_cast<LPARAM>(&forged)), 0);
    EXPECT_EQ(dlg.m_capturedKeyCode, 0);
    hook.Unhook();
}

TEST_F(MainWindowTest, ASecondStartBringsTheRunningInstanceToTheFront)
{
    const std::wstring name = L"PelkorInstanceTest_" + std::to_wstring(GetCurrentProcessId());
    ASSERT_TRUE(ClaimSingleInstance(name.c_str()));
    ShowWindow(Hwnd(), SW_HIDE);
    SetPropW(Hwnd(), name.c_str(), reinterpret_cast<HANDLE>(1));
    EXPECT_EQ(FindWindowWithProperty(name.c_str()), Hwnd());
    EXPECT_FALSE(ClaimSingleInstance(name.c_str()));
    EXPECT_TRUE(IsWindowVisible(Hwnd()));
    RemovePropW(Hwnd(), name.c_str());
}

TEST_F(MainWindowTest, TheTrayIconNamesTheProductAndComesBackIntoANewTray)
{
    EXPECT_EQ(dlg.m_trayIcon.uID, 109u);
    EXPECT_EQ(dlg.m_trayIcon.uCallbackMessage, static_cast<UINT>(kMsgTrayNotify));
    EXPECT_EQ(dlg.m_trayIcon.hWnd, Hwnd());
    EXPECT_STREQ(dlg.m_trayIcon.szTip, GetProductName());
    if (!dlg.m_trayIcon.hIcon) {
        dlg.m_trayIcon.hIcon = CopyIcon(LoadIconW(nullptr, IDI_APPLICATION));
        ASSERT_TRUE(Shell_NotifyIconW(NIM_ADD, &dlg.m_trayIcon));
    }
    // A shell that starts again has an empty tray and tells every window.
    ASSERT_TRUE(Shell_NotifyIconW(NIM_DELETE, &dlg.m_trayIcon));
    EXPECT_FALSE(Shell_NotifyIconW(NIM_MODIFY, &dlg.m_trayIcon));
    SendMessageW(Hwnd(), RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
    EXPECT_TRUE(Shell_NotifyIconW(NIM_MODIFY, &dlg.m_trayIcon));
}

// The frame with texts of its own for the title bar's buttons, pumped as its
// modal loop pumps it: the pointer's messages reach the tooltip first.
class FrameTooltipTest : public MainWindowTest
{
protected:
    TestLanguageFiles texts{L"2=Close\r\n3=Minimize\r\n5=Visit our website\r\n171=Minimize to the tray\r\n"
                            L"172=Exit the program\r\n"};

    bool PumpAsTheLoopUntil(const std::function<bool()>& done)
    {
        return WaitFor([&] {
            MSG msg;
            for (int i = 0; i < 50 && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
                if (!dlg.PreTranslateMessage(&msg)) {
                    TranslateMessage(&msg);
                    DispatchMessageW(&msg);
                }
            }
            return done();
        }, 5000);
    }
    // The pointer onto a client point: the system queues the move, and the
    // loop hands it on.
    void MoveTo(CPoint client)
    {
        POINT screen = client;
        ClientToScreen(Hwnd(), &screen);
        SetCursorPos(screen.x, screen.y);
        PumpAsTheLoopUntil([] { return HIWORD(GetQueueStatus(QS_INPUT)) == 0; });
    }
};

TEST_F(FrameTooltipTest, TheTitleBarButtonsShowTheirTooltipsOverTheMouseKeyPage)
{
    // A mouse opens its key page, whose button list hears every move of
    // the window.
    TestLayoutFile layout(MouseLayoutText("1.0").c_str());
    Configure(L"Mouse", 650, 0x3A6E, 0x6650, layout.Name());
    Plug(0x3A6E, 0x6650);
    dlg.QueueJob(kJobRefreshOnArrival);
    ASSERT_TRUE(PumpUntil([&] { return Jobs().empty(); }));
    ASSERT_TRUE(dlg.m_mouseKeyLayout->IsVisible());
    ASSERT_EQ(dlg.m_mouseKeyList->GetItemCount(), 5);
    const struct
    {
        CImageButton* button;
        const wchar_t* text;
    } buttons[] = {
        {dlg.m_closeButton, GetRegistryInt(L"exit_mode") == 2 ? L"Exit the program" : L"Minimize to the tray"},
        {dlg.m_minimizeButton, L"Minimize"},
        {dlg.m_websiteButton, L"Visit our website"},
    };
    for (const auto& expected : buttons) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(expected.text)));
        MoveTo(CPoint(600, 300));
        if (HWND shown = zemutest::FindTooltipOf(Hwnd())) {
            EXPECT_FALSE(IsWindowVisible(shown));
        }
        const CPoint centre = expected.button->GetRect().CenterPoint();
        // The first move onto the button gives the window's tooltip its text.
        MoveTo(centre + CPoint(1, 1));
        HWND tip = zemutest::FindTooltipOf(Hwnd());
        ASSERT_NE(tip, nullptr);
        EXPECT_EQ(dlg.GetPaintManager()->GetTooltipCtrlID(), static_cast<int>(expected.button->GetControlID()));
        EXPECT_EQ(zemutest::TooltipText(tip, Hwnd()), expected.text);
        // It shows once the pointer rests there after a second one.
        MoveTo(centre);
        EXPECT_TRUE(PumpAsTheLoopUntil([&] { return IsWindowVisible(tip) != FALSE; })) << "no tooltip shows";
        EXPECT_EQ(zemutest::TooltipText(tip, Hwnd()), expected.text);
        // Wholly on the screen.
        CRect shown;
        GetWindowRect(tip, &shown);
        EXPECT_GE(shown.left, 0);
        EXPECT_LE(shown.right, GetSystemMetrics(SM_CXSCREEN));
        EXPECT_LE(shown.bottom, GetSystemMetrics(SM_CYSCREEN));
    }
}

TEST_F(MainWindowTest, APressOnTheBackgroundWhoseButtonIsAlreadyUpDoesNotMoveTheWindow)
{
    // The window's move begins after the press's handler; a release that
    // came before it leaves no move behind that would carry the window with
    // the pointer until the next click, and that click's press another one.
    ASSERT_FALSE(GetAsyncKeyState(VK_LBUTTON) & 0x8000);
    const DWORD windowThread = GetCurrentThreadId();
    HWND window = Hwnd();
    std::atomic<bool> done{false}, moving{false};
    std::thread watcher([&] {
        while (!done) {
            GUITHREADINFO info{};
            info.cbSize = sizeof info;
            if (GetGUIThreadInfo(windowThread, &info) && (info.flags & GUI_INMOVESIZE)) {
                moving = true;
                PostMessageW(window, WM_KEYDOWN, VK_ESCAPE, 0);
            }
            Sleep(5);
        }
    });
    const LPARAM background = MAKELPARAM(300, 200);
    PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, background);
    PostMessageW(window, WM_LBUTTONUP, 0, background);
    PumpUntil([] { return false; }, 500);
    done = true;
    watcher.join();
    EXPECT_FALSE(moving);
}

// The pointer's left button and its position, as the display's input.
void LeftButton(bool down)
{
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
    SendInput(1, &in, sizeof in);
}

void PointerTo(int x, int y)
{
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dx = x * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1);
    in.mi.dy = y * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1);
    in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &in, sizeof in);
}

bool InWindowMove(DWORD thread)
{
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    return GetGUIThreadInfo(thread, &info) && (info.flags & GUI_INMOVESIZE);
}

TEST_F(MainWindowTest, AJobThatDisablesTheWindowInTheMiddleOfAMoveEndsTheMove)
{
    // Disabling the window takes the pointer's capture from the move, so the
    // release goes to a disabled window and is lost: the move must not go on
    // carrying the window with the pointer.
    HWND window = Hwnd();
    CRect start;
    GetWindowRect(window, &start);
    PointerTo(start.left + 300, start.top + 200);
    PumpUntil([] { return false; }, 200);
    const DWORD windowThread = GetCurrentThreadId();
    std::atomic<bool> began{false}, done{false};
    CRect released, later;
    std::thread user([&] {
        began = WaitFor([&] { return InWindowMove(windowThread); }, 5000);
        if (began) {
            PointerTo(start.left + 340, start.top + 200);
            Sleep(100);
        }
        EnableWindow(window, FALSE);
        LeftButton(false);
        Sleep(100);
        EnableWindow(window, TRUE);
        Sleep(200);
        GetWindowRect(window, &released);
        PointerTo(start.left + 540, start.top + 300);
        Sleep(300);
        GetWindowRect(window, &later);
        // A move that goes on ends here, so that the test does not hang in it.
        if (later != released)
            PostMessageW(window, WM_KEYDOWN, VK_ESCAPE, 0);
        done = true;
    });
    LeftButton(true);
    PumpUntil([&] { return done.load(); }, 10000);
    user.join();
    ASSERT_TRUE(began) << "the press on the background began no move";
    EXPECT_TRUE(later == released) << "the window follows the pointer after its release: from " << released.left
                                   << "," << released.top << " to " << later.left << "," << later.top;
}

TEST_F(MainWindowTest, TheTeardownStopsEveryThreadOfTheWindowAndTheWindow)
{
    ASSERT_TRUE(dlg.IsThreadRunning());
    // The skin's icon is not beside the test: a shown icon of the system's.
    if (!dlg.m_trayIcon.hIcon) {
        dlg.m_trayIcon.hIcon = CopyIcon(LoadIconW(nullptr, IDI_APPLICATION));
        Shell_NotifyIconW(NIM_ADD, &dlg.m_trayIcon);
    }
    dlg.DestroyWindow();
    EXPECT_FALSE(dlg.IsThreadRunning());
    EXPECT_FALSE(dlg.m_keyMonitor.IsRunning());
    EXPECT_EQ(dlg.m_trayIcon.hIcon, nullptr);
    EXPECT_FALSE(IsWindow(Hwnd()));
    EXPECT_TRUE(dlg.m_devices.empty());
    // Queued work stays undone.
    dlg.QueueJob(kJobRefreshOnArrival);
    Sleep(100);
    EXPECT_EQ(Jobs().size(), 1u);
    // Twice is harmless.
    dlg.DestroyWindow();
}

} // namespace

// The main window's device side on the simulated bus: rescans and what the
// device list shows, arrival and removal notices, the switch to another
// device type with its firmware check, and how a layout file is taken over.

#include <gtest/gtest.h>

#include <windows.h>
#include <dbt.h>

#include <atomic>
#include <thread>

#include "KeyboardCtrl.h"
#include "MSlider.h"
#include "MTabLayout.h"
#include "MainWindowTestSupport.h"
#include "MouseCtrl.h"
#include "MouseKeyCtrl.h"
#include "WaitFor.h"

namespace {

constexpr int kMouseType = 650;
constexpr int kKeyboardType = 150;
constexpr unsigned short kMouseVid = 0x3A6E, kMousePid = 0x6650;
constexpr unsigned short kKeyboardVid = 0x3A5C, kKeyboardPid = 0x1150;

// A device-interface notice for a path, as the system sends it.
class Broadcast
{
public:
    // The structure already holds one character of dbcc_name, so two more bytes for each path
    // character leave that one for the terminator. The vector starts zeroed, which supplies the
    // terminator and the reserved field.
    explicit Broadcast(const std::string& path) : m_storage(sizeof(DEV_BROADCAST_DEVICEINTERFACE_W) + path.size() * 2)
    {
        auto* b = Get();
        b->dbcc_size = static_cast<DWORD>(m_storage.size());
        b->dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
        for (size_t i = 0; i < path.size(); ++i)
            b->dbcc_name[i] = static_cast<wchar_t>(path[i]);
    }
    DEV_BROADCAST_DEVICEINTERFACE_W* Get() { return reinterpret_cast<DEV_BROADCAST_DEVICEINTERFACE_W*>(m_storage.data()); }
    // DEV_BROADCAST_HDR has the fields every notice begins with, size, type and reserved, so the
    // same bytes can be read as either structure.
    const DEV_BROADCAST_HDR* Header() { return reinterpret_cast<const DEV_BROADCAST_HDR*>(m_storage.data()); }

private:
    std::vector<BYTE> m_storage;
};

// Two numberings meet in these tests: a device's entry in m_devices, in the order of the Configure
// calls, and its place in the manager's list, in the order it was plugged in. A configured device
// that is not plugged in has an entry but no place.
class KeyboardDlgDevicesTest : public ::testing::Test, public MainWindowDevices
{
protected:
    // A mouse and a keyboard configured and plugged in, the mouse current.
    SimHidDevice& MouseCurrentBesideAKeyboard()
    {
        Configure(L"Mouse", kMouseType, kMouseVid, kMousePid, L"");
        Configure(L"Keyboard", kKeyboardType, kKeyboardVid, kKeyboardPid, L"");
        SimHidDevice& mouse = Plug(kMouseVid, kMousePid);
        Plug(kKeyboardVid, kKeyboardPid, SimDeviceKind::Keyboard);
        // The type and entry are set by hand, which queues no job and opens no settings. They must
        // be in place before the refresh, which looks up m_deviceIndex and m_deviceConnected for
        // the entry that is current.
        dlg.m_deviceType = kMouseType;
        dlg.m_deviceEntryIndex = 0;
        dlg.RefreshDeviceStates();
        return mouse;
    }
};

TEST_F(KeyboardDlgDevicesTest, ARescanMarksEachDeviceAndTheListShowsThePresentOnes)
{
    Configure(L"Mouse", kMouseType, kMouseVid, kMousePid, L"");
    Configure(L"Keyboard", kKeyboardType, kKeyboardVid, kKeyboardPid, L"");
    Plug(kMouseVid, kMousePid);
    dlg.RefreshDeviceStates();
    EXPECT_TRUE(GetHidDeviceManager()->IsReady());
    EXPECT_EQ(dlg.m_devices[0].connected, 1);
    EXPECT_EQ(dlg.m_devices[0].deviceIndex, 0);
    EXPECT_EQ(dlg.m_devices[1].connected, 0);
    EXPECT_EQ(dlg.m_devices[1].deviceIndex, -1);
    EXPECT_EQ(dlg.m_deviceList->GetConnectCount(), 1);
    EXPECT_EQ(dlg.m_deviceList->GetCurDeviceType(), kMouseType);
    // No device is current yet.
    EXPECT_EQ(dlg.m_deviceIndex, -1);
    EXPECT_FALSE(dlg.m_deviceConnected);
}

TEST_F(KeyboardDlgDevicesTest, TheCurrentDeviceIsFoundAgainByItsIdentityAfterARescan)
{
    SimHidDevice& mouse = MouseCurrentBesideAKeyboard();
    EXPECT_EQ(dlg.m_deviceIndex, 0);

    // Plugged again, the mouse comes after the keyboard in the manager's list.
    mouse.Remove();
    Plug(kMouseVid, kMousePid);
    dlg.RefreshDeviceStates();
    // Checks the premise: had the mouse come back at place 0, the old index would still be right
    // and the next line would prove nothing. Its entry in m_devices stays 0 throughout.
    ASSERT_EQ(GetHidDeviceManager()->FindDevice(kMouseVid, kMousePid), 1);
    EXPECT_EQ(dlg.m_deviceIndex, 1);
    EXPECT_TRUE(dlg.m_deviceConnected);
}

TEST_F(KeyboardDlgDevicesTest, WhenTheCurrentDeviceIsGoneItHasNoIndexAndIsNotPresent)
{
    SimHidDevice& mouse = MouseCurrentBesideAKeyboard();
    // Without this a device that was not found in the first place would pass the checks below.
    ASSERT_TRUE(dlg.m_deviceConnected);

    mouse.Remove();
    dlg.RefreshDeviceStates();
    EXPECT_EQ(dlg.m_deviceIndex, -1);
    EXPECT_FALSE(dlg.m_deviceConnected);
    EXPECT_EQ(dlg.m_devices[1].connected, 1);
}

TEST_F(KeyboardDlgDevicesTest, TheSecondUnitOfThePairIsShownOnlyWithoutTheFirst)
{
    Configure(L"First", 651, 0x1A2C, 0x7002, L"");
    Configure(L"Second", 652, 0x1A2C, 0x7102, L"");
    SimHidDevice& first = Plug(0x1A2C, 0x7002);
    Plug(0x1A2C, 0x7102);
    dlg.RefreshDeviceStates();
    // The second unit counts as connected in m_devices although the list leaves it out, so hiding
    // it is a matter of the list and not of the scan.
    EXPECT_EQ(dlg.m_devices[1].connected, 1);
    EXPECT_EQ(dlg.m_deviceList->GetConnectCount(), 1);
    EXPECT_EQ(dlg.m_deviceList->GetCurDeviceType(), 651);

    first.Remove();
    dlg.RefreshDeviceStates();
    EXPECT_EQ(dlg.m_deviceList->GetConnectCount(), 1);
    EXPECT_EQ(dlg.m_deviceList->GetCurDeviceType(), 652);
}

TEST_F(KeyboardDlgDevicesTest, AnArrivalOfTheCommandInterfaceQueuesARefresh)
{
    // The keyboard is configured first so that the type noted below has to come from the ids in
    // the path: taking the first entry would give 150, not 650.
    Configure(L"Keyboard", kKeyboardType, kKeyboardVid, kKeyboardPid, L"");
    Configure(L"Mouse", kMouseType, kMouseVid, kMousePid, L"");
    SimHidDevice& mouse = Plug(kMouseVid, kMousePid);

    // Another interface of the device: its type is noted, nothing is queued.
    Broadcast pointer(mouse.Path(0));
    dlg.OnDeviceBroadcast(DBT_DEVICEARRIVAL, reinterpret_cast<LPARAM>(pointer.Get()));
    EXPECT_TRUE(Jobs().empty());
    EXPECT_EQ(dlg.m_changedDeviceType, kMouseType);
    EXPECT_EQ(dlg.m_deviceChangeEvent, 0);

    // The path spells the ids in lower case; the system may write either.
    Broadcast command(mouse.Path(mouse.CommandInterface()));
    dlg.OnDeviceBroadcast(DBT_DEVICEARRIVAL, reinterpret_cast<LPARAM>(command.Get()));
    EXPECT_EQ(Jobs(), std::vector<int>{kJobRefreshOnArrival});
    EXPECT_EQ(dlg.m_deviceChangeEvent, 1);

    // Other events and other kinds of notice do nothing.
    ClearJobs();
    dlg.OnDeviceBroadcast(DBT_DEVICEQUERYREMOVE, reinterpret_cast<LPARAM>(command.Get()));
    command.Get()->dbcc_devicetype = DBT_DEVTYP_HANDLE;
    dlg.OnDeviceBroadcast(DBT_DEVICEARRIVAL, reinterpret_cast<LPARAM>(command.Get()));
    EXPECT_TRUE(Jobs().empty());
}

TEST_F(KeyboardDlgDevicesTest, ARemovalCountsOnlyForAConnectedDevice)
{
    Configure(L"Mouse", kMouseType, kMouseVid, kMousePid, L"");
    SimHidDevice& mouse = Plug(kMouseVid, kMousePid);
    Broadcast gone(mouse.Path(1));
    // No refresh has run yet, so the entry is not marked connected and the notice is ignored,
    // though the mouse is on the bus.
    dlg.OnDeviceChange(gone.Header(), DBT_DEVICEREMOVECOMPLETE);
    EXPECT_TRUE(Jobs().empty());

    dlg.RefreshDeviceStates();
    dlg.OnDeviceChange(gone.Header(), DBT_DEVICEREMOVECOMPLETE);
    EXPECT_EQ(Jobs(), std::vector<int>{kJobRefreshOnRemoval});
    EXPECT_EQ(dlg.m_deviceChangeEvent, 2);
    // The notice itself clears the flag, with no rescan: the simulated mouse is still on the bus.
    // That cleared flag is what makes the repeated notice below a no-op, so a device with several
    // interfaces queues one refresh.
    EXPECT_EQ(dlg.m_devices[0].connected, 0);
    // The next interface of the same device finds it unplugged already.
    dlg.OnDeviceChange(gone.Header(), DBT_DEVICEREMOVECOMPLETE);
    EXPECT_EQ(Jobs().size(), 1u);
}

TEST_F(KeyboardDlgDevicesTest, ChoosingAnotherTypeTakesItsLayoutAndOpensTheSettings)
{
    // Layout version 100 is below the 101 the simulated mouse reports, so the firmware check lets
    // the switch go through to the end.
    TestLayoutFile layout(MouseLayoutText("100").c_str());
    Configure(L"Mouse", kMouseType, kMouseVid, kMousePid, layout.Name());
    Plug(kMouseVid, kMousePid);
    dlg.RefreshDeviceStates();
    dlg.m_profileId = 3;
    dlg.OnDeviceTypeChanged();

    EXPECT_EQ(dlg.m_deviceType, kMouseType);
    EXPECT_EQ(dlg.m_deviceEntryIndex, 0);
    EXPECT_EQ(dlg.m_layoutFile, layout.Name());
    EXPECT_EQ(dlg.m_deviceIndex, 0);
    EXPECT_TRUE(dlg.m_deviceConnected);
    EXPECT_EQ(dlg.m_profileId, 1);
    EXPECT_EQ(dlg.m_firmwareFile, L"M_Update.exe");
    EXPECT_EQ(dlg.m_lightModeInfos.size(), 3u);
    EXPECT_TRUE(GetDeviceDataDB()->m_opened);
    EXPECT_EQ(GetDeviceDataDB()->m_deviceType, kMouseType);
    EXPECT_EQ(Jobs(), std::vector<int>{kJobReloadPages});

    // The same type again: nothing, not even a reload.
    ClearJobs();
    dlg.OnDeviceTypeChanged();
    EXPECT_TRUE(Jobs().empty());
}

TEST_F(KeyboardDlgDevicesTest, TheSwitchClosesAndReopensTheSettingsOnlyWhileNobodyUsesThem)
{
    Configure(L"Mouse", kMouseType, kMouseVid, kMousePid, L"");
    Plug(kMouseVid, kMousePid);
    dlg.RefreshDeviceStates();
    DeviceDataDB* db = GetDeviceDataDB();
    // Opened beforehand, so the switch finds settings in use that it has to close before it opens
    // them for the mouse.
    ASSERT_TRUE(db->Open(dlg.m_dataFolder, L"Ostrel Q770_V2"));

    // Another thread in the middle of its statements holds the lock.
    std::atomic<bool> switched{false};
    db->m_lock.Enter();
    std::thread worker([&] {
        dlg.OnDeviceTypeChanged();
        switched = true;
    });
    // The wait is meant to run its full 300 ms: the switch blocks on m_lock, so the flag must
    // still be false at the end. From here to the join the checks are EXPECT and not ASSERT,
    // because leaving the test with a joinable std::thread would end the process through
    // std::terminate.
    EXPECT_FALSE(WaitFor([&] { return switched.load(); }, 300));
    EXPECT_TRUE(db->m_opened);
    // An insert that succeeds shows that the database is really open, not just flagged so.
    EXPECT_GT(db->InsertProfile(ProfileRow()), 0);
    // The lock must be released before the join, or the worker would wait for the lock and this
    // thread for the worker.
    db->m_lock.Leave();
    worker.join();
    EXPECT_TRUE(switched);
    EXPECT_EQ(dlg.m_deviceType, kMouseType);
    EXPECT_TRUE(db->m_opened);
}

TEST_F(KeyboardDlgDevicesTest, ASwitchThatStopsForAFirmwareUpdateLeavesTheCurrentDeviceWhole)
{
    TestLayoutFile keyboardLayout(KeyboardLayoutText("100").c_str());
    TestLayoutFile mouseLayout(MouseLayoutText("108").c_str());
    Configure(L"Keyboard", kKeyboardType, kKeyboardVid, kKeyboardPid, keyboardLayout.Name());
    Configure(L"Mouse", kMouseType, kMouseVid, kMousePid, mouseLayout.Name());
    // Both report 0x0101, read as 101: newer than the keyboard's 100, older
    // than the mouse's 108.
    Plug(kKeyboardVid, kKeyboardPid, SimDeviceKind::Keyboard);
    dlg.RefreshDeviceStates();
    // The keyboard is taken over fully first, version 101 against 100, so that there is a current
    // device to keep when the mouse's switch stops.
    dlg.OnDeviceTypeChanged();
    ASSERT_EQ(dlg.m_deviceType, kKeyboardType);
    ClearJobs();

    Plug(kMouseVid, kMousePid);
    dlg.RefreshDeviceStates();
    // The refresh has moved the list's selection to the mouse while the window's current device is
    // still the keyboard; that difference is what OnDeviceTypeChanged acts on.
    ASSERT_EQ(dlg.m_deviceList->GetCurDeviceType(), kMouseType);
    dlg.OnDeviceTypeChanged();

    EXPECT_EQ(Jobs(), std::vector<int>{kJobRunFirmwareTool});
    EXPECT_EQ(dlg.m_deviceType, kKeyboardType);
    EXPECT_EQ(dlg.m_deviceEntryIndex, 0);
    EXPECT_EQ(dlg.m_layoutFile, keyboardLayout.Name());
    EXPECT_EQ(dlg.m_deviceIndex, GetHidDeviceManager()->FindDevice(kKeyboardVid, kKeyboardPid));
    EXPECT_TRUE(dlg.m_deviceConnected);
    EXPECT_TRUE(GetDeviceDataDB()->m_opened);
    // What job 21 starts is the mouse's firmware update.
    EXPECT_EQ(dlg.m_firmwareFile, L"M_Update.exe");
    // The firmware fields are the mouse's although type, entry and layout file remain the
    // keyboard's.
    EXPECT_EQ(dlg.m_firmwareVersion, L"108");

    // Choosing it again repeats the check.
    ClearJobs();
    // m_deviceType is still the keyboard's, so this does not count as choosing the same type
    // again, which would queue nothing.
    dlg.OnDeviceTypeChanged();
    EXPECT_EQ(Jobs(), std::vector<int>{kJobRunFirmwareTool});
}

TEST_F(KeyboardDlgDevicesTest, ALayoutTakesOverTheMouseButtonsAndSliderMaxima)
{
    auto* page = static_cast<MTabLayout*>(dlg.CreateControl(L"MTabLayout", 501, CRect(), nullptr, TRUE, TRUE));
    ASSERT_NE(page, nullptr);
    auto* buttons = static_cast<MouseKeyCtrl*>(page->CreateControl(L"MouseKeyCtrl", 516, CRect(), nullptr, TRUE, TRUE));
    auto* callouts = static_cast<MouseCtrl*>(page->CreateControl(L"MouseCtrl", 517, CRect(), nullptr, TRUE, TRUE));
    auto* brightness = static_cast<MSlider*>(page->CreateControl(L"MSlider", 559, CRect(), nullptr, TRUE, TRUE));
    ASSERT_TRUE(buttons && callouts && brightness);
    // The maximum the slider has before a layout touches it; the missing file at the end brings
    // back this 3, not the 4 of the last layout that set one.
    brightness->SetMaxProgress(3);

    TestLayoutFile first(MouseLayoutText("108", 4).c_str());
    dlg.m_layoutFile = first.Name();
    dlg.LoadMouseLayout(kMouseType);
    EXPECT_EQ(buttons->GetItemCount(), 5);
    EXPECT_EQ(callouts->GetItemCount(), 5);
    EXPECT_EQ(brightness->GetMaxProgress(), 4);
    ASSERT_EQ(dlg.m_layoutKeyFunctions.size(), 5u);
    const KeyMacroRow& left = dlg.m_layoutKeyFunctions[0];
    EXPECT_EQ(left.key_code, 208);
    EXPECT_EQ(left.layout_value, 208);
    EXPECT_EQ(left.layout_desc, L"860");
    EXPECT_EQ(left.macro_type, 5);
    EXPECT_EQ(left.macro_value, 208);
    EXPECT_EQ(left.macro_desc, L"820");
    ASSERT_EQ(dlg.m_lightModeInfos.size(), 3u);
    EXPECT_EQ(dlg.m_lightModeInfos[1].config_func, 33);
    EXPECT_EQ(dlg.m_lightModeInfos[1].brightness, 3);
    EXPECT_EQ(dlg.m_lightModeInfos[1].color_value, 0xFFA810);

    // A maximum of 0 leaves the slider as it is.
    TestLayoutFile second(MouseLayoutText("108", 0).c_str());
    dlg.m_layoutFile = second.Name();
    dlg.LoadMouseLayout(kMouseType);
    EXPECT_EQ(brightness->GetMaxProgress(), 4);
    // Still 5 and not 10: a load replaces the items of the one before.
    EXPECT_EQ(buttons->GetItemCount(), 5);

    // A missing file leaves nothing of the previous device.
    dlg.m_layoutFile = L"pelkor_test_missing";
    dlg.LoadMouseLayout(kMouseType);
    EXPECT_TRUE(dlg.m_firmwareFile.IsEmpty());
    EXPECT_TRUE(dlg.m_firmwareVersion.IsEmpty());
    EXPECT_TRUE(dlg.m_lightModeInfos.empty());
    EXPECT_TRUE(dlg.m_layoutKeyFunctions.empty());
    EXPECT_EQ(buttons->GetItemCount(), 0);
    EXPECT_EQ(callouts->GetItemCount(), 0);
    EXPECT_EQ(brightness->GetMaxProgress(), 3);
    EXPECT_EQ(dlg.m_layoutFunction, DeviceLayout::kDefaultFunction);
}

TEST_F(KeyboardDlgDevicesTest, AKeyboardLayoutLeavesTheMouseControlsAlone)
{
    auto* page = static_cast<MTabLayout*>(dlg.CreateControl(L"MTabLayout", 501, CRect(), nullptr, TRUE, TRUE));
    auto* buttons = static_cast<MouseKeyCtrl*>(page->CreateControl(L"MouseKeyCtrl", 516, CRect(), nullptr, TRUE, TRUE));
    TestLayoutFile mouse(MouseLayoutText("108").c_str());
    dlg.m_layoutFile = mouse.Name();
    dlg.LoadMouseLayout(kMouseType);
    ASSERT_EQ(buttons->GetItemCount(), 5);
    // m_layoutFile still names the mouse layout, so it is the type passed in that makes the call
    // leave buttons and light modes alone.
    dlg.LoadMouseLayout(kKeyboardType);
    EXPECT_EQ(buttons->GetItemCount(), 5);
    EXPECT_EQ(dlg.m_lightModeInfos.size(), 3u);
}

TEST_F(KeyboardDlgDevicesTest, TheKeyboardPartGoesToThePicturesTheFunctionFlagsSelect)
{
    auto* page = static_cast<MTabLayout*>(dlg.CreateControl(L"MTabLayout", 52, CRect(), nullptr, TRUE, TRUE));
    auto* picture = static_cast<KeyboardCtrl*>(page->CreateControl(L"KeyboardCtrl", 136, CRect(), nullptr, TRUE, TRUE));
    ASSERT_NE(picture, nullptr);
    TestLayoutFile layout(KeyboardLayoutText("100").c_str());
    dlg.m_layoutFile = layout.Name();
    // 0x7F sets the seven low bits, among them 0x40, the one for the third picture, control 136.
    dlg.m_layoutFunction = 0x7F;
    dlg.LoadKeyboardLayout();
    ASSERT_EQ(picture->GetKeyItems().size(), 2u);
    EXPECT_EQ(picture->GetKeyItems()[0]->key_value, 0x29u);
    EXPECT_EQ(picture->GetRect(), CRect(362, 130, 1180, 407));

    // Flags without the third picture's bit leave it as it was.
    dlg.m_layoutFunction = 0x05;
    // 0x05 is bits 0 and 2, so 0x40 is clear and the picture is skipped; the missing file would
    // otherwise have emptied it, as 0x40 alone does next.
    dlg.m_layoutFile = L"pelkor_test_missing";
    dlg.LoadKeyboardLayout();
    EXPECT_EQ(picture->GetKeyItems().size(), 2u);
    // A missing file clears the selected pictures' keys.
    dlg.m_layoutFunction = 0x40;
    dlg.LoadKeyboardLayout();
    EXPECT_TRUE(picture->GetKeyItems().empty());
}

} // namespace

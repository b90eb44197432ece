#pragma once
// Fixtures of the lighting tests: the main window without its window, its
// settings database on a folder of the test's own, the light modes of the
// program's mouse and keyboard layouts, a simulated device of a chosen type
// as the current device, and the frames it received.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "MTabLayout.h"
#include "MainWindowTestSupport.h"

using Bytes = std::vector<unsigned char>;

// (text id, mode, attribute) of the layouts' light modes.
struct LayoutMode
{
    int name;
    int mode;
    int attribute;
};

inline const std::vector<LayoutMode> kMouseModes = {
    {409, 1, 0x000}, {400, 2, 0x021}, {401, 3, 0x043}, {410, 4, 0x003},
    {402, 5, 0x007}, {411, 6, 0x081}, {408, 7, 0x200}, {412, 8, 0x400},
};
inline const std::vector<LayoutMode> kKeyboardModes = {
    {400, 1, 0x001}, {401, 2, 0x003}, {402, 3, 0x007}, {407, 8, 0x101}, {408, 9, 0x200}, {409, 10, 0x000},
};

// Bytes of a report from its start, then zeros up to `length`.
inline Bytes Report(Bytes lead, size_t length)
{
    lead.resize(length, 0);
    return lead;
}

class LightTest : public ::testing::Test, public MainWindowDevices
{
protected:
    // Without `makeList` the device list is the one the window's frame makes.
    explicit LightTest(bool makeList = true) : MainWindowDevices(makeList) {}

    // The device of `type` plugged in, configured and current; the layout's
    // light modes given to the window; the mouse page built.
    SimHidDevice& UseDevice(int type)
    {
        const bool mouse = type > KeyboardDlg::kLastKeyboardType;
        // A device of that type that config.xml names already, or one of ours.
        int entry = 0;
        while (entry < static_cast<int>(dlg.m_devices.size()) && dlg.m_devices[entry].type != type)
            ++entry;
        if (entry == static_cast<int>(dlg.m_devices.size()))
            Configure(mouse ? L"Mouse" : L"Keyboard", type, mouse ? 0x3A6E : 0x3A5C, 0x1000 + type, L"");
        const auto vid = static_cast<unsigned short>(dlg.m_devices[entry].vid);
        const auto pid = static_cast<unsigned short>(dlg.m_devices[entry].pid);
        SimHidDevice& device = Plug(vid, pid, mouse ? SimDeviceKind::Mouse : SimDeviceKind::Keyboard);
        dlg.m_deviceType = type;
        dlg.m_deviceEntryIndex = entry;
        dlg.RefreshDeviceStates();
        EXPECT_TRUE(dlg.m_deviceConnected);
        for (const LayoutMode& m : mouse ? kMouseModes : kKeyboardModes)
            dlg.AddLightModeInfo(std::to_wstring(m.name).c_str(), m.mode, m.attribute);
        dlg.m_defaultLightMode = mouse ? 4 : 3;
        dlg.m_defaultBrightness = 4;
        dlg.m_defaultSpeed = 2;
        GetDeviceDataDB()->InsertDefaultConfig(dlg.m_profileId);
        device.ClearTraffic();
        return device;
    }

    void BuildMousePage()
    {
        dlg.m_mouseLightLayout =
            static_cast<MTabLayout*>(dlg.CreateControl(L"MTabLayout", 503, CRect(), nullptr, FALSE, TRUE));
        dlg.BuildMouseLightPage();
        dlg.SizeMouseLightPage(CRect(0, 0, KeyboardDlg::kWidth, KeyboardDlg::kHeight));
    }

    // Stores fields of the profile's row of a mode.
    template <class Change>
    void ChangeRow(int mode, Change change)
    {
        LightRow row;
        ASSERT_TRUE(GetDeviceDataDB()->GetLightMode(dlg.m_profileId, mode, row));
        change(row);
        GetDeviceDataDB()->UpdateLightMode(dlg.m_profileId, mode, row);
    }

    static std::vector<Bytes> Sent(const SimHidDevice& device, SimReportKind kind)
    {
        std::vector<Bytes> reports;
        for (const SimReport& report : device.Traffic(kind))
            reports.push_back(report.bytes);
        return reports;
    }

    TestSettings settings;
};

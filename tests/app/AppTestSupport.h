#pragma once
// Fixtures of the main-window tests: the program's settings database on a
// folder of the test's own, the simulated keyboard attached to the program's
// device manager, the stand-in filter driver and virtual device, and the
// virtual clock. Members of a test are declared in this order, the window
// last, so the window goes first and every stand-in is still there while its
// key monitor stops.

#include <windows.h>

#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "DeviceDataDB.h"
#include "FilterDriverSim.h"
#include "HidDeviceManager.h"
#include "SimClock.h"
#include "SimHidBus.h"
#include "VHidev.h"
#include "VirtualHidSim.h"
#include "storage/TempFolder.h"

// The program's settings database, opened on a temporary folder for the
// test, closed and removed afterwards.
class TestSettings
{
public:
    TestSettings() { m_open = GetDeviceDataDB()->Open(m_folder.Path(), L"apptest"); }
    ~TestSettings()
    {
        DeviceDataDB* db = GetDeviceDataDB();
        if (db->m_opened) {
            db->m_db.Close();
            db->m_opened = false;
        }
    }
    TestSettings(const TestSettings&) = delete;
    TestSettings& operator=(const TestSettings&) = delete;

    bool IsOpen() const { return m_open; }

    struct Step {
        int type;   // 2 key down, 3 key up
        int vk;     // Windows virtual-key code
        int delay;  // ms
    };

    // A macro with these play times and steps (record indexes in order); its id.
    int AddMacro(int playTimes, const std::vector<Step>& steps)
    {
        DeviceDataDB* db = GetDeviceDataDB();
        MacroRow macro;
        macro.name = L"Macro";
        macro.play_times = playTimes;
        const int id = db->InsertMacro(macro);
        std::vector<MacroRecordRow> records;
        for (size_t i = 0; i < steps.size(); ++i) {
            MacroRecordRow r;
            r.macro_id = id;
            r.type = steps[i].type;
            r.record_index = static_cast<int>(i);
            r.value = steps[i].vk;
            r.delay_time = steps[i].delay;
            records.push_back(r);
        }
        db->InsertMacroRecords(records);
        return id;
    }

    // Stores a key assignment as the key page does.
    void Assign(int keyCode, int macroType, int macroValue, int profile = 1, int fnLayer = 0)
    {
        KeyMacroRow row;
        row.profile = profile;
        row.fn_layer = fnLayer;
        row.key_code = keyCode;
        row.macro_type = macroType;
        row.macro_value = macroValue;
        GetDeviceDataDB()->SetKeyBinding(row);
    }

private:
    TempFolder m_folder{L"db"};
    bool m_open = false;
};

// An empty simulated bus and the virtual clock at 0, then a keyboard on the
// bus, scanned into the program's device manager; the manager is emptied
// again at the end.
class TestKeyboard
{
public:
    static constexpr unsigned short kVendor = 0x1A2C;
    static constexpr unsigned short kProduct = 0x7102;

    TestKeyboard()
        : m_device(SimHidBus::Instance().AddDevice(MakeSimDeviceSpec(kVendor, kProduct, SimDeviceKind::Keyboard)))
    {
        HidDeviceManager* manager = GetHidDeviceManager();
        Empty();
        if (!manager->IsWanted(kVendor, kProduct)) {
            HidDeviceMatch match;
            match.vendorId = kVendor;
            match.productId = kProduct;
            match.pathPattern = L"VID_1A2C&PID_7102";
            manager->AddWantedDevice(match);
        }
        manager->Scan();
        manager->SetReady(true);
        m_index = manager->FindDevice(kVendor, kProduct);
    }
    ~TestKeyboard() { Empty(); }
    TestKeyboard(const TestKeyboard&) = delete;
    TestKeyboard& operator=(const TestKeyboard&) = delete;

    int Index() const { return m_index; }
    // The feature reports the keyboard received, in order.
    std::vector<SimReport> Reports() const { return m_device.Traffic(SimReportKind::Feature); }

private:
    static void Empty()
    {
        HidDeviceManager* manager = GetHidDeviceManager();
        manager->SetReady(true);
        manager->CloseAll();
    }

    SimScope m_scope;
    SimHidDevice& m_device;
    int m_index = -1;
};

// The filter driver present with nothing recorded, the virtual device listed
// once with every input released and no report recorded, the clock at 0.
class TestRemapDevices
{
public:
    TestRemapDevices()
    {
        FilterDriverSim::Reset();
        ForgetVirtualDevice();
        VirtualHidSim::AddDevice({});
        SimClockReset();
    }
    ~TestRemapDevices()
    {
        ForgetVirtualDevice();
        FilterDriverSim::Reset();
    }
    TestRemapDevices(const TestRemapDevices&) = delete;
    TestRemapDevices& operator=(const TestRemapDevices&) = delete;

private:
    // The client keeps its channel states across opens: clear them without a
    // device, so that no test sees keys another one left pressed.
    static void ForgetVirtualDevice()
    {
        VirtualHidSim::Reset();
        VHidev::Instance().Open();
        VHidev::Instance().ReleaseAll();
        VirtualHidSim::Reset();
    }
};

// Bytes as the stand-in virtual device prints a report: hex separated by
// blanks, trailing zero bytes cut.
inline std::string TrimmedHex(std::vector<int> bytes)
{
    while (!bytes.empty() && bytes.back() == 0)
        bytes.pop_back();
    std::string text;
    for (size_t i = 0; i < bytes.size(); ++i) {
        char hex[4];
        std::snprintf(hex, sizeof hex, i ? " %02X" : "%02X", bytes[i] & 0xFF);
        text += hex;
    }
    return text;
}

// A virtual-device report: report id 5, the channel, the payload.
inline std::string ReportText(int channel, std::initializer_list<int> payload)
{
    std::vector<int> bytes = {5, channel};
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    return TrimmedHex(bytes);
}

// The keyboard report with these usages held: a 0 byte, then usage u as bit
// u % 8 of map byte u / 8.
inline std::string KeyboardReport(std::initializer_list<int> usages)
{
    std::vector<int> bytes(3 + 32, 0);
    bytes[0] = 5;
    bytes[1] = 1;
    for (int u : usages)
        bytes[3 + u / 8] |= 1 << (u % 8);
    return TrimmedHex(bytes);
}

#pragma once
// Fixtures of the main-window tests: the program's settings database on a
// folder of the test's own, the simulated keyboard attached to the program's
// device manager, the stand-in filter driver and virtual device, and the
// virtual clock. Members of a test are declared in this order, the window
// last, so the window goes first and every stand-in is still there while its
// key monitor stops.

#include <windows.h>

#include <vector>

#include "DeviceDataDB.h"
#include "FilterDriverSim.h"
#include "HidDeviceManager.h"
#include "SimClock.h"
#include "SimHidBus.h"
#include "VHidev.h"
#include "VirtualHidSim.h"
#include "device/RemapTestSupport.h"
#include "storage/TestSettingsDatabase.h"

// The program's settings database, opened on a temporary folder for the
// test, closed and removed afterwards.
using TestSettings = TestSettingsDatabase;

// An empty simulated bus and the virtual clock at 0, then a keyboard on the
// bus, scanned into the program's device manager; the manager is emptied
// again at the end.
class TestKeyboard
{
public:
    static constexpr unsigned short kVendor = 0x1A2C;
    static constexpr unsigned short kProduct = 0x7102;

    TestKeyboard()
        : m_device(SimHidBus::Instance().AddDevice(MakeSimDeviceDescription(kVendor, kProduct, SimDeviceKind::Keyboard)))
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

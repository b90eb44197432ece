#pragma once
// The simulated HID bus that tests link in place of the Win32 HID transport:
// EnumerateHidInterfaces, OpenHidPath, ReadHidReport, ... (HidAccess.h) act on
// the devices added here. With the virtual clock (SimClock.h) every wait is
// instant and recorded; linked with the real clock (the benchmarks), the same
// transport waits for real.
//
// How a test drives it:
//
//   SimScope scope;  // empty bus, clock at 0; again when the test ends (SimScope.h)
//   SimHidDevice& mouse = SimHidBus::Instance().AddDevice(
//       MakeSimDeviceDescription(0x1A2C, 0x7002));          // mouse, keyboard, or a description of
//                                                    // your own (ids, usages, caps)
//   mouse.SetFirmwareVersion(0x0105);
//
//   HidDeviceManager manager;                        // the code under test
//   manager.AddWantedDevice({0x1A2C, 0x7002, L"", L"VID_1A2C&PID_7002"});
//   manager.Scan();
//   manager.SetReady(true);
//   DeviceFrame frame = MakeReportRateFrame(3);
//   SendDeviceFrame(manager, frame, 0);
//
//   mouse.State().reportRate;                        // 3: what the device understood
//   mouse.Traffic(SimReportKind::Feature)[0].Hex(8); // "2B AA 55 CC 33 02 03 01"
//   SimClockWaits();                                 // {8}: the read-back pause
//
// Faults on demand, per device: SetNoReply, SetReplyDelay (a late reply is
// delivered to the next read, as a pending read does), FailNextWrites,
// FailNextFeatureReports, Remove / RemoveAt / RemoveAfterReports (unplug
// while a command runs: every later operation on its handles fails at once).
// SetLibraryMissing makes the bus behave as if hid.dll could not be bound.
//
// Devices live until the next Reset; references to them stay valid until
// then. One lock guards the whole bus; nothing holds it while waiting.

#include "HidAccess.h"
#include "SimHidDevice.h"
#include "SimScope.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

class SimHidBus {
public:
    static SimHidBus& Instance();

    // No devices, library present. Handles still open stay valid records but
    // fail every operation until they are closed.
    void Reset();
    SimHidDevice& AddDevice(SimDeviceDescription description);
    void SetLibraryMissing(bool missing);
    // Handles opened and not yet closed.
    int OpenHandleCount() const;
    // Called with every report a device logs, under the bus's lock, in the
    // order they are logged; null stops it. Reset keeps it.
    using TrafficListener = std::function<void(const SimHidDevice& device, const SimReport& report)>;
    void SetTrafficListener(TrafficListener listener);

    // The transport, called by the functions of HidAccess.h.
    bool LibraryPresent() const;
    HidInterfaceInfo* Enumerate();
    HidHandle* Open(const char* path);
    void Close(HidHandle* handle);
    int Write(HidHandle* handle, const unsigned char* data);
    int Read(HidHandle* handle, unsigned char* dest);
    int Feature(HidHandle* handle, const unsigned char* data, int length);
    int String(HidHandle* handle, bool product, wchar_t* buffer);

private:
    friend class SimHidDevice;
    SimHidBus() = default;

    struct Pending {
        unsigned long long at;
        std::vector<unsigned char> bytes;  // inputReportLength bytes, id first
    };
    struct OpenHandle {
        SimHidDevice* device;
        int interfaceIndex;
        std::deque<Pending> queue;  // by arrival
    };

    // An input report of a device reaches every handle open on the interface.
    void Deliver(SimHidDevice* device, int interfaceIndex, const std::vector<unsigned char>& report,
                 unsigned long long at);
    // The open handle behind a record, or null (failing with the system's
    // error for an unplugged device).
    OpenHandle* Usable(HidHandle* handle, unsigned long long now);
    // A report the host sent on an open handle: recorded in the device's
    // traffic, counted towards a pending removal, and answered.
    void Accept(OpenHandle& open, SimReportKind kind, const std::vector<unsigned char>& bytes,
                unsigned long long now);

    void NotifyTraffic(const SimHidDevice& device, const SimReport& report);

    mutable std::recursive_mutex m_lock;
    TrafficListener m_trafficListener;
    std::vector<std::unique_ptr<SimHidDevice>> m_devices;
    std::map<HidHandle*, OpenHandle> m_open;
    int m_nextSerial = 1;
    bool m_libraryMissing = false;
};

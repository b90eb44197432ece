#pragma once
// Stand-in for the virtual HID device and for the system's list of HID
// interfaces as the virtual-device client sees them (device/VirtualHidPort.h).
//
// Each device added is listed, in order, under its path; by default it has the
// identity of the virtual device (0xDEED/0xFEED, usage page 0xFF00, usage 1).
// Every 64-byte report written is recorded with the device it went to.
// Writes complete at once, or, while the device is stalled, are held until
// they are cancelled or the stall ends.
//
// A test:
//   VirtualHidSim::Reset();                    // no device listed
//   VirtualHidSim::AddDevice({});              // the virtual device
//   VirtualHidSim::Device other; other.vendorId = 0x1234; AddDevice(other);
//   VirtualHidSim::SetListSizeResult(0x13);    // the list fails, as under Wine
//   ... VHidev::Instance().Open(); ...SetInput(...) ...
//   VirtualHidSim::ReportTexts()               // {"05 01 00 10 00 ...", ...}

#include <windows.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace VirtualHidSim {

struct Device {
    std::wstring path;  // empty: a path is made from the position
    unsigned short vendorId = 0xDEED;
    unsigned short productId = 0xFEED;
    unsigned short usagePage = 0xFF00;
    unsigned short usage = 1;
    bool openFails = false;
    bool attributesFail = false;
    bool preparsedFails = false;
    LONG capsStatus = 0x110000;
};

struct Report {
    int device;  // position of the device in the order added
    std::array<unsigned char, 64> bytes;
};

// Lists no device, forgets every report, handle and result set.
void Reset();
// Lists one more device; its position.
int AddDevice(const Device& device);
// CONFIGRET answered by the list-size query and by the list read.
void SetListSizeResult(DWORD result);
void SetListResult(DWORD result);

std::vector<Report> Reports();
// Each report as hex bytes separated by blanks, trailing zero bytes cut.
std::vector<std::string> ReportTexts();
void ClearReports();
// Writes that failed (no such handle, not 64 bytes, not overlapped).
int FailedWrites();

// While stalled, every write is held pending. A cancel ends a held write
// (as cancelled) unless `cancelIgnored`; ending the stall completes the
// held writes, which are then recorded.
void StallWrites(bool stall, bool cancelIgnored = false);
// Writes held now.
int HeldWrites();
// Called with each report as it is recorded, on the writing thread and
// outside the stand-in's lock; empty: none.
void SetWriteHook(std::function<void(const Report&)> hook);

// Positions of the devices that have a handle open now, in handle order.
std::vector<int> OpenDevices();
// Opens that succeeded, per device position.
int OpenCount(int device);
// Preparsed data handed out and not freed.
int OutstandingPreparsedData();

}  // namespace VirtualHidSim

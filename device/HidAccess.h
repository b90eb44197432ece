#pragma once
// The lowest layer of the device side: finds the HID interfaces that Windows
// presents, opens one by its path and moves reports to and from it. It knows
// nothing of the device protocol.
//
// The functions below form the transport seam: the program links the Win32
// version (device/win32, SetupAPI and hid.dll bound at run time), the tests
// link the simulated device of sim/. Both allocate the records below with the
// C allocator (zero-filled) so that FreeHidInterfaceList and the close step
// release them alike. A handle is used by one thread at a time.

#include <windows.h>

// The HID device-interface class {4D1E55B2-F16F-11CF-88CB-001111000030}.
inline constexpr GUID kHidInterfaceClassGuid = {
    0x4D1E55B2, 0xF16F, 0x11CF, {0x88, 0xCB, 0x00, 0x11, 0x11, 0x00, 0x00, 0x30}};

// A report buffer of the layer: report id first, then up to 64 bytes.
inline constexpr int kHidReportBufferSize = 65;
// How long one read waits for an input report.
inline constexpr unsigned int kHidReadTimeoutMs = 100;
// Size in bytes of the caller's buffer for the manufacturer and product texts.
inline constexpr unsigned int kHidStringBufferBytes = 1024;

// One present interface, as enumeration lists it; singly linked in
// enumeration order. The serial-number, manufacturer and product texts are
// never filled and stay null.
struct HidInterfaceInfo {
    char* path;                  // narrow device path, heap copy; may be null
    unsigned short vendorId;
    unsigned short productId;
    wchar_t* serialNumber;
    unsigned short releaseNumber;
    wchar_t* manufacturer;
    wchar_t* product;
    unsigned short usagePage;    // 0 when the capabilities could not be read
    unsigned short usage;
    int interfaceNumber;         // from "&mi_" in the path, -1 when none
    HidInterfaceInfo* next;
};

// One opened interface. Report lengths include the report-id byte. The read
// state carries a read that timed out over to the next ReadHidReport call.
struct HidHandle {
    HANDLE device;                     // INVALID_HANDLE_VALUE before the open
    unsigned int outputReportLength;
    unsigned int inputReportLength;
    unsigned int featureReportLength;
    wchar_t* lastError;                // system text of the last failure (LocalAlloc'd), or null
    int readPending;                   // 1 while a read is outstanding
    unsigned char* readBuffer;         // inputReportLength bytes
    OVERLAPPED overlapped;             // of the reads; its event belongs to the handle

    // Replaces lastError with the system text for the calling thread's last
    // error code, cut at its first carriage return.
    void RegisterError();
};

// Binds the HID library: 0 when all of its entry points were found, -1 as
// soon as one is missing.
int LoadHidLibrary();
// The load-unless-loaded step of enumeration, open and the device manager:
// a failed load leaves the library unbound, so the next use tries again.
bool EnsureHidLibraryLoaded();
bool IsHidLibraryLoaded();
// Unbinds the library (the device manager does so when it is destroyed).
void FreeHidLibrary();

// Every present HID interface, unfiltered; null when there is none or the
// library cannot be bound. The caller releases the list.
HidInterfaceInfo* EnumerateHidInterfaces();
void FreeHidInterfaceList(HidInterfaceInfo* list);

// Opens an interface for reading and writing; null on any failure.
HidHandle* OpenHidPath(const char* path);
// Cancels the handle's outstanding I/O, waits for a cancelled read to end,
// then releases everything the handle owns and the record. Null is allowed.
void CloseHidHandle(HidHandle* handle);

// Writes one output report from 65 bytes (report id first), padded with zeros
// when the interface's output reports are longer. Bytes written, or -1.
int WriteHidReport(HidHandle* handle, const unsigned char* data);
// Waits up to kHidReadTimeoutMs for one input report and copies it to dest
// (65 bytes), less a leading report id 0. Returns the report's byte count, 0
// on time-out (the read stays pending for the next call) or an empty read,
// -1 on failure.
int ReadHidReport(HidHandle* handle, unsigned char* dest);
// Sends length bytes (report id first) as one feature report; length or -1.
int SendHidFeatureReport(HidHandle* handle, const unsigned char* data, int length);
// Fill a caller buffer of kHidStringBufferBytes bytes; 0 on success, -1.
int GetHidManufacturerString(HidHandle* handle, wchar_t* buffer);
int GetHidProductString(HidHandle* handle, wchar_t* buffer);

// The interface number that a device path names after "&mi_" (hexadecimal,
// case as written), -1 when it names none.
int ParseHidInterfaceNumber(const char* path);

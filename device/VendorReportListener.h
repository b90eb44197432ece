#pragma once
// A reader of 4-byte input reports from a vendor-defined HID interface (usage
// page 0xFFFF, usage 1) of one device, which posts each report with report id
// 5 to a window: wParam the listener's value, lParam byte 2 of the report.
//
// The main window keeps a list of listeners, restarts them all when a device
// arrives or goes and stops them when its worker ends; the program adds no
// listener to the list, so none runs.

#include <windows.h>

#include <atomic>
#include <vector>

#include "HidAccess.h"

class VendorReportListener
{
public:
    VendorReportListener(HWND window, UINT message, int vendorId, int productId, WPARAM value);
    ~VendorReportListener();
    VendorReportListener(const VendorReportListener&) = delete;
    VendorReportListener& operator=(const VendorReportListener&) = delete;

    // Stops a running reader, reopens the device and, when it was found,
    // starts the reader again.
    void Restart();
    // Stops the reader, waits for it and closes the device.
    void Stop();

    bool IsRunning() const { return m_running; }

    static DWORD WINAPI ThreadProc(void* listener);
    void Run();

private:
    HWND m_window;
    UINT m_message;
    std::atomic<bool> m_running;
    DWORD m_threadId;
    HANDLE m_thread;
    std::atomic<bool> m_alive;
    bool m_restarting;
    HidHandle* m_device;
    int m_vendorId;
    int m_productId;
    WPARAM m_value;
};

// The restart and stop walks of the main window's list.
void RestartVendorListeners(const std::vector<VendorReportListener*>& listeners);
void StopVendorListeners(const std::vector<VendorReportListener*>& listeners);

// Finds the present interface of the device whose path names vendorId and
// productId and whose top-level collection is usage page 0xFFFF, usage 1, and
// opens it; false when there is none.
bool OpenVendorInterface(int vendorId, int productId, HidHandle** device);

// Waits up to 3000 ms for one input report (report id first, 65-byte
// buffer); the number of bytes read, 0 on time-out or failure.
int ReadVendorReport(HidHandle* device, unsigned char* buffer);

// Splits a HID device path ("...hid#vid_XXXX&pid_XXXX[&rev_XXXX][&mi_XX]
// [&colXX]...", lower case) into its numbers, read as hexadecimal, into the
// outputs that are not null: a missing revision or interface gives 0, a
// missing collection -1. False when the path names no vendor and product.
bool ParseHidDevicePath(const wchar_t* path, int* vendorId, int* productId, int* revision, int* interfaceNumber,
                        int* collection);

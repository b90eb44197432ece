#pragma once
// Client side of the key-monitor filter driver "\\.\quarnex".
//
// The driver takes a table of the keys to intercept and then holds each
// "next key event" request until one of those keys is pressed or released.
// Request buffers (little-endian):
//   SetRemapTable  in: 256 entries of 4 bytes {u16 key code, 7, 0x02}, unused
//                  entries zero (1024 bytes); 256 zero bytes clear the table.
//   Start1/Start2  no buffers; sent after a non-empty table.
//   NextKeyEvent   out: 4 bytes {u16 key code, a byte passed on unused,
//                  flags: bit 0 = pressed}.
// The request codes, the path and these layouts bind whatever driver stands
// in the real one's place.

#include <windows.h>

#include "CString.h"

namespace HidUsbFilter {

enum : DWORD {
    kRequestSetRemapTable = 0x22A000,
    kRequestStart1 = 0x226008,
    kRequestStart2 = 0x22600C,
    kRequestNextKeyEvent = 0x226044,
};

enum {
    kRemapTableEntries = 256,
    kRemapTableBytes = 1024,
    kRemapTableClearBytes = 256,
    kKeyEventBytes = 4,
};

class FilterDevice
{
public:
    FilterDevice();
    ~FilterDevice();
    FilterDevice(const FilterDevice&) = delete;
    FilterDevice& operator=(const FilterDevice&) = delete;

    // Closes what is open and opens the driver three times (read, write, read
    // and write), shared, overlapped. A failed open leaves that handle
    // invalid; nothing is reported.
    void Open();
    // Cancels the I/O of each open handle and closes it.
    void Close();

    // Sends one request on the read-write handle and waits until the driver
    // completes it or a stop is requested (RequestStop). 1 when the driver
    // pended the request and then completed it successfully, filling the
    // whole output buffer; 0 when the handle is closed, the request failed,
    // completed at once or short, or the stop came first, in which case the
    // request is cancelled and waited for, so the buffers are no longer in
    // use when this returns.
    int Control(DWORD code, void* in, DWORD inLength, void* out, DWORD outLength);

    // Makes every Control running now or later return 0 until ClearStop:
    // signals the stop event and the other handles' events and cancels the
    // I/O of every open handle. Called from the thread that stops the monitor.
    void RequestStop();
    // Re-arms Control once the thread that waited in it has ended.
    void ClearStop();

    bool IsOpen() const { return m_readWrite != INVALID_HANDLE_VALUE; }

private:
    HANDLE m_read;
    HANDLE m_write;
    HANDLE m_readWrite;
    HANDLE m_readEvent;   // auto-reset; only signalled
    HANDLE m_writeEvent;  // auto-reset; only signalled
    // Manual reset, so a stop signalled before the request is armed is still
    // seen by the wait; only ClearStop resets it.
    HANDLE m_stopEvent;
    DWORD m_access;
    CString m_path;
};

}  // namespace HidUsbFilter

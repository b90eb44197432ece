#pragma once
// Client of the virtual HID device (vendor 0xDEED, product 0xFEED, usage page
// 0xFF00, usage 1), whose driver turns the 64-byte output reports written to
// it into keyboard, mouse and consumer input.
//
// The client keeps the state of four input channels and writes a channel's
// state as one report whenever it changes:
//   byte 0: report id 5; byte 1: channel id; bytes 2..: the payload, rest 0.
//   1 keyboard: a 0 byte, then a 256-bit map of pressed usages
//               (usage u is bit u % 8 of map byte u / 8)
//   2 mouse:    the button byte, then three zeros
//   3 consumer: a 16-bit usage, low byte first (0 = none)
//   4:          a 16-bit value, only ever 0
// Channel states persist across opens, so a key pressed through one open is
// released through a later one.
//
// Remap actions (key monitor thread) and macro playback (worker) share the
// one instance: the handle is closed, reopened and written, and the channel
// states changed, only under the instance's mutex. No write waits longer
// than about a second: a device that takes no report in that time has its
// handle closed (IsOpen turns false) until the next Open.

#include <windows.h>

class IVHidevProxy
{
public:
    virtual ~IVHidevProxy() = default;
    // Writes one report of the payload on the channel; the write result.
    virtual int SendReport(const unsigned char* payload, int length, int channelId) = 0;
};

struct VHidevChannel
{
    int id = 0;
    unsigned char payload[33] = {};
    int length = 0;
    IVHidevProxy* sender = nullptr;
    // The owner's mutex, which guards the payload and the writes.
    HANDLE lock = nullptr;

    int Send() { return sender->SendReport(payload, length, id); }
    // Stores a 16-bit value (low byte first) and sends it, under the lock,
    // so that each report carries the value just stored.
    int SendValue16(unsigned int value);
};

class VHidev : public IVHidevProxy
{
public:
    enum { kVendorId = 0xDEED, kProductId = 0xFEED, kUsagePage = 0xFF00, kUsage = 1 };
    enum { kReportId = 5, kReportBytes = 64 };
    enum { kPageMouse = 5, kPageKeyboard = 7, kPageConsumer = 12 };

    VHidev();
    VHidev(const VHidev&) = delete;
    VHidev& operator=(const VHidev&) = delete;

    // The one instance, created on first use and never destroyed.
    static VHidev& Instance();
    // The one instance's consumer channel, id 3.
    static VHidevChannel& ConsumerChannel();

    // Report id 5, then the channel id and up to 62 payload bytes; channel id
    // 0 puts up to 63 payload bytes right after the report id. The write's
    // result; a stalled write fails with ERROR_TIMEOUT.
    int SendReport(const unsigned char* payload, int length, int channelId) override;

    // Closes the handle held, if any, then finds and opens the device.
    bool Open();
    // Walks the present interfaces of the class and keeps the last one that
    // IsOwnDevice accepts in *handle (closing one kept before).
    static bool FindDevice(GUID* interfaceClass, HANDLE* handle);
    static bool IsOwnDevice(HANDLE device);

    // Page 7: sets or clears a keyboard usage; page 5: a button bit (codes
    // 0..7; others change nothing but the report is still sent); page 12:
    // the consumer usage, 0 on release. Returns the write result; 0 for any
    // other page.
    int SetInput(int page, int code, bool pressed);

    // Clears and sends the keyboard, mouse, consumer and fourth channels.
    void ReleaseAll();
    static void ReleaseAllKeys();

    bool IsOpen() const { return m_handle != INVALID_HANDLE_VALUE; }

private:
    void Lock();
    void Unlock();
    // Writes one 64-byte report under the lock, bounded in time.
    BOOL Write(const unsigned char* report);

    HANDLE m_mutex;
    HANDLE m_handle;
    VHidevChannel m_keyboard;
    VHidevChannel m_mouse;
    VHidevChannel m_consumer;
    VHidevChannel m_channel4;
};

/*
 * Drives a virtual HID device through which the program presses keys, mouse buttons and consumer
 * controls. Open searches the HID interfaces for the device and keeps its handle; SetInput and
 * ReleaseAll change the stored state of a channel and send it whole, so inputs set earlier stay
 * pressed until they are cleared. One mutex guards both the channel state and the handle. A write
 * that stalls gives up the handle, and sending works again only after another Open.
 */
#include "VHidev.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "VirtualHidPort.h"

namespace {

const NTSTATUS kHidSuccess = 0x110000;

// How long one report may take to reach the device, and how long a
// cancelled write may take to end, before the device counts as stalled.
const DWORD kWriteTimeoutMs = 1000;
const DWORD kCancelTimeoutMs = 500;

// One overlapped write: its report and record must stay where they are until
// the write has ended.
struct PendingWrite {
    unsigned char report[VHidev::kReportBytes];
    OVERLAPPED overlapped;
};

}  // namespace

// The value goes out low byte first: 0x0183 becomes 83 01. The lock spans the change and the send,
// so another thread cannot replace the value in between.
int VHidevChannel::SendValue16(unsigned int value)
{
    if (lock)
        WaitForSingleObject(lock, INFINITE);
    payload[0] = static_cast<unsigned char>(value & 0xFF);
    payload[1] = static_cast<unsigned char>((value >> 8) & 0xFF);
    const int result = Send();
    if (lock)
        ReleaseMutex(lock);
    return result;
}

VHidev::VHidev() : m_mutex(CreateMutexW(nullptr, FALSE, nullptr)), m_handle(INVALID_HANDLE_VALUE)
{
    // The four channels share the one mutex and get the ids 1 to 4 in this order. The keyboard's
    // 33 bytes are one leading byte and 32 bytes of key bits.
    VHidevChannel* channels[] = {&m_keyboard, &m_mouse, &m_consumer, &m_channel4};
    const int lengths[] = {33, 4, 2, 2};
    for (int i = 0; i < 4; ++i) {
        channels[i]->id = i + 1;
        channels[i]->length = lengths[i];
        channels[i]->sender = this;
        channels[i]->lock = m_mutex;
    }
}

VHidev& VHidev::Instance()
{
    // Never destroyed: remap threads may still write while the process ends.
    static VHidev* instance = new VHidev;
    return *instance;
}

VHidevChannel& VHidev::ConsumerChannel()
{
    return Instance().m_consumer;
}

void VHidev::Lock()
{
    if (m_mutex)
        WaitForSingleObject(m_mutex, INFINITE);
}

void VHidev::Unlock()
{
    if (m_mutex)
        ReleaseMutex(m_mutex);
}

// Builds a report of fixed size: the report id, the channel id when it is not 0, then the payload.
// Without a channel id the payload starts one byte earlier. What does not fit is cut off, and
// unused bytes stay 0.
int VHidev::SendReport(const unsigned char* payload, int length, int channelId)
{
    unsigned char report[kReportBytes] = {};
    report[0] = kReportId;
    int offset = 1;
    if (channelId != 0) {
        report[1] = static_cast<unsigned char>(channelId);
        offset = 2;
    }
    const int room = kReportBytes - offset;
    if (length > room)
        length = room;
    // The payload is read under the lock, so it is never half changed.
    Lock();
    if (payload && length > 0)
        std::memcpy(report + offset, payload, static_cast<size_t>(length));
    const BOOL result = Write(report);
    Unlock();
    return result;
}

// Sends one report and waits for it to end. SendReport calls it with the lock held, so a stalled
// device can hold up other senders for 1000 ms plus 500 ms for the cancellation.
BOOL VHidev::Write(const unsigned char* report)
{
    // On the heap, since a write that cannot be cancelled in time outlives this call.
    auto* write = new PendingWrite{};
    std::memcpy(write->report, report, kReportBytes);
    write->overlapped.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!write->overlapped.hEvent) {
        delete write;
        return FALSE;
    }
    auto release = [](PendingWrite* w) {
        CloseHandle(w->overlapped.hEvent);
        delete w;
    };

    if (VirtualHidWrite(m_handle, write->report, kReportBytes, &write->overlapped)) {
        release(write);
        return TRUE;
    }
    // Any other error means that no write is under way, so the record can be freed at once.
    if (GetLastError() != ERROR_IO_PENDING) {
        release(write);
        return FALSE;
    }
    DWORD transferred = 0;
    if (WaitForSingleObject(write->overlapped.hEvent, kWriteTimeoutMs) == WAIT_OBJECT_0) {
        const BOOL result = VirtualHidResult(m_handle, &write->overlapped, &transferred);
        release(write);
        return result;
    }
    // The device takes no more reports. Its handle is given up, so that the
    // writes that follow fail at once instead of waiting in turn; the next
    // open finds the device again.
    VirtualHidCancel(m_handle, &write->overlapped);
    if (WaitForSingleObject(write->overlapped.hEvent, kCancelTimeoutMs) == WAIT_OBJECT_0) {
        // The result is fetched but not used: the report counts as failed even if it got through
        // during the cancellation.
        VirtualHidResult(m_handle, &write->overlapped, &transferred);
        release(write);
    }
    // else the write may still end some day and use its report and record:
    // they are left to it.
    VirtualHidClose(m_handle);
    m_handle = INVALID_HANDLE_VALUE;
    // Set after the close, which could otherwise overwrite the error code.
    SetLastError(ERROR_TIMEOUT);
    return FALSE;
}

// Closes a handle already held and searches anew, so a device that was removed or has stalled is
// found again. When nothing is found the handle stays invalid.
bool VHidev::Open()
{
    Lock();
    if (m_handle != INVALID_HANDLE_VALUE) {
        VirtualHidClose(m_handle);
        m_handle = INVALID_HANDLE_VALUE;
    }
    GUID hidClass;
    VirtualHidClassGuid(&hidClass);
    const bool found = FindDevice(&hidClass, &m_handle);
    Unlock();
    return found;
}

bool VHidev::FindDevice(GUID* interfaceClass, HANDLE* handle)
{
    ULONG length = 0;
    DWORD status = VirtualHidInterfaceListSize(interfaceClass, &length);
    if (status != 0) {
        std::printf("Error 0x%lx retrieving device interface list size.\n", status);
        return false;
    }
    // The list is a run of null-terminated paths closed by an extra null, so a length of 1 is an
    // empty list.
    if (length <= 1) {
        std::printf("Error: No active device interfaces found.\n Is the sample driver loaded?");
        return false;
    }
    std::vector<wchar_t> list;
    try {
        list.assign(length, L'\0');
    } catch (...) {
        std::printf("Error allocating memory for device interface list.\n");
        return false;
    }
    status = VirtualHidInterfaceList(interfaceClass, list.data(), length);
    if (status != 0) {
        std::printf("Error 0x%lx retrieving device interface list.\n", status);
        return false;
    }
    list.back() = L'\0';  // whatever the list says, the walk ends inside it

    bool kept = false;
    for (const wchar_t* path = list.data(); *path; path += wcslen(path) + 1) {
        // Overlapped, so that a write can be given up on.
        HANDLE device = VirtualHidOpen(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                       OPEN_EXISTING, FILE_FLAG_OVERLAPPED);
        if (device == INVALID_HANDLE_VALUE) {
            std::printf("Warning: CreateFile failed: %lu\n", GetLastError());
            continue;
        }
        // The class covers all HID devices, so the ones that are not ours are closed again here.
        if (!IsOwnDevice(device)) {
            VirtualHidClose(device);
            continue;
        }
        // When several devices match, the last one wins, and the handle kept before it is closed.
        if (kept)
            VirtualHidClose(*handle);
        *handle = device;
        kept = true;
    }
    return kept;
}

// Checks vendor and product id first and then the top-level usage, since one device can present
// several collections under the same ids.
bool VHidev::IsOwnDevice(HANDLE device)
{
    HIDD_ATTRIBUTES attributes = {};
    attributes.Size = sizeof attributes;
    if (!VirtualHidAttributes(device, &attributes)) {
        std::printf("Error: HidD_GetAttributes failed \n");
        return false;
    }
    std::printf("Device Attributes - PID: 0x%x, VID: 0x%x \n", attributes.ProductID, attributes.VendorID);
    if (attributes.VendorID != kVendorId || attributes.ProductID != kProductId) {
        std::printf("Device attributes doesn't match the sample \n");
        return false;
    }
    PHIDP_PREPARSED_DATA data = nullptr;
    if (!VirtualHidPreparsedData(device, &data)) {
        std::printf("Error: HidD_GetPreparsedData failed \n");
        return false;
    }
    HIDP_CAPS caps = {};
    bool own = false;
    if (VirtualHidCaps(data, &caps) != kHidSuccess) {
        std::printf("Error: HidP_GetCaps failed \n");
    } else if (caps.UsagePage == kUsagePage && caps.Usage == kUsage) {
        std::printf("Success: Found my device.. \n");
        own = true;
    }
    // Freed whether or not the usage matched; the returns above come before the data exists.
    VirtualHidFreePreparsedData(data);
    return own;
}

// The mutex is taken again inside SendValue16 and SendReport. A Windows mutex lets its owning
// thread do so, as long as each wait has its release.
int VHidev::SetInput(int page, int code, bool pressed)
{
    int result = 0;
    Lock();
    switch (page) {
    case kPageKeyboard: {
        const unsigned int usage = static_cast<unsigned int>(code);
        // One bit per usage, after the leading byte: usage 0xE1 (225) is bit 1 of byte 29. The
        // modulo keeps the index within 1 to 32 for any code.
        unsigned char& byte = m_keyboard.payload[1 + (usage / 8) % 32];
        const unsigned char bit = static_cast<unsigned char>(1u << (usage % 8));
        byte = pressed ? (byte | bit) : (byte & ~bit);
        result = m_keyboard.Send();
        break;
    }
    case kPageMouse: {
        const unsigned int low = static_cast<unsigned int>(code) & 0xFF;
        // A code whose low byte is above 7 changes no bit, but the report is still sent with the
        // current state.
        if (low < 8) {
            const unsigned char bit = static_cast<unsigned char>(1u << low);
            m_mouse.payload[0] = pressed ? (m_mouse.payload[0] | bit) : (m_mouse.payload[0] & ~bit);
        }
        result = m_mouse.Send();
        break;
    }
    case kPageConsumer:
        result = m_consumer.SendValue16(pressed ? static_cast<unsigned int>(code) : 0);
        break;
    default:
        break;
    }
    Unlock();
    return result;
}

// Clears and sends all channels under one lock, so no other thread's input slips in between. The
// whole payload is zeroed, not just the length in use.
void VHidev::ReleaseAll()
{
    Lock();
    for (VHidevChannel* channel : {&m_keyboard, &m_mouse, &m_consumer, &m_channel4}) {
        std::memset(channel->payload, 0, sizeof channel->payload);
        channel->Send();
    }
    Unlock();
}

void VHidev::ReleaseAllKeys()
{
    Instance().ReleaseAll();
}

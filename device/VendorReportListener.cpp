/*
 * Runs a polling thread for a listener, which reads a vendor HID interface and posts matching
 * reports to a window. Restart ends the old thread, finds the interface again by its path and
 * usage, opens it and starts Run. Stop clears the run flag, waits for the thread and only then
 * closes the device. The device pointer changes only while the listener has no reader thread, so
 * the reader uses it without a lock.
 */
#include "VendorReportListener.h"

#include <cwchar>
#include <regex>
#include <string>

#include "CString.h"
#include "DeviceClock.h"

namespace {

const unsigned int kPollMs = 10;
const unsigned int kReadWaitMs = 3000;
const unsigned char kListenedReportId = 5;
const unsigned short kVendorUsagePage = 0xFFFF;
const unsigned short kVendorUsage = 1;

int HexGroup(const std::wcmatch& match, size_t group)
{
    // An optional part absent from the path reads as 0. Otherwise the digits are hexadecimal, so
    // "0010" gives 16, and conversion stops at the first letter beyond f.
    if (!match[group].matched)
        return 0;
    return static_cast<int>(std::wcstol(match[group].str().c_str(), nullptr, 16));
}

}  // namespace

VendorReportListener::VendorReportListener(HWND window, UINT message, int vendorId, int productId, WPARAM value)
    : m_window(window),
      m_message(message),
      m_running(false),
      m_threadId(0),
      m_thread(nullptr),
      m_alive(false),
      m_restarting(false),
      m_device(nullptr),
      m_vendorId(vendorId),
      m_productId(productId),
      m_value(value)
{
}

VendorReportListener::~VendorReportListener()
{
    Stop();
}

void VendorReportListener::Stop()
{
    m_running = false;
    // Waiting for the thread itself, not only its alive flag, so the device
    // is never closed under a read that is still starting.
    if (m_thread) {
        // The reader tests the flag only between reads, so this can block for a whole read wait.
        // Calling Stop from the reader thread itself would never return.
        WaitForSingleObject(m_thread, INFINITE);
        CloseHandle(m_thread);
        m_thread = nullptr;
        m_threadId = 0;
    }
    // Outside the thread test, because a failed CreateThread leaves an open device with no thread.
    if (m_device) {
        CloseHidHandle(m_device);
        m_device = nullptr;
    }
}

void VendorReportListener::Restart()
{
    m_running = false;
    if (m_restarting)
        return;
    m_restarting = true;
    Stop();
    if (OpenVendorInterface(m_vendorId, m_productId, &m_device)) {
        // Set before the thread exists, since Run leaves its loop at once when it finds the flag
        // false.
        m_running = true;
        m_thread = CreateThread(nullptr, 0, ThreadProc, this, 0, &m_threadId);
        if (!m_thread)
            m_running = false;
    }
    m_restarting = false;
}

DWORD WINAPI VendorReportListener::ThreadProc(void* listener)
{
    static_cast<VendorReportListener*>(listener)->Run();
    return 0;
}

void VendorReportListener::Run()
{
    m_alive = true;
    while (m_running) {
        if (m_device) {
            // Zeroed for each read, so a report shorter than three bytes posts 0.
            unsigned char report[kHidReportBufferSize] = {};
            if (ReadVendorReport(m_device, report) >= 1 && report[0] == kListenedReportId)
                PostMessageW(m_window, m_message, m_value, report[2]);
        }
        DeviceSleep(kPollMs);
    }
    m_alive = false;
}

void RestartVendorListeners(const std::vector<VendorReportListener*>& listeners)
{
    for (VendorReportListener* listener : listeners)
        listener->Restart();
}

void StopVendorListeners(const std::vector<VendorReportListener*>& listeners)
{
    for (VendorReportListener* listener : listeners)
        listener->Stop();
}

bool OpenVendorInterface(int vendorId, int productId, HidHandle** device)
{
    *device = nullptr;
    HidInterfaceInfo* list = EnumerateHidInterfaces();
    for (HidInterfaceInfo* info = list; info; info = info->next) {
        if (!info->path)
            continue;
        const CString path(info->path);
        int vid = 0;
        int pid = 0;
        if (!ParseHidDevicePath(path, &vid, &pid, nullptr, nullptr, nullptr) || vid != vendorId || pid != productId)
            continue;
        // The enumeration read the interface's capabilities.
        if (info->usagePage != kVendorUsagePage || info->usage != kVendorUsage)
            continue;
        // A matching interface that cannot be opened does not end the search.
        if (HidHandle* handle = OpenHidPath(info->path)) {
            *device = handle;
            break;
        }
    }
    FreeHidInterfaceList(list);
    return *device != nullptr;
}

// Elapsed time is counted in calls, not measured: a layer timeout of 1000 ms would give three
// calls. A negative result ends the wait at once and becomes 0.
int ReadVendorReport(HidHandle* device, unsigned char* buffer)
{
    // The layer waits kHidReadTimeoutMs a call and keeps a timed-out read
    // pending for the next one.
    for (unsigned int waited = 0; waited < kReadWaitMs; waited += kHidReadTimeoutMs) {
        const int read = ReadHidReport(device, buffer);
        if (read != 0)
            return read > 0 ? read : 0;
    }
    return 0;
}

bool ParseHidDevicePath(const wchar_t* path, int* vendorId, int* productId, int* revision, int* interfaceNumber,
                        int* collection)
{
    // Groups 3, 5 and 7 are the optional wrappers, so the numbers sit in 1, 2, 4, 6 and 8.
    // "hid#vid_1234&pid_abcd&mi_01&col02" gives 0x1234, 0xabcd, revision 0, interface 1,
    // collection 2.
    static const std::wregex pattern(
        L"hid#vid_([\\da-zA-Z]{4})&pid_([\\da-zA-Z]{4})(&rev_([\\da-zA-Z]{4}))?(&mi_([\\da-zA-Z]{2}))?"
        L"(&col([\\da-zA-Z]{2}))?");
    std::wcmatch match;
    // On failure the outputs keep their old values.
    if (!path || !std::regex_search(path, match, pattern))
        return false;
    if (vendorId)
        *vendorId = HexGroup(match, 1);
    if (productId)
        *productId = HexGroup(match, 2);
    if (revision)
        *revision = HexGroup(match, 4);
    if (interfaceNumber)
        *interfaceNumber = HexGroup(match, 6);
    if (collection)
        *collection = match[8].matched ? HexGroup(match, 8) : -1;
    return true;
}

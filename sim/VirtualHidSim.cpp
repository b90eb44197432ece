/*
 * Plays the HID device in memory: lists, opens, writes and cancels are answered from one shared
 * State that a test fills beforehand and inspects afterwards. The functions inside the namespace
 * are the test's side, the VirtualHid functions below it the client's side, and both lock the same
 * mutex where they touch the state. A client lists the paths, opens one and writes; each accepted
 * write ends in the report list, at once or after a stall. The state outlives a test, so Reset
 * comes first.
 */
#include "VirtualHidSim.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <set>

#include "HidAccess.h"
#include "VirtualHidPort.h"

namespace VirtualHidSim {

namespace {

const DWORD kCrSuccess = 0;
const DWORD kCrBufferSmall = 0x1A;

// The address of such an object is what the client holds as its preparsed data; inside is only the
// device position.
struct Preparsed {
    int device;
};

// Kept in OVERLAPPED::Internal, where Windows keeps its status too, so code that looks there
// directly sees a held write as pending.
const ULONG_PTR kStatusSuccess = 0;
const ULONG_PTR kStatusPending = 0x103;
const ULONG_PTR kStatusCancelled = 0xC0000120;

// overlapped belongs to the client and must stay alive until the write is completed or cancelled;
// the report is a copy of the bytes.
struct HeldWrite {
    HANDLE handle;
    OVERLAPPED* overlapped;
    Report report;
};

struct State {
    std::mutex lock;
    std::vector<Device> devices;
    std::map<HANDLE, int> handles;  // open handle -> device position
    // The map sorts by handle value, so the order of opening is kept here. Both change together.
    std::vector<HANDLE> handleOrder;
    // Counts opens only; a close does not lower it.
    std::map<int, int> openCounts;
    std::set<Preparsed*> preparsed;
    std::vector<Report> reports;
    int failedWrites = 0;
    bool stalled = false;
    bool cancelIgnored = false;
    std::vector<HeldWrite> held;
    std::function<void(const Report&)> hook;
    DWORD listSizeResult = kCrSuccess;
    DWORD listResult = kCrSuccess;
};

// Made on first use and never deleted, so it still exists while other static objects are destroyed
// at exit.
State& S()
{
    static State* state = new State;
    return *state;
}

std::wstring PathOf(const std::vector<Device>& devices, size_t i)
{
    if (!devices[i].path.empty())
        return devices[i].path;
    wchar_t path[128];
    std::swprintf(path, 128, L"\\\\?\\hid#virtual_%zu#{4d1e55b2-f16f-11cf-88cb-001111000030}", i);
    return path;
}

// Each path ends in a zero and one more zero ends the list. Paths "ab" and "c" take 3 + 2 + 1 = 6
// characters; without devices a single zero remains.
std::wstring MultiString(const std::vector<Device>& devices)
{
    std::wstring list;
    for (size_t i = 0; i < devices.size(); ++i) {
        list += PathOf(devices, i);
        list += L'\0';
    }
    list += L'\0';
    return list;
}

bool IsHidClass(const GUID* guid)
{
    return guid && std::memcmp(guid, &kHidInterfaceClassGuid, sizeof(GUID)) == 0;
}

// Status and byte count are set before the event, because a thread woken by it may read them right
// away. Callers hold the lock.
void Complete(OVERLAPPED* overlapped, ULONG_PTR status)
{
    overlapped->Internal = status;
    overlapped->InternalHigh = status == kStatusSuccess ? 64 : 0;
    SetEvent(overlapped->hEvent);
}

// Records the report and hands it to the hook, outside the lock.
void Record(std::unique_lock<std::mutex>& guard, const Report& report)
{
    State& s = S();
    s.reports.push_back(report);
    // Copied, since the hook may be replaced as soon as the lock is released.
    const auto hook = s.hook;
    // The mutex is not recursive: a hook that calls Reports, for example, would otherwise block
    // its own thread.
    guard.unlock();
    if (hook)
        hook(report);
    guard.lock();
}

// The pointer goes into the device vector and is good only while the lock is held, as AddDevice
// may move the elements.
const Device* DeviceOf(State& s, HANDLE handle)
{
    auto it = s.handles.find(handle);
    return it == s.handles.end() ? nullptr : &s.devices[static_cast<size_t>(it->second)];
}

}  // namespace

void Reset()
{
    State& s = S();
    std::lock_guard<std::mutex> guard(s.lock);
    for (const auto& entry : s.handles)
        CloseHandle(entry.first);
    for (Preparsed* data : s.preparsed)
        delete data;
    // Held writes end as cancelled, so a thread waiting on one wakes up. Their OVERLAPPED objects
    // must still exist here.
    for (const HeldWrite& held : s.held)
        Complete(held.overlapped, kStatusCancelled);
    s.held.clear();
    s.stalled = false;
    s.cancelIgnored = false;
    s.hook = nullptr;
    s.devices.clear();
    s.handles.clear();
    s.handleOrder.clear();
    s.openCounts.clear();
    s.preparsed.clear();
    s.reports.clear();
    s.failedWrites = 0;
    s.listSizeResult = kCrSuccess;
    s.listResult = kCrSuccess;
}

int AddDevice(const Device& device)
{
    std::lock_guard<std::mutex> guard(S().lock);
    S().devices.push_back(device);
    return static_cast<int>(S().devices.size()) - 1;
}

void SetListSizeResult(DWORD result)
{
    std::lock_guard<std::mutex> guard(S().lock);
    S().listSizeResult = result;
}

void SetListResult(DWORD result)
{
    std::lock_guard<std::mutex> guard(S().lock);
    S().listResult = result;
}

std::vector<Report> Reports()
{
    std::lock_guard<std::mutex> guard(S().lock);
    return S().reports;
}

std::vector<std::string> ReportTexts()
{
    std::vector<std::string> texts;
    for (const Report& report : Reports()) {
        size_t used = report.bytes.size();
        // Only the tail is cut: 05 00 10 followed by zeros gives "05 00 10", and a report of zeros
        // alone gives an empty text.
        while (used > 0 && report.bytes[used - 1] == 0)
            --used;
        std::string text;
        for (size_t i = 0; i < used; ++i) {
            char hex[4];
            std::snprintf(hex, sizeof hex, i ? " %02X" : "%02X", report.bytes[i]);
            text += hex;
        }
        texts.push_back(text);
    }
    return texts;
}

void ClearReports()
{
    std::lock_guard<std::mutex> guard(S().lock);
    S().reports.clear();
    S().failedWrites = 0;
}

int FailedWrites()
{
    std::lock_guard<std::mutex> guard(S().lock);
    return S().failedWrites;
}

void StallWrites(bool stall, bool cancelIgnored)
{
    State& s = S();
    std::unique_lock<std::mutex> guard(s.lock);
    // Changed before the held writes are worked off, so a write that arrives while a hook runs is
    // recorded at once instead of being held.
    s.stalled = stall;
    s.cancelIgnored = cancelIgnored;
    if (stall)
        return;
    std::vector<HeldWrite> held;
    // Taken out of the state first, because Record releases the lock and other calls could change
    // the list during the loop. From here on these writes can no longer be cancelled.
    held.swap(s.held);
    for (const HeldWrite& write : held) {
        // Recorded before it is completed, so the thread that wakes already finds its report.
        Record(guard, write.report);
        Complete(write.overlapped, kStatusSuccess);
    }
}

int HeldWrites()
{
    std::lock_guard<std::mutex> guard(S().lock);
    return static_cast<int>(S().held.size());
}

void SetWriteHook(std::function<void(const Report&)> hook)
{
    std::lock_guard<std::mutex> guard(S().lock);
    S().hook = std::move(hook);
}

std::vector<int> OpenDevices()
{
    std::lock_guard<std::mutex> guard(S().lock);
    std::vector<int> open;
    for (HANDLE handle : S().handleOrder)
        open.push_back(S().handles[handle]);
    return open;
}

int OpenCount(int device)
{
    std::lock_guard<std::mutex> guard(S().lock);
    return S().openCounts[device];
}

int OutstandingPreparsedData()
{
    std::lock_guard<std::mutex> guard(S().lock);
    return static_cast<int>(S().preparsed.size());
}

}  // namespace VirtualHidSim

using namespace VirtualHidSim;

void VirtualHidClassGuid(GUID* guid)
{
    *guid = kHidInterfaceClassGuid;
}

// The length counts characters, closing zeros included. A class other than HID gets 1, the size of
// an empty list.
DWORD VirtualHidInterfaceListSize(GUID* guid, ULONG* length)
{
    State& s = S();
    std::lock_guard<std::mutex> guard(s.lock);
    if (s.listSizeResult != kCrSuccess)
        return s.listSizeResult;
    *length = IsHidClass(guid) ? static_cast<ULONG>(MultiString(s.devices).size()) : 1;
    return kCrSuccess;
}

DWORD VirtualHidInterfaceList(GUID* guid, wchar_t* buffer, ULONG length)
{
    State& s = S();
    std::lock_guard<std::mutex> guard(s.lock);
    if (s.listResult != kCrSuccess)
        return s.listResult;
    const std::wstring list = IsHidClass(guid) ? MultiString(s.devices) : std::wstring(1, L'\0');
    // Can happen when a device is added between the size query and this read; the buffer stays
    // untouched.
    if (list.size() > length)
        return kCrBufferSmall;
    std::memcpy(buffer, list.data(), list.size() * sizeof(wchar_t));
    return kCrSuccess;
}

HANDLE VirtualHidOpen(const wchar_t* path, DWORD access, DWORD share, DWORD creation, DWORD flags)
{
    State& s = S();
    std::lock_guard<std::mutex> guard(s.lock);
    for (size_t i = 0; i < s.devices.size(); ++i) {
        // An exact comparison, case included; of two equal paths the first device wins.
        if (PathOf(s.devices, i) != path)
            continue;
        // The client opens for overlapped reads and writes, shared.
        const bool asked = access == (GENERIC_READ | GENERIC_WRITE) &&
                           share == (FILE_SHARE_READ | FILE_SHARE_WRITE) && creation == OPEN_EXISTING &&
                           (flags & FILE_FLAG_OVERLAPPED) != 0;
        // A device set to fail answers access denied even when the access flags do not fit either.
        if (s.devices[i].openFails || !asked) {
            SetLastError(s.devices[i].openFails ? ERROR_ACCESS_DENIED : ERROR_INVALID_PARAMETER);
            return INVALID_HANDLE_VALUE;
        }
        // An event stands for the file: it gives a real, unique handle value that CloseHandle
        // accepts.
        HANDLE handle = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        s.handles[handle] = static_cast<int>(i);
        s.handleOrder.push_back(handle);
        ++s.openCounts[static_cast<int>(i)];
        return handle;
    }
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
}

BOOL VirtualHidAttributes(HANDLE device, HIDD_ATTRIBUTES* attributes)
{
    State& s = S();
    std::lock_guard<std::mutex> guard(s.lock);
    const Device* d = DeviceOf(s, device);
    if (!d || d->attributesFail)
        return FALSE;
    attributes->VendorID = d->vendorId;
    attributes->ProductID = d->productId;
    attributes->VersionNumber = 1;
    return TRUE;
}

BOOL VirtualHidPreparsedData(HANDLE device, PHIDP_PREPARSED_DATA* data)
{
    State& s = S();
    std::lock_guard<std::mutex> guard(s.lock);
    auto it = s.handles.find(device);
    if (it == s.handles.end() || s.devices[static_cast<size_t>(it->second)].preparsedFails)
        return FALSE;
    auto* preparsed = new Preparsed{it->second};
    s.preparsed.insert(preparsed);
    *data = reinterpret_cast<PHIDP_PREPARSED_DATA>(preparsed);
    return TRUE;
}

NTSTATUS VirtualHidCaps(PHIDP_PREPARSED_DATA data, HIDP_CAPS* caps)
{
    State& s = S();
    std::lock_guard<std::mutex> guard(s.lock);
    auto* preparsed = reinterpret_cast<Preparsed*>(data);
    // Looked up by address before it is read, so data already freed is answered with a status and
    // not dereferenced.
    if (!s.preparsed.count(preparsed))
        return static_cast<NTSTATUS>(0xC0110001);  // invalid preparsed data
    const Device& d = s.devices[static_cast<size_t>(preparsed->device)];
    if (d.capsStatus != 0x110000)
        return d.capsStatus;
    std::memset(caps, 0, sizeof *caps);
    caps->UsagePage = d.usagePage;
    caps->Usage = d.usage;
    caps->OutputReportByteLength = 64;
    return d.capsStatus;
}

void VirtualHidFreePreparsedData(PHIDP_PREPARSED_DATA data)
{
    State& s = S();
    std::lock_guard<std::mutex> guard(s.lock);
    auto* preparsed = reinterpret_cast<Preparsed*>(data);
    // erase answers 0 for data no longer in the set, so a second call for it does nothing.
    if (s.preparsed.erase(preparsed))
        delete preparsed;
}

BOOL VirtualHidWrite(HANDLE device, const void* data, DWORD length, OVERLAPPED* overlapped)
{
    State& s = S();
    std::unique_lock<std::mutex> guard(s.lock);
    auto it = s.handles.find(device);
    if (it == s.handles.end() || length != 64 || !overlapped || !overlapped->hEvent) {
        ++s.failedWrites;
        SetLastError(it == s.handles.end() ? ERROR_INVALID_HANDLE : ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    Report report;
    report.device = it->second;
    std::memcpy(report.bytes.data(), data, 64);
    // FALSE with ERROR_IO_PENDING is the usual overlapped answer, so a held write is not counted
    // among the failed ones.
    if (s.stalled) {
        overlapped->Internal = kStatusPending;
        ResetEvent(overlapped->hEvent);
        s.held.push_back({device, overlapped, report});
        SetLastError(ERROR_IO_PENDING);
        return FALSE;
    }
    // The lock is released for the hook meanwhile, so the iterator from above must not be used
    // after this.
    Record(guard, report);
    overlapped->Internal = kStatusSuccess;
    overlapped->InternalHigh = 64;
    return TRUE;
}

BOOL VirtualHidCancel(HANDLE device, OVERLAPPED* overlapped)
{
    State& s = S();
    std::lock_guard<std::mutex> guard(s.lock);
    // Answers TRUE but leaves the write held: the client sees it pending until the stall ends or
    // Reset is called.
    if (s.cancelIgnored)
        return TRUE;
    bool found = false;
    for (auto it = s.held.begin(); it != s.held.end();) {
        if (it->handle == device && it->overlapped == overlapped) {
            Complete(it->overlapped, kStatusCancelled);
            it = s.held.erase(it);
            found = true;
        } else {
            ++it;
        }
    }
    if (!found)
        SetLastError(ERROR_NOT_FOUND);
    return found;
}

// Does not wait. A pending write leaves transferred unset; a cancelled one sets it to 0 and then
// fails with ERROR_OPERATION_ABORTED.
BOOL VirtualHidResult(HANDLE device, OVERLAPPED* overlapped, DWORD* transferred)
{
    (void)device;
    std::lock_guard<std::mutex> guard(S().lock);
    if (overlapped->Internal == kStatusPending) {
        SetLastError(ERROR_IO_INCOMPLETE);
        return FALSE;
    }
    *transferred = static_cast<DWORD>(overlapped->InternalHigh);
    if (overlapped->Internal != kStatusSuccess) {
        SetLastError(ERROR_OPERATION_ABORTED);
        return FALSE;
    }
    return TRUE;
}

BOOL VirtualHidClose(HANDLE device)
{
    State& s = S();
    std::lock_guard<std::mutex> guard(s.lock);
    auto it = s.handles.find(device);
    if (it == s.handles.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    s.handles.erase(it);
    s.handleOrder.erase(std::find(s.handleOrder.begin(), s.handleOrder.end(), device));
    CloseHandle(device);
    return TRUE;
}

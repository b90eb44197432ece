/*
 * Plays the HID bus in memory, on the time of the device clock. Open gives the caller a handle
 * record, and m_open ties that record to a device, an interface and a queue of timed input
 * reports. Write and Feature check the handle, apply the device's faults and pass the bytes to
 * Accept, which logs them and lets the device answer. Deliver fills the queues, and Read takes a
 * report once its time has come. One recursive lock guards all this and is let go while a call
 * sleeps.
 */
#include "SimHidBus.h"

#include "DeviceClock.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// Fails an operation as the system does: error code, then the handle's text.
int Fail(HidHandle* handle, DWORD error)
{
    SetLastError(error);
    handle->RegisterError();
    return -1;
}

} // namespace

SimHidBus& SimHidBus::Instance()
{
    static SimHidBus bus;
    return bus;
}

void SimHidBus::Reset()
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    for (auto& [record, open] : m_open) {
        // The devices are destroyed below, but callers may still hold handles. Their entries stay
        // without a device, so later use fails as not connected and Close still frees the record.
        open.device = nullptr;
        open.queue.clear();
    }
    m_devices.clear();
    m_libraryMissing = false;
}

SimHidDevice& SimHidBus::AddDevice(SimDeviceDescription description)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // Held by pointer, so the returned reference and the device pointers in open handles stay
    // valid when the vector grows. The serial runs on across Reset, so numbers do not repeat.
    m_devices.push_back(std::unique_ptr<SimHidDevice>(new SimHidDevice(std::move(description), m_nextSerial++)));
    return *m_devices.back();
}

void SimHidBus::SetTrafficListener(TrafficListener listener)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    m_trafficListener = std::move(listener);
}

void SimHidBus::NotifyTraffic(const SimHidDevice& device, const SimReport& report)
{
    if (m_trafficListener)
        m_trafficListener(device, report);
}

void SimHidBus::SetLibraryMissing(bool missing)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    m_libraryMissing = missing;
}

int SimHidBus::OpenHandleCount() const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return static_cast<int>(m_open.size());
}

bool SimHidBus::LibraryPresent() const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return !m_libraryMissing;
}

HidInterfaceInfo* SimHidBus::Enumerate()
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (m_libraryMissing)
        return nullptr;
    const unsigned long long now = DeviceTickCount();
    HidInterfaceInfo* head = nullptr;
    // Points at the slot for the next entry, first the head and then the last entry's next, so the
    // list keeps the order of plugging without a special first case.
    HidInterfaceInfo** tail = &head;
    for (const auto& device : m_devices) {
        if (device->RemovedAt(now))
            continue;
        const SimDeviceDescription& description = device->Description();
        for (const SimInterface& iface : description.interfaces) {
            // An interface that cannot be opened is left out. One whose capabilities cannot be
            // read is listed with usage page and usage 0, although Open refuses it.
            if (!iface.openable)
                continue;
            // The zeroed memory leaves next null, which ends the list. Entries and their path
            // copies are heap memory that passes to the caller.
            auto* entry = static_cast<HidInterfaceInfo*>(calloc(1, sizeof(HidInterfaceInfo)));
            if (!entry)
                break;
            entry->path = _strdup(iface.path.c_str());
            entry->vendorId = description.vendorId;
            entry->productId = description.productId;
            entry->releaseNumber = description.releaseNumber;
            if (iface.capsReadable) {
                entry->usagePage = iface.usagePage;
                entry->usage = iface.usage;
            }
            entry->interfaceNumber = ParseHidInterfaceNumber(entry->path);
            *tail = entry;
            tail = &entry->next;
        }
    }
    return head;
}

HidHandle* SimHidBus::Open(const char* path)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (m_libraryMissing || !path)
        return nullptr;
    const unsigned long long now = DeviceTickCount();
    for (const auto& device : m_devices) {
        const std::vector<SimInterface>& interfaces = device->Description().interfaces;
        for (size_t i = 0; i < interfaces.size(); ++i) {
            const SimInterface& iface = interfaces[i];
            if (_stricmp(iface.path.c_str(), path) != 0)
                continue;
            if (device->RemovedAt(now) || !iface.openable || !iface.capsReadable) {
                SetLastError(device->RemovedAt(now) ? ERROR_FILE_NOT_FOUND : ERROR_INVALID_FUNCTION);
                return nullptr;
            }
            auto* handle = static_cast<HidHandle*>(calloc(1, sizeof(HidHandle)));
            if (!handle)
                return nullptr;
            // Only a non-null marker that nothing here hands to the system. Handles are looked up
            // by the address of their record, so it does not matter if this value repeats after a
            // close.
            handle->device = reinterpret_cast<HANDLE>(static_cast<intptr_t>(0x5100 + m_open.size()));
            handle->outputReportLength = iface.outputReportLength;
            handle->inputReportLength = iface.inputReportLength;
            handle->featureReportLength = 0;
            // The record has room for one length and gets the largest: 8 and 64 give 64. Feature
            // checks against the full list instead.
            for (unsigned int length : iface.featureReportLengths)
                handle->featureReportLength = std::max(handle->featureReportLength, length);
            // The extra byte gives a buffer even to an interface without input reports.
            handle->readBuffer = static_cast<unsigned char*>(calloc(iface.inputReportLength + 1, 1));
            m_open[handle] = OpenHandle{device.get(), static_cast<int>(i), {}};
            return handle;
        }
    }
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
}

void SimHidBus::Close(HidHandle* handle)
{
    if (!handle)
        return;
    {
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        // Drops the reports still queued for this handle too; other handles on the same interface
        // keep theirs.
        m_open.erase(handle);
    }
    if (handle->lastError)
        LocalFree(handle->lastError);
    free(handle->readBuffer);
    free(handle);
}

SimHidBus::OpenHandle* SimHidBus::Usable(HidHandle* handle, unsigned long long now)
{
    // The caller must hold m_lock. The result is valid only until the lock is let go, since the
    // entry can then be erased or lose its device. On failure the error is written into the
    // handle, so even an unknown handle must point to a live record.
    auto it = m_open.find(handle);
    if (it == m_open.end()) {
        Fail(handle, ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (!it->second.device || it->second.device->RemovedAt(now)) {
        Fail(handle, ERROR_DEVICE_NOT_CONNECTED);
        return nullptr;
    }
    return &it->second;
}

int SimHidBus::Write(HidHandle* handle, const unsigned char* data)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    const unsigned long long now = DeviceTickCount();
    OpenHandle* open = Usable(handle, now);
    if (!open)
        return -1;
    SimHidDevice* device = open->device;
    // A failed write ends here: it is not logged, does not reach the device and uses up one of the
    // set failures.
    if (device->m_failWrites > 0) {
        --device->m_failWrites;
        return Fail(handle, ERROR_GEN_FAILURE);
    }
    // As the Win32 layer writes: 65 bytes, or the longer output report
    // padded with zeros.
    const size_t length = std::max<size_t>(kHidReportBufferSize, handle->outputReportLength);
    std::vector<unsigned char> bytes(length, 0);
    // The caller's buffer must hold all kHidReportBufferSize bytes, however short the command.
    // With an output length of 129, the 65 bytes copied are followed by 64 zeros; with 33, the
    // vector is still 65 long.
    memcpy(bytes.data(), data, kHidReportBufferSize);
    Accept(*open, SimReportKind::Output, bytes, now);
    return static_cast<int>(length);
}

int SimHidBus::Feature(HidHandle* handle, const unsigned char* data, int length)
{
    std::unique_lock<std::recursive_mutex> guard(m_lock);
    const unsigned long long now = DeviceTickCount();
    OpenHandle* open = Usable(handle, now);
    if (!open)
        return -1;
    SimHidDevice* device = open->device;
    const std::vector<unsigned int>& lengths =
        device->Description().interfaces[static_cast<size_t>(open->interfaceIndex)].featureReportLengths;
    // The length must equal one of the interface's report lengths, not merely fit the largest. A
    // wrong length is refused before the fault counter, so it uses up no set failure.
    if (std::find(lengths.begin(), lengths.end(), static_cast<unsigned int>(length)) == lengths.end())
        return Fail(handle, ERROR_INVALID_PARAMETER);
    if (device->m_failFeatures > 0) {
        --device->m_failFeatures;
        return Fail(handle, ERROR_GEN_FAILURE);
    }
    Accept(*open, SimReportKind::Feature, std::vector<unsigned char>(data, data + length), now);
    // A slow device: the call returns late, without holding up the bus.
    if (const unsigned int delay = device->m_featureDelay) {
        // The device has already taken the report, stamped with the time of entry, and only the
        // return is late. An unplugging during the sleep no longer changes the result.
        guard.unlock();
        DeviceSleep(delay);
    }
    return length;
}

void SimHidBus::Accept(OpenHandle& open, SimReportKind kind, const std::vector<unsigned char>& bytes,
                       unsigned long long now)
{
    SimReport report;
    report.time = now;
    report.kind = kind;
    report.interfaceIndex = open.interfaceIndex;
    report.bytes = bytes;
    // The report is moved away here, so Answer below works from the bytes parameter. Logging first
    // puts the command ahead of whatever the device does in response.
    open.device->Log(std::move(report));
    open.device->Received(now);
    open.device->Answer(open.interfaceIndex, bytes.data(), static_cast<int>(bytes.size()), kind, now);
}

int SimHidBus::Read(HidHandle* handle, unsigned char* dest)
{
    std::unique_lock<std::recursive_mutex> guard(m_lock);
    // The flag survives a time-out, so the next call carries on the same read without clearing the
    // buffer again.
    if (!handle->readPending) {
        handle->readPending = 1;
        memset(handle->readBuffer, 0, handle->inputReportLength);
    }
    const unsigned long long deadline = DeviceTickCount() + kHidReadTimeoutMs;
    for (;;) {
        const unsigned long long now = DeviceTickCount();
        // Looked up afresh each round, because the device may have been unplugged or the bus reset
        // while the lock was free.
        OpenHandle* open = Usable(handle, now);
        if (!open) {
            handle->readPending = 0;
            return -1;
        }
        // The queue is sorted by time, so if the front report is not due, none is.
        if (!open->queue.empty() && open->queue.front().at <= now) {
            const std::vector<unsigned char> bytes = std::move(open->queue.front().bytes);
            open->queue.pop_front();
            handle->readPending = 0;
            // A report longer than the interface's input length is cut to it, which keeps the copy
            // inside readBuffer.
            const size_t count = std::min<size_t>(bytes.size(), handle->inputReportLength);
            memcpy(handle->readBuffer, bytes.data(), count);
            if (count == 0)
                return 0;
            const unsigned char* source = handle->readBuffer;
            int length = static_cast<int>(count);
            // Report id 0 means the device uses no ids, so it is stripped: 65 bytes starting with
            // 0 return 64. Any other id stays as the first byte.
            if (source[0] == 0) {
                ++source;
                --length;
            }
            memcpy(dest, source, static_cast<size_t>(std::min(length, kHidReportBufferSize)));
            return length;
        }
        // Wait for whatever comes first within the time-out: the next report
        // or the unplugging of the device.
        unsigned long long next = open->device->m_removedAt;
        if (!open->queue.empty())
            next = std::min(next, open->queue.front().at);
        const unsigned long long until = std::min(next, deadline);
        if (until > now) {
            // Other threads can use the bus during the wait. One unlock frees a recursive mutex
            // only when it is this thread's sole hold, so Read must not be called with m_lock
            // already held.
            guard.unlock();
            DeviceSleep(static_cast<unsigned int>(until - now));
            guard.lock();
        }
        // The strict comparison lets an event due exactly at the deadline have another round, so
        // that report is returned rather than timed out. The clock is read again because the sleep
        // has moved it.
        if (next > deadline && DeviceTickCount() >= deadline)
            return 0;  // still pending: a report that comes later goes to the next read
    }
}

int SimHidBus::String(HidHandle* handle, bool product, wchar_t* buffer)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    OpenHandle* open = Usable(handle, DeviceTickCount());
    if (!open)
        return -1;
    const std::wstring& text = product ? open->device->Description().product : open->device->Description().manufacturer;
    // One character is kept back for the terminator; longer text is cut. The buffer must hold
    // kHidStringBufferBytes bytes.
    const size_t room = kHidStringBufferBytes / sizeof(wchar_t) - 1;
    const size_t n = std::min(text.size(), room);
    memcpy(buffer, text.data(), n * sizeof(wchar_t));
    buffer[n] = L'\0';
    return 0;
}

void SimHidBus::Deliver(SimHidDevice* device, int interfaceIndex, const std::vector<unsigned char>& report,
                        unsigned long long at)
{
    // Each handle open on the interface gets its own copy, as on Windows, so one reader does not
    // take reports from another. With no such handle the report is lost. No lock is taken here, so
    // the caller must hold it.
    for (auto& [record, open] : m_open) {
        if (open.device != device || open.interfaceIndex != interfaceIndex)
            continue;
        // Finds the place behind reports of the same time, so equal times keep their order of
        // delivery: with 10, 20, 20 queued, 15 goes second and another 20 last.
        auto pos = std::upper_bound(open.queue.begin(), open.queue.end(), at,
                                    [](unsigned long long t, const Pending& p) { return t < p.at; });
        open.queue.insert(pos, Pending{at, report});
    }
}

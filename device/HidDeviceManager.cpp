/*
 * Keeps the opened command interfaces of the wanted devices and sends reports to them by index.
 * Matches are added first; Scan then opens the interfaces that fit one, and the caller sets the
 * ready flag, without which Usable gives the senders no handle. CloseAll clears that flag and the
 * list, so another Scan and SetReady must follow before anything can be sent. The manager owns its
 * entries and their handles.
 */
#include "HidDeviceManager.h"

#include "DeviceClock.h"

#include <algorithm>
#include <cstring>

namespace {

// The fixed waits of the senders.
constexpr unsigned int kChunkPauseMs = 8;
constexpr unsigned int kReadBackPauseMs = 8;
constexpr unsigned int kFirmwareQueryPauseMs = 8;
constexpr unsigned int kOutputRetryPauseMs = 32;

constexpr unsigned int kCommandReportLength = 61;
constexpr unsigned int kBlockLength = 64;

} // namespace

HidDeviceManager::HidDeviceManager()
{
    // A failed load is tried again by the first enumeration or open.
    EnsureHidLibraryLoaded();
}

HidDeviceManager::~HidDeviceManager()
{
    // Handles are closed before the library is unbound at the end.
    CloseAll();
    // CloseAll keeps the entries of a manager that was never marked ready.
    for (HidDeviceEntry* entry : m_entries) {
        if (entry)
            CloseHidHandle(entry->handle);
        delete entry;
    }
    m_entries.clear();
    FreeHidLibrary();
}

void HidDeviceManager::AddWantedDevice(HidDeviceMatch match)
{
    // Duplicates are not filtered; lookups take the first match with both ids.
    m_matches.push_back(std::move(match));
}

bool HidDeviceManager::IsWanted(int vendorId, int productId) const
{
    return std::any_of(m_matches.begin(), m_matches.end(), [&](const HidDeviceMatch& m) {
        return m.vendorId == vendorId && m.productId == productId;
    });
}

CString HidDeviceManager::GetPathPattern(int vendorId, int productId) const
{
    for (const HidDeviceMatch& m : m_matches) {
        if (m.vendorId == vendorId && m.productId == productId)
            return m.pathPattern;
    }
    return CString();
}

// The result can be passed to the senders as their device index.
int HidDeviceManager::FindDevice(int vendorId, int productId) const
{
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const HidDeviceEntry* entry = m_entries[i];
        if (entry && entry->vendorId == vendorId && entry->productId == productId)
            return static_cast<int>(i);
    }
    return -1;
}

const HidDeviceEntry* HidDeviceManager::GetEntry(int index) const
{
    if (index < 0 || index >= GetEntryCount())
        return nullptr;
    return m_entries[static_cast<size_t>(index)];
}

void HidDeviceManager::Scan()
{
    // Scan appends and does not look for entries already present, so a rescan without CloseAll
    // would list the same interface twice.
    HidInterfaceInfo* list = EnumerateHidInterfaces();
    for (HidInterfaceInfo* info = list; info; info = info->next) {
        if (!IsWanted(info->vendorId, info->productId) || !info->path)
            continue;
        // Only this copy is upper-cased, to suit the upper-case pattern; the interface is opened
        // with the path as enumerated. A match with an empty pattern accepts nothing.
        CString path(info->path);
        path.MakeUpper();
        const CString pattern = GetPathPattern(info->vendorId, info->productId);
        if (pattern.IsEmpty() || path.Find(pattern) < 0)
            continue;

        HidHandle* handle = OpenHidPath(info->path);
        if (!handle)
            continue;
        // A device may present several interfaces under the same ids; only the one with the
        // command usage is kept, and the others are closed again at once.
        if (info->usagePage != kCommandUsagePage || info->usage != kCommandUsage) {
            CloseHidHandle(handle);
            continue;
        }

        wchar_t text[kHidStringBufferBytes / sizeof(wchar_t)] = {};
        auto* entry = new HidDeviceEntry;
        // Taken before the push, so it equals the position the entry is about to get.
        entry->index = GetEntryCount();
        entry->vendorId = info->vendorId;
        entry->productId = info->productId;
        entry->handle = handle;
        entry->releaseNumber = info->releaseNumber;
        // The entry's path buffer starts zeroed and its last byte is not written, so a cut path is
        // still terminated.
        strncpy(entry->path, info->path, HidDeviceEntry::kPathSize - 1);
        // A failed text query leaves the text empty and does not reject the device.
        if (GetHidProductString(handle, text) == 0) {
            text[std::size(text) - 1] = L'\0';
            entry->product = text;
        }
        // Cleared so that nothing of the product text remains for the manufacturer query.
        memset(text, 0, sizeof(text));
        if (GetHidManufacturerString(handle, text) == 0) {
            text[std::size(text) - 1] = L'\0';
            entry->manufacturer = text;
        }
        m_entries.push_back(entry);
    }
    FreeHidInterfaceList(list);
}

void HidDeviceManager::CloseAll()
{
    if (!m_ready)
        return;
    // The flag drops before the handles are closed, so Usable no longer hands them out.
    m_ready = 0;
    for (HidDeviceEntry* entry : m_entries) {
        if (entry)
            CloseHidHandle(entry->handle);
        delete entry;
    }
    m_entries.clear();
}

// The common gate of all senders: null for a manager that is not ready, a bad index or an entry
// without a handle.
HidHandle* HidDeviceManager::Usable(int deviceIndex) const
{
    if (!m_ready || deviceIndex < 0 || deviceIndex >= GetEntryCount())
        return nullptr;
    const HidDeviceEntry* entry = m_entries[static_cast<size_t>(deviceIndex)];
    return entry ? entry->handle : nullptr;
}

bool HidDeviceManager::SendFeatureData(const unsigned char* data, unsigned int count, int deviceIndex)
{
    HidHandle* handle = Usable(deviceIndex);
    if (!handle)
        return false;
    unsigned char buffer[kHidReportBufferSize];
    if (count <= kCommandReportLength) {
        memset(buffer, 0, sizeof(buffer));
        memcpy(buffer, data, count);
        // The full 61 bytes are sent even for a shorter count; the cleared buffer supplies the
        // padding.
        return SendHidFeatureReport(handle, buffer, kCommandReportLength) >= 0;
    }
    // Only whole blocks count: 130 bytes make two and the last 2 are dropped, while 62 or 63 bytes
    // make none, send nothing and return false.
    const unsigned int chunks = count / kBlockLength;
    for (unsigned int i = 0; i < chunks; ++i) {
        memset(buffer, 0, sizeof(buffer));
        memcpy(buffer + 1, data + i * kBlockLength, kBlockLength);
        // Stops at the first failure; blocks sent before it are not taken back.
        if (SendHidFeatureReport(handle, buffer, kBlockLength) < 0)
            return false;
        DeviceSleep(kChunkPauseMs);
    }
    return chunks > 0;
}

bool HidDeviceManager::SendOutputReport(const unsigned char* data, int deviceIndex)
{
    HidHandle* handle = Usable(deviceIndex);
    if (!handle)
        return false;
    unsigned char buffer[kHidReportBufferSize] = {};
    memcpy(buffer + 1, data, kBlockLength);
    // Success is judged by at least one byte written, not by the full length.
    if (WriteHidReport(handle, buffer) >= 1)
        return true;
    DeviceSleep(kOutputRetryPauseMs);
    buffer[0] = 0;
    memcpy(buffer + 1, data, kBlockLength);
    return WriteHidReport(handle, buffer) >= 1;
}

bool HidDeviceManager::QueryFirmwareVersion(int& version, int deviceIndex)
{
    HidHandle* handle = Usable(deviceIndex);
    if (!handle)
        return false;
    unsigned char request[kHidReportBufferSize] = {};
    // These two bytes are also spelled out as kFirmwareVersionRequest in DeviceFrames.h.
    request[1] = 0x07;
    request[2] = 0xF9;
    DeviceSleep(kFirmwareQueryPauseMs);
    if (WriteHidReport(handle, request) < 1)
        return false;
    unsigned char reply[kHidReportBufferSize] = {};
    // The high byte comes first here, unlike in the frames that are sent: 01 23 gives 0x0123, or
    // 291. A missing reply still returns true, so the caller should set version to a recognisable
    // value beforehand.
    if (ReadHidReport(handle, reply) >= 1)
        version = (reply[1] << 8) | reply[2];
    return true;
}

bool HidDeviceManager::SendCommand(unsigned char* buffer, int deviceIndex, bool readBack)
{
    HidHandle* handle = Usable(deviceIndex);
    if (!handle)
        return false;
    unsigned char report[kHidReportBufferSize] = {};
    // Skips buffer[0], which is not part of a command.
    memcpy(report, buffer + 1, kCommandReportLength);
    if (SendHidFeatureReport(handle, report, kCommandReportLength) < 0)
        return false;
    if (readBack) {
        // The reply only paces the commands that the device answers.
        DeviceSleep(kReadBackPauseMs);
        unsigned char reply[kHidReportBufferSize];
        // The reply buffer starts as a copy of the command, so copying it back after a time-out
        // changes nothing. The read's result is ignored, and a silent device delays the caller by
        // roughly 108 ms, the pause plus the read time-out.
        memcpy(reply, buffer, sizeof(reply));
        ReadHidReport(handle, reply);
        memcpy(buffer, reply, sizeof(reply));
    }
    return true;
}

HidDeviceManager* GetHidDeviceManager()
{
    // Its destructor closes any handles still open when the process exits.
    static HidDeviceManager manager;
    return &manager;
}

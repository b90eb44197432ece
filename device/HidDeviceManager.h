#pragma once
// The one object through which the program talks to its devices: the list of
// wanted devices (one match per device of config.xml), the opened command
// interfaces found by a scan, and the four senders. A device index is the
// position of an entry in the manager's list; it is valid until the next
// close-and-scan.
//
// No lock: scans, closes and sends all run on the worker thread, one job at a
// time; AddWantedDevice runs on the UI thread before the worker's first job.

#include "CString.h"
#include "HidAccess.h"

#include <vector>

// A wanted device, as the config.xml reader adds it.
struct HidDeviceMatch {
    int vendorId = 0;
    int productId = 0;
    CString text;         // every caller passes it empty
    CString pathPattern;  // "VID_%04X&PID_%04X", upper-case hexadecimal digits
};

// One opened command interface.
struct HidDeviceEntry {
    static constexpr int kPathSize = 1024;

    int index = 0;  // position in the manager's list when it was added
    unsigned short vendorId = 0;
    unsigned short productId = 0;
    char path[kPathSize] = {};  // a longer path is kept cut to 1023 characters
    CString manufacturer;
    CString product;
    HidHandle* handle = nullptr;
    int releaseNumber = 0;
};

class HidDeviceManager {
public:
    // The command interface of the devices.
    static constexpr unsigned short kCommandUsagePage = 0xFF0B;
    static constexpr unsigned short kCommandUsage = 0x0104;

    HidDeviceManager();
    ~HidDeviceManager();
    HidDeviceManager(const HidDeviceManager&) = delete;
    HidDeviceManager& operator=(const HidDeviceManager&) = delete;

    void AddWantedDevice(HidDeviceMatch match);
    bool IsWanted(int vendorId, int productId) const;
    // The pattern of the first match with both ids; empty when none.
    CString GetPathPattern(int vendorId, int productId) const;
    // Index of the first entry with both ids, -1 when none.
    int FindDevice(int vendorId, int productId) const;

    // Opens every present command interface of a wanted device and appends
    // it. The caller marks the manager ready afterwards.
    void Scan();
    // Closes every entry and empties the list; does nothing while not ready.
    void CloseAll();

    // Senders refuse everything while the manager is not ready.
    bool IsReady() const { return m_ready != 0; }
    void SetReady(bool ready) { m_ready = ready ? 1 : 0; }
    int GetEntryCount() const { return static_cast<int>(m_entries.size()); }
    // The entry at a device index, null outside the list.
    const HidDeviceEntry* GetEntry(int index) const;

    // The senders. Each refuses (false, nothing sent) while the manager is not
    // ready, for an index outside the list and for an entry without a handle,
    // and answers true exactly when its report (every report) was sent.
    //
    // count 61 or less: data[0..count-1] is one 61-byte feature report, zero
    // padded, whose report id is data[0]. count above 61: every whole 64-byte
    // block of data goes out as report id 0 and the block's first 63 bytes
    // (the device's feature reports are 64 bytes long), 8 ms after each.
    bool SendFeatureData(const unsigned char* data, unsigned int count, int deviceIndex);
    // Output report id 0 and the 64 bytes; one retry 32 ms after a failure.
    bool SendOutputReport(const unsigned char* data, int deviceIndex);
    // Waits 8 ms, writes 00 07 F9 and reads one reply; version becomes
    // (reply[1] << 8) | reply[2] when a reply came and stays as it was
    // otherwise. True when the request was written.
    bool QueryFirmwareVersion(int& version, int deviceIndex);
    // buffer[1..61] as one 61-byte feature report (buffer[1] is the report
    // id). With readBack, after a sent report: waits 8 ms and reads one input
    // report over the start of the 65-byte buffer (unchanged after a time-out).
    bool SendCommand(unsigned char* buffer, int deviceIndex, bool readBack);

private:
    friend struct HidDeviceManagerAccess;  // tests reach the entry list through it
    HidHandle* Usable(int deviceIndex) const;

    int m_ready = 0;
    std::vector<HidDeviceEntry*> m_entries;
    std::vector<HidDeviceMatch> m_matches;
};

// The one manager of the process, created on first use and destroyed at exit.
HidDeviceManager* GetHidDeviceManager();

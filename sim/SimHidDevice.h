#pragma once
// One simulated gaming device on the simulated HID bus (SimHidBus.h): its
// interfaces, what it understood of the commands (SimDeviceState), the log of
// every report that crossed between it and the program, how it answers, and
// the faults it shows on demand.
//
// It answers as the device does: the mouse commands that the program reads
// back (report rate, anti-shake, macro data, key function) with an echo of
// the command as an input report, the firmware request 07 F9 with 07, the
// version's high byte and its low byte. Every other report goes unanswered.

#include "SimDeviceState.h"

#include <climits>
#include <string>
#include <vector>

enum class SimReportKind { Feature, Output, Input };

// One report of the traffic log. bytes holds the report as it went, report
// id first; time is the clock's time when it was sent (for input reports,
// when it reached the program's side).
struct SimReport {
    unsigned long long time = 0;
    SimReportKind kind = SimReportKind::Feature;
    int interfaceIndex = 0;  // position in SimDeviceDescription::interfaces
    std::vector<unsigned char> bytes;

    unsigned int Length() const { return static_cast<unsigned int>(bytes.size()); }
    // The first `count` bytes (all when -1) as "2B AA 55 ...".
    std::string Hex(int count = -1) const;
    // "<time> <kind> <length> <hex>", for failure messages.
    std::string Text() const;
};

const char* SimReportKindName(SimReportKind kind);
std::string SimHex(const unsigned char* bytes, size_t count);

struct SimInterface {
    // Device path; when empty the bus makes one in the system's spelling
    // (lower-case ids, "&mi_NN" when interfaceNumber >= 0).
    std::string path;
    int interfaceNumber = -1;
    unsigned short usagePage = 0;
    unsigned short usage = 0;
    unsigned int inputReportLength = 65;
    unsigned int outputReportLength = 65;
    // The lengths (report id included) of the feature reports that the
    // collection defines; a feature report of any other length is refused,
    // as Windows refuses it. The longest is the capabilities' length.
    std::vector<unsigned int> featureReportLengths = {61};
    bool capsReadable = true;  // false: listed with usage 0, cannot be opened
    bool openable = true;      // false: no open succeeds, so enumeration skips it
};

struct SimDeviceDescription {
    unsigned short vendorId = 0;
    unsigned short productId = 0;
    unsigned short releaseNumber = 0x0100;
    std::wstring manufacturer = L"Ostrel";
    std::wstring product = L"Q770";
    std::vector<SimInterface> interfaces;
};

enum class SimDeviceKind { Mouse, Keyboard };

// The interfaces of a real unit: the pointer (mouse) or keys (keyboard) at
// interface 0, the command interface (0xFF0B / 0x0104) at interface 1, and a
// second vendor collection (0xFF0B / 0x0105) at interface 2 that a scan must
// skip. The command interface takes 61-byte feature reports, a keyboard's
// also the 64-byte blocks of its key and macro tables.
SimDeviceDescription MakeSimDeviceDescription(unsigned short vendorId, unsigned short productId,
                                SimDeviceKind kind = SimDeviceKind::Mouse);

class SimHidDevice {
public:
    const SimDeviceDescription& Description() const { return m_description; }
    // The path of an interface as enumeration lists it.
    std::string Path(int interfaceIndex) const;
    // Index of the first interface with usage page 0xFF0B and usage 0x0104, -1.
    int CommandInterface() const;

    SimDeviceState State() const;
    std::vector<SimReport> Traffic() const;
    std::vector<SimReport> Traffic(SimReportKind kind) const;
    void ClearTraffic();

    void SetFirmwareVersion(int version);
    // Replies come this long after the report they answer.
    void SetReplyDelay(unsigned int ms);
    // A feature report takes this long to be taken, as from a slow device:
    // the sender waits (on the device clock) after the report arrived.
    void SetFeatureDelay(unsigned int ms);
    void SetNoReply(bool noReply);
    // The next `count` output writes or feature reports fail (not logged).
    void FailNextWrites(int count);
    void FailNextFeatureReports(int count);
    // Unplugs the device once it has taken `count` more reports (the last one
    // is logged and decoded but not answered), at a clock time, or now.
    void RemoveAfterReports(int count);
    void RemoveAt(unsigned long long time);
    void Remove();
    bool IsRemoved() const;
    // Sends an input report of its own (report id 0 and the payload) on an
    // interface (-1: the command interface), delayMs from now.
    void SendInputReport(const std::vector<unsigned char>& payload, unsigned int delayMs = 0,
                         int interfaceIndex = -1);

private:
    friend class SimHidBus;
    SimHidDevice(SimDeviceDescription description, int serial);

    bool RemovedAt(unsigned long long now) const { return now >= m_removedAt; }
    void Log(SimReport report);
    // A report arrived; counts it towards a pending removal.
    void Received(unsigned long long now);
    void Answer(int interfaceIndex, const unsigned char* report, int length, SimReportKind kind,
                unsigned long long now);
    void Reply(int interfaceIndex, const unsigned char* payload, size_t size, unsigned long long at);

    SimDeviceDescription m_description;
    int m_serial;
    SimDeviceState m_state;
    std::vector<SimReport> m_traffic;
    int m_firmwareVersion = 0x0101;
    unsigned int m_replyDelay = 0;
    unsigned int m_featureDelay = 0;
    bool m_noReply = false;
    int m_failWrites = 0;
    int m_failFeatures = 0;
    int m_removeAfter = -1;
    unsigned long long m_removedAt = ULLONG_MAX;
};

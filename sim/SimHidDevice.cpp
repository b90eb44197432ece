/*
 * Plays the device end of the simulated bus: it decodes the reports the host sent, makes up the
 * replies and keeps the log. Answer feeds a report into m_state and, where a reply is due, hands
 * it to Reply, which pads it to the interface's input length, passes it to the bus for delivery
 * and logs it. The public calls that read or change this state take the bus's lock. The private
 * ones take none themselves, so their caller must hold it. Removal is a clock time compared with
 * now, not a flag.
 */
#include "SimHidDevice.h"

#include "DeviceClock.h"
#include "DeviceFrames.h"
#include "HidDeviceManager.h"
#include "SimHidBus.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

// Each byte takes at most a space, two digits and the terminator, which fills digits exactly. The
// first byte gets no space, so 2B AA gives "2B AA".
std::string SimHex(const unsigned char* bytes, size_t count)
{
    std::string text;
    char digits[4];
    for (size_t i = 0; i < count; ++i) {
        snprintf(digits, sizeof(digits), i ? " %02X" : "%02X", bytes[i]);
        text += digits;
    }
    return text;
}

const char* SimReportKindName(SimReportKind kind)
{
    switch (kind) {
    case SimReportKind::Feature:
        return "feature";
    case SimReportKind::Output:
        return "output";
    case SimReportKind::Input:
        return "input";
    }
    return "?";
}

std::string SimReport::Hex(int count) const
{
    // Any negative count means the whole report, and a count past the end is cut to the report's
    // size.
    const size_t n = count < 0 ? bytes.size() : std::min(bytes.size(), static_cast<size_t>(count));
    return SimHex(bytes.data(), n);
}

std::string SimReport::Text() const
{
    return std::to_string(time) + " " + SimReportKindName(kind) + " " + std::to_string(Length()) +
           " " + Hex();
}

SimDeviceDescription MakeSimDeviceDescription(unsigned short vendorId, unsigned short productId, SimDeviceKind kind)
{
    SimDeviceDescription description;
    description.vendorId = vendorId;
    description.productId = productId;
    SimInterface pointer;
    pointer.interfaceNumber = 0;
    pointer.usagePage = 0x01;
    pointer.usage = kind == SimDeviceKind::Mouse ? 0x02 : 0x06;
    pointer.inputReportLength = 9;
    pointer.outputReportLength = kind == SimDeviceKind::Mouse ? 0 : 2;
    // Replaces the default {61}: with no lengths listed, this interface takes no feature report at
    // all.
    pointer.featureReportLengths = {};
    SimInterface command;
    command.interfaceNumber = 1;
    command.usagePage = HidDeviceManager::kCommandUsagePage;
    command.usage = HidDeviceManager::kCommandUsage;
    // A mouse keeps the default of 61 alone.
    if (kind == SimDeviceKind::Keyboard)
        command.featureReportLengths = {61, 64};
    SimInterface vendor;
    vendor.interfaceNumber = 2;
    vendor.usagePage = HidDeviceManager::kCommandUsagePage;
    // Same usage page as the command interface, so only the usage tells the two apart.
    vendor.usage = 0x0105;
    description.interfaces = {pointer, command, vendor};
    return description;
}

SimHidDevice::SimHidDevice(SimDeviceDescription description, int serial) : m_description(std::move(description)), m_serial(serial)
{
    for (size_t i = 0; i < m_description.interfaces.size(); ++i) {
        SimInterface& iface = m_description.interfaces[i];
        // A path given in the description is kept as it is; only empty ones are filled in.
        if (!iface.path.empty())
            continue;
        char path[160];
        char mi[16] = "";
        if (iface.interfaceNumber >= 0)
            snprintf(mi, sizeof(mi), "&mi_%02x", iface.interfaceNumber);
        // The serial keeps two devices with the same ids apart, and the index does so for
        // interfaces without a number. Ids 1A2C and 7002, serial 1, interface 1 at index 1 give
        // "vid_1a2c&pid_7002&mi_01#8&1001&0&0001".
        snprintf(path, sizeof(path),
                 "\\\\?\\hid#vid_%04x&pid_%04x%s#8&%x&0&%04zx#{4d1e55b2-f16f-11cf-88cb-001111000030}",
                 m_description.vendorId, m_description.productId, mi, 0x1000 + m_serial, i);
        iface.path = path;
    }
}

std::string SimHidDevice::Path(int interfaceIndex) const
{
    if (interfaceIndex < 0 || interfaceIndex >= static_cast<int>(m_description.interfaces.size()))
        return {};
    return m_description.interfaces[static_cast<size_t>(interfaceIndex)].path;
}

int SimHidDevice::CommandInterface() const
{
    for (size_t i = 0; i < m_description.interfaces.size(); ++i) {
        const SimInterface& iface = m_description.interfaces[i];
        if (iface.usagePage == HidDeviceManager::kCommandUsagePage &&
            iface.usage == HidDeviceManager::kCommandUsage)
            return static_cast<int>(i);
    }
    return -1;
}

SimDeviceState SimHidDevice::State() const
{
    // The mutex is recursive, so a traffic listener, which already runs under this lock, can call
    // these getters too. The caller gets a copy that later reports do not change.
    std::lock_guard<std::recursive_mutex> guard(SimHidBus::Instance().m_lock);
    return m_state;
}

std::vector<SimReport> SimHidDevice::Traffic() const
{
    std::lock_guard<std::recursive_mutex> guard(SimHidBus::Instance().m_lock);
    return m_traffic;
}

std::vector<SimReport> SimHidDevice::Traffic(SimReportKind kind) const
{
    std::lock_guard<std::recursive_mutex> guard(SimHidBus::Instance().m_lock);
    std::vector<SimReport> reports;
    for (const SimReport& r : m_traffic) {
        if (r.kind == kind)
            reports.push_back(r);
    }
    return reports;
}

void SimHidDevice::ClearTraffic()
{
    std::lock_guard<std::recursive_mutex> guard(SimHidBus::Instance().m_lock);
    // Only the log is emptied; the decoded state stays.
    m_traffic.clear();
}

void SimHidDevice::SetFirmwareVersion(int version)
{
    std::lock_guard<std::recursive_mutex> guard(SimHidBus::Instance().m_lock);
    m_firmwareVersion = version;
}

void SimHidDevice::SetReplyDelay(unsigned int ms)
{
    std::lock_guard<std::recursive_mutex> guard(SimHidBus::Instance().m_lock);
    // Read when a reply is made, so replies already on their way keep their time.
    m_replyDelay = ms;
}

void SimHidDevice::SetFeatureDelay(unsigned int ms)
{
    std::lock_guard<std::recursive_mutex> guard(SimHidBus::Instance().m_lock);
    m_featureDelay = ms;
}

void SimHidDevice::SetNoReply(bool noReply)
{
    std::lock_guard<std::recursive_mutex> guard(SimHidBus::Instance().m_lock);
    m_noReply = noReply;
}

void SimHidDevice::FailNextWrites(int count)
{
    std::lock_guard<std::recursive_mutex> guard(SimHidBus::Instance().m_lock);
    m_failWrites = count;
}

void SimHidDevice::FailNextFeatureReports(int count)
{
    std::lock_guard<std::recursive_mutex> guard(SimHidBus::Instance().m_lock);
    m_failFeatures = count;
}

void SimHidDevice::RemoveAfterReports(int count)
{
    std::lock_guard<std::recursive_mutex> guard(SimHidBus::Instance().m_lock);
    if (count <= 0)
        m_removedAt = std::min(m_removedAt, DeviceTickCount());
    else
        m_removeAfter = count;
}

void SimHidDevice::RemoveAt(unsigned long long time)
{
    std::lock_guard<std::recursive_mutex> guard(SimHidBus::Instance().m_lock);
    // Overwrites the removal time outright, without the minimum taken elsewhere.
    m_removedAt = time;
}

void SimHidDevice::Remove()
{
    RemoveAfterReports(0);
}

bool SimHidDevice::IsRemoved() const
{
    std::lock_guard<std::recursive_mutex> guard(SimHidBus::Instance().m_lock);
    return RemovedAt(DeviceTickCount());
}

void SimHidDevice::SendInputReport(const std::vector<unsigned char>& payload, unsigned int delayMs,
                                   int interfaceIndex)
{
    std::lock_guard<std::recursive_mutex> guard(SimHidBus::Instance().m_lock);
    if (interfaceIndex < 0)
        interfaceIndex = CommandInterface();
    // Goes straight to Reply, so neither SetNoReply nor SetReplyDelay affects it. Without a
    // command interface the index stays -1 and Reply drops the report.
    Reply(interfaceIndex, payload.data(), payload.size(), DeviceTickCount() + delayMs);
}

void SimHidDevice::Log(SimReport report)
{
    // The listener hears of reports in the order of the calls, before the insertion below moves
    // the report away.
    SimHidBus::Instance().NotifyTraffic(*this, report);
    // Late input reports keep the log in time order.
    auto at = std::upper_bound(m_traffic.begin(), m_traffic.end(), report.time,
                               [](unsigned long long t, const SimReport& r) { return t < r.time; });
    m_traffic.insert(at, std::move(report));
}

void SimHidDevice::Received(unsigned long long now)
{
    // A count of 2 falls to 1 on the first report and to 0 on the second, which sets the removal
    // to now. RemovedAt includes that very instant, so an Answer given the same time sends
    // nothing. At -1 no removal is pending and nothing is counted.
    if (m_removeAfter > 0 && --m_removeAfter == 0) {
        m_removeAfter = -1;
        m_removedAt = std::min(m_removedAt, now);
    }
}

void SimHidDevice::Answer(int interfaceIndex, const unsigned char* report, int length,
                          SimReportKind kind, unsigned long long now)
{
    if (kind == SimReportKind::Output) {
        // Byte 0 is the report id, so the request starts at byte 1. Version 0x0105 is sent back as
        // the bytes 01 and 05. The request never reaches m_state, even when the reply is withheld.
        if (length >= 3 && report[1] == kFirmwareVersionRequest[0] &&
            report[2] == kFirmwareVersionRequest[1]) {
            const unsigned char reply[] = {kFirmwareVersionRequest[0],
                                           static_cast<unsigned char>((m_firmwareVersion >> 8) & 0xFF),
                                           static_cast<unsigned char>(m_firmwareVersion & 0xFF)};
            if (!m_noReply && !RemovedAt(now))
                Reply(interfaceIndex, reply, sizeof(reply), now + m_replyDelay);
            return;
        }
        m_state.ApplyOutputReport(report, length);
        return;
    }

    // Applied before the reply is decided, so a silent device still takes the command.
    m_state.ApplyFeatureReport(report, length);
    const bool answered =
        length >= 6 && memcmp(report, kMouseCommandHeader, sizeof(kMouseCommandHeader)) == 0 &&
        (report[5] == kMouseReportRate || report[5] == kMouseAntiShake ||
         report[5] == kMouseMacroData || report[5] == kMouseKeyFunction);
    if (answered && !m_noReply && !RemovedAt(now))
        Reply(interfaceIndex, report, static_cast<size_t>(length), now + m_replyDelay);
}

void SimHidDevice::Reply(int interfaceIndex, const unsigned char* payload, size_t size,
                         unsigned long long at)
{
    if (interfaceIndex < 0 || interfaceIndex >= static_cast<int>(m_description.interfaces.size()))
        return;
    const unsigned int length = m_description.interfaces[static_cast<size_t>(interfaceIndex)].inputReportLength;
    // Without room for even the report id nothing is delivered or logged, and the length - 1 below
    // cannot wrap around.
    if (length == 0)
        return;
    SimReport report;
    report.time = at;
    report.kind = SimReportKind::Input;
    report.interfaceIndex = interfaceIndex;
    report.bytes.assign(length, 0);  // report id 0, then the payload
    // A payload too long for the interface is cut: a length of 9 carries 8 bytes.
    memcpy(report.bytes.data() + 1, payload, std::min<size_t>(size, length - 1));
    SimHidBus::Instance().Deliver(this, interfaceIndex, report.bytes, at);
    // Logged at once, even when its time is still to come and whether or not a handle is open. It
    // comes after the delivery because it gives the bytes away.
    Log(std::move(report));
}

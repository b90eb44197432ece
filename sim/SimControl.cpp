/*
 * Turns command lines into calls on simulated devices and tells the hooks what happened. Execute
 * first reports pending removals, parses the ids, then handles attach and firmware, which need no
 * live device, before the commands that do. The list of plugged devices remembers which removals
 * were told, so that each is announced once, and the firmware map outlives the devices it was set
 * for.
 */
#include "SimControl.h"

#include "SimHidBus.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace {

bool ParseNumber(const std::string& text, int base, unsigned long& value)
{
    // strtoul answers 0 for empty text with end on the terminator, which would pass as a number,
    // so it is refused first. The end check below demands that the whole text was used: "12x"
    // stops at x and fails.
    if (text.empty())
        return false;
    char* end = nullptr;
    value = std::strtoul(text.c_str(), &end, base);
    return *end == 0;
}

} // namespace

std::string SimIdText(unsigned short vid, unsigned short pid)
{
    char text[16];
    snprintf(text, sizeof(text), "%04X:%04X", vid, pid);
    return text;
}

SimControl::SimControl(Hooks hooks) : m_hooks(std::move(hooks)) {}

bool SimControl::Execute(const std::string& line)
{
    // A fault's unplug is told before anything that comes after it.
    AnnounceRemovals();
    std::istringstream words(line);
    std::string command, vidText, pidText, argument;
    // Missing words leave their strings empty, so a blank line or one without ids fails in
    // ParseNumber below.
    words >> command >> vidText >> pidText >> argument;
    unsigned long vidValue = 0, pidValue = 0;
    if (!ParseNumber(vidText, 16, vidValue) || !ParseNumber(pidText, 16, pidValue) || vidValue > 0xFFFF ||
        pidValue > 0xFFFF)
        return false;
    const auto vid = static_cast<unsigned short>(vidValue);
    const auto pid = static_cast<unsigned short>(pidValue);

    if (command == "attach") {
        // Commands address a device by its ids alone, so a second live one with the same pair is
        // refused. After a removal the pair is free again.
        if (Live(vid, pid))
            return false;
        Attach(vid, pid, argument == "keyboard" ? SimDeviceKind::Keyboard : SimDeviceKind::Mouse);
        return true;
    }
    unsigned long number = 0;
    if (command == "firmware") {
        if (!ParseNumber(argument, 16, number))
            return false;
        // Stored before looking for a device, so the version can be set ahead of the first attach;
        // Attach reads it from here.
        m_firmware[{vid, pid}] = static_cast<int>(number);
        if (SimHidDevice* device = Live(vid, pid))
            device->SetFirmwareVersion(static_cast<int>(number));
        if (m_hooks.log)
            m_hooks.log(SimIdText(vid, pid) + " firmware " + std::to_string(number));
        return true;
    }

    SimHidDevice* device = Live(vid, pid);
    if (!device)
        return false;
    if (command == "detach") {
        device->Remove();
        Removed(*device);
        return true;
    }
    if (command == "noreply") {
        if (argument != "on" && argument != "off")
            return false;
        device->SetNoReply(argument == "on");
    } else if (command == "delay" || command == "failwrites" || command == "failfeatures" ||
               command == "unplug-after") {
        // The upper limit also keeps the casts to int below in range.
        if (!ParseNumber(argument, 10, number) || number > 600000)
            return false;
        if (command == "delay")
            device->SetReplyDelay(static_cast<unsigned int>(number));
        else if (command == "failwrites")
            device->FailNextWrites(static_cast<int>(number));
        else if (command == "failfeatures")
            device->FailNextFeatureReports(static_cast<int>(number));
        else if (number == 0)
            return false;  // "after no report" is a detach
        else
            device->RemoveAfterReports(static_cast<int>(number));
        // The log gets the parsed number, so "007" appears as "7".
        argument = std::to_string(number);
    } else {
        return false;
    }
    Log(*device, command + " " + argument);
    return true;
}

void SimControl::Attach(unsigned short vid, unsigned short pid, SimDeviceKind kind)
{
    SimHidDevice& device = SimHidBus::Instance().AddDevice(MakeSimDeviceDescription(vid, pid, kind));
    // A version set by command wins over the default hook; with neither, the device keeps the one
    // it was built with. This comes before the announcement, so that a program reacting to the
    // arrival already finds the right version.
    const auto firmware = m_firmware.find({vid, pid});
    if (firmware != m_firmware.end())
        device.SetFirmwareVersion(firmware->second);
    else if (m_hooks.defaultFirmware)
        device.SetFirmwareVersion(m_hooks.defaultFirmware(vid, pid));
    // The bus owns the device. SimHidBus::Reset destroys it, so this object must not be used with
    // devices from before a reset.
    m_devices.push_back({&device, false});
    Log(device, "attach");
    if (m_hooks.announce)
        m_hooks.announce(device, true);
}

bool SimControl::AnnounceRemovals()
{
    bool any = false;
    for (Plugged& plugged : m_devices) {
        if (!plugged.announcedGone && plugged.device->IsRemoved()) {
            Removed(*plugged.device);
            any = true;
        }
    }
    return any;
}

void SimControl::Removed(SimHidDevice& device)
{
    // Marked before the hooks run, so that the next AnnounceRemovals passes over a device that the
    // detach command has already told.
    for (Plugged& plugged : m_devices) {
        if (plugged.device == &device)
            plugged.announcedGone = true;
    }
    Log(device, "detach");
    if (m_hooks.announce)
        m_hooks.announce(device, false);
}

SimHidDevice* SimControl::Live(unsigned short vid, unsigned short pid) const
{
    for (const Plugged& plugged : m_devices) {
        const SimDeviceDescription& description = plugged.device->Description();
        // Removed devices stay in the list, so an earlier plugging with the same ids has to be
        // skipped here.
        if (description.vendorId == vid && description.productId == pid && !plugged.device->IsRemoved())
            return plugged.device;
    }
    return nullptr;
}

void SimControl::Log(const SimHidDevice& device, const std::string& what) const
{
    if (m_hooks.log)
        m_hooks.log(SimIdText(device.Description().vendorId, device.Description().productId) + " " + what);
}

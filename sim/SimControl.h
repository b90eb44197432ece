#pragma once
// The commands of the simulation's control channel (SimProgram.cpp reads them
// from its control file), carried out on the simulated HID bus: simulated
// devices plugged in and out, their firmware version, and their faults
// switched on and off while the program runs. One text line is one command;
// ids are hexadecimal:
//
//   attach <vid> <pid> [mouse|keyboard]   plug a simulated device in
//   detach <vid> <pid>                    unplug it
//   firmware <vid> <pid> <version>        the firmware version (hex) it reports,
//                                         from now on and at its next attach
//   noreply <vid> <pid> on|off            it answers nothing / answers again
//   delay <vid> <pid> <ms>                its answers come this late (0: at once)
//   failwrites <vid> <pid> <count>        its next count output writes fail
//   failfeatures <vid> <pid> <count>      its next count feature reports fail
//   unplug-after <vid> <pid> <count>      it is unplugged once it has taken
//                                         count more reports: in the middle
//                                         of the job that sends them
//
// A fault holds for the device as it is plugged in now: a new attach brings a
// sound device. Commands that name no plugged device change nothing.
//
// Whatever a command did is told to the hooks: the announcement to the
// program (arrival, removal) and a log line "<VVVV:PPPP> <what>", where what
// is the command without its ids ("attach", "noreply on", "delay 300", ...)
// and "detach" for every removal, a fault's unplug included.

#include "SimHidDevice.h"

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

// "VVVV:PPPP", as the traffic log names a device.
std::string SimIdText(unsigned short vid, unsigned short pid);

class SimControl {
public:
    struct Hooks {
        // The version a device reports when no firmware command named one.
        std::function<int(unsigned short vid, unsigned short pid)> defaultFirmware;
        std::function<void(const SimHidDevice& device, bool arrived)> announce;
        std::function<void(const std::string& line)> log;
    };

    explicit SimControl(Hooks hooks);

    // False for a line that is no command or that names no plugged device.
    bool Execute(const std::string& line);
    // Announces and logs the devices that a fault unplugged since the last
    // call; true when there were any.
    bool AnnounceRemovals();
    // The plugged device with these ids, or null.
    SimHidDevice* Live(unsigned short vid, unsigned short pid) const;

private:
    void Attach(unsigned short vid, unsigned short pid, SimDeviceKind kind);
    void Removed(SimHidDevice& device);
    void Log(const SimHidDevice& device, const std::string& what) const;

    Hooks m_hooks;
    // Every device plugged in since the start; the removed ones stay, marked.
    struct Plugged {
        SimHidDevice* device;
        bool announcedGone;
    };
    std::vector<Plugged> m_devices;
    std::map<std::pair<unsigned short, unsigned short>, int> m_firmware;
};

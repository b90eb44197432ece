// The simulation build's side of Pelkor-sim.exe: simulated devices come and go
// while the program runs, as a test or a user without the device asks.
//
// Control channel: a text file that the program polls (PELKOR_SIM_CONTROL, or
// sim-control.txt in the program folder); each line appended to it is one
// command, read once: the commands of SimControl.h,
//
//   attach <vid> <pid> [mouse|keyboard]   plug a simulated device in (hex ids)
//   detach <vid> <pid>                    unplug it
//   firmware <vid> <pid> <version>        the firmware version (hex) it reports
//   noreply <vid> <pid> on|off            it answers nothing / answers again
//   delay <vid> <pid> <ms>                its answers come this late
//   failwrites <vid> <pid> <count>        its next count output writes fail
//   failfeatures <vid> <pid> <count>      its next count feature reports fail
//   unplug-after <vid> <pid> <count>      unplugged after count more reports
//
// A device reports by default the firmware version that its layout file names
// (its digits read as hexadecimal, as the device spells it), so it is up to
// date; `firmware` makes it older or newer.
//
// A plugged device is announced to the main window as the system announces a
// device interface (WM_DEVICECHANGE with the interface's path), once per
// interface; an unplugged one likewise, a fault's unplug as soon as the
// report that ended it has gone.
//
// Traffic log: a text file (PELKOR_SIM_TRAFFIC, or sim-traffic.log in the
// program folder) with one line per report that crossed between the program
// and a simulated device, and one per command carried out:
//
//   <ms> <VVVV:PPPP> <feature|output|input> <length> <hex bytes> window=<on|off> wait=<0|1>
//   <ms> <VVVV:PPPP> attach|detach|firmware <version>|noreply on|...
//
// (a command line without its ids; "detach" also when a fault unplugged it)
//
// where window says whether the main window took input when the report went
// and wait whether a wait dialog was shown. Times are milliseconds since the
// program started.
//
// Linked into Pelkor-sim.exe only, as an object of the executable: its global
// object starts the channel's thread before the program's entry runs.

#include <windows.h>
#include <dbt.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "AppFolders.h"
#include "DeviceLayoutFile.h"
#include "DeviceListFile.h"
#include "FilterDriverSim.h"
#include "Product.h"
#include "SimControl.h"
#include "SimHidBus.h"
#include "VirtualHidSim.h"

namespace {

// The control file is read again when its folder reports a change, and at
// the latest after this long.
constexpr DWORD kPollMs = 1000;
// How long an announcement waits for the window to take it.
constexpr UINT kAnnounceTimeoutMs = 5000;

std::wstring SettingOr(const wchar_t* variable, const wchar_t* file)
{
    wchar_t value[MAX_PATH] = {};
    const DWORD length = GetEnvironmentVariableW(variable, value, MAX_PATH);
    if (length > 0 && length < MAX_PATH)
        return value;
    return std::wstring(GetAppDirectory().GetString()) + file;
}

class SimProgram
{
public:
    SimProgram()
        : m_start(GetTickCount64()),
          m_controlPath(SettingOr(L"PELKOR_SIM_CONTROL", L"sim-control.txt")),
          m_logPath(SettingOr(L"PELKOR_SIM_TRAFFIC", L"sim-traffic.log")),
          m_removal(CreateEventW(nullptr, FALSE, FALSE, nullptr)),
          m_control({&SimProgram::LayoutFirmware,
                     [this](const SimHidDevice& device, bool arrived) {
                         Announce(device, arrived ? DBT_DEVICEARRIVAL : DBT_DEVICEREMOVECOMPLETE);
                     },
                     [this](const std::string& line) { Write(line); }})
    {
        // The stand-ins outside the device: the key-monitor driver is present
        // and the virtual HID device is listed, as on a machine with the
        // product installed.
        FilterDriverSim::Reset(true);
        VirtualHidSim::Reset();
        VirtualHidSim::AddDevice({});

        m_log = CreateFileW(m_logPath.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        SimHidBus::Instance().SetTrafficListener(
            [this](const SimHidDevice& device, const SimReport& report) {
                LogReport(device, report);
                // A fault unplugged it with this report: the channel's thread
                // tells the window, outside the bus's lock.
                if (device.IsRemoved())
                    SetEvent(m_removal);
            });
        CloseHandle(CreateThread(nullptr, 0, &SimProgram::ThreadProc, this, 0, nullptr));
    }

    SimProgram(const SimProgram&) = delete;
    SimProgram& operator=(const SimProgram&) = delete;

private:
    static DWORD WINAPI ThreadProc(void* self)
    {
        static_cast<SimProgram*>(self)->Poll();
        return 0;
    }

    // Carries out the control file's commands as they are appended: at once,
    // then whenever its folder reports a change.
    void Poll()
    {
        std::string pending;
        unsigned long long offset = 0;
        const std::wstring folder = m_controlPath.substr(0, m_controlPath.find_last_of(L"\\/") + 1);
        HANDLE change = FindFirstChangeNotificationW(folder.c_str(), FALSE,
                                                     FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_LAST_WRITE |
                                                         FILE_NOTIFY_CHANGE_FILE_NAME);
        for (;;) {
            ReadCommands(offset, pending);
            m_control.AnnounceRemovals();
            if (change != INVALID_HANDLE_VALUE) {
                const HANDLE events[] = {change, m_removal};
                if (WaitForMultipleObjects(2, events, FALSE, kPollMs) == WAIT_OBJECT_0)
                    FindNextChangeNotification(change);
            } else {
                WaitForSingleObject(m_removal, kPollMs);
            }
        }
    }

    // Carries out the complete lines appended since `offset`.
    void ReadCommands(unsigned long long& offset, std::string& pending)
    {
        // Most wakes find nothing new (the timeout, the traffic log beside
        // it): the file's size alone says so, without opening it.
        WIN32_FILE_ATTRIBUTE_DATA attributes = {};
        if (!GetFileAttributesExW(m_controlPath.c_str(), GetFileExInfoStandard, &attributes))
            return;
        const unsigned long long length =
            (static_cast<unsigned long long>(attributes.nFileSizeHigh) << 32) | attributes.nFileSizeLow;
        if (length == offset)
            return;
        HANDLE file = CreateFileW(m_controlPath.c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return;
        LARGE_INTEGER size = {};
        GetFileSizeEx(file, &size);
        if (static_cast<unsigned long long>(size.QuadPart) < offset)
            offset = 0;  // written anew
        LARGE_INTEGER at = {};
        at.QuadPart = static_cast<LONGLONG>(offset);
        SetFilePointerEx(file, at, nullptr, FILE_BEGIN);
        char buffer[4096];
        DWORD read = 0;
        while (ReadFile(file, buffer, sizeof(buffer), &read, nullptr) && read > 0) {
            offset += read;
            pending.append(buffer, read);
        }
        CloseHandle(file);
        size_t end;
        while ((end = pending.find('\n')) != std::string::npos) {
            m_control.Execute(pending.substr(0, end));
            pending.erase(0, end + 1);
        }
    }

    // The firmware version that the device's layout file names, in the
    // device's spelling; 0x0101 for a device the files do not know.
    static int LayoutFirmware(unsigned short vid, unsigned short pid)
    {
        const CString folder = GetAppDirectory();
        DeviceListFile devices;
        ReadDeviceListFile(folder + L"config.xml", devices);
        for (const DeviceInfo& info : devices.devices) {
            if (info.vid != vid || info.pid != pid || info.layout_file.IsEmpty())
                continue;
            DeviceLayout layout;
            ReadDeviceLayoutFile(folder + L"layouts\\" + info.layout_file + L".xml", info.type > 600, layout);
            if (!layout.firmwareVersion.IsEmpty())
                return static_cast<int>(wcstol(layout.firmwareVersion, nullptr, 16));
        }
        return 0x0101;
    }

    // The main window of this process, once it exists.
    HWND MainWindow()
    {
        HWND window = FindWindowWithProperty(GetProductName());
        DWORD process = 0;
        if (window)
            GetWindowThreadProcessId(window, &process);
        return process == GetCurrentProcessId() ? window : nullptr;
    }

    // Before the window exists there is nobody to tell: its first scan
    // finds what is plugged in.
    void Announce(const SimHidDevice& device, WPARAM event)
    {
        HWND window = MainWindow();
        if (!window)
            return;
        for (const SimInterface& iface : device.Description().interfaces) {
            std::vector<BYTE> storage(sizeof(DEV_BROADCAST_DEVICEINTERFACE_W) + iface.path.size() * sizeof(wchar_t));
            auto* broadcast = reinterpret_cast<DEV_BROADCAST_DEVICEINTERFACE_W*>(storage.data());
            broadcast->dbcc_size = static_cast<DWORD>(storage.size());
            broadcast->dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
            for (size_t i = 0; i < iface.path.size(); ++i)
                broadcast->dbcc_name[i] = static_cast<wchar_t>(iface.path[i]);
            broadcast->dbcc_name[iface.path.size()] = 0;
            DWORD_PTR result = 0;
            SendMessageTimeoutW(window, WM_DEVICECHANGE, event, reinterpret_cast<LPARAM>(broadcast), SMTO_NORMAL,
                                kAnnounceTimeoutMs, &result);
        }
    }

    void LogReport(const SimHidDevice& device, const SimReport& report)
    {
        HWND window = MainWindow();
        HWND wait = FindWindowW(L"MWindow", L"WaitDlg");
        const bool waitShown = wait && IsWindowVisible(wait);
        const SimDeviceDescription& description = device.Description();
        Write(SimIdText(description.vendorId, description.productId) + " " + SimReportKindName(report.kind) + " " +
              std::to_string(report.Length()) + " " + report.Hex() + " window=" +
              (window && IsWindowEnabled(window) ? "on" : "off") + " wait=" + (waitShown ? "1" : "0"));
    }

    void Write(const std::string& text)
    {
        std::lock_guard<std::mutex> guard(m_logLock);
        const std::string line = std::to_string(GetTickCount64() - m_start) + " " + text + "\n";
        DWORD written = 0;
        WriteFile(m_log, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    }

    const unsigned long long m_start;
    const std::wstring m_controlPath;
    const std::wstring m_logPath;
    HANDLE m_log = INVALID_HANDLE_VALUE;
    std::mutex m_logLock;
    const HANDLE m_removal;
    // Touched by the channel's thread only.
    SimControl m_control;
};

// Started before the program's entry and kept for the process's life.
SimProgram* const g_program = new SimProgram;

} // namespace

#pragma once
// Fixtures of the main window's device tests: config.xml's devices given to
// the window, the window's device list, layout files of the test's own beside
// the test program (the window reads layouts\<name>.xml of the program
// folder), simulated devices on an empty bus with the virtual clock, and the
// settings database's folder in a temporary folder.

#include <windows.h>

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "AppFolders.h"
#include "CDeviceCtrl.h"
#include "DeviceDataDB.h"
#include "HidDeviceManager.h"
#include "KeyboardDlg.h"
#include "SimHidBus.h"
#include "WaitFor.h"
#include "window/PumpMessages.h"
#include "storage/TempFolder.h"

// A layout file layouts\<Name()>.xml in the program folder, removed again.
class TestLayoutFile
{
public:
    explicit TestLayoutFile(const char* text)
    {
        static std::atomic<int> counter{0};
        m_name.Format(L"pelkor_test_%lu_%d", GetCurrentProcessId(), counter++);
        const CString folder = GetAppDirectory() + L"layouts";
        CreateDirectoryW(folder, nullptr);
        m_path = folder + L"\\" + m_name + L".xml";
        HANDLE file = CreateFileW(m_path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        const std::string bytes = std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n") + text;
        DWORD written = 0;
        WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        CloseHandle(file);
    }
    ~TestLayoutFile() { DeleteFileW(m_path); }
    TestLayoutFile(const TestLayoutFile&) = delete;
    TestLayoutFile& operator=(const TestLayoutFile&) = delete;

    const CString& Name() const { return m_name; }

private:
    CString m_name;
    CString m_path;
};

// A mouse layout: firmware version `firmware`, three light modes, the
// brightness maximum given, five buttons.
inline std::string MouseLayoutText(const char* firmware, int brightnessMax = 4)
{
    return std::string(R"(<device.info><function value="0"/><firmware url="u" file="M_Update.exe" version=")") +
           firmware + R"("/><light default_mode="4" default_brightness="3" default_speed="2" brightness_max=")" +
           std::to_string(brightnessMax) + R"(" speed_max="4">
        <info name="409" mode="1" attribute="0"/><info name="400" mode="2" attribute="33"/>
        <info name="401" mode="3" attribute="67"/></light>
      <mouse_image file_name="m.png"/>
      <mouse_key>
        <key name="860" key_value="208" direction="0" rect="90#162#58" func_desc="820" func_type="5" func_value="208"/>
        <key name="861" key_value="209" direction="1" rect="238#310#50" func_desc="821" func_type="5" func_value="209"/>
        <key name="862" key_value="210" direction="1" rect="200#310#90" func_desc="822" func_type="5" func_value="210"/>
        <key name="863" key_value="211" direction="0" rect="90#115#182" func_desc="823" func_type="5" func_value="211"/>
        <key name="864" key_value="212" direction="0" rect="90#115#226" func_desc="824" func_type="5" func_value="212"/>
      </mouse_key></device.info>)";
}

inline std::string KeyboardLayoutText(const char* firmware)
{
    return std::string(R"(<device.info><function value="127"/><firmware url="k" file="K_Update.exe" version=")") +
           firmware + R"("/><light default_mode="3"><info name="400" mode="1" attribute="1"/></light>
      <Keyboard xpos="362" ypos="130" width="818" height="277" image="k.png"><KeyItems>
        <key code="29" name="Esc" desc="Escape" rect="19#40#34#34"/><key code="3A" name="F1" desc="F1" rect="97#40#34#34"/>
      </KeyItems></Keyboard></device.info>)";
}

// The window with its device list, configured devices and a settings folder
// of its own; an empty bus and the virtual clock, again at the end. Without
// `makeList` the device list is the one the window's frame makes.
class MainWindowDevices
{
public:
    explicit MainWindowDevices(bool makeList = true) : m_data(L"db")
    {
        dlg.m_dataFolder = m_data.Path();
        if (makeList)
            dlg.m_deviceList =
                static_cast<CDeviceCtrl*>(dlg.CreateControl(L"CDeviceCtrl", 54, CRect(), nullptr, FALSE, TRUE));
        HidDeviceManager* manager = GetHidDeviceManager();
        manager->SetReady(true);
        manager->CloseAll();
    }
    ~MainWindowDevices()
    {
        GetHidDeviceManager()->CloseAll();
        GetDeviceDataDB()->Close();
    }
    MainWindowDevices(const MainWindowDevices&) = delete;
    MainWindowDevices& operator=(const MainWindowDevices&) = delete;

    // A configured device, as config.xml's reader gives it to the window.
    void Configure(const wchar_t* name, int type, int vid, int pid, const CString& layout)
    {
        DeviceInfo device;
        device.name = name;
        device.type = type;
        device.vid = vid;
        device.pid = pid;
        device.layout_file = layout;
        device.id = MakeDeviceIdText(vid, pid);
        dlg.AddConfiguredDevice(device);
    }

    SimHidDevice& Plug(unsigned short vid, unsigned short pid, SimDeviceKind kind = SimDeviceKind::Mouse)
    {
        return SimHidBus::Instance().AddDevice(MakeSimDeviceDescription(vid, pid, kind));
    }

    std::vector<int> Jobs()
    {
        CritSectionGuard guard(&dlg.m_jobLock);
        return {dlg.m_jobs.begin(), dlg.m_jobs.end()};
    }

    void ClearJobs()
    {
        CritSectionGuard guard(&dlg.m_jobLock);
        dlg.m_jobs.clear();
    }

private:
    SimScope m_scope;
    TempFolder m_data;

public:
    KeyboardDlg dlg;
};

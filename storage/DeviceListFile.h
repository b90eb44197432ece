#pragma once

// The device list file, config.xml in the program folder: every supported
// device model (keyboards first, then mice) and the software's caption,
// version, web addresses and copyright text.
//
//   <config>
//     <device.info>
//       <keyboard name=".." type="150" vid="3A5C" pid="1150" layout_file="Q770_K1"/> ...
//       <mouse .../> ...
//     </device.info>
//     <software caption=".." version="..">
//       <website url=".."/> <store url=".."/> <upgrade url=".."/> <copyright info=".."/>
//     </software>
//   </config>
//
// Elements are looked up forward from the one found last at the same level,
// so they are read only in this order: a mouse entry placed before the last
// keyboard entry is not read; a missing child of software leaves its value
// unset and the later ones are still read. Numbers: type decimal,
// vid and pid hexadecimal (a leading 0x allowed); missing attributes read as
// empty text and 0.

#include <optional>
#include <vector>

#include "CString.h"

// One supported device.
struct DeviceInfo
{
    CString name;
    int type = 0;           // up to 600 keyboards, above mice
    int vid = 0;
    int pid = 0;
    CString layout_file;    // layouts\<layout_file>.xml; empty unless a plain file name
    CString text;           // not set by the reader
    CString id;             // "VID_%04X&PID_%04X", upper-case digits: matched in device paths
    int connected = 0;      // kept by the device scanning
    int deviceIndex = -1;   // position in the device manager's list, -1 when not present
    int value3 = 0;         // not used
};

// "VID_%04X&PID_%04X" of the ids.
CString MakeDeviceIdText(int vid, int pid);

struct DeviceListFile
{
    std::vector<DeviceInfo> devices;
    // Set when the file has a software element; its children's values only
    // when the child is there.
    bool hasSoftware = false;
    CString caption;
    CString version;
    std::optional<CString> website;
    std::optional<CString> store;
    std::optional<CString> upgrade;
    std::optional<CString> copyright;
};

// Reads the file; false (and an empty record) when it cannot be read or
// parsed or its root is not config.
bool ReadDeviceListFile(const wchar_t* path, DeviceListFile& file);

/*
 * Reads the device list in one forward pass: ReadDeviceListFile collects the keyboards, then the
 * mice, through ReadDevice, and then takes the software texts through ReadChild. Only an
 * unreadable file or a wrong root fails; absent sections just leave their defaults.
 */
#include "DeviceListFile.h"

#include <cwchar>
#include <cstdlib>

#include "PlainFileName.h"
#include "XmlDocument.h"

namespace {

DeviceInfo ReadDevice(const XmlDocument& xml)
{
    DeviceInfo device;
    device.name = xml.GetAttribute(L"name");
    device.type = _wtoi(xml.GetAttribute(L"type"));
    device.vid = static_cast<int>(std::wcstol(xml.GetAttribute(L"vid"), nullptr, 16));
    device.pid = static_cast<int>(std::wcstol(xml.GetAttribute(L"pid"), nullptr, 16));
    device.layout_file = PlainFileNameOrEmpty(xml.GetAttribute(L"layout_file"));
    // Built from the parsed numbers, not the attribute texts, so "3a5c" and "0x3A5C" give the same
    // id.
    device.id = MakeDeviceIdText(device.vid, device.pid);
    return device;
}

// The attribute of the next child of that name, when there is one.
std::optional<CString> ReadChild(XmlDocument& xml, const wchar_t* element, const wchar_t* attribute)
{
    // No value means the child is absent; a child without the attribute gives an empty text
    // instead.
    if (!xml.FindElement(element))
        return std::nullopt;
    return xml.GetAttribute(attribute);
}

} // namespace

CString MakeDeviceIdText(int vid, int pid)
{
    CString id;
    // Short ids are padded to four digits: 0x5C becomes "005C".
    id.Format(L"VID_%04X&PID_%04X", vid, pid);
    return id;
}

bool ReadDeviceListFile(const wchar_t* path, DeviceListFile& file)
{
    file = DeviceListFile();
    XmlDocument xml;
    if (!xml.Load(path) || !xml.FindElement(L"config"))
        return false;
    xml.EnterElement();
    if (xml.FindElement(L"device.info")) {
        xml.EnterElement();
        while (xml.FindElement(L"keyboard"))
            file.devices.push_back(ReadDevice(xml));
        while (xml.FindElement(L"mouse"))
            file.devices.push_back(ReadDevice(xml));
        // Software is a sibling of device.info, so the search for it must resume one level up.
        xml.LeaveElement();
    }
    if (xml.FindElement(L"software")) {
        file.hasSoftware = true;
        file.caption = xml.GetAttribute(L"caption");
        file.version = xml.GetAttribute(L"version");
        xml.EnterElement();
        file.website = ReadChild(xml, L"website", L"url");
        file.store = ReadChild(xml, L"store", L"url");
        file.upgrade = ReadChild(xml, L"upgrade", L"url");
        file.copyright = ReadChild(xml, L"copyright", L"info");
    }
    return true;
}

/*
 * Binds the virtual HID client's port to the configuration manager, hid.dll and file calls,
 * passing arguments and results through unchanged. A caller asks for the list size, fetches the
 * list, opens a path and then queries or writes to the handle.
 */
#include "VirtualHidPort.h"

#include <cfgmgr32.h>

void VirtualHidClassGuid(GUID* guid)
{
    HidD_GetHidGuid(guid);
}

DWORD VirtualHidInterfaceListSize(GUID* guid, ULONG* length)
{
    return CM_Get_Device_Interface_List_SizeW(length, guid, nullptr, CM_GET_DEVICE_INTERFACE_LIST_PRESENT);
}

DWORD VirtualHidInterfaceList(GUID* guid, wchar_t* buffer, ULONG length)
{
    // The list can grow after its size was asked for, in which case this returns a "buffer too
    // small" code.
    return CM_Get_Device_Interface_ListW(guid, nullptr, buffer, length, CM_GET_DEVICE_INTERFACE_LIST_PRESENT);
}

HANDLE VirtualHidOpen(const wchar_t* path, DWORD access, DWORD share, DWORD creation, DWORD flags)
{
    return CreateFileW(path, access, share, nullptr, creation, flags, nullptr);
}

BOOL VirtualHidAttributes(HANDLE device, HIDD_ATTRIBUTES* attributes)
{
    return HidD_GetAttributes(device, attributes);
}

BOOL VirtualHidPreparsedData(HANDLE device, PHIDP_PREPARSED_DATA* data)
{
    return HidD_GetPreparsedData(device, data);
}

NTSTATUS VirtualHidCaps(PHIDP_PREPARSED_DATA data, HIDP_CAPS* caps)
{
    return HidP_GetCaps(data, caps);
}

void VirtualHidFreePreparsedData(PHIDP_PREPARSED_DATA data)
{
    HidD_FreePreparsedData(data);
}

BOOL VirtualHidWrite(HANDLE device, const void* data, DWORD length, OVERLAPPED* overlapped)
{
    // The data and the OVERLAPPED must stay valid until the write has completed, even after a
    // cancel.
    return WriteFile(device, data, length, nullptr, overlapped);
}

BOOL VirtualHidCancel(HANDLE device, OVERLAPPED* overlapped)
{
    return CancelIoEx(device, overlapped);
}

BOOL VirtualHidResult(HANDLE device, OVERLAPPED* overlapped, DWORD* transferred)
{
    // While the write is still pending this returns FALSE with ERROR_IO_INCOMPLETE.
    return GetOverlappedResult(device, overlapped, transferred, FALSE);
}

BOOL VirtualHidClose(HANDLE device)
{
    return CloseHandle(device);
}

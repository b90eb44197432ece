#pragma once
// The operations the virtual HID device client needs of the system. The
// program links the Win32 versions (device/win32/VirtualHidPortWin32.cpp),
// the plain calls named beside each; tests link a stand-in device instead.

#include <windows.h>

// The HID headers declare their functions without C linkage.
extern "C" {
#include <hidsdi.h>
}

// HidD_GetHidGuid.
void VirtualHidClassGuid(GUID* guid);

// CM_Get_Device_Interface_List_SizeW / CM_Get_Device_Interface_ListW for the
// present interfaces of a class: a list of NUL-terminated paths ended by an
// empty one; lengths in characters. Results are CONFIGRET values (0 = success).
DWORD VirtualHidInterfaceListSize(GUID* guid, ULONG* length);
DWORD VirtualHidInterfaceList(GUID* guid, wchar_t* buffer, ULONG length);

// CreateFileW; INVALID_HANDLE_VALUE on failure.
HANDLE VirtualHidOpen(const wchar_t* path, DWORD access, DWORD share, DWORD creation, DWORD flags);

// HidD_GetAttributes, HidD_GetPreparsedData, HidP_GetCaps, HidD_FreePreparsedData.
BOOL VirtualHidAttributes(HANDLE device, HIDD_ATTRIBUTES* attributes);
BOOL VirtualHidPreparsedData(HANDLE device, PHIDP_PREPARSED_DATA* data);
NTSTATUS VirtualHidCaps(PHIDP_PREPARSED_DATA data, HIDP_CAPS* caps);
void VirtualHidFreePreparsedData(PHIDP_PREPARSED_DATA data);

// WriteFile on a handle opened for overlapped I/O: TRUE when the write is
// done at once; FALSE with ERROR_IO_PENDING while the device holds it, and
// `overlapped` carries an event that is signalled when it completes.
BOOL VirtualHidWrite(HANDLE device, const void* data, DWORD length, OVERLAPPED* overlapped);

// CancelIoEx of that write.
BOOL VirtualHidCancel(HANDLE device, OVERLAPPED* overlapped);

// GetOverlappedResult without waiting: the result of a completed write.
BOOL VirtualHidResult(HANDLE device, OVERLAPPED* overlapped, DWORD* transferred);

// CloseHandle.
BOOL VirtualHidClose(HANDLE device);

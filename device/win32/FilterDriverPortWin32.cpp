/*
 * Passes each filter driver operation straight to its Win32 call, leaving the error in
 * GetLastError.
 */
#include "FilterDriverPort.h"

HANDLE FilterDriverOpen(const wchar_t* path, DWORD access, DWORD share, DWORD creation, DWORD flags)
{
    return CreateFileW(path, access, share, nullptr, creation, flags, nullptr);
}

BOOL FilterDriverIoControl(HANDLE device, DWORD code, void* in, DWORD inLength, void* out, DWORD outLength,
                           OVERLAPPED* overlapped)
{
    // No byte count is returned here, so Win32 requires a non-null OVERLAPPED; FilterDriverResult
    // later delivers the count through it.
    return DeviceIoControl(device, code, in, inLength, out, outLength, nullptr, overlapped);
}

BOOL FilterDriverCancel(HANDLE device, OVERLAPPED* overlapped)
{
    return CancelIoEx(device, overlapped);
}

BOOL FilterDriverResult(HANDLE device, OVERLAPPED* overlapped, DWORD* transferred, BOOL wait)
{
    return GetOverlappedResult(device, overlapped, transferred, wait);
}

BOOL FilterDriverClose(HANDLE device)
{
    return CloseHandle(device);
}

#pragma once
// The few operations the key monitor needs of the key-monitor filter driver.
// The program links the Win32 versions (device/win32/FilterDriverPortWin32.cpp),
// which are the plain system calls named beside each; tests link a stand-in
// driver instead. Results and last-error values are those of the system calls.

#include <windows.h>

// CreateFileW. INVALID_HANDLE_VALUE when the device cannot be opened.
HANDLE FilterDriverOpen(const wchar_t* path, DWORD access, DWORD share, DWORD creation, DWORD flags);

// DeviceIoControl on a handle opened for overlapped I/O: FALSE with
// ERROR_IO_PENDING while the driver holds the request; `overlapped` carries
// an event that is signalled when the request completes.
BOOL FilterDriverIoControl(HANDLE device, DWORD code, void* in, DWORD inLength, void* out, DWORD outLength,
                           OVERLAPPED* overlapped);

// CancelIoEx: cancels the request of `overlapped`, or every request of the
// handle when it is null, whichever thread issued it.
BOOL FilterDriverCancel(HANDLE device, OVERLAPPED* overlapped);

// GetOverlappedResult: with `wait`, blocks until the request has completed
// (cancelled requests complete too), so its buffers may be released after.
BOOL FilterDriverResult(HANDLE device, OVERLAPPED* overlapped, DWORD* transferred, BOOL wait);

// CloseHandle.
BOOL FilterDriverClose(HANDLE device);

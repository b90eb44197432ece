/*
 * Carries requests to the filter driver and lets another thread break off the wait. Open gets
 * three handles on one path; Control uses the read-write one and waits on two events, the
 * request's own and the shared stop event. RequestStop leaves that stop event signalled, so
 * ClearStop has to run before Control can wait normally again. Close serves both reopening and
 * destruction.
 */
#include "HidUsbFilterDevice.h"

#include "FilterDriverPort.h"

namespace HidUsbFilter {

namespace {

const wchar_t kDevicePath[] = L"\\\\.\\quarnex";
const DWORD kAccess = GENERIC_READ | GENERIC_WRITE;  // 0xC0000000

HANDLE OpenOne(const wchar_t* path, DWORD access)
{
    return FilterDriverOpen(path, access, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING,
                            FILE_FLAG_OVERLAPPED | FILE_ATTRIBUTE_NORMAL);
}

// Takes the handle by reference and marks it invalid, so a second Close finds nothing to do.
void CloseOne(HANDLE& handle)
{
    if (handle == INVALID_HANDLE_VALUE)
        return;
    FilterDriverCancel(handle, nullptr);
    FilterDriverClose(handle);
    handle = INVALID_HANDLE_VALUE;
}

}  // namespace

FilterDevice::FilterDevice()
    : m_read(INVALID_HANDLE_VALUE),
      m_write(INVALID_HANDLE_VALUE),
      m_readWrite(INVALID_HANDLE_VALUE),
      m_readEvent(CreateEventW(nullptr, FALSE, FALSE, nullptr)),
      m_writeEvent(CreateEventW(nullptr, FALSE, FALSE, nullptr)),
      m_stopEvent(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      m_access(0)
{
}

FilterDevice::~FilterDevice()
{
    Close();
    for (HANDLE event : {m_readEvent, m_writeEvent, m_stopEvent}) {
        // CreateEventW reports failure with null, not with INVALID_HANDLE_VALUE.
        if (event)
            CloseHandle(event);
    }
    m_path.Empty();
}

void FilterDevice::Open()
{
    Close();
    m_path = kDevicePath;
    m_access = kAccess;
    m_read = OpenOne(m_path, GENERIC_READ);
    m_write = OpenOne(m_path, GENERIC_WRITE);
    m_readWrite = OpenOne(m_path, m_access);
}

void FilterDevice::Close()
{
    CloseOne(m_read);
    CloseOne(m_write);
    CloseOne(m_readWrite);
}

int FilterDevice::Control(DWORD code, void* in, DWORD inLength, void* out, DWORD outLength)
{
    if (m_readWrite == INVALID_HANDLE_VALUE || !m_stopEvent)
        return 0;
    OVERLAPPED overlapped = {};
    // Each request has its own event; manual reset, so the wait below does not use up the signal
    // before the result is fetched.
    overlapped.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!overlapped.hEvent)
        return 0;

    int result = 0;
    // The driver pends its requests; one that completes at once gives no result.
    if (!FilterDriverIoControl(m_readWrite, code, in, inLength, out, outLength, &overlapped) &&
        GetLastError() == ERROR_IO_PENDING) {
        HANDLE waits[2] = {overlapped.hEvent, m_stopEvent};
        DWORD transferred = 0;
        // Completion is index 0, so it wins when both are signalled.
        if (WaitForMultipleObjects(2, waits, FALSE, INFINITE) == WAIT_OBJECT_0) {
            // A completion that filled less than the output buffer carries no
            // whole answer.
            const BOOL completed = FilterDriverResult(m_readWrite, &overlapped, &transferred, TRUE);
            // For a next-key request outLength is 4, so 4 bytes give 1 and 3 bytes give 0; a table
            // request has outLength 0, so success alone is enough.
            result = completed && transferred >= outLength ? 1 : 0;
        } else {
            // The OVERLAPPED lives on this stack frame, so the cancelled request must finish
            // before the return. Its outcome is dropped: even a request that completed just before
            // the cancel gives 0.
            FilterDriverCancel(m_readWrite, &overlapped);
            FilterDriverResult(m_readWrite, &overlapped, &transferred, TRUE);
        }
    }
    CloseHandle(overlapped.hEvent);
    return result;
}

void FilterDevice::RequestStop()
{
    if (m_stopEvent)
        SetEvent(m_stopEvent);
    if (m_read != INVALID_HANDLE_VALUE) {
        SetEvent(m_readEvent);
        FilterDriverCancel(m_read, nullptr);
    }
    if (m_write != INVALID_HANDLE_VALUE) {
        SetEvent(m_writeEvent);
        FilterDriverCancel(m_write, nullptr);
    }
    if (m_readWrite != INVALID_HANDLE_VALUE)
        FilterDriverCancel(m_readWrite, nullptr);
}

void FilterDevice::ClearStop()
{
    if (m_stopEvent)
        ResetEvent(m_stopEvent);
}

}  // namespace HidUsbFilter

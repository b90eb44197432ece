// The HID access layer over SetupAPI and hid.dll, which is bound at run time.
#include "HidAccess.h"

#include <setupapi.h>
#include <hidsdi.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// HidP_GetCaps signals success with this value rather than 0, so its result is compared with it
// and not tested for zero.
constexpr NTSTATUS kHidSuccess = 0x110000;

using GetAttributesFn = BOOLEAN(__stdcall*)(HANDLE, PHIDD_ATTRIBUTES);
using GetStringFn = BOOLEAN(__stdcall*)(HANDLE, PVOID, ULONG);
using SetFeatureFn = BOOLEAN(__stdcall*)(HANDLE, PVOID, ULONG);
using GetFeatureFn = BOOLEAN(__stdcall*)(HANDLE, PVOID, ULONG);
using GetIndexedStringFn = BOOLEAN(__stdcall*)(HANDLE, ULONG, PVOID, ULONG);
using GetPreparsedDataFn = BOOLEAN(__stdcall*)(HANDLE, PHIDP_PREPARSED_DATA*);
using FreePreparsedDataFn = BOOLEAN(__stdcall*)(PHIDP_PREPARSED_DATA);
using GetCapsFn = NTSTATUS(__stdcall*)(PHIDP_PREPARSED_DATA, PHIDP_CAPS);

// Process-wide binding; written without a lock, first on the UI thread
// before the worker sends anything.
bool g_loaded = false;
// Owns the reference to hid.dll. The function pointers below are valid only while it is held.
HMODULE g_module = nullptr;
GetAttributesFn g_getAttributes = nullptr;
GetStringFn g_getSerialNumberString = nullptr;
GetStringFn g_getManufacturerString = nullptr;
GetStringFn g_getProductString = nullptr;
SetFeatureFn g_setFeature = nullptr;
GetFeatureFn g_getFeature = nullptr;
GetIndexedStringFn g_getIndexedString = nullptr;
GetPreparsedDataFn g_getPreparsedData = nullptr;
FreePreparsedDataFn g_freePreparsedData = nullptr;
GetCapsFn g_getCaps = nullptr;

// Fn is deduced from the target, so each pointer gets its own signature. A missing export stores
// null and returns false.
template <typename Fn>
bool Resolve(Fn& target, const char* name)
{
    target = reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(g_module, name)));
    return target != nullptr;
}

// Reads usage page and usage; false when the capabilities cannot be read.
bool ReadCaps(HANDLE device, HIDP_CAPS& caps)
{
    PHIDP_PREPARSED_DATA data = nullptr;
    if (!g_getPreparsedData(device, &data))
        return false;
    // The result is kept in a variable because the preparsed data must be freed whether or not the
    // capabilities could be read.
    const bool ok = g_getCaps(data, &caps) == kHidSuccess;
    g_freePreparsedData(data);
    return ok;
}

// The driver test of enumeration: some element of the set must be of the
// setup class "HIDClass" with a readable driver key. A class that cannot be
// read fails the test.
bool PassesDriverTest(HDEVINFO set)
{
    for (DWORD i = 0;; ++i) {
        SP_DEVINFO_DATA info{};
        info.cbSize = sizeof(info);
        if (!SetupDiEnumDeviceInfo(set, i, &info))
            return false;
        char text[256] = {};
        if (!SetupDiGetDeviceRegistryPropertyA(set, &info, SPDRP_CLASS, nullptr,
                                               reinterpret_cast<BYTE*>(text), sizeof(text), nullptr))
            return false;
        // The class has been compared by the time the second call overwrites text; only the
        // success of reading the driver key matters, not its value. An element of another class is
        // passed over and the walk goes on.
        if (strcmp(text, "HIDClass") == 0 &&
            SetupDiGetDeviceRegistryPropertyA(set, &info, SPDRP_DRIVER, nullptr,
                                              reinterpret_cast<BYTE*>(text), sizeof(text), nullptr))
            return true;
    }
}

// Frees a record in any state of construction, so each part is tested first. It neither cancels
// nor waits for I/O: a pending read must have ended before, as the system would still write to the
// buffer and the OVERLAPPED freed here.
void ReleaseHandleRecord(HidHandle* handle)
{
    if (handle->overlapped.hEvent)
        CloseHandle(handle->overlapped.hEvent);
    if (handle->device != INVALID_HANDLE_VALUE)
        CloseHandle(handle->device);
    if (handle->lastError)
        LocalFree(handle->lastError);
    free(handle->readBuffer);
    free(handle);
}

} // namespace

// Returns 0 when every function is bound and -1 otherwise. The chain stops at the first missing
// export and leaves the module loaded, so cleaning up after a failure is up to the caller. It does
// not set g_loaded; EnsureHidLibraryLoaded does.
int LoadHidLibrary()
{
    if (!g_module)
        g_module = LoadLibraryW(L"hid.dll");
    if (!g_module)
        return -1;
    if (!Resolve(g_getAttributes, "HidD_GetAttributes") ||
        !Resolve(g_getSerialNumberString, "HidD_GetSerialNumberString") ||
        !Resolve(g_getManufacturerString, "HidD_GetManufacturerString") ||
        !Resolve(g_getProductString, "HidD_GetProductString") ||
        !Resolve(g_setFeature, "HidD_SetFeature") ||
        !Resolve(g_getFeature, "HidD_GetFeature") ||
        !Resolve(g_getIndexedString, "HidD_GetIndexedString") ||
        !Resolve(g_getPreparsedData, "HidD_GetPreparsedData") ||
        !Resolve(g_freePreparsedData, "HidD_FreePreparsedData") ||
        !Resolve(g_getCaps, "HidP_GetCaps"))
        return -1;
    return 0;
}

bool EnsureHidLibraryLoaded()
{
    if (g_loaded)
        return true;
    if (LoadHidLibrary() == 0) {
        g_loaded = true;
        return true;
    }
    // Drops a module that loaded but lacked an export, so that the next call starts afresh.
    FreeHidLibrary();
    return false;
}

bool IsHidLibraryLoaded()
{
    return g_loaded;
}

// The function pointers keep their old addresses, so nothing may call through them until
// EnsureHidLibraryLoaded has bound them again. Clearing g_loaded is what makes it do so.
void FreeHidLibrary()
{
    if (g_module)
        FreeLibrary(g_module);
    g_module = nullptr;
    g_loaded = false;
}

// Builds a linked list in SetupAPI's order, which the caller releases with FreeHidInterfaceList.
// Null means either a failure or no interface. An interface that fails a step before its entry is
// made is skipped, and the walk goes on with the next index.
HidInterfaceInfo* EnumerateHidInterfaces()
{
    if (!EnsureHidLibraryLoaded())
        return nullptr;
    HDEVINFO set = SetupDiGetClassDevsA(&kHidInterfaceClassGuid, nullptr, nullptr,
                                        DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
    if (set == INVALID_HANDLE_VALUE)
        return nullptr;

    HidInterfaceInfo* head = nullptr;
    HidInterfaceInfo* tail = nullptr;
    for (DWORD index = 0;; ++index) {
        SP_DEVICE_INTERFACE_DATA iface{};
        iface.cbSize = sizeof(iface);
        if (!SetupDiEnumDeviceInterfaces(set, nullptr, &kHidInterfaceClassGuid, index, &iface))
            break;

        DWORD required = 0;
        // With no buffer this call only reports the size needed. If it reports nothing, required
        // stays 0 and the interface is skipped below.
        SetupDiGetDeviceInterfaceDetailA(set, &iface, nullptr, 0, &required, nullptr);
        if (required < sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_A))
            continue;
        auto* detail = static_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_A*>(calloc(1, required));
        if (!detail)
            continue;
        // The size of the fixed structure, not of the allocation: SetupAPI checks it and refuses
        // the call on any other value.
        detail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_A);
        if (!SetupDiGetDeviceInterfaceDetailA(set, &iface, detail, required, nullptr, nullptr) ||
            !PassesDriverTest(set)) {
            free(detail);
            continue;
        }

        // Asking for no access rights is enough to query attributes and capabilities, and it also
        // works for keyboards and mice, which the system holds for itself.
        HANDLE device = CreateFileA(detail->DevicePath, 0, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
        if (device == INVALID_HANDLE_VALUE) {
            free(detail);
            continue;
        }

        HIDD_ATTRIBUTES attributes{};
        attributes.Size = sizeof(attributes);
        g_getAttributes(device, &attributes);

        // Zeroed memory gives a null next pointer, which ends the list, and usage values of 0 that
        // stay if the capabilities cannot be read.
        auto* entry = static_cast<HidInterfaceInfo*>(calloc(1, sizeof(HidInterfaceInfo)));
        if (entry) {
            if (tail)
                tail->next = entry;
            else
                head = entry;
            tail = entry;

            HIDP_CAPS caps{};
            if (ReadCaps(device, caps)) {
                entry->usagePage = caps.UsagePage;
                entry->usage = caps.Usage;
            }
            // The path stays null when it is empty or the copy fails, so users of the list must
            // test it before use.
            if (detail->DevicePath[0])
                entry->path = _strdup(detail->DevicePath);
            entry->vendorId = attributes.VendorID;
            entry->productId = attributes.ProductID;
            entry->releaseNumber = attributes.VersionNumber;
            entry->interfaceNumber = ParseHidInterfaceNumber(entry->path);
        }
        CloseHandle(device);
        free(detail);
    }
    SetupDiDestroyDeviceInfoList(set);
    return head;
}

// Opens the device for overlapped reading and writing and records its report lengths. The caller
// owns the record and ends it with CloseHidHandle; on failure everything acquired so far is
// released and null is returned.
HidHandle* OpenHidPath(const char* path)
{
    if (!path || !EnsureHidLibraryLoaded())
        return nullptr;
    auto* handle = static_cast<HidHandle*>(calloc(1, sizeof(HidHandle)));
    if (!handle)
        return nullptr;
    // The zero from calloc is not the "no handle" value that the cleanup tests for, so it is set
    // before anything can fail.
    handle->device = INVALID_HANDLE_VALUE;
    handle->overlapped.hEvent = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (handle->overlapped.hEvent)
        handle->device = CreateFileA(path, GENERIC_READ | GENERIC_WRITE,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                     FILE_FLAG_OVERLAPPED, nullptr);

    PHIDP_PREPARSED_DATA data = nullptr;
    HIDP_CAPS caps{};
    // Each step runs only if the one before succeeded, so data is non-null only after the device
    // was opened.
    const bool ok = handle->device != INVALID_HANDLE_VALUE &&
                    g_getPreparsedData(handle->device, &data) &&
                    g_getCaps(data, &caps) == kHidSuccess;
    if (ok) {
        handle->outputReportLength = caps.OutputReportByteLength;
        handle->inputReportLength = caps.InputReportByteLength;
        handle->featureReportLength = caps.FeatureReportByteLength;
        g_freePreparsedData(data);
        // Cleared so that the failure path below does not free it a second time when the buffer
        // allocation fails.
        data = nullptr;
        // One spare byte, so that a zero-length input report still has a buffer.
        handle->readBuffer = static_cast<unsigned char*>(calloc(handle->inputReportLength + 1, 1));
        if (handle->readBuffer)
            return handle;
    }

    handle->RegisterError();
    if (data)
        g_freePreparsedData(data);
    ReleaseHandleRecord(handle);
    return nullptr;
}

void CloseHidHandle(HidHandle* handle)
{
    if (!handle)
        return;
    if (handle->device != INVALID_HANDLE_VALUE) {
        // A null OVERLAPPED cancels all I/O this process has outstanding on the handle.
        CancelIoEx(handle->device, nullptr);
        // The cancelled read still owns the buffer and the OVERLAPPED until
        // the system reports it ended.
        if (handle->readPending) {
            DWORD count = 0;
            GetOverlappedResult(handle->device, &handle->overlapped, &count, TRUE);
            handle->readPending = 0;
        }
    }
    ReleaseHandleRecord(handle);
}

// Sends kHidReportBufferSize bytes, which data must hold, or the device's output report length if
// that is larger, with zeros after the caller's bytes. Returns the number of bytes written or -1.
// It blocks without a time limit until the write ends, which also keeps the local OVERLAPPED and
// the padded copy alive as long as the system uses them.
int WriteHidReport(HidHandle* handle, const unsigned char* data)
{
    DWORD length = kHidReportBufferSize;
    const unsigned char* source = data;
    unsigned char* padded = nullptr;
    if (handle->outputReportLength > static_cast<unsigned int>(kHidReportBufferSize)) {
        padded = static_cast<unsigned char*>(calloc(handle->outputReportLength, 1));
        if (!padded) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            handle->RegisterError();
            return -1;
        }
        memcpy(padded, data, kHidReportBufferSize);
        source = padded;
        length = handle->outputReportLength;
    }

    // The write has an event of its own: while a read is pending on the same
    // handle, waiting on the file handle could end before the write has.
    OVERLAPPED overlapped{};
    overlapped.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    int result = -1;
    DWORD written = 0;
    if (!overlapped.hEvent) {
        // The three failures, in order: no event, a write refused at once, and a write that was
        // accepted but ended in error. ERROR_IO_PENDING is no failure and goes on to the wait.
        handle->RegisterError();
    } else if (!WriteFile(handle->device, source, length, nullptr, &overlapped) &&
               GetLastError() != ERROR_IO_PENDING) {
        handle->RegisterError();
    } else if (!GetOverlappedResult(handle->device, &overlapped, &written, TRUE)) {
        handle->RegisterError();
    } else {
        result = static_cast<int>(written);
    }
    if (overlapped.hEvent)
        CloseHandle(overlapped.hEvent);
    free(padded);
    return result;
}

// Returns the report's length, 0 when none came within the timeout, or -1 on failure. One read is
// kept in flight across calls: readPending tells whether to start a new one or go on waiting for
// the last. Because that state and the buffer belong to the handle, two threads must not read from
// one handle at once.
int ReadHidReport(HidHandle* handle, unsigned char* dest)
{
    DWORD count = 0;
    if (!handle->readPending) {
        handle->readPending = 1;
        memset(handle->readBuffer, 0, handle->inputReportLength);
        ResetEvent(handle->overlapped.hEvent);
        if (!ReadFile(handle->device, handle->readBuffer, handle->inputReportLength, &count,
                      &handle->overlapped) &&
            GetLastError() != ERROR_IO_PENDING) {
            // Saved because CancelIoEx can replace the last error before it is registered.
            const DWORD error = GetLastError();
            CancelIoEx(handle->device, &handle->overlapped);
            handle->readPending = 0;
            SetLastError(error);
            handle->RegisterError();
            return -1;
        }
    }

    if (WaitForSingleObject(handle->overlapped.hEvent, kHidReadTimeoutMs) != WAIT_OBJECT_0)
        return 0;  // still pending: the next call waits for this same read

    // The wait above has consumed the auto-reset event, but the read is already complete, so this
    // returns its result without waiting again.
    const BOOL done = GetOverlappedResult(handle->device, &handle->overlapped, &count, TRUE);
    handle->readPending = 0;
    if (!done) {
        handle->RegisterError();
        return -1;
    }
    if (count == 0)
        return 0;

    const unsigned char* source = handle->readBuffer;
    int length = static_cast<int>(count);
    // A leading 0 is dropped, so a 65-byte read becomes 64 bytes with the data starting at
    // dest[0]. On an interface with report ids the id stays in dest[0], where callers can test it.
    if (source[0] == 0) {  // the interface uses no report ids
        ++source;
        --length;
    }
    // The copy is capped at kHidReportBufferSize, the room dest must have.
    memcpy(dest, source, static_cast<size_t>(std::min(length, kHidReportBufferSize)));
    return length;
}

// The first byte of data is the report id, as HidD_SetFeature expects. Success returns the length
// passed in, not a count from the device.
int SendHidFeatureReport(HidHandle* handle, const unsigned char* data, int length)
{
    if (!g_setFeature(handle->device, const_cast<unsigned char*>(data), static_cast<ULONG>(length))) {
        handle->RegisterError();
        return -1;
    }
    return length;
}

// The buffer must hold kHidStringBufferBytes, a size in bytes and not in characters. Returns 0 or
// -1.
int GetHidManufacturerString(HidHandle* handle, wchar_t* buffer)
{
    if (!g_getManufacturerString(handle->device, buffer, kHidStringBufferBytes)) {
        handle->RegisterError();
        return -1;
    }
    return 0;
}

int GetHidProductString(HidHandle* handle, wchar_t* buffer)
{
    if (!g_getProductString(handle->device, buffer, kHidStringBufferBytes)) {
        handle->RegisterError();
        return -1;
    }
    return 0;
}

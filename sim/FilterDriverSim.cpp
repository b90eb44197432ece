/*
 * Plays a device driver in memory, so that overlapped I/O can be driven and inspected by a test.
 * Opens and requests pass through the FilterDriver functions at the end, which record them in one
 * shared State under its mutex. Key-event requests wait in a held list until an injection, a
 * failure, a cancel, a close or a Reset completes them, while events with no taker wait in a
 * queue. Every completion goes through the caller's OVERLAPPED, and FilterDriverResult reads it
 * back from there.
 */
#include "FilterDriverSim.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <deque>
#include <map>
#include <mutex>

#include "FilterDriverPort.h"
#include "HidUsbFilterDevice.h"

namespace FilterDriverSim {

namespace {

const ULONG_PTR kStatusSuccess = 0;
const ULONG_PTR kStatusPending = 0x103;
const ULONG_PTR kStatusCancelled = 0xC0000120;
const ULONG_PTR kStatusDeviceError = 0xC0000185;  // STATUS_IO_DEVICE_ERROR

// One key-event request waiting for its event. The OVERLAPPED and the output buffer belong to the
// caller and must stay valid until the request is completed, since both are written to then.
struct Held {
    HANDLE handle;
    OVERLAPPED* overlapped;
    unsigned char* out;
    DWORD outLength;
};

// The mutex guards every other member. It is not recursive, so helpers called with it held, such
// as CancelHeld, must not lock again.
struct State {
    std::mutex lock;
    bool present = true;
    std::map<HANDLE, DWORD> handles;  // open handle -> its access
    std::vector<OpenRecord> opens;
    std::vector<Request> requests;
    std::vector<Held> held;
    std::deque<std::array<unsigned char, 4>> queued;
    int cancels = 0;
};

State& S()
{
    // Allocated once and never freed, so threads still running at program exit find a live mutex
    // and live lists.
    static State* state = new State;
    return *state;
}

std::string AccessName(DWORD access)
{
    if ((access & GENERIC_READ) && (access & GENERIC_WRITE))
        return "rw";
    return (access & GENERIC_READ) ? "r" : "w";
}

// Status and byte count are stored before the event is set, so a thread woken by the event finds
// the final values.
void Complete(OVERLAPPED* overlapped, ULONG_PTR status, ULONG_PTR bytes)
{
    overlapped->Internal = status;
    overlapped->InternalHigh = bytes;
    SetEvent(overlapped->hEvent);
}

// Leaves the request pending in the caller's eyes, already completed.
BOOL PendAndComplete(OVERLAPPED* overlapped, ULONG_PTR bytes)
{
    Complete(overlapped, kStatusSuccess, bytes);
    // Set after Complete, whose SetEvent call could otherwise disturb the error code the caller is
    // about to read.
    SetLastError(ERROR_IO_PENDING);
    return FALSE;
}

// Completes the handle's held requests as cancelled. A null overlapped matches all of them, and
// other handles' requests stay. The caller must hold the state's lock.
void CancelHeld(HANDLE handle, OVERLAPPED* overlapped)
{
    State& s = S();
    auto it = s.held.begin();
    while (it != s.held.end()) {
        if (it->handle == handle && (!overlapped || it->overlapped == overlapped)) {
            Complete(it->overlapped, kStatusCancelled, 0);
            it = s.held.erase(it);
        } else {
            ++it;
        }
    }
}

// Reads entries of four bytes: the key code, low byte first, then 7 and 0x02. The bytes 04 00 07
// 02 add " 0004" to the text. The first all-zero entry ends the list.
std::string DecodeTable(const std::vector<unsigned char>& table)
{
    std::string text = "table";
    size_t entry = 0;
    for (; entry < table.size() / 4; ++entry) {
        const unsigned char* e = &table[entry * 4];
        if (e[0] == 0 && e[1] == 0 && e[2] == 0 && e[3] == 0)
            break;
        if (e[2] != 7 || e[3] != 0x02)
            return "table malformed";
        char code[8];
        std::snprintf(code, sizeof code, " %04X", e[0] | (e[1] << 8));
        text += code;
    }
    // Everything after the ending entry must be zero, so a code hidden behind a gap makes the
    // table malformed. A completely filled table leaves nothing to check here.
    if (std::any_of(table.begin() + static_cast<long>(entry * 4), table.end(), [](unsigned char b) { return b; }))
        return "table malformed";
    return text;
}

}  // namespace

std::string Request::Text() const
{
    std::string body;
    char buffer[32];
    switch (code) {
    case HidUsbFilter::kRequestSetRemapTable:
        // Both size and content count: a full-size table of zeros is not "clear" but goes to
        // DecodeTable and reads as "table" without codes.
        if (input.size() == HidUsbFilter::kRemapTableClearBytes &&
            std::all_of(input.begin(), input.end(), [](unsigned char b) { return b == 0; }))
            body = "clear";
        else if (input.size() == HidUsbFilter::kRemapTableBytes)
            body = DecodeTable(input);
        else
            body = "table malformed";
        break;
    case HidUsbFilter::kRequestStart1:
    case HidUsbFilter::kRequestStart2:
        std::snprintf(buffer, sizeof buffer, "start %06lX", code);
        body = buffer;
        if (!input.empty() || outLength != 0)
            body += " with buffers";
        break;
    case HidUsbFilter::kRequestNextKeyEvent:
        // Stricter than FilterDriverIoControl, which also serves output buffers longer than four
        // bytes.
        body = outLength == HidUsbFilter::kKeyEventBytes && input.empty() ? "key event" : "key event malformed";
        break;
    default:
        std::snprintf(buffer, sizeof buffer, "code %06lX", code);
        body = buffer;
        break;
    }
    return handle + " " + body;
}

void Reset(bool present)
{
    State& s = S();
    std::lock_guard<std::mutex> guard(s.lock);
    // Held requests are completed first so that threads waiting on them wake up with a cancelled
    // status instead of hanging once the list is gone.
    for (const Held& held : s.held)
        Complete(held.overlapped, kStatusCancelled, 0);
    s.held.clear();
    for (const auto& entry : s.handles)
        CloseHandle(entry.first);
    s.handles.clear();
    s.opens.clear();
    s.requests.clear();
    s.queued.clear();
    s.cancels = 0;
    s.present = present;
}

std::vector<OpenRecord> Opens()
{
    std::lock_guard<std::mutex> guard(S().lock);
    return S().opens;
}

std::vector<Request> Requests()
{
    std::lock_guard<std::mutex> guard(S().lock);
    return S().requests;
}

std::vector<std::string> RequestTexts()
{
    std::vector<std::string> texts;
    // Works on the copy that Requests made under the lock, so the formatting itself runs without
    // holding it.
    for (const Request& request : Requests())
        texts.push_back(request.Text());
    return texts;
}

int OpenHandles()
{
    std::lock_guard<std::mutex> guard(S().lock);
    return static_cast<int>(S().handles.size());
}

int Cancels()
{
    std::lock_guard<std::mutex> guard(S().lock);
    return S().cancels;
}

int PendingKeyRequests()
{
    std::lock_guard<std::mutex> guard(S().lock);
    return static_cast<int>(S().held.size());
}

bool WaitForPendingKeyRequest(DWORD timeoutMs)
{
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    // The lock is taken only inside each check, which lets another thread post its request between
    // polls. A time-out of 0 still checks at least once.
    while (PendingKeyRequests() == 0) {
        if (GetTickCount64() > deadline)
            return false;
        Sleep(1);
    }
    return true;
}

namespace {

// Lays out the event as low byte, high byte, event byte and pressed flag: key 0x1234 with event
// byte 0, pressed, becomes 34 12 00 01.
std::array<unsigned char, 4> EventBytes(int keyCode, int eventByte, bool pressed)
{
    return {static_cast<unsigned char>(keyCode & 0xFF), static_cast<unsigned char>((keyCode >> 8) & 0xFF),
            static_cast<unsigned char>(eventByte), static_cast<unsigned char>(pressed ? 1 : 0)};
}

}  // namespace

void InjectKeyEvent(int keyCode, int eventByte, bool pressed)
{
    const std::array<unsigned char, 4> event = EventBytes(keyCode, eventByte, pressed);
    State& s = S();
    std::lock_guard<std::mutex> guard(s.lock);
    if (s.held.empty()) {
        s.queued.push_back(event);
        return;
    }
    // The oldest request is served first. The entry is copied out because erasing it would leave a
    // reference dangling.
    const Held held = s.held.front();
    s.held.erase(s.held.begin());
    // Four bytes fit because FilterDriverIoControl refuses shorter buffers. They are written
    // before Complete wakes the reader.
    std::copy(event.begin(), event.end(), held.out);
    Complete(held.overlapped, kStatusSuccess, event.size());
}

// The bytes argument must lie between 0 and 4, the size of the event. With nothing held the event
// is dropped rather than queued.
void CompleteHeldKeyRequestsShort(int keyCode, int eventByte, bool pressed, int bytes)
{
    const std::array<unsigned char, 4> event = EventBytes(keyCode, eventByte, pressed);
    State& s = S();
    std::lock_guard<std::mutex> guard(s.lock);
    for (const Held& held : s.held) {
        std::copy(event.begin(), event.begin() + bytes, held.out);
        Complete(held.overlapped, kStatusSuccess, static_cast<ULONG_PTR>(bytes));
    }
    s.held.clear();
}

void FailHeldKeyRequests()
{
    State& s = S();
    std::lock_guard<std::mutex> guard(s.lock);
    for (const Held& held : s.held)
        Complete(held.overlapped, kStatusDeviceError, 0);
    s.held.clear();
}

}  // namespace FilterDriverSim

using namespace FilterDriverSim;

HANDLE FilterDriverOpen(const wchar_t* path, DWORD access, DWORD share, DWORD creation, DWORD flags)
{
    State& s = S();
    std::lock_guard<std::mutex> guard(s.lock);
    const bool known = path && std::wstring(path) == L"\\\\.\\quarnex";
    const bool opened = s.present && known && creation == OPEN_EXISTING;
    // Recorded before the outcome is acted on, so failed opens show up in Opens() as well.
    s.opens.push_back({path ? path : L"", access, share, creation, flags, opened});
    if (!opened) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    // A real, distinct handle value for each open.
    HANDLE handle = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    // The access is kept only to name the handle in recorded requests; it does not restrict what
    // the handle may do.
    s.handles[handle] = access;
    return handle;
}

BOOL FilterDriverIoControl(HANDLE device, DWORD code, void* in, DWORD inLength, void* out, DWORD outLength,
                           OVERLAPPED* overlapped)
{
    State& s = S();
    std::lock_guard<std::mutex> guard(s.lock);
    auto handle = s.handles.find(device);
    if (handle == s.handles.end() || !overlapped || !overlapped->hEvent) {
        SetLastError(handle == s.handles.end() ? ERROR_INVALID_HANDLE : ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    Request request;
    request.handle = AccessName(handle->second);
    request.code = code;
    if (in && inLength)
        request.input.assign(static_cast<unsigned char*>(in), static_cast<unsigned char*>(in) + inLength);
    request.outLength = outLength;
    // Counted before this request can join the list, so the first key-event request records 0.
    request.heldKeyRequests = static_cast<int>(s.held.size());
    s.requests.push_back(request);

    overlapped->Internal = kStatusPending;
    switch (code) {
    case HidUsbFilter::kRequestSetRemapTable:
    case HidUsbFilter::kRequestStart1:
    case HidUsbFilter::kRequestStart2:
        return PendAndComplete(overlapped, 0);
    case HidUsbFilter::kRequestNextKeyEvent:
        if (!out || outLength < 4) {
            SetLastError(ERROR_INSUFFICIENT_BUFFER);
            return FALSE;
        }
        // Events injected earlier are used up first, oldest first, and the request completes
        // without ever being held.
        if (!s.queued.empty()) {
            std::copy(s.queued.front().begin(), s.queued.front().end(), static_cast<unsigned char*>(out));
            s.queued.pop_front();
            return PendAndComplete(overlapped, 4);
        }
        // The event may still be set from an earlier completion, and a wait on this request would
        // then return at once.
        ResetEvent(overlapped->hEvent);
        s.held.push_back({device, overlapped, static_cast<unsigned char*>(out), outLength});
        SetLastError(ERROR_IO_PENDING);
        return FALSE;
    default:
        SetLastError(ERROR_INVALID_FUNCTION);
        return FALSE;
    }
}

BOOL FilterDriverCancel(HANDLE device, OVERLAPPED* overlapped)
{
    State& s = S();
    std::lock_guard<std::mutex> guard(s.lock);
    // Counted before the handle is checked, so calls on unknown handles are included.
    ++s.cancels;
    if (!s.handles.count(device)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    CancelHeld(device, overlapped);
    return TRUE;
}

BOOL FilterDriverResult(HANDLE device, OVERLAPPED* overlapped, DWORD* transferred, BOOL wait)
{
    (void)device;
    // Waits before taking the lock. Waiting with it held would keep out InjectKeyEvent and the
    // cancel calls, which are what set the event.
    if (wait)
        WaitForSingleObject(overlapped->hEvent, INFINITE);
    std::lock_guard<std::mutex> guard(S().lock);
    if (overlapped->Internal == kStatusPending) {
        SetLastError(ERROR_IO_INCOMPLETE);
        return FALSE;
    }
    *transferred = static_cast<DWORD>(overlapped->InternalHigh);
    // The byte count is delivered on failure too. A cancelled request reports
    // ERROR_OPERATION_ABORTED, any other failure ERROR_IO_DEVICE.
    if (overlapped->Internal != kStatusSuccess) {
        SetLastError(overlapped->Internal == kStatusCancelled ? ERROR_OPERATION_ABORTED : ERROR_IO_DEVICE);
        return FALSE;
    }
    return TRUE;
}

BOOL FilterDriverClose(HANDLE device)
{
    State& s = S();
    std::lock_guard<std::mutex> guard(s.lock);
    if (!s.handles.count(device)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Must come before the handle is forgotten: a request left in the held list would keep its
    // waiter blocked and could swallow a later event.
    CancelHeld(device, nullptr);
    s.handles.erase(device);
    CloseHandle(device);
    return TRUE;
}

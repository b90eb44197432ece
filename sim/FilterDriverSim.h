#pragma once
// Stand-in for the key-monitor filter driver "\\.\quarnex", behind the
// operations of device/FilterDriverPort.h.
//
// It pends every request, as the driver does: the table and start requests
// complete at once; a key-event request is held until the test injects an
// event (events injected while none is held are queued) or the request is
// cancelled. Every request is recorded, decoded.
//
// A test:
//   FilterDriverSim::Reset();                  // present, nothing recorded
//   FilterDriverSim::Reset(false);             // absent: every open fails
//   ... monitor.Device().Open(); ApplyRemapRows(...) ...
//   FilterDriverSim::RequestTexts()            // {"rw clear", "rw table 0004 0005", ...}
//   FilterDriverSim::WaitForPendingKeyRequest(5000);
//   FilterDriverSim::InjectKeyEvent(0x04, 0, true);

#include <windows.h>

#include <string>
#include <vector>

namespace FilterDriverSim {

struct OpenRecord {
    std::wstring path;
    DWORD access;
    DWORD share;
    DWORD creation;
    DWORD flags;
    bool opened;
};

struct Request {
    std::string handle;  // "r", "w" or "rw": the access of the handle used
    DWORD code;
    std::vector<unsigned char> input;
    DWORD outLength;
    int heldKeyRequests;  // key-event requests held when this one came

    // "rw clear" (256 zero bytes), "rw table 0004 001D" (the key codes of a
    // well-formed 1024-byte table), "rw table malformed", "rw start 226008",
    // "rw start 22600C", "rw key event" (4-byte output), else "rw code XXXXXX".
    std::string Text() const;
};

// Forgets every request, handle and queued event (cancelling what is held)
// and makes the driver present or absent.
void Reset(bool present = true);

std::vector<OpenRecord> Opens();
std::vector<Request> Requests();
std::vector<std::string> RequestTexts();
int OpenHandles();
// CancelIoEx calls, counted whether or not they found a request.
int Cancels();

// Key-event requests held now.
int PendingKeyRequests();
// Polls (real time) until a key-event request is held; false on time-out.
bool WaitForPendingKeyRequest(DWORD timeoutMs);
// Completes a held key-event request with the event, or queues the event
// for the next one.
void InjectKeyEvent(int keyCode, int eventByte, bool pressed);
// Completes every held key-event request with a device error.
void FailHeldKeyRequests();
// Completes every held key-event request successfully, but with only the
// first `bytes` bytes of the event written.
void CompleteHeldKeyRequestsShort(int keyCode, int eventByte, bool pressed, int bytes);

}  // namespace FilterDriverSim

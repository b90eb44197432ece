#pragma once
// The HTTP transfers of the update routines, over WinINet: a whole reply as
// text (the version check) or into a file (the update packages). One object
// runs one transfer at a time; Stop may be called from any other thread and
// ends the transfer after the block being read.
//
// Only http and https addresses are opened, and only a reply with status 200
// that arrives whole (as long as its Content-Length says, when it gives one)
// counts as complete. A transfer that does not complete leaves no file and
// no text behind.

#include <windows.h>

#include <atomic>
#include <string>

#include "CString.h"

// Results of both transfers.
enum : int {
    kHttpNoSession = 0,   // no internet session could be opened
    kHttpComplete = 1,
    kHttpFailed = -1,     // address refused or not opened, a read or write failed, the reply was cut short
    kHttpStopped = -2,    // Stop was called
};

// The download's progress, 0 to 100 in lParam (wParam 0), posted to the
// window given to HttpDownloadFile. A message of its own: the tray icon's
// callback message is 1690.
inline constexpr UINT kDownloadProgressMessage = 1692;

class HttpDownloader
{
public:
    HttpDownloader() = default;
    HttpDownloader(const HttpDownloader&) = delete;
    HttpDownloader& operator=(const HttpDownloader&) = delete;

    // The reply of the address, converted from UTF-8; text is empty unless
    // the result is kHttpComplete.
    int HttpGetText(const CString& address, CString& text);

    // Saves the reply of the address as the file at path (replacing a file
    // there once the address answered). Progress goes to window, when not
    // null, each value only when it differs from the one posted last:
    // 2 session open, 8 address open, 10 file created, then by blocks read,
    // 100 when complete; 0 first when an earlier download left another value.
    int HttpDownloadFile(const CString& address, const CString& path, HWND window);

    // Ends the running transfer after its current block (kHttpStopped).
    void Stop() { m_keepGoing = false; }
    // The progress value posted last.
    int LastProgress() const { return m_lastProgress; }

private:
    // Where the bytes of a reply go.
    struct Sink {
        virtual ~Sink() = default;
        virtual bool Begin() = 0;
        virtual bool Write(const char* data, DWORD size) = 0;
        virtual bool Finish() = 0;
        // Throws away what was written, after a transfer that did not complete.
        virtual void Discard() = 0;
    };

    int Transfer(const CString& address, Sink& sink, HWND window);
    void PostProgress(HWND window, int value);

    std::atomic<bool> m_keepGoing{false};
    std::atomic<int> m_lastProgress{0};
};

// Whether the address is one the update routines may open: http:// or
// https://, in any case, followed by a host.
bool IsWebAddress(const CString& address);

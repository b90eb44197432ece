/*
 * Fetches a web address through WinINet and passes the reply, block by block, to a sink that
 * collects text or writes a file. Both public transfers hand their sink to one shared routine,
 * which calls Begin once, Write per block, and Finish at the end, or Discard when the reply did
 * not complete. The calling thread is held until then; another thread can end the loop through an
 * atomic flag.
 */
#include "HttpDownloader.h"

#include <wininet.h>

#include <algorithm>
#include <vector>

#include "Utf8Conversion.h"

namespace {

constexpr char kAgent[] = "IIC2.0/PC 5.5.0000";
constexpr char kRequestHeaders[] = "Accept: */*\r\n\r\n";
constexpr DWORD kRequestFlags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_PRAGMA_NOCACHE;
constexpr DWORD kBlockSize = 10240;

// Progress points of a download; each block read counts as 90 / (whole
// blocks of the Content-Length) above the 10 of the file.
constexpr int kProgressSession = 2;
constexpr int kProgressAddress = 8;
constexpr int kProgressFile = 10;
constexpr int kProgressDone = 100;

// Owns one WinINet handle and closes it on scope exit; copying is barred because two owners would
// close the same handle twice.
class InternetHandle
{
public:
    explicit InternetHandle(HINTERNET handle = nullptr) : m_handle(handle) {}
    ~InternetHandle() { Reset(); }
    InternetHandle(const InternetHandle&) = delete;
    InternetHandle& operator=(const InternetHandle&) = delete;

    HINTERNET Get() const { return m_handle; }
    explicit operator bool() const { return m_handle != nullptr; }
    void Reset(HINTERNET handle = nullptr)
    {
        if (m_handle)
            InternetCloseHandle(m_handle);
        m_handle = handle;
    }

private:
    HINTERNET m_handle;
};

// Uses the system's proxy settings in both cases; automatic proxy configuration is left out unless
// the connection state reports a proxy.
HINTERNET OpenSession()
{
    DWORD state = 0;
    InternetGetConnectedState(&state, 0);
    const DWORD access = (state & INTERNET_CONNECTION_PROXY) ? INTERNET_OPEN_TYPE_PRECONFIG
                                                             : INTERNET_OPEN_TYPE_PRECONFIG_WITH_NO_AUTOPROXY;
    return InternetOpenA(kAgent, access, nullptr, nullptr, 0);
}

// The request of the address, when it is a web address whose server answers
// 200; redirects are followed by WinINet itself.
HINTERNET OpenAddress(HINTERNET session, const CString& address)
{
    if (!IsWebAddress(address))
        return nullptr;
    const std::string url = WideToUtf8(address);
    // The length -1 lets WinINet measure the zero-terminated header text itself.
    HINTERNET request =
        InternetOpenUrlA(session, url.c_str(), kRequestHeaders, static_cast<DWORD>(-1), kRequestFlags, 0);
    if (!request)
        return nullptr;
    DWORD status = 0;
    DWORD size = sizeof(status);
    if (!HttpQueryInfoW(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr) ||
        status != HTTP_STATUS_OK) {
        InternetCloseHandle(request);
        return nullptr;
    }
    return request;
}

// The reply's Content-Length; 0 when it gives none.
DWORD ContentLength(HINTERNET request)
{
    DWORD length = 0;
    DWORD size = sizeof(length);
    if (!HttpQueryInfoW(request, HTTP_QUERY_CONTENT_LENGTH | HTTP_QUERY_FLAG_NUMBER, &length, &size, nullptr))
        return 0;
    return length;
}

} // namespace

bool IsWebAddress(const CString& address)
{
    for (const wchar_t* scheme : {L"http://", L"https://"}) {
        const int length = static_cast<int>(wcslen(scheme));
        if (address.GetLength() > length && address.Left(length).CompareNoCase(scheme) == 0)
            return true;
    }
    return false;
}

void HttpDownloader::PostProgress(HWND window, int value)
{
    // Without a window the last value stays as it was, so a text fetch between two downloads
    // leaves the file progress untouched.
    if (!window || value == m_lastProgress)
        return;
    PostMessageW(window, kDownloadProgressMessage, 0, value);
    m_lastProgress = value;
}

int HttpDownloader::Transfer(const CString& address, Sink& sink, HWND window)
{
    // Set before anything else, so Stop acts only on a transfer already under way and an earlier
    // stop does not end this one.
    m_keepGoing = true;
    PostProgress(window, 0);
    InternetHandle session(OpenSession());
    if (!session)
        return kHttpNoSession;
    PostProgress(window, kProgressSession);
    InternetHandle request(OpenAddress(session.Get(), address));
    if (!request)
        return kHttpFailed;
    PostProgress(window, kProgressAddress);
    // The sink starts only after a 200 reply, so a refused address leaves an existing file at the
    // path alone.
    if (!sink.Begin())
        return kHttpFailed;

    const DWORD length = ContentLength(request.Get());
    // Whole blocks only: a length of 25600 gives 2, so full reads post 55, then 100, and the short
    // third computes 145 and is capped. Below 10240 it is 0 and nothing is posted between 10 and
    // 100.
    const unsigned long long blocks = length / kBlockSize;
    PostProgress(window, kProgressFile);

    std::vector<char> buffer(kBlockSize);
    unsigned long long received = 0;
    unsigned long long sum = 0;
    bool ended = false;
    do {
        DWORD read = 0;
        if (!InternetReadFile(request.Get(), buffer.data(), kBlockSize, &read)) {
            sink.Discard();
            return kHttpFailed;
        }
        // WinINet reports the end of the reply as a successful read of zero bytes; only this sets
        // ended, which later tells a stop from a failure.
        if (read == 0) {
            ended = true;
            break;
        }
        if (!sink.Write(buffer.data(), read)) {
            sink.Discard();
            return kHttpFailed;
        }
        received += read;
        sum += kProgressDone - kProgressFile;
        // A reply longer than its whole blocks would count past 100: the
        // rest of it counts as done.
        if (blocks != 0)
            PostProgress(window, static_cast<int>(std::min<unsigned long long>(sum / blocks + kProgressFile,
                                                                               kProgressDone)));
    } while (m_keepGoing);

    // A connection that closes early ends the reads as the end of the data does.
    if (!ended || (length != 0 && received != length) || !sink.Finish()) {
        // Stop leaves ended false, even when the last data block had just arrived, and yields
        // kHttpStopped; a wrong length or a failed Finish yields kHttpFailed.
        sink.Discard();
        return ended ? kHttpFailed : kHttpStopped;
    }
    PostProgress(window, kProgressDone);
    return kHttpComplete;
}

int HttpDownloader::HttpGetText(const CString& address, CString& text)
{
    struct TextSink : Sink {
        std::string bytes;
        bool Begin() override { return true; }
        bool Write(const char* data, DWORD size) override
        {
            bytes.append(data, size);
            return true;
        }
        bool Finish() override { return true; }
        void Discard() override { bytes.clear(); }
    } sink;
    text.Empty();
    const int result = Transfer(address, sink, nullptr);
    if (result == kHttpComplete)
        text = Utf8ToWide(sink.bytes.c_str());
    return result;
}

int HttpDownloader::HttpDownloadFile(const CString& address, const CString& path, HWND window)
{
    struct FileSink : Sink {
        const CString& path;
        HANDLE file = INVALID_HANDLE_VALUE;
        explicit FileSink(const CString& p) : path(p) {}
        ~FileSink() override { Close(); }
        bool Begin() override
        {
            DeleteFileW(path);
            file = CreateFileW(path, GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                               nullptr);
            return file != INVALID_HANDLE_VALUE;
        }
        bool Write(const char* data, DWORD size) override
        {
            DWORD written = 0;
            return WriteFile(file, data, size, &written, nullptr) && written == size;
        }
        bool Finish() override { return Close(); }
        void Discard() override
        {
            // Closed first, because the file was opened without delete sharing and could not be
            // deleted while the handle is open.
            Close();
            DeleteFileW(path);
        }
        bool Close()
        {
            // Repeated calls do nothing: Discard after Finish, and the destructor after either,
            // find the handle already cleared.
            if (file == INVALID_HANDLE_VALUE)
                return true;
            const bool closed = CloseHandle(file);
            file = INVALID_HANDLE_VALUE;
            return closed;
        }
    } sink(path);
    return Transfer(address, sink, window);
}

// The HTTP transfers against the local server: whole replies, refused
// addresses, replies that fail or are cut short, the progress messages and
// a transfer stopped from another thread.

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "HttpDownloader.h"
#include "UpdateFixtures.h"
#include "WaitFor.h"

namespace {

using updatetest::Address;
using updatetest::Exists;
using updatetest::ProgressWindow;
using updatetest::ReadBytes;

std::string Pattern(size_t n)
{
    std::string bytes(n, '\0');
    for (size_t i = 0; i < n; ++i)
        bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    return bytes;
}

std::vector<std::pair<UINT, LPARAM>> Progress(std::initializer_list<LPARAM> values)
{
    std::vector<std::pair<UINT, LPARAM>> posted;
    for (LPARAM v : values)
        posted.emplace_back(kDownloadProgressMessage, v);
    return posted;
}

TEST(HttpDownloader, SavesAWholeReplyAndPostsItsProgress)
{
    REQUIRE_FIXTURES();
    TempFolder folder;
    const CString path = folder + L"download.bin";
    ProgressWindow window;
    HttpDownloader downloader;

    // Two and a half blocks: the third block would count past 100.
    ASSERT_EQ(kHttpComplete, downloader.HttpDownloadFile(Address(L"files/blocks25600.bin"), path, window.Get()));
    EXPECT_EQ(Pattern(25600), ReadBytes(path));
    EXPECT_EQ(Progress({2, 8, 10, 55, 100}), window.Take());

    // Without a Content-Length there is nothing to count by; the 100 of the
    // last download is followed by 0 first.
    ASSERT_EQ(kHttpComplete, downloader.HttpDownloadFile(Address(L"nolength/30000"), path, window.Get()));
    EXPECT_EQ(Pattern(30000), ReadBytes(path));
    EXPECT_EQ(Progress({0, 2, 8, 10, 100}), window.Take());
    EXPECT_EQ(100, downloader.LastProgress());

    // No window, no messages; the file is replaced all the same.
    ASSERT_EQ(kHttpComplete, downloader.HttpDownloadFile(Address(L"files/small.bin"), path, nullptr));
    EXPECT_EQ(Pattern(3000), ReadBytes(path));
    EXPECT_TRUE(window.Take().empty());
}

TEST(HttpDownloader, LeavesNoFileWhenTheReplyFailsOrIsCutShort)
{
    REQUIRE_FIXTURES();
    struct Case {
        const wchar_t* path;
        int result;
    };
    const Case cases[] = {
        {L"missing/Mirrag.zip", kHttpFailed},   // 404, whose body would do for a file
        {L"files/no-such-file", kHttpFailed},
        {L"drop/100000/30000", kHttpFailed},    // the connection closes a third of the way
        {L"drop/100000/0", kHttpFailed},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        const CString path = folder + L"download.bin";
        ProgressWindow window;
        HttpDownloader downloader;
        EXPECT_EQ(c.result, downloader.HttpDownloadFile(Address(c.path), path, window.Get())) << std::wstring(c.path);
        EXPECT_FALSE(Exists(path)) << std::wstring(c.path);
        for (const auto& posted : window.Take()) {
            EXPECT_EQ(kDownloadProgressMessage, posted.first);
            EXPECT_NE(100, posted.second) << std::wstring(c.path);
        }
    }
}

TEST(HttpDownloader, FailsWhenTheFileCannotBeWritten)
{
    REQUIRE_FIXTURES();
    // The "file" is a pipe whose reading end closes once the download has
    // connected, so every write fails. Two instances: deleting the old file
    // at the path takes one.
    const wchar_t* pipe = L"\\\\.\\pipe\\update_test_write_fails";
    std::vector<std::thread> readers;
    for (int i = 0; i < 2; ++i) {
        HANDLE end = CreateNamedPipeW(pipe, PIPE_ACCESS_INBOUND, PIPE_TYPE_BYTE | PIPE_WAIT, PIPE_UNLIMITED_INSTANCES,
                                      0, 1024, 0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, end);
        readers.emplace_back([end] {
            ConnectNamedPipe(end, nullptr);
            CloseHandle(end);
        });
    }
    HttpDownloader downloader;
    EXPECT_EQ(kHttpFailed, downloader.HttpDownloadFile(Address(L"files/blocks25600.bin"), pipe, nullptr));
    // Instances that the download left unconnected release their readers.
    for (size_t i = 0; i < readers.size(); ++i) {
        HANDLE end = CreateFileW(pipe, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        if (end != INVALID_HANDLE_VALUE)
            CloseHandle(end);
    }
    for (std::thread& reader : readers)
        reader.join();
}

TEST(HttpDownloader, OpensOnlyHttpAndHttpsAddresses)
{
    REQUIRE_FIXTURES();
    TempFolder folder;
    const CString source = folder + L"source.txt";
    {
        HANDLE file = CreateFileW(source, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        WriteFile(file, "local", 5, &written, nullptr);
        CloseHandle(file);
    }
    CString fileUrl = L"file:///" + source;
    fileUrl.Replace(L'\\', L'/');
    const CString trap = updatetest::TrapHost();
    const CString refused[] = {
        L"ftp://" + trap + L"/Mirrag.zip",
        L"gopher://" + trap + L"/version",
        trap + L"/version",   // no scheme
        fileUrl,
        L"http://",
        L"",
    };
    HttpDownloader downloader;
    for (const CString& address : refused) {
        const CString path = folder + L"download.bin";
        EXPECT_EQ(kHttpFailed, downloader.HttpDownloadFile(address, path, nullptr)) << address.str();
        EXPECT_FALSE(updatetest::Exists(path)) << address.str();
        CString text = L"old";
        EXPECT_EQ(kHttpFailed, downloader.HttpGetText(address, text)) << address.str();
        EXPECT_TRUE(text.IsEmpty()) << address.str();
    }
    CString trapped;
    ASSERT_EQ(kHttpComplete, downloader.HttpGetText(Address(L"trapped"), trapped));
    EXPECT_EQ(L"0", trapped.str()) << "a refused address was opened";

    // The scheme in any case.
    CString upper = Address(L"text/6f6b");   // "ok"
    upper = L"HTTP" + upper.Mid(4);
    CString text;
    EXPECT_EQ(kHttpComplete, downloader.HttpGetText(upper, text));
    EXPECT_EQ(L"ok", text.str());
}

TEST(HttpDownloader, StopEndsASlowDownloadAfterTheCurrentBlock)
{
    REQUIRE_FIXTURES();
    TempFolder folder;
    const CString path = folder + L"slow.bin";
    ProgressWindow window;
    HttpDownloader downloader;
    // 100 blocks at 20 ms a block: a download that is not stopped takes two seconds.
    int result = 0;
    std::thread transfer([&] { result = downloader.HttpDownloadFile(Address(L"slow/1024000"), path, window.Get()); });
    // Two blocks read: 10 + 2 * 90 / 100.
    const bool started = WaitFor([&] { return downloader.LastProgress() >= 11; });
    downloader.Stop();
    transfer.join();
    ASSERT_TRUE(started);
    EXPECT_EQ(kHttpStopped, result);
    EXPECT_LT(downloader.LastProgress(), 50);
    EXPECT_FALSE(Exists(path));
}

TEST(HttpDownloader, FetchesTextAsUtf8AndSendsTheRequestAsSpecified)
{
    REQUIRE_FIXTURES();
    HttpDownloader downloader;
    CString text;
    // "1.2.3 版本" in UTF-8
    ASSERT_EQ(kHttpComplete, downloader.HttpGetText(Address(L"text/312e322e3320e78988e69cac"), text));
    EXPECT_EQ(L"1.2.3 \u7248\u672c", text.str());

    ASSERT_EQ(kHttpComplete, downloader.HttpGetText(Address(L"echo"), text));
    EXPECT_EQ(L"agent=IIC2.0/PC 5.5.0000\naccept=*/*\npragma=no-cache\n", text.str());

    // A 404's body is not a version text; nor is a reply cut short.
    text = L"old";
    EXPECT_EQ(kHttpFailed, downloader.HttpGetText(Address(L"missing/version"), text));
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_EQ(kHttpFailed, downloader.HttpGetText(Address(L"drop/10/5"), text));
    EXPECT_TRUE(text.IsEmpty());
}

} // namespace

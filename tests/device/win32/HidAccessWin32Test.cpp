// The Win32 HID access layer and the device manager over it. There is no HID
// device here, so the scan must come back empty and every sender refuse; the
// overlapped reads and writes are run against a named pipe that stands where
// the device's file handle would be.
#include "HidAccess.h"
#include "HidDeviceManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

struct HidDeviceManagerAccess {
    static std::vector<HidDeviceEntry*>& Entries(HidDeviceManager& manager) { return manager.m_entries; }
};

namespace {

TEST(HidLibraryWin32, BindsAllTenEntryPointsOfHidDll)
{
    EXPECT_EQ(LoadHidLibrary(), 0);
    EXPECT_TRUE(EnsureHidLibraryLoaded());
    EXPECT_TRUE(IsHidLibraryLoaded());
    FreeHidLibrary();
    EXPECT_FALSE(IsHidLibraryLoaded());
    EXPECT_TRUE(EnsureHidLibraryLoaded());  // bound again on the next use
}

// Wine presents HID interfaces of its own (a pointer and a keyboard), never a
// command interface of ours.
TEST(HidEnumerationWin32, ListsWellFormedInterfacesAndNoCommandInterface)
{
    HidInterfaceInfo* list = EnumerateHidInterfaces();
    for (HidInterfaceInfo* info = list; info; info = info->next) {
        ASSERT_NE(info->path, nullptr);
        EXPECT_EQ(info->interfaceNumber, ParseHidInterfaceNumber(info->path)) << info->path;
        EXPECT_EQ(info->serialNumber, nullptr);
        EXPECT_EQ(info->manufacturer, nullptr);
        EXPECT_EQ(info->product, nullptr);
        EXPECT_FALSE(info->usagePage == HidDeviceManager::kCommandUsagePage &&
                     info->usage == HidDeviceManager::kCommandUsage)
            << info->path;
    }
    FreeHidInterfaceList(list);
}

void Want(HidDeviceManager& manager, int vendorId, int productId)
{
    HidDeviceMatch match;
    match.vendorId = vendorId;
    match.productId = productId;
    match.pathPattern.Format(L"VID_%04X&PID_%04X", vendorId, productId);
    manager.AddWantedDevice(match);
}

TEST(HidEnumerationWin32, ScanFindsNothingAndTheManagerRefusesEverything)
{
    HidDeviceManager manager;
    Want(manager, 0x1A2C, 0x7002);
    // Every present interface is wanted too: each is opened, fails the usage
    // test and is closed again.
    HidInterfaceInfo* list = EnumerateHidInterfaces();
    for (HidInterfaceInfo* info = list; info; info = info->next)
        Want(manager, info->vendorId, info->productId);
    FreeHidInterfaceList(list);

    manager.Scan();
    manager.SetReady(true);

    EXPECT_EQ(manager.GetEntryCount(), 0);
    EXPECT_EQ(manager.FindDevice(0x1A2C, 0x7002), -1);
    unsigned char buffer[65] = {0, 0x2B, 0xAA, 0x55, 0xCC, 0x33, 0x02, 0x01, 0x01};
    int version = 0;
    EXPECT_FALSE(manager.SendCommand(buffer, 0, true));
    EXPECT_FALSE(manager.SendFeatureData(buffer, 61, 0));
    EXPECT_FALSE(manager.SendOutputReport(buffer, 0));
    EXPECT_FALSE(manager.QueryFirmwareVersion(version, 0));
    EXPECT_EQ(version, 0);
    manager.CloseAll();
    EXPECT_FALSE(manager.IsReady());
}

TEST(HidOpenWin32, PresentInterfaceOpensAndClosesWithItsReadPending)
{
    HidInterfaceInfo* list = EnumerateHidInterfaces();
    if (!list)
        GTEST_SKIP() << "no HID interface is present";
    HidHandle* handle = OpenHidPath(list->path);
    FreeHidInterfaceList(list);
    ASSERT_NE(handle, nullptr);
    EXPECT_GT(handle->inputReportLength, 0u);
    unsigned char dest[65];

    const int count = ReadHidReport(handle, dest);

    EXPECT_GE(count, 0);
    if (count == 0) {
        EXPECT_EQ(handle->readPending, 1);  // nothing moved: the read waits on
    }
    CloseHidHandle(handle);  // cancels the read and waits for it to end
}

TEST(HidOpenWin32, PathsThatNameNoDeviceGiveNull)
{
    EXPECT_EQ(OpenHidPath(nullptr), nullptr);
    EXPECT_EQ(OpenHidPath(""), nullptr);
    EXPECT_EQ(OpenHidPath("\\\\?\\hid#vid_1a2c&pid_7002&mi_01#8&1&0&0000#{4d1e55b2-f16f-11cf-88cb-001111000030}"),
              nullptr);
    CloseHidHandle(nullptr);
}

// ---- overlapped I/O on a pipe ----------------------------------------------------

// A message pipe: the server end is the "device", the client end (overlapped)
// is wrapped in a HidHandle as OpenHidPath would make it.
class PipeDevice : public ::testing::Test {
protected:
    void Open(unsigned int inputLength, unsigned int outputLength)
    {
        static int serial = 0;
        wchar_t name[96];
        swprintf(name, 96, L"\\\\.\\pipe\\pelkor-hid-test-%lu-%d", GetCurrentProcessId(), ++serial);
        server = CreateNamedPipeW(name, PIPE_ACCESS_DUPLEX, PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_WAIT,
                                  1, 4096, 4096, 0, nullptr);
        ASSERT_NE(server, INVALID_HANDLE_VALUE);
        HANDLE client = CreateFileW(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_OVERLAPPED, nullptr);
        ASSERT_NE(client, INVALID_HANDLE_VALUE);
        DWORD mode = PIPE_READMODE_MESSAGE;
        SetNamedPipeHandleState(client, &mode, nullptr, nullptr);

        handle = static_cast<HidHandle*>(calloc(1, sizeof(HidHandle)));
        handle->device = client;
        handle->inputReportLength = inputLength;
        handle->outputReportLength = outputLength;
        handle->readBuffer = static_cast<unsigned char*>(calloc(inputLength + 1, 1));
        handle->overlapped.hEvent = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    }

    void TearDown() override
    {
        CloseHidHandle(handle);
        if (server != INVALID_HANDLE_VALUE)
            CloseHandle(server);
    }

    // The next message that the handle wrote; empty when none is waiting.
    std::vector<unsigned char> Received()
    {
        DWORD available = 0;
        if (!PeekNamedPipe(server, nullptr, 0, nullptr, &available, nullptr) || available == 0)
            return {};
        std::vector<unsigned char> message(4096);
        DWORD count = 0;
        ReadFile(server, message.data(), static_cast<DWORD>(message.size()), &count, nullptr);
        message.resize(count);
        return message;
    }

    void Send(const std::vector<unsigned char>& message)
    {
        DWORD written = 0;
        ASSERT_TRUE(WriteFile(server, message.data(), static_cast<DWORD>(message.size()), &written, nullptr));
    }

    HANDLE server = INVALID_HANDLE_VALUE;
    HidHandle* handle = nullptr;
};

std::vector<unsigned char> Counting(size_t size, unsigned char first)
{
    std::vector<unsigned char> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<unsigned char>(first + i);
    return bytes;
}

TEST_F(PipeDevice, WriteSends65BytesOrTheLongerOutputReportPadded)
{
    const struct {
        unsigned int outputLength;
        size_t written;
    } cases[] = {{0, 65}, {64, 65}, {65, 65}, {129, 129}};
    for (const auto& c : cases) {
        Open(65, c.outputLength);
        const std::vector<unsigned char> data = Counting(65, 0);

        EXPECT_EQ(WriteHidReport(handle, data.data()), static_cast<int>(c.written)) << c.outputLength;

        const std::vector<unsigned char> message = Received();
        ASSERT_EQ(message.size(), c.written) << c.outputLength;
        EXPECT_EQ(memcmp(message.data(), data.data(), 65), 0);
        for (size_t i = 65; i < message.size(); ++i)
            EXPECT_EQ(message[i], 0) << i;
        TearDown();
        handle = nullptr;
        server = INVALID_HANDLE_VALUE;
    }
}

TEST_F(PipeDevice, ReadDropsALeadingReportIdZeroAndCopiesAtMost65Bytes)
{
    const struct {
        const char* name;
        unsigned int inputLength;
        std::vector<unsigned char> report;
        int count;
        size_t from;  // first report byte copied to the destination
    } cases[] = {
        {"IdZero", 65, Counting(65, 0), 64, 1},
        {"IdNonZero", 65, Counting(65, 7), 65, 0},
        {"LongReport", 129, Counting(129, 1), 129, 0},
    };
    for (const auto& c : cases) {
        Open(c.inputLength, 65);
        Send(c.report);
        unsigned char dest[80];
        memset(dest, 0xEE, sizeof(dest));

        EXPECT_EQ(ReadHidReport(handle, dest), c.count) << c.name;

        const size_t copied = std::min<size_t>(static_cast<size_t>(c.count), 65);
        EXPECT_EQ(memcmp(dest, c.report.data() + c.from, copied), 0) << c.name;
        EXPECT_EQ(dest[65], 0xEE) << c.name;  // never past 65 bytes
        EXPECT_EQ(handle->readPending, 0);
        TearDown();
        handle = nullptr;
        server = INVALID_HANDLE_VALUE;
    }
}

TEST_F(PipeDevice, TimedOutReadIsDeliveredByTheNextCallWithoutANewRead)
{
    Open(65, 65);
    unsigned char dest[65] = {};

    EXPECT_EQ(ReadHidReport(handle, dest), 0);
    EXPECT_EQ(handle->readPending, 1);

    // Had the second call issued a read of its own, the first would take the
    // report and the second would time out.
    Send(Counting(65, 0));
    EXPECT_EQ(ReadHidReport(handle, dest), 64);
    EXPECT_EQ(dest[0], 1);
    EXPECT_EQ(handle->readPending, 0);
}

TEST_F(PipeDevice, WriteCompletesWhileAReadIsPending)
{
    Open(65, 65);
    unsigned char dest[65] = {};
    ASSERT_EQ(ReadHidReport(handle, dest), 0);

    const std::vector<unsigned char> request = Counting(65, 0);
    EXPECT_EQ(WriteHidReport(handle, request.data()), 65);
    EXPECT_EQ(Received(), request);

    Send(Counting(65, 0x40));
    EXPECT_EQ(ReadHidReport(handle, dest), 65);
    EXPECT_EQ(dest[0], 0x40);
}

TEST_F(PipeDevice, ReadOfAVanishedDeviceFailsAndTheNextStartsAfresh)
{
    Open(65, 65);
    unsigned char dest[65] = {};
    ASSERT_EQ(ReadHidReport(handle, dest), 0);  // pending

    CloseHandle(server);
    server = INVALID_HANDLE_VALUE;

    EXPECT_EQ(ReadHidReport(handle, dest), -1);
    EXPECT_EQ(handle->readPending, 0);
    EXPECT_NE(handle->lastError, nullptr);
    EXPECT_EQ(ReadHidReport(handle, dest), -1);  // a new read, failing at once
    EXPECT_EQ(handle->readPending, 0);
    const unsigned char data[65] = {};
    EXPECT_EQ(WriteHidReport(handle, data), -1);
}

TEST_F(PipeDevice, CloseWaitsForTheCancelledRead)
{
    Open(65, 65);
    unsigned char dest[65] = {};
    ASSERT_EQ(ReadHidReport(handle, dest), 0);
    ASSERT_EQ(handle->readPending, 1);

    CloseHidHandle(handle);  // returns once the cancelled read has ended
    handle = nullptr;

    // The device end sees the handle gone.
    DWORD written = 0;
    const unsigned char late[65] = {0, 1};
    EXPECT_FALSE(WriteFile(server, late, sizeof(late), &written, nullptr));
}

TEST_F(PipeDevice, FirmwareQueryOfTheManagerReadsTheReplyOverTheRealLayer)
{
    Open(65, 65);
    HidDeviceManager manager;
    auto* entry = new HidDeviceEntry;
    entry->handle = handle;
    HidDeviceManagerAccess::Entries(manager).push_back(entry);
    handle = nullptr;  // the manager owns it now
    manager.SetReady(true);
    std::vector<unsigned char> reply(65, 0);
    reply[1] = 0x07;
    reply[2] = 0x02;
    reply[3] = 0x31;
    Send(reply);  // waiting in the pipe before the request goes out
    int version = 0;

    EXPECT_TRUE(manager.QueryFirmwareVersion(version, 0));

    EXPECT_EQ(version, 0x0231);
    const std::vector<unsigned char> request = Received();
    ASSERT_EQ(request.size(), 65u);
    EXPECT_EQ(request[0], 0);
    EXPECT_EQ(request[1], 0x07);
    EXPECT_EQ(request[2], 0xF9);
    manager.CloseAll();
}

} // namespace

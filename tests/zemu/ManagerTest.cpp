/*
 * Checks the settings kept in Manager's static members, the program and skin folders derived from
 * the program's file name, the trace call that must stay silent and the message filter. The
 * expected folder is worked out separately from GetModuleFileNameW, so the path tests compare two
 * derivations. Some tests change state that the whole process shares, such as the font, the
 * instance handle, the standard streams and the loader's name record. They put it back before they
 * end, because the defaults test reads the same statics and may run after them.
 */
#include <gtest/gtest.h>

#include <winternl.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>

#include <string>
#include <vector>

#include "Manager.h"
#include "ZemuTestCanvas.h"

namespace {

std::wstring ProgramPath()
{
    // 32768 wide characters hold the longest path Windows can report, so the name is not cut at
    // MAX_PATH.
    std::vector<wchar_t> buffer(32768);
    DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    return std::wstring(buffer.data(), n);
}

// The program's folder with its trailing backslash, found independently.
std::wstring ProgramFolder()
{
    std::wstring path = ProgramPath();
    // The + 1 keeps the backslash. Without any backslash, npos + 1 wraps to 0 and the folder is
    // empty.
    return path.substr(0, path.find_last_of(L'\\') + 1);
}

TEST(Manager, LibraryDefaults)
{
    EXPECT_EQ(Manager::GetTheme(), CString(L"theme1\\"));
    EXPECT_EQ(Manager::GetFontName(), CString(L"Open Sans Semibold"));
    EXPECT_EQ(Manager::GetFontWidth(), 18);
    EXPECT_EQ(Manager::m_fontwidth, 18);
    // The value is packed as ARGB: alpha FF, red 10, green A8, blue FF. The two component checks
    // below would catch red and blue being swapped.
    EXPECT_EQ(Manager::GetSelectColor().GetValue(), 0xFF10A8FFu);
    EXPECT_EQ(Manager::m_select_color.GetR(), 0x10);
    EXPECT_EQ(Manager::m_select_color.GetB(), 0xFF);
    EXPECT_EQ(Manager::m_gdiplusStartupInput.GdiplusVersion, 1u);
    EXPECT_EQ(Manager::m_gdiplusStartupInput.DebugEventCallback, nullptr);
    EXPECT_FALSE(Manager::m_gdiplusStartupInput.SuppressBackgroundThread);
    EXPECT_FALSE(Manager::m_gdiplusStartupInput.SuppressExternalCodecs);
}

TEST(Manager, SettingsAreStoredAndRead)
{
    const HINSTANCE previousInstance = Manager::GetInstance();
    const CString previousFont = Manager::GetFontName();
    const int previousSize = Manager::GetFontWidth();

    HINSTANCE program = GetModuleHandleW(nullptr);
    Manager::SetInstance(program);
    EXPECT_EQ(Manager::GetInstance(), program);
    EXPECT_EQ(Manager::m_hInstance, program);

    Manager::SetFont(CString(L"Open Sans Light"), 14);
    EXPECT_EQ(Manager::GetFontName(), CString(L"Open Sans Light"));
    EXPECT_EQ(Manager::GetFontWidth(), 14);
    Manager::SetFontName(CString(L"Open Sans"));
    EXPECT_EQ(Manager::GetFontName(), CString(L"Open Sans"));
    EXPECT_EQ(Manager::GetFontWidth(), 14);

    Manager::SetFont(previousFont, previousSize);
    Manager::SetInstance(previousInstance);
}

TEST(Manager, ModuleDirectoryIsTheProgramsFolder)
{
    const std::wstring folder = ProgramFolder();
    CString dir = GetModuleDirectory();
    EXPECT_EQ(std::wstring(dir.GetString()), folder);
    // The folder must be longer than a drive root such as C:\, which also keeps the two index
    // reads below in range.
    ASSERT_GT(dir.GetLength(), 3);
    EXPECT_EQ(dir[dir.GetLength() - 1], L'\\');
    EXPECT_NE(dir[dir.GetLength() - 2], L'\\');

    wchar_t buffer[MAX_PATH];
    EXPECT_EQ(GetModuleDirectory(buffer), buffer);
    EXPECT_STREQ(buffer, folder.c_str());
    EXPECT_EQ(GetModuleDirectory(static_cast<wchar_t*>(nullptr)), nullptr);
}

TEST(Manager, SkinPathIsTheProgramFolderSkinsAndTheme)
{
    CString skin = GetSkinPath();
    EXPECT_EQ(std::wstring(skin.GetString()), ProgramFolder() + L"skins\\theme1\\");
    // Exactly one backslash between the parts.
    std::wstring s = skin.GetString();
    // The search starts at index 2 so that the leading double backslash of a network path is not
    // counted.
    EXPECT_EQ(s.find(L"\\\\", 2), std::wstring::npos);
}

TEST(Manager, TraceWritesNothingAnywhere)
{
    // The standard streams, of the runtime and of the process, go to a file
    // while the traces run.
    zemutest::TempDir dir;
    const std::wstring path = dir.path() + L"trace.txt";
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    // The descriptor takes over the handle, so _close(fd) at the end also closes the file and no
    // CloseHandle may follow.
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), 0);
    ASSERT_GE(fd, 0);
    // Text already buffered must reach the real output first; flushed later, it would land in the
    // file and make its size nonzero.
    std::fflush(stdout);
    std::fflush(stderr);
    const int savedOut = _dup(1), savedErr = _dup(2);
    const HANDLE savedStdOut = GetStdHandle(STD_OUTPUT_HANDLE), savedStdErr = GetStdHandle(STD_ERROR_HANDLE);
    _dup2(fd, 1);
    _dup2(fd, 2);
    SetStdHandle(STD_OUTPUT_HANDLE, file);
    SetStdHandle(STD_ERROR_HANDLE, file);

    SetLastError(1234);
    Zemu::M_Trace(L"%s %d %f", L"text", 5, 1.5);
    Zemu::M_Trace(L"%s", nullptr);
    Zemu::M_Trace(nullptr);
    // Read before the flushes below, which could change the value set before the traces.
    const DWORD lastError = GetLastError();
    // Flushed while the streams still point to the file, so that buffered trace output would count
    // in its size.
    std::fflush(stdout);
    std::fflush(stderr);

    SetStdHandle(STD_OUTPUT_HANDLE, savedStdOut);
    SetStdHandle(STD_ERROR_HANDLE, savedStdErr);
    _dup2(savedOut, 1);
    _dup2(savedErr, 2);
    _close(savedOut);
    _close(savedErr);
    // Checked only after the streams are back, so a failure message reaches the real output and
    // not the file.
    EXPECT_EQ(lastError, 1234u);
    EXPECT_EQ(GetFileSize(file, nullptr), 0u);
    _close(fd);
}

TEST(Manager, PreTranslateMessageIsFalseWithoutAltF4)
{
    if (GetAsyncKeyState(VK_MENU) && GetAsyncKeyState(VK_F4))
        GTEST_SKIP() << "Alt and F4 are held on this machine";
    MSG msg = {};
    msg.message = WM_KEYDOWN;
    msg.wParam = VK_F4;
    EXPECT_FALSE(Manager::PreTranslateMessage(&msg));
    EXPECT_FALSE(Manager::PreTranslateMessage(nullptr));
}

// The loader's record of the program file's name, which GetModuleFileNameW
// reports.
UNICODE_STRING* ProgramNameRecord()
{
    PEB* peb = NtCurrentTeb()->ProcessEnvironmentBlock;
    PVOID self = GetModuleHandleW(nullptr);
    // The list is circular and its head is not a module, so the walk ends when it comes back to
    // the head.
    LIST_ENTRY* head = &peb->Ldr->InMemoryOrderModuleList;
    for (LIST_ENTRY* e = head->Flink; e != head; e = e->Flink) {
        auto* entry = CONTAINING_RECORD(e, LDR_DATA_TABLE_ENTRY, InMemoryOrderLinks);
        if (entry->DllBase == self)
            return &entry->FullDllName;
    }
    return nullptr;
}

TEST(Manager, ProgramPathLongerThanMaxPathIsReadWhole)
{
    // The program seems to lie 400 characters deep while the name is read.
    UNICODE_STRING* record = ProgramNameRecord();
    ASSERT_NE(record, nullptr);
    std::wstring folder = L"C:\\";
    // Each round adds 26 characters to the first 3; after 16 rounds the folder has 419, well
    // beyond MAX_PATH (260).
    while (folder.size() < 400)
        folder += L"a_rather_long_folder_name\\";
    std::wstring program = folder + L"Pelkor.exe";
    const UNICODE_STRING saved = *record;
    // The record only borrows the string's storage, so program must outlive the restore. Both
    // lengths are in bytes: 429 characters give Length 858, and 860 with the terminator.
    record->Buffer = program.data();
    record->Length = static_cast<USHORT>(program.size() * sizeof(wchar_t));
    record->MaximumLength = static_cast<USHORT>(record->Length + sizeof(wchar_t));
    // Only results are collected while the record is changed. An assertion that returned here
    // would leave the loader pointing to a freed string.
    const CString dir = GetModuleDirectory();
    const CString skin = GetSkinPath();
    wchar_t buffer[MAX_PATH] = L"unchanged";
    wchar_t* answer = GetModuleDirectory(buffer);
    *record = saved;

    EXPECT_EQ(std::wstring(dir.GetString()), folder);
    EXPECT_EQ(std::wstring(skin.GetString()), folder + L"skins\\theme1\\");
    // A directory that does not fit the caller's buffer is not handed out cut.
    EXPECT_EQ(answer, nullptr);
    EXPECT_EQ(buffer[0], L'\0');
    // Once the record is restored the real folder comes back, so the long one must not be
    // remembered between calls.
    EXPECT_EQ(std::wstring(GetModuleDirectory().GetString()), ProgramFolder());
}

} // namespace

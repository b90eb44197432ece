// Looks at the running program from another process, for the soak
// (bench/soak.sh): whether its main window answers a message within a bound,
// and how many GDI and USER objects the program's process holds.
//   e2e_probe_program [bound in ms, default 5000]
// Prints "answer_ms=N enabled=0|1 gdi=N user=N" (enabled: the window takes
// input, no job is running) and exits 0; exits 1 when there is no
// main window or it did not answer within the bound.
//
// The counts come from GetGuiResources where the system keeps them. Wine
// answers it with 0, so there they are counted instead: GDI objects as the
// used entries of the process's GDI handle table (read from its memory;
// the PEB names the table), USER objects as the windows that the process
// owns (every user handle that is a window of it; cursors and menus of a
// process are out of another's sight under Wine).

#include <windows.h>
#include <winternl.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "MainWindowFinder.h"

namespace {

// PEB.GdiSharedHandleTable on 64-bit; the table has this many entries of
// this layout.
constexpr size_t kPebGdiTableOffset = 0xF8;
constexpr size_t kGdiHandleCount = 0x10000;
struct GdiHandleEntry {
    unsigned long long object;
    unsigned int owner;
    unsigned int type;  // low byte: the object's kind, 0 when free
    unsigned long long user;
};
static_assert(sizeof(GdiHandleEntry) == 24);
// User handles are an index (shifted left once, from 0x20) and a generation
// in the high word; a bare index names the object of any generation.
constexpr unsigned kFirstUserHandle = 0x20;
constexpr unsigned kLastUserHandle = 0xFFEF;

long CountGdiObjects(HANDLE process)
{
    PROCESS_BASIC_INFORMATION basic = {};
    ULONG length = 0;
    if (NtQueryInformationProcess(process, ProcessBasicInformation, &basic, sizeof(basic), &length) != 0)
        return -1;
    unsigned long long table = 0;
    SIZE_T read = 0;
    if (!ReadProcessMemory(process, reinterpret_cast<const char*>(basic.PebBaseAddress) + kPebGdiTableOffset,
                           &table, sizeof(table), &read) ||
        !table)
        return -1;
    std::vector<GdiHandleEntry> entries(kGdiHandleCount);
    if (!ReadProcessMemory(process, reinterpret_cast<const void*>(table), entries.data(),
                           entries.size() * sizeof(GdiHandleEntry), &read))
        return -1;
    long used = 0;
    for (const GdiHandleEntry& entry : entries)
        used += (entry.type & 0xFF) != 0;
    return used;
}

long CountWindows(DWORD processId)
{
    long count = 0;
    for (unsigned index = kFirstUserHandle; index <= kLastUserHandle; index += 2) {
        HWND window = reinterpret_cast<HWND>(static_cast<ULONG_PTR>(index));
        DWORD owner = 0;
        if (IsWindow(window) && GetWindowThreadProcessId(window, &owner) && owner == processId)
            ++count;
    }
    return count;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    const UINT bound = argc > 1 ? static_cast<UINT>(std::wcstoul(argv[1], nullptr, 10)) : 5000;
    HWND window = FindMainWindow();
    if (!window) {
        std::puts("no main window");
        return 1;
    }
    const ULONGLONG start = GetTickCount64();
    DWORD_PTR answer = 0;
    if (!SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, bound, &answer)) {
        std::printf("no answer within %u ms\n", bound);
        return 1;
    }
    const ULONGLONG answered = GetTickCount64() - start;

    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId);
    long gdi = -1, user = -1;
    if (process) {
        gdi = static_cast<long>(GetGuiResources(process, GR_GDIOBJECTS));
        user = static_cast<long>(GetGuiResources(process, GR_USEROBJECTS));
        if (gdi == 0)
            gdi = CountGdiObjects(process);
        if (user == 0)
            user = CountWindows(processId);
        CloseHandle(process);
    }
    std::printf("answer_ms=%llu enabled=%d gdi=%ld user=%ld\n", answered, IsWindowEnabled(window) ? 1 : 0, gdi, user);
    return 0;
}

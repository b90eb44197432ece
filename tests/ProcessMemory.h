#pragma once
// The memory the test process holds now: its resident set, which under Wine
// also counts what the Unix side allocates (fonts, X11 surfaces), outside
// the Win32 heaps.

#include <windows.h>

#include <psapi.h>

inline SIZE_T ResidentBytes()
{
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof(counters);
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters));
    return counters.WorkingSetSize;
}

// The growth from `before` to now in KB; negative when memory came back.
inline long long GrowthKb(SIZE_T before)
{
    return (static_cast<long long>(ResidentBytes()) - static_cast<long long>(before)) / 1024;
}

#pragma once

// Bounded polling for tests that wait on another thread.

#include <windows.h>

// Polls until the condition holds or the deadline passes.
template <class Condition>
bool WaitFor(Condition condition, DWORD timeoutMs = 10000)
{
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    while (!condition()) {
        if (GetTickCount64() > deadline) return false;
        Sleep(1);
    }
    return true;
}

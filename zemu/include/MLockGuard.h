#pragma once

// Scoped hold of a critical section. The library's lists are walked on the UI
// thread and on the multimedia-timer thread; critical sections are re-entrant,
// so a walk may call back into code that takes the same lock.

#include <windows.h>

class MLockGuard
{
public:
    explicit MLockGuard(CRITICAL_SECTION& cs) : m_cs(cs) { EnterCriticalSection(&m_cs); }
    ~MLockGuard() { LeaveCriticalSection(&m_cs); }
    MLockGuard(const MLockGuard&) = delete;
    MLockGuard& operator=(const MLockGuard&) = delete;

private:
    CRITICAL_SECTION& m_cs;
};

#pragma once

// A re-entrant lock (a Windows critical section) that is initialised and
// deleted with its owner. The library's lists are walked on the UI thread and
// on the multimedia-timer thread under such locks; MLockGuard holds one for a
// scope.

#include <windows.h>

class MCriticalSection
{
public:
    MCriticalSection() { InitializeCriticalSection(&m_cs); }
    ~MCriticalSection() { DeleteCriticalSection(&m_cs); }
    MCriticalSection(const MCriticalSection&) = delete;
    MCriticalSection& operator=(const MCriticalSection&) = delete;

    void Enter() { EnterCriticalSection(&m_cs); }
    void Leave() { LeaveCriticalSection(&m_cs); }
    // For a condition variable that waits on this lock.
    CRITICAL_SECTION& Native() { return m_cs; }

private:
    CRITICAL_SECTION m_cs;
};

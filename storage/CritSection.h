#pragma once

// The lock of a database object (a Windows critical section, so the thread
// that holds it may enter it again) and its scoped guard.

#include <windows.h>

class CritSection
{
public:
    CritSection();
    ~CritSection();
    CritSection(const CritSection&) = delete;
    CritSection& operator=(const CritSection&) = delete;

    void Enter();
    void Leave();

private:
    CRITICAL_SECTION m_cs;
};

// Enters the section for the guard's scope; a null section is not locked.
class CritSectionGuard
{
public:
    explicit CritSectionGuard(CritSection* section);
    ~CritSectionGuard();
    CritSectionGuard(const CritSectionGuard&) = delete;
    CritSectionGuard& operator=(const CritSectionGuard&) = delete;

private:
    CritSection* m_section;
};

/*
 * Forwards to the Windows critical section; the guard enters in its constructor and leaves in its
 * destructor, so early returns release the lock too.
 */
#include "CritSection.h"

CritSection::CritSection()
{
    InitializeCriticalSection(&m_cs);
}

CritSection::~CritSection()
{
    DeleteCriticalSection(&m_cs);
}

void CritSection::Enter()
{
    EnterCriticalSection(&m_cs);
}

void CritSection::Leave()
{
    LeaveCriticalSection(&m_cs);
}

CritSectionGuard::CritSectionGuard(CritSection* section) : m_section(section)
{
    if (m_section)
        m_section->Enter();
}

CritSectionGuard::~CritSectionGuard()
{
    if (m_section)
        m_section->Leave();
}

#pragma once

// Scoped hold of one of the library's locks. The locks are re-entrant, so a
// walk may call back into code that takes the same lock on the same thread.

#include "MCriticalSection.h"

class MLockGuard
{
public:
    explicit MLockGuard(MCriticalSection& lock) : m_lock(lock) { m_lock.Enter(); }
    ~MLockGuard() { m_lock.Leave(); }
    MLockGuard(const MLockGuard&) = delete;
    MLockGuard& operator=(const MLockGuard&) = delete;

private:
    MCriticalSection& m_lock;
};

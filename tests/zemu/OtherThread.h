#pragma once

// Runs a piece of a test on another thread and waits for it a bounded time:
// for checks that a control holds none of its locks at some moment (a thread
// that needs the lock would wait, and the test fails instead of hanging).

#include <windows.h>

#include <functional>

namespace zemutest {

// Starts `work` on another thread (null when none could be made); `work`
// must outlive it, and the caller waits for the handle and closes it.
inline HANDLE StartOnAnotherThread(const std::function<void()>& work)
{
    return CreateThread(
        nullptr, 0,
        [](void* p) -> DWORD {
            (*static_cast<const std::function<void()>*>(p))();
            return 0;
        },
        const_cast<std::function<void()>*>(&work), 0, nullptr);
}

// True when `work` ran to its end on another thread within the time; a
// thread still waiting then is ended.
inline bool RunsOnAnotherThread(const std::function<void()>& work, DWORD timeoutMs = 5000)
{
    HANDLE thread = StartOnAnotherThread(work);
    if (!thread) return false;
    const bool done = WaitForSingleObject(thread, timeoutMs) == WAIT_OBJECT_0;
    if (!done) TerminateThread(thread, 1);
    CloseHandle(thread);
    return done;
}

} // namespace zemutest

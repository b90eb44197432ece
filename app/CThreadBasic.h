#pragma once
// Base of a class that runs one operation on a thread of its own: the thread
// calls Run once, or again and again with a pause of m_period ms while
// m_running stays non-zero (loop mode), and sets m_doneEvent when it ends.
// The owner creates the event, sets the flags and starts the thread; clearing
// m_running stops a looping thread after its current call.

#include <windows.h>

#include <atomic>

class CThreadBasic
{
public:
    CThreadBasic();
    CThreadBasic(const CThreadBasic&) = delete;
    CThreadBasic& operator=(const CThreadBasic&) = delete;

    // One call of the thread's work; the derived class supplies it.
    virtual void Run() {}

    HANDLE m_doneEvent;           // manual reset; null until the owner creates it
    std::atomic<int> m_running;   // read by the thread, cleared by the owner
    int m_loopMode;               // non-zero: Run repeatedly
    int m_period;                 // ms between two calls of Run
    unsigned int m_startTick;     // GetTickCount when the thread was started

protected:
    // Not deleted through this base: the derived object owns its lifetime.
    ~CThreadBasic() = default;
};

/*
 * Runs real timers through subclasses of QovTimer whose tick handlers record what reaches them,
 * and compares the records with what the timer calls answer. Ticks arrive on another thread, so
 * handlers use atomics or a lock, and tests wait for a count or flag with WaitFor. Each subclass
 * stops its timers in its own destructor, before its members go. The resolution test also hooks
 * two imports of Zemu.dll and needs a process without any other timer owner. The later tests stop
 * timers while a tick is running, from outside and from within the tick.
 */
#include <gtest/gtest.h>

#include <windows.h>
#include <mmsystem.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "ImportHook.h"
#include "QovTimer.h"
#include "WaitFor.h"

namespace {

class CountingTimer : public QovTimer
{
public:
    // Stopped here and not left to the base class: once the base destructor runs, the members
    // below are gone and the overrides no longer apply.
    ~CountingTimer() override { KillTimer(); }

    void OnMTimer(UINT id) override
    {
        // The count rises before the id and thread are stored, so waiting for the first tick alone
        // could still read both as 0.
        ticks++;
        lastId = id;
        tickThread = GetCurrentThreadId();
    }
    void OnMTimer(UINT id, CString name) override
    {
        namedTicks++;
        // A CString cannot be atomic, so the tick's write and the copy made in LastName share this
        // lock.
        std::lock_guard<std::mutex> lock(m_nameLock);
        lastName = name;
        (void)id;
    }
    CString LastName()
    {
        std::lock_guard<std::mutex> lock(m_nameLock);
        return lastName;
    }

    std::atomic<int> ticks{0};
    std::atomic<int> namedTicks{0};
    std::atomic<UINT> lastId{0};
    std::atomic<DWORD> tickThread{0};

private:
    std::mutex m_nameLock;
    CString lastName;
};

TEST(QovTimer, TicksAtItsPeriodOnTheTimerThread)
{
    CountingTimer owner;
    UINT id = owner.SetTimer(10, CString(), 0);
    ASSERT_NE(id, 0u);
    ASSERT_TRUE(WaitFor([&] { return owner.ticks >= 5; }));
    EXPECT_EQ(owner.lastId, id);
    EXPECT_NE(owner.tickThread, GetCurrentThreadId());
    EXPECT_EQ(owner.namedTicks, 0);  // flag 0: only the one-argument tick
    EXPECT_EQ(owner.GetTimerIsRun(id), 1);
    EXPECT_EQ(owner.IsAppTimer(id), 0);
    // KillTimer returns how many of the owner's timers are left.
    EXPECT_EQ(owner.KillTimer(id), 0);
    EXPECT_EQ(owner.GetTimerIsRun(id), 0);
}

namespace {

// The library's requests of the timer resolution, with their periods.
std::vector<UINT> g_begun;
std::vector<UINT> g_ended;
// Global because the replacements are plain functions with a fixed signature and have no other way
// to reach the original.
zemutest::ImportHook* g_beginHook = nullptr;
zemutest::ImportHook* g_endHook = nullptr;

MMRESULT WINAPI RecordedBegin(UINT period)
{
    g_begun.push_back(period);
    // Passed on to the real function, so the resolution does change and the timers run as usual.
    return g_beginHook->Original<MMRESULT(WINAPI*)(UINT)>()(period);
}

MMRESULT WINAPI RecordedEnd(UINT period)
{
    g_ended.push_back(period);
    return g_endHook->Original<MMRESULT(WINAPI*)(UINT)>()(period);
}

} // namespace

TEST(QovTimer, TheFirstStartRequestsTheDevicesResolutionOnceUntilTheLastOwnerGoes)
{
    zemutest::ImportHook begin(GetModuleHandleW(L"Zemu.dll"), "winmm.dll", "timeBeginPeriod",
                               reinterpret_cast<void*>(&RecordedBegin));
    zemutest::ImportHook end(GetModuleHandleW(L"Zemu.dll"), "winmm.dll", "timeEndPeriod",
                             reinterpret_cast<void*>(&RecordedEnd));
    ASSERT_TRUE(begin.Installed());
    ASSERT_TRUE(end.Installed());
    // Set before the first timer starts, since the replacements go through these pointers.
    g_beginHook = &begin;
    g_endHook = &end;
    g_begun.clear();
    g_ended.clear();
    ASSERT_EQ(QovTimer::m_bIsTmierOK, 0) << "a timer owner of another test is alive";
    TIMECAPS caps;
    ASSERT_EQ(timeGetDevCaps(&caps, sizeof(caps)), static_cast<MMRESULT>(TIMERR_NOERROR));
    {
        CountingTimer first;
        EXPECT_TRUE(g_begun.empty());  // nothing before a start
        first.SetTimer(500, CString(), 0);
        ASSERT_EQ(g_begun.size(), 1u);
        // The device's smallest period, but never below 1.
        EXPECT_EQ(g_begun[0], std::max<UINT>(caps.wPeriodMin, 1));
        EXPECT_EQ(QovTimer::m_uAccuracy, g_begun[0]);
        CountingTimer second;
        second.SetTimer(500, CString(), 0);
        // Three starts by two owners have now shared a single request.
        first.SetTimer(700, CString(), 0);
        EXPECT_EQ(g_begun.size(), 1u);
        EXPECT_TRUE(g_ended.empty());
    }
    // Released once with the last owner; a later start asks again.
    EXPECT_EQ(g_ended, g_begun);
    {
        CountingTimer later;
        later.SetTimer(500, CString(), 0);
        EXPECT_EQ(g_begun.size(), 2u);
    }
    EXPECT_EQ(g_ended.size(), 2u);
    // The hooks are locals, so the pointers must not outlive this test.
    g_beginHook = g_endHook = nullptr;
}

TEST(QovTimer, ApplicationTimerAlsoGetsTheNamedTick)
{
    CountingTimer owner;
    UINT id = owner.SetTimer(10, CString(L"anim"), 1);
    ASSERT_NE(id, 0u);
    ASSERT_TRUE(WaitFor([&] { return owner.namedTicks >= 3; }));
    // Flag 1 adds the named tick to the plain one and does not replace it.
    EXPECT_GE(owner.ticks, owner.namedTicks);
    EXPECT_EQ(owner.LastName(), CString(L"anim"));
    EXPECT_EQ(owner.GetTimerName(id), CString(L"anim"));
    EXPECT_EQ(owner.IsAppTimer(id), 1);
}

// The results of KillTimer count the timers left: of three, stopping the first "x" leaves 2, and
// unknown ids or names leave it at 2.
TEST(QovTimer, ListOperationsFollowStartOrder)
{
    CountingTimer owner;
    UINT a = owner.SetTimer(500, CString(L"x"), 0);
    UINT b = owner.SetTimer(500, CString(L"x"), 2);
    UINT c = owner.SetTimer(500, CString(L"y"), 0);
    ASSERT_TRUE(a && b && c);

    // Killing by a shared name stops only the first.
    EXPECT_EQ(owner.KillTimer(CString(L"x")), 2);
    EXPECT_EQ(owner.GetTimerIsRun(a), 0);
    EXPECT_EQ(owner.GetTimerIsRun(b), 1);
    EXPECT_EQ(owner.GetTimerIsRun(CString(L"x")), 1);
    EXPECT_EQ(owner.GetTimerIsRun(CString(L"X")), 0);  // exact comparison

    // Unknown ids and names change nothing.
    EXPECT_EQ(owner.KillTimer(CString(L"zzz")), 2);
    EXPECT_EQ(owner.KillTimer(a), 2);
    EXPECT_TRUE(owner.GetTimerName(a).IsEmpty());
    EXPECT_EQ(owner.IsAppTimer(a), 0);

    // The flag given at the start comes back as it was. An unknown id gives 0, the same as a timer
    // started with flag 0.
    EXPECT_EQ(owner.IsAppTimer(b), 2);
    EXPECT_EQ(owner.GetTimerName(c), CString(L"y"));
    owner.KillTimer();
    EXPECT_EQ(owner.GetTimerIsRun(b), 0);
    EXPECT_EQ(owner.GetTimerIsRun(c), 0);
}

TEST(QovTimer, OwnerOfATimerIdIsFoundUntilItGoes)
{
    // On the heap so that it can be destroyed in the middle of the test, while the other owner
    // lives on.
    auto* first = new CountingTimer;
    CountingTimer second;
    UINT a = first->SetTimer(500, CString(), 0);
    UINT b = second.SetTimer(500, CString(), 0);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(QovTimer::GetKXTimer(a), first);
    EXPECT_EQ(QovTimer::GetKXTimer(b), &second);
    EXPECT_EQ(QovTimer::GetKXTimer(0xFFFFFFF0u), nullptr);

    delete first;  // with a running timer
    EXPECT_EQ(QovTimer::GetKXTimer(a), nullptr);
    EXPECT_EQ(QovTimer::GetKXTimer(b), &second);
}

TEST(QovTimer, KilledTimerTicksNoMore)
{
    CountingTimer stopped;
    CountingTimer clock;
    UINT id = stopped.SetTimer(5, CString(), 0);
    ASSERT_TRUE(WaitFor([&] { return stopped.ticks >= 2; }));
    stopped.KillTimer(id);
    // Read after KillTimer has returned, when no tick can still be raising it.
    int frozen = stopped.ticks;
    // Another timer is the clock: many of its ticks pass without one of the
    // stopped timer.
    clock.SetTimer(5, CString(), 0);
    // Both timers have a period of 5 ms, so the stopped one would have had time for about as many
    // ticks.
    ASSERT_TRUE(WaitFor([&] { return clock.ticks >= 20; }));
    EXPECT_EQ(stopped.ticks, frozen);
}

// A tick that is still running when the timer is stopped.
class SlowTimer : public QovTimer
{
public:
    // The caller's flag outlives the owner, so it can still be read after a delete, when the
    // member is gone.
    explicit SlowTimer(std::atomic<bool>* finishedOut = nullptr) : m_finishedOut(finishedOut) {}
    ~SlowTimer() override { KillTimer(); }
    void OnMTimer(UINT) override
    {
        // Only the first tick is held; later ones return at once.
        if (entered.exchange(true))
            return;
        while (!stopping)
            Sleep(1);
        // Were the stop not to wait, it would return within these 50 ms and the test would find
        // the flag still false.
        Sleep(50);  // still inside the tick when the stop begins
        finished = true;
        if (m_finishedOut)
            *m_finishedOut = true;
    }
    std::atomic<bool> entered{false};
    std::atomic<bool> stopping{false};
    std::atomic<bool> finished{false};

private:
    std::atomic<bool>* m_finishedOut;
};

TEST(QovTimer, StopWaitsForTheTickInFlight)
{
    {
        SlowTimer owner;
        UINT id = owner.SetTimer(5, CString(), 0);
        ASSERT_TRUE(WaitFor([&] { return owner.entered.load(); }));
        // This must come before KillTimer: the stop waits for the tick, and the tick waits for
        // this flag.
        owner.stopping = true;
        owner.KillTimer(id);
        EXPECT_TRUE(owner.finished);
    }
    {
        SlowTimer owner;
        owner.SetTimer(5, CString(L"n"), 0);
        ASSERT_TRUE(WaitFor([&] { return owner.entered.load(); }));
        owner.stopping = true;
        owner.KillTimer(CString(L"n"));
        EXPECT_TRUE(owner.finished);
    }
    {
        // Deleting the owner stops its timers and waits before it goes.
        std::atomic<bool> finished{false};
        auto* owner = new SlowTimer(&finished);
        owner->SetTimer(5, CString(), 0);
        ASSERT_TRUE(WaitFor([&] { return owner->entered.load(); }));
        owner->stopping = true;
        delete owner;
        EXPECT_TRUE(finished);
    }
}

// Stops its own timer from inside its tick: no wait for itself.
class SelfStoppingTimer : public QovTimer
{
public:
    ~SelfStoppingTimer() override { KillTimer(); }
    void OnMTimer(UINT id) override
    {
        ticks++;
        // Called on the thread that runs the tick, so waiting for that tick to end would never
        // finish.
        left = KillTimer(id);
        // Set last, so that the number left is stored once the test sees this flag.
        done = true;
    }
    std::atomic<int> ticks{0};
    // Starts at -1 to tell a call that was never made from the expected 0.
    std::atomic<int> left{-1};
    std::atomic<bool> done{false};
};

TEST(QovTimer, TickMayStopItsOwnTimer)
{
    SelfStoppingTimer owner;
    CountingTimer clock;
    UINT id = owner.SetTimer(5, CString(), 0);
    ASSERT_NE(id, 0u);
    ASSERT_TRUE(WaitFor([&] { return owner.done.load(); }));
    EXPECT_EQ(owner.left, 0);
    EXPECT_EQ(owner.GetTimerIsRun(id), 0);
    clock.SetTimer(5, CString(), 0);
    ASSERT_TRUE(WaitFor([&] { return clock.ticks >= 10; }));
    EXPECT_EQ(owner.ticks, 1);
}

// Owners that notice a tick reaching them after they were stopped or
// destroyed.
std::mutex g_liveLock;
// The addresses of owners now alive, guarded by the lock above because ticks look themselves up
// from the timer thread.
std::set<const void*> g_live;
std::atomic<int> g_violations{0};

class GuardedTimer : public QovTimer
{
public:
    GuardedTimer()
    {
        std::lock_guard<std::mutex> lock(g_liveLock);
        g_live.insert(this);
    }
    ~GuardedTimer() override
    {
        // Stopped before the address is removed, so ticks still finishing count as valid. The lock
        // is taken only afterwards: a tick needs it, and the stop waits for the tick.
        KillTimer();
        std::lock_guard<std::mutex> lock(g_liveLock);
        g_live.erase(this);
    }
    void OnMTimer(UINT) override
    {
        {
            std::lock_guard<std::mutex> lock(g_liveLock);
            // The set is asked first, so the flag of an owner that is already gone is not read.
            if (!g_live.count(this) || stopped)
                g_violations++;
        }
        ticks++;
        if (ticks % 3 == 0)
            Sleep(1);  // keep some ticks in flight while the stop comes
    }
    void Stop()
    {
        KillTimer();
        // Set only after KillTimer has returned: ticks ending during the stop are allowed, later
        // ones are violations.
        stopped = true;
    }
    std::atomic<int> ticks{0};
    std::atomic<bool> stopped{false};
};

TEST(QovTimer, ManyStartStopCyclesWithTicksInFlight)
{
    g_violations = 0;
    int ticked = 0;
    for (int cycle = 0; cycle < 200; ++cycle) {
        auto* a = new GuardedTimer;
        auto* b = new GuardedTimer;
        a->SetTimer(1, CString(), 0);
        b->SetTimer(1, CString(L"b"), 1);
        // Every fourth cycle makes sure that both timers tick; the others may stop them before,
        // during or just after a first tick.
        if (cycle % 4 == 0) {
            ASSERT_TRUE(WaitFor([&] { return a->ticks > 0 && b->ticks > 0; }));
        } else {
            std::this_thread::yield();
        }
        ticked += a->ticks + b->ticks;
        // In even cycles a is stopped and then deleted, in odd ones it is deleted while its timer
        // runs.
        if (cycle % 2 == 0) {
            a->Stop();
        }
        delete a;
        b->Stop();
        delete b;
    }
    // Without any tick the count of violations would prove nothing.
    EXPECT_GT(ticked, 0);
    EXPECT_EQ(g_violations, 0);
}

} // namespace

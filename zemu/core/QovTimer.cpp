#include "QovTimer.h"

#include <mmsystem.h>

#include <algorithm>

#include "MLockGuard.h"

UINT QovTimer::m_uAccuracy = 1;
int QovTimer::m_bIsTmierOK = 0;

namespace {

// One lock for the registry of owners and every owner's timer list. It is
// never held while calling into winmm or into a tick, so a tick that waits
// for it can't deadlock against a thread that stops a timer.
struct TimerShared
{
    MCriticalSection lock;
    CONDITION_VARIABLE tickDone;
    std::vector<QovTimer*> owners;

    TimerShared() { InitializeConditionVariable(&tickDone); }
};

// Made on first use and never destroyed: owners may outlive the library's
// static destructors at process exit.
TimerShared& Shared()
{
    static TimerShared* shared = new TimerShared;
    return *shared;
}

// The owner whose tick runs on this thread, so that stopping a timer from
// inside its own tick does not wait for itself.
thread_local QovTimer* t_ticking = nullptr;

bool IsRegistered(const QovTimer* owner)
{
    const auto& owners = Shared().owners;
    return std::find(owners.begin(), owners.end(), owner) != owners.end();
}

} // namespace

QovTimer::QovTimer()
{
    MLockGuard guard(Shared().lock);
    Shared().owners.push_back(this);
}

QovTimer::~QovTimer()
{
    KillTimer();
    MLockGuard guard(Shared().lock);
    auto& owners = Shared().owners;
    auto it = std::find(owners.begin(), owners.end(), this);
    if (it != owners.end())
        owners.erase(it);
    // One timeBeginPeriod per process, so one timeEndPeriod, when the last
    // owner goes; a later start asks again.
    if (owners.empty() && m_bIsTmierOK) {
        m_bIsTmierOK = 0;
        timeEndPeriod(m_uAccuracy);
    }
}

void QovTimer::OnMTimer(UINT, CString) {}

UINT QovTimer::SetTimer(UINT nPeriod, CString strName, int nAppFlag)
{
    bool askDevice;
    {
        MLockGuard guard(Shared().lock);
        askDevice = !m_bIsTmierOK;
    }
    if (askDevice) {
        TIMECAPS caps;
        if (timeGetDevCaps(&caps, sizeof(caps)) == TIMERR_NOERROR) {
            UINT resolution = std::min(std::max<UINT>(caps.wPeriodMin, 1), caps.wPeriodMax);
            bool begin = false;
            {
                MLockGuard guard(Shared().lock);
                if (!m_bIsTmierOK) {
                    m_uAccuracy = resolution;
                    m_bIsTmierOK = 1;
                    begin = true;
                }
            }
            if (begin)
                timeBeginPeriod(resolution);
        }
    }

    UINT accuracy;
    {
        MLockGuard guard(Shared().lock);
        accuracy = m_uAccuracy;
    }
    // A tick that comes before the entry is recorded finds no entry and is
    // dropped; the next one is delivered.
    UINT id = timeSetEvent(nPeriod, accuracy, &QovTimer::TimerCallProc,
                           reinterpret_cast<DWORD_PTR>(this), TIME_PERIODIC);
    MLockGuard guard(Shared().lock);
    m_arrTimers.push_back(MTimerItem{id, strName, nAppFlag});
    return id;
}

// Called with the lock held once.
void QovTimer::WaitForTicks()
{
    while (m_nTicksInFlight - (t_ticking == this ? 1 : 0) > 0)
        SleepConditionVariableCS(&Shared().tickDone, &Shared().lock.Native(), INFINITE);
}

int QovTimer::KillTimer(UINT nTimerID)
{
    UINT id = 0;
    bool found = false;
    {
        MLockGuard guard(Shared().lock);
        auto it = std::find_if(m_arrTimers.begin(), m_arrTimers.end(),
                               [&](const MTimerItem& t) { return t.nTimerID == nTimerID; });
        if (it == m_arrTimers.end())
            return static_cast<int>(m_arrTimers.size());
        id = it->nTimerID;
        m_arrTimers.erase(it);
        found = true;
    }
    if (found)
        timeKillEvent(id);
    MLockGuard guard(Shared().lock);
    WaitForTicks();
    return static_cast<int>(m_arrTimers.size());
}

int QovTimer::KillTimer(CString strName)
{
    UINT id = 0;
    {
        MLockGuard guard(Shared().lock);
        auto it = std::find_if(m_arrTimers.begin(), m_arrTimers.end(),
                               [&](const MTimerItem& t) { return t.strName == strName; });
        if (it == m_arrTimers.end())
            return static_cast<int>(m_arrTimers.size());
        id = it->nTimerID;
        m_arrTimers.erase(it);
    }
    timeKillEvent(id);
    MLockGuard guard(Shared().lock);
    WaitForTicks();
    return static_cast<int>(m_arrTimers.size());
}

void QovTimer::KillTimer()
{
    std::vector<MTimerItem> stopped;
    {
        MLockGuard guard(Shared().lock);
        stopped.swap(m_arrTimers);
    }
    for (const MTimerItem& t : stopped)
        timeKillEvent(t.nTimerID);
    MLockGuard guard(Shared().lock);
    WaitForTicks();
}

CString QovTimer::GetTimerName(UINT nTimerID)
{
    MLockGuard guard(Shared().lock);
    for (const MTimerItem& t : m_arrTimers)
        if (t.nTimerID == nTimerID)
            return t.strName;
    return CString();
}

int QovTimer::IsAppTimer(UINT nTimerID)
{
    MLockGuard guard(Shared().lock);
    for (const MTimerItem& t : m_arrTimers)
        if (t.nTimerID == nTimerID)
            return t.nAppFlag;
    return 0;
}

int QovTimer::GetTimerIsRun(UINT nTimerID)
{
    MLockGuard guard(Shared().lock);
    for (const MTimerItem& t : m_arrTimers)
        if (t.nTimerID == nTimerID)
            return 1;
    return 0;
}

int QovTimer::GetTimerIsRun(CString strName)
{
    MLockGuard guard(Shared().lock);
    for (const MTimerItem& t : m_arrTimers)
        if (t.strName == strName)
            return 1;
    return 0;
}

QovTimer* QovTimer::GetKXTimer(UINT nTimerID)
{
    MLockGuard guard(Shared().lock);
    for (QovTimer* owner : Shared().owners)
        for (const MTimerItem& t : owner->m_arrTimers)
            if (t.nTimerID == nTimerID)
                return owner;
    return nullptr;
}

void CALLBACK QovTimer::TimerCallProc(UINT uTimerID, UINT, DWORD_PTR dwUser, DWORD_PTR, DWORD_PTR)
{
    QovTimer* owner = reinterpret_cast<QovTimer*>(dwUser);
    if (!owner)
        return;

    // Only a live owner that still holds the timer gets the tick; it is
    // counted as running so that stopping waits for it.
    {
        MLockGuard guard(Shared().lock);
        if (!IsRegistered(owner) || !owner->GetTimerIsRun(uTimerID))
            return;
        ++owner->m_nTicksInFlight;
    }
    QovTimer* outer = t_ticking;
    t_ticking = owner;

    owner->OnMTimer(uTimerID);
    // The flag and the name are read again: the tick may have stopped or
    // restarted timers.
    if (owner->IsAppTimer(uTimerID))
        owner->OnMTimer(uTimerID, owner->GetTimerName(uTimerID));

    t_ticking = outer;
    MLockGuard guard(Shared().lock);
    --owner->m_nTicksInFlight;
    WakeAllConditionVariable(&Shared().tickDone);
}

#pragma once

// Owner of periodic multimedia timers (winmm timeSetEvent). Ticks arrive on
// the system's multimedia timer thread, not on the UI thread, so animations
// keep their pace while the message loop is busy.

#include <windows.h>

#include <vector>

#include "CString.h"
#include "ZemuExport.h"

struct MTimerItem
{
    UINT nTimerID;   // as answered by timeSetEvent (0 when it refused)
    CString strName;
    int nAppFlag;    // non-zero: the tick also gets the named OnMTimer
};

// Stopping a timer (KillTimer, the destructor) waits until a tick of this
// owner that is running on another thread has returned, so no tick reaches an
// owner after its timers are stopped. Consequences for derived classes:
//  - a class whose tick uses its own members stops its timers in its own
//    destructor (the base destructor runs after those members are gone);
//  - never stop a timer while holding a lock that the tick takes.
// Stopping a timer from inside its own tick does not wait.
class ZEMU_API QovTimer
{
public:
    QovTimer();
    virtual ~QovTimer();

    // Tick of a timer started with a non-zero application flag, after the
    // one-argument tick. The base does nothing.
    virtual void OnMTimer(UINT nTimerID, CString strName);
    // Tick of every timer of this owner.
    virtual void OnMTimer(UINT nTimerID) = 0;

    // Starts a periodic timer; answers its id, 0 when the system refused
    // (the entry is recorded all the same).
    UINT SetTimer(UINT nPeriod, CString strName, int nAppFlag);
    // Stop and remove the first entry that matches; answer the entries left.
    int KillTimer(UINT nTimerID);
    int KillTimer(CString strName);
    // Stops every timer of this owner.
    void KillTimer();

    CString GetTimerName(UINT nTimerID);
    int IsAppTimer(UINT nTimerID);
    int GetTimerIsRun(UINT nTimerID);
    int GetTimerIsRun(CString strName);

    // The first live owner, in construction order, that holds the id.
    static QovTimer* GetKXTimer(UINT nTimerID);
    static void CALLBACK TimerCallProc(UINT uTimerID, UINT uMsg, DWORD_PTR dwUser, DWORD_PTR dw1,
                                       DWORD_PTR dw2);

    // The resolution passed to every timeSetEvent, taken once from the device
    // and requested with timeBeginPeriod; released when the last owner goes.
    static UINT m_uAccuracy;
    static int m_bIsTmierOK;

protected:
    std::vector<MTimerItem> m_arrTimers;

private:
    // Ticks of this owner now running, counted under the class lock.
    int m_nTicksInFlight = 0;

    QovTimer(const QovTimer&) = delete;
    QovTimer& operator=(const QovTimer&) = delete;

    void WaitForTicks();
};

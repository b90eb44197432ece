#pragma once

// A push button that, once started, counts ten seconds down in its caption
// ("OK(9s)") and clicks itself when they have run out. The caption is
// refreshed at most every 800 ms. With the keyboard focus it shows a dotted
// frame.
//
// Ticks come from the window's multimedia tick (AddMTimer) on the timer
// thread, or from a control timer on the UI thread. The expiry notification
// always reaches the parent on the window's thread: from the timer thread it
// is posted to the window and sent from there, unless the countdown was
// stopped or restarted (by a click or SetRun) meanwhile.
//
// Notifications to the parent: 1 at a press inside, 2 at a click (which ends
// the countdown), 2 when the countdown runs out.

#include <windows.h>

#include <atomic>

#include "CPushButton.h"
#include "CRect.h"
#include "ZemuExport.h"

class ZEMU_API CTimerButton : public CPushButton
{
public:
    CTimerButton(MObject* parent, UINT id, CRect rect, const wchar_t* title, BOOL visible, BOOL enabled);

    void DrawControl(HDC& dc, CRect clip) override;
    // FALSE while disabled; repaints when the focus changes.
    BOOL SetControlFocus(BOOL focus) override;
    BOOL OnControlTimer() override;
    // Takes the expiry that a tick posted to the window.
    LRESULT OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

    // Starts (from ten seconds) or stops the countdown; a disabled button
    // ignores it. Answers the running flag.
    BOOL SetRun(BOOL run);
    BOOL IsRunning() const { return m_bRunning; }
    // The caption as drawn now.
    CString CaptionText() const;

    // The countdown's length and the shortest time between two refreshes.
    static const DWORD kCountdownMs = 10000;
    static const DWORD kRefreshMs = 800;
    // The window message that carries a posted expiry.
    static UINT ExpiredMessage();

protected:
    void OnClick() override;

private:
    // A new countdown (or its end): expiries posted for an older one are
    // dropped.
    void NewCountdown();
    void Expire();

    std::atomic<DWORD> m_dwStartTime;
    std::atomic<DWORD> m_dwLastRefresh;
    std::atomic<unsigned> m_nCountdown;
};

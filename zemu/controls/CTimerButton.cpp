#include "CTimerButton.h"

#include "ButtonLook.h"
#include "PaintManager.h"

namespace {

// Countdown numbers are unique in the process, so that an expiry posted by a
// button that is gone is never taken by another one.
std::atomic<unsigned> g_countdowns{0};

const DWORD kFocusPen = 0xFE4CFF29;

} // namespace

UINT CTimerButton::ExpiredMessage()
{
    static const UINT message = RegisterWindowMessageW(L"Zemu.TimerButton.Expired");
    return message;
}

CTimerButton::CTimerButton(MObject* parent, UINT id, CRect rect, const wchar_t* title, BOOL visible, BOOL enabled)
    : CPushButton(parent, id, rect, title, visible, enabled, 4), m_dwStartTime(0), m_dwLastRefresh(0),
      m_nCountdown(++g_countdowns)
{
    m_bRunTimer = TRUE;
}

void CTimerButton::NewCountdown() { m_nCountdown = ++g_countdowns; }

BOOL CTimerButton::SetRun(BOOL run)
{
    if (!m_bEnabled) return m_bRunning;
    NewCountdown();
    m_bRunning = run ? TRUE : FALSE;
    m_dwLastRefresh = 0;
    m_dwStartTime = GetTickCount();
    UpdateControl(TRUE, FALSE);
    return run;
}

BOOL CTimerButton::SetControlFocus(BOOL focus)
{
    if (!m_bEnabled) return FALSE;
    if (!m_bFocused == !focus) return TRUE;
    m_bFocused = focus ? TRUE : FALSE;
    UpdateControl(TRUE, FALSE);
    return TRUE;
}

BOOL CTimerButton::OnControlTimer()
{
    if (!m_bRunning || !m_bVisible) return FALSE;
    const DWORD now = GetTickCount();
    if (now - m_dwLastRefresh <= kRefreshMs) return TRUE;
    m_dwLastRefresh = now;
    UpdateControl(TRUE, FALSE);
    if (now - m_dwStartTime > kCountdownMs) Expire();
    return TRUE;
}

void CTimerButton::Expire()
{
    m_bRunning = FALSE;
    HWND window = m_pManager ? m_pManager->GetPaintWnd() : nullptr;
    const bool live = window && ::IsWindow(window);
    if (live && GetWindowThreadProcessId(window, nullptr) != GetCurrentThreadId()) {
        ::PostMessageW(window, ExpiredMessage(), m_nCountdown, reinterpret_cast<LPARAM>(this));
        return;
    }
    // Already on the window's thread (a control timer), or no window to
    // hand it to (ticks then come from the thread that drives the button).
    SendMessageW(2, 0, 0);
}

LRESULT CTimerButton::OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg != ExpiredMessage() || lParam != reinterpret_cast<LPARAM>(this)) return 0;
    // A countdown stopped or restarted since the tick posted it sends nothing.
    if (static_cast<unsigned>(wParam) == m_nCountdown && !m_bRunning) {
        NewCountdown();
        SendMessageW(2, 0, 0);
    }
    return 1;
}

void CTimerButton::OnClick()
{
    NewCountdown();
    SendMessageW(2, 0, 0);
    m_bRunning = FALSE;
}

CString CTimerButton::CaptionText() const
{
    if (!m_bRunning) return m_strTitle;
    CString text;
    text.Format(L"%s(%ds)", m_strTitle.GetString(),
                static_cast<int>(kCountdownMs / 1000u - (GetTickCount() - m_dwStartTime) / 1000u));
    return text;
}

void CTimerButton::DrawControl(HDC& dc, CRect)
{
    DrawCells(dc, 4, Cells::SideBySide, m_nState, [this](HDC cells, int width, int height) {
        Gdiplus::Graphics g(cells);
        DrawSkinFrames(g, 4, width, height, m_nFrameSize);
        if (m_bFocused) {
            Gdiplus::Pen dotted{Gdiplus::Color(kFocusPen), 1.0f};
            dotted.SetDashStyle(Gdiplus::DashStyleDot);
            for (int i = 0; i < 4; ++i) g.DrawRectangle(&dotted, i * width + 6, 2, width - 12, height - 4);
        }
        DrawCaptions(g, CaptionText(), width, height);
    });
}

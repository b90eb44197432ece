// PaintManager: control timers, the multimedia tick, the caret, the status
// overlay and the private fonts.

#include "PaintManager.h"

#include <algorithm>

#include "MControl.h"
#include "MControlFont.h"
#include "MLockGuard.h"
#include "MRender.h"
#include "ProcessFonts.h"
#include "Manager.h"

namespace {

// Fixed Win32 timer ids of the window.
const UINT kCaretTimer = 6553;
// These ids fall inside the 0 to 239 range that control timers draw from, so NextTimerID has to
// pass over them; the caret's id lies above that range.
const UINT kStatusHoldTimer = 66;
const UINT kStatusFadeTimer = 88;
const UINT kProgressTimer = 99;
// Control timers take their ids from 0 to 239.
const UINT kControlTimerIds = 240;
// Zero is a valid control timer id, so "none" needs a value outside the range; StartWin32Timer
// refuses it.
const UINT kNoTimerId = 0xFFFFFFFF;

bool IsFixedTimerId(UINT id)
{
    return id == kCaretTimer || id == kStatusHoldTimer || id == kStatusFadeTimer || id == kProgressTimer;
}

// The function's own address serves as a marker: it lies inside whichever module this code is
// linked into, and GetLibraryModule looks the module up by it.
const void* LibraryAddress() { return reinterpret_cast<const void*>(&LibraryAddress); }

// The bytes of one of the library's "ttf" resources; null when it has none.
void* LibraryFont(UINT id, DWORD& size)
{
    HINSTANCE module = PaintManager::GetLibraryModule();
    HRSRC res = FindResourceW(module, MAKEINTRESOURCEW(id), L"ttf");
    if (!res) return nullptr;
    size = SizeofResource(module, res);
    HGLOBAL loaded = LoadResource(module, res);
    void* data = loaded ? LockResource(loaded) : nullptr;
    // An empty resource counts as absent. The returned bytes belong to the loaded module, so
    // callers neither free them nor write to them.
    return size ? data : nullptr;
}

} // namespace

HINSTANCE PaintManager::GetLibraryModule()
{
    HMODULE module = nullptr;
    // The lookup goes by address, so it finds this module whether it is a DLL or the program
    // itself. The reference count is left alone, so no FreeLibrary is owed for the handle.
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       static_cast<LPCWSTR>(LibraryAddress()), &module);
    return module;
}

// ---- control timers ----

UINT PaintManager::NextTimerID()
{
    // Ids in use by a running control timer and the window's fixed ids are
    // skipped, so one timer never takes over another's ticks.
    for (UINT tries = 0; tries < kControlTimerIds; ++tries) {
        // The counter moves on before it is used and wraps from 239 to 0, so a freed id is not
        // handed out again at once. From 65 the next candidate is 66, a fixed id, so 67 is
        // returned if it is free. The caller must hold m_csTimer, because the search reads
        // m_timers.
        m_nTimerCounter = (m_nTimerCounter + 1) % kControlTimerIds;
        const UINT id = m_nTimerCounter;
        if (IsFixedTimerId(id)) continue;
        const bool used = std::any_of(m_timers.begin(), m_timers.end(), [&](const TimerRecord& r) {
            return !r.nStopped && r.hWnd == m_hWnd && r.nWin32ID == id;
        });
        if (!used) return id;
    }
    return kNoTimerId;
}

bool PaintManager::StartWin32Timer(UINT id, UINT elapse)
{
    return id != kNoTimerId && IsLive() && ::SetTimer(m_hWnd, id, elapse, nullptr);
}

// A timer is identified by control, window and key. Starting one that already runs returns FALSE
// and leaves its interval as it was; a stopped record is started again in place rather than added
// twice.
BOOL PaintManager::SetTimer(MControl* control, UINT key, UINT elapse)
{
    MLockGuard lock(m_csTimer);
    for (TimerRecord& r : m_timers) {
        if (r.pControl != control || r.hWnd != m_hWnd || r.nKey != key) continue;
        if (!r.nStopped) return FALSE;
        UINT id = r.nWin32ID;
        // While this record was stopped its id may have gone to another timer. If its id was 5 and
        // a running record now holds 5, starting with 5 would replace that timer in Windows, so a
        // new id is drawn.
        const bool taken = std::any_of(m_timers.begin(), m_timers.end(), [&](const TimerRecord& o) {
            return &o != &r && !o.nStopped && o.hWnd == m_hWnd && o.nWin32ID == id;
        });
        if (taken) id = NextTimerID();
        if (!StartWin32Timer(id, elapse)) return FALSE;
        // The record changes only once Windows has accepted the timer, so a failed start leaves it
        // stopped with its old id.
        r.nWin32ID = id;
        r.nStopped = 0;
        return TRUE;
    }
    const UINT id = NextTimerID();
    if (!StartWin32Timer(id, elapse)) return FALSE;
    m_timers.push_back(TimerRecord{m_hWnd, key, id, 0, control});
    return TRUE;
}

BOOL PaintManager::KillTimer(MControl* control, UINT key)
{
    MLockGuard lock(m_csTimer);
    for (TimerRecord& r : m_timers) {
        if (r.pControl == control && r.hWnd == m_hWnd && r.nKey == key && !r.nStopped) {
            if (IsLive()) ::KillTimer(m_hWnd, r.nWin32ID);
            // The record stays in the list, marked as stopped, so that SetTimer can revive it.
            // KillTimer without a key and ClearTimers are what remove records.
            r.nStopped = 1;
            return TRUE;
        }
    }
    return FALSE;
}

void PaintManager::KillTimer(MControl* control)
{
    MLockGuard lock(m_csTimer);
    // Stopped records go too, so no entry for this control and window is left pointing at it.
    std::erase_if(m_timers, [&](const TimerRecord& r) {
        if (r.pControl != control || r.hWnd != m_hWnd) return false;
        if (!r.nStopped && IsLive()) ::KillTimer(m_hWnd, r.nWin32ID);
        return true;
    });
}

void PaintManager::ClearTimers()
{
    MLockGuard lock(m_csTimer);
    for (const TimerRecord& r : m_timers)
        if (!r.nStopped && r.hWnd == m_hWnd && IsLive()) ::KillTimer(m_hWnd, r.nWin32ID);
    m_timers.clear();
}

// Fixed ids are handled and return first; any other id is taken as a control timer and matched
// against the records.
void PaintManager::OnTimer(UINT id)
{
    switch (id) {
    case kCaretTimer:
        InvalidateRect(m_rcCaret, FALSE);
        m_bCaretPhase = !m_bCaretPhase;
        return;
    // The hold timer fires once and hands over to the fade, which ticks every 50 ms.
    case kStatusHoldTimer:
        if (IsLive()) {
            ::KillTimer(m_hWnd, kStatusHoldTimer);
            ::SetTimer(m_hWnd, kStatusFadeTimer, 50, nullptr);
        }
        return;
    case kStatusFadeTimer:
        m_nStatusAlpha -= 10;
        // From 255, in steps of 10, the 23rd tick gives 25 and the 24th gives 15, which is below
        // 20 and ends the fade. Alpha then drops to 0, and PaintBox stops drawing the status.
        if (m_nStatusAlpha < 20) {
            m_nStatusAlpha = 0;
            m_nProgressShown = 0;
            if (IsLive()) ::KillTimer(m_hWnd, kStatusFadeTimer);
            Invalidate();
        }
        InvalidateRect(m_rcStatus, FALSE);
        return;
    case kProgressTimer:
        m_nProgressShown += 2;
        // The shown value climbs by 2 a tick and stops at or just past the target: from 50 towards
        // 57 it ends at 58. Reaching 100 starts the fade.
        if (m_nProgressShown >= m_nProgressTarget && IsLive()) ::KillTimer(m_hWnd, kProgressTimer);
        InvalidateRect(m_rcStatus, FALSE);
        if (m_nProgressShown >= 100 && IsLive()) ::SetTimer(m_hWnd, kStatusFadeTimer, 50, nullptr);
        return;
    default:
        break;
    }
    // A tick may start, stop or remove timers, and remove controls: each
    // control of the records found here runs only while it still has a
    // running record of this id, and no lock is held while it runs.
    std::vector<MControl*> due;
    {
        MLockGuard lock(m_csTimer);
        for (const TimerRecord& r : m_timers)
            if (!r.nStopped && r.hWnd == m_hWnd && r.nWin32ID == id && r.pControl) due.push_back(r.pControl);
    }
    for (MControl* control : due)
        if (HasRunningTimer(control, id)) control->OnTimer();
}

bool PaintManager::HasRunningTimer(const MControl* control, UINT id)
{
    MLockGuard lock(m_csTimer);
    return std::any_of(m_timers.begin(), m_timers.end(), [&](const TimerRecord& r) {
        return r.pControl == control && !r.nStopped && r.hWnd == m_hWnd && r.nWin32ID == id;
    });
}

// ---- multimedia tick ----
//
// The window's multimedia timer runs only while a listed control takes ticks
// (its run-timer flag is set): a tick that finds none parks the timer, and
// listing such a control or setting its flag starts it again at the period
// asked for, so an idle window takes no wakeups. The timer is started and
// stopped outside the list's lock, which a tick in flight may be waiting for.

void PaintManager::SetMTimer(UINT period)
{
    UINT previous = 0;
    {
        MLockGuard lock(m_csMTimer);
        // A parked timer was already killed by the tick that parked it, so only a running one has
        // an id to stop here.
        if (m_bMTimerRunning) previous = m_nMTimerID;
        m_nMTimerPeriod = period;
        // Set before the timer exists, so that a ResumeMTimer arriving between the two locks does
        // not start a second one.
        m_bMTimerRunning = TRUE;
    }
    if (previous) QovTimer::KillTimer(previous);
    StartMTimer(period);
}

void PaintManager::StartMTimer(UINT period)
{
    // The id is known only once the timer is started. A tick that comes before it is stored does
    // not match m_nMTimerID, and OnMTimer drops it.
    const UINT id = QovTimer::SetTimer(period, CString(), 0);
    MLockGuard lock(m_csMTimer);
    m_nMTimerID = id;
    m_bMTimerRunning = TRUE;
}

void PaintManager::ResumeMTimer()
{
    UINT period = 0;
    {
        MLockGuard lock(m_csMTimer);
        // Nothing starts without a requested period, while a timer already runs, or when no listed
        // control wants ticks. HasTickingControl takes the same lock again, so m_csMTimer must
        // allow re-entry by its own thread.
        if (!m_nMTimerPeriod || m_bMTimerRunning || !HasTickingControl()) return;
        m_bMTimerRunning = TRUE;
        period = m_nMTimerPeriod;
    }
    StartMTimer(period);
}

bool PaintManager::HasTickingControl()
{
    MLockGuard lock(m_csMTimer);
    return std::any_of(m_mtimerControls.begin(), m_mtimerControls.end(),
                       [](const MControl* c) { return c && c->IsRunTimer(); });
}

void PaintManager::KillMTimer(UINT id)
{
    {
        MLockGuard lock(m_csMTimer);
        // Only the current timer's id clears the shared state; an older id is still killed below,
        // but the period and flag of its successor survive.
        if (id == m_nMTimerID) {
            m_nMTimerPeriod = 0;
            m_bMTimerRunning = FALSE;
        }
    }
    QovTimer::KillTimer(id);
}

void PaintManager::KillMTimer()
{
    {
        MLockGuard lock(m_csMTimer);
        // With the period at zero, ResumeMTimer stays idle until SetMTimer asks for a period
        // again.
        m_nMTimerPeriod = 0;
        m_bMTimerRunning = FALSE;
    }
    QovTimer::KillTimer();
}

UINT PaintManager::GetMTimerID()
{
    MLockGuard lock(m_csMTimer);
    return m_nMTimerID;
}

BOOL PaintManager::AddMTimer(MControl* control)
{
    {
        MLockGuard lock(m_csMTimer);
        // The list is not checked for duplicates: a control added twice has two entries, and
        // DeleteKXTimer removes one per call.
        m_mtimerControls.push_back(control);
    }
    // Called after the lock is released, because starting the timer must not happen while this
    // thread holds it.
    ResumeMTimer();
    return TRUE;
}

BOOL PaintManager::DeleteKXTimer(MControl* control)
{
    // The next tick parks the timer when this was the last control to tick.
    MLockGuard lock(m_csMTimer);
    auto it = std::find(m_mtimerControls.begin(), m_mtimerControls.end(), control);
    if (it == m_mtimerControls.end()) return FALSE;
    m_mtimerControls.erase(it);
    return TRUE;
}

void PaintManager::OnMTimer(UINT id)
{
    {
        // Held for the whole tick: a control leaves the list, and may be
        // deleted, only once the tick in flight is over.
        MLockGuard lock(m_csMTimer);
        if (id == 0 || id != m_nMTimerID) return;
        // The loop runs over a snapshot and looks each control up again before touching it, since
        // an earlier control's OnTimer, running on this same thread, may have taken it off the
        // list.
        for (MControl* c : MControl::Snapshot(m_mtimerControls, m_csMTimer))
            if (MControl::Contains(m_mtimerControls, m_csMTimer, c) && c->IsRunTimer() && c->IsVisible() &&
                c->IsParentVisible())
                c->OnTimer();
        // Visibility does not count here: a hidden control whose run-timer flag is set gets no
        // tick but still keeps the timer from being parked.
        if (HasTickingControl()) return;
        // A start that raced with this park stores its own id and flag after
        // it; that timer's first tick then parks it in turn if still idle.
        m_bMTimerRunning = FALSE;
    }
    QovTimer::KillTimer(id);
}

// ---- caret ----

BOOL PaintManager::CreateCaret(HBITMAP bitmap, int width, int height)
{
    // The system caret is given its shape and position, but ShowCaret below does not turn it on.
    // The caret the user sees is painted by DrawCaret from m_rcCaret, which keeps its top left
    // corner here and only changes size.
    if (IsLive()) ::CreateCaret(m_hWnd, bitmap, width, height);
    m_rcCaret.right = m_rcCaret.left + width;
    m_rcCaret.bottom = m_rcCaret.top + height;
    return TRUE;
}

BOOL PaintManager::SetCaretPosOf(MRichEdit* owner, MControlFont* control, int x, int y)
{
    // If the system refuses the move, the owner, the control and the rectangle all stay as they
    // were.
    if (!::SetCaretPos(x, y)) return FALSE;
    m_pCaretOwner = owner;
    m_pCaretControl = control;
    const CRect old = m_rcCaret;
    m_rcCaret.MoveToXY(x, y);
    // The old place needs repainting to erase the caret, the new one to show it.
    InvalidateRect(old, FALSE);
    InvalidateRect(m_rcCaret, FALSE);
    return TRUE;
}

BOOL PaintManager::ShowCaret(BOOL show)
{
    // Both flags are compared as truth values, since a BOOL may hold any nonzero number. A
    // repeated call returns here and does not restart the blink interval.
    if (!show == !m_bCaretShown) return TRUE;
    m_bCaretShown = show;
    if (show) {
        if (IsLive()) ::SetTimer(m_hWnd, kCaretTimer, GetCaretBlinkTime(), nullptr);
        // Starting in the lit phase makes the caret appear at once instead of after the first
        // blink.
        if (!m_bCaretPhase) {
            m_bCaretPhase = TRUE;
            InvalidateRect(m_rcCaret, FALSE);
        }
    } else {
        StopCaretBlink();
    }
    return TRUE;
}

void PaintManager::StopCaretBlink()
{
    if (IsLive()) ::KillTimer(m_hWnd, kCaretTimer);
    // Only a lit caret has anything to erase. Once the phase is off, further calls invalidate
    // nothing, so DrawCaret can call this on each paint without causing endless repaints.
    if (m_bCaretPhase) InvalidateRect(m_rcCaret, FALSE);
    m_bCaretPhase = FALSE;
}

void PaintManager::DrawCaret(HDC dc, const CRect& clip)
{
    if (!m_pCaretControl) return;
    // Focus is checked at paint time, both the control's and the window's: the first paint without
    // it stops the blinking.
    if (!m_pCaretControl->IsFocused() || !IsLive() || ::GetFocus() != m_hWnd) {
        StopCaretBlink();
        return;
    }
    if (!m_bCaretPhase || !m_bCaretShown) return;
    CRect part;
    if (!part.IntersectRect(m_rcCaret, clip)) return;
    const Gdiplus::Color text(m_pCaretControl->GetTextColorARGB());
    Gdiplus::Graphics g(dc);
    // Only the red, green and blue of the text colour are used; its own alpha is replaced.
    Gdiplus::SolidBrush brush(Gdiplus::Color(0xFE, text.GetR(), text.GetG(), text.GetB()));
    g.FillRectangle(&brush, static_cast<INT>(part.left), static_cast<INT>(part.top), part.Width(), part.Height());
}

// ---- status overlay ----

void PaintManager::SetMessage(CString text, CRect rect, MsgLevel)
{
    // An earlier message's timers would otherwise cut short the hold of this one or fade it too
    // soon.
    if (IsLive()) {
        ::KillTimer(m_hWnd, kStatusHoldTimer);
        ::KillTimer(m_hWnd, kStatusFadeTimer);
    }
    m_nStatusAlpha = 255;
    m_strStatus = text;
    // Zero progress makes DrawStatus choose its text-only layout, without the bar.
    m_nProgressShown = 0;
    m_rcStatus = rect;
    InvalidateRect(m_rcStatus, FALSE);
    if (IsLive()) ::SetTimer(m_hWnd, kStatusHoldTimer, 3000, nullptr);
}

void PaintManager::SetProgress(int percent, CString text, CRect rect)
{
    // A repeat of the current target changes nothing, not even the text or the rectangle.
    if (percent == m_nProgressTarget) return;
    // A fade left from the previous run would dim the new one and reset its shown value when it
    // ended.
    if (percent < 5 && IsLive()) ::KillTimer(m_hWnd, kStatusFadeTimer);
    m_nStatusAlpha = 255;
    m_strStatus = text;
    m_nProgressTarget = percent;
    if (rect.IsRectEmpty()) {
        CRect client;
        GetClientRect(client);
        // The default is a strip 58 pixels high near the bottom: a client area of 800 x 600 gives
        // (0, 540) to (800, 598).
        rect = CRect(client.left, client.bottom - 60, client.right, client.bottom - 2);
    }
    m_rcStatus = rect;
    // Small steps, and any step backwards, are shown at once: from 100 back to 3 the difference is
    // -97. A larger rise is animated: from 10 to 40 takes 15 ticks of the progress timer.
    if (m_nProgressTarget - m_nProgressShown < 6) {
        m_nProgressShown = m_nProgressTarget;
        InvalidateRect(m_rcStatus, FALSE);
        if (m_nProgressShown > 99 && IsLive()) ::SetTimer(m_hWnd, kStatusFadeTimer, 50, nullptr);
    } else if (IsLive()) {
        ::SetTimer(m_hWnd, kProgressTimer, 10, nullptr);
    }
}

void PaintManager::DrawStatus(HDC dc)
{
    // The fading value becomes the top byte of the ARGB colours below; clamping keeps it within
    // that byte.
    const DWORD alpha = static_cast<DWORD>(std::clamp(m_nStatusAlpha, 0, 255)) << 24;
    const CRect& rc = m_rcStatus;
    const INT left = rc.left, top = rc.top, right = rc.right, bottom = rc.bottom, width = rc.Width();
    Gdiplus::Graphics g(dc);
    Gdiplus::SolidBrush outer{Gdiplus::Color(alpha | 0xE6E6E6)};
    g.FillRectangle(&outer, left, top, width, bottom - top);
    Gdiplus::SolidBrush inner{Gdiplus::Color(alpha | 0xFEFEFE)};
    g.FillRectangle(&inner, left + 2, top + 2, width - 4, bottom - top - 4);

    // The family belongs to m_fonts and must not be deleted here. When there is none, the generic
    // sans serif stands in.
    Gdiplus::FontFamily* family = FindTempFont(m_strStatusFont);
    Gdiplus::Font font(family ? family : Gdiplus::FontFamily::GenericSansSerif(), 12.0f, Gdiplus::FontStyleRegular,
                       Gdiplus::UnitPixel);
    g.SetTextRenderingHint(Gdiplus::TextRenderingHintClearTypeGridFit);
    Gdiplus::SolidBrush text{Gdiplus::Color(alpha | 0x050505)};
    Gdiplus::StringFormat format;
    format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
    // A plain message is left-aligned in a fixed 190 x 50 box; with progress the text is centred
    // across the strip, above the bar.
    if (m_nProgressShown <= 0) {
        format.SetAlignment(Gdiplus::StringAlignmentNear);
        Gdiplus::RectF layout(static_cast<float>(left + 5), static_cast<float>(top + 5), 190.0f, 50.0f);
        g.DrawString(m_strStatus, -1, &font, layout, &format, &text);
        return;
    }
    format.SetAlignment(Gdiplus::StringAlignmentCenter);
    Gdiplus::RectF layout(static_cast<float>(left + 5), static_cast<float>(top + 5), static_cast<float>(width - 10),
                          30.0f);
    g.DrawString(m_strStatus, -1, &font, layout, &format, &text);
    Gdiplus::Pen line(Gdiplus::Color(0xC8C8C8C8), 1.0f);
    g.DrawLine(&line, left + 10, bottom - 15, right - 20, bottom - 15);
    Gdiplus::SolidBrush bar{Gdiplus::Color(0xFEFFE100)};
    // The bar is three pixels high, centred on the line drawn before it. Multiplying before
    // dividing keeps the integer result exact enough: at width 420 and 50 percent it is 50 * 400 /
    // 100 = 200 pixels.
    g.FillRectangle(&bar, left + 10, bottom - 16, m_nProgressShown * (width - 20) / 100, 3);
}

// ---- private fonts ----

Gdiplus::FontFamily* PaintManager::KeepFamily(const wchar_t* name, Gdiplus::FontFamily* family)
{
    // Takes ownership of the family. One already kept under this name is deleted, so pointers
    // handed out earlier for that name must not be used afterwards.
    if (!family) return nullptr;
    MLockGuard lock(m_csFont);
    auto it = m_fonts.find(name);
    if (it != m_fonts.end()) delete it->second;
    m_fonts[name] = family;
    return family;
}

// The fonts themselves are loaded once for the process; each manager keeps
// its own copy of the family.
Gdiplus::FontFamily* PaintManager::AddTempFont(const wchar_t* family, const wchar_t* file)
{
    if (!family || !file) return nullptr;
    // The key is the name the caller gave, whatever the font file calls itself. A family that
    // could not be made arrives as null, and KeepFamily then leaves the map unchanged.
    return KeepFamily(family, ProcessFonts::FamilyOfFile(file));
}

Gdiplus::FontFamily* PaintManager::AddTempFont(const wchar_t* family, UINT id)
{
    if (!family) return nullptr;
    DWORD size = 0;
    const void* data = LibraryFont(id, size);
    if (!data) return nullptr;
    return KeepFamily(family, ProcessFonts::FamilyOfResource(id, data, size));
}

void PaintManager::AddGDITempFont(UINT id)
{
    DWORD size = 0;
    void* data = LibraryFont(id, size);
    // Fonts added for GDI get no entry in m_fonts, so FindTempFont does not see them through this
    // call.
    if (data) ProcessFonts::AddGdiResource(id, data, size);
}

// The argument is not used: the name looked up is the one Manager::GetFontName returns. The result
// stays owned by the map.
Gdiplus::FontFamily* PaintManager::FindTempFont(const wchar_t*)
{
    const CString name = Manager::GetFontName();
    MLockGuard lock(m_csFont);
    auto it = m_fonts.find(name);
    if (it != m_fonts.end()) return it->second;
    // With no collection given, GDI+ searches the installed fonts. A success is kept for later
    // calls; a failure is not, so the next call tries again.
    auto* family = new Gdiplus::FontFamily(name, nullptr);
    if (family->GetLastStatus() != Gdiplus::Ok) {
        delete family;
        return nullptr;
    }
    m_fonts[name] = family;
    return family;
}

// The process's fonts stay loaded for the next window.
void PaintManager::ClearTempFont()
{
    MLockGuard lock(m_csFont);
    // Families returned by the methods above become invalid here, and GDI+ must still be running
    // while they are deleted.
    for (auto& entry : m_fonts) delete entry.second;
    m_fonts.clear();
}

#pragma once

// Controls and parents that record what reaches them, for the tests of the
// control model and of the paint manager, and the key state those tests set.

#include <windows.h>

#include <functional>
#include <initializer_list>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

#include "CRect.h"
#include "MControl.h"
#include "MObject.h"
#include "PaintManager.h"

namespace zemutest {

// A parent that records notifications and repaint requests.
class RecordingParent : public MObject
{
public:
    struct Update
    {
        CRect rect;
        BOOL erase;
        MControl* child;
    };
    struct Note
    {
        UINT id, code;
        WPARAM wParam;
        LPARAM lParam;
    };

    explicit RecordingParent(const wchar_t* className = nullptr) : m_className(className) {}
    const wchar_t* GetClassNameW() override { return m_className; }
    LRESULT OnBaseMessage(UINT id, UINT code, WPARAM wParam, LPARAM lParam) override
    {
        notes.push_back({id, code, wParam, lParam});
        return answer;
    }
    LRESULT OnControlUpdate(CRect rect, BOOL erase, MControl* child) override
    {
        updates.push_back({rect, erase, child});
        return 0;
    }

    std::vector<Update> updates;
    std::vector<Note> notes;
    LRESULT answer = 0;

private:
    const wchar_t* m_className;
};

// A control that records its handlers and draws a solid colour through the
// cached-image protocol, counting the times it renders its look.
class Probe : public MControl
{
public:
    Probe(MObject* parent, UINT id, CRect rect, BOOL visible = TRUE, BOOL enabled = TRUE, BOOL response = TRUE)
        : MControl(parent, id, rect, visible, enabled, response)
    {
    }
    ~Probe() override
    {
        if (deleted) *deleted = true;
    }

    void DrawControl(HDC& dc, CRect) override
    {
        const int w = m_rect.Width(), h = m_rect.Height();
        if (!m_bUpdate) {
            UpdateMemDC(dc, w, h);
            ++renders;
            HBRUSH brush = CreateSolidBrush(colour);
            RECT r = {0, 0, w, h};
            FillRect(m_hMemDC, &r, brush);
            DeleteObject(brush);
        }
        ::BitBlt(dc, m_rect.left, m_rect.top, w, h, m_hMemDC, 0, 0, SRCCOPY);
        ++draws;
    }

    BOOL OnControlMouseMove(UINT, CPoint pt) override
    {
        moves.push_back(pt);
        const BOOL answer = moveAnswer;
        // May delete this probe.
        if (onMove) std::exchange(onMove, nullptr)();
        return answer;
    }
    BOOL OnControlLButtonDown(UINT, CPoint pt) override
    {
        downs.push_back(pt);
        return TRUE;
    }
    BOOL OnControlLButtonUp(UINT, CPoint pt) override
    {
        ups.push_back(pt);
        return TRUE;
    }
    BOOL OnControlLButtonDblClk(UINT, CPoint pt) override
    {
        dblclks.push_back(pt);
        return TRUE;
    }
    BOOL OnControlRButtonDown(UINT, CPoint pt) override
    {
        rdowns.push_back(pt);
        return TRUE;
    }
    BOOL OnControlRButtonUp(UINT, CPoint pt) override
    {
        rups.push_back(pt);
        return TRUE;
    }
    BOOL OnControlScroll(int notches, UINT direction, CPoint) override
    {
        scrolls.push_back(static_cast<int>(direction) * 100 + notches);
        return scrollAnswer;
    }
    BOOL OnControlKeyDown(UINT key, UINT, UINT modifiers) override
    {
        keys.push_back(key);
        keyModifiers.push_back(modifiers);
        return keyAnswer;
    }
    BOOL OnControlTimer() override
    {
        InterlockedIncrement(&ticks);
        return timerAnswer;
    }
    BOOL SetControlFocus(BOOL focus) override
    {
        focusCalls.push_back(focus);
        if (takesFocusFlag) m_bFocused = focus;
        return MControl::SetControlFocus(focus);
    }
    LRESULT OnWindowMessage(UINT msg, WPARAM, LPARAM) override
    {
        windowMessages.push_back(msg);
        return msg == consumeMessage ? 1 : 0;
    }

    // Access to protected state for the tests.
    void SetFocusedFlag(BOOL f) { m_bFocused = f; }
    void SetDblClkFlag(BOOL f) { m_bDblClk = f; }
    void SetHotKey(UINT key, UINT modifiers)
    {
        m_nHotKey = key;
        m_nHotKeyModifier = modifiers;
    }
    HCURSOR Cursor() const { return m_hCursor; }
    int Position(const KX_POSITION_ITEM& item, int start, int end) { return PositionItem2Value(item, start, end); }

    COLORREF colour = RGB(200, 10, 10);
    int renders = 0;
    int draws = 0;
    volatile LONG ticks = 0;
    std::vector<CPoint> moves, downs, ups, dblclks, rdowns, rups;
    std::vector<int> scrolls;
    std::vector<UINT> keys, keyModifiers, windowMessages;
    std::vector<BOOL> focusCalls;
    BOOL moveAnswer = FALSE;
    BOOL scrollAnswer = FALSE;
    BOOL keyAnswer = FALSE;
    BOOL timerAnswer = FALSE;
    BOOL takesFocusFlag = FALSE;
    UINT consumeMessage = 0;
    bool* deleted = nullptr;
    // Runs once, at the next move.
    std::function<void()> onMove;
};

// The objects whose destructors have not begun, for probes that notice a
// call reaching them once their deletion has begun. Any thread.
class LiveObjects
{
public:
    static void Add(const void* object)
    {
        std::lock_guard<std::mutex> lock(Lock());
        Set().insert(object);
    }
    static void Remove(const void* object)
    {
        std::lock_guard<std::mutex> lock(Lock());
        Set().erase(object);
    }
    static bool Has(const void* object)
    {
        std::lock_guard<std::mutex> lock(Lock());
        return Set().count(object) != 0;
    }

private:
    static std::mutex& Lock()
    {
        static std::mutex lock;
        return lock;
    }
    static std::set<const void*>& Set()
    {
        static std::set<const void*> live;
        return live;
    }
};

// A probe that counts the ticks reaching it once its deletion has begun: a
// sound teardown stops the tick first and leaves LateTicks() at 0.
class LiveProbe : public Probe
{
public:
    LiveProbe(MObject* parent, UINT id, CRect rect) : Probe(parent, id, rect) { LiveObjects::Add(this); }
    ~LiveProbe() override { LiveObjects::Remove(this); }
    BOOL OnControlTimer() override
    {
        if (!LiveObjects::Has(this)) InterlockedIncrement(&LateTicks());
        const BOOL answer = Probe::OnControlTimer();
        if (!repaintOnTick) return answer;
        // Ticks repaint through the parent from the timer thread.
        UpdateControl(TRUE, FALSE);
        return TRUE;
    }

    static volatile LONG& LateTicks()
    {
        static volatile LONG late = 0;
        return late;
    }

    BOOL repaintOnTick = FALSE;
};

// Appends a probe to the paint manager's root controls.
template <class P>
P* AddRoot(PaintManager& pm, P* probe)
{
    pm.AddControl(1, probe);
    return probe;
}

inline Probe* AddRootProbe(PaintManager& pm, MObject* parent, UINT id, CRect rect)
{
    return AddRoot(pm, new Probe(parent, id, rect));
}

// A live probe among the roots that runs on the multimedia tick.
inline LiveProbe* AddTickingProbe(PaintManager& pm, MObject* parent, UINT id, CRect rect, BOOL repaintOnTick = FALSE)
{
    auto* p = new LiveProbe(parent, id, rect);
    p->repaintOnTick = repaintOnTick;
    p->SetRunTimer(TRUE);
    AddRoot(pm, p);
    p->AddMTimer();
    return p;
}

// Sets the thread's key state as GetKeyState reads it; restores it on exit.
class KeyState
{
public:
    explicit KeyState(std::initializer_list<int> down)
    {
        GetKeyboardState(m_saved);
        BYTE keys[256] = {};
        for (int vk : down) keys[vk] = 0x80;
        SetKeyboardState(keys);
    }
    ~KeyState() { SetKeyboardState(m_saved); }
    KeyState(const KeyState&) = delete;
    KeyState& operator=(const KeyState&) = delete;

private:
    BYTE m_saved[256];
};

} // namespace zemutest

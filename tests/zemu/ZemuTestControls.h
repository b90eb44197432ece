#pragma once

// Controls and parents that record what reaches them, for the tests of the
// control model and of the paint manager.

#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CRect.h"
#include "MControl.h"
#include "MObject.h"
#include "Manager.h"
#include "ZemuGdiplus.h"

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
        return moveAnswer;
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
};

// A folder of its own inside the skin folder (skin file names are relative
// to it), removed with what it holds and with the skin folders it made.
class SkinDir
{
public:
    SkinDir()
    {
        const std::wstring skin = GetSkinPath().GetString();
        for (size_t p = skin.find(L'\\', 3); p != std::wstring::npos; p = skin.find(L'\\', p + 1)) {
            const std::wstring dir = skin.substr(0, p);
            if (CreateDirectoryW(dir.c_str(), nullptr)) m_made.push_back(dir);
        }
        static int counter = 0;
        m_name = L"zemub_" + std::to_wstring(GetCurrentProcessId()) + L"_" + std::to_wstring(++counter) + L"\\";
        m_path = skin + m_name;
        CreateDirectoryW(m_path.c_str(), nullptr);
    }
    ~SkinDir()
    {
        std::error_code ec;
        std::filesystem::remove_all(std::filesystem::path(m_path), ec);
        for (auto it = m_made.rbegin(); it != m_made.rend(); ++it) RemoveDirectoryW(it->c_str());
    }
    SkinDir(const SkinDir&) = delete;
    SkinDir& operator=(const SkinDir&) = delete;

    // The folder's name relative to the skin folder, ending in a backslash.
    const std::wstring& name() const { return m_name; }
    const std::wstring& path() const { return m_path; }

private:
    std::vector<std::wstring> m_made;
    std::wstring m_name;
    std::wstring m_path;
};

} // namespace zemutest

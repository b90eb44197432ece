#pragma once

// A dialog for the window tests, derived from MDialog as the program's
// dialogs are: it builds its controls in InitUI through the library's
// factory and records what reaches its handlers.

#include <windows.h>

#include <functional>
#include <vector>

#include "MControl.h"
#include "MDialog.h"

namespace zemutest {

class TestDialog : public MDialog
{
public:
    TestDialog() = default;
    // A library window's object must outlive its window: a test that leaves
    // its dialog open has it closed here, so a later test of the same
    // process never meets a window bound to a freed object.
    ~TestDialog() override
    {
        if (IsLive()) DestroyWindow();
    }
    TestDialog(const TestDialog&) = delete;
    TestDialog& operator=(const TestDialog&) = delete;

    struct Note
    {
        UINT id, code;
        UINT wParam;
        LPARAM lParam;
    };

    void InitUI(CRect client) override
    {
        ++initCalls;
        initClient = client;
        sizeCallsBeforeInit = sizeCalls;
        if (onInit) onInit(*this);
    }
    void UISize(CRect client) override
    {
        ++sizeCalls;
        sizeClient = client;
        if (onSize) onSize(*this, client);
    }
    LRESULT OnMessage(UINT id, UINT code, UINT wParam, LPARAM lParam) override
    {
        notes.push_back({id, code, wParam, lParam});
        if (onNote) {
            const Note note = notes.back();
            onNote(note);
        }
        return answer;
    }
    int PostNcDestroy() override
    {
        ++ncDestroyed;
        return 0;
    }
    LRESULT OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (onMessage) {
            LRESULT result = 0;
            if (onMessage(msg, wParam, lParam, result)) return result;
        }
        return MDialog::OnWindowMessage(msg, wParam, lParam);
    }

    // Opens a popup at the screen rectangle, owned by `owner`.
    HWND Open(CRect rect, HWND owner = nullptr, DWORD style = WS_POPUP)
    {
        return Create(owner, L"zemuc dialog", style, 0, rect);
    }

    // The notifications with this code.
    std::vector<Note> With(UINT code) const
    {
        std::vector<Note> found;
        for (const Note& n : notes)
            if (n.code == code) found.push_back(n);
        return found;
    }

    std::function<void(TestDialog&)> onInit;
    std::function<void(TestDialog&, CRect)> onSize;
    std::function<void(const Note&)> onNote;
    // Sees every message first; true consumes it with `result`.
    std::function<bool(UINT, WPARAM, LPARAM, LRESULT&)> onMessage;
    std::vector<Note> notes;
    LRESULT answer = 0;
    int initCalls = 0;
    int sizeCalls = 0;
    int sizeCallsBeforeInit = -1;
    int ncDestroyed = 0;
    CRect initClient;
    CRect sizeClient;
};

} // namespace zemutest

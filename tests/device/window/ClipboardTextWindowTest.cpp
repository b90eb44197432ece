// Pasting a text into a Wine edit control of another thread (as into another
// program's window): the text arrives through Ctrl+V, also when the target
// reads the clipboard late, and the clipboard holds the user's own text again
// only once the target has read the pasted one.
#include "ClipboardText.h"
#include "WaitFor.h"
#include "HostShell.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

namespace {

// An edit window in a thread of its own, in the foreground with the focus;
// counts the pastes that Ctrl+V makes it do.
class EditThread {
public:
    // How the edit answers Ctrl+V.
    enum class Paste { AtOnce, Late, Never };

    explicit EditThread(const std::wstring& initial, Paste paste = Paste::AtOnce) : m_paste(paste)
    {
        m_thread = std::thread([this, initial] { Run(initial); });
        const ULONGLONG end = GetTickCount64() + 5000;
        while (!m_ready && GetTickCount64() < end)
            Sleep(5);
    }
    ~EditThread()
    {
        if (m_threadId)
            PostThreadMessageW(m_threadId, WM_QUIT, 0, 0);
        m_thread.join();
    }

    bool Ready() const { return m_edit != nullptr; }
    HWND Window() const { return m_edit; }
    int Pastes() const { return m_pastes; }
    std::wstring Text() const
    {
        wchar_t text[256] = {};
        SendMessageTimeoutW(m_edit, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text), SMTO_BLOCK, 2000, nullptr);
        return text;
    }

private:
    static LRESULT CALLBACK Subclass(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        auto* self = reinterpret_cast<EditThread*>(GetPropW(hwnd, L"EditThread"));
        if (message == WM_PASTE) {
            ++self->m_pastes;
            if (self->m_paste == Paste::Never)
                return 0;
            if (self->m_paste == Paste::Late)
                Sleep(kLateReadMs);  // a busy program reads the clipboard late
        }
        return CallWindowProcW(self->m_editProc, hwnd, message, wParam, lParam);
    }

    void Run(const std::wstring& initial)
    {
        m_edit = CreateWindowExW(0, L"EDIT", initial.c_str(), WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 400, 120,
                                 nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        if (m_edit) {
            SetPropW(m_edit, L"EditThread", this);
            m_editProc = reinterpret_cast<WNDPROC>(
                SetWindowLongPtrW(m_edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&EditThread::Subclass)));
            SetForegroundWindow(m_edit);
            SetFocus(m_edit);
            SendMessageW(m_edit, EM_SETSEL, 0, -1);  // the paste replaces the whole text
        }
        m_threadId = GetCurrentThreadId();
        m_ready = true;
        MSG msg;
        while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        if (m_edit)
            DestroyWindow(m_edit);
    }

    static constexpr DWORD kLateReadMs = 400;

    Paste m_paste;
    std::thread m_thread;
    std::atomic<bool> m_ready{false};
    std::atomic<DWORD> m_threadId{0};
    std::atomic<int> m_pastes{0};
    HWND m_edit = nullptr;
    WNDPROC m_editProc = nullptr;
};

TEST(WindowPasteText, TheTextArrivesAndTheUsersClipboardComesBackAfterTheRead)
{
    const struct {
        bool userHasText;
        const wchar_t* userText;
        const wchar_t* paste;
        EditThread::Paste target;
        const wchar_t* editAfter;
        const wchar_t* clipboardAfter;  // null: no text
    } cases[] = {
        {true, L"the user's own text", L"pasted \u00dcml\u00e4ut \u4e2d\u6587", EditThread::Paste::AtOnce,
         L"pasted \u00dcml\u00e4ut \u4e2d\u6587", L"the user's own text"},
        {false, L"", L"second paste", EditThread::Paste::AtOnce, L"second paste", nullptr},
        // A target that reads late still gets the pasted text, never the
        // user's private one.
        {true, L"private text", L"late paste", EditThread::Paste::Late, L"late paste", L"private text"},
        // A target that never reads leaves the pasted text where it was.
        {true, L"private text", L"unread paste", EditThread::Paste::Never, L"initial", L"unread paste"},
        // An empty text still presses Ctrl+V, with nothing on the clipboard.
        {true, L"lost over an empty paste", L"", EditThread::Paste::AtOnce, L"initial", nullptr},
    };
    HostShell host;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.paste);
        if (c.userHasText)
            SetClipboardText(c.userText);
        else
            SetClipboardText(CString());
        EditThread edit(L"initial", c.target);
        ASSERT_TRUE(edit.Ready());

        // On the virtual display no window manager moves the X focus.
        ASSERT_TRUE(host.XdotoolOnWindow(edit.Window(), ""));
        PasteText(c.paste);
        ASSERT_TRUE(WaitFor([&] { return edit.Pastes() == 1; }, 5000));
        EXPECT_EQ(edit.Text(), c.editAfter);

        CString now;
        EXPECT_EQ(GetClipboardText(now), c.clipboardAfter != nullptr);
        EXPECT_EQ(std::wstring(now.GetString()), c.clipboardAfter ? c.clipboardAfter : L"");
    }
    SetClipboardText(CString());
}

TEST(WindowPasteText, ClipboardTextRoundTrip)
{
    const wchar_t* texts[] = {L"x", L"two\r\nlines", L"\u4e2d\u6587 and more"};
    for (const wchar_t* t : texts) {
        SetClipboardText(t);
        CString back;
        ASSERT_TRUE(GetClipboardText(back));
        EXPECT_EQ(std::wstring(back.GetString()), t);
    }
    // An empty text leaves the clipboard without text.
    SetClipboardText(CString());
    CString back = L"stale";
    EXPECT_FALSE(GetClipboardText(back));
    EXPECT_TRUE(back.IsEmpty());
}

}  // namespace

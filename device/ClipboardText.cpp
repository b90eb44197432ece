#include "ClipboardText.h"

#include <windows.h>

#include <cstring>

namespace {

// How long the target window has to read the pasted text. A target that
// reads nothing in that time keeps the pasted text on the clipboard.
constexpr DWORD kPasteReadTimeoutMs = 3000;
// How long the target may keep the clipboard open after it read the text.
constexpr DWORD kClipboardFreeTimeoutMs = 1000;
constexpr DWORD kClipboardRetryMs = 10;

const wchar_t kPasteOwnerClass[] = L"PelkorPasteOwner";

INPUT KeyEvent(WORD vk, bool release)
{
    INPUT in = {};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.dwFlags = release ? KEYEVENTF_KEYUP : 0;
    return in;
}

void PressCtrlV()
{
    INPUT keys[4] = {KeyEvent(VK_CONTROL, false), KeyEvent('V', false), KeyEvent('V', true),
                     KeyEvent(VK_CONTROL, true)};
    SendInput(4, keys, sizeof(INPUT));
}

// Hands the text to the open clipboard as Unicode text; false (the memory
// freed again) when the clipboard refused it.
bool PutText(const CString& text)
{
    const size_t bytes = (static_cast<size_t>(text.GetLength()) + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (!memory)
        return false;
    void* p = GlobalLock(memory);
    if (!p) {
        GlobalFree(memory);
        return false;
    }
    std::memcpy(p, text.GetString(), bytes);
    GlobalUnlock(memory);
    if (SetClipboardData(CF_UNICODETEXT, memory))
        return true;
    GlobalFree(memory);  // still ours when the clipboard refused it
    return false;
}

// Runs the sent messages that reach the calling thread (a target reading
// the clipboard sends its owner WM_RENDERFORMAT) for at most `ms`, and the
// posted ones of `window`; other windows of the thread wait.
void ServeMessages(HWND window, DWORD ms)
{
    MsgWaitForMultipleObjectsEx(0, nullptr, ms, QS_SENDMESSAGE, 0);
    MSG msg;
    while (PeekMessageW(&msg, window, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// The clipboard owner of one paste: it offers the text without putting it
// there (delayed rendering), so it learns when the target reads it.
class PasteOwner {
public:
    explicit PasteOwner(const CString& text) : m_text(text)
    {
        static const bool registered = [] {
            WNDCLASSW wc = {};
            wc.lpfnWndProc = &PasteOwner::Proc;
            wc.hInstance = GetModuleHandleW(nullptr);
            wc.lpszClassName = kPasteOwnerClass;
            return RegisterClassW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
        }();
        if (!registered)
            return;
        m_window = CreateWindowExW(0, kPasteOwnerClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                   GetModuleHandleW(nullptr), nullptr);
        if (m_window)
            SetWindowLongPtrW(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    // A text still only offered is put on the clipboard as the window goes
    // (WM_RENDERALLFORMATS).
    ~PasteOwner()
    {
        if (m_window)
            DestroyWindow(m_window);
    }
    PasteOwner(const PasteOwner&) = delete;
    PasteOwner& operator=(const PasteOwner&) = delete;

    // Empties the clipboard and offers the text on it.
    bool Offer()
    {
        if (!m_window || !OpenClipboard(m_window))
            return false;
        EmptyClipboard();
        // Offering returns no handle, so only the format's presence tells.
        SetClipboardData(CF_UNICODETEXT, nullptr);
        const bool offered = IsClipboardFormatAvailable(CF_UNICODETEXT);
        CloseClipboard();
        return offered;
    }

    // Waits until the target has read the text or someone else has put
    // something on the clipboard; false when neither happened in time.
    bool WaitForRead(DWORD timeoutMs)
    {
        const ULONGLONG deadline = GetTickCount64() + timeoutMs;
        while (!m_rendered && !m_replaced) {
            const ULONGLONG now = GetTickCount64();
            if (now >= deadline)
                return false;
            ServeMessages(m_window, static_cast<DWORD>(deadline - now));
        }
        return true;
    }

    // Opens the clipboard as soon as the target has closed it.
    bool OpenWhenFree(DWORD timeoutMs)
    {
        const ULONGLONG deadline = GetTickCount64() + timeoutMs;
        while (!OpenClipboard(m_window)) {
            if (GetTickCount64() >= deadline)
                return false;
            ServeMessages(m_window, kClipboardRetryMs);
        }
        return true;
    }

    // Puts the offered text itself on the clipboard, so that it stays there
    // when this owner is gone.
    void RenderNow()
    {
        if (m_rendered || m_replaced || !OpenWhenFree(kClipboardFreeTimeoutMs))
            return;
        if (GetClipboardOwner() == m_window)
            m_rendered = PutText(m_text);
        CloseClipboard();
    }

    bool Replaced() const { return m_replaced; }

private:
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        auto* self = reinterpret_cast<PasteOwner*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (self) {
            switch (message) {
            case WM_RENDERFORMAT:
                // The target has the clipboard open and waits for the data.
                if (wParam == CF_UNICODETEXT && !self->m_rendered)
                    self->m_rendered = PutText(self->m_text);
                return 0;
            case WM_RENDERALLFORMATS:
                self->RenderNow();
                return 0;
            case WM_DESTROYCLIPBOARD:
                self->m_replaced = true;
                return 0;
            default:
                break;
            }
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }

    CString m_text;
    HWND m_window = nullptr;
    bool m_rendered = false;
    bool m_replaced = false;  // the clipboard was emptied after the offer
};

}  // namespace

void SetClipboardText(const CString& text)
{
    if (!OpenClipboard(nullptr))
        return;
    EmptyClipboard();
    if (!text.IsEmpty())
        PutText(text);
    CloseClipboard();
}

bool GetClipboardText(CString& text)
{
    text.Empty();
    if (!OpenClipboard(nullptr))
        return false;
    bool found = false;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* p = static_cast<const wchar_t*>(GlobalLock(data))) {
            // The block may lack its terminator: read no further than its size.
            const size_t chars = GlobalSize(data) / sizeof(wchar_t);
            size_t length = 0;
            while (length < chars && p[length] != L'\0')
                ++length;
            text = CString(p, static_cast<int>(length));
            GlobalUnlock(data);
            found = true;
        }
    }
    CloseClipboard();
    return found;
}

void PasteText(const CString& text)
{
    // An empty text is pasted from an empty clipboard; no read of it can be
    // seen, so the user's text cannot safely come back.
    if (text.IsEmpty()) {
        SetClipboardText(CString());
        PressCtrlV();
        return;
    }

    CString saved;
    const bool hadText = GetClipboardText(saved);
    PasteOwner owner(text);
    if (!owner.Offer()) {
        // Without delayed rendering the moment of the read is unknown: the
        // pasted text stays rather than risk pasting the user's own.
        SetClipboardText(text);
        PressCtrlV();
        return;
    }
    PressCtrlV();
    if (!owner.WaitForRead(kPasteReadTimeoutMs)) {
        owner.RenderNow();
        return;
    }
    if (owner.Replaced())
        return;  // the clipboard holds what someone put there since
    // The target read the text; once it has closed the clipboard the user's
    // text goes back.
    if (!owner.OpenWhenFree(kClipboardFreeTimeoutMs))
        return;
    EmptyClipboard();
    if (hadText)
        PutText(saved);
    CloseClipboard();
}

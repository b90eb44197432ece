#include "ClipboardText.h"

#include <windows.h>

#include <cstring>

namespace {

INPUT KeyEvent(WORD vk, bool release)
{
    INPUT in = {};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.dwFlags = release ? KEYEVENTF_KEYUP : 0;
    return in;
}

// Time the target window gets to take the text before the clipboard changes
// again. The target is another program's window, so the wait is real time.
constexpr DWORD kPasteWaitMs = 100;

}  // namespace

void SetClipboardText(const CString& text)
{
    if (!OpenClipboard(nullptr))
        return;
    EmptyClipboard();
    if (!text.IsEmpty()) {
        const size_t bytes = (static_cast<size_t>(text.GetLength()) + 1) * sizeof(wchar_t);
        HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
        if (memory) {
            if (void* p = GlobalLock(memory)) {
                std::memcpy(p, text.GetString(), bytes);
                GlobalUnlock(memory);
                if (!SetClipboardData(CF_UNICODETEXT, memory))
                    GlobalFree(memory);  // still ours when the clipboard refused it
            } else {
                GlobalFree(memory);
            }
        }
    }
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
    CString saved;
    const bool hadText = GetClipboardText(saved);

    SetClipboardText(text);
    INPUT press[2] = {KeyEvent(VK_CONTROL, false), KeyEvent('V', false)};
    SendInput(2, press, sizeof(INPUT));
    Sleep(kPasteWaitMs);
    INPUT release[2] = {KeyEvent('V', true), KeyEvent(VK_CONTROL, true)};
    SendInput(2, release, sizeof(INPUT));

    SetClipboardText(hadText ? saved : CString());
}

#pragma once

// A dialog for the tests of the windowless rich edits: controls are added to
// its root list, messages are sent as the window gets them, and a rich edit
// that records what it sends to its text services and how often its text
// changed.

#include <windows.h>

#include <string>
#include <vector>

#include "MRichEdit.h"
#include "TestDialog.h"
#include "zemu/ZemuTestCanvas.h"
#include "ZemuTestWindow.h"
#include "zemu/SkinScratch.h"

namespace zemutest {

class RecordingEdit : public MRichEdit
{
public:
    using MRichEdit::MRichEdit;
    using MRichEdit::CreateContextMenu;

    HRESULT TxSendMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        sent.push_back(msg);
        return MRichEdit::TxSendMessage(msg, wParam, lParam, result);
    }
    void OnTxNotify(DWORD code, void* data) override
    {
        if (code == EN_CHANGE) ++changes;
        MRichEdit::OnTxNotify(code, data);
    }
    bool Sent(UINT msg) const
    {
        for (UINT m : sent)
            if (m == msg) return true;
        return false;
    }

    std::vector<UINT> sent;
    int changes = 0;
};

class RichEditWindow
{
public:
    RichEditWindow()
    {
        // The real pointer stays away, so that only the test's messages move it.
        SetCursorPos(1270, 790);
        const DWORD frames[4] = {0xFF303030, 0xFF383838, 0xFF404058, 0xFF202020};
        WritePng(skin.Path(L"edit.png"), 4 * 20, 20, [&](int x, int) { return frames[x / 20]; });
    }
    ~RichEditWindow()
    {
        if (dialog.GetSafeHwnd()) dialog.DestroyWindow();
    }

    bool Open(CRect rect = CRect(100, 100, 420, 340))
    {
        if (!dialog.Open(rect)) return false;
        ShowWindow(dialog.GetSafeHwnd(), SW_SHOW);
        SetForegroundWindow(dialog.GetSafeHwnd());
        SetFocus(dialog.GetSafeHwnd());
        PumpPending();
        return true;
    }
    HWND Hwnd() { return dialog.GetSafeHwnd(); }
    PaintManager* Pm() { return dialog.GetPaintManager(); }

    // Attaches a control as a root of the window, with the test skin, a
    // 12-pixel font (0 keeps the control's) and white text.
    template <class Edit>
    Edit* Add(Edit* edit, bool skinned = true, int fontSize = 12)
    {
        if (fontSize) edit->SetFontWidth(fontSize);
        Pm()->AddControl(1, edit);
        if (skinned) edit->SetImage(skin.Name(L"edit.png").c_str(), 4);
        edit->SetTextColor(Gdiplus::Color(0xFFFFFFFF));
        return edit;
    }

    void Send(UINT msg, WPARAM wParam, LPARAM lParam) { ::SendMessageW(Hwnd(), msg, wParam, lParam); }
    void Move(int x, int y) { Send(WM_MOUSEMOVE, 0, MAKELPARAM(x, y)); }
    void Click(int x, int y)
    {
        Move(x, y);
        Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        Send(WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    }
    void Type(const std::wstring& text)
    {
        for (wchar_t c : text) Send(WM_CHAR, c, 1);
    }
    void Key(UINT vk) { Send(WM_KEYDOWN, vk, 1); }

    // Paints what is invalid and counts the window's pixels in the area for
    // which keep holds (0x00RRGGBB).
    template <class Keep>
    int CountPixels(const CRect& area, Keep keep)
    {
        UpdateWindow(Hwnd());
        HDC dc = GetDC(Hwnd());
        int n = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x) {
                const COLORREF c = GetPixel(dc, x, y);
                if (keep((GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c))) ++n;
            }
        ReleaseDC(Hwnd(), dc);
        return n;
    }
    // The area's pixels, row by row.
    std::vector<COLORREF> Pixels(const CRect& area)
    {
        UpdateWindow(Hwnd());
        HDC dc = GetDC(Hwnd());
        std::vector<COLORREF> pixels;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x) pixels.push_back(GetPixel(dc, x, y));
        ReleaseDC(Hwnd(), dc);
        return pixels;
    }

    WindowScope scope;
    SkinScratch skin;
    TestDialog dialog;
};

inline bool Bright(DWORD rgb) { return Channel(rgb, 16) > 0xC0 && Channel(rgb, 8) > 0xC0 && Channel(rgb, 0) > 0xC0; }

// The clipboard's Unicode text, empty when there is none.
inline std::wstring ClipboardText(HWND owner)
{
    std::wstring text;
    if (!OpenClipboard(owner)) return text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (auto* p = static_cast<const wchar_t*>(GlobalLock(data))) {
            text = p;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

inline void SetClipboardText(HWND owner, const std::wstring& text)
{
    if (!OpenClipboard(owner)) return;
    EmptyClipboard();
    HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    if (auto* p = static_cast<wchar_t*>(GlobalLock(data))) {
        memcpy(p, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
        GlobalUnlock(data);
        SetClipboardData(CF_UNICODETEXT, data);
    }
    CloseClipboard();
}

} // namespace zemutest

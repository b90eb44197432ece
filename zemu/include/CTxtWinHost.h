#pragma once

// The text host that runs the system's Rich Edit text services (from
// "Msftedit.dll", created through its "CreateTextServices") inside a
// windowless MRichEdit. Every request of the text services is mapped onto the
// owning control and its window's paint manager: the DC is the paint
// manager's, the scroll bars are the owner's panel bars, timers are paint
// manager timers, and the caret is the system caret (or, in a layered window,
// the paint manager's own).
//
// Lifetime: CreateTxtWinHost answers a host holding one reference, the
// owner's; the owner's Release destroys it, which deactivates and releases
// the text services. UI thread only.
//
// Colours reach the text services in the RGB convention (red in the low
// byte); pure black becomes the value one higher wherever a layered window
// would show it as transparent.

#include <windows.h>
#include <richedit.h>
#include <textserv.h>

#include "CRect.h"
#include "ZemuExport.h"

class MRichEdit;

class ZEMU_API CTxtWinHost : public ITextHost
{
public:
    // Host flags.
    static const DWORD kWordWrap = 0x2;
    static const DWORD kRichText = 0x8;
    static const DWORD kInPlaceActive = 0x20;
    static const DWORD kTransparent = 0x40;
    static const DWORD kTimer = 0x80;
    static const DWORD kCaptured = 0x100;
    static const DWORD kCaretShown = 0x200;

    CTxtWinHost();

    // Builds the formats, creates the text services and sets the initial
    // text of the creation parameters (style and lpszName); FALSE when the
    // library, its entry point, the interface or the text is refused.
    BOOL Init(MRichEdit* owner, const CREATESTRUCTW* create);
    ITextServices* GetTextServices() const { return m_pServ; }

    // IUnknown: IUnknown and ITextHost only.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // ITextHost, in the order of its slots.
    HDC TxGetDC() override;
    INT TxReleaseDC(HDC dc) override;
    BOOL TxShowScrollBar(INT bar, BOOL show) override;
    BOOL TxEnableScrollBar(INT bars, INT arrows) override;
    BOOL TxSetScrollRange(INT bar, LONG minPos, INT maxPos, BOOL redraw) override;
    BOOL TxSetScrollPos(INT bar, INT pos, BOOL redraw) override;
    void TxInvalidateRect(LPCRECT rect, BOOL mode) override;
    void TxViewChange(BOOL update) override;
    BOOL TxCreateCaret(HBITMAP bitmap, INT width, INT height) override;
    BOOL TxShowCaret(BOOL show) override;
    BOOL TxSetCaretPos(INT x, INT y) override;
    BOOL TxSetTimer(UINT id, UINT timeout) override;
    void TxKillTimer(UINT id) override;
    void TxScrollWindowEx(INT dx, INT dy, LPCRECT scroll, LPCRECT clip, HRGN update, LPRECT updateRect,
                          UINT flags) override;
    void TxSetCapture(BOOL capture) override;
    void TxSetFocus() override;
    void TxSetCursor(HCURSOR cursor, BOOL text) override;
    BOOL TxScreenToClient(LPPOINT pt) override;
    BOOL TxClientToScreen(LPPOINT pt) override;
    HRESULT TxActivate(LONG* oldState) override;
    HRESULT TxDeactivate(LONG newState) override;
    HRESULT TxGetClientRect(LPRECT rect) override;
    HRESULT TxGetViewInset(LPRECT rect) override;
    HRESULT TxGetCharFormat(const CHARFORMATW** format) override;
    HRESULT TxGetParaFormat(const PARAFORMAT** format) override;
    COLORREF TxGetSysColor(int index) override;
    HRESULT TxGetBackStyle(TXTBACKSTYLE* style) override;
    HRESULT TxGetMaxLength(DWORD* length) override;
    HRESULT TxGetScrollBars(DWORD* bars) override;
    HRESULT TxGetPasswordChar(TCHAR* ch) override;
    HRESULT TxGetAcceleratorPos(LONG* cp) override;
    HRESULT TxGetExtent(LPSIZEL extent) override;
    HRESULT OnTxCharFormatChange(const CHARFORMATW* format) override;
    HRESULT OnTxParaFormatChange(const PARAFORMAT* format) override;
    HRESULT TxGetPropertyBits(DWORD mask, DWORD* bits) override;
    HRESULT TxNotify(DWORD code, void* data) override;
    HIMC TxImmGetContext() override;
    void TxImmReleaseContext(HIMC context) override;
    HRESULT TxGetSelectionBarWidth(LONG* width) override;

    // The host's own settings; each tells the text services what changed.
    // The client rectangle is in window client pixels.
    void SetClientRect(const RECT* rect);
    CRect GetControlRect() const { return m_rcClient; }
    // Height, effects (only ever added), character set, pitch and face of
    // the font; a null handle changes nothing.
    void SetFont(HFONT font);
    // An ARGB colour (red in bits 16-23) as the default text colour.
    void SetColor(DWORD argb);
    // A COLORREF as the default text colour, unchanged.
    void SetTextColorRef(COLORREF colour);
    // 0 or less: 32767.
    void SetLimitText(int length);
    void SetReadOnly(BOOL readOnly);
    void SetPassword(BOOL password);
    // The character the text services show in place of each character of a
    // password field.
    void SetPasswordChar(wchar_t ch);
    void SetWordWrap(BOOL wrap);
    void SetRichTextFlag(BOOL rich);
    void SetTransparent();
    void SetActive();
    BOOL IsCaptured() const { return (m_dwFlags & kCaptured) ? TRUE : FALSE; }
    void SetCharFormat(const CHARFORMAT2W& format);
    void SetParaFormat(const PARAFORMAT2& format);

    DWORD GetWinStyle() const { return m_dwStyle; }
    DWORD GetFlags() const { return m_dwFlags; }
    int GetMaxLength() const { return m_nMaxLength; }
    SIZEL GetExtent() const { return m_sizelExtent; }
    const CHARFORMAT2W& GetCharFormat() const { return m_cf; }
    const PARAFORMAT2& GetParaFormat() const { return m_pf; }

    // Rich-text file streaming; the cookie is a C file opened "rb" or "wb".
    static DWORD CALLBACK StreamReadCallback(DWORD_PTR cookie, LPBYTE buffer, LONG count, LONG* done);
    static DWORD CALLBACK StreamWriteCallback(DWORD_PTR cookie, LPBYTE buffer, LONG count, LONG* done);

protected:
    virtual ~CTxtWinHost();

private:
    BOOL BuildCharFormat();
    void BuildParaFormat();
    void ChangeProperty(DWORD bit, bool on);
    void ChangeCharFormat();
    void ApplyMaxLength();
    // Sets or clears a style bit and tells the text services about it.
    void SetStyleBit(DWORD styleBit, BOOL on, DWORD property);
    // Reads a font's height, effects, character set, pitch and face.
    void TakeFont(HFONT font, bool replaceEffects);
    HWND Window() const;
    bool Layered() const;
    int PixelsPerInch(int axis) const;

    MRichEdit* m_pOwner;
    LONG m_nRef;
    ITextServices* m_pServ;
    DWORD m_dwStyle;
    DWORD m_dwFlags;
    int m_nCaretWidth;
    int m_nCaretHeight;
    LONG m_nSelBarWidth;
    int m_nMaxLength;
    CRect m_rcClient;
    SIZEL m_sizelExtent;
    CHARFORMAT2W m_cf;
    PARAFORMAT2 m_pf;
    LONG m_nAccelPos;
    wchar_t m_chPassword;
    // Set while the owner lays itself out for a scroll bar that came or went.
    bool m_bRelayout;
};

// A new host for the owner, holding one reference; null when it cannot run.
ZEMU_API CTxtWinHost* CreateTxtWinHost(MRichEdit* owner, const CREATESTRUCTW* create);

/*
 * Hosts the windowless rich edit text services for an MRichEdit control, which has no window of
 * its own. Calls run both ways: the Tx methods answer the services' questions about formats,
 * rectangle and style and pass their requests for caret, timers, scroll bars and repaints to the
 * owner and its PaintManager, while the setters change the stored state first and then announce
 * the change through m_pServ. CreateTxtWinHost must succeed before the host is used, and its
 * lifetime is governed by the reference count.
 */
#include "CTxtWinHost.h"

#include <cstdio>
#include <cstring>

#include "MRichEdit.h"
#include "MScroll.h"
#include "PaintManager.h"

namespace {

const GUID kIidTextServices = {0x8D33F740, 0xCF58, 0x11CE, {0xA8, 0x9D, 0x00, 0xAA, 0x00, 0x6C, 0xAD, 0xC5}};
const GUID kIidTextHost = {0x13E670F4, 0x1A5A, 0x11CF, {0xAB, 0xEB, 0x00, 0xAA, 0x00, 0xB6, 0x5E, 0xA1}};

const DWORD kDefaultMaxLength = 32767;
// The style bits that TxGetScrollBars reports.
const DWORD kScrollBarStyles = WS_VSCROLL | WS_HSCROLL | ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_DISABLENOSCROLL;
const DWORD kParaMask = 0x8001003F;
// In twips, 1440 to the inch, so the single tab stop stands at half an inch.
const LONG kTabStop = 720;
// How a new client rectangle is announced: as a new view inset, which the
// text services of Windows re-read the rectangle for, and as the client
// rectangle change that Wine's text services wait for.
const DWORD kClientRectChange = TXTBIT_VIEWINSETCHANGE | TXTBIT_CLIENTRECTCHANGE;
// Host flag bits that report auto word selection, beeps and saved
// selections; nothing sets them.
const DWORD kAutoWordSel = 0x1;
const DWORD kAllowBeep = 0x4;
const DWORD kSaveSelection = 0x10;

// Pure black would turn transparent in a layered window.
COLORREF NotBlack(COLORREF colour, COLORREF instead) { return (colour & 0xFFFFFF) == 0 ? instead : colour; }

} // namespace

// Returns a host on which the caller holds the one reference, or null. Init sets the count to 1
// before its first way out, so the Release after a failure brings it to 0 and deletes the host
// together with any services it already has.
CTxtWinHost* CreateTxtWinHost(MRichEdit* owner, const CREATESTRUCTW* create)
{
    auto* host = new CTxtWinHost();
    if (host->Init(owner, create)) return host;
    host->Release();
    return nullptr;
}

CTxtWinHost::CTxtWinHost()
    : m_pOwner(nullptr), m_nRef(0), m_pServ(nullptr), m_dwStyle(ES_MULTILINE), m_dwFlags(0), m_nCaretWidth(0),
      m_nCaretHeight(0), m_nSelBarWidth(0), m_nMaxLength(kDefaultMaxLength), m_sizelExtent{0, 0}, m_cf{}, m_pf{},
      m_nAccelPos(-1), m_chPassword(0), m_bRelayout(false)
{
}

CTxtWinHost::~CTxtWinHost()
{
    if (m_pServ) {
        m_pServ->OnTxInPlaceDeactivate();
        m_pServ->Release();
        m_pServ = nullptr;
    }
}

// Fills in formats, flags, length limit and mask before creating the text services, because these
// call back into the host for them during creation. It returns FALSE when the owner, its font, the
// library or the services can't be had.
BOOL CTxtWinHost::Init(MRichEdit* owner, const CREATESTRUCTW* create)
{
    m_pOwner = owner;
    m_nRef = 1;
    if (!owner || !BuildCharFormat()) return FALSE;
    BuildParaFormat();
    m_dwStyle = ES_MULTILINE;
    if (owner->IsRich()) m_dwFlags |= kRichText;
    m_nMaxLength = owner->GetLimitText();
    // A password field shows the owner's mask, never its text.
    m_chPassword = owner->GetPassWordChar();
    if (create) {
        m_dwStyle = create->style;
        // Lines wrap only when the style asks for no horizontal scrolling. Without a create
        // structure the wrap flag stays unset.
        if (!(m_dwStyle & (ES_AUTOHSCROLL | WS_HSCROLL))) m_dwFlags |= kWordWrap;
        // BuildParaFormat ran while m_dwStyle was still plain ES_MULTILINE, so the alignment from
        // the create style is put in here.
        if (m_dwStyle & ES_CENTER)
            m_pf.wAlignment = PFA_CENTER;
        else if (m_dwStyle & ES_RIGHT)
            m_pf.wAlignment = PFA_RIGHT;
    }
    m_dwFlags |= kInPlaceActive;
    // The owner draws its own background under the text. Text services may
    // read the back style only once, as they are created, so it is
    // transparent from the start (SetTransparent announces it again).
    m_dwFlags |= kTransparent;

    HMODULE module = LoadLibraryW(L"Msftedit.dll");
    if (!module) return FALSE;
    auto create_services = reinterpret_cast<PCreateTextServices>(
        reinterpret_cast<void*>(GetProcAddress(module, "CreateTextServices")));
    if (!create_services) return FALSE;
    IUnknown* unknown = nullptr;
    if (FAILED(create_services(nullptr, this, &unknown)) || !unknown) return FALSE;
    const HRESULT hr = unknown->QueryInterface(kIidTextServices, reinterpret_cast<void**>(&m_pServ));
    // QueryInterface took a reference of its own for m_pServ; this gives back the one from
    // creation, and the destructor releases the other.
    unknown->Release();
    if (FAILED(hr) || !m_pServ) {
        m_pServ = nullptr;
        return FALSE;
    }
    if (create && create->lpszName && *create->lpszName) {
        if (FAILED(m_pServ->TxSetText(create->lpszName))) return FALSE;
    }
    ApplyMaxLength();
    return TRUE;
}

// ---- formats ----

HWND CTxtWinHost::Window() const
{
    // Gives null when there is no owner, no manager or no living window, so callers need to test
    // only the result.
    PaintManager* pm = m_pOwner ? m_pOwner->GetManager() : nullptr;
    HWND hwnd = pm ? pm->GetPaintWnd() : nullptr;
    return (hwnd && ::IsWindow(hwnd)) ? hwnd : nullptr;
}

bool CTxtWinHost::Layered() const
{
    PaintManager* pm = m_pOwner ? m_pOwner->GetManager() : nullptr;
    return pm && pm->IsLayered();
}

int CTxtWinHost::PixelsPerInch(int axis) const
{
    PaintManager* pm = m_pOwner ? m_pOwner->GetManager() : nullptr;
    HDC dc = pm ? pm->GetPaintDC() : nullptr;
    const int dpi = dc ? GetDeviceCaps(dc, axis) : 0;
    // Falls back to 96 when there is no paint DC to ask, which also keeps the callers' divisions
    // away from zero.
    return dpi > 0 ? dpi : 96;
}

// Copies the font's properties into m_cf and leaves the handle to the caller. With replaceEffects
// false, bold, italic and underline of the font are added to the effects already set, and none is
// cleared.
void CTxtWinHost::TakeFont(HFONT font, bool replaceEffects)
{
    LOGFONTW lf = {};
    GetObjectW(font, sizeof(lf), &lf);
    // From pixels to twips, with the sign turned because a negative lfHeight means character
    // height: -16 at 96 dpi gives 240 twips, or 12 points.
    m_cf.yHeight = lf.lfHeight * -1440 / PixelsPerInch(LOGPIXELSY);
    DWORD effects = 0;
    if (lf.lfWeight >= FW_BOLD) effects |= CFE_BOLD;
    if (lf.lfItalic) effects |= CFE_ITALIC;
    if (lf.lfUnderline) effects |= CFE_UNDERLINE;
    m_cf.dwEffects = replaceEffects ? effects : (m_cf.dwEffects | effects);
    m_cf.bCharSet = lf.lfCharSet;
    m_cf.bPitchAndFamily = lf.lfPitchAndFamily;
    lstrcpynW(m_cf.szFaceName, lf.lfFaceName, LF_FACESIZE);
}

BOOL CTxtWinHost::BuildCharFormat()
{
    HFONT font = m_pOwner->GetDefaultFont();
    if (!font) return FALSE;
    std::memset(&m_cf, 0, sizeof(m_cf));
    m_cf.cbSize = sizeof(CHARFORMAT2W);
    m_cf.dwMask = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_SIZE | CFM_COLOR | CFM_FACE | CFM_OFFSET | CFM_CHARSET;
    TakeFont(font, true);
    // TakeFont has copied what it needs, and the handle from GetDefaultFont is given up here, on
    // the owner's behalf.
    DeleteObject(font);
    m_cf.yOffset = 0;
    const COLORREF colour = m_pOwner->GetTextColor();
    // Only a layered window needs the near-black replacement; elsewhere true black is kept.
    m_cf.crTextColor = Layered() ? NotBlack(colour, 0x000001) : colour;
    return TRUE;
}

void CTxtWinHost::BuildParaFormat()
{
    std::memset(&m_pf, 0, sizeof(m_pf));
    m_pf.cbSize = sizeof(PARAFORMAT2);
    m_pf.dwMask = kParaMask;
    m_pf.wAlignment = PFA_LEFT;
    if (m_dwStyle & ES_CENTER)
        m_pf.wAlignment = PFA_CENTER;
    else if (m_dwStyle & ES_RIGHT)
        m_pf.wAlignment = PFA_RIGHT;
    m_pf.cTabCount = 1;
    m_pf.rgxTabs[0] = kTabStop;
}

// ---- IUnknown ----

HRESULT CTxtWinHost::QueryInterface(REFIID riid, void** object)
{
    if (!object) return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, kIidTextHost)) {
        *object = static_cast<ITextHost*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG CTxtWinHost::AddRef() { return static_cast<ULONG>(++m_nRef); }

ULONG CTxtWinHost::Release()
{
    // The count is kept in a local, since no member may be read once the object has deleted
    // itself.
    const LONG left = --m_nRef;
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
}

// ---- ITextHost ----

HDC CTxtWinHost::TxGetDC()
{
    PaintManager* pm = m_pOwner ? m_pOwner->GetManager() : nullptr;
    return pm ? pm->GetPaintDC() : nullptr;
}

// TxGetDC lends the paint manager's own DC, so there is nothing to release and success is
// reported.
INT CTxtWinHost::TxReleaseDC(HDC) { return 1; }

BOOL CTxtWinHost::TxShowScrollBar(INT bar, BOOL show)
{
    auto toggle = [&](MScroll* scroll) {
        // The negations compare truth values, so a bar that already is as asked costs no repaint.
        if (!scroll || !scroll->IsVisible() == !show) return;
        scroll->SetControlVisible(show);
        m_pOwner->OnControlUpdate(scroll->GetRect(), TRUE, scroll);
    };
    if (bar == SB_VERT || bar == SB_BOTH) toggle(m_pOwner->GetVerticalBar());
    if (bar == SB_HORZ || bar == SB_BOTH) toggle(m_pOwner->GetHorizontalBar());
    if ((bar == SB_VERT || bar == SB_BOTH) && !m_bRelayout) {
        // The text area makes room for the bar or takes it back; the text
        // services may ask again while the layout runs.
        m_bRelayout = true;
        m_pOwner->SetControlRect(m_pOwner->GetRect());
        m_bRelayout = false;
    }
    return TRUE;
}

BOOL CTxtWinHost::TxEnableScrollBar(INT bars, INT arrows)
{
    // Disabling both arrows hides the bar, and any other arrow setting shows it.
    const BOOL show = arrows == ESB_DISABLE_BOTH ? FALSE : TRUE;
    auto apply = [&](MScroll* scroll) {
        if (!scroll || !scroll->IsVisible() == !show) return;
        scroll->SetControlVisible(show);
        m_pOwner->OnControlUpdate(scroll->GetRect(), TRUE, scroll);
    };
    if (bars == SB_VERT || bars == SB_BOTH) apply(m_pOwner->GetVerticalBar());
    if (bars == SB_HORZ || bars == SB_BOTH) apply(m_pOwner->GetHorizontalBar());
    return TRUE;
}

BOOL CTxtWinHost::TxSetScrollRange(INT bar, LONG minPos, INT maxPos, BOOL)
{
    // A bar is shown only when the range is larger than the client area. With a client height of
    // 200, a range of 0 to 500 shows the vertical bar with a maximum of 500, and a range of 0 to
    // 150 hides it.
    const LONG range = static_cast<LONG>(maxPos) - minPos;
    if (bar == SB_VERT) {
        MScroll* scroll = m_pOwner->GetVerticalBar();
        if (!scroll) return TRUE;
        if (range > m_rcClient.Height()) {
            scroll->SetScrollMaxRange(static_cast<int>(range));
            if (!scroll->IsVisible()) scroll->SetControlVisible(TRUE);
            m_pOwner->OnControlUpdate(scroll->GetRect(), TRUE, scroll);
        } else if (scroll->IsVisible()) {
            scroll->SetControlVisible(FALSE);
            m_pOwner->OnControlUpdate(scroll->GetRect(), TRUE, scroll);
        }
    } else if (bar == SB_HORZ) {
        MScroll* scroll = m_pOwner->GetHorizontalBar();
        if (!scroll) return TRUE;
        if (range > m_rcClient.Width()) {
            if (!scroll->IsVisible()) scroll->SetControlVisible(TRUE);
            scroll->SetScrollMaxRange(static_cast<int>(range));
            m_pOwner->OnControlUpdate(scroll->GetRect(), TRUE, scroll);
        } else if (scroll->IsVisible()) {
            scroll->SetControlVisible(FALSE);
            m_pOwner->OnControlUpdate(scroll->GetRect(), TRUE, scroll);
        }
    }
    return TRUE;
}

BOOL CTxtWinHost::TxSetScrollPos(INT bar, INT pos, BOOL)
{
    MScroll* scroll = bar == SB_VERT ? m_pOwner->GetVerticalBar() : bar == SB_HORZ ? m_pOwner->GetHorizontalBar()
                                                                                     : nullptr;
    // A bar the user is dragging reports its own position.
    if (!scroll || scroll->thumbState == 2 || scroll->IsChangeing()) return TRUE;
    // A position for the vertical bar also brings that bar into view; the horizontal one is only
    // moved.
    if (bar == SB_VERT) {
        scroll->SetScrollCurrentPosEx(pos);
        if (!scroll->IsVisible()) scroll->SetControlVisible(TRUE);
    } else {
        scroll->SetScrollCurrentPos(pos);
    }
    m_pOwner->OnControlUpdate(scroll->GetRect(), TRUE, scroll);
    return TRUE;
}

void CTxtWinHost::TxInvalidateRect(LPCRECT rect, BOOL)
{
    // A null rectangle stands for the whole client rectangle.
    PaintManager* pm = m_pOwner->GetManager();
    if (!pm) return;
    // The paint manager invalidates a layered window whole, with erase.
    pm->InvalidateRect(rect ? CRect(*rect) : m_rcClient, FALSE);
}

void CTxtWinHost::TxViewChange(BOOL update)
{
    // The owner is asked first and can hold back the repaint by returning FALSE.
    if (!m_pOwner->OnTxViewChanged(update)) return;
    if (PaintManager* pm = m_pOwner->GetManager()) pm->InvalidateRect(m_rcClient, FALSE);
}

BOOL CTxtWinHost::TxCreateCaret(HBITMAP bitmap, INT width, INT height)
{
    m_nCaretWidth = width;
    m_nCaretHeight = height;
    HWND hwnd = Window();
    if (Layered()) {
        // The paint manager creates the system caret too and draws its own.
        m_pOwner->GetManager()->CreateCaret(bitmap, width, height);
        return TRUE;
    }
    return hwnd ? ::CreateCaret(hwnd, bitmap, width, height) : FALSE;
}

BOOL CTxtWinHost::TxShowCaret(BOOL show)
{
    // The flag is updated before the window is looked up, so it follows the request even while
    // there is no window.
    if (show)
        m_dwFlags |= kCaretShown;
    else
        m_dwFlags &= ~kCaretShown;
    HWND hwnd = Window();
    if (!hwnd) return TRUE;
    if (!Layered()) return show ? ::ShowCaret(hwnd) : ::HideCaret(hwnd);
    PaintManager* pm = m_pOwner->GetManager();
    const bool editable = !m_pOwner->IsReadOnly() && m_pOwner->IsVisible() && m_pOwner->IsEnabled();
    if (pm->GetCurrentCaretObject() != m_pOwner || editable)
        return pm->ShowCaret(show == TRUE ? TRUE : FALSE);
    // The owner's own caret in a field that takes no typing: no blinking.
    pm->ShowCaret(FALSE);
    return TRUE;
}

BOOL CTxtWinHost::TxSetCaretPos(INT x, INT y)
{
    if (!Window()) return TRUE;
    if (!Layered()) return ::SetCaretPos(x, y);
    m_pOwner->GetManager()->SetCaretPos(m_pOwner, x, y);
    return TRUE;
}

BOOL CTxtWinHost::TxSetTimer(UINT id, UINT timeout)
{
    m_dwFlags |= kTimer;
    PaintManager* pm = m_pOwner->GetManager();
    // Timers are registered under the owner, the same object that TxKillTimer names to stop them.
    return pm ? pm->SetTimer(m_pOwner, id, timeout) : FALSE;
}

void CTxtWinHost::TxKillTimer(UINT id)
{
    if (PaintManager* pm = m_pOwner->GetManager()) pm->KillTimer(m_pOwner, id);
    m_dwFlags &= ~kTimer;
}

// Moves no pixels; repaints are asked for through TxInvalidateRect and TxViewChange.
void CTxtWinHost::TxScrollWindowEx(INT, INT, LPCRECT, LPCRECT, HRGN, LPRECT, UINT) {}

void CTxtWinHost::TxSetCapture(BOOL capture)
{
    // System capture needs a window, but the flag below follows the request with or without one.
    if (HWND hwnd = Window()) {
        if (capture)
            ::SetCapture(hwnd);
        else
            ::ReleaseCapture();
    }
    if (capture)
        m_dwFlags |= kCaptured;
    else
        m_dwFlags &= ~kCaptured;
}

void CTxtWinHost::TxSetFocus() { m_pOwner->SetControlFocus(TRUE); }

void CTxtWinHost::TxSetCursor(HCURSOR cursor, BOOL)
{
    // Through the window, which sets a cursor only when it changes and so
    // must know what is shown.
    PaintManager* manager = m_pOwner ? m_pOwner->GetManager() : nullptr;
    if (manager)
        manager->SetPointerCursor(cursor);
    else
        ::SetCursor(cursor);
}

BOOL CTxtWinHost::TxScreenToClient(LPPOINT pt)
{
    HWND hwnd = Window();
    // Without a window the point is left unchanged and FALSE tells the services so.
    return hwnd ? ::ScreenToClient(hwnd, pt) : FALSE;
}

BOOL CTxtWinHost::TxClientToScreen(LPPOINT pt)
{
    HWND hwnd = Window();
    return hwnd ? ::ClientToScreen(hwnd, pt) : FALSE;
}

HRESULT CTxtWinHost::TxActivate(LONG*) { return S_OK; }
HRESULT CTxtWinHost::TxDeactivate(LONG) { return S_OK; }

HRESULT CTxtWinHost::TxGetClientRect(LPRECT rect)
{
    *rect = m_rcClient;
    return S_OK;
}

HRESULT CTxtWinHost::TxGetViewInset(LPRECT rect)
{
    // No inset, as the rectangle given to SetClientRect is already the text area; CSpinButton, for
    // one, takes its padding off beforehand.
    rect->left = rect->top = rect->right = rect->bottom = 0;
    return S_OK;
}

// Lends a pointer to the host's own m_cf, which the services must not free. The cast works because
// CHARFORMAT2W starts with the fields of CHARFORMATW, and cbSize tells which of the two it is.
HRESULT CTxtWinHost::TxGetCharFormat(const CHARFORMATW** format)
{
    *format = reinterpret_cast<const CHARFORMATW*>(&m_cf);
    return S_OK;
}

HRESULT CTxtWinHost::TxGetParaFormat(const PARAFORMAT** format)
{
    *format = reinterpret_cast<const PARAFORMAT*>(&m_pf);
    return S_OK;
}

// Black is replaced here for layered and ordinary windows alike.
COLORREF CTxtWinHost::TxGetSysColor(int index) { return NotBlack(::GetSysColor(index), 0x000001); }

HRESULT CTxtWinHost::TxGetBackStyle(TXTBACKSTYLE* style)
{
    *style = (m_dwFlags & kTransparent) ? TXTBACK_TRANSPARENT : TXTBACK_OPAQUE;
    return S_OK;
}

HRESULT CTxtWinHost::TxGetMaxLength(DWORD* length)
{
    *length = static_cast<DWORD>(m_nMaxLength);
    return S_OK;
}

HRESULT CTxtWinHost::TxGetScrollBars(DWORD* bars)
{
    *bars = m_dwStyle & kScrollBarStyles;
    return S_OK;
}

HRESULT CTxtWinHost::TxGetPasswordChar(TCHAR* ch)
{
    *ch = m_chPassword;
    return S_OK;
}

HRESULT CTxtWinHost::TxGetAcceleratorPos(LONG* cp)
{
    *cp = m_nAccelPos;
    return S_OK;
}

HRESULT CTxtWinHost::TxGetExtent(LPSIZEL extent)
{
    *extent = m_sizelExtent;
    return S_OK;
}

HRESULT CTxtWinHost::OnTxCharFormatChange(const CHARFORMATW*) { return S_OK; }
HRESULT CTxtWinHost::OnTxParaFormatChange(const PARAFORMAT*) { return S_OK; }

HRESULT CTxtWinHost::TxGetPropertyBits(DWORD mask, DWORD* bits)
{
    // Builds the whole set from m_dwStyle and m_dwFlags, then returns just the bits asked for.
    // ES_NOHIDESEL works the other way round: the selection is hidden without focus unless that
    // style is set.
    DWORD b = 0;
    if (m_dwFlags & kRichText) b |= TXTBIT_RICHTEXT;
    if (m_dwStyle & ES_MULTILINE) b |= TXTBIT_MULTILINE;
    if (m_dwStyle & ES_READONLY) b |= TXTBIT_READONLY;
    if (m_dwStyle & ES_PASSWORD) b |= TXTBIT_USEPASSWORD;
    if (!(m_dwStyle & ES_NOHIDESEL)) b |= TXTBIT_HIDESELECTION;
    if (m_dwFlags & kWordWrap) b |= TXTBIT_WORDWRAP;
    if (m_dwFlags & kAutoWordSel) b |= TXTBIT_AUTOWORDSEL;
    if (m_dwFlags & kAllowBeep) b |= TXTBIT_ALLOWBEEP;
    if (m_dwFlags & kSaveSelection) b |= TXTBIT_SAVESELECTION;
    *bits = b & mask;
    return S_OK;
}

HRESULT CTxtWinHost::TxNotify(DWORD code, void* data)
{
    if (code == EN_REQUESTRESIZE && data) {
        const RECT& wanted = static_cast<REQRESIZE*>(data)->rc;
        // Only the size is taken from the request, and the top left corner stays. A client area at
        // 10, 20 with a wanted right of 200 and bottom of 80 becomes 10, 20, 210, 100. The owner
        // hears of it afterwards, when the new rectangle is in place.
        const RECT rect = {m_rcClient.left, m_rcClient.top, m_rcClient.left + wanted.right,
                           m_rcClient.top + wanted.bottom};
        SetClientRect(&rect);
    }
    m_pOwner->OnTxNotify(code, data);
    return S_OK;
}

// No input context is offered, so there is none to give back in TxImmReleaseContext.
HIMC CTxtWinHost::TxImmGetContext() { return nullptr; }
void CTxtWinHost::TxImmReleaseContext(HIMC) {}

HRESULT CTxtWinHost::TxGetSelectionBarWidth(LONG* width)
{
    *width = m_nSelBarWidth;
    return S_OK;
}

// ---- the host's own settings ----

void CTxtWinHost::ChangeProperty(DWORD bit, bool on)
{
    // The first argument names the bit that changed and the second holds its new value. Before the
    // services exist there is nobody to tell.
    if (m_pServ) m_pServ->OnTxPropertyBitsChange(bit, on ? bit : 0);
}

// Some text services read the default character format and the length limit
// only when they are created; the messages make them take the new ones too.
void CTxtWinHost::ChangeCharFormat()
{
    ChangeProperty(TXTBIT_CHARFORMATCHANGE, true);
    LRESULT r = 0;
    // SCF_DEFAULT addresses the default format of the control rather than the selection.
    if (m_pServ) m_pServ->TxSendMessage(EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&m_cf), &r);
}

void CTxtWinHost::ApplyMaxLength()
{
    LRESULT r = 0;
    if (m_pServ) m_pServ->TxSendMessage(EM_EXLIMITTEXT, 0, static_cast<LPARAM>(m_nMaxLength), &r);
}

void CTxtWinHost::SetStyleBit(DWORD styleBit, BOOL on, DWORD property)
{
    if (on)
        m_dwStyle |= styleBit;
    else
        m_dwStyle &= ~styleBit;
    // Announced after m_dwStyle is changed, so that services asking TxGetPropertyBits in response
    // get the new state.
    ChangeProperty(property, on != FALSE);
}

void CTxtWinHost::SetClientRect(const RECT* rect)
{
    if (!rect) return;
    m_rcClient = *rect;
    // The extent is in hundredths of a millimetre, 2540 to the inch: 192 pixels at 96 dpi give
    // 5080. Rectangle and extent are both stored before the change is announced, since the
    // services may read them at once.
    m_sizelExtent.cx = MulDiv(m_rcClient.Width(), 2540, PixelsPerInch(LOGPIXELSX));
    m_sizelExtent.cy = MulDiv(m_rcClient.Height(), 2540, PixelsPerInch(LOGPIXELSY));
    ChangeProperty(kClientRectChange, true);
}

void CTxtWinHost::SetFont(HFONT font)
{
    if (!font) return;
    // The font stays the caller's; only its properties are copied.
    TakeFont(font, false);
    ChangeCharFormat();
}

void CTxtWinHost::SetColor(DWORD argb)
{
    // Black moves to the nearest blue, as 0xFF000000 becomes 0xFF000001. The alpha byte is then
    // dropped, because a COLORREF has none.
    if ((argb & 0xFFFFFF) == 0) argb += 1;
    SetTextColorRef(RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF));
}

void CTxtWinHost::SetTextColorRef(COLORREF colour)
{
    m_cf.crTextColor = colour;
    ChangeCharFormat();
}

void CTxtWinHost::SetLimitText(int length)
{
    // Zero or a negative length selects the default limit of 32767 instead of forbidding input.
    m_nMaxLength = length <= 0 ? static_cast<int>(kDefaultMaxLength) : length;
    ChangeProperty(TXTBIT_MAXLENGTHCHANGE, true);
    ApplyMaxLength();
}

void CTxtWinHost::SetReadOnly(BOOL readOnly) { SetStyleBit(ES_READONLY, readOnly, TXTBIT_READONLY); }

void CTxtWinHost::SetPassword(BOOL password) { SetStyleBit(ES_PASSWORD, password, TXTBIT_USEPASSWORD); }

void CTxtWinHost::SetPasswordChar(wchar_t ch)
{
    if (ch == m_chPassword) return;
    m_chPassword = ch;
    // The text services read the character again with the password bit.
    if (m_dwStyle & ES_PASSWORD) ChangeProperty(TXTBIT_USEPASSWORD, true);
}

void CTxtWinHost::SetWordWrap(BOOL wrap) { ChangeProperty(TXTBIT_WORDWRAP, wrap != FALSE); }

void CTxtWinHost::SetRichTextFlag(BOOL rich)
{
    if (rich)
        m_dwFlags |= kRichText;
    else
        m_dwFlags &= ~kRichText;
    ChangeProperty(TXTBIT_RICHTEXT, rich != FALSE);
}

void CTxtWinHost::SetTransparent()
{
    m_dwFlags |= kTransparent;
    // The mask alone says that the back style changed; the services fetch the style itself through
    // TxGetBackStyle.
    if (m_pServ) m_pServ->OnTxPropertyBitsChange(TXTBIT_BACKSTYLECHANGE, 0);
}

void CTxtWinHost::SetActive()
{
    m_dwFlags |= kInPlaceActive;
    // The flag was set ahead of the call and is taken back when there are no services or they
    // refuse to activate.
    if (!m_pServ || FAILED(m_pServ->OnTxInPlaceActivate(nullptr))) m_dwFlags &= ~kInPlaceActive;
}

// Replaces the whole structure, so the given format must carry its own cbSize and mask. The
// services are not told here; ChangeCharFormat does that.
void CTxtWinHost::SetCharFormat(const CHARFORMAT2W& format) { std::memcpy(&m_cf, &format, sizeof(m_cf)); }

void CTxtWinHost::SetParaFormat(const PARAFORMAT2& format) { std::memcpy(&m_pf, &format, sizeof(m_pf)); }

// ---- streaming ----

DWORD CALLBACK CTxtWinHost::StreamReadCallback(DWORD_PTR cookie, LPBYTE buffer, LONG count, LONG* done)
{
    // The cookie is a FILE pointer that the caller has opened and must close after streaming. At
    // the end of the file fread gives 0 bytes, and that count in done ends the stream.
    FILE* file = reinterpret_cast<FILE*>(cookie);
    *done = static_cast<LONG>(std::fread(buffer, 1, static_cast<size_t>(count), file));
    return 0;
}

DWORD CALLBACK CTxtWinHost::StreamWriteCallback(DWORD_PTR cookie, LPBYTE buffer, LONG count, LONG* done)
{
    // The counterpart for saving, with the same kind of cookie; done receives the number of bytes
    // that fwrite took.
    FILE* file = reinterpret_cast<FILE*>(cookie);
    *done = static_cast<LONG>(std::fwrite(buffer, 1, static_cast<size_t>(count), file));
    return 0;
}

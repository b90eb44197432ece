/*
 * Supplies the common parts of an edit window laid over a drawn control: font, style, position,
 * creation and shared message handling. Over a layered paint window the edit is a popup in screen
 * coordinates, otherwise a child in client coordinates, so StyleOver and PlaceOver must be given
 * the same owner. Their results go into the Setup that CreateEdit applies.
 */
#include "MEditWindowBase.h"

#include "MControlFont.h"
#include "PaintManager.h"

MEditWindowBase::MEditWindowBase() : m_hBackBrush(nullptr), m_nBlink(0) {}

MEditWindowBase::~MEditWindowBase() { DeleteBrush(); }

const wchar_t* MEditWindowBase::GetWindowClassName() { return L"KXEditWindow"; }

const wchar_t* MEditWindowBase::GetSuperClassName() { return L"Edit"; }

void MEditWindowBase::DeleteBrush()
{
    if (m_hBackBrush) DeleteObject(m_hBackBrush);
    m_hBackBrush = nullptr;
}

CString MEditWindowBase::GetText()
{
    CString text;
    GetWindowTextW(text);
    return text;
}

// The caller owns the returned font. Height goes to GDI unchanged, so a negative value means
// character height. Style is a set of bits: 5 gives bold (1) plus underline (4).
HFONT MEditWindowBase::CreateEditFont(const wchar_t* face, int height, int style)
{
    LOGFONTW lf = {};
    ::GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
    lstrcpynW(lf.lfFaceName, face ? face : L"", LF_FACESIZE);
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfHeight = height;
    if (style & 1) lf.lfWeight += FW_BOLD;
    if (style & 2) lf.lfItalic = TRUE;
    if (style & 4) lf.lfUnderline = TRUE;
    return CreateFontIndirectW(&lf);
}

bool MEditWindowBase::OverLayered(MControl* owner)
{
    PaintManager* manager = owner ? owner->GetManager() : nullptr;
    return manager && manager->IsLayered() && manager->GetPaintWnd();
}

CRect MEditWindowBase::PlaceOver(MControl* owner, CRect rect)
{
    // With the paint window's client origin at (300, 200) on screen, a left top corner of (10, 20)
    // becomes (310, 220).
    if (OverLayered(owner)) {
        POINT origin = {0, 0};
        ::ClientToScreen(owner->GetManager()->GetPaintWnd(), &origin);
        rect.OffsetRect(origin.x, origin.y);
    }
    return rect;
}

DWORD MEditWindowBase::StyleOver(MControlFont* owner, DWORD lines, BOOL password)
{
    DWORD style = (OverLayered(owner) ? WS_POPUP | WS_VISIBLE : WS_CHILD) | lines;
    UINT h = 0;
    UINT v = 0;
    if (owner) owner->GetAlignment(h, v);
    // DT_LEFT is zero and has no bit to test, so left alignment adds no flag.
    if (h & DT_CENTER)
        style |= ES_CENTER;
    else if (h & DT_RIGHT)
        style |= ES_RIGHT;
    if (password) style |= ES_PASSWORD;
    return style;
}

BOOL MEditWindowBase::CreateEdit(HWND parent, const Setup& setup)
{
    if (!Create(parent, L"", setup.style, 0, setup.rect)) return FALSE;
    SendMessageW(WM_SETFONT, reinterpret_cast<WPARAM>(setup.font), TRUE);
    SendMessageW(EM_LIMITTEXT, static_cast<WPARAM>(setup.limit), 0);
    if (setup.password) SendMessageW(EM_SETPASSWORDCHAR, setup.passwordChar, 0);
    SetWindowTextW(setup.text);
    // Cleared after the starting text is set, so that text does not count as a change.
    SendMessageW(EM_SETMODIFY, FALSE, 0);
    SendMessageW(EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
    EnableWindow(setup.enabled);
    SendMessageW(EM_SETREADONLY, setup.readOnly, 0);
    if (setup.digitsOnly) ModifyStyle(0, ES_NUMBER, 0);
    ShowWindow(SW_SHOWNOACTIVATE);
    SetFocus();
    SendMessageW(EM_SETSEL, 0, -1);
    return TRUE;
}

LRESULT MEditWindowBase::CallEditProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    return CallWindowProcW(m_pfnPrevProc, m_hWnd, msg, wParam, lParam);
}

// Returns true when the message is dealt with and result holds the answer; on false, result is
// untouched and the caller must handle the message.
bool MEditWindowBase::HandleShared(UINT msg, WPARAM wParam, LPARAM lParam, bool layered, COLORREF back,
                                   COLORREF text, LRESULT& result)
{
    switch (msg) {
    case WM_TIMER:
        // Other timer ids are left to the caller.
        if (wParam != kBlinkTimer) return false;
        m_nBlink = !m_nBlink;
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
        result = 0;
        return true;
    case WM_PRINT:
        if (!layered) return false;
        result = 0;
        return true;
    case kReflectedEditColour:
    case kReflectedStaticColour: {
        if (back == kNoColour) {
            result = 0;
            return true;
        }
        HDC dc = reinterpret_cast<HDC>(wParam);
        SetBkMode(dc, TRANSPARENT);
        ::SetTextColor(dc, text);
        // The brush is made once and stays owned by this object. A different back colour takes
        // effect only after DeleteBrush.
        if (!m_hBackBrush) m_hBackBrush = CreateSolidBrush(back);
        result = reinterpret_cast<LRESULT>(m_hBackBrush);
        return true;
    }
    default:
        (void)lParam;
        return false;
    }
}

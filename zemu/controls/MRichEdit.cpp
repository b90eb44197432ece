/*
 * Wraps windowless rich edit text services as a control that a manager paints and feeds with
 * messages. InitControl creates the host in m_pTwh, and nearly all work on the text then goes
 * through TxSendMessage. OnWindowMessage filters input by focus, position and capture before
 * passing it on; text changes come back through OnTxNotify, which refreshes m_strTitle. Drawing
 * lays down the skin first and the services' text over it. m_nState is both the input state and
 * the index of the skin band: 0 idle, 1 hover, 2 pressed or focused, 3 disabled.
 */
#include "MRichEdit.h"

#include <imm.h>
#include <windowsx.h>

#include <cstdio>
#include <vector>

#include "CScrollHorizontal.h"
#include "CScrollVertical.h"
#include "CTxtWinHost.h"
#include "ChildPlacement.h"
#include "MRender.h"
#include "PaintManager.h"

namespace {

// The starting value of m_dwStyle, which SetMultiLine and SetPassword edit and InitControl hands
// to the new host.
const DWORD kDefaultStyle = WS_VSCROLL | ES_AUTOVSCROLL | ES_MULTILINE;
const COLORREF kDefaultTextColor = 0x141414;
const int kDefaultLimit = 256;
// A bullet, which the library font has.
const wchar_t kDefaultPasswordChar = 0x2022;
const int kFrameMargin = 4;
// The code page number of UTF-16, so lengths and text are exchanged in wchar_t units.
const UINT kCodePageUnicode = 1200;
// ARGB for GDI+, with the alpha in the top byte, unlike the COLORREF text colour above.
const DWORD kTipColor = 0xFF808080;

// The key, character, dead-key and system-key messages have consecutive numbers, so one range test
// covers them.
bool IsKeyboardMessage(UINT msg) { return msg >= WM_KEYDOWN && msg <= WM_SYSDEADCHAR; }

bool IsMouseMessage(UINT msg)
{
    // WM_SETCURSOR lies outside the mouse range and must be named. Whether the wheel lies inside
    // depends on the Windows version the headers target.
    return msg == WM_SETCURSOR || msg == WM_MOUSEWHEEL || (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST);
}

// The high bit of GetKeyState means the key is down; the low bit is the toggle state and is masked
// out.
bool KeyHeld(int vk) { return (GetKeyState(vk) & 0x8000) != 0; }

} // namespace

MRichEdit::MRichEdit(MObject* parent, UINT id, CRect rect, const wchar_t* tip, BOOL visible, BOOL)
    : MPanel(parent, id, rect, visible), m_nState(0), m_pTwh(nullptr), m_bWantTab(TRUE), m_bWantReturn(TRUE),
      m_bWantCtrlReturn(TRUE), m_bRich(TRUE), m_bReadOnly(FALSE), m_bPassword(FALSE), m_bWordWrap(FALSE),
      m_dwTextColor(kDefaultTextColor), m_nLimitText(kDefaultLimit), m_dwStyle(kDefaultStyle), m_bInited(FALSE),
      m_bAccumulateDBC(FALSE), m_strTip(tip ? tip : L""), m_rcPadding(5, 5, 5, 5),
      m_chPassword(kDefaultPasswordChar), m_pIconImage(nullptr), m_nIconWidth(0), m_nIconHeight(0),
      m_nIconCount(1)
{
    m_strTitle = L"";
    m_uAlignment = 1;
    m_bTabStop = TRUE;
    // The caret of a layered window takes the base's colour: the text's.
    MControlFont::SetTextColor(Gdiplus::Color(0xFF, GetRValue(m_dwTextColor), GetGValue(m_dwTextColor),
                                              GetBValue(m_dwTextColor)));
}

MRichEdit::~MRichEdit()
{
    // The host is reference counted, so the control gives up its reference instead of deleting it.
    if (m_pTwh) m_pTwh->Release();
    m_pTwh = nullptr;
}

MScroll* MRichEdit::GetVerticalBar() const { return m_pScrollV; }

MScroll* MRichEdit::GetHorizontalBar() const { return m_pScrollH; }

// Turns pure black into 0x000001, a red of 1 that the eye cannot tell from black, and passes other
// colours through. The mask ignores the top byte, so 0xFF000000 counts as black too.
COLORREF MRichEdit::VisibleColor(COLORREF colour) { return (colour & 0xFFFFFF) == 0 ? 0x000001 : colour; }

// ---- set-up ----

void MRichEdit::InitControl(PaintManager* manager)
{
    // A second run would create another host and lose the reference to the first.
    if (m_bInited) return;
    MPanel::InitControl(manager);
    SetFont();
    CREATESTRUCTW create = {};
    create.style = static_cast<LONG>(m_dwStyle);
    // lpszName points into this local copy, which stays put even if m_strTitle is reassigned while
    // the host is being created.
    const CString title = m_strTitle;
    create.lpszName = title;
    m_pTwh = CreateTxtWinHost(this, &create);
    if (m_pTwh) {
        m_pTwh->SetTransparent();
        TxSendMessage(EM_SETLANGOPTIONS, 0, 0, nullptr);
        // ENM_CHANGE makes the services report EN_CHANGE. OnTxNotify relies on it to keep
        // m_strTitle, and with it the tip, in step with the typed text.
        TxSendMessage(EM_SETEVENTMASK, 0, ENM_LINK | ENM_DROPFILES | ENM_CHANGE, nullptr);
        m_pTwh->SetActive();
        // A rectangle set before the host existed was only stored, so it is applied again to lay
        // out the text.
        SetControlRect(m_rect);
    }
    m_bInited = TRUE;
}

// Starts from the system GUI font and puts in this control's face, size and style. The caller owns
// the returned font and must delete it.
HFONT MRichEdit::GetDefaultFont()
{
    LOGFONTW lf = {};
    ::GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
    lstrcpynW(lf.lfFaceName, m_strFontName, LF_FACESIZE);
    lf.lfCharSet = DEFAULT_CHARSET;
    // A negative height asks for the character height without internal leading, so 14 is passed as
    // -14.
    lf.lfHeight = -m_nFontWidth;
    if (m_nFontStyle & Gdiplus::FontStyleBold) lf.lfWeight += FW_BOLD;
    if (m_nFontStyle & Gdiplus::FontStyleUnderline) lf.lfUnderline = TRUE;
    if (m_nFontStyle & Gdiplus::FontStyleItalic) lf.lfItalic = TRUE;
    return CreateFontIndirectW(&lf);
}

void MRichEdit::SetFont()
{
    if (!m_pTwh) return;
    HFONT font = GetDefaultFont();
    m_pTwh->SetFont(font);
    // The font is deleted right after the call, so the host has to take what it needs from the
    // handle before SetFont returns.
    if (font) DeleteObject(font);
}

// Changes the host's font without storing it. The tip goes on using m_strFontName, m_nFontWidth
// and m_nFontStyle, and a later SetTextFont replaces this font with one built from those fields.
// Before the host exists the call does nothing.
void MRichEdit::SetFont(const wchar_t* family, int size, BOOL bold, BOOL underline, BOOL italic)
{
    if (!m_pTwh) return;
    LOGFONTW lf = {};
    ::GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
    lstrcpynW(lf.lfFaceName, family ? family : L"", LF_FACESIZE);
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfHeight = -size;
    if (bold) lf.lfWeight += FW_BOLD;
    lf.lfUnderline = underline ? TRUE : FALSE;
    lf.lfItalic = italic ? TRUE : FALSE;
    HFONT font = CreateFontIndirectW(&lf);
    m_pTwh->SetFont(font);
    if (font) DeleteObject(font);
}

// ---- properties ----

void MRichEdit::SetMultiLine(BOOL multi)
{
    // Only the stored style changes here. InitControl hands it to the host at creation, and
    // LayOutText tests it before giving the vertical bar any space.
    if (multi)
        m_dwStyle |= ES_MULTILINE;
    else
        m_dwStyle &= ~static_cast<DWORD>(ES_MULTILINE);
}

void MRichEdit::SetRich(BOOL rich)
{
    m_bRich = rich;
    if (m_pTwh) m_pTwh->SetRichTextFlag(rich);
}

void MRichEdit::SetReadOnly(BOOL readOnly)
{
    m_bReadOnly = readOnly;
    if (m_pTwh) m_pTwh->SetReadOnly(readOnly);
}

void MRichEdit::SetWordWrap(BOOL wrap)
{
    m_bWordWrap = wrap;
    if (m_pTwh) m_pTwh->SetWordWrap(wrap);
}

// Three places must agree: the style bit for a host created later, m_bPassword, which RefusesCopy
// and the context menu test, and the live host.
void MRichEdit::SetPassword(BOOL password)
{
    if (password)
        m_dwStyle |= ES_PASSWORD;
    else
        m_dwStyle &= ~static_cast<DWORD>(ES_PASSWORD);
    m_bPassword = password;
    if (m_pTwh) m_pTwh->SetPassword(password);
}

void MRichEdit::SetPassWordChar(wchar_t ch)
{
    m_chPassword = ch;
    if (m_pTwh) m_pTwh->SetPasswordChar(ch);
}

void MRichEdit::SetLimitText(int limit)
{
    m_nLimitText = limit;
    if (m_pTwh) m_pTwh->SetLimitText(limit);
}

void MRichEdit::SetTextPadding(CRect padding)
{
    m_rcPadding = padding;
    UpdateControl(TRUE, FALSE);
}

// The fields change only after the image is known to exist, so a failed call keeps the previous
// icon. The pointer is borrowed from the resource info, which goes on owning the image.
BOOL MRichEdit::SetIconImage(const wchar_t* file, int frames)
{
    if (!m_pManager || frames < 1) return FALSE;
    ImgResInfo* info = m_pManager->AddImgResInfo(file, frames);
    if (!info || !info->pImage) return FALSE;
    m_pIconImage = info->pImage.get();
    m_nIconWidth = info->nFrameWidth;
    m_nIconHeight = info->nHeight;
    m_nIconCount = frames;
    UpdateControl(TRUE, FALSE);
    return TRUE;
}

// Keeps the colour a second time as a COLORREF, which has no alpha. SetControlEnabled takes the
// text colour from that copy when the control is enabled again.
void MRichEdit::SetTextColor(Gdiplus::Color colour)
{
    MControlFont::SetTextColor(colour);
    m_dwTextColor = RGB(colour.GetR(), colour.GetG(), colour.GetB());
    if (m_pTwh) m_pTwh->SetTextColorRef(VisibleColor(m_dwTextColor));
}

void MRichEdit::SetTextFont(CString name)
{
    MControlFont::SetTextFont(name);
    SetFont();
}

// ---- layout, state and focus ----

void MRichEdit::SetControlRect(CRect rect)
{
    m_rect = rect;
    if (m_pTwh) LayOutText(rect, false);
}

// Takes the padding off rect, gives the vertical bar a strip on the right and passes the remainder
// to the host. With rect 0,0,200,100, padding 5 and a visible bar 10 wide, the bar covers x 185 to
// 195; the text ends at 175, leaving a 10 pixel gap, or at 185 when styled. A styled layout
// reserves the strip even while the bar is hidden.
void MRichEdit::LayOutText(CRect rect, bool styled)
{
    CRect text(rect.left + m_rcPadding.left, rect.top + m_rcPadding.top, rect.right - m_rcPadding.right,
               rect.bottom - m_rcPadding.bottom);
    const int bar = m_nScrollWidth;
    if ((m_dwStyle & ES_MULTILINE) && m_pScrollV && (styled || m_pScrollV->IsVisible())) {
        PlaceChild(m_pScrollV, CRect(text.right - bar, text.top, text.right, text.bottom));
        text.right -= styled ? bar : bar + 10;
    }
    // Comes after the vertical bar because text.right has then been pulled in, which keeps the two
    // bars from crossing in the corner.
    if (m_dwStyle & (ES_AUTOHSCROLL | WS_HSCROLL))
        PlaceChild(m_pScrollH, CRect(text.left, text.bottom - bar, text.right, text.bottom));
    m_pTwh->SetClientRect(&text);
}

// Repaints and returns TRUE only on a real change, so repeated mouse moves in the same state cost
// no drawing.
BOOL MRichEdit::ChangeState(int state)
{
    if (state == m_nState) return FALSE;
    m_nState = state;
    UpdateControl(FALSE, FALSE);
    return TRUE;
}

// Activates the host before either message, also when focus is lost. m_bFocused is left to the
// callers.
void MRichEdit::FocusTextServices(BOOL focus)
{
    if (!m_pTwh) return;
    m_pTwh->SetActive();
    TxSendMessage(focus ? WM_SETFOCUS : WM_KILLFOCUS, 0, 0, nullptr);
}

BOOL MRichEdit::SetControlFocus(BOOL focus)
{
    // Disabled wins over focus for the state, while the services and m_bFocused still follow the
    // focus argument.
    const int state = !m_bEnabled ? 3 : (focus ? 2 : 0);
    FocusTextServices(focus);
    m_bFocused = focus;
    return ChangeState(state);
}

// Asks the manager for the focus. If the manager already names this control but m_bFocused is not
// set, the request is skipped and the focus is set here directly.
void MRichEdit::TakeFocus()
{
    if (!m_pManager) return;
    if (m_pManager->GetFocusControl() != this)
        m_pManager->SetFocusControl(this);
    else if (!m_bFocused)
        SetControlFocus(TRUE);
}

void MRichEdit::SetControlEnabled(BOOL enabled)
{
    // Negating both sides compares truth values, so TRUE and another non-zero value count as the
    // same state.
    if (!enabled == !m_bEnabled) return;
    m_bEnabled = enabled;
    m_nState = enabled ? 0 : 3;
    if (m_pTwh) {
        // m_dwTextColor itself is not overwritten, which is what lets enabling bring the old
        // colour back. Without a manager the disabled text is mid grey.
        const COLORREF colour = enabled ? m_dwTextColor : (m_pManager ? m_pManager->GetDefaultEnabledColor() : 0x808080);
        m_pTwh->SetTextColorRef(VisibleColor(colour));
    }
    UpdateControl(FALSE, FALSE);
}

BOOL MRichEdit::OnControlMouseMove(UINT, CPoint pt)
{
    // State 2 is left alone, so an edit being used does not drop to hover or idle as the mouse
    // moves.
    if (m_bReadOnly || !m_bEnabled || m_nState == 2) return FALSE;
    return ChangeState(m_rect.PtInRect(pt) ? 1 : 0);
}

BOOL MRichEdit::OnControlLButtonDown(UINT, CPoint pt)
{
    if (m_bReadOnly || !m_bEnabled || !m_rect.PtInRect(pt)) return FALSE;
    const int old = m_nState;
    m_nState = 2;
    // Sent for each accepted press, even if the state was 2 already. The return value and the
    // repaint depend on the state having changed.
    SendMessageW(1, 0, 0);
    FocusTextServices(TRUE);
    m_bFocused = TRUE;
    if (old == m_nState) return FALSE;
    UpdateControl(FALSE, FALSE);
    return TRUE;
}

BOOL MRichEdit::OnControlLButtonUp(UINT, CPoint pt)
{
    if (m_bReadOnly) return FALSE;
    const bool inside = m_rect.PtInRect(pt) != FALSE;
    // A click is a release inside the control while the state is still 2, so this is read before
    // ChangeState overwrites it. Code 2 goes out afterwards, when the new state is in place.
    const bool click = inside && m_nState == 2;
    const BOOL changed = ChangeState(inside ? 1 : 0);
    if (click) SendMessageW(2, 0, 0);
    return changed;
}

// Moves one line per call, up for direction 0 and down otherwise. Without a visible vertical bar
// nothing scrolls, yet a visible horizontal bar still makes the result TRUE.
BOOL MRichEdit::OnControlScroll(int, UINT direction, CPoint)
{
    if (!m_pScrollV || !m_pScrollV->IsVisible()) return (m_pScrollH && m_pScrollH->IsVisible()) ? TRUE : FALSE;
    TxSendMessage(WM_VSCROLL, direction == 0 ? SB_LINEUP : SB_LINEDOWN, 0, nullptr);
    return TRUE;
}

BOOL MRichEdit::OnControlKeyDown(UINT key, UINT repeat, UINT modifiers)
{
    return MControl::OnControlKeyDown(key, repeat, modifiers);
}

LRESULT MRichEdit::OnMessage(UINT id, UINT code, WPARAM wParam, LPARAM lParam)
{
    // Code 8 from bar 1 or 2 brings the bar's position in wParam. It is passed on in the high word
    // of a scroll message, which holds 0 to 65535. The base class still gets the original message.
    if (code == 8 && (id == 1 || id == 2)) {
        // The horizontal bar scrolls the text as the vertical one does.
        const UINT msg = id == 1 ? WM_VSCROLL : WM_HSCROLL;
        TxSendMessage(msg, MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(wParam)), 0, nullptr);
    }
    return MPanel::OnMessage(id, code, wParam, lParam);
}

// ---- window messages ----

bool MRichEdit::RefusesCopy(UINT msg, WPARAM wParam) const
{
    // Besides the copy and cut messages, the keys Ctrl+C, Ctrl+X, Ctrl+Insert and Shift+Delete are
    // refused, because the text services act on the key presses themselves without a WM_COPY or
    // WM_CUT passing through here.
    if (!m_bPassword) return false;
    if (msg == WM_COPY || msg == WM_CUT) return true;
    if (msg != WM_KEYDOWN) return false;
    const bool ctrl = KeyHeld(VK_CONTROL);
    const bool shift = KeyHeld(VK_SHIFT);
    return (ctrl && (wParam == 'C' || wParam == 'X' || wParam == VK_INSERT)) || (shift && wParam == VK_DELETE);
}

// The caller must destroy the menu. Items are greyed by the state at creation: a read-only field
// with a selection offers Copy but not Cut, Paste or Clear, while an editable password field with
// a selection offers Paste and Clear but not Cut or Copy.
HMENU MRichEdit::CreateContextMenu()
{
    CHARRANGE range = {0, 0};
    GetSel(range);
    const bool selection = range.cpMax > range.cpMin;
    const bool editable = !m_bReadOnly;
    // A password field gives its text to nobody.
    const bool copyable = selection && !m_bPassword;
    HMENU menu = CreatePopupMenu();
    auto item = [menu](UINT id, const wchar_t* text, bool enabled) {
        AppendMenuW(menu, MF_STRING | (enabled ? MF_ENABLED : MF_GRAYED), id, text);
    };
    item(kMenuUndo, L"Undo(&U)", CanUndo() != FALSE);
    item(kMenuRedo, L"Redo(&R)", CanRedo() != FALSE);
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    item(kMenuCut, L"Cut(&X)", editable && copyable);
    item(kMenuCopy, L"Copy(&C)", copyable);
    item(kMenuPaste, L"Paste(&V)", editable);
    item(kMenuClear, L"Clear(&L)", editable && selection);
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    item(kMenuSelectAll, L"SelectAll(&A)", true);
    return menu;
}

void MRichEdit::ShowContextMenu(CPoint screenPt)
{
    HWND hwnd = m_pManager ? m_pManager->GetPaintWnd() : nullptr;
    if (!hwnd) return;
    HMENU menu = CreateContextMenu();
    // Returns once the menu has closed, so it can be destroyed next. The chosen item arrives at
    // hwnd as WM_COMMAND, which OnWindowMessage carries out.
    TrackPopupMenu(menu, TPM_RIGHTBUTTON, screenPt.x, screenPt.y, 0, hwnd, nullptr);
    DestroyMenu(menu);
}

// Sorts messages by kind: composition, context menu, commands, keys, then mouse. Commands and keys
// need the focus, mouse messages need the pointer over the text unless the host has the capture,
// and other kinds are dropped with 0.
LRESULT MRichEdit::OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!m_bVisible || !m_bEnabled || !m_pTwh || !m_pManager) return 0;
    const bool mouse = IsMouseMessage(msg);
    if (mouse && !m_bResponse) return 0;
    HWND hwnd = m_pManager->GetPaintWnd();

    if (msg == WM_IME_COMPOSITION) {
        // Moves the composition window to the caret, so text being composed appears where it will
        // be inserted. A context that was obtained must be released again.
        if (HIMC context = ImmGetContext(hwnd)) {
            COMPOSITIONFORM form = {};
            form.dwStyle = CFS_POINT;
            GetCaretPos(&form.ptCurrentPos);
            ImmSetCompositionWindow(context, &form);
            ImmReleaseContext(hwnd, context);
        }
        return 0;
    }
    if (msg == WM_CONTEXTMENU) {
        // The message gives screen coordinates. The menu needs them as they are, but the hit test
        // needs client coordinates, so both are kept.
        CPoint screen(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        CPoint client = screen;
        if (hwnd) ::ScreenToClient(hwnd, &client);
        if (!m_rect.PtInRect(client)) return 0;
        ShowContextMenu(screen);
        return TxSendMessage(msg, wParam, lParam, nullptr);
    }
    if (msg == WM_COMMAND) {
        // The command does not say which control opened the menu, so the focus decides which edit
        // carries it out.
        if (!m_bFocused) return 0;
        switch (LOWORD(wParam)) {
        case kMenuUndo: Undo(); break;
        case kMenuCut: Cut(); break;
        case kMenuCopy: Copy(); break;
        case kMenuPaste: Paste(); break;
        case kMenuClear: Clear(); break;
        case kMenuSelectAll: SetSelAll(); break;
        case kMenuRedo: Redo(); break;
        default: break;
        }
        return TxSendMessage(msg, wParam, lParam, nullptr);
    }
    if (IsKeyboardMessage(msg) || msg == WM_HELP) {
        // WM_HELP passes without the focus; key messages go to the focused edit alone. Returning 1
        // below stops a refused copy key before the services see it.
        if (msg != WM_HELP && !m_bFocused) return 0;
        if (RefusesCopy(msg, wParam)) return 1;
        return TxSendMessage(msg, wParam, lParam, nullptr);
    }
    if (!mouse) return 0;

    // Right for ordinary mouse messages, which carry client coordinates. The wheel carries screen
    // coordinates, and the lParam of WM_SETCURSOR holds a hit-test code instead of a position, so
    // both are corrected below.
    CPoint pt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    if (msg == WM_MOUSEWHEEL) {
        // The plain wheel scrolls through OnControlScroll; Ctrl zooms.
        if (!(GET_KEYSTATE_WPARAM(wParam) & MK_CONTROL)) return 0;
        ::ScreenToClient(hwnd, &pt);
    } else if (msg == WM_SETCURSOR) {
        GetCursorPos(&pt);
        ::ScreenToClient(hwnd, &pt);
    }
    // While the host holds the capture, as in a selection drag, the hit tests are skipped. The
    // services then still get moves and the button release outside the control.
    if (!m_pTwh->IsCaptured()) {
        switch (msg) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
            if (!m_rect.PtInRect(pt)) return 0;
            break;
        case WM_RBUTTONUP:
            // Left to the window, which turns it into the context menu.
            return m_rect.PtInRect(pt) ? 1 : 0;
        default:
            break;
        }
        // This is the host's own rectangle, normally smaller than m_rect by the padding and bars,
        // so a press on the padding is not forwarded. A capture reported by the manager also keeps
        // the message away.
        if (!m_pTwh->GetControlRect().PtInRect(pt) || m_pManager->IsCaptured()) return 0;
    }
    // The focus is requested before the press is forwarded, for right presses and double clicks as
    // well as single left ones.
    if (msg == WM_LBUTTONDOWN || msg == WM_LBUTTONDBLCLK || msg == WM_RBUTTONDOWN) TakeFocus();
    return TxSendMessage(msg, wParam, lParam, nullptr);
}

// ---- the text services ----

HRESULT MRichEdit::TxSendMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    ITextServices* services = m_pTwh ? m_pTwh->GetTextServices() : nullptr;
    // 1 is S_FALSE. *result stays untouched then, which is why callers preset theirs to 0 and read
    // that as no or nothing.
    if (!services) return 1;
    LRESULT r = 0;
    const HRESULT hr = services->TxSendMessage(msg, wParam, lParam, &r);
    if (result) *result = r;
    return hr;
}

BOOL MRichEdit::OnTxViewChanged(BOOL) { return TRUE; }

// The tip shows only while the text is empty, so what matters is crossing between empty and not
// empty: the first typed letter repaints, going from "ab" to "abc" does not.
void MRichEdit::RepaintIfTipChanges(const CString& before, const CString& after)
{
    if (!m_strTip.IsEmpty() && before.IsEmpty() != after.IsEmpty()) UpdateControl(TRUE, FALSE);
}

void MRichEdit::OnTxNotify(DWORD code, void*)
{
    if (code != EN_CHANGE) return;
    const CString text = GetControlTitle();
    // Compared before m_strTitle is overwritten, since it still holds the text from before the
    // change.
    RepaintIfTipChanges(m_strTitle, text);
    m_strTitle = text;
}

void MRichEdit::SetControlTitle(const wchar_t* title)
{
    const CString before = m_strTitle;
    m_strTitle = title ? title : L"";
    RepaintIfTipChanges(before, m_strTitle);
    if (!m_pTwh) return;
    // The range 0 to -1 means the whole text, so the replacement below swaps all of it. FALSE
    // keeps the change off the undo list.
    SetSel(0, -1);
    // Replacing the text can raise EN_CHANGE, and OnTxNotify then reassigns m_strTitle. The copy
    // keeps the buffer valid while the message is still using it.
    const CString text = m_strTitle;
    TxSendMessage(EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(static_cast<const wchar_t*>(text)), nullptr);
}

// Until the host exists the stored title is the answer; afterwards the services hold the current
// text.
CString MRichEdit::GetControlTitle()
{
    if (!m_pTwh) return m_strTitle;
    // GTL_DEFAULT and GT_DEFAULT below both leave paragraph breaks as single characters, so the
    // measured length fits the text that is read.
    GETTEXTLENGTHEX length = {GTL_DEFAULT, kCodePageUnicode};
    LRESULT count = 0;
    TxSendMessage(EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&length), 0, &count);
    if (count <= 0) return CString();
    std::vector<wchar_t> buffer(static_cast<size_t>(count) + 1, 0);
    GETTEXTEX get = {};
    // Counted in bytes with room for the terminator: 5 characters need 6 elements, or 12 bytes.
    get.cb = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
    get.flags = GT_DEFAULT;
    get.codepage = kCodePageUnicode;
    TxSendMessage(EM_GETTEXTEX, reinterpret_cast<WPARAM>(&get), reinterpret_cast<LPARAM>(buffer.data()), nullptr);
    return CString(buffer.data());
}

// ---- drawing ----

void MRichEdit::RenderBands(HDC& dc, int width, int height, int margin)
{
    // Caches four copies of the control side by side, one for each m_nState. At a width of 200 the
    // bitmap is 800 wide and state 2 covers x 400 to 600. Each copy starts from the background
    // already in dc, so see-through parts of the skin blend with it.
    UpdateMemDC(dc, 4 * width, height);
    Gdiplus::Graphics g(m_hMemDC);
    for (int i = 0; i < 4; ++i) {
        ::BitBlt(m_hMemDC, i * width, 0, width, height, dc, m_rect.left, m_rect.top, SRCCOPY);
        MRender::DrawImageFrame(&g, m_pImage, CRect(i * width, 0, (i + 1) * width, height), m_nImageWidth * i, 0,
                                m_nImageWidth, m_nImageHeight, margin);
    }
}

// Draws the tip into all four bands, so a change of state can show a finished band without drawing
// text. Does nothing if there is text, no tip or no cache.
void MRichEdit::DrawTipInBands(int width, int left, int top, int textWidth, int textHeight,
                               Gdiplus::StringAlignment vertical)
{
    if (!m_strTitle.IsEmpty() || m_strTip.IsEmpty() || !m_hMemDC) return;
    Gdiplus::FontFamily* family = GetFontFamily(m_strFontName);
    if (!family) return;
    Gdiplus::Font font(family, static_cast<Gdiplus::REAL>(m_nFontWidth), m_nFontStyle, Gdiplus::UnitPixel);
    Gdiplus::Graphics g(m_hMemDC);
    g.SetTextRenderingHint(m_nTextHint);
    Gdiplus::StringFormat format(Gdiplus::StringFormatFlagsNoWrap | Gdiplus::StringFormatFlagsMeasureTrailingSpaces);
    format.SetAlignment(Gdiplus::StringAlignmentNear);
    format.SetLineAlignment(vertical);
    Gdiplus::SolidBrush grey{Gdiplus::Color(kTipColor)};
    for (int i = 0; i < 4; ++i) {
        // Each band shifts the box by one width: with width 200 and left 5, the tip starts at 5,
        // 205, 405 and 605.
        const Gdiplus::RectF box(static_cast<float>(i * width + left), static_cast<float>(top),
                                 static_cast<float>(textWidth), static_cast<float>(textHeight));
        g.DrawString(m_strTip, m_strTip.GetLength(), &font, box, &format, &grey);
    }
}

// The state picks the band, so width must be the one RenderBands used; otherwise the copy starts
// in the wrong place.
void MRichEdit::ShowBand(HDC& dc, int width, int height)
{
    if (m_hMemDC) ::BitBlt(dc, m_rect.left, m_rect.top, width, height, m_hMemDC, m_nState * width, 0, SRCCOPY);
}

void MRichEdit::DrawServicesText(HDC dc, const CRect& clip)
{
    ITextServices* services = m_pTwh ? m_pTwh->GetTextServices() : nullptr;
    if (!services) return;
    const CRect client = m_pTwh->GetControlRect();
    CRect update;
    if (!update.IntersectRect(client, clip)) return;
    // The bounds stay the full text rectangle and only the update area is clipped, so a partial
    // repaint keeps the lines where they were.
    RECTL bounds = {client.left, client.top, client.right, client.bottom};
    // The device context is shared with other drawing, so the clip set here and whatever TxDraw
    // selects into it are undone by RestoreDC.
    const int saved = SaveDC(dc);
    // Scrolled-out lines must not spill over the neighbours.
    IntersectClipRect(dc, update.left, update.top, update.right, update.bottom);
    services->TxDraw(DVASPECT_CONTENT, 0, nullptr, nullptr, dc, nullptr, &bounds, nullptr, &update, nullptr, 0,
                     TXTVIEW_ACTIVE);
    RestoreDC(dc, saved);
}

// Puts the skin down first, since it would cover the text, then lets the services draw over it. An
// empty control draws nothing.
void MRichEdit::DrawSkinnedText(HDC& dc, const CRect& clip, int tipOffset, Gdiplus::StringAlignment tipAlignment)
{
    const int w = m_rect.Width();
    const int h = m_rect.Height();
    if (w <= 0 || h <= 0) return;
    if (m_pImage) {
        // The bands are rebuilt only when m_bUpdate is off or no memory bitmap exists; otherwise
        // the cached ones are shown, which makes changes of state cheap.
        if (!m_bUpdate || !m_hMemDC) {
            RenderBands(dc, w, h, kFrameMargin);
            DrawTipInBands(w, m_rcPadding.left, m_rcPadding.top + tipOffset, w - m_rcPadding.left - m_rcPadding.right,
                           h - m_rcPadding.top - m_rcPadding.bottom, tipAlignment);
        }
        ShowBand(dc, w, h);
    } else {
        // Drawn straight into the back buffer, with no cache to go stale.
        m_bUpdate = TRUE;
    }
    DrawServicesText(dc, clip);
}

void MRichEdit::DrawControl(HDC& dc, CRect clip) { DrawSkinnedText(dc, clip, 0, Gdiplus::StringAlignmentNear); }

// ---- message wrappers ----

LONG MRichEdit::GetTextLength(DWORD flags)
{
    // The GTL flags from the caller decide how the length is counted, for instance in characters
    // or bytes; the code page is fixed.
    GETTEXTLENGTHEX length = {flags, kCodePageUnicode};
    LRESULT r = 0;
    TxSendMessage(EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&length), 0, &r);
    return static_cast<LONG>(r);
}

BOOL MRichEdit::GetModify()
{
    LRESULT r = 0;
    TxSendMessage(EM_GETMODIFY, 0, 0, &r);
    return r == 1;
}

void MRichEdit::SetModify(BOOL modified) { TxSendMessage(EM_SETMODIFY, modified, 0, nullptr); }

void MRichEdit::GetSel(CHARRANGE& range) { TxSendMessage(EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range), nullptr); }

void MRichEdit::GetSel(long& start, long& end)
{
    CHARRANGE range = {0, 0};
    GetSel(range);
    start = range.cpMin;
    end = range.cpMax;
}

int MRichEdit::SetSel(CHARRANGE& range)
{
    LRESULT r = 0;
    TxSendMessage(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range), &r);
    return static_cast<int>(r);
}

int MRichEdit::SetSel(long start, long end)
{
    CHARRANGE range = {start, end};
    return SetSel(range);
}

int MRichEdit::SetSelAll() { return SetSel(0, -1); }

int MRichEdit::SetSelNone() { return SetSel(-1, 0); }

// Null counts as an empty string, which deletes the selection. With nothing selected the text goes
// in at the caret.
void MRichEdit::ReplaceSel(const wchar_t* text, BOOL canUndo)
{
    TxSendMessage(EM_REPLACESEL, canUndo, reinterpret_cast<LPARAM>(text ? text : L""), nullptr);
}

void MRichEdit::ReplaceSelW(const wchar_t* text, BOOL canUndo) { ReplaceSel(text, canUndo); }

CString MRichEdit::GetSelText()
{
    if (!m_pTwh) return CString();
    CHARRANGE range = {0, 0};
    GetSel(range);
    if (range.cpMax <= range.cpMin) return CString();
    // EM_GETSELTEXT takes no buffer size, so the buffer is sized from the selection beforehand: 3
    // to 8 needs 5 characters and a terminator.
    std::vector<wchar_t> buffer(static_cast<size_t>(range.cpMax - range.cpMin) + 1, 0);
    TxSendMessage(EM_GETSELTEXT, 0, reinterpret_cast<LPARAM>(buffer.data()), nullptr);
    return CString(buffer.data());
}

CString MRichEdit::GetTextRange(long start, long end)
{
    // The end is exclusive and must be a real position. The -1 that means the end of the text
    // elsewhere is rejected, since the buffer size is computed from the difference.
    if (!m_pTwh || end <= start) return CString();
    std::vector<wchar_t> buffer(static_cast<size_t>(end - start) + 1, 0);
    TEXTRANGEW range = {{start, end}, buffer.data()};
    TxSendMessage(EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&range), nullptr);
    return CString(buffer.data());
}

// An empty range at position makes the replacement an insertion. The result is that of the
// selection message, not the number of characters inserted.
int MRichEdit::InsertText(long position, const wchar_t* text, BOOL canUndo)
{
    const int r = SetSel(position, position);
    ReplaceSel(text, canUndo);
    return r;
}

int MRichEdit::AppendText(const wchar_t* text, BOOL canUndo)
{
    const int r = SetSel(-1, -1);
    ReplaceSel(text, canUndo);
    return r;
}

BOOL MRichEdit::GetZoom(int& numerator, int& denominator)
{
    LRESULT r = 0;
    TxSendMessage(EM_GETZOOM, reinterpret_cast<WPARAM>(&numerator), reinterpret_cast<LPARAM>(&denominator), &r);
    return r == 1;
}

// The zoom is a ratio, so 3 and 2 show the text at 150 percent. Two zeros pass the check and turn
// zooming off, as SetZoomOff does.
BOOL MRichEdit::SetZoom(int numerator, int denominator)
{
    if (numerator < 0 || numerator > 64 || denominator < 0 || denominator > 64) return FALSE;
    LRESULT r = 0;
    TxSendMessage(EM_SETZOOM, numerator, denominator, &r);
    return r == 1;
}

BOOL MRichEdit::SetZoomOff()
{
    LRESULT r = 0;
    TxSendMessage(EM_SETZOOM, 0, 0, &r);
    return r == 1;
}

WORD MRichEdit::GetSelectionType()
{
    LRESULT r = 0;
    TxSendMessage(EM_SELECTIONTYPE, 0, 0, &r);
    return LOWORD(r);
}

BOOL MRichEdit::GetAutoURLDetect()
{
    LRESULT r = 0;
    TxSendMessage(EM_GETAUTOURLDETECT, 0, 0, &r);
    return r == 1;
}

BOOL MRichEdit::SetAutoURLDetect(BOOL detect)
{
    LRESULT r = 0;
    TxSendMessage(EM_AUTOURLDETECT, detect, 0, &r);
    // This message answers zero for success, so the test is the reverse of the one in
    // GetAutoURLDetect.
    return r == 0;
}

DWORD MRichEdit::GetEventMask()
{
    LRESULT r = 0;
    TxSendMessage(EM_GETEVENTMASK, 0, 0, &r);
    return static_cast<DWORD>(r);
}

// Replaces the whole mask and returns the previous one. Start from GetEventMask to add a flag: a
// mask without ENM_CHANGE stops the notices that keep m_strTitle current.
DWORD MRichEdit::SetEventMask(DWORD mask)
{
    LRESULT r = 0;
    TxSendMessage(EM_SETEVENTMASK, 0, mask, &r);
    return static_cast<DWORD>(r);
}

BOOL MRichEdit::SetDropAcceptFile(BOOL)
{
    LRESULT r = 0;
    TxSendMessage(EM_SETEVENTMASK, 0, ENM_LINK | ENM_DROPFILES, &r);
    return r == 0;
}

void MRichEdit::HideSelection(BOOL hide, BOOL permanent)
{
    TxSendMessage(EM_HIDESELECTION, hide, permanent, nullptr);
}

void MRichEdit::ScrollCaret() { TxSendMessage(EM_SCROLLCARET, 0, 0, nullptr); }

DWORD MRichEdit::GetDefaultCharFormat(CHARFORMAT2W& format)
{
    // The services tell the structure's version by its size, so it must be filled in before the
    // call. It is done here to spare callers the step.
    format.cbSize = sizeof(CHARFORMAT2W);
    LRESULT r = 0;
    TxSendMessage(EM_GETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&format), &r);
    return static_cast<DWORD>(r);
}

DWORD MRichEdit::GetSelectionCharFormat(CHARFORMAT2W& format)
{
    format.cbSize = sizeof(CHARFORMAT2W);
    LRESULT r = 0;
    TxSendMessage(EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format), &r);
    return static_cast<DWORD>(r);
}

BOOL MRichEdit::SetDefaultCharFormat(CHARFORMAT2W& format)
{
    if (!m_pTwh) return FALSE;
    format.cbSize = sizeof(CHARFORMAT2W);
    LRESULT r = 0;
    TxSendMessage(EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&format), &r);
    if (r != 1) return FALSE;
    // The host is given the format read back from the selection, not the caller's structure, whose
    // mask may cover just a few of the fields.
    CHARFORMAT2W selection = {};
    GetSelectionCharFormat(selection);
    m_pTwh->SetCharFormat(selection);
    return TRUE;
}

BOOL MRichEdit::SetSelectionCharFormat(CHARFORMAT2W& format)
{
    if (!m_pTwh) return FALSE;
    format.cbSize = sizeof(CHARFORMAT2W);
    LRESULT r = 0;
    TxSendMessage(EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format), &r);
    return r == 1;
}

// With SCF_WORD an empty selection inside a word formats that whole word.
BOOL MRichEdit::SetWordCharFormat(CHARFORMAT2W& format)
{
    if (!m_pTwh) return FALSE;
    format.cbSize = sizeof(CHARFORMAT2W);
    LRESULT r = 0;
    TxSendMessage(EM_SETCHARFORMAT, SCF_SELECTION | SCF_WORD, reinterpret_cast<LPARAM>(&format), &r);
    return r == 1;
}

DWORD MRichEdit::GetParaFormat(PARAFORMAT2& format)
{
    if (!m_pTwh) return 0;
    format.cbSize = sizeof(PARAFORMAT2);
    LRESULT r = 0;
    TxSendMessage(EM_GETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&format), &r);
    return static_cast<DWORD>(r);
}

BOOL MRichEdit::SetParaFormat(PARAFORMAT2& format)
{
    if (!m_pTwh) return FALSE;
    format.cbSize = sizeof(PARAFORMAT2);
    LRESULT r = 0;
    TxSendMessage(EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&format), &r);
    // The host learns the format only after the services have accepted it, so a refused one leaves
    // it unchanged.
    if (r != 1) return FALSE;
    m_pTwh->SetParaFormat(format);
    return TRUE;
}

// Counts exactly 1 as yes. Undo and Redo go through here too, so the message may carry out an
// action and not merely ask.
BOOL MRichEdit::AsksYes(UINT msg)
{
    if (!m_pTwh) return FALSE;
    LRESULT r = 0;
    TxSendMessage(msg, 0, 0, &r);
    return r == 1;
}

BOOL MRichEdit::CanUndo() { return AsksYes(EM_CANUNDO); }
BOOL MRichEdit::CanRedo() { return AsksYes(EM_CANREDO); }
BOOL MRichEdit::CanPaste() { return AsksYes(EM_CANPASTE); }
BOOL MRichEdit::Undo() { return AsksYes(EM_UNDO); }
BOOL MRichEdit::Redo() { return AsksYes(EM_REDO); }

void MRichEdit::Clear()
{
    SetSel(0, -1);
    TxSendMessage(WM_CLEAR, 0, 0, nullptr);
}

void MRichEdit::Copy()
{
    // Checked here as well as in OnWindowMessage, because the context menu and direct callers do
    // not pass through the key filter.
    if (RefusesCopy(WM_COPY, 0)) return;
    TxSendMessage(WM_COPY, 0, 0, nullptr);
}

void MRichEdit::Cut()
{
    if (RefusesCopy(WM_CUT, 0)) return;
    TxSendMessage(WM_CUT, 0, 0, nullptr);
}

void MRichEdit::Paste() { TxSendMessage(WM_PASTE, 0, 0, nullptr); }

int MRichEdit::GetLineCount()
{
    LRESULT r = 0;
    TxSendMessage(EM_GETLINECOUNT, 0, 0, &r);
    return static_cast<int>(r);
}

CString MRichEdit::GetLine(int line, int maximum)
{
    if (!m_pTwh || maximum <= 0) return CString();
    // EM_GETLINE adds no terminator, so there is one element more than maximum: 80 gives 81
    // elements, and a full line still leaves index 80 for the zero.
    std::vector<wchar_t> buffer(static_cast<size_t>(maximum) + 1, 0);
    // EM_GETLINE reads the buffer's size from its first word.
    buffer[0] = static_cast<wchar_t>(maximum);
    LRESULT r = 0;
    TxSendMessage(EM_GETLINE, line, reinterpret_cast<LPARAM>(buffer.data()), &r);
    // A count that does not fit the buffer is treated as an empty line. Writing the zero at index
    // 0 then also wipes the size stored there.
    if (r < 0 || r > maximum) r = 0;
    buffer[static_cast<size_t>(r)] = 0;
    return CString(buffer.data());
}

int MRichEdit::LineIndex(int line)
{
    LRESULT r = 0;
    TxSendMessage(EM_LINEINDEX, line, 0, &r);
    return static_cast<int>(r);
}

int MRichEdit::LineLength(int line)
{
    LRESULT r = 0;
    TxSendMessage(EM_LINELENGTH, line, 0, &r);
    return static_cast<int>(r);
}

BOOL MRichEdit::LineScroll(int lines, int chars)
{
    LRESULT r = 0;
    // The message wants the horizontal amount first and the vertical second, the reverse of this
    // method's parameters.
    TxSendMessage(EM_LINESCROLL, chars, lines, &r);
    return r == 1;
}

long MRichEdit::LineFromChar(long ch)
{
    LRESULT r = 0;
    TxSendMessage(EM_EXLINEFROMCHAR, 0, ch, &r);
    return static_cast<long>(r);
}

CPoint MRichEdit::PosFromChar(UINT ch)
{
    POINTL pt = {0, 0};
    // A rich edit writes the position through the pointer in wParam, so the result is not needed.
    // If nothing is written the answer stays 0,0.
    TxSendMessage(EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&pt), ch, nullptr);
    return CPoint(pt.x, pt.y);
}

int MRichEdit::CharFromPos(CPoint pt)
{
    POINTL p = {pt.x, pt.y};
    LRESULT r = 0;
    TxSendMessage(EM_CHARFROMPOS, 0, reinterpret_cast<LPARAM>(&p), &r);
    return static_cast<int>(r);
}

void MRichEdit::EmptyUndoBuffer() { TxSendMessage(EM_EMPTYUNDOBUFFER, 0, 0, nullptr); }

// A count of 0 turns undo off. The result is the limit the services actually set.
UINT MRichEdit::SetUndoLimit(UINT count)
{
    LRESULT r = 0;
    TxSendMessage(EM_SETUNDOLIMIT, count, 0, &r);
    return static_cast<UINT>(r);
}

void MRichEdit::LineUp() { TxSendMessage(WM_VSCROLL, SB_LINEUP, 0, nullptr); }
void MRichEdit::LineDown() { TxSendMessage(WM_VSCROLL, SB_LINEDOWN, 0, nullptr); }
void MRichEdit::PageUp() { TxSendMessage(WM_VSCROLL, SB_PAGEUP, 0, nullptr); }
void MRichEdit::PageDown() { TxSendMessage(WM_VSCROLL, SB_PAGEDOWN, 0, nullptr); }
void MRichEdit::HomeUp() { TxSendMessage(WM_VSCROLL, SB_TOP, 0, nullptr); }
void MRichEdit::EndDown() { TxSendMessage(WM_VSCROLL, SB_BOTTOM, 0, nullptr); }
// The horizontal scroll codes have the same values as the vertical ones, SB_LINEUP being equal to
// SB_LINELEFT and SB_TOP to SB_LEFT, so the vertical names work here too.
void MRichEdit::LineLeft() { TxSendMessage(WM_HSCROLL, SB_LINEUP, 0, nullptr); }
void MRichEdit::LineRight() { TxSendMessage(WM_HSCROLL, SB_LINEDOWN, 0, nullptr); }
void MRichEdit::PageLeft() { TxSendMessage(WM_HSCROLL, SB_PAGEUP, 0, nullptr); }
void MRichEdit::PageRight() { TxSendMessage(WM_HSCROLL, SB_PAGEDOWN, 0, nullptr); }
void MRichEdit::HomeLeft() { TxSendMessage(WM_HSCROLL, SB_TOP, 0, nullptr); }
void MRichEdit::EndRight() { TxSendMessage(WM_HSCROLL, SB_BOTTOM, 0, nullptr); }

// The callback in stream runs during this call, so whatever its cookie points to must stay alive
// until it returns. An error from the callback is left in stream.dwError.
long MRichEdit::StreamIn(int format, EDITSTREAM& stream)
{
    if (!m_pTwh) return 0;
    LRESULT r = 0;
    TxSendMessage(EM_STREAMIN, format, reinterpret_cast<LPARAM>(&stream), &r);
    return static_cast<long>(r);
}

long MRichEdit::StreamOut(int format, EDITSTREAM& stream)
{
    if (!m_pTwh) return 0;
    LRESULT r = 0;
    TxSendMessage(EM_STREAMOUT, format, reinterpret_cast<LPARAM>(&stream), &r);
    return static_cast<long>(r);
}

long MRichEdit::LoadRtf(const wchar_t* file)
{
    FILE* f = file ? _wfopen(file, L"rb") : nullptr;
    if (!f) return 0;
    // The cookie carries the open file to the callback, so fclose must wait until StreamIn is
    // done. Binary mode leaves the bytes of the file unchanged.
    EDITSTREAM stream = {reinterpret_cast<DWORD_PTR>(f), 0, &CTxtWinHost::StreamReadCallback};
    const long r = StreamIn(SF_RTF, stream);
    fclose(f);
    return r;
}

long MRichEdit::SaveRtf(const wchar_t* file)
{
    // Opening for writing empties an existing file before StreamOut delivers anything.
    FILE* f = file ? _wfopen(file, L"wb") : nullptr;
    if (!f) return 0;
    EDITSTREAM stream = {reinterpret_cast<DWORD_PTR>(f), 0, &CTxtWinHost::StreamWriteCallback};
    const long r = StreamOut(SF_RTF, stream);
    fclose(f);
    return r;
}

// The services hand out a counted reference, so the caller must release the returned target. Null
// means there is no host, no services or no target.
IDropTarget* MRichEdit::GetTxDropTarget()
{
    ITextServices* services = m_pTwh ? m_pTwh->GetTextServices() : nullptr;
    if (!services) return nullptr;
    IDropTarget* target = nullptr;
    if (FAILED(services->TxGetDropTarget(&target))) return nullptr;
    return target;
}

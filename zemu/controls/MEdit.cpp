/*
 * Draws a text box as a skinned picture and lays a native edit window over it while the text is
 * being edited. Between edits m_strTitle holds the text: ShowEdit copies it into the window, and
 * HideEdit copies the window's text back and hides it. The mouse and focus handlers set m_nState
 * to 0 plain, 1 hover or 2 pressed, and disabling sets 3. DrawControl paints the pictures for all
 * four states side by side and then copies out the one for the current state. The icon has a state
 * of its own and is drawn last, straight onto the target.
 */
#include "MEdit.h"

#include "CEditWnd.h"
#include "MRender.h"
#include "Manager.h"
#include "OwnedEditor.h"
#include "PaintManager.h"

namespace {

// Notifications to the parent.
const UINT kPressed = 1;
const UINT kReleased = 2;
const UINT kIconPressed = 9;
// Sent whenever HideEdit hides a visible editor, even if the text did not change.
const UINT kEditEnded = 29;
const UINT kEditShown = 30;
const UINT kIconReleased = 31;

const COLORREF kGrey = RGB(128, 128, 128);
const UINT kCentredFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_WORD_ELLIPSIS;
const UINT kMultiLineFormat = DT_EDITCONTROL | DT_WORDBREAK | DT_VCENTER;
const UINT kLeftFormat = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_WORD_ELLIPSIS;

} // namespace

MEdit::MEdit(MObject* parent, UINT id, CRect rect, const wchar_t* tip, BOOL visible, BOOL enabled)
    : MControlFont(parent, id, rect, L"", visible, enabled, TRUE), m_strTip(tip ? tip : L""), m_bPassword(0),
      m_bMultiLine(0), m_bReadOnly(0), m_bNumberOnly(0), m_bCharMessage(1), m_nLimitText(120), m_chPassword(0xA1F1),
      m_dwEditBack(0x222527), m_hEditFont(nullptr), m_nState(0), m_nFrameMargin(4), m_pIcon(nullptr),
      m_nIconWidth(0), m_nIconHeight(0), m_nIconFrames(4), m_bTextRectFixed(0), m_nIconState(0),
      m_pEditWnd(nullptr)
{
    m_bTabStop = TRUE;
    SetTextColor(Gdiplus::Color(0xFE050505));
}

MEdit::~MEdit()
{
    // The editor goes before the font, which its window may still be using.
    DiscardEditor(m_pEditWnd);
    delete m_pIcon;
    if (m_hEditFont) DeleteObject(m_hEditFont);
}

// Returns TRUE even for a hidden control, so handlers that end in Repaint report a change either
// way.
BOOL MEdit::Repaint(BOOL erase)
{
    if (m_bVisible) UpdateControl(erase, FALSE);
    return TRUE;
}

// ---- text area and icon ----

void MEdit::PlaceIcon()
{
    if (!m_pIcon) return;
    const int top = m_rect.top + (m_rect.Height() - m_nIconHeight) / 2;
    // The icon ends 9 pixels from the right edge and is centred in height: 16 pixels in a control
    // 30 high start 7 below the top.
    m_rcIcon.SetRect(m_rect.right - m_nIconWidth - 9, top, m_rect.right - 9, top + m_nIconHeight);
}

bool MEdit::OnIcon(CPoint pt) const { return m_pIcon && m_rcIcon.PtInRect(pt); }

// The rectangle uses the same coordinates as m_rect. Once fixed, it no longer follows the control
// when SetControlRect moves it.
void MEdit::SetTextRect(CRect rect)
{
    m_rcText = rect;
    m_bTextRectFixed = 1;
}

CRect MEdit::GetTextRect() { return m_bTextRectFixed ? m_rcText : CalcTextRect(1); }

CRect MEdit::CalcTextRect(int recompute)
{
    // DrawControl passes 0, so a fixed area or one already worked out is used as it stands.
    if (!m_rcText.IsRectEmpty() && !recompute) return m_rcText;
    CRect r(m_rect.left + 6, m_rect.top, m_rect.right - 6, m_rect.bottom);
    if (m_bMultiLine) {
        r.top = m_rect.top + 5;
        r.bottom = m_rect.bottom - 5;
    } else {
        const int s = m_nFontWidth;
        // The line is a little higher than the font: size 12 gives 18, size 14 gives 20. In a
        // control 30 high, size 12 runs from 6 to 24 below the top.
        const int height = s == 10 ? 14 : s == 12 ? 18 : s + 6;
        r.top = m_rect.top + (m_rect.Height() - height) / 2;
        r.bottom = r.top + height;
    }
    // Text stops 3 pixels short of the icon: with a 16-pixel icon it ends 28 from the right edge,
    // and the icon starts at 25.
    if (m_pIcon) r.right = m_rect.right - 12 - m_nIconWidth;
    m_rcText = r;
    return m_rcText;
}

int MEdit::SetIconImage(const wchar_t* file, int frames)
{
    // The old icon and its sizes go first, so a missing file or a failed load leaves the control
    // with no icon.
    delete m_pIcon;
    m_pIcon = nullptr;
    m_nIconWidth = m_nIconHeight = 0;
    m_rcIcon.SetRectEmpty();
    if (!file || frames < 1) return 0;
    m_pIcon = MRender::LoadImageFromFile(GetSkinPath() + file);
    if (!m_pIcon) return 0;
    // The frames stand side by side, so a picture 64 wide with 4 frames gives an icon 16 wide.
    m_nIconWidth = static_cast<int>(m_pIcon->GetWidth()) / frames;
    m_nIconHeight = static_cast<int>(m_pIcon->GetHeight());
    m_nIconFrames = frames;
    // With no rectangle yet, placing waits for SetControlRect.
    if (!m_rect.IsRectEmpty()) PlaceIcon();
    return 1;
}

// ---- font and colours ----

COLORREF MEdit::GetEditTextColor() const
{
    // m_dwTextColor has red in the high colour byte and COLORREF has it in the lowest, so
    // 0xFE112233 becomes 0x332211; alpha is dropped.
    return RGB((m_dwTextColor >> 16) & 0xFF, (m_dwTextColor >> 8) & 0xFF, m_dwTextColor & 0xFF);
}

// Takes ownership of the font: the next call or the destructor deletes it.
void MEdit::ReplaceFont(HFONT font)
{
    // The window lets go of the old font before it is deleted.
    if (m_pEditWnd && m_pEditWnd->GetSafeHwnd())
        m_pEditWnd->SendMessageW(WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    if (m_hEditFont) DeleteObject(m_hEditFont);
    m_hEditFont = font;
}

void MEdit::SetEditFont()
{
    // Style bits run bold 1, italic 2, underline 4, but the arguments run bold, underline, italic,
    // hence the order 1, 4, 2.
    SetEditFont(m_strFontName, m_nFontWidth, m_nFontStyle & 1, m_nFontStyle & 4, m_nFontStyle & 2);
}

void MEdit::SetEditFont(const wchar_t* name, int size, int bold, int underline, int italic)
{
    const int style = (bold ? 1 : 0) | (italic ? 2 : 0) | (underline ? 4 : 0);
    ReplaceFont(MEditWindowBase::CreateEditFont(name, -size, style));
}

HFONT MEdit::GetDefaultFont()
{
    // Made on first use. The control still owns the handle, so callers must not delete it.
    if (!m_hEditFont) SetEditFont();
    return m_hEditFont;
}

// ---- text ----

void MEdit::SetControlTitle(const wchar_t* title)
{
    // The new title is compared with the stored text, not with what is being typed in the window.
    if (!title || m_strTitle == title) return;
    m_strTitle = title;
    if (m_pEditWnd && m_pEditWnd->GetSafeHwnd()) m_pEditWnd->SetWindowTextW(title);
    Repaint(TRUE);
}

CString MEdit::GetControlTitle()
{
    // Asking for the title ends the edit, so typed text is stored first. GetEditText reads the
    // text and leaves the editor open.
    HideEdit();
    return m_strTitle;
}

void MEdit::SetEditText(const wchar_t* text)
{
    // Neither repaints nor writes to the window, unlike SetControlTitle.
    if (text && m_strTitle != text) m_strTitle = text;
}

CString MEdit::GetEditText()
{
    if (m_pEditWnd && m_pEditWnd->IsWindowVisible()) return m_pEditWnd->GetText();
    return m_strTitle;
}

BOOL MEdit::IsEditFocused()
{
    return m_pEditWnd && m_pEditWnd->IsWindowVisible() && ::GetFocus() == m_pEditWnd->GetSafeHwnd() ? TRUE : FALSE;
}

// ---- the native edit ----

void MEdit::ShowEdit()
{
    if (m_bReadOnly || !m_bEnabled) return;
    if (!m_pEditWnd) {
        m_pEditWnd = new CEditWnd;
        m_pEditWnd->Init(this);
        // If no window could be created the object is dropped, so the next ShowEdit tries again
        // from the start.
        if (!m_pEditWnd->GetSafeHwnd()) {
            delete m_pEditWnd;
            m_pEditWnd = nullptr;
            return;
        }
    } else {
        // The window is kept between edits, and the control may have moved since, so it is placed
        // anew.
        const CRect rect = MEditWindowBase::PlaceOver(this, GetTextRect());
        m_pEditWnd->MoveWindow(&rect, TRUE);
    }
    m_pEditWnd->SetWindowTextW(m_strTitle);
    m_pEditWnd->ShowWindow(SW_SHOW);
    // The selection starts at the end of the text and -1 means up to the end, so nothing is
    // selected and the caret stands after the last character.
    m_pEditWnd->SendMessageW(EM_SETSEL, static_cast<WPARAM>(m_strTitle.GetLength()), -1);
    m_pEditWnd->SetFocus();
    m_bFocused = TRUE;
    SendMessageW(kEditShown, 0, 0);
}

void MEdit::HideEdit()
{
    m_bFocused = FALSE;
    // A hidden editor returns here, so kEditEnded is not sent twice for one edit.
    if (!m_pEditWnd || !m_pEditWnd->IsWindowVisible()) return;
    const CString text = m_pEditWnd->GetText();
    if (text != m_strTitle) {
        m_strTitle = text;
        Repaint(TRUE);
    }
    m_pEditWnd->ShowWindow(SW_HIDE);
    // Sent after the text is stored and the window hidden, so a parent that reads the title in
    // reply gets the new text and sets off no second notification.
    SendMessageW(kEditEnded, 0, 0);
}

// ---- the control ----

void MEdit::SetControlRect(CRect rect)
{
    if (rect == m_rect) return;
    m_rect = rect;
    // A text area of the old place would be drawn there.
    if (!m_bTextRectFixed) m_rcText.SetRectEmpty();
    PlaceIcon();
}

void MEdit::SetControlEnabled(BOOL enabled)
{
    // The negations compare truth values, so 1 and 2 both count as enabled.
    if (!enabled == !m_bEnabled) return;
    m_bEnabled = enabled;
    m_nState = enabled ? 0 : 3;
    Repaint(FALSE);
}

BOOL MEdit::SetControlFocus(BOOL focus)
{
    if (!m_bEnabled) return FALSE;
    // After a click has already set state 2, gaining focus changes nothing here and returns FALSE.
    const int old = m_nState;
    if (focus) {
        m_nState = 2;
        ShowEdit();
    } else {
        m_nState = 0;
        HideEdit();
    }
    if (m_nState == old) return FALSE;
    return Repaint(TRUE);
}

BOOL MEdit::OnControlMouseMove(UINT, CPoint pt)
{
    // State 2 holds until the button is released or focus is lost; moving the pointer does not
    // undo it.
    if (!m_bEnabled || m_nState == 2) return FALSE;
    const int oldState = m_nState;
    const int oldIcon = m_nIconState;
    const bool inside = m_rect.PtInRect(pt) != FALSE;
    m_nState = inside ? 1 : 0;
    m_nIconState = inside && OnIcon(pt) ? 1 : 0;
    if (m_nState == oldState && m_nIconState == oldIcon) return FALSE;
    return Repaint(FALSE);
}

BOOL MEdit::OnControlLButtonDown(UINT, CPoint pt)
{
    if (!m_bEnabled || !m_rect.PtInRect(pt)) return FALSE;
    const int oldState = m_nState;
    const int oldIcon = m_nIconState;
    if (OnIcon(pt)) {
        m_nIconState = 2;
        // Closing the editor first puts the typed text in m_strTitle before the parent hears of
        // the icon.
        HideEdit();
        SendMessageW(kIconPressed, 0, 0);
    } else {
        m_nState = 2;
        ShowEdit();
        SendMessageW(kPressed, 0, 0);
    }
    if (m_nState == oldState && m_nIconState == oldIcon) return FALSE;
    return Repaint(FALSE);
}

BOOL MEdit::OnControlLButtonUp(UINT, CPoint pt)
{
    if (!m_bEnabled) return FALSE;
    const int oldState = m_nState;
    const int oldIcon = m_nIconState;
    if (m_rect.PtInRect(pt)) {
        if (OnIcon(pt)) {
            m_nIconState = 1;
            HideEdit();
            SendMessageW(kIconReleased, 0, 0);
        } else {
            m_nIconState = 0;
        }
        m_nState = 1;
    } else {
        m_nState = 0;
        m_nIconState = 0;
    }
    if (m_nState == oldState && m_nIconState == oldIcon) return FALSE;
    Repaint(FALSE);
    // Only a press on the text part sets state 2, so an icon click ends with kIconReleased alone.
    // Letting go outside the control still sends kReleased.
    if (oldState == 2) SendMessageW(kReleased, 0, 0);
    return TRUE;
}

BOOL MEdit::OnControlKeyDown(UINT key, UINT repeat, UINT modifiers)
{
    // Space stands for a full click, press then release, but does not open the editor.
    if (IsFocusControl() && key == VK_SPACE && modifiers == 0) {
        SendMessageW(kPressed, 0, 0);
        SendMessageW(kReleased, 0, 0);
        return TRUE;
    }
    return MControlFont::OnControlKeyDown(key, repeat, modifiers);
}

void MEdit::DrawControl(HDC& dc, CRect)
{
    const int w = m_rect.Width();
    const int h = m_rect.Height();
    if (w <= 0 || h <= 0) return;
    if (!m_bUpdate || !m_hMemDC) {
        UpdateMemDC(dc, 4 * w, h);
        // Each of the four cells starts with what lies behind the control, so transparent parts of
        // the skin show it. At width 100 the cells begin at 0, 100, 200 and 300.
        for (int i = 0; i < 4; ++i) ::BitBlt(m_hMemDC, i * w, 0, w, h, dc, m_rect.left, m_rect.top, SRCCOPY);
        if (m_pImage) {
            Gdiplus::Graphics g(m_hMemDC);
            for (int i = 0; i < 4; ++i)
                MRender::DrawImageFrame(&g, m_pImage, CRect(i * w, 0, (i + 1) * w, h), i * m_nImageWidth, 0,
                                        m_nImageWidth, m_nImageHeight, m_nFrameMargin);
        }
        if (!m_strTitle.IsEmpty() || !m_strTip.IsEmpty()) {
            const bool tip = m_strTitle.IsEmpty();
            // Only the title is masked, one mask character for each of its own; the tip stays
            // readable.
            const CString text = tip ? m_strTip : m_bPassword ? CString(m_chPassword, m_strTitle.GetLength()) : m_strTitle;
            const COLORREF colour = tip ? kGrey : GetEditTextColor();
            const UINT format = (m_uAlignment & DT_CENTER) ? kCentredFormat : m_bMultiLine ? kMultiLineFormat : kLeftFormat;
            CRect box = CalcTextRect(0);
            // The text area is in the coordinates of m_rect, but the memory picture starts at 0,
            // 0.
            box.OffsetRect(-m_rect.left, -m_rect.top);
            for (int i = 0; i < 4; ++i) {
                CRect cell = box;
                cell.OffsetRect(i * w, 0);
                MRender::DrawTextW(m_hMemDC, cell, text, i == 3 ? kGrey : colour, GetDefaultFont(), format);
            }
        }
    }
    ::BitBlt(dc, m_rect.left, m_rect.top, w, h, m_hMemDC, m_nState * w, 0, SRCCOPY);
    if (m_pIcon && m_nIconWidth > 0) {
        Gdiplus::Graphics g(dc);
        // The icon is not part of the stored pictures, so its state can change without rebuilding
        // them. State 2 of a 16-pixel icon is read from x 32.
        g.DrawImage(m_pIcon, Gdiplus::Rect(m_rcIcon.left, m_rcIcon.top, m_nIconWidth, m_nIconHeight),
                    m_nIconState * m_nIconWidth, 0, m_nIconWidth, m_nIconHeight, Gdiplus::UnitPixel);
    }
}

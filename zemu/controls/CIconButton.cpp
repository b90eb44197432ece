/*
 * Adds a lasting selection, group behaviour and a tip window to the push button. Mouse handlers
 * keep the pointer state in m_nState and the selection in m_bSelected, a click clears both on the
 * rest of the group, and DrawControl picks one of four cells from them. One SetTips overload
 * stores the texts; the other creates the window on first use and shows or hides it as the pointer
 * moves.
 */
#include "CIconButton.h"

#include <memory>

#include "ButtonLook.h"
#include "CKeyboardTips.h"
#include "PaintManager.h"

namespace {

const int kSkinCorner = 20;
const DWORD kSideCaption = 0xFEC8C8C8;

} // namespace

CIconButton::CIconButton(MObject* parent, UINT id, CRect rect, const wchar_t* title, BOOL visible, BOOL enabled)
    : CPushButton(parent, id, rect, title, visible, enabled, 4), m_nCheck(0), m_bSelected(FALSE),
      m_bShowTips(false), m_pTips(nullptr)
{
}

CIconButton::~CIconButton()
{
    // The tip object is owned here. Its window goes first, while the object behind it still
    // exists.
    if (m_pTips) {
        m_pTips->DestroyWindow();
        delete m_pTips;
    }
}

const wchar_t* CIconButton::GetClassNameW() { return L"IconButton"; }

int CIconButton::SetCheck(int check)
{
    m_nCheck = check;
    m_nState = 0;
    m_bSelected = FALSE;
    UpdateControl(TRUE, FALSE);
    return 1;
}

int CIconButton::SetDownState(int)
{
    m_nState = 0;
    m_bSelected = FALSE;
    UpdateControl(TRUE, FALSE);
    return 1;
}

// Selects or clears this button alone: unlike a click, it leaves the group as it is and sends no
// message.
void CIconButton::SetControlCheck(int check)
{
    m_bSelected = check ? TRUE : FALSE;
    m_nState = check ? 2 : 0;
    UpdateControl(FALSE, FALSE);
}

int CIconButton::ResetGroupCheck()
{
    return ButtonLook::ResetGroup(*this, false, [](CIconButton& other) {
        other.m_bSelected = FALSE;
        other.m_nState = 0;
    });
}

void CIconButton::SetTips(CString title, CString line1, CString line2)
{
    m_strTipTitle = title;
    m_strTipLine1 = line1;
    m_strTipLine2 = line2;
}

void CIconButton::SetTips(bool show)
{
    if (!m_bShowTips) return;
    if (!show) {
        if (m_pTips) m_pTips->ShowWindow(SW_HIDE);
        return;
    }
    HWND owner = m_pManager ? m_pManager->GetPaintWnd() : nullptr;
    if (!owner) return;
    if (!m_pTips) {
        // Created on the first hover, so a button that never shows a tip never owns a window.
        m_pTips = new CKeyboardTips();
        m_pTips->Create(owner, L"KeyboardTip Window", 0x96000080, 0, CRect());
        m_pTips->LoadBKImage(L"img_tip_bk.png");
    }
    // The tip window places its bottom edge at this point, centred on it.
    POINT anchor = {m_rect.left + m_rect.Width() / 2, m_rect.top + kTipDrop};
    ::ClientToScreen(owner, &anchor);
    m_pTips->SetAirBladderMsg(m_strTipTitle, m_strTipLine1, m_strTipLine2, anchor);
    m_pTips->ShowWindow(SW_SHOW);
}

BOOL CIconButton::OnControlMouseMove(UINT, CPoint pt)
{
    if (!m_bEnabled) return FALSE;
    const bool inside = m_rect.PtInRect(pt) != FALSE;
    SetTips(inside);
    // The base class holds state 2 during moves; here a move may replace it, because the selection
    // is kept apart in m_bSelected.
    return ChangeState(inside ? 1 : 0);
}

BOOL CIconButton::OnControlLButtonDown(UINT flags, CPoint pt)
{
    if (!m_bEnabled || !m_rect.PtInRect(pt)) return FALSE;
    // Set before the base call, which sends message 1 and may repaint.
    m_bSelected = TRUE;
    return CPushButton::OnControlLButtonDown(flags, pt);
}

BOOL CIconButton::OnControlLButtonUp(UINT, CPoint pt)
{
    if (!m_bEnabled) return FALSE;
    const int old = m_nState;
    if (m_rect.PtInRect(pt)) {
        m_bSelected = TRUE;
        // The group is cleared before message 2 goes out, so its handler finds one selected
        // button.
        ResetGroupCheck();
        SendMessageW(2, 0, 0);
        m_nState = 2;
    } else {
        m_nState = 0;
    }
    if (old == m_nState) return FALSE;
    UpdateControl(FALSE, FALSE);
    return TRUE;
}

void CIconButton::DrawControl(HDC& dc, CRect)
{
    // A check outranks the selection, and the selection outranks the pointer state: a selected
    // button in state 2 shows cell 1, a checked one cell 3.
    const int shown = m_nCheck ? 3 : (m_bSelected ? 1 : m_nState);
    DrawCells(dc, 4, Cells::SideBySide, shown, [this](HDC cells, int width, int height) {
        Gdiplus::Graphics g(cells);
        DrawSkinFrames(g, 4, width, height, kSkinCorner);
        if (m_strTitle.IsEmpty()) return;
        std::unique_ptr<Gdiplus::Font> normal(NewCaptionFont(m_nFontWidth));
        std::unique_ptr<Gdiplus::Font> large(NewCaptionFont(m_nFontWidth + 2));
        if (!normal || !large) return;
        Gdiplus::StringFormat format;
        ButtonLook::CentreFormat(format);
        g.SetTextRenderingHint(m_nTextHint);
        Gdiplus::SolidBrush side{Gdiplus::Color(kSideCaption)};
        for (int i = 0; i < 4; ++i) {
            // Captions outside the normal cell are 2 units larger.
            const Gdiplus::Font* font = i == 0 ? normal.get() : large.get();
            Gdiplus::RectF box(static_cast<Gdiplus::REAL>(i * width), 0.0f, static_cast<Gdiplus::REAL>(width),
                               static_cast<Gdiplus::REAL>(height));
            const Gdiplus::Brush* brush = m_pTextBrush;
            if (!m_rcText.IsRectEmpty()) {
                // With a text box set, the caption in cell 2 moves one pixel right and down: cell
                // width 50 and left 4 give 100 + 4 + 1 = 105. Without one, the caption is centred
                // in the whole cell.
                const int d = i == 2 ? 1 : 0;
                box = Gdiplus::RectF(static_cast<Gdiplus::REAL>(i * width + m_rcText.left + d),
                                     static_cast<Gdiplus::REAL>(m_rcText.top + d),
                                     static_cast<Gdiplus::REAL>(m_rcText.Width()),
                                     static_cast<Gdiplus::REAL>(m_rcText.Height()));
                if (i != 1) brush = &side;
            }
            g.DrawString(m_strTitle, m_strTitle.GetLength(), font, box, &format, brush);
        }
    });
}

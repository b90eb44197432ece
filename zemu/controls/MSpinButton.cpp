/*
 * Keeps an integer that the user changes with two arrow buttons, the up and down keys, typed
 * digits or Backspace. Steps and digits pass through Wrap, Backspace clamps for itself, and both
 * then go to Report, which stores the number and notifies with code 28. Painting works from a
 * cached bitmap holding four bands side by side, one per state from 0 to 3. A state change
 * therefore just copies another band, while a new value or a focus change has to redraw the bands.
 * InitControl creates the arrows and then places them through SetControlRect.
 */
#include "MSpinButton.h"

#include <climits>
#include <cstdlib>

#include "CImageButton.h"
#include "MRender.h"
#include "SpinArrows.h"

namespace {

const int kFrameMargin = 6;
const DWORD kFocusFill = 0xFE3399FF;
const DWORD kDisabledText = 0xFF808080;

} // namespace

MSpinButton::MSpinButton(MObject* parent, UINT id, CRect rect, BOOL visible, BOOL)
    : MPanel(parent, id, rect, visible), m_nState(0), m_nValue(0), m_nMin(1), m_nMax(100), m_nLimitLength(3),
      m_pUp(nullptr), m_pDown(nullptr)
{
    MControlFont::SetTextColor(Gdiplus::Color(0xFE050505));
}

void MSpinButton::InitControl(PaintManager* manager)
{
    MPanel::InitControl(manager);
    // Created only while both pointers are null, so a second InitControl does not add another
    // pair.
    if (!m_pUp && !m_pDown) CreateSpinArrows(this, m_pUp, m_pDown);
    SetControlRect(m_rect);
}

void MSpinButton::SetControlRect(CRect rect)
{
    // The buttons move first, so that the panel measures them at their new
    // place and keeps its own bars hidden.
    PlaceSpinArrows(m_pUp, m_pDown, rect, 0);
    MPanel::SetControlRect(rect);
}

void MSpinButton::SetCurValue(int value)
{
    // An equal value costs no repaint. The value is stored without a range check and without a
    // notification; Report is the path that notifies.
    if (value == m_nValue) return;
    m_nValue = value;
    UpdateControl(TRUE, FALSE);
}

void MSpinButton::SetRange(int minimum, int maximum)
{
    // The current value is not re-checked against the new limits here.
    m_nMin = minimum;
    m_nMax = maximum;
}

int MSpinButton::Wrap(int value) const { return WrapIntoRange(value, m_nMin, m_nMax); }

void MSpinButton::Report(int value)
{
    // The value is stored before the message goes out, so a handler that reads it back gets the
    // new one. The message is sent even when the value stayed the same.
    SetCurValue(value);
    SendMessageW(28, 0, 0);
}

void MSpinButton::Step(int delta) { Report(Wrap(m_nValue + delta)); }

void MSpinButton::CalcValue(int digit)
{
    // The digit is appended as text: 12 and 5 give "125", which fits a limit of 3. With 125 and 7
    // the text "1257" is too long, so entry starts afresh at 7. A leading zero vanishes in the
    // parse, so 0 and 5 give 5.
    CString text;
    text.Format(L"%d%d", m_nValue, digit);
    long long value = text.GetLength() > m_nLimitLength ? digit : wcstoll(text, nullptr, 10);
    // Capped while still 64 bits wide, since narrowing a larger number to int would change it.
    if (value > INT_MAX) value = INT_MAX;
    Report(Wrap(static_cast<int>(value)));
}

LRESULT MSpinButton::OnMessage(UINT id, UINT code, WPARAM, LPARAM)
{
    // Code 2 from one of the two arrow buttons steps the value by one; anything else returns 0 as
    // not handled.
    if (code != 2 || (id != kUpButton && id != kDownButton)) return 0;
    Step(id == kUpButton ? 1 : -1);
    return 1;
}

BOOL MSpinButton::OnControlKeyDown(UINT key, UINT, UINT)
{
    if (!m_bFocused) return FALSE;
    if (key == VK_BACK) {
        // Integer division drops the last digit: 100, 10, 1, then 0, which a minimum of 1 turns
        // back into 1.
        int value = m_nValue >= 10 ? m_nValue / 10 : 0;
        // Taking a digit away never leaves the range.
        if (value < m_nMin) value = m_nMin;
        if (value > m_nMax) value = m_nMax;
        // The key counts as handled even when nothing changed, but then no message is sent.
        if (value != m_nValue) Report(value);
        return TRUE;
    }
    if (key == VK_LEFT || key == VK_RIGHT) return TRUE;
    if (key == VK_UP || key == VK_ADD) {
        Step(1);
        return TRUE;
    }
    if (key == VK_DOWN || key == VK_SUBTRACT) {
        Step(-1);
        return TRUE;
    }
    if (key >= '0' && key <= '9') {
        CalcValue(static_cast<int>(key - '0'));
        return TRUE;
    }
    if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9) {
        CalcValue(static_cast<int>(key - VK_NUMPAD0));
        return TRUE;
    }
    return FALSE;
}

BOOL MSpinButton::ChangeState(int state)
{
    if (state == m_nState) return FALSE;
    m_nState = state;
    UpdateControl(FALSE, FALSE);
    return TRUE;
}

BOOL MSpinButton::OnControlMouseMove(UINT, CPoint pt)
{
    // State 2, the pressed look, holds until the button is released, so moves during a press are
    // ignored.
    if (!m_bEnabled || m_nState == 2) return FALSE;
    return ChangeState(m_rect.PtInRect(pt) ? 1 : 0);
}

BOOL MSpinButton::OnControlLButtonDown(UINT, CPoint pt)
{
    if (!m_bEnabled || !m_rect.PtInRect(pt)) return FALSE;
    // The window makes a pressed root control its focus without telling it;
    // the keys reach the field only once it knows.
    if (!m_bFocused) SetControlFocus(TRUE);
    return ChangeState(2);
}

BOOL MSpinButton::OnControlLButtonUp(UINT, CPoint pt)
{
    if (!m_bEnabled) return FALSE;
    return ChangeState(m_rect.PtInRect(pt) ? 1 : 0);
}

BOOL MSpinButton::SetControlFocus(BOOL focus)
{
    if (!m_bEnabled) return FALSE;
    // The negations reduce both flags to true or false, so two different nonzero values count as
    // equal.
    const bool changed = !focus != !m_bFocused;
    m_bFocused = focus;
    // The focus look lives in the cached bands.
    if (changed) UpdateControl(TRUE, FALSE);
    return TRUE;
}

void MSpinButton::SetControlEnabled(BOOL enabled)
{
    // The arrows are set before the early return below, so they follow the call even when the
    // field's own flag already matches.
    for (CImageButton* button : {m_pUp, m_pDown})
        if (button) button->SetEnabled(enabled);
    if (!enabled == !m_bEnabled) return;
    m_bEnabled = enabled;
    m_nState = enabled ? 0 : 3;
    UpdateControl(FALSE, FALSE);
}

void MSpinButton::DrawControl(HDC& dc, CRect)
{
    const int w = m_rect.Width();
    const int h = m_rect.Height();
    if (w <= 0 || h <= 0) return;
    // The value becomes text only during this rebuild, which is why SetCurValue passes TRUE to
    // UpdateControl.
    if (!m_bUpdate || !m_hMemDC) {
        UpdateMemDC(dc, 4 * w, h);
        m_strTitle.Format(L"%d", m_nValue);
        Gdiplus::Graphics g(m_hMemDC);
        Gdiplus::FontFamily* family = GetFontFamily(m_strFontName);
        Gdiplus::StringFormat format(Gdiplus::StringFormatFlagsNoWrap |
                                     Gdiplus::StringFormatFlagsMeasureTrailingSpaces);
        format.SetAlignment(Gdiplus::StringAlignmentNear);
        format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
        g.SetTextRenderingHint(m_nTextHint);
        Gdiplus::SolidBrush grey{Gdiplus::Color(kDisabledText)};
        Gdiplus::SolidBrush focus{Gdiplus::Color(kFocusFill)};
        for (int i = 0; i < 4; ++i) {
            // Band i starts at i * w and first receives a copy of what is already painted behind
            // the field, so transparent parts of the frame image show it.
            const int x = i * w;
            ::BitBlt(m_hMemDC, x, 0, w, h, dc, m_rect.left, m_rect.top, SRCCOPY);
            if (m_pImage)
                MRender::DrawImageFrame(&g, m_pImage, CRect(x, 0, x + w, h), m_nImageWidth * i, 0, m_nImageWidth,
                                        m_nImageHeight, kFrameMargin);
            if (m_bFocused) g.FillRectangle(&focus, x + 5, h / 2 - 7, w - 28, 14);
            // Without a font family the band keeps its frame and focus bar but gets no text.
            if (!family) continue;
            Gdiplus::Font font(family, static_cast<Gdiplus::REAL>(m_nFontWidth), m_nFontStyle, Gdiplus::UnitPixel);
            const Gdiplus::RectF box(static_cast<float>(x + 4), 0.0f, static_cast<float>(w - 18),
                                     static_cast<float>(h));
            const Gdiplus::Brush* brush = i == 3 ? static_cast<Gdiplus::Brush*>(&grey) : m_pTextBrush;
            g.DrawString(m_strTitle, m_strTitle.GetLength(), &font, box, &format, brush);
        }
    }
    ::BitBlt(dc, m_rect.left, m_rect.top, w, h, m_hMemDC, m_nState * w, 0, SRCCOPY);
}

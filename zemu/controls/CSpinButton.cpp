/*
 * Lets the user pick a whole number, either by typing digits into a one-line edit field or by
 * clicking one of two arrows at its right side. Both ways end in SetCurValue, which stores the
 * number and writes it into the field: OnMessage first passes an arrow step through WrapIntoRange,
 * and OnTxNotify first clamps typed text. InitControl creates the arrows and then lays out text
 * and arrows together.
 */
#include "CSpinButton.h"

#include <cstdlib>
#include <cwctype>

#include "CImageButton.h"
#include "CTxtWinHost.h"
#include "SpinArrows.h"

namespace {

// WS_HSCROLL | ES_NUMBER | ES_AUTOHSCROLL: one line of digits.
const DWORD kSpinStyle = 0x102080;
// Pixels kept free for the arrows; the text rectangle and the drawn frame both end this far from
// the right edge.
const int kArrowRoom = 15;
const int kFrameMargin = 4;

} // namespace

CSpinButton::CSpinButton(MObject* parent, UINT id, CRect rect, BOOL visible, BOOL)
    : MRichEdit(parent, id, rect, L"", visible, TRUE), m_nValue(0), m_nMin(0), m_nMax(100), m_pUp(nullptr),
      m_pDown(nullptr)
{
    SetTextColor(Gdiplus::Color(0xFE050505));
    SetWinStyle(kSpinStyle);
}

void CSpinButton::InitControl(PaintManager* manager)
{
    MRichEdit::InitControl(manager);
    if (!m_pUp && !m_pDown) CreateSpinArrows(this, m_pUp, m_pDown);
    // SetControlRect only stores the rectangle while m_pTwh is null, so the layout is run once
    // more here.
    SetControlRect(m_rect);
}

void CSpinButton::SetControlRect(CRect rect)
{
    m_rect = rect;
    if (!m_pTwh) return;
    const int pad = (rect.bottom - rect.top) / 2 - 8;
    m_rcPadding.top = m_rcPadding.bottom = pad;
    const RECT client = {rect.left + m_rcPadding.left, rect.top + m_rcPadding.top,
                         rect.right - m_rcPadding.right - kArrowRoom, rect.bottom - m_rcPadding.bottom};
    m_pTwh->SetClientRect(&client);
    PlaceSpinArrows(m_pUp, m_pDown, rect, 1);
}

void CSpinButton::SetCurValue(int value)
{
    if (value == m_nValue) return;
    // Stored before SetTitle, so that a change notice raised by the new text finds the same value
    // and goes no further.
    m_nValue = value;
    CString text;
    text.Format(L"%d", value);
    SetTitle(text);
}

void CSpinButton::SetRange(int minimum, int maximum)
{
    m_nMin = minimum;
    m_nMax = maximum;
}

LRESULT CSpinButton::OnMessage(UINT id, UINT code, WPARAM, LPARAM)
{
    if (code != 2 || (id != kUpButton && id != kDownButton)) return 0;
    SetCurValue(WrapIntoRange(m_nValue + (id == kUpButton ? 1 : -1), m_nMin, m_nMax));
    SendMessageW(28, 0, 0);
    return 1;
}

void CSpinButton::OnTxNotify(DWORD code, void* data)
{
    MRichEdit::OnTxNotify(code, data);
    if (code != EN_CHANGE) return;
    CString text = GetTitle();
    bool digits = true;
    for (int i = 0; i < text.GetLength(); ++i)
        if (!std::iswdigit(text[i])) digits = false;
    if (text.IsEmpty()) text = L"0";
    // Typing past the range shows its end; no wrap-around here.
    long long value = digits ? wcstoll(text, nullptr, 10) : m_nValue;
    // Clamped as long long, before the cast to int: with a range of 0 to 100, a 0 typed after 25
    // gives 250 and the field shows 100.
    if (value > m_nMax) value = m_nMax;
    if (value < m_nMin) value = m_nMin;
    const int before = m_nValue;
    SetCurValue(static_cast<int>(value));
    // The text services take any character: a field of numbers shows its
    // number again when something else was typed or pasted into it.
    if (!digits && m_nValue == before) {
        CString shown;
        shown.Format(L"%d", m_nValue);
        SetTitle(shown);
    }
}

void CSpinButton::SetControlEnabled(BOOL enabled)
{
    m_bEnabled = enabled;
    for (CImageButton* button : {m_pUp, m_pDown})
        if (button && !button->IsEnabled() != !enabled) button->SetEnabled(enabled);
}

void CSpinButton::DrawControl(HDC& dc, CRect clip)
{
    const int w = m_rect.Width() - kArrowRoom;
    const int h = m_rect.Height();
    if (m_pImage && w > 0 && h > 0) {
        if (!m_bUpdate || !m_hMemDC) RenderBands(dc, w, h, kFrameMargin);
        ShowBand(dc, w, h);
    } else {
        // Marks the bands stale, so the next paint that has an image and room renders them again.
        m_bUpdate = TRUE;
    }
    DrawServicesText(dc, clip);
}

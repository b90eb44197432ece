/*
 * Turns mouse input into a button state, 0 normal, 1 under the pointer, 2 pressed and 3 disabled,
 * and sends message 1 on a press and message 2 on a click. A click needs both press and release
 * inside the button. The drawing helpers at the end paint skin frames and captions for derived
 * classes.
 */
#include "CPushButton.h"

#include <memory>

#include "ButtonLook.h"
#include "MRender.h"

CPushButton::CPushButton(MObject* parent, UINT id, CRect rect, const wchar_t* title, BOOL visible, BOOL enabled,
                         int frameSize)
    : MCellControl(parent, id, rect, title, visible, enabled, TRUE), m_nFrameSize(frameSize), m_pIcon(nullptr),
      m_nIconWidth(0), m_nIconHeight(0), m_nIconCount(4)
{
    m_uAlignment = DT_CENTER;
    // Shown over an enabled button; elsewhere the window shows the arrow.
    SetCursorEx(L"hand");
}

CPushButton::~CPushButton() { delete m_pIcon; }

BOOL CPushButton::SetIconImage(const wchar_t* file, int frames)
{
    // The old icon goes before anything can fail, so a failed call leaves no icon and zero sizes.
    delete m_pIcon;
    m_pIcon = nullptr;
    m_nIconWidth = m_nIconHeight = 0;
    if (frames < 1) return FALSE;
    m_pIcon = LoadSkinFile(file);
    if (!m_pIcon) return FALSE;
    // A strip 128 wide with 4 frames gives 32 per frame; a remainder is dropped.
    m_nIconWidth = static_cast<int>(m_pIcon->GetWidth() / static_cast<UINT>(frames));
    m_nIconHeight = static_cast<int>(m_pIcon->GetHeight());
    m_nIconCount = frames;
    return TRUE;
}

void CPushButton::SetControlEnabled(BOOL enabled)
{
    // Negating both sides compares them as truth values, so different non-zero values count as
    // equal.
    if (!enabled == !m_bEnabled) return;
    m_bEnabled = enabled;
    ChangeState(enabled ? 0 : 3);
}

BOOL CPushButton::OnControlMouseMove(UINT, CPoint pt)
{
    // A pressed button keeps its look until release, even when the pointer leaves it.
    if (!m_bEnabled || m_nState == 2) return FALSE;
    return ChangeState(m_rect.PtInRect(pt) ? 1 : 0);
}

BOOL CPushButton::OnControlLButtonDown(UINT, CPoint pt)
{
    if (!m_bEnabled || !m_rect.PtInRect(pt)) return FALSE;
    const int old = m_nState;
    m_nState = 2;
    SendMessageW(1, 0, 0);
    if (old == m_nState) return FALSE;
    UpdateControl(FALSE, FALSE);
    return TRUE;
}

BOOL CPushButton::OnControlLButtonUp(UINT, CPoint pt)
{
    if (!m_bEnabled) return FALSE;
    const bool inside = m_rect.PtInRect(pt) != FALSE;
    // Worked out before ChangeState overwrites the pressed state: release inside after a press
    // gives state 1 and a click, release outside gives state 0 and none.
    const bool click = inside && m_nState == 2;
    if (!ChangeState(inside ? 1 : 0)) return FALSE;
    if (click) OnClick();
    return TRUE;
}

void CPushButton::OnClick() { SendMessageW(2, 0, 0); }

void CPushButton::DrawSkinFrames(Gdiplus::Graphics& g, int cells, int width, int height, int corner)
{
    if (!m_pImage) return;
    for (int i = 0; i < cells; ++i)
        MRender::DrawImageFrame(&g, m_pImage, CRect(i * width, 0, (i + 1) * width, height), m_nImageWidth * i, 0,
                                m_nImageWidth, m_nImageHeight, corner);
}

// The caller owns the returned font. GDI+ constructors report failure through the status, so a
// font that could not be built is deleted and nullptr returned.
Gdiplus::Font* CPushButton::NewCaptionFont(int size)
{
    Gdiplus::FontFamily* family = GetFontFamily(m_strFontName);
    if (!family) return nullptr;
    auto* font = new Gdiplus::Font(family, static_cast<Gdiplus::REAL>(size), m_nFontStyle, Gdiplus::UnitPixel);
    if (font->GetLastStatus() == Gdiplus::Ok) return font;
    delete font;
    return nullptr;
}

void CPushButton::DrawCaptions(Gdiplus::Graphics& g, const CString& text, int width, int height,
                               const CRect& textBox)
{
    if (text.IsEmpty()) return;
    std::unique_ptr<Gdiplus::Font> font(NewCaptionFont(m_nFontWidth));
    if (!font) return;
    g.SetTextRenderingHint(m_nTextHint);
    ButtonLook::DrawCaptions(g, *font, text, m_pTextBrush, width, height, textBox);
}

#include "MButton.h"

#include "MRender.h"
#include "Manager.h"

MButton::MButton(MObject* parent, UINT id, CRect rect, const wchar_t* title, BOOL visible, BOOL enabled)
    : MControlFont(parent, id, rect, title, visible, enabled, TRUE), m_nState(0), m_nFrameSize(8),
      m_pIcon(nullptr), m_nIconWidth(0), m_nIconHeight(0), m_nIconCount(4)
{
    m_uAlignment = DT_CENTER;
    // Shown over an enabled button; elsewhere the window shows the arrow.
    SetCursorEx(L"hand");
}

MButton::~MButton() { delete m_pIcon; }

BOOL MButton::SetIconImage(const wchar_t* file, int frames)
{
    delete m_pIcon;
    m_pIcon = nullptr;
    m_nIconWidth = m_nIconHeight = 0;
    if (!file || frames < 1) return FALSE;
    m_pIcon = MRender::LoadImageFromFile(GetSkinPath() + file);
    if (!m_pIcon) return FALSE;
    m_nIconWidth = static_cast<int>(m_pIcon->GetWidth() / static_cast<UINT>(frames));
    m_nIconHeight = static_cast<int>(m_pIcon->GetHeight());
    m_nIconCount = frames;
    return TRUE;
}

BOOL MButton::ChangeState(int state)
{
    if (state == m_nState) return FALSE;
    m_nState = state;
    if (m_bVisible && m_pParent) m_pParent->OnControlUpdate(m_rect, FALSE, this);
    return TRUE;
}

void MButton::SetControlEnabled(BOOL enabled)
{
    if (!enabled == !m_bEnabled) return;
    m_bEnabled = enabled;
    ChangeState(enabled ? 0 : 3);
}

BOOL MButton::OnControlSetCursor(UINT flags, CPoint pt)
{
    return m_bEnabled ? MControlFont::OnControlSetCursor(flags, pt) : FALSE;
}

BOOL MButton::OnControlMouseMove(UINT, CPoint pt)
{
    if (!m_bEnabled || m_nState == 2) return FALSE;
    return ChangeState(m_rect.PtInRect(pt) ? 1 : 0);
}

BOOL MButton::OnControlLButtonDown(UINT, CPoint pt)
{
    if (!m_bEnabled || !m_rect.PtInRect(pt)) return FALSE;
    const int old = m_nState;
    m_nState = 2;
    SendMessageW(1, 0, 0);
    if (old == m_nState) return FALSE;
    if (m_bVisible && m_pParent) m_pParent->OnControlUpdate(m_rect, FALSE, this);
    return TRUE;
}

BOOL MButton::OnControlLButtonUp(UINT, CPoint pt)
{
    if (!m_bEnabled) return FALSE;
    const bool inside = m_rect.PtInRect(pt) != FALSE;
    const bool click = inside && m_nState == 2;
    if (!ChangeState(inside ? 1 : 0)) return FALSE;
    if (click) SendMessageW(2, 0, 0);
    return TRUE;
}

BOOL MButton::OnControlKeyDown(UINT key, UINT repeat, UINT modifiers)
{
    return MControlFont::OnControlKeyDown(key, repeat, modifiers);
}

void MButton::FillCellBackgrounds(HDC& dc, int width, int height)
{
    for (int i = 0; i < 4; ++i)
        ::BitBlt(m_hMemDC, i * width, 0, width, height, dc, m_rect.left, m_rect.top, SRCCOPY);
}

void MButton::ShowCell(HDC& dc)
{
    if (!m_hMemDC) return;
    const int width = m_rect.Width();
    ::BitBlt(dc, m_rect.left, m_rect.top, width, m_rect.Height(), m_hMemDC, m_nState * width, 0, SRCCOPY);
}

void MButton::DrawCells(HDC& dc, const std::function<void(Gdiplus::Graphics& g, int width, int height)>& render)
{
    const int width = m_rect.Width();
    const int height = m_rect.Height();
    if (width <= 0 || height <= 0) return;
    if (!m_bUpdate || !m_hMemDC) {
        UpdateMemDC(dc, 4 * width, height);
        FillCellBackgrounds(dc, width, height);
        Gdiplus::Graphics g(m_hMemDC);
        render(g, width, height);
    }
    ShowCell(dc);
}

void MButton::DrawControl(HDC& dc, CRect)
{
    DrawCells(dc, [this](Gdiplus::Graphics& g, int width, int height) {
        if (m_pImage) {
            for (int i = 0; i < 4; ++i)
                MRender::DrawImageFrame(&g, m_pImage, CRect(i * width, 0, (i + 1) * width, height),
                                        m_nImageWidth * i, 0, m_nImageWidth, m_nImageHeight, m_nFrameSize);
        }
        Gdiplus::FontFamily* family = m_strTitle.IsEmpty() ? nullptr : GetFontFamily(m_strFontName);
        if (!family) return;
        Gdiplus::Font font(family, static_cast<Gdiplus::REAL>(m_nFontWidth), m_nFontStyle, Gdiplus::UnitPixel);
        if (font.GetLastStatus() != Gdiplus::Ok) return;
        g.SetTextRenderingHint(m_nTextHint);
        Gdiplus::StringFormat format(Gdiplus::StringFormatFlagsNoWrap |
                                     Gdiplus::StringFormatFlagsMeasureTrailingSpaces);
        format.SetAlignment(Gdiplus::StringAlignmentCenter);
        format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
        Gdiplus::SolidBrush grey(Gdiplus::Color(0xFF808080));
        for (int i = 0; i < 4; ++i) {
            // The pressed look moves the caption one pixel right and down.
            const int d = i == 2 ? 1 : 0;
            Gdiplus::RectF box;
            if (m_rcText.IsRectEmpty())
                box = Gdiplus::RectF(static_cast<float>(i * width + d), static_cast<float>(d),
                                     static_cast<float>(width), static_cast<float>(height));
            else
                box = Gdiplus::RectF(static_cast<float>(i * width + m_rcText.left + d),
                                     static_cast<float>(m_rcText.top + d), static_cast<float>(m_rcText.Width()),
                                     static_cast<float>(m_rcText.Height()));
            const Gdiplus::Brush* brush = i == 3 ? static_cast<Gdiplus::Brush*>(&grey) : m_pTextBrush;
            g.DrawString(m_strTitle, m_strTitle.GetLength(), &font, box, &format, brush);
        }
    });
}

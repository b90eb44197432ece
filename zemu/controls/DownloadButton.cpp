/*
 * Draws a push button that doubles as a progress bar. While m_nPercent is 0 or less it paints the
 * usual four state cells with the title; above that it paints a single cell with skin frame 0 as
 * the empty bar, frame 1 over the filled part and the percentage as text.
 */
#include "DownloadButton.h"

#include <algorithm>
#include <memory>

#include "ButtonLook.h"
#include "MRender.h"

DownloadButton::DownloadButton(MObject* parent, UINT id, CRect rect, const wchar_t* title, BOOL visible,
                               BOOL enabled)
    : CPushButton(parent, id, rect, title, visible, enabled, 8), m_nPercent(0)
{
}

void DownloadButton::SetDownloadProcess(int percent)
{
    if (percent == m_nPercent) return;
    m_nPercent = percent;
    UpdateControl(TRUE, FALSE);
}

void DownloadButton::DrawControl(HDC& dc, CRect)
{
    if (m_nPercent <= 0) {
        DrawCells(dc, 4, Cells::SideBySide, m_nState, [this](HDC cells, int width, int height) {
            Gdiplus::Graphics g(cells);
            DrawSkinFrames(g, 4, width, height, m_nFrameSize);
            DrawCaptions(g, m_strTitle, width, height);
        });
        return;
    }
    DrawCells(dc, 1, Cells::SideBySide, 0, [this](HDC cells, int width, int height) {
        Gdiplus::Graphics g(cells);
        if (m_pImage) {
            MRender::DrawImageFrame(&g, m_pImage, CRect(0, 0, width, height), 0, 0, m_nImageWidth, m_nImageHeight,
                                    m_nFrameSize);
            // At 45 percent a width of 200 gives 90. The product is 64-bit so that it can't
            // overflow, and a value above 100 stops at the full width.
            const int filled = static_cast<int>(std::min<long long>(static_cast<long long>(width) * m_nPercent / 100, width));
            MRender::DrawImageFrame(&g, m_pImage, CRect(0, 0, filled, height), m_nImageWidth, 0, m_nImageWidth,
                                    m_nImageHeight, m_nFrameSize);
        }
        std::unique_ptr<Gdiplus::Font> font(NewCaptionFont(m_nFontWidth));
        // Leaves just the callback: the bar is already drawn and only its text is missing.
        if (!font) return;
        CString text;
        text.Format(L"%d%%", m_nPercent);
        Gdiplus::StringFormat format;
        ButtonLook::CentreFormat(format);
        g.SetTextRenderingHint(m_nTextHint);
        g.DrawString(text, text.GetLength(), font.get(),
                     Gdiplus::RectF(0.0f, 0.0f, static_cast<Gdiplus::REAL>(width), static_cast<Gdiplus::REAL>(height)),
                     &format, m_pTextBrush);
    });
}

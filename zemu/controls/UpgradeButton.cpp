/*
 * A push button that carries a red badge with a "1" while its upgrade status is non-zero. A
 * changed status asks for a repaint, and DrawControl then gives DrawCells a painter that fills
 * four cells side by side. Skin, captions and badge are painted in that order, so the badge lies
 * on top.
 */
#include "UpgradeButton.h"

#include <memory>

#include "ButtonLook.h"

namespace {

const int kBadge = 16;
const int kBadgeFont = 8;

} // namespace

UpgradeButton::UpgradeButton(MObject* parent, UINT id, CRect rect, const wchar_t* title, BOOL visible, BOOL enabled)
    : CPushButton(parent, id, rect, title, visible, enabled, 8), m_nUpgradeStatus(0)
{
}

void UpgradeButton::SetUpgradeStatus(int status)
{
    // An unchanged status costs no repaint. The value itself is not displayed: 1 and 5 look the
    // same.
    if (status == m_nUpgradeStatus) return;
    m_nUpgradeStatus = status;
    UpdateControl(TRUE, FALSE);
}

void UpgradeButton::DrawControl(HDC& dc, CRect)
{
    DrawCells(dc, 4, Cells::SideBySide, m_nState, [this](HDC cells, int width, int height) {
        Gdiplus::Graphics g(cells);
        // A skin made for this size is copied as it is.
        if (m_pImage && m_nImageWidth == width && m_nImageHeight == height) {
            for (int i = 0; i < 4; ++i)
                g.DrawImage(m_pImage, Gdiplus::Rect(i * width, 0, width, height), m_nImageWidth * i, 0,
                            m_nImageWidth, m_nImageHeight, Gdiplus::UnitPixel);
        } else {
            DrawSkinFrames(g, 4, width, height, m_nFrameSize);
        }
        DrawCaptions(g, m_strTitle, width, height);
        // Leaves only the painter, not DrawControl.
        if (!m_nUpgradeStatus) return;
        g.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
        Gdiplus::SolidBrush red(Gdiplus::Color(0xFFFF0000));
        std::unique_ptr<Gdiplus::Font> font(NewCaptionFont(kBadgeFont));
        Gdiplus::StringFormat format;
        ButtonLook::CentreFormat(format);
        for (int i = 0; i < 4; ++i) {
            // The badge sits in the top right corner of its cell: with a width of 50, cell 1 has
            // it from 84 to 100.
            const int left = i * width + width - kBadge;
            g.FillEllipse(&red, left, 0, kBadge, kBadge);
            // Without a font the plain red circle still shows.
            if (font)
                g.DrawString(L"1", 1, font.get(),
                             Gdiplus::RectF(static_cast<Gdiplus::REAL>(left + 1), 1.0f, kBadge, kBadge), &format,
                             m_pTextBrush);
        }
    });
}

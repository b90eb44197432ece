/*
 * Draws a level as a row of cells with an optional caption below, and turns a mouse release on a
 * cell into a new level. SetRangeValue stores the bounds, SetLevelValue clamps to them, and
 * DrawControl lights the cells up to the level. Set the range before the level, because the clamp
 * uses the bounds in force at that moment.
 */
#include "MLevelCtrl.h"

#include "DeviceDrawing.h"

namespace {

const int kCellGap = 5;
const DWORD kCellFrame = 0xFEA0A0A0;
const DWORD kCellLit = 0xFEFFE100;

} // namespace

MLevelCtrl::MLevelCtrl(MObject* parent, UINT id, CRect rect, int visible, int enabled)
    : MControlFont(parent, id, rect, L"", visible, enabled, TRUE), m_nLevel(0), m_nMin(0), m_nMax(15),
      m_nCellHeight(12), m_bShowCaption(1)
{
}

int MLevelCtrl::CellWidth() const
{
    // Every cell carries a gap, the last one too: 16 cells in 320 pixels give (320 - 80) / 16 =
    // 15.
    const int n = CellCount();
    return n > 0 ? (m_rect.Width() - kCellGap * n) / n : 0;
}

void MLevelCtrl::SetLevelValue(int value)
{
    if (value > m_nMax) value = m_nMax;
    if (value < m_nMin) value = m_nMin;
    if (value == m_nLevel) return;
    m_nLevel = value;
    if (m_bVisible) UpdateControl(TRUE, FALSE);
}

void MLevelCtrl::SetRangeValue(int minimum, int maximum)
{
    m_nMin = minimum;
    m_nMax = maximum;
}

BOOL MLevelCtrl::OnControlLButtonUp(UINT, CPoint pt)
{
    if (!m_bEnabled) return FALSE;
    if (!m_rect.PtInRect(pt)) return TRUE;
    const int cw = CellWidth();
    int level = m_nLevel;
    for (int k = 0; k < CellCount(); ++k) {
        const CRect cell(m_rect.left + k * (cw + kCellGap), m_rect.top, m_rect.left + k * (cw + kCellGap) + cw,
                         m_rect.top + m_nCellHeight);
        // A release in a gap or below the cells matches none, so the level stays and no message
        // goes out.
        if (cell.PtInRect(pt)) {
            level = m_nMin + k;
            break;
        }
    }
    if (level != m_nLevel) {
        m_nLevel = level;
        // Sent after m_nLevel is stored, so a handler that reads the level gets the new one;
        // SetLevelValue sends nothing.
        SendMessageW(2, static_cast<WPARAM>(level), 0);
        if (m_bVisible) UpdateControl(TRUE, FALSE);
    }
    return TRUE;
}

void MLevelCtrl::DrawControl(HDC& dc, CRect)
{
    DrawCells(dc, 1, Cells::SideBySide, 0, [this](HDC memory, int width, int height) {
        Gdiplus::Graphics g(memory);
        Gdiplus::SolidBrush frame{Gdiplus::Color(kCellFrame)};
        Gdiplus::SolidBrush lit{Gdiplus::Color(kCellLit)};
        const int cw = CellWidth();
        for (int i = m_nMin; i <= m_nMax; ++i) {
            const int x = (i - m_nMin) * (cw + kCellGap);
            g.FillRectangle(&frame, x, 0, cw, m_nCellHeight);
            // With minimum 0, level 3 lights the four cells 0 to 3, so a clicked cell becomes the
            // last lit one.
            if (m_nLevel >= i) g.FillRectangle(&lit, x + 1, 1, cw - 2, m_nCellHeight - 2);
        }
        if (!m_bShowCaption) return;
        // The level is absolute already: it is shown as it stands.
        CString caption;
        caption.Format(L"%s%d%s", static_cast<const wchar_t*>(m_strTitle), m_nLevel, m_nMax == 100 ? L"%" : L"");
        g.SetTextRenderingHint(Gdiplus::TextRenderingHintClearTypeGridFit);
        const std::unique_ptr<Gdiplus::Font> font = ControlFont(*this);
        CentredTextFormat format(Gdiplus::StringAlignmentCenter);
        DrawCellText(g, caption, font.get(), CRect(0, m_nCellHeight, width, height), format, m_pTextBrush);
    });
}

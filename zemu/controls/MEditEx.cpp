#include "MEditEx.h"

namespace {

// WS_HSCROLL | ES_AUTOHSCROLL: one line that scrolls sideways.
const DWORD kOneLineStyle = 0x100080;
const int kFrameMargin = 4;
const int kLineHeight = 16;

} // namespace

MEditEx::MEditEx(MObject* parent, UINT id, CRect rect, const wchar_t* tip, BOOL visible, BOOL unused)
    : MRichEdit(parent, id, rect, tip, visible, unused)
{
    SetWinStyle(kOneLineStyle);
}

void MEditEx::SetControlRect(CRect rect)
{
    m_rect = rect;
    if (!m_pTwh) return;
    // One 16-pixel line in the middle.
    m_rcPadding.top = m_rcPadding.bottom = (rect.bottom - rect.top) / 2 - kLineHeight / 2;
    LayOutText(rect, true);
}

void MEditEx::DrawControl(HDC& dc, CRect clip)
{
    const int w = m_rect.Width();
    const int h = m_rect.Height();
    if (w <= 0 || h <= 0) return;
    if (m_pImage) {
        if (!m_bUpdate || !m_hMemDC) {
            RenderBands(dc, w, h, kFrameMargin);
            DrawTipInBands(w, m_rcPadding.left, m_rcPadding.top + 2, w - m_rcPadding.left - m_rcPadding.right,
                           h - m_rcPadding.top - m_rcPadding.bottom, Gdiplus::StringAlignmentCenter);
        }
        ShowBand(dc, w, h);
    }
    DrawServicesText(dc, clip);
}

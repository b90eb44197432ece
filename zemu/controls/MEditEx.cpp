#include "MEditEx.h"

namespace {

// WS_HSCROLL | ES_AUTOHSCROLL: one line that scrolls sideways.
const DWORD kOneLineStyle = 0x100080;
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
    // The placeholder is centred in the line, two pixels down.
    DrawSkinnedText(dc, clip, 2, Gdiplus::StringAlignmentCenter);
}

/*
 * Shows an on/off switch from two image strips, one for each check value, and flips it when a
 * press and its release both land inside. The mouse handlers keep m_nState at 0 or 1 for the look,
 * and m_bPressing for the time between press and release. DrawControl picks the strip by m_nCheck,
 * while m_nState goes to DrawCells apart from the drawing.
 */
#include "CSwitchButton.h"

CSwitchButton::CSwitchButton(MObject* parent, UINT id, CRect rect, BOOL visible, BOOL enabled)
    : CPushButton(parent, id, rect, L"", visible, enabled, 0), m_nCheck(0), m_bPressing(0)
{
    m_bTabStop = TRUE;
    m_uVAlignment = DT_VCENTER;
}

CSwitchButton::~CSwitchButton()
{
    delete m_checked.image;
    delete m_unchecked.image;
}

void CSwitchButton::LoadStrip(Strip& strip, const wchar_t* file, int frames)
{
    // The strip owns its image. It is reset before loading, so after a failed load the pointer is
    // null and DrawControl draws no frame.
    delete strip.image;
    strip = Strip();
    strip.image = LoadSkinFile(file);
    if (!strip.image) return;
    strip.frameWidth = static_cast<int>(strip.image->GetWidth() / static_cast<UINT>(frames));
    strip.frameHeight = static_cast<int>(strip.image->GetHeight());
}

BOOL CSwitchButton::SetImage(const wchar_t* checkedFile, const wchar_t* uncheckedFile, int frames)
{
    // At least one frame, because LoadStrip divides the image width by this number: 200 pixels and
    // 4 frames give 50 each.
    if (frames < 1) frames = 1;
    LoadStrip(m_checked, checkedFile, frames);
    LoadStrip(m_unchecked, uncheckedFile, frames);
    m_nImageCount = frames;
    return TRUE;
}

// Sets the check from code: any nonzero value counts as 1, and unlike a click it sends no message
// 2.
int CSwitchButton::SetCheck(int check)
{
    const int old = m_nCheck;
    m_nCheck = check ? 1 : 0;
    m_nState = 0;
    if (old != m_nCheck) UpdateControl(TRUE, FALSE);
    return m_nCheck;
}

BOOL CSwitchButton::OnControlMouseMove(UINT, CPoint pt)
{
    if (!m_bEnabled || m_bPressing) return FALSE;
    return ChangeState(m_rect.PtInRect(pt) ? 1 : 0);
}

BOOL CSwitchButton::OnControlLButtonDown(UINT, CPoint pt)
{
    if (!m_bEnabled || !m_rect.PtInRect(pt)) return FALSE;
    m_bPressing = 1;
    // The press is already recorded; FALSE only tells that the look, which hover and press share,
    // stays as it is.
    if (m_nState == 1) return FALSE;
    m_nState = 1;
    UpdateControl(TRUE, FALSE);
    return TRUE;
}

BOOL CSwitchButton::OnControlLButtonUp(UINT, CPoint pt)
{
    if (!m_bEnabled) return FALSE;
    const int oldState = m_nState;
    const int oldCheck = m_nCheck;
    if (!m_rect.PtInRect(pt)) {
        m_nState = 0;
    } else if (m_bPressing) {
        // Flipped before the message goes out, so the receiver gets the new value.
        m_nCheck = m_nCheck ? 0 : 1;
        SendMessageW(2, 0, m_nCheck);
    }
    m_bPressing = 0;
    if (oldCheck != m_nCheck)
        UpdateControl(TRUE, FALSE);
    else if (oldState != m_nState)
        UpdateControl(FALSE, FALSE);
    else
        return FALSE;
    return TRUE;
}

BOOL CSwitchButton::OnControlKeyDown(UINT, UINT, UINT) { return FALSE; }

void CSwitchButton::DrawControl(HDC& dc, CRect)
{
    DrawCells(dc, 4, Cells::SideBySide, m_nState, [this](HDC cells, int width, int height) {
        const Strip& strip = m_nCheck ? m_checked : m_unchecked;
        if (!strip.image) return;
        Gdiplus::Graphics g(cells);
        // Frames are centred, not scaled: one 20 pixels high in a cell of 30 starts at 5.
        const int top = (height - strip.frameHeight) / 2;
        for (int i = 0; i < 4; ++i)
            g.DrawImage(strip.image, Gdiplus::Rect(i * width, top, strip.frameWidth, strip.frameHeight),
                        strip.frameWidth * i, 0, strip.frameWidth, strip.frameHeight, Gdiplus::UnitPixel);
    });
}

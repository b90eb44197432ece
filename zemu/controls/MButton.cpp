/*
 * Draws a push button whose four state pictures lie side by side, skin frames first and captions
 * over them, with m_nState choosing the one shown.
 */
#include "MButton.h"

MButton::MButton(MObject* parent, UINT id, CRect rect, const wchar_t* title, BOOL visible, BOOL enabled)
    : CPushButton(parent, id, rect, title, visible, enabled, 8)
{
}

void MButton::DrawControl(HDC& dc, CRect)
{
    DrawCells(dc, 4, Cells::SideBySide, m_nState, [this](HDC cells, int width, int height) {
        Gdiplus::Graphics g(cells);
        DrawSkinFrames(g, 4, width, height, m_nFrameSize);
        DrawCaptions(g, m_strTitle, width, height, m_rcText);
    });
}

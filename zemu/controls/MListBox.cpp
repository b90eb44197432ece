/*
 * Turns clicks into selections and notifications and draws each row's fill, icon and text for the
 * list kept by MListBase. A click takes the row that the last mouse move stored in m_nHoverIndex.
 * A double click opens the rename box, and a single click on another row saves and closes it.
 */
#include "MListBox.h"

#include "MImageList.h"
#include "MRender.h"

namespace {

const UINT kPressed = 1;
const UINT kDoubleClicked = 3;
const UINT kRightReleased = 5;

} // namespace

MListBox::MListBox(MObject* parent, UINT id, CRect rect, BOOL visible)
    : MListBase(parent, id, rect, visible, 0xFEFFFFFF)
{
}

// ---- the pointer ----

BOOL MListBox::OnControlLButtonDown(UINT, CPoint pt)
{
    if (!m_bEnabled) return TRUE;
    if (InList(pt)) {
        // Below the last row the hover index is -1, so a click there clears the selection and
        // kPressed carries -1.
        m_nCurSel = m_nHoverIndex;
        SendMessageW(kPressed, static_cast<WPARAM>(m_nCurSel), 0);
        // Comes after m_nCurSel changes, because HideEdit(0) compares the selection with the
        // edited row.
        HideEdit(0);
    }
    Repaint();
    return TRUE;
}

BOOL MListBox::OnControlLButtonUp(UINT, CPoint) { return FALSE; }

BOOL MListBox::OnControlLButtonDblClk(UINT, CPoint pt)
{
    // The row under the pointer is looked up again, so a hover index that no longer fits it opens
    // nothing.
    if (!m_bEnabled || !InList(pt) || m_nHoverIndex < 0 || EntryAt(pt) != m_nHoverIndex) return FALSE;
    m_nCurSel = m_nHoverIndex;
    ShowEdit();
    Repaint();
    SendMessageW(kDoubleClicked, static_cast<WPARAM>(m_nCurSel), 0);
    return TRUE;
}

BOOL MListBox::OnControlRButtonUp(UINT, CPoint pt)
{
    if (!m_bEnabled) return FALSE;
    const int old = m_nCurSel;
    m_nCurSel = m_nHoverIndex;
    if (InList(pt) && m_nCurSel >= 0) SendMessageW(kRightReleased, static_cast<WPARAM>(m_nCurSel), 0);
    if (m_nCurSel != old) Repaint();
    return TRUE;
}

// ---- drawing ----

void MListBox::DrawEntryIcon(Gdiplus::Graphics& g, int index, int top)
{
    const int image = m_items[static_cast<size_t>(index)]->image;
    if (!m_pImageList || image < 0) return;
    const CSize size = m_pImageList->GetIconSize();
    // A 16-pixel icon in a column of 30 starts at 7 + 5 = 12.
    const int x = (m_nIconColumn - size.cx) / 2 + 5;
    const int y = top + (m_nItemHeight - size.cy) / 2;
    m_pImageList->DrawItemIcon(&g, CRect(x, y, x + size.cx, y + size.cy), image);
}

void MListBox::DrawLine(Gdiplus::Graphics& g, int index, int top, int width, bool edited, Gdiplus::Font* font,
                        Gdiplus::StringFormat& format)
{
    if (edited) {
        // The edited row gets the second picture of the skin as its frame and no text, since the
        // rename box shows that.
        if (m_pImage)
            MRender::DrawImageFrame(&g, m_pImage, CRect(0, top, width, top + m_nItemHeight), m_nImageWidth, 0,
                                    m_nImageWidth, m_nImageHeight, 6);
        DrawEntryIcon(g, index, top);
        return;
    }
    FillLine(g, index, 0, top, width);
    DrawEntryIcon(g, index, top);
    const CString& text = m_items[static_cast<size_t>(index)]->text;
    if (text.IsEmpty()) return;
    // 35 is the starting icon column of 30 plus the same margin of 5 used without icons.
    const int left = m_pImageList ? 35 : 5;
    const Gdiplus::RectF box(static_cast<Gdiplus::REAL>(left), static_cast<Gdiplus::REAL>(top),
                             static_cast<Gdiplus::REAL>(width - left), static_cast<Gdiplus::REAL>(m_nItemHeight));
    g.DrawString(text, text.GetLength(), font, box, &format, m_pTextBrush);
}

// Passing false means size 16 gets the usual 6 extra pixels of height, not 8.
CRect MListBox::RenameRect(CRect line) { return RenameBand(line, 3, 1, false); }

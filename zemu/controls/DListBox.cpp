/*
 * Draws the lines of a list with an icon and a text, and turns mouse presses and releases into
 * selection changes and notifications. The handlers take the entry from m_nHoverIndex, store it in
 * m_nCurSel and then send a code with the index as WPARAM, so a receiver that asks for the current
 * entry gets the new one. SetImage and SetEditImage supply the pictures that DrawIcon and DrawLine
 * cut into frames. For a line being edited, DrawLine leaves the text out and draws the edit's
 * frame instead.
 */
#include "DListBox.h"

#include "CScrollVertical.h"
#include "MRender.h"
#include "Manager.h"
#include "PaintManager.h"

namespace {

const UINT kPressed = 1;
const UINT kReleased = 2;
const UINT kRightReleased = 5;

} // namespace

DListBox::DListBox(MObject* parent, UINT id, CRect rect, BOOL visible)
    : MListBase(parent, id, rect, visible, 0xFFE6E6E6), m_nEditImageWidth(0), m_nEditImageHeight(0)
{
    if (m_pScrollV && m_pScrollV->IsVisible()) m_pScrollV->SetControlVisible(FALSE);
    m_uVAlignment = 0;
}

DListBox::~DListBox() = default;

BOOL DListBox::SetImage(const wchar_t* file, int frames)
{
    // Cleared before loading, so a failed load leaves the list without an icon instead of with the
    // old one.
    m_pImage = nullptr;
    m_nImageWidth = m_nImageHeight = 0;
    // A frame count below 1 is passed on as a missing file, since the width is divided by the
    // count further down.
    SkinImage* icon = LoadSkinImage(frames < 1 ? nullptr : file, frames, m_ownIcon);
    if (!icon) return FALSE;
    m_pImage = icon;
    m_nImageWidth = icon->GetWidth() / frames;
    m_nImageHeight = icon->GetHeight();
    m_nImageCount = frames;
    Repaint();
    return TRUE;
}

int DListBox::SetEditImage(const wchar_t* file, int)
{
    m_nEditImageWidth = m_nEditImageHeight = 0;
    m_pEditImage = nullptr;
    SkinImage* image = LoadSkinImage(file, 4, m_ownEditImage);
    if (!image) return 0;
    m_pEditImage = image;
    m_nEditImageWidth = image->GetWidth() / 4;
    m_nEditImageHeight = image->GetHeight();
    Repaint();
    return 1;
}

long DListBox::GetCurData() { return m_nCurSel < 0 ? 0 : GetItemData(m_nCurSel); }

// ---- the pointer ----

BOOL DListBox::OnControlLButtonDown(UINT, CPoint pt)
{
    if (!m_bEnabled) return TRUE;
    if (InList(pt) && m_nHoverIndex >= 0) {
        m_nCurSel = m_nHoverIndex;
        SendMessageW(kPressed, static_cast<WPARAM>(m_nCurSel), 0);
        // A press on another entry ends its rename.
        HideEdit(0);
    }
    Repaint();
    return TRUE;
}

BOOL DListBox::OnControlLButtonUp(UINT, CPoint pt)
{
    if (m_bEnabled && InList(pt) && m_nHoverIndex >= 0) {
        m_nCurSel = m_nHoverIndex;
        SendMessageW(kReleased, static_cast<WPARAM>(m_nCurSel), 0);
    }
    return FALSE;
}

BOOL DListBox::OnControlLButtonDblClk(UINT, CPoint) { return FALSE; }

BOOL DListBox::OnControlRButtonUp(UINT, CPoint pt)
{
    if (!m_bEnabled) return FALSE;
    const int old = m_nCurSel;
    // Taken over even when no entry is hovered, so a right release there clears the selection.
    m_nCurSel = m_nHoverIndex;
    if (InList(pt)) SendMessageW(kRightReleased, static_cast<WPARAM>(m_nCurSel), 0);
    if (m_nCurSel != old) Repaint();
    return TRUE;
}

// ---- drawing ----

void DListBox::DrawIcon(Gdiplus::Graphics& g, int index, int top)
{
    if (!m_pImage || m_nImageWidth <= 0) return;
    // Frame 1 is the selected look; an icon with a single frame keeps frame 0 for it.
    const int frame = index == m_nCurSel && m_nImageCount > 1 ? 1 : 0;
    // The icon is centred in its column and line: one 16 pixels wide in a column of 30 starts at
    // 7.
    g.DrawImage(m_pImage,
                Gdiplus::Rect((m_nIconColumn - m_nImageWidth) / 2, top + (m_nItemHeight - m_nImageHeight) / 2,
                              m_nImageWidth, m_nImageHeight),
                frame * m_nImageWidth, 0, m_nImageWidth, m_nImageHeight, Gdiplus::UnitPixel);
}

void DListBox::DrawLine(Gdiplus::Graphics& g, int index, int top, int width, bool edited, Gdiplus::Font* font,
                        Gdiplus::StringFormat& format)
{
    if (edited) {
        DrawIcon(g, index, top);
        if (m_pEditImage)
            MRender::DrawImageFrame(&g, m_pEditImage, CRect(27, top, width - 6, top + m_nItemHeight),
                                    m_nEditImageWidth, 0, m_nEditImageWidth, m_nEditImageHeight, 6);
        return;
    }
    // The fill comes first, as it would cover the icon and the text.
    FillLine(g, index, 1, top, width - 1);
    DrawIcon(g, index, top);
    const CString& text = m_items[static_cast<size_t>(index)]->text;
    if (text.IsEmpty()) return;
    const Gdiplus::RectF box(30.0f, static_cast<Gdiplus::REAL>(top), static_cast<Gdiplus::REAL>(width - 30),
                             static_cast<Gdiplus::REAL>(m_nItemHeight));
    g.DrawString(text, text.GetLength(), font, box, &format, m_pTextBrush);
}

CRect DListBox::RenameRect(CRect line) { return RenameBand(line, 30, 10, true); }

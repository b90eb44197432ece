/*
 * Draws a list of rows, each with a key name and an optional description, and tracks the hovered
 * and the selected row. DrawControl lays the rows out from top to bottom and stores each rectangle
 * in its item; OnControlMouseMove searches those rectangles, so hits follow the last paint. The
 * press and release handlers pass m_nHover and m_nSelect to the shared pick helpers. Items are
 * reached under m_lock, and repaints are requested after it is released.
 */
#include "MouseKeyCtrl.h"

#include "DeviceDrawing.h"
#include "DeviceItems.h"
#include "Manager.h"

namespace {

const DWORD kRowGrey = 0xFF6D6D6D;
const DWORD kDarkText = 0xFF050505;
const DWORD kLightText = 0xFFFFFFFF;

} // namespace

// The selection colour is read from Manager once, here, and painting uses this copy. The row
// height is kept unscaled and multiplied by m_fScale at each paint.
MouseKeyCtrl::MouseKeyCtrl(MObject* parent, UINT id, CRect rect, int visible)
    : MPanel(parent, id, rect, visible), m_nRowHeight(27), m_nHover(-1), m_nSelect(-1), m_fScale(1.0f),
      m_dwSelectColor(Manager::m_select_color.GetValue())
{
    SetTextColor(Gdiplus::Color(0xFFFFFFFF));
}

MouseKeyCtrl::~MouseKeyCtrl()
{
    DeleteItems(m_items, m_lock);
}

void MouseKeyCtrl::SetControlRect(CRect rect)
{
    m_rect = rect;
    UpdateControl(TRUE, FALSE);
}

int MouseKeyCtrl::AddItem(CString name, CString description, int keyValue)
{
    const int index = AppendItem(m_items, m_lock, new MouseKeyItem{name, description, keyValue, CRect()});
    UpdateControl(TRUE, FALSE);
    return index;
}

int MouseKeyCtrl::DeleteAllItems()
{
    DeleteItems(m_items, m_lock);
    // Both indices go back to -1 with the list, so that no row added later appears selected or
    // hovered by its position alone.
    StoreSelection(m_lock, m_nSelect, -1);
    m_nHover = -1;
    UpdateControl(TRUE, FALSE);
    return 1;
}

int MouseKeyCtrl::GetItemCount() { return CountItems(m_items, m_lock); }

void MouseKeyCtrl::SetSelectItem(int index)
{
    if (StoreSelection(m_lock, m_nSelect, index)) UpdateControl(TRUE, FALSE);
}

int MouseKeyCtrl::GetSelectItem()
{
    MLockGuard lock(m_lock);
    return m_nSelect;
}

int MouseKeyCtrl::GetItemKeyValue(int index) { return ItemField(m_items, m_lock, index, &MouseKeyItem::keyValue, 0); }

CString MouseKeyCtrl::GetItemKeyName(int index)
{
    return ItemField(m_items, m_lock, index, &MouseKeyItem::name, CString());
}

CString MouseKeyCtrl::GetItemKeyDesc(int index)
{
    return ItemField(m_items, m_lock, index, &MouseKeyItem::description, CString());
}

// Finds the row by key value, not by index, and changes only the first match. It answers 1 and
// repaints even when no row has that key.
int MouseKeyCtrl::SetItemKeyDesc(int keyValue, CString description)
{
    {
        // The inner block ends the lock before UpdateControl, so a paint, which needs the same
        // lock, is not held up by this call.
        MLockGuard lock(m_lock);
        for (MouseKeyItem* item : m_items) {
            if (item->keyValue != keyValue) continue;
            item->description = description;
            break;
        }
    }
    UpdateControl(TRUE, FALSE);
    return 1;
}

void MouseKeyCtrl::SetItemText(int index, CString name)
{
    if (SetItemField(m_items, m_lock, index, &MouseKeyItem::name, name)) UpdateControl(TRUE, FALSE);
}

BOOL MouseKeyCtrl::OnControlMouseMove(UINT, CPoint pt)
{
    if (!m_bEnabled) return FALSE;
    // Kept because m_nHover is reset on the way: going from row 2 to row 3 compares 3 with 2 at
    // the end and repaints once.
    const int before = m_nHover;
    if (!m_rect.PtInRect(pt)) {
        // Only on the way out of a row: the list hears every move of its
        // window, and another control's tooltip shown meanwhile stays.
        if (before != -1) ClearTooltip();
        m_nHover = -1;
    } else {
        // Still on the same row: leaving here keeps its tooltip, which the lines below would clear
        // at every move.
        if (ItemHolds(m_items, m_lock, m_nHover, &MouseKeyItem::rect, m_rect.TopLeft(), pt)) return TRUE;
        m_nHover = -1;
        ClearTooltip();
        m_nHover = ItemAt(m_items, m_lock, &MouseKeyItem::rect, m_rect.TopLeft(), pt);
    }
    if (m_nHover != before) UpdateControl(TRUE, FALSE);
    return FALSE;
}

BOOL MouseKeyCtrl::OnControlLButtonDown(UINT, CPoint pt)
{
    if (!m_bEnabled) return TRUE;
    PickAtPress(*this, m_lock, m_nSelect, m_nHover, pt);
    UpdateControl(TRUE, FALSE);
    return TRUE;
}

BOOL MouseKeyCtrl::OnControlLButtonUp(UINT, CPoint pt)
{
    if (!m_bEnabled) return FALSE;
    PickAtRelease(*this, m_lock, m_nSelect, m_nHover, pt);
    UpdateControl(TRUE, FALSE);
    return TRUE;
}

void MouseKeyCtrl::DrawControl(HDC& dc, CRect)
{
    DrawCells(dc, 1, Cells::SideBySide, 0, [this](HDC memory, int width, int) {
        Gdiplus::Graphics g(memory);
        g.SetTextRenderingHint(Gdiplus::TextRenderingHintClearTypeGridFit);
        const std::unique_ptr<Gdiplus::Font> font = ControlFont(*this);
        CentredTextFormat format(Gdiplus::StringAlignmentNear);
        Gdiplus::SolidBrush selectFill{Gdiplus::Color(m_dwSelectColor)};
        Gdiplus::SolidBrush greyFill{Gdiplus::Color(kRowGrey)};
        Gdiplus::SolidBrush dark{Gdiplus::Color(kDarkText)};
        Gdiplus::SolidBrush light{Gdiplus::Color(kLightText)};
        Gdiplus::Pen hoverPen(Gdiplus::Color(m_dwSelectColor), 2.0f);

        const float s = m_fScale;
        const float h = static_cast<float>(m_nRowHeight);
        // Only the height scales, not the 5-pixel gap between rows. At scale 1.5 a row is 40
        // pixels high (27 x 1.5 = 40.5, cut) and the next one starts 45 further down.
        const int rowHeight = static_cast<int>(h * s);
        MLockGuard lock(m_lock);
        int y = 0;
        for (size_t i = 0; i < m_items.size(); ++i) {
            MouseKeyItem* item = m_items[i];
            const int index = static_cast<int>(i);
            // Stored relative to the panel, which is why the mouse code passes m_rect.TopLeft()
            // along with the point.
            item->rect = CRect(0, y, width, y + rowHeight);
            const CRect nameCell(static_cast<int>(10 * s), y, static_cast<int>(70 * s + 10 * s),
                                 static_cast<int>(h * s + static_cast<float>(y)));
            const Gdiplus::Brush* text = &light;
            if (index == m_nSelect) {
                g.FillRectangle(&selectFill, 0, y, width, rowHeight);
                text = &dark;
            } else {
                g.FillRectangle(&greyFill, 0, y, width, rowHeight);
                // The selected row gets no hover frame. The 2-pixel pen is centred on the outline,
                // so starting at 1 and taking 3 off the width keeps both vertical edges inside the
                // row.
                if (index == m_nHover) g.DrawRectangle(&hoverPen, 1, y, width - 3, rowHeight);
            }
            DrawCellText(g, item->name, font.get(), nameCell, format, text);
            if (!item->description.IsEmpty()) {
                const int left = static_cast<int>(80 * s);
                DrawCellText(g, item->description, font.get(),
                             CRect(left, nameCell.top, left + width - 80, nameCell.bottom), format, text);
            }
            y += static_cast<int>(h * s + 5);
        }
    });
}

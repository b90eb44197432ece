/*
 * Draws callouts, each a line with a dot at one end and a text label at the other, and lets the
 * mouse hover over and pick the labels. Painting and hit testing are tied together: DrawControl
 * computes each label rectangle and stores it in the item, and OnControlMouseMove searches those
 * rectangles to set m_nHover. The press and release handlers then work from m_nHover and
 * m_nSelect. The items are shared under m_lock, and most changes to them end in a repaint.
 */
#include "MouseCtrl.h"

#include "DeviceDrawing.h"
#include "DeviceItems.h"
#include "MRender.h"

namespace {

const DWORD kGrey = 0xFF6D6D6D;
const DWORD kWhite = 0xFFFFFFFF;
const DWORD kDarkText = 0xFF050505;

// The cast cuts toward zero, so 33 at scale 1.5 is 49.5 and becomes 49.
int Trunc(float v) { return static_cast<int>(v); }

} // namespace

MouseCtrl::MouseCtrl(MObject* parent, UINT id, CRect rect, int visible)
    : MPanel(parent, id, rect, visible), m_nHover(-1), m_nSelect(-1), m_fScale(1.0f)
{
    SetTextColor(Gdiplus::Color(0xFFFFFFFF));
}

MouseCtrl::~MouseCtrl()
{
    DeleteItems(m_items, m_lock);
}

// Does not repaint. The stored labels stay valid after a move, because they are relative to the
// panel's corner.
void MouseCtrl::SetControlRect(CRect rect) { m_rect = rect; }

int MouseCtrl::AddItem(CString text, int keyValue, int direction, CPoint first, CPoint second)
{
    // The label starts as an empty rectangle and gets its place only at the next paint, so the
    // item cannot be hit before then.
    const int index = AppendItem(m_items, m_lock, new MouseItem{text, keyValue, direction, first, second, CRect()});
    UpdateControl(TRUE, FALSE);
    return index;
}

int MouseCtrl::DeleteAllItems()
{
    DeleteItems(m_items, m_lock);
    // Selection and hover are indices, so both must be reset with the list; otherwise they would
    // mark whichever new items take those positions.
    StoreSelection(m_lock, m_nSelect, -1);
    m_nHover = -1;
    UpdateControl(TRUE, FALSE);
    return 1;
}

int MouseCtrl::GetItemCount() { return CountItems(m_items, m_lock); }

int MouseCtrl::GetSelectItem()
{
    MLockGuard lock(m_lock);
    return m_nSelect;
}

void MouseCtrl::SetSelectItem(int index)
{
    if (StoreSelection(m_lock, m_nSelect, index)) UpdateControl(TRUE, FALSE);
}

CString MouseCtrl::GetItemText(int index) { return ItemField(m_items, m_lock, index, &MouseItem::text, CString()); }

// The fallback 0 looks the same as an item whose keyValue is 0.
int MouseCtrl::GetItemKeyValue(int index) { return ItemField(m_items, m_lock, index, &MouseItem::keyValue, 0); }

void MouseCtrl::SetItemText(int index, CString text)
{
    if (SetItemField(m_items, m_lock, index, &MouseItem::text, text)) UpdateControl(TRUE, FALSE);
}

BOOL MouseCtrl::OnControlMouseMove(UINT, CPoint pt)
{
    if (!m_bEnabled) return FALSE;
    const int before = m_nHover;
    if (!m_rect.PtInRect(pt)) {
        m_nHover = -1;
    } else {
        // While the pointer stays on the hovered label, this skips both the search and the
        // repaint.
        if (ItemHolds(m_items, m_lock, m_nHover, &MouseItem::label, m_rect.TopLeft(), pt)) return TRUE;
        m_nHover = ItemAt(m_items, m_lock, &MouseItem::label, m_rect.TopLeft(), pt);
    }
    if (m_nHover != before) UpdateControl(TRUE, FALSE);
    return FALSE;
}

BOOL MouseCtrl::OnControlLButtonDown(UINT, CPoint pt)
{
    if (!m_bEnabled) return TRUE;
    PickAtPress(*this, m_lock, m_nSelect, m_nHover, pt);
    UpdateControl(TRUE, FALSE);
    return TRUE;
}

BOOL MouseCtrl::OnControlLButtonUp(UINT, CPoint pt)
{
    if (!m_bEnabled) return FALSE;
    PickAtRelease(*this, m_lock, m_nSelect, m_nHover, pt);
    UpdateControl(TRUE, FALSE);
    return TRUE;
}

void MouseCtrl::DrawControl(HDC& dc, CRect)
{
    DrawCells(dc, 1, Cells::SideBySide, 0, [this](HDC memory, int, int) {
        Gdiplus::Graphics g(memory);
        g.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
        g.SetTextRenderingHint(Gdiplus::TextRenderingHintClearTypeGridFit);
        const std::unique_ptr<Gdiplus::Font> font = ControlFont(*this);
        CentredTextFormat format(Gdiplus::StringAlignmentCenter);
        Gdiplus::SolidBrush greyBrush{Gdiplus::Color(kGrey)};
        Gdiplus::SolidBrush whiteBrush{Gdiplus::Color(kWhite)};
        Gdiplus::SolidBrush darkBrush{Gdiplus::Color(kDarkText)};
        Gdiplus::Pen greyPen(Gdiplus::Color(kGrey), 1.0f);
        Gdiplus::Pen whitePen(Gdiplus::Color(kWhite), 1.0f);

        const float s = m_fScale;
        // Held for the whole loop, because the loop follows the item pointers and writes the
        // labels that the mouse handlers read under the same lock.
        MLockGuard lock(m_lock);
        for (size_t i = 0; i < m_items.size(); ++i) {
            MouseItem* item = m_items[i];
            const bool lit = static_cast<int>(i) == m_nSelect || static_cast<int>(i) == m_nHover;
            const float x1 = static_cast<float>(Trunc(static_cast<float>(item->first.x) * s));
            const float y1 = static_cast<float>(Trunc(static_cast<float>(item->first.y) * s));
            const float x2 = static_cast<float>(Trunc(static_cast<float>(item->second.x) * s));
            const float y2 = static_cast<float>(Trunc(static_cast<float>(item->second.y) * s));
            g.DrawLine(lit ? &whitePen : &greyPen, x1, y1, x2, y2);

            // Direction 1 puts the dot at the first point and the label to the right of the
            // second; any other value puts the dot at the second point and the label to the left
            // of the first.
            const bool right = item->direction == 1;
            const float dotX = right ? x1 : x2;
            const float dotY = right ? y1 : y2;
            g.FillEllipse(lit ? &whiteBrush : &greyBrush, dotX - 2 * s, dotY - 2 * s, 4 * s, 4 * s);

            // The label is 66 x 26 units before scaling, one unit away from the line's end and
            // centred on its height. At scale 1, a second point of (200, 50) gives left 201, top
            // 37, right 267, bottom 63.
            item->label = right ? CRect(Trunc(x2 + s), Trunc(y2 - 13 * s), Trunc(x2 + 67 * s), Trunc(y2 + 13 * s))
                                : CRect(Trunc(x1 - 67 * s), Trunc(y1 - 13 * s), Trunc(x1 - s), Trunc(y1 + 13 * s));
            if (m_pImage)
                MRender::DrawImageFrame(&g, m_pImage, item->label, (lit ? 1 : 0) * m_nImageWidth, 0, m_nImageWidth,
                                        m_nImageHeight, 6);
            // A copy, so that the shift below moves only the text and not the hit area kept in the
            // item.
            CRect textBox = item->label;
            // Labels of the plain buttons sit one pixel higher.
            if (item->text.Find(L"Button") >= 0) textBox.OffsetRect(0, -1);
            DrawCellText(g, item->text, font.get(), textBox, format, lit ? &darkBrush : &whiteBrush);
        }
    });
}

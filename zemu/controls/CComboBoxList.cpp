/*
 * Keeps and paints the rows of a drop-down list and reports the picked one. Painting stores each
 * drawn row's screen rectangle in its item, and mouse movement tests against those rectangles to
 * find m_nHoverIndex. A press copies the hover index to m_nPressedIndex, and the release sends
 * that index to the owner. The item list is guarded by m_itemLock.
 */
#include "CComboBoxList.h"

#include "ListRows.h"
#include "MLockGuard.h"
#include "CScrollVertical.h"

namespace {

const UINT kPicked = 2;
const LPARAM kFromList = 19;

} // namespace

CComboBoxList::CComboBoxList(MObject* parent, UINT id, CRect rect, BOOL visible, BOOL)
    : MRowList(parent, id, rect, visible), m_nHoverIndex(-1), m_nPressedIndex(-1), m_dwTextColor(0xFFFFFFFF),
      m_dwHighlightText(0xFFFFFFFF), m_dwHoverFill(0xFF10A8FF), m_dwPressedFill(0xFF10A8FF)
{
}

CComboBoxList::~CComboBoxList()
{
    {
        MLockGuard lock(m_itemLock);
        DeleteRows(m_items);
    }
}

void CComboBoxList::Repaint()
{
    if (m_bVisible) UpdateControl(TRUE, FALSE);
}

void CComboBoxList::FitBar()
{
    // AddItem calls this while already holding m_itemLock, so the lock must let the same thread
    // enter twice.
    MLockGuard lock(m_itemLock);
    FitRowsBar(m_pScrollV, static_cast<int>(m_items.size()), m_nItemHeight, m_rect.Height());
}

// Appends a row and returns its index. Null text or icon is stored as an empty string. No repaint
// is asked for here, so the caller has to see to it.
int CComboBoxList::AddItem(const wchar_t* text, long data, const wchar_t* icon, Gdiplus::Color colour)
{
    MLockGuard lock(m_itemLock);
    auto* item = new ComboItem;
    item->text = text ? text : L"";
    item->icon = icon ? icon : L"";
    item->colour = colour.GetValue();
    item->data = data;
    m_items.push_back(item);
    // Up to five entries fit the drop-down.
    if (m_items.size() >= 6) FitBar();
    return static_cast<int>(m_items.size()) - 1;
}

int CComboBoxList::DelAllItems()
{
    {
        MLockGuard lock(m_itemLock);
        // An already empty list returns before the title and the two indexes are reset.
        if (m_items.empty()) return 0;
        DeleteRows(m_items);
    }
    // The lock is released before this point, so the repaint request is not made while holding it.
    m_strTitle.Empty();
    m_nHoverIndex = -1;
    m_nPressedIndex = -1;
    Repaint();
    return 0;
}

int CComboBoxList::GetListHeight()
{
    MLockGuard lock(m_itemLock);
    return static_cast<int>(m_items.size()) * m_nItemHeight;
}

int CComboBoxList::GetItemCount()
{
    MLockGuard lock(m_itemLock);
    return static_cast<int>(m_items.size());
}

CRect CComboBoxList::GetItemRect(int index)
{
    MLockGuard lock(m_itemLock);
    if (index < 0 || index >= static_cast<int>(m_items.size())) return CRect();
    // The rectangle is the one stored by the last paint that included this row; a row since
    // scrolled out of view keeps its old place.
    return m_items[static_cast<size_t>(index)]->rect;
}

void CComboBoxList::SetTextColor(Gdiplus::Color colour) { m_dwTextColor = colour.GetValue(); }

void CComboBoxList::SetControlRect(CRect rect)
{
    if (rect == m_rect) return;
    MPanel::SetControlRect(rect);
    FitBar();
}

LRESULT CComboBoxList::OnMessage(UINT id, UINT code, WPARAM, LPARAM)
{
    // Code 8 from id 1 means the rows have to be drawn again. Messages are not passed to the base
    // class.
    if (id == 1 && code == 8) Repaint();
    return 1;
}

BOOL CComboBoxList::OnControlScroll(int, UINT direction, CPoint)
{
    // Rows that fit the height need no scrolling, so the wheel is declined.
    if (GetListHeight() <= m_rect.Height() || !m_pScrollV) return FALSE;
    // One notch asks for two row steps. TRUE is returned even when the bar did not move.
    if (ScrollRowsBar(m_pScrollV, 2 * m_pScrollV->rowStep, direction)) Repaint();
    return TRUE;
}

BOOL CComboBoxList::OnControlMouseMove(UINT, CPoint pt)
{
    // Stays -1 when the pointer is outside the list, which removes the hover fill.
    int hover = -1;
    {
        MLockGuard lock(m_itemLock);
        if (m_items.empty()) return FALSE;
        if (m_rect.PtInRect(pt))
            hover = RowUnder(m_items, m_nHoverIndex, m_nFirstVisible, m_nLastVisible, pt,
                             [](const ComboItem& item) { return item.rect; });
    }
    if (hover != m_nHoverIndex) {
        m_nHoverIndex = hover;
        Repaint();
    }
    return TRUE;
}

BOOL CComboBoxList::OnControlLButtonDown(UINT, CPoint)
{
    if (GetItemCount() == 0) return FALSE;
    // The point is not tested here: the row found by the last mouse move counts. A press with no
    // hovered row sets the index to -1, so the release sends nothing.
    if (m_nPressedIndex != m_nHoverIndex) {
        m_nPressedIndex = m_nHoverIndex;
        Repaint();
    }
    return FALSE;
}

BOOL CComboBoxList::OnControlLButtonUp(UINT, CPoint)
{
    // Reports the row that was pressed, not the one under the pointer now. The index is kept, so
    // the row stays filled as the last pick.
    if (m_nPressedIndex != -1) SendMessageW(kPicked, static_cast<WPARAM>(m_nPressedIndex), kFromList);
    return FALSE;
}

void CComboBoxList::DrawControl(HDC& dc, CRect)
{
    // Held for the whole paint, because the rows are read and their rectangles written.
    MLockGuard lock(m_itemLock);
    DrawRows(dc, static_cast<int>(m_items.size()), [this](int w) {
        Gdiplus::Graphics g(m_hMemDC);
        g.SetTextRenderingHint(m_nTextHint);
        Gdiplus::FontFamily* family = GetFontFamily(m_strFontName);
        Gdiplus::StringFormat format(Gdiplus::StringFormatFlagsNoWrap | Gdiplus::StringFormatFlagsMeasureTrailingSpaces);
        format.SetAlignment(Gdiplus::StringAlignmentNear);
        format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
        Gdiplus::SolidBrush text{Gdiplus::Color(m_dwTextColor)};
        Gdiplus::SolidBrush lit{Gdiplus::Color(m_dwHighlightText)};
        Gdiplus::SolidBrush hoverFill{Gdiplus::Color(m_dwHoverFill)};
        Gdiplus::SolidBrush pressedFill{Gdiplus::Color(m_dwPressedFill)};
        for (int i = m_nFirstVisible; i <= m_nLastVisible; ++i) {
            ComboItem* item = m_items[static_cast<size_t>(i)];
            // In the bitmap the first visible row starts at 0; the scroll offset enters only the
            // screen rectangle. With rows 30 high, first visible row 3 and offset 10, row 4 is
            // painted at 30 and its rectangle starts 20 below the list's top.
            const int top = (i - m_nFirstVisible) * m_nItemHeight;
            // The bar's thickness is left out whether it shows or not.
            item->rect.SetRect(m_rect.left, m_rect.top + top - m_nFirstOffset, m_rect.right - m_nScrollWidth,
                               m_rect.top + top + m_nItemHeight - m_nFirstOffset);
            // The pressed fill wins when a row is both pressed and hovered.
            const Gdiplus::Brush* fill = i == m_nPressedIndex ? &pressedFill : i == m_nHoverIndex ? &hoverFill : nullptr;
            if (fill) g.FillRectangle(fill, 2, top, w - 4, m_nItemHeight);
            // Rows without text, or without a usable font, still have their rectangle and fill, so
            // they can be hovered and picked.
            if (item->text.IsEmpty() || !family) continue;
            Gdiplus::Font font(family, static_cast<Gdiplus::REAL>(m_nFontWidth), m_nFontStyle, Gdiplus::UnitPixel);
            const Gdiplus::RectF box(0.0f, static_cast<Gdiplus::REAL>(top), static_cast<Gdiplus::REAL>(w),
                                     static_cast<Gdiplus::REAL>(m_nItemHeight));
            g.DrawString(item->text, item->text.GetLength(), &font, box, &format, fill ? &lit : &text);
        }
    });
}

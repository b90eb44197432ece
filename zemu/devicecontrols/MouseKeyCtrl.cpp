#include "MouseKeyCtrl.h"

#include "DeviceDrawing.h"
#include "MLockGuard.h"
#include "Manager.h"

namespace {

const DWORD kRowGrey = 0xFF6D6D6D;
const DWORD kDarkText = 0xFF050505;
const DWORD kLightText = 0xFFFFFFFF;

} // namespace

MouseKeyCtrl::MouseKeyCtrl(MObject* parent, UINT id, CRect rect, int visible)
    : MPanel(parent, id, rect, visible), m_nRowHeight(27), m_nHover(-1), m_nSelect(-1), m_fScale(1.0f),
      m_dwSelectColor(Manager::m_select_color.GetValue())
{
    InitializeCriticalSection(&m_lock);
    SetTextColor(Gdiplus::Color(0xFFFFFFFF));
}

MouseKeyCtrl::~MouseKeyCtrl()
{
    {
        MLockGuard lock(m_lock);
        for (MouseKeyItem* item : m_items) delete item;
        m_items.clear();
    }
    DeleteCriticalSection(&m_lock);
}

void MouseKeyCtrl::Repaint()
{
    if (m_bVisible && m_pParent) m_pParent->OnControlUpdate(m_rect, TRUE, this);
}

void MouseKeyCtrl::SetControlRect(CRect rect)
{
    m_rect = rect;
    Repaint();
}

int MouseKeyCtrl::AddItem(CString name, CString description, int keyValue)
{
    int index = 0;
    {
        MLockGuard lock(m_lock);
        m_items.push_back(new MouseKeyItem{name, description, keyValue, CRect()});
        index = static_cast<int>(m_items.size()) - 1;
    }
    Repaint();
    return index;
}

int MouseKeyCtrl::DeleteAllItems()
{
    {
        MLockGuard lock(m_lock);
        for (MouseKeyItem* item : m_items) delete item;
        m_items.clear();
        m_nSelect = -1;
    }
    m_nHover = -1;
    Repaint();
    return 1;
}

int MouseKeyCtrl::GetItemCount()
{
    MLockGuard lock(m_lock);
    return static_cast<int>(m_items.size());
}

void MouseKeyCtrl::SetSelectItem(int index)
{
    {
        MLockGuard lock(m_lock);
        if (index == m_nSelect) return;
        m_nSelect = index;
    }
    Repaint();
}

int MouseKeyCtrl::GetSelectItem()
{
    MLockGuard lock(m_lock);
    return m_nSelect;
}

int MouseKeyCtrl::GetItemKeyValue(int index)
{
    MLockGuard lock(m_lock);
    if (index < 0 || index >= static_cast<int>(m_items.size())) return 0;
    return m_items[static_cast<size_t>(index)]->keyValue;
}

CString MouseKeyCtrl::GetItemKeyName(int index)
{
    MLockGuard lock(m_lock);
    if (index < 0 || index >= static_cast<int>(m_items.size())) return CString();
    return m_items[static_cast<size_t>(index)]->name;
}

CString MouseKeyCtrl::GetItemKeyDesc(int index)
{
    MLockGuard lock(m_lock);
    if (index < 0 || index >= static_cast<int>(m_items.size())) return CString();
    return m_items[static_cast<size_t>(index)]->description;
}

int MouseKeyCtrl::SetItemKeyDesc(int keyValue, CString description)
{
    {
        MLockGuard lock(m_lock);
        for (MouseKeyItem* item : m_items) {
            if (item->keyValue != keyValue) continue;
            item->description = description;
            break;
        }
    }
    Repaint();
    return 1;
}

void MouseKeyCtrl::SetItemText(int index, CString name)
{
    {
        MLockGuard lock(m_lock);
        if (index < 0 || index >= static_cast<int>(m_items.size())) return;
        MouseKeyItem* item = m_items[static_cast<size_t>(index)];
        if (item->name == name) return;
        item->name = name;
    }
    Repaint();
}

bool MouseKeyCtrl::RowHolds(int index, CPoint pt)
{
    MLockGuard lock(m_lock);
    if (index < 0 || index >= static_cast<int>(m_items.size())) return false;
    CRect row = m_items[static_cast<size_t>(index)]->rect;
    row.OffsetRect(m_rect.left, m_rect.top);
    return row.PtInRect(pt);
}

int MouseKeyCtrl::RowAt(CPoint pt)
{
    MLockGuard lock(m_lock);
    for (size_t i = 0; i < m_items.size(); ++i)
        if (RowHolds(static_cast<int>(i), pt)) return static_cast<int>(i);
    return -1;
}

BOOL MouseKeyCtrl::OnControlMouseMove(UINT, CPoint pt)
{
    if (!m_bEnabled) return FALSE;
    const int before = m_nHover;
    if (!m_rect.PtInRect(pt)) {
        ClearTooltip();
        m_nHover = -1;
    } else {
        if (m_nHover >= 0 && RowHolds(m_nHover, pt)) return TRUE;
        m_nHover = -1;
        ClearTooltip();
        m_nHover = RowAt(pt);
    }
    if (m_nHover != before && m_bVisible) Repaint();
    return FALSE;
}

BOOL MouseKeyCtrl::OnControlLButtonDown(UINT, CPoint pt)
{
    if (!m_bEnabled) return TRUE;
    if (m_rect.PtInRect(pt)) {
        {
            MLockGuard lock(m_lock);
            m_nSelect = m_nHover;
        }
        SendMessageW(1, static_cast<WPARAM>(m_nHover), 0);
    }
    Repaint();
    return TRUE;
}

BOOL MouseKeyCtrl::OnControlLButtonUp(UINT, CPoint pt)
{
    if (!m_bEnabled) return FALSE;
    if (m_rect.PtInRect(pt) && GetSelectItem() != -1) {
        {
            MLockGuard lock(m_lock);
            m_nSelect = m_nHover;
        }
        SendMessageW(2, static_cast<WPARAM>(m_nHover), 0);
    }
    Repaint();
    return TRUE;
}

void MouseKeyCtrl::DrawControl(HDC& dc, CRect)
{
    const int width = m_rect.Width();
    const int height = m_rect.Height();
    if (width <= 0 || height <= 0) return;
    if (!m_bUpdate || !m_hMemDC) {
        UpdateMemDC(dc, width, height);
        ::BitBlt(m_hMemDC, 0, 0, width, height, dc, m_rect.left, m_rect.top, SRCCOPY);
        Gdiplus::Graphics g(m_hMemDC);
        g.SetTextRenderingHint(Gdiplus::TextRenderingHintClearTypeGridFit);
        const std::unique_ptr<Gdiplus::Font> font = ControlFont(*this);
        CentredTextFormat format(Gdiplus::StringAlignmentNear);
        Gdiplus::SolidBrush selectFill{Gdiplus::Color(m_dwSelectColor)};
        Gdiplus::SolidBrush greyFill{Gdiplus::Color(kRowGrey)};
        Gdiplus::SolidBrush dark{Gdiplus::Color(kDarkText)};
        Gdiplus::SolidBrush light{Gdiplus::Color(kLightText)};
        Gdiplus::Pen hoverPen(Gdiplus::Color(m_dwSelectColor), 2.0f);

        const float s = m_fScale;
        const int h = m_nRowHeight;
        const int rowHeight = static_cast<int>(static_cast<float>(h) * s);
        MLockGuard lock(m_lock);
        int y = 0;
        for (size_t i = 0; i < m_items.size(); ++i) {
            MouseKeyItem* item = m_items[i];
            const int index = static_cast<int>(i);
            item->rect = CRect(0, y, width, y + rowHeight);
            const CRect nameCell(static_cast<int>(10 * s), y, static_cast<int>(70 * s + 10 * s),
                                 static_cast<int>(static_cast<float>(h) * s + static_cast<float>(y)));
            const Gdiplus::Brush* text = &light;
            if (index == m_nSelect) {
                g.FillRectangle(&selectFill, 0, y, width, rowHeight);
                text = &dark;
            } else {
                g.FillRectangle(&greyFill, 0, y, width, rowHeight);
                if (index == m_nHover) g.DrawRectangle(&hoverPen, 1, y, width - 3, rowHeight);
            }
            DrawCellText(g, item->name, font.get(), nameCell, format, text);
            if (!item->description.IsEmpty()) {
                const int left = static_cast<int>(80 * s);
                DrawCellText(g, item->description, font.get(),
                             CRect(left, nameCell.top, left + width - 80, nameCell.bottom), format, text);
            }
            y += static_cast<int>(static_cast<float>(h) * s + 5);
        }
    }
    ::BitBlt(dc, m_rect.left, m_rect.top, width, height, m_hMemDC, 0, 0, SRCCOPY);
}

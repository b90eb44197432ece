#include "MouseCtrl.h"

#include "DeviceDrawing.h"
#include "MLockGuard.h"
#include "MRender.h"

namespace {

const DWORD kGrey = 0xFF6D6D6D;
const DWORD kWhite = 0xFFFFFFFF;
const DWORD kDarkText = 0xFF050505;

int Trunc(float v) { return static_cast<int>(v); }

} // namespace

MouseCtrl::MouseCtrl(MObject* parent, UINT id, CRect rect, int visible)
    : MPanel(parent, id, rect, visible), m_nHover(-1), m_nSelect(-1), m_fScale(1.0f)
{
    InitializeCriticalSection(&m_lock);
    SetTextColor(Gdiplus::Color(0xFFFFFFFF));
}

MouseCtrl::~MouseCtrl()
{
    {
        MLockGuard lock(m_lock);
        for (MouseItem* item : m_items) delete item;
        m_items.clear();
    }
    DeleteCriticalSection(&m_lock);
}

void MouseCtrl::Repaint()
{
    if (m_bVisible && m_pParent) m_pParent->OnControlUpdate(m_rect, TRUE, this);
}

void MouseCtrl::SetControlRect(CRect rect) { m_rect = rect; }

int MouseCtrl::AddItem(CString text, int keyValue, int direction, CPoint first, CPoint second)
{
    int index = 0;
    {
        MLockGuard lock(m_lock);
        m_items.push_back(new MouseItem{text, keyValue, direction, first, second, CRect()});
        index = static_cast<int>(m_items.size()) - 1;
    }
    Repaint();
    return index;
}

int MouseCtrl::DeleteAllItems()
{
    {
        MLockGuard lock(m_lock);
        for (MouseItem* item : m_items) delete item;
        m_items.clear();
        m_nSelect = -1;
    }
    m_nHover = -1;
    Repaint();
    return 1;
}

int MouseCtrl::GetItemCount()
{
    MLockGuard lock(m_lock);
    return static_cast<int>(m_items.size());
}

int MouseCtrl::GetSelectItem()
{
    MLockGuard lock(m_lock);
    return m_nSelect;
}

void MouseCtrl::SetSelectItem(int index)
{
    {
        MLockGuard lock(m_lock);
        if (index == m_nSelect) return;
        m_nSelect = index;
    }
    Repaint();
}

CString MouseCtrl::GetItemText(int index)
{
    MLockGuard lock(m_lock);
    if (index < 0 || index >= static_cast<int>(m_items.size())) return CString();
    return m_items[static_cast<size_t>(index)]->text;
}

int MouseCtrl::GetItemKeyValue(int index)
{
    MLockGuard lock(m_lock);
    if (index < 0 || index >= static_cast<int>(m_items.size())) return 0;
    return m_items[static_cast<size_t>(index)]->keyValue;
}

void MouseCtrl::SetItemText(int index, CString text)
{
    {
        MLockGuard lock(m_lock);
        if (index < 0 || index >= static_cast<int>(m_items.size())) return;
        MouseItem* item = m_items[static_cast<size_t>(index)];
        if (item->text == text) return;
        item->text = text;
    }
    Repaint();
}

bool MouseCtrl::LabelHolds(int index, CPoint pt)
{
    MLockGuard lock(m_lock);
    if (index < 0 || index >= static_cast<int>(m_items.size())) return false;
    CRect label = m_items[static_cast<size_t>(index)]->label;
    label.OffsetRect(m_rect.left, m_rect.top);
    return label.PtInRect(pt);
}

BOOL MouseCtrl::OnControlMouseMove(UINT, CPoint pt)
{
    if (!m_bEnabled) return FALSE;
    const int before = m_nHover;
    if (!m_rect.PtInRect(pt)) {
        m_nHover = -1;
    } else {
        if (m_nHover >= 0 && LabelHolds(m_nHover, pt)) return TRUE;
        m_nHover = -1;
        MLockGuard lock(m_lock);
        for (size_t i = 0; i < m_items.size(); ++i) {
            if (LabelHolds(static_cast<int>(i), pt)) {
                m_nHover = static_cast<int>(i);
                break;
            }
        }
    }
    if (m_nHover != before) Repaint();
    return FALSE;
}

BOOL MouseCtrl::OnControlLButtonDown(UINT, CPoint pt)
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

BOOL MouseCtrl::OnControlLButtonUp(UINT, CPoint pt)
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

void MouseCtrl::DrawControl(HDC& dc, CRect)
{
    const int width = m_rect.Width();
    const int height = m_rect.Height();
    if (width <= 0 || height <= 0) return;
    if (!m_bUpdate || !m_hMemDC) {
        UpdateMemDC(dc, width, height);
        ::BitBlt(m_hMemDC, 0, 0, width, height, dc, m_rect.left, m_rect.top, SRCCOPY);
        Gdiplus::Graphics g(m_hMemDC);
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
        MLockGuard lock(m_lock);
        for (size_t i = 0; i < m_items.size(); ++i) {
            MouseItem* item = m_items[i];
            const bool lit = static_cast<int>(i) == m_nSelect || static_cast<int>(i) == m_nHover;
            const int x1 = Trunc(static_cast<float>(item->first.x) * s);
            const int y1 = Trunc(static_cast<float>(item->first.y) * s);
            const int x2 = Trunc(static_cast<float>(item->second.x) * s);
            const int y2 = Trunc(static_cast<float>(item->second.y) * s);
            g.DrawLine(lit ? &whitePen : &greyPen, x1, y1, x2, y2);

            const bool right = item->direction == 1;
            const float dotX = static_cast<float>(right ? x1 : x2);
            const float dotY = static_cast<float>(right ? y1 : y2);
            g.FillEllipse(lit ? &whiteBrush : &greyBrush, dotX - 2 * s, dotY - 2 * s, 4 * s, 4 * s);

            const float fx2 = static_cast<float>(x2), fy2 = static_cast<float>(y2);
            const float fx1 = static_cast<float>(x1), fy1 = static_cast<float>(y1);
            item->label = right ? CRect(Trunc(fx2 + s), Trunc(fy2 - 13 * s), Trunc(fx2 + 67 * s), Trunc(fy2 + 13 * s))
                                : CRect(Trunc(fx1 - 67 * s), Trunc(fy1 - 13 * s), Trunc(fx1 - s), Trunc(fy1 + 13 * s));
            if (m_pImage)
                MRender::DrawImageFrame(&g, m_pImage, item->label, (lit ? 1 : 0) * m_nImageWidth, 0, m_nImageWidth,
                                        m_nImageHeight, 6);
            CRect textBox = item->label;
            // Labels of the plain buttons sit one pixel higher.
            if (item->text.Find(L"Button") >= 0) textBox.OffsetRect(0, -1);
            DrawCellText(g, item->text, font.get(), textBox, format, lit ? &darkBrush : &whiteBrush);
        }
    }
    ::BitBlt(dc, m_rect.left, m_rect.top, width, height, m_hMemDC, 0, 0, SRCCOPY);
}

#include "CDeviceCtrl.h"

#include "ButtonLook.h"
#include "DeviceDrawing.h"
#include "MLockGuard.h"

namespace {

const int kRowHeight = 38;
const DWORD kGreyedText = 0xFF808080;

} // namespace

CDeviceCtrl::CDeviceCtrl(MObject* parent, UINT id, CRect rect, int visible, int enabled)
    : MControlFont(parent, id, rect, L"", visible, enabled, TRUE), m_nConnected(0), m_nHover(-1),
      m_nCurrent(-1), m_nRowPitch(43), m_bHandCursor(false)
{
    InitializeCriticalSection(&m_lock);
}

CDeviceCtrl::~CDeviceCtrl()
{
    // No repaint request from a control that is going away.
    FreeEntries();
    DeleteCriticalSection(&m_lock);
}

void CDeviceCtrl::FreeEntries()
{
    MLockGuard lock(m_lock);
    for (DeviceItem* item : m_items) delete item;
    m_items.clear();
    m_nConnected = 0;
    m_nCurrent = -1;
}

void CDeviceCtrl::Repaint()
{
    if (m_bVisible && m_pParent) m_pParent->OnControlUpdate(m_rect, TRUE, this);
}

void CDeviceCtrl::AddDevice(CString name, int vendorId, int productId, int deviceType, bool greyed)
{
    auto* item = new DeviceItem{name, vendorId, productId, deviceType, greyed ? 2 : 0, greyed, CRect()};
    MLockGuard lock(m_lock);
    m_items.push_back(item);
}

void CDeviceCtrl::SetDeviceState(int vendorId, int productId, int state)
{
    {
        MLockGuard lock(m_lock);
        for (size_t i = 0; i < m_items.size(); ++i) {
            DeviceItem* item = m_items[i];
            if (item->vendorId != vendorId || item->productId != productId) continue;
            item->state = state;
            if (state != 0) m_nCurrent = static_cast<int>(i);
            break;
        }
        int connected = 0;
        for (const DeviceItem* item : m_items)
            if (item->state == 1) ++connected;
        m_nConnected = connected;
    }
    Repaint();
}

int CDeviceCtrl::GetCurDeviceType()
{
    MLockGuard lock(m_lock);
    if (m_nCurrent < 0 || m_nConnected == 0 || m_nCurrent >= static_cast<int>(m_items.size())) return 0;
    return m_items[static_cast<size_t>(m_nCurrent)]->deviceType;
}

int CDeviceCtrl::GetConnectCount()
{
    MLockGuard lock(m_lock);
    return m_nConnected;
}

int CDeviceCtrl::GetCurIndex()
{
    MLockGuard lock(m_lock);
    return m_nCurrent;
}

void CDeviceCtrl::ClearList()
{
    FreeEntries();
    m_nHover = -1;
    Repaint();
}

int CDeviceCtrl::EntryAt(CPoint pt)
{
    MLockGuard lock(m_lock);
    for (size_t i = 0; i < m_items.size(); ++i) {
        const DeviceItem* item = m_items[i];
        CRect row = item->rect;
        row.OffsetRect(m_rect.left, m_rect.top);
        if (item->state != 0 && row.PtInRect(pt)) return static_cast<int>(i);
    }
    return -1;
}

void CDeviceCtrl::ShowHand(bool hand)
{
    // The cursor belongs to the control under the pointer: it is set only
    // when this bar changes it.
    if (hand == m_bHandCursor) return;
    m_bHandCursor = hand;
    ::SetCursor(ButtonLook::Cursor(hand ? TRUE : FALSE));
}

BOOL CDeviceCtrl::OnControlMouseMove(UINT, CPoint pt)
{
    if (!m_bEnabled) return FALSE;
    const int before = m_nHover;
    if (!m_rect.PtInRect(pt)) {
        m_nHover = -1;
        ShowHand(false);
    } else {
        if (m_nHover >= 0) {
            bool inside = false;
            {
                MLockGuard lock(m_lock);
                if (m_nHover < static_cast<int>(m_items.size())) {
                    CRect row = m_items[static_cast<size_t>(m_nHover)]->rect;
                    row.OffsetRect(m_rect.left, m_rect.top);
                    inside = row.PtInRect(pt);
                }
            }
            if (inside) {
                ShowHand(true);
                return TRUE;
            }
            m_nHover = -1;
            ShowHand(false);
        }
        // The hand follows at the next move over the row.
        m_nHover = EntryAt(pt);
    }
    if (m_nHover != before) Repaint();
    return TRUE;
}

BOOL CDeviceCtrl::OnControlLButtonDown(UINT, CPoint pt)
{
    if (!m_bEnabled) return FALSE;
    if (!m_rect.PtInRect(pt) || m_nHover < 0) return TRUE;
    const int chosen = m_nHover;
    {
        MLockGuard lock(m_lock);
        m_nCurrent = chosen;
    }
    SendMessageW(1, static_cast<WPARAM>(chosen), 0);
    return TRUE;
}

BOOL CDeviceCtrl::OnControlLButtonUp(UINT, CPoint) { return m_bEnabled ? TRUE : FALSE; }

void CDeviceCtrl::DrawControl(HDC& dc, CRect)
{
    const int width = m_rect.Width();
    const int height = m_rect.Height();
    if (width <= 0 || height <= 0) return;
    if (!m_bUpdate || !m_hMemDC) {
        // Marked current before the entries are read: a change made by the
        // worker meanwhile clears the mark again and paints anew.
        UpdateMemDC(dc, width, height);
        ::BitBlt(m_hMemDC, 0, 0, width, height, dc, m_rect.left, m_rect.top, SRCCOPY);
        Gdiplus::Graphics g(m_hMemDC);
        g.SetTextRenderingHint(m_nTextHint);
        ::SetBkMode(m_hMemDC, TRANSPARENT);
        const std::unique_ptr<Gdiplus::Font> font = ControlFont(*this);
        CentredTextFormat format(Gdiplus::StringAlignmentCenter);
        Gdiplus::SolidBrush grey{Gdiplus::Color(kGreyedText)};

        MLockGuard lock(m_lock);
        if (m_nConnected > 0) {
            CRect row(0, 0, width, kRowHeight);
            // Present rows first, then the greyed ones.
            const struct
            {
                int state;
                int frame;
                const Gdiplus::Brush* brush;
            } passes[] = {{1, 0, m_pTextBrush}, {2, 3, &grey}};
            for (const auto& pass : passes) {
                for (DeviceItem* item : m_items) {
                    if (item->state != pass.state) continue;
                    item->rect = row;
                    DrawStretchedFrame(g, m_pImage, row, pass.frame * m_nImageWidth, 0, m_nImageWidth,
                                       m_nImageHeight);
                    DrawCellText(g, item->name, font.get(), row, format, pass.brush);
                    row.OffsetRect(0, m_nRowPitch);
                }
            }
        }
    }
    ::BitBlt(dc, m_rect.left, m_rect.top, width, height, m_hMemDC, 0, 0, SRCCOPY);
}

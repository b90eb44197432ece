#include "CDeviceCtrl.h"

#include "DeviceDrawing.h"
#include "DeviceItems.h"
#include "MLockGuard.h"
#include "MRender.h"

namespace {

const int kRowHeight = 38;
const DWORD kGreyedText = 0xFF808080;

} // namespace

CDeviceCtrl::CDeviceCtrl(MObject* parent, UINT id, CRect rect, int visible, int enabled)
    : MControlFont(parent, id, rect, L"", visible, enabled, TRUE), m_nConnected(0), m_nHover(-1),
      m_nCurrent(-1), m_nRowPitch(43)
{
    // Shown over the hovered row only (OnControlSetCursor).
    SetCursorEx(L"hand");
}

CDeviceCtrl::~CDeviceCtrl()
{
    // No repaint request from a control that is going away.
    FreeEntries();
}

void CDeviceCtrl::FreeEntries()
{
    MLockGuard lock(m_lock);
    DeleteItems(m_items, m_lock);
    m_nConnected = 0;
    m_nCurrent = -1;
}

void CDeviceCtrl::AddDevice(CString name, int vendorId, int productId, int deviceType, bool greyed)
{
    AppendItem(m_items, m_lock, new DeviceItem{name, vendorId, productId, deviceType, greyed ? 2 : 0, greyed, CRect()});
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
    UpdateControl(TRUE, FALSE);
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
    UpdateControl(TRUE, FALSE);
}

int CDeviceCtrl::EntryAt(CPoint pt)
{
    // Absent entries keep the row they had when last drawn: only the others
    // are hit.
    MLockGuard lock(m_lock);
    const CPoint origin = m_rect.TopLeft();
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i]->state != 0 && ItemHolds(m_items, m_lock, static_cast<int>(i), &DeviceItem::rect, origin, pt))
            return static_cast<int>(i);
    return -1;
}

bool CDeviceCtrl::HoveredEntryPresent()
{
    // An entry hovered before it went absent (the bar takes no moves while
    // hidden) is no longer on the row it was drawn on.
    MLockGuard lock(m_lock);
    return m_nHover >= 0 && m_nHover < static_cast<int>(m_items.size()) &&
           m_items[static_cast<size_t>(m_nHover)]->state != 0;
}

bool CDeviceCtrl::HoveredRowHolds(CPoint pt)
{
    return HoveredEntryPresent() && ItemHolds(m_items, m_lock, m_nHover, &DeviceItem::rect, m_rect.TopLeft(), pt);
}

BOOL CDeviceCtrl::OnControlSetCursor(UINT flags, CPoint pt)
{
    // The row hovered at the last move, as the move handler sees it: the
    // move that finds a row shows the hand only at the next one. Elsewhere
    // the window shows the arrow.
    const bool onRow = m_bEnabled && HoveredRowHolds(pt);
    return onRow ? MControlFont::OnControlSetCursor(flags, pt) : FALSE;
}

BOOL CDeviceCtrl::OnControlMouseMove(UINT, CPoint pt)
{
    if (!m_bEnabled) return FALSE;
    const int before = m_nHover;
    if (!m_rect.PtInRect(pt)) {
        m_nHover = -1;
    } else {
        if (m_nHover >= 0) {
            if (HoveredRowHolds(pt)) return TRUE;
            m_nHover = -1;
        }
        m_nHover = EntryAt(pt);
    }
    if (m_nHover != before) UpdateControl(TRUE, FALSE);
    return TRUE;
}

BOOL CDeviceCtrl::OnControlLButtonDown(UINT, CPoint pt)
{
    if (!m_bEnabled) return FALSE;
    if (!m_rect.PtInRect(pt) || !HoveredEntryPresent()) return TRUE;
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
    DrawCells(dc, 1, Cells::SideBySide, 0, [this](HDC memory, int width, int) {
        Gdiplus::Graphics g(memory);
        g.SetTextRenderingHint(m_nTextHint);
        ::SetBkMode(memory, TRANSPARENT);
        const std::unique_ptr<Gdiplus::Font> font = ControlFont(*this);
        CentredTextFormat format(Gdiplus::StringAlignmentCenter);
        Gdiplus::SolidBrush grey{Gdiplus::Color(kGreyedText)};

        MLockGuard lock(m_lock);
        if (m_nConnected == 0) return;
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
                // A frame with no margins: the whole frame stretched, nothing
                // of its neighbours in the strip at its edges.
                MRender::DrawImageFrame(&g, m_pImage, row, pass.frame * m_nImageWidth, 0, m_nImageWidth,
                                        m_nImageHeight, 0);
                DrawCellText(g, item->name, font.get(), row, format, pass.brush);
                row.OffsetRect(0, m_nRowPitch);
            }
        }
    });
}

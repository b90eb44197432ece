#include "MouseLight.h"

#include "DeviceDrawing.h"
#include "MLockGuard.h"

MouseLight::MouseLight(MObject* parent, UINT id, CRect rect, int visible) : MPanel(parent, id, rect, visible)
{
    InitializeCriticalSection(&m_lock);
}

MouseLight::~MouseLight()
{
    {
        MLockGuard lock(m_lock);
        for (LightZone* zone : m_items) delete zone;
        m_items.clear();
    }
    DeleteCriticalSection(&m_lock);
}

void MouseLight::Repaint()
{
    if (m_bVisible && m_pParent) m_pParent->OnControlUpdate(m_rect, TRUE, this);
}

void MouseLight::SetControlRect(CRect rect) { m_rect = rect; }

int MouseLight::AddItem(int id, CRect rect)
{
    int index = 0;
    {
        MLockGuard lock(m_lock);
        m_items.push_back(new LightZone{id, 0, rect});
        index = static_cast<int>(m_items.size()) - 1;
    }
    Repaint();
    return index;
}

void MouseLight::SetLightColor(int index, DWORD colour)
{
    MLockGuard lock(m_lock);
    if (index < 0 || index >= static_cast<int>(m_items.size())) return;
    m_items[static_cast<size_t>(index)]->colour = colour;
}

DWORD MouseLight::GetLightColor(int index, DWORD)
{
    MLockGuard lock(m_lock);
    if (index < 0 || index >= static_cast<int>(m_items.size())) return 0;
    return m_items[static_cast<size_t>(index)]->colour;
}

int MouseLight::GetItemCount()
{
    MLockGuard lock(m_lock);
    return static_cast<int>(m_items.size());
}

int MouseLight::DeleteAllItems()
{
    {
        MLockGuard lock(m_lock);
        for (LightZone* zone : m_items) delete zone;
        m_items.clear();
    }
    Repaint();
    return 1;
}

void MouseLight::DrawControl(HDC& dc, CRect)
{
    const int width = m_rect.Width();
    const int height = m_rect.Height();
    if (width <= 0 || height <= 0) return;
    if (!m_bUpdate || !m_hMemDC) {
        UpdateMemDC(dc, width, height);
        ::BitBlt(m_hMemDC, 0, 0, width, height, dc, m_rect.left, m_rect.top, SRCCOPY);
        Gdiplus::Graphics g(m_hMemDC);
        g.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
        MLockGuard lock(m_lock);
        for (const LightZone* zone : m_items) {
            if (zone->rect.IsRectEmpty()) continue;
            Gdiplus::SolidBrush brush{Gdiplus::Color(OpaqueArgb(zone->colour))};
            g.FillEllipse(&brush, static_cast<INT>(zone->rect.left), static_cast<INT>(zone->rect.top),
                          static_cast<INT>(zone->rect.Width()), static_cast<INT>(zone->rect.Height()));
        }
    }
    ::BitBlt(dc, m_rect.left, m_rect.top, width, height, m_hMemDC, 0, 0, SRCCOPY);
}

/*
 * Paints a set of zones as filled ellipses, each in its own colour, with no mouse handling.
 * AddItem supplies a zone's rectangle, SetLightColor its colour, and DrawControl reads both under
 * m_lock, which the other item accesses share.
 */
#include "MouseLight.h"

#include "DeviceDrawing.h"
#include "DeviceItems.h"

MouseLight::MouseLight(MObject* parent, UINT id, CRect rect, int visible) : MPanel(parent, id, rect, visible)
{
}

MouseLight::~MouseLight()
{
    DeleteItems(m_items, m_lock);
}

void MouseLight::SetControlRect(CRect rect) { m_rect = rect; }

int MouseLight::AddItem(int id, CRect rect)
{
    // The rectangle is used unscaled and relative to the panel's corner; the colour is 0 until
    // SetLightColor sets it.
    const int index = AppendItem(m_items, m_lock, new LightZone{id, 0, rect});
    UpdateControl(TRUE, FALSE);
    return index;
}

void MouseLight::SetLightColor(int index, DWORD colour)
{
    // Unlike AddItem, this requests no repaint, so a new colour shows at the next paint.
    SetItemField(m_items, m_lock, index, &LightZone::colour, colour);
}

DWORD MouseLight::GetLightColor(int index, DWORD)
{
    // The second argument is ignored; the fallback is 0, the same as a zone whose colour was not
    // set yet.
    return ItemField(m_items, m_lock, index, &LightZone::colour, static_cast<DWORD>(0));
}

int MouseLight::GetItemCount() { return CountItems(m_items, m_lock); }

int MouseLight::DeleteAllItems()
{
    DeleteItems(m_items, m_lock);
    UpdateControl(TRUE, FALSE);
    return 1;
}

void MouseLight::DrawControl(HDC& dc, CRect)
{
    DrawCells(dc, 1, Cells::SideBySide, 0, [this](HDC memory, int, int) {
        Gdiplus::Graphics g(memory);
        g.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
        MLockGuard lock(m_lock);
        for (const LightZone* zone : m_items) {
            // A zone without area is not drawn but keeps its index and still counts in
            // GetItemCount.
            if (zone->rect.IsRectEmpty()) continue;
            Gdiplus::SolidBrush brush{Gdiplus::Color(OpaqueArgb(zone->colour))};
            g.FillEllipse(&brush, static_cast<INT>(zone->rect.left), static_cast<INT>(zone->rect.top),
                          static_cast<INT>(zone->rect.Width()), static_cast<INT>(zone->rect.Height()));
        }
    });
}

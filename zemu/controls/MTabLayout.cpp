#include "MTabLayout.h"

#include "MLockGuard.h"

MTabLayout::MTabLayout(MObject* parent, UINT id, CRect rect, BOOL visible) : MPanel(parent, id, rect, visible)
{
    m_nImageCount = 1;
    m_bRunTimer = TRUE;
}

BOOL MTabLayout::OnCheckMouseResponse(UINT flags, CPoint pt)
{
    MLockGuard lock(m_csControl);
    for (MControl* c : m_controls)
        if (c && c->PtInRect(pt) && c->OnCheckMouseResponse(flags, pt)) return TRUE;
    return FALSE;
}

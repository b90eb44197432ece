/*
 * A panel that accepts the mouse only where a visited child under the point accepts it.
 */
#include "MTabLayout.h"


MTabLayout::MTabLayout(MObject* parent, UINT id, CRect rect, BOOL visible) : MPanel(parent, id, rect, visible)
{
    m_nImageCount = 1;
    m_bRunTimer = TRUE;
}

BOOL MTabLayout::OnCheckMouseResponse(UINT flags, CPoint pt)
{
    // The loop runs over a copy, so membership is confirmed before a child is used.
    for (MControl* c : Snapshot(m_controls, m_csControl))
        if (Contains(m_controls, m_csControl, c) && c->PtInRect(pt) && c->OnCheckMouseResponse(flags, pt))
            return TRUE;
    return FALSE;
}

#pragma once

// A page of a tab control: a transparent panel that takes the pointer only
// where one of its children does, and passes control timer ticks on to its
// children. The tab control shows the page of its selected tab and hides the
// others.

#include <windows.h>

#include "CRect.h"
#include "MPanel.h"
#include "ZemuExport.h"

class ZEMU_API MTabLayout : public MPanel
{
public:
    MTabLayout(MObject* parent, UINT id, CRect rect, BOOL visible);

    // 1 only where a visible child takes the point.
    BOOL OnCheckMouseResponse(UINT flags, CPoint pt) override;
};

#pragma once

// The colours of a mouse's lighting zones: each zone is a filled ellipse in
// its own rectangle, drawn opaque in the zone's colour. No input of its own.
//
// Threads: the worker thread sets zone colours (SetLightColor) while it
// streams light frames and the UI thread paints; the zones are kept under
// the control's lock. SetLightColor asks for no repaint: its caller does.

#include <windows.h>

#include <vector>

#include "CRect.h"
#include "MCriticalSection.h"
#include "MPanel.h"
#include "ZemuExport.h"

// One zone; owned by the control.
struct LightZone
{
    int id;          // stored only
    DWORD colour;    // red in the low byte
    CRect rect;      // the ellipse's box, relative to the control
};

class ZEMU_API MouseLight : public MPanel
{
public:
    MouseLight(MObject* parent, UINT id, CRect rect, int visible);
    ~MouseLight() override;

    void DrawControl(HDC& dc, CRect clip) override;
    // Stores the rectangle only.
    void SetControlRect(CRect rect) override;

    // A black zone; answers its index.
    int AddItem(int id, CRect rect);
    // Ignored for an index outside the zones.
    void SetLightColor(int index, DWORD colour);
    // 0 for an index outside the zones; the second value is not used.
    DWORD GetLightColor(int index, DWORD unused = 0);
    int GetItemCount();
    // Answers 1.
    int DeleteAllItems();

private:
    std::vector<LightZone*> m_items;
    MCriticalSection m_lock;
};

#pragma once

// The device bar of the main window: one row per configured device that is
// present, picked with a left press. Present entries (state 1) are listed
// first, in the order they were added, then the greyed ones (state 2);
// absent entries (state 0) are neither drawn nor hit. Rows are 38 pixels
// high, 43 apart, drawn with frame 0 (present) or frame 3 (greyed) of the
// control's image strip.
//
// Notification to the parent: 1 at a left press on a row, wParam the row's
// entry index, lParam 0.
//
// Threads: the worker thread calls SetDeviceState and GetCurDeviceType while
// the UI thread paints and routes input; the entries, their states and rows,
// the connected count and the current index are kept under the control's
// lock. A repaint request from the worker only marks and invalidates.

#include <windows.h>

#include <vector>

#include "CRect.h"
#include "CString.h"
#include "MControlFont.h"
#include "MCriticalSection.h"
#include "ZemuExport.h"

// One configured device; owned by the control.
struct DeviceItem
{
    CString name;
    int vendorId;
    int productId;
    int deviceType;
    int state;     // 0 absent, 1 present, 2 greyed
    bool greyed;   // as added
    CRect rect;    // the row, relative to the control; written by each paint
};

class ZEMU_API CDeviceCtrl : public MControlFont
{
public:
    CDeviceCtrl(MObject* parent, UINT id, CRect rect, int visible, int enabled);
    ~CDeviceCtrl() override;

    void DrawControl(HDC& dc, CRect clip) override;
    BOOL OnControlMouseMove(UINT flags, CPoint pt) override;
    // The hand over the hovered row of an enabled bar, else none of its own.
    BOOL OnControlSetCursor(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonDown(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonUp(UINT flags, CPoint pt) override;

    // A new entry in state 2 when greyed, else 0 (hidden until reported
    // present). No repaint.
    void AddDevice(CString name, int vendorId, int productId, int deviceType, bool greyed);
    // The first entry with both ids takes the state; a non-zero state makes
    // it the current entry. The connected count is recounted either way, and
    // the bar repaints when visible.
    void SetDeviceState(int vendorId, int productId, int state);
    // 0 with no current entry or nothing connected; else the current entry's
    // type, also when that entry itself has gone.
    int GetCurDeviceType();
    int GetConnectCount();
    int GetCurIndex();
    int GetHoverIndex() const { return m_nHover; }
    // Deletes every entry; count 0, hover and current -1; repaints when
    // visible.
    void ClearList();

private:
    // Deletes the entries; nothing connected, no current entry.
    void FreeEntries();
    // The row holding the point (window coordinates), -1 for none.
    int EntryAt(CPoint pt);
    // The hovered entry is present; and its last drawn row holds the point.
    bool HoveredEntryPresent();
    bool HoveredRowHolds(CPoint pt);

    std::vector<DeviceItem*> m_items;
    MCriticalSection m_lock;
    int m_nConnected;
    int m_nHover;
    int m_nCurrent;
    int m_nRowPitch;
};

#pragma once

// The call-outs of the mouse picture on the mouse key page: for each button a
// dot on the button, a horizontal leader line and a framed label with the
// button's name (frame 0 of the image strip normally, frame 1 highlighted).
// The selected and the hovered call-out are highlighted. The label is the
// call-out's hit area. Every coordinate is multiplied by the scale.
//
// Notifications to the parent: 1 at every left press inside the control,
// wParam the call-out under the pointer (-1 for none), which becomes the
// selection; 2 at a left release inside while a call-out is selected,
// wParam the call-out under the pointer, which becomes the selection.
// lParam 0.
//
// Threads: the worker thread may select a call-out (SetSelectItem) while the
// UI thread paints; the call-outs and the selection are kept under the
// control's lock.

#include <windows.h>

#include <vector>

#include "CRect.h"
#include "CString.h"
#include "MCriticalSection.h"
#include "MPanel.h"
#include "ZemuExport.h"

// One call-out; owned by the control.
struct MouseItem
{
    CString text;
    int keyValue;
    // 1: the dot at the first point, the label right of the second; any
    // other value: the dot at the second point, the label left of the first.
    int direction;
    CPoint first;    // control coordinates before scaling
    CPoint second;
    CRect label;     // relative to the control; written by each paint
};

class ZEMU_API MouseCtrl : public MPanel
{
public:
    MouseCtrl(MObject* parent, UINT id, CRect rect, int visible);
    ~MouseCtrl() override;

    void DrawControl(HDC& dc, CRect clip) override;
    // Stores the rectangle only.
    void SetControlRect(CRect rect) override;
    BOOL OnControlMouseMove(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonDown(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonUp(UINT flags, CPoint pt) override;

    // Answers the new call-out's index.
    int AddItem(CString text, int keyValue, int direction, CPoint first, CPoint second);
    // Clears the hover and the selection too; answers 1.
    int DeleteAllItems();
    int GetItemCount();
    int GetSelectItem();
    int GetHoverItem() const { return m_nHover; }
    // Any index is stored (-1 clears); repaints when it changed.
    void SetSelectItem(int index);
    // An empty text or 0 for an index outside the call-outs.
    CString GetItemText(int index);
    int GetItemKeyValue(int index);
    // Repaints only when the text changes.
    void SetItemText(int index, CString text);
    // Takes effect, hit areas included, at the next paint.
    void SetScaleValue(float scale) { m_fScale = scale; }

private:
    std::vector<MouseItem*> m_items;
    MCriticalSection m_lock;
    int m_nHover;
    int m_nSelect;
    float m_fScale;
};

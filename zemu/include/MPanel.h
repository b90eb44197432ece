#pragma once

// The container control: owns child controls, creates them by class name,
// passes its children's notifications up to its own parent (OnBaseMessage ->
// OnMessage -> parent's OnBaseMessage, so a derived panel handles what
// concerns it in OnMessage and hands the rest to the base), and scrolls its
// content with a vertical and a horizontal bar of its own (CScrollVertical id
// 1 and CScrollHorizontal id 2, members of the child list, 5 pixels thick).
//
// Children keep window client coordinates. While the content is larger than
// the panel and scrolling is on, the panel draws none of its children (the
// bars included): derived controls that scroll draw their visible content
// themselves, using the content offsets.

#include <windows.h>

#include "CRect.h"
#include "MControlFont.h"
#include "ZemuExport.h"

class CScrollVertical;
class CScrollHorizontal;

class ZEMU_API MPanel : public MControlFont
{
public:
    MPanel(MObject* parent, UINT id, CRect rect, BOOL visible);
    ~MPanel() override;

    LRESULT OnBaseMessage(UINT id, UINT code, WPARAM wParam, LPARAM lParam) override;
    // Marks the area of a child (and of the children drawn above it) for a
    // repaint and invalidates the panel.
    LRESULT OnControlUpdate(CRect rect, BOOL erase, MControl* child) override;
    void InitControl(PaintManager* manager) override;
    void DrawControl(HDC& dc, CRect clip) override;
    BOOL DrawSubControls(HDC& dc, CRect clip) override;
    // Moves a point into content coordinates; FALSE (point unchanged) while
    // scrolling is off or the content fits.
    BOOL OnMousePointChange(CPoint& pt) override;
    BOOL OnCheckMouseResponse(UINT flags, CPoint pt) override;
    // Offers the raw window message to each child; 1 when one took it.
    LRESULT OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    // Default: the parent's OnBaseMessage with the same values.
    LRESULT OnMessage(UINT id, UINT code, WPARAM wParam, LPARAM lParam) override;
    // Docks the bars to the right and bottom edges, measures the content
    // (the other children are not moved) and shows a bar only while the
    // content exceeds the panel along its axis.
    void SetControlRect(CRect rect) override;
    void SetControlVisible(BOOL visible) override;
    void SetControlWndVisible(BOOL visible) override;
    void SetControlEnabled(BOOL enabled) override;
    BOOL OnControlTimer() override;
    BOOL OnControlMouseMove(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonDown(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonUp(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonDblClk(UINT flags, CPoint pt) override;
    BOOL OnControlRButtonDown(UINT flags, CPoint pt) override;
    BOOL OnControlRButtonUp(UINT flags, CPoint pt) override;
    BOOL OnControlRButtonDblClk(UINT flags, CPoint pt) override;
    BOOL OnControlKeyDown(UINT key, UINT repeat, UINT modifiers) override;
    // One wheel notch: one row of the vertical bar.
    BOOL OnControlScroll(int notches, UINT direction, CPoint pt) override;

    // The panel's control factory. List 0 appends to the areas, 1 to the
    // controls, any other value to neither (the caller owns the control).
    // Children are attached at once only when the panel already has a paint
    // manager. Null for an empty or unknown class name.
    virtual MControl* CreateArea(const wchar_t* className, UINT id, CRect rect, const wchar_t* title,
                                 BOOL visible, BOOL enabled);
    virtual MControl* CreateControl(UINT list, MObject* parent, const wchar_t* className, UINT id, CRect rect,
                                    const wchar_t* title, BOOL visible, BOOL enabled);
    virtual MControl* CreateControl(const wchar_t* className, UINT id, CRect rect, const wchar_t* title,
                                    BOOL visible, BOOL enabled);
    virtual BOOL OnControlKeyUp(UINT key, UINT repeat, UINT modifiers);

    MControl* GetScrollVertical() const;
    MControl* GetScrollHorizontal() const;
    // Stored only; nothing is laid out or repainted.
    void SetVirtualHeight(int height) { m_nVirtualHeight = height; }
    void SetVirtualWidth(int width) { m_nVirtualWidth = width; }
    int GetVirtualHeight() const { return m_nVirtualHeight; }
    int GetVirtualWidth() const { return m_nVirtualWidth; }
    void SetEnableScroll(BOOL enable) { m_bEnableScroll = enable; }
    BOOL GetEnableScroll() const { return m_bEnableScroll; }

protected:
    // Content offsets from the bars: (content - panel) x position / maxRange.
    int VerticalOffset() const;
    int HorizontalOffset() const;

    BOOL m_bInitialised;
    int m_nVirtualHeight;
    int m_nVirtualWidth;
    CScrollVertical* m_pScrollV;
    CScrollHorizontal* m_pScrollH;
    int m_nScrollWidth;
    // The offset at which a derived list draws its items.
    int m_nOffsetY;
    BOOL m_bEnableScroll;
};

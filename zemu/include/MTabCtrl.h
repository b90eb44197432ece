#pragma once

// A strip of image tabs, laid out left to right (type 0) or top to bottom
// (type 1), each optionally with a page control that is shown while its tab is
// selected. A tab's image holds its looks side by side (normal, hover,
// selected); the strip is rendered once into a cached bitmap with every look
// and each paint copies the normal look, then the hovered and the selected
// tab. A change of selection can slide the old page out and the new one in
// (EnableAnimateChangeTab), ten steps 30 ms apart. Tab texts are not drawn;
// they are shown as the tab's tooltip.
//
// Notifications to the parent: code 2 with wParam the new index whenever the
// selection changes (by a click or SetSelectItem). Children's notifications
// pass on unchanged.
//
// Tab images come from the window's image cache, so the tab sets of one
// window decode a shared icon once; a control without a window owns its own.
// Pages belong to their parents' child lists (CreatePanel makes them
// children of the tab control).

#include <windows.h>

#include <vector>

#include "CRect.h"
#include "CString.h"
#include "MControlFont.h"
#include "ZemuExport.h"
#include "ZemuGdiplus.h"

enum TAB_TYPE
{
    TAB_HORIZONTAL = 0,
    TAB_VERTICAL = 1,
};

struct TabItemInfo
{
    int visible = 1;
    ImageRef image;                     // null when it did not load
    SkinImage* ownImage = nullptr;      // the tab's own; null: the window's image cache has it
    int frameWidth = 0;                 // image width / states
    int imageHeight = 0;
    int states = 3;
    CRect rect;                          // window client coordinates
    CString text;
    int id = 0;
    CRect buttonRect;                    // relative to the control
    int buttonState = 0;
    int tooltip = 0;
    MControl* page = nullptr;            // not owned; may be null
};

class ZEMU_API MTabCtrl : public MControlFont
{
public:
    MTabCtrl(MObject* parent, UINT id, CRect rect, BOOL visible, BOOL enabled);
    ~MTabCtrl() override;

    LRESULT OnBaseMessage(UINT id, UINT code, WPARAM wParam, LPARAM lParam) override;
    // A page's repaint request goes on to the parent.
    LRESULT OnControlUpdate(CRect rect, BOOL erase, MControl* child) override;
    void DrawControl(HDC& dc, CRect clip) override;
    // Slides the pages while a change of selection is animated.
    BOOL DrawSubControls(HDC& dc, CRect clip) override;
    // 0 only over the empty part of the strip.
    BOOL OnCheckMouseResponse(UINT flags, CPoint pt) override;
    // The parent's OnBaseMessage with the same values.
    LRESULT OnMessage(UINT id, UINT code, WPARAM wParam, LPARAM lParam) override;
    void SetControlRect(CRect rect) override;
    // Hiding hides every page; showing shows the selected tab's page only.
    void SetControlVisible(BOOL visible) override;
    void SetControlWndVisible(BOOL visible) override;
    // One step of the page slide.
    BOOL OnControlTimer() override;
    BOOL OnControlMouseMove(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonDown(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonUp(UINT flags, CPoint pt) override;
    // To the selected page, when the point lies in the selected tab.
    BOOL OnControlScroll(int notches, UINT direction, CPoint pt) override;
    // To the selected page.
    BOOL OnControlKeyDown(UINT key, UINT repeat, UINT modifiers) override;
    virtual BOOL OnControlKeyUp(UINT key, UINT repeat, UINT modifiers);

    // The image is a skin file; states -1 means 3. The tab is `width` wide,
    // else as wide as one image frame. Always 1.
    int InsertItem(int id, const wchar_t* text, const wchar_t* imageFile, MControl* page, int states, int width);
    void DeleteItem(int index);
    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    // Null (or 0) outside the tabs.
    TabItemInfo* GetItemInfo(int index);
    int GetItemID(int index);
    int GetItemVisible(int index);
    void SetItemVisible(int index, int visible);
    bool SetItemText(int index, const wchar_t* text);
    // Answers the selection before the call; the same index or one outside
    // the tabs changes nothing.
    int SetSelectItem(int index);
    int GetSelectItem() const { return m_nSelected; }
    int GetHoverItem() const { return m_nHovered; }

    void SetTabType(TAB_TYPE type) { m_eType = type; }
    TAB_TYPE GetTabType() const { return m_eType; }
    // The tab width (height for SetItemHeight): the preferred size, or the
    // fair share of the strip when a minimum is given and the share is
    // smaller, but never below the minimum.
    void SetItemWidth(int preferred, int minimum, int relayout);
    void SetItemHeight(int preferred, int minimum, int relayout);
    void SetTabCtrlWidth(int width) { m_nVTabWidth = width; }
    void SetTabCtrlHeight(int height) { m_nTabHeight = height; }
    int GetCtrlWidth() const { return m_nVTabWidth; }
    int GetCtrlHeight() const { return m_nTabHeight; }
    void SetLeftRightPading(int left, int right);
    void SetTopBottomPading(int top, int bottom);
    void RefreshItems();
    // Repainted at each step of the slide; empty: the pages' area.
    void SetUpdataRect(CRect rect) { m_rcUpdate = rect; }
    void EnableAnimateChangeTab(int enable) { m_bAnimate = enable; }
    bool IsSliding() const { return m_bRunning != FALSE; }
    int GetSlideOffset() const { return m_eType == TAB_HORIZONTAL ? m_nSlideX : m_nSlideY; }

    BOOL PtInTabButton(CPoint pt, int index);
    void SetTabTooltip(int index, const wchar_t* text);
    void ClearTabTooltip() {}
    // A new page, a child of the tab control; null for a class other than
    // "MTabLayout".
    MControl* CreatePanel(const wchar_t* className, UINT id, CRect rect);

private:
    // Lays the tabs out; the first layout after an insertion keeps hidden
    // tabs in line and packs vertical tabs without the gap.
    void Layout(bool inserting);
    void SyncPages();
    void Repaint(BOOL erase);
    bool InStrip(CPoint pt) const;
    int TabAt(CPoint pt) const;
    // The page slide's two pictures side by side.
    void DrawSlide(HDC& dc, CRect clip, MControl* from, MControl* to);
    void StopSlide();

    TAB_TYPE m_eType;
    std::vector<TabItemInfo> m_items;
    int m_nDefaultTabWidth;
    int m_nTabWidth;
    int m_nPreferredWidth;
    int m_nMinimumWidth;
    int m_nTabHeight;
    int m_nVTabHeight;
    int m_nPreferredHeight;
    int m_nMinimumHeight;
    int m_nVTabWidth;
    int m_nTooltipItem;
    int m_nHovered;
    int m_nSelected;
    int m_bAnimate;
    int m_nPrevious;
    int m_nStepDivisor;
    int m_nSlideX;
    int m_nSlideY;
    int m_nLeftPadding;
    int m_nRightPadding;
    int m_nTopPadding;
    int m_nBottomPadding;
    int m_nLastTooltip;
    CRect m_rcUpdate;
    int m_bTabPressed;
};

#pragma once

// The windowless control: a rectangle inside one top-level window that draws
// itself into the window's back buffer and receives the input that the
// window's PaintManager routes to it. Controls form a tree: each owns two
// child lists (areas, drawn first and taking no input, and controls, drawn
// after the control itself), each under its own re-entrant lock, because the
// multimedia-timer thread walks them for animation ticks while the UI thread
// paints and routes input.
//
// Lifetime: a control is owned by the list that holds it (its parent control,
// a panel or the window's PaintManager) and must not outlive the paint manager
// it is attached to. A control removed from a list while input is being
// routed is detached at once and deleted when the routing ends
// (PaintManager::RoutingScope), so no handler up the stack touches a deleted
// control.
//
// Walks that call out (input, ticks, focus) go over a copy of the list taken
// under its lock, with no lock held while the callee runs, and skip an entry
// that is no longer in the live list when its turn comes:
//     for (MControl* c : Snapshot(m_controls, m_csControl))
//         if (Contains(m_controls, m_csControl, c)) c->OnSomething();
// A handler may then remove or add controls, and the multimedia tick, which
// takes the child locks, never waits for a handler.

#include <windows.h>

#include <functional>
#include <new>
#include <vector>

#include "CRect.h"
#include "CString.h"
#include "MCriticalSection.h"
#include "MObject.h"
#include "ZemuExport.h"

class PaintManager;

// A layout record: a coordinate between a start and an end (PositionItem2Value).
struct KX_POSITION_ITEM
{
    int mode;
    int flag;
    float value;
};

class ZEMU_API MControl : public MObject
{
public:
    MControl(MObject* parent, UINT id, CRect rect, BOOL visible, BOOL enabled, BOOL response);
    ~MControl() override;
    MControl(const MControl&) = delete;
    MControl& operator=(const MControl&) = delete;
    // `delete` first detaches the control and its tree from the paint manager
    // (multimedia tick, control timers, hover, focus, caret), before any
    // destructor runs: no tick reaches a half-destroyed control.
    void operator delete(MControl* control, std::destroying_delete_t);

    const wchar_t* GetClassNameW() override;

    // Overridable behaviour, in the order of the class's table.
    virtual void InitControl(PaintManager* manager);
    virtual BOOL PtInRect(CPoint pt);
    virtual void DrawControl(HDC& dc, CRect clip) = 0;
    virtual BOOL DrawSubControls(HDC& dc, CRect clip);
    virtual BOOL IsDraw(CPoint pt);
    virtual void SetUpdate(BOOL update, DWORD colour);
    virtual BOOL SetControlFocus(BOOL focus);
    virtual void InitUI(CRect rect);
    virtual BOOL OnMousePointChange(CPoint& pt);
    virtual BOOL OnCheckMouseResponse(UINT flags, CPoint pt);
    virtual LRESULT OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnMessage(UINT id, UINT code, WPARAM wParam, LPARAM lParam);
    virtual void SetControlRect(CRect rect);
    virtual void SetControlVisible(BOOL visible);
    virtual void SetControlWndVisible(BOOL visible);
    virtual void SetControlEnabled(BOOL enabled);
    virtual BOOL OnControlTimer();
    virtual HBITMAP GetControlDropBitmap();
    virtual BOOL OnControlMouseMove(UINT flags, CPoint pt);
    virtual BOOL OnControlSetCursor(UINT flags, CPoint pt);
    virtual BOOL OnControlLButtonDown(UINT flags, CPoint pt);
    virtual BOOL OnControlLButtonUp(UINT flags, CPoint pt);
    virtual BOOL OnControlLButtonDblClk(UINT flags, CPoint pt);
    virtual BOOL OnControlScroll(int notches, UINT direction, CPoint pt);
    virtual BOOL OnControlRButtonDown(UINT flags, CPoint pt);
    virtual BOOL OnControlRButtonUp(UINT flags, CPoint pt);
    virtual BOOL OnControlRButtonDblClk(UINT flags, CPoint pt);
    virtual BOOL OnControlKeyDown(UINT key, UINT repeat, UINT modifiers);
    virtual void OnPositionChange();
    // Invalidates this control's rectangle in its window (the whole client
    // area for a layered window); the argument rectangle is not used.
    virtual void InvalidateRect(const RECT* rect, BOOL erase);

    // Geometry and state. Each change asks the parent to repaint.
    void SetRect(CRect rect);
    void SetRect(int x, int y, int width, int height);
    void SetVisible(BOOL visible);
    void SetVisible(BOOL visible, BOOL repaint);
    void SetEnabled(BOOL enabled);
    CRect GetRect() const { return m_rect; }
    BOOL IsVisible() const { return m_bVisible; }
    BOOL IsEnabled() const { return m_bEnabled; }
    UINT GetControlID() const { return m_nID; }
    MObject* GetParantObject() const { return m_pParent; }
    void SetParent(MObject* parent) { m_pParent = parent; }
    PaintManager* GetManager() const { return m_pManager; }
    std::vector<MControl*>& GetControls() { return m_controls; }
    // Stores the manager, then runs InitControl with it.
    void SetManager(PaintManager* manager);

    void SetDragDrop(BOOL drag) { m_bDragDrop = drag; }
    BOOL IsDragDrop() const { return m_bDragDrop; }
    void SetRresponse(BOOL response) { m_bResponse = response; }
    BOOL GetRresponse() const { return m_bResponse; }
    void SetTabStop(BOOL tabStop) { m_bTabStop = tabStop; }
    BOOL IsTabStop() const { return m_bTabStop; }
    BOOL GetDblClk() const { return m_bDblClk; }
    BOOL IsFocused() const { return m_bFocused; }
    // Setting it wakes the window's parked multimedia tick.
    void SetRunTimer(BOOL run);
    BOOL IsRunTimer() const { return m_bRunTimer; }
    BOOL GetUpdate() const { return m_bUpdate; }

    // TRUE when every parent up to the dialog (or another window) is visible.
    BOOL IsParentVisible();
    BOOL IsFocusControl();
    MControl* GetFocusControl(MControl* from);
    MControl* GetNextFocusableControl(MControl* from);
    MControl* GetPrevFocusableControl(MControl* from);

    // The tree.
    MControl* GetControl(UINT id);
    int RemoveControl(MControl* child);
    void RemoveAllControl();

    // Notifications and repainting.
    LRESULT SendMessageW(UINT code, WPARAM wParam, LPARAM lParam);
    void UpdateControl(BOOL erase, BOOL force);
    void UpdateControl(CRect rect, BOOL erase, BOOL force);
    void UpdateAControl(BOOL flag, BOOL force);
    void UpdateMemDC(HDC& dc, int width, int height);
    void UpdateAnimateDC(HDC& dc, int width, int height);
    void Draw(HDC& dc, CRect clip);

    // Input entry points, called by the paint manager and by parent controls.
    BOOL OnMouseMove(UINT flags, CPoint pt);
    BOOL OnLButtonDown(UINT flags, CPoint pt);
    BOOL OnLButtonUp(UINT flags, CPoint pt);
    BOOL OnLButtonDblClk(UINT flags, CPoint pt);
    BOOL OnRButtonDown(UINT flags, CPoint pt);
    BOOL OnRButtonUp(UINT flags, CPoint pt);
    BOOL OnRButtonDblClk(UINT flags, CPoint pt);
    BOOL OnScroll(int notches, UINT direction, CPoint pt);
    BOOL OnKeyDown(UINT key, UINT repeat, UINT modifiers);
    BOOL OnKeyUp(UINT key, UINT repeat, UINT modifiers);
    BOOL OnTimer();
    BOOL OnFocus(BOOL focus);
    HBITMAP GetDropBitmap();

    // Tooltip, cursor and timers.
    void SetTooltip(const wchar_t* text);
    void SetTooltip(CString text, CRect rect);
    void ClearTooltip();
    const wchar_t* GetTooltip() const { return m_strTooltip; }
    void SetTooltipCtrlID(int id);
    int GetTooltipCtrlID();
    // The control's cursor, shown while the pointer is over it (by the base
    // OnControlSetCursor, through PaintManager::SetPointerCursor): "arrow",
    // "wait", "cross", "sizewe", "sizens", "hand", "help"; other names leave
    // the cursor unchanged. Always 0. A control sets its cursor once (in its
    // constructor) and never calls SetCursor itself on a move.
    LRESULT SetCursorEx(const wchar_t* name);
    // A system cursor (IDC_ARROW, IDC_HAND, ...), loaded once for the process.
    static HCURSOR StockCursor(LPCWSTR id);
    BOOL AddMTimer();

protected:
    // The cached image as cells of the control's size, one per look, side by
    // side or stacked: a look change costs one block copy, a content change
    // (a repaint request with erase) one rendering of every cell.
    enum class Cells
    {
        SideBySide,   // cell i at x = i * width
        Stacked,      // cell i at y = i * height
    };
    // When the cached image is stale, makes it `count` cells of the control's
    // size, copies the back buffer under the control into each cell and calls
    // `render` with the cache's DC and the cell size. The cache is marked
    // current before `render` runs, so that a change another thread makes
    // meanwhile marks it stale again. False for an empty control (nothing to
    // draw, nothing to show).
    bool RenderCells(HDC& dc, int count, Cells layout, const std::function<void(HDC cells, int width, int height)>& render);
    // Copies cell `index` to the control's place in the back buffer.
    void ShowCell(HDC& dc, int index, Cells layout);
    // Both: render when stale, then show the cell.
    void DrawCells(HDC& dc, int count, Cells layout, int index,
                   const std::function<void(HDC cells, int width, int height)>& render);

    int PositionItem2Value(const KX_POSITION_ITEM& item, int start, int end);
    // A copy of one of the lists, taken under its lock, for a walk that calls
    // out; and whether an entry is still in the live list.
    static std::vector<MControl*> Snapshot(const std::vector<MControl*>& list, MCriticalSection& lock);
    static bool Contains(const std::vector<MControl*>& list, MCriticalSection& lock, const MControl* control);

    MObject* m_pParent;
    PaintManager* m_pManager;
    UINT m_nID;
    CRect m_rect;
    BOOL m_bVisible;
    BOOL m_bEnabled;
    BOOL m_bDragDrop;
    BOOL m_bResponse;
    BOOL m_bTabStop;
    BOOL m_bDblClk;
    BOOL m_bPressed;
    BOOL m_bFocused;
    UINT m_nHotKey;
    UINT m_nHotKeyModifier;
    BOOL m_bUpdate;
    BOOL m_bAnimate;
    BOOL m_bRunTimer;
    // An animation is in progress; kept by the timer-driven controls.
    BOOL m_bRunning;
    std::vector<MControl*> m_areas;
    std::vector<MControl*> m_controls;
    MCriticalSection m_csArea;
    MCriticalSection m_csControl;
    MControl* m_pActiveChild;
    // Cached image: valid while m_bUpdate is set.
    int m_nMemWidth;
    int m_nMemHeight;
    HDC m_hMemDC;
    HBITMAP m_hMemBitmap;
    HGDIOBJ m_hMemOldBitmap;
    // Animation image.
    int m_nAniWidth;
    int m_nAniHeight;
    HDC m_hAniDC;
    HBITMAP m_hAniBitmap;
    HGDIOBJ m_hAniOldBitmap;
    CString m_strTooltip;
    HCURSOR m_hCursor;

private:
    friend class PaintManager;

    using PointHandler = BOOL (MControl::*)(UINT, CPoint);
    // The entry points and own handlers of one mouse button.
    struct ButtonRoutes
    {
        PointHandler down, up, dblClk;
        PointHandler ownDown, ownUp, ownDblClk;
    };
    static const ButtonRoutes kLeftButton;
    static const ButtonRoutes kRightButton;

    // The point a child receives: a panel's own scroll bars (ids 1 and 2) get
    // the incoming point, every other child the moved one.
    static CPoint ChildPoint(const MControl* child, CPoint incoming, CPoint moved);
    // The incoming point as this control sees it; false when it takes no
    // pointer input.
    bool TakesPointer(CPoint pt, CPoint& moved);
    // Press, release and double click of one button, shared by both.
    BOOL RoutePress(UINT flags, CPoint pt, const ButtonRoutes& button);
    BOOL RouteRelease(UINT flags, CPoint pt, const ButtonRoutes& button);
    BOOL RouteDblClk(UINT flags, CPoint pt, const ButtonRoutes& button);
    // A list's entries by their own id, each followed by its tree.
    static MControl* FindById(const std::vector<MControl*>& list, UINT id);
    // Hands the children taken out of a list to the manager, which detaches
    // and deletes them (at the end of the routing in progress). Runs with no
    // list lock held.
    void DeleteChildren(std::vector<MControl*>& children);
};

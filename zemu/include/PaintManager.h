#pragma once

// One per top-level window of the library, held by value by the window object.
// It owns the window's root controls (areas, drawn first and taking no input,
// and controls), paints them through a 32-bit back buffer that it keeps from
// one WM_PAINT to the next (layered windows too), turns the controls' repaint
// requests into invalidation, routes mouse and keyboard input to them, keeps
// hover, focus, capture and Tab order, the tooltip and the balloon tip, the
// window's control timers and multimedia tick, the rich edits' caret, a
// status overlay, the private fonts and a cache of skin images.
//
// Threads: everything runs on the window's UI thread except the multimedia
// tick (OnMTimer), which runs the registered controls' OnTimer on the timer
// thread. A repaint request arriving from that thread (at the paint manager or
// at a panel) is queued and handled on the UI thread before the next paint
// (DeferUpdate), so the tick never walks a list that the UI thread changes.

#include <windows.h>

#include <map>
#include <memory>
#include <vector>

#include "CRect.h"
#include "CIDropTarget.h"
#include "CString.h"
#include "MCriticalSection.h"
#include "MShadow.h"
#include "QovTimer.h"
#include "SkinImage.h"
#include "ZemuExport.h"
#include "ZemuGdiplus.h"

class BackBuffer;
class MControl;
class MControlFont;
class MRichEdit;
class MWindow;
class MObject;

// How the background image is drawn.
enum enumBackMode
{
    BACKMODE_IMAGE = 0,   // once at (0, 0) at its own size
    BACKMODE_FRAME = 1,   // stretched over the client area as a nine-grid
    BACKMODE_NONE = 2,    // no image
};

// Level of a status message; it does not change the drawing.
enum MsgLevel
{
    MSG_INFO = 0,
    MSG_WARNING = 1,
    MSG_ERROR = 2,
};

// Balloon tip kind (4: no automatic hiding) and placement (1 right of the
// point, 2 left, 3 below, 4 above, 5 right from just above).
typedef int AIRBLADDER_TYPE;
typedef int AIRBLADDER_MODE;

// One cached skin image; the image belongs to the cache, and is decoded
// when a control first draws it (or asks for more than its size).
struct ImgResInfo
{
    std::unique_ptr<SkinImage> pImage;
    int nFrameWidth;   // image width / frame count
    int nHeight;
    int nFrameCount;   // as first requested
    CString strFile;   // empty for resources
    UINT nResID;       // 0 for files
};

class ZEMU_API PaintManager : public QovTimer, public CIDropTarget
{
public:
    PaintManager();
    ~PaintManager() override;
    PaintManager(const PaintManager&) = delete;
    PaintManager& operator=(const PaintManager&) = delete;

    // ---- binding and teardown ----
    // Binds to a created window: paint DC, drop target, private fonts, scroll
    // image ids. A null or dead window leaves the paint manager unbound.
    void Init(HWND hwnd, MWindow* dialog);
    // Frees what belongs to the bound window: stops the multimedia tick
    // (waiting for a tick in flight) before any control is deleted.
    void DestroyData();
    void OnDestroyMessage(HWND hwnd);

    // ---- window access ----
    HWND GetPaintWnd() const { return m_hWnd; }
    HWND GetToolTipWnd() const { return m_hWnd; }
    HDC GetPaintDC() const { return m_hPaintDC; }
    MWindow* GetMDialog() const { return m_pDialog; }
    void GetClientRect(CRect& rect);
    void GetWindowRect(CRect& rect);
    void GetClientSize(int& width, int& height);
    // Both deliver synchronously; 0 without a live window.
    LRESULT SendMessageW(UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT PostMessageW(UINT msg, WPARAM wParam, LPARAM lParam);

    // ---- root control lists ----
    // Root controls first by their own id, then through their trees; then
    // the areas.
    MControl* GetControl(UINT id);
    void RemoveControl(MControl* control);
    void ClearAreaControls();
    void ClearControls();
    void ClearAllControls();
    // A copy of the root control list, taken under its lock. The lists change
    // only through the operations of the paint manager.
    std::vector<MControl*> GetControls();
    // Takes a control made by hand into the areas (list 0) or the controls
    // (list 1), attaching it to this paint manager when it is not yet; the
    // paint manager owns it from then on. Answers the control.
    MControl* AddControl(UINT list, MControl* control);
    // The window's control factory. List 0 appends to the areas, 1 to the
    // controls, any other value to neither (the caller owns the control).
    MControl* CreateControl(UINT list, MObject* parent, const wchar_t* className, UINT id, CRect rect,
                            const wchar_t* title, BOOL visible, BOOL enabled);
    MControl* CreateControl(MObject* parent, const wchar_t* className, UINT id, CRect rect,
                            const wchar_t* title, BOOL visible, BOOL enabled);
    MControl* CreateArea(MObject* parent, const wchar_t* className, UINT id, CRect rect, const wchar_t* title,
                         BOOL visible, BOOL enabled);
    // Forgets every reference to a control (and, with `subtree`, to its
    // descendants) that is about to be deleted: hover, focus, caret owner,
    // control timers, the multimedia-tick list and pending repaints. Taking
    // the control off the tick list waits for a tick in flight.
    void DetachControl(MControl* control, bool subtree);
    // A control taken out of its list: detached with its tree at once, and
    // deleted now, or when the routing in progress on the UI thread ends.
    void Retire(MControl* control);

    // Held by every entry point that routes input or timer ticks on the UI
    // thread (the window's messages, the controls' own entry points): while
    // one is held, removed controls wait for its end to be deleted. Off the
    // UI thread it does nothing (the tick never changes the lists).
    class RoutingScope
    {
    public:
        explicit RoutingScope(PaintManager* manager) : m_manager(manager && manager->EnterRouting() ? manager : nullptr)
        {
        }
        ~RoutingScope()
        {
            if (m_manager) m_manager->LeaveRouting();
        }
        RoutingScope(const RoutingScope&) = delete;
        RoutingScope& operator=(const RoutingScope&) = delete;

    private:
        PaintManager* m_manager;
    };
    // The two ends of a RoutingScope; EnterRouting answers false off the UI
    // thread.
    bool EnterRouting();
    void LeaveRouting();

    // ---- invalidation ----
    LRESULT OnControlUpdate(CRect rect, BOOL erase, MControl* control);
    // For a repaint request that reaches a parent (a panel, a composite
    // control, the paint manager itself for a null parent) off the UI
    // thread, from the multimedia tick: queues it, invalidates `shown` (where
    // it will show in the window) so that a paint comes, and hands it to the
    // parent's OnControlUpdate on the UI thread before that paint. Answers
    // false on the UI thread, where the parent handles it at once:
    //     if (m_pManager && m_pManager->DeferUpdate(this, rect, erase, child, m_rect)) return 0;
    bool DeferUpdate(MObject* parent, CRect rect, BOOL erase, MControl* child, CRect shown);
    void InvalidateRect(CRect rect, BOOL erase);
    void Invalidate();

    // ---- background and frame ----
    BOOL LoadBKImage(CString file);
    BOOL LoadBKImage(UINT id, CString type);
    void SetBackMode(enumBackMode mode, int value);
    void SetBackColor(COLORREF background, COLORREF border);
    void SetLayeredWindow(BOOL layered) { m_bLayered = layered; }
    BOOL IsLayered() const { return m_bLayered; }
    void SetCaptionRect(CRect rect) { m_rcCaption = rect; }
    void GetCaptionRect(CRect& rect) const { rect = m_rcCaption; }
    void SetWindowMaxSize(int width, int height);
    void SetWindowMixSize(int width, int height);
    void GetWindowMinSize(int& width, int& height) const;
    void GetWindowManSize(int& width, int& height) const;
    void SetScrollResID(UINT vertical, UINT horizontal);
    UINT GetScrollVID() const { return m_nScrollVID; }
    UINT GetScrollHID() const { return m_nScrollHID; }
    COLORREF GetDefaultEnabledColor() const { return m_clrDefaultEnabled; }
    void SetDefaultEnabledColor(COLORREF colour) { m_clrDefaultEnabled = colour; }

    // ---- shadow (the embedded MShadow; a shown shadow is redrawn at once) ----
    void CreateShadow(BOOL show, bool flag);
    BOOL SetSize(int size);
    BOOL SetSharpness(UINT sharpness);
    BOOL SetDarkness(UINT darkness);
    BOOL SetPosition(int x, int y);
    BOOL SetShadowColor(COLORREF colour);
    // The frame is taken only when none of its four values is negative.
    void SetShadowImage(const wchar_t* file, CRect frame);
    void SetShadowImage(UINT id, CRect frame);
    void SetShadowShow(BOOL show);
    void DisableShadow(BOOL disable);

    // ---- bitmaps of controls ----
    // A 32-bit DIB section of a part of a control (`part` relative to the
    // control's top-left corner); the caller owns it. Null on failure.
    HBITMAP GetDropBitmap(MControl* control, const CRect& part, DWORD colour);

    // ---- painting ----
    // WM_PAINT: TRUE when painted (also for a minimised window), FALSE when
    // there was nothing to update. The back buffer is kept between paints;
    // a paint refreshes, from the background rendered once per client size
    // and look, each disjoint box of the update region (grown to the whole
    // rectangle of every control with a stale cache in it, which reads the
    // buffer under itself), draws the controls there and copies the boxes to
    // the screen (a layered window's update names those boxes as the part
    // that changed). It then pauses for what is left of 15 ms, which caps the
    // frame rate of animations; the pause answers messages sent from other
    // threads, so that their senders wait for the paint's work only.
    BOOL OnPaint();
    // The milliseconds the last paint spent, without that pause.
    double GetLastPaintWork() const { return m_dLastPaintWork; }

    // ---- input (window messages) ----
    // Every message of the window, after the window's own handlers. Non-zero:
    // the message's result; 0: pass it to the default procedure.
    LRESULT OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam);
    // Tab focus cycling and tooltip relay; TRUE means consumed.
    BOOL PreTranslateMessage(MSG* msg);
    void SetFocusControl(MControl* control);
    MControl* GetFocusControl() const { return m_pFocus; }
    MControl* GetHoverControl() const { return m_pHover; }
    MControl* GetNextFocusableControl();
    MControl* GetPrevFocusableControl();
    HWND SetCapture();
    BOOL ReleaseCapture();
    BOOL IsCaptured() const { return m_bCaptured; }
    void EnableWndDrag(BOOL drag) { m_bWndDrag = drag; }
    // 0 none, 16 Shift, 17 Ctrl (also Ctrl+Shift), 18 Alt, 19 Ctrl+Alt.
    static UINT GetModifierCode();
    // The cursor of the control under the pointer. While a mouse move is
    // routed, each control under the pointer with a cursor asks for it here
    // (MControl::OnControlSetCursor); the last request, the deepest
    // control's, is shown when the move has been routed, the arrow when none
    // came. The system is called only when the cursor shown changes. Outside
    // a move the cursor is shown at once.
    void SetPointerCursor(HCURSOR cursor);

    // ---- drop target ----
    // A dropped picture is handed to the window with STM_SETIMAGE, after a
    // left-button release that ends a pending press.
    bool OnDrop(FORMATETC* format, STGMEDIUM& medium, DWORD* effect) override;

    // ---- tooltip and balloon tip ----
    void SetTooltip(const wchar_t* text, CRect rect);
    void ClearTooltip();
    int GetTooltipCtrlID() const { return m_nTooltipOwner; }
    void SetTooltipCtrlID(int id) { m_nTooltipOwner = id; }
    BOOL SetAirBladderMsg(const wchar_t* text, POINT point, AIRBLADDER_TYPE type, AIRBLADDER_MODE mode);
    BOOL ShowAirBladder(BOOL show, int ownerId);
    MWindow* GetAirBladder() const { return m_pAirBladder; }

    // ---- control timers (Win32 timers of the window) ----
    BOOL SetTimer(MControl* control, UINT key, UINT elapse);
    BOOL KillTimer(MControl* control, UINT key);
    void KillTimer(MControl* control);
    void ClearTimers();

    // ---- multimedia tick ----
    // The timer runs only while a listed control has its run-timer flag set;
    // a tick that finds none parks it until ResumeMTimer (called by
    // AddMTimer and MControl::SetRunTimer) finds one again.
    void SetMTimer(UINT period);
    void KillMTimer(UINT id);
    void KillMTimer();
    UINT GetMTimerID();
    void ResumeMTimer();
    BOOL AddMTimer(MControl* control);
    BOOL DeleteKXTimer(MControl* control);
    void OnMTimer(UINT id) override;
    using QovTimer::OnMTimer;

    // ---- caret of the rich edits ----
    BOOL CreateCaret(HBITMAP bitmap, int width, int height);
    // The owner is a rich edit, taken also as the control it is, so that the
    // caret can follow its focus and text colour.
    template <class RichEdit>
    BOOL SetCaretPos(RichEdit* owner, int x, int y)
    {
        return SetCaretPosOf(owner, owner, x, y);
    }
    BOOL SetCaretPosOf(MRichEdit* owner, MControlFont* control, int x, int y);
    BOOL ShowCaret(BOOL show);
    MRichEdit* GetCurrentCaretObject() const { return m_pCaretOwner; }
    void DrawCaret(HDC dc, const CRect& clip);

    // ---- status overlay ----
    void SetMessage(CString text, CRect rect, MsgLevel level);
    void SetProgress(int percent, CString text, CRect rect);
    int GetStatusOpacity() const { return m_nStatusAlpha; }
    int GetProgressShown() const { return m_nProgressShown; }
    CRect GetStatusRect() const { return m_rcStatus; }

    // ---- private fonts ----
    // A font file or resource is loaded once per process and stays loaded;
    // the manager keeps its own family of it until ClearTempFont.
    Gdiplus::FontFamily* AddTempFont(const wchar_t* family, const wchar_t* file);
    Gdiplus::FontFamily* AddTempFont(const wchar_t* family, UINT id);
    void AddGDITempFont(UINT id);
    // The family of the library font (Manager::GetFontName); the argument is
    // not used, so every control draws with the one library family.
    Gdiplus::FontFamily* FindTempFont(const wchar_t* name);
    void ClearTempFont();

    // ---- image cache ----
    // Cached by the name exactly as given; read from the skin folder, and
    // decoded on first use. Null when the file is missing or is no whole
    // image file. Entries live until ClearImgResInfo (the window's end).
    ImgResInfo* AddImgResInfo(const wchar_t* file, int count);
    // From the program's module when programResources is non-zero, else from
    // the library's own module; keyed by id.
    ImgResInfo* AddImgResInfo(UINT id, CString type, int count, BOOL programResources);
    void ClearImgResInfo();

    // The library's own module (its resources: scroll images, font).
    static HINSTANCE GetLibraryModule();

protected:
    // Message handlers of the dispatch.
    BOOL OnMouseMove(UINT flags, CPoint pt);
    void RouteMouseMove(UINT flags, CPoint pt);
    void ShowCursorOnce(HCURSOR cursor);
    BOOL OnMouseLeave();
    BOOL OnLButtonDown(UINT flags, CPoint pt);
    BOOL OnLButtonUp(UINT flags, CPoint pt);
    BOOL OnLButtonDblClk(UINT flags, CPoint pt);
    BOOL OnRButtonDown(UINT flags, CPoint pt);
    BOOL OnRButtonUp(UINT flags, CPoint pt);
    BOOL OnRButtonDblClk(UINT flags, CPoint pt);
    BOOL OnMouseWheel(UINT flags, short delta, CPoint screenPt);
    BOOL OnKeyDown(UINT key, LPARAM lParam);
    BOOL OnNcActivate(BOOL active);
    void OnTimer(UINT id);
    BOOL OnGetMinMaxInfo(MINMAXINFO* info);
    // Handlers present for derived windows; the dispatch does not call them.
    BOOL OnCreate();
    BOOL OnSize();
    BOOL OnMouseHover();
    BOOL OnNcHitTest();
    BOOL OnNcCalcSize();
    BOOL OnWindowPosChanging();
    BOOL OnWindowPosChanged(WINDOWPOS* pos);
    BOOL OnNcPaint();
    BOOL OnDestroy();
    BOOL PostNcDestroy();

    // Drop target and drag source.
    BOOL InitDragDrop();
    void StartDrag();
    // Hands a bitmap to the window (STM_SETIMAGE), deleting the image it
    // answers; true when the window keeps it, and so owns it.
    bool HandBitmapToWindow(HBITMAP bitmap);
    // The picture a drag starts with, owned by the paint manager.
    void SetDragBitmap(HBITMAP bitmap);

    // Status overlay, on the back buffer.
    void DrawStatus(HDC dc);
    // The window's background (the image by the back mode, or the framed
    // colour) into a picture of the client size.
    void RenderBackground(HDC dc, int width, int height);

private:
    struct TimerRecord
    {
        HWND hWnd;
        UINT nKey;
        UINT nWin32ID;
        int nStopped;
        MControl* pControl;
    };
    // A repaint request that came off the UI thread; a null parent is the
    // paint manager itself.
    struct PendingUpdate
    {
        MObject* pParent;
        CRect rect;
        BOOL bErase;
        MControl* pControl;
    };

    bool IsLive() const;
    bool OnUIThread() const;
    // Whether the control is still one of the root controls.
    bool IsRoot(const MControl* control);
    // The walk of a repaint request over the lists, UI thread only.
    void UpdateOverlapping(CRect rect, MControl* control);
    void RunPendingUpdates();
    // The boxes a paint refreshes: the update region's rectangles, each
    // stale control they touch whole, merged until they are disjoint.
    std::vector<CRect> PaintBoxes(HRGN update, const CRect& client);
    // Shows the back buffer's boxes: a layered window's update, or copies.
    void ShowBoxes(const std::vector<CRect>& boxes, const CRect& client);
    // Adds the rectangle of every visible control of the tree with a stale
    // cache that touches a box without lying inside it; true when one did.
    bool AddStaleControls(const std::vector<MControl*>& list, std::vector<CRect>& boxes);
    void PaintBox(const CRect& box);
    void ForgetTree(MControl* control, bool subtree);
    UINT NextTimerID();
    bool HasRunningTimer(const MControl* control, UINT id);
    void StartMTimer(UINT period);
    bool HasTickingControl();
    void ShowTooltipText(const wchar_t* text);
    HBITMAP GenerateBitmap(MControl* control, const CRect& rect, DWORD colour);
    static void DeleteControls(std::vector<MControl*>& list, PaintManager* manager);
    // Empties a root list under its lock, then deletes what it held.
    void ClearList(std::vector<MControl*>& list, MCriticalSection& lock);
    BOOL TakeBkImage(Gdiplus::Image* image);
    // Steps shared by the mouse handlers: the hover control a press lands on
    // (a focus elsewhere dropped first), the capture taken for it and let go,
    // and a release or double click handed to the hover control.
    MControl* PressedHover(UINT flags, CPoint pt);
    bool CaptureFor(MControl* pressed, UINT flags, CPoint pt);
    void EndCapture();
    BOOL ForwardToHover(UINT flags, CPoint pt, BOOL (MControl::*handler)(UINT, CPoint));
    void StopCaretBlink();
    bool StartWin32Timer(UINT id, UINT elapse);
    // Keeps a family under the name, replacing what was kept before.
    Gdiplus::FontFamily* KeepFamily(const wchar_t* name, Gdiplus::FontFamily* family);

    MWindow* m_pDialog;
    BOOL m_bInit;
    HWND m_hWnd;
    HDC m_hPaintDC;
    DWORD m_dwUIThread;
    COLORREF m_clrBack;
    COLORREF m_clrBorder;
    CRect m_rcCaption;
    int m_nMaxWidth;
    int m_nMaxHeight;
    int m_nMinWidth;
    int m_nMinHeight;
    POINT m_ptLastDrag;
    BOOL m_bDragArmed;
    HBITMAP m_hDragBitmap;
    BOOL m_bLayered;
    Gdiplus::Image* m_pBkImage;
    int m_nBkWidth;
    int m_nBkHeight;
    MShadow m_shadow;
    // Status overlay.
    CString m_strStatus;
    int m_nStatusAlpha;
    int m_nProgressShown;
    int m_nProgressTarget;
    CString m_strStatusFont;
    CRect m_rcStatus;
    // Timers. The multimedia ones are guarded by m_csMTimer: the period asked
    // for (0 once killed), the last timer started and whether it runs.
    UINT m_nMTimerID;
    UINT m_nMTimerPeriod;
    BOOL m_bMTimerRunning;
    UINT m_nTimerCounter;
    // Input state.
    BOOL m_bTracking;
    BOOL m_bLeftPressed;
    BOOL m_bCaptured;
    BOOL m_bWndDrag;
    UINT m_nScrollVID;
    UINT m_nScrollHID;
    COLORREF m_clrDefaultEnabled;
    MControl* m_pHover;
    MControl* m_pFocus;
    int m_nTooltipOwner;
    HWND m_hTooltip;
    MWindow* m_pAirBladder;
    int m_nAirBladderOwner;
    std::vector<MControl*> m_areas;
    std::vector<MControl*> m_controls;
    std::vector<MControl*> m_mtimerControls;
    MCriticalSection m_csArea;
    MCriticalSection m_csControl;
    MCriticalSection m_csMTimer;
    MCriticalSection m_csImage;
    MCriticalSection m_csTimer;
    MCriticalSection m_csFont;
    MCriticalSection m_csPending;
    int m_nBackMode;
    int m_nBackValue;
    BOOL m_bDropRegistered;
    BOOL m_bInPosChanged;
    // Caret.
    CRect m_rcCaret;
    BOOL m_bCaretPhase;
    BOOL m_bCaretShown;
    MRichEdit* m_pCaretOwner;
    MControlFont* m_pCaretControl;
    // Caches.
    std::map<CString, ImgResInfo*> m_imgFiles;
    std::map<UINT, ImgResInfo*> m_imgProgram;
    std::map<UINT, ImgResInfo*> m_imgLibrary;
    std::vector<TimerRecord> m_timers;
    // The families this manager draws with: its own copies, of installed
    // fonts or of the process's private fonts.
    std::map<CString, Gdiplus::FontFamily*> m_fonts;
    // Repaint requests made on the multimedia-timer thread.
    std::vector<PendingUpdate> m_pending;
    // Routing in progress on the UI thread, and the controls removed during
    // it, deleted when it ends.
    int m_nRouting;
    std::vector<MControl*> m_retired;
    // The back buffer and the background it is refreshed from; the version
    // of the background's look, raised by each change of it.
    std::unique_ptr<BackBuffer> m_pBack;
    // The cursor shown (null: not known), and the one asked for during the
    // mouse move being routed.
    HCURSOR m_hShownCursor;
    HCURSOR m_hWantedCursor;
    BOOL m_bRoutingMove;
    unsigned m_nLookVersion;
    double m_dLastPaintWork;
    // The next layered update shows the whole buffer: after a show or a size
    // change the system may hold no picture of the window.
    BOOL m_bShowWhole;
};

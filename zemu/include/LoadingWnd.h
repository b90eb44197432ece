#pragma once

// A layered "loading" popup: a skin background (or a light fill), a logo, an
// animated GIF advancing every 36 ms and a close button that posts message
// 1524 to the owner window when clicked. Message 0x442 does not close it.

#include <windows.h>

#include "CRect.h"
#include "CString.h"
#include "MWindow.h"
#include "PaintManager.h"
#include "ZemuExport.h"
#include "ZemuGdiplus.h"

class ZEMU_API LoadingWnd : public MWindow
{
public:
    // What a click on the close button posts to the owner.
    static const UINT kCloseClicked = 1524;
    static const int kAnimateSlots = 19;

    LoadingWnd();
    ~LoadingWnd() override;

    LRESULT OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    // Starts the animation timer and loads the close button.
    BOOL OnInitDialog() override;

    // Handlers of the dispatch (those not told here answer 0).
    virtual LRESULT OnUserCloseWindow(WPARAM wParam, LPARAM lParam);   // 1, posts nothing
    virtual void CloseWindow();                                          // nothing
    virtual int OnCreate(CREATESTRUCTW* create);
    virtual int OnSize(UINT type, int cx, int cy);
    virtual int OnMouseMove(UINT flags, CPoint pt);
    virtual int OnMouseLeave(UINT flags, LPARAM lParam);
    virtual int OnMouseHover(UINT flags, LPARAM lParam);
    virtual int OnMouseWheel(UINT flags, short delta, CPoint pt);
    virtual int OnLButtonDown(UINT flags, CPoint pt);
    virtual int OnLButtonUp(UINT flags, CPoint pt);
    virtual int OnLButtonDblClk(UINT flags, CPoint pt);
    virtual int OnRButtonDown(UINT flags, CPoint pt);
    virtual int OnRButtonUp(UINT flags, CPoint pt);
    virtual int OnRButtonDblClk(UINT flags, CPoint pt);
    virtual int OnKeyDown(UINT key, UINT repeat, UINT flags);
    virtual int OnNcHitTest(CPoint pt);
    virtual int OnGetMinMaxInfo(MINMAXINFO* info);
    virtual int OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params);
    virtual int OnNcActivate(BOOL active);          // 1
    virtual int OnSetFocus(MWindow* previous);      // 1
    virtual int OnKillFocus(MWindow* next);
    virtual int OnWindowPosChanging(WINDOWPOS* pos);
    virtual int OnWindowPosChanged(WINDOWPOS* pos);  // 1
    virtual int OnPaint();
    virtual void OnTimer(UINT id);
    virtual int OnNcPaint();
    virtual int OnClose();                           // 1
    virtual int PostNcDestroy();
    virtual int OnDestroy();

    // Loads "loading\loading.gif" and "logo\logo_loading.png" from the skin
    // folder and creates the window over `rect` (screen coordinates), owned
    // by `parent`.
    HWND CreateDlg(HWND parent, CRect rect);
    BOOL LoadBKImage(CString file);
    BOOL LoadBKImage(UINT id, CString type);
    void SetBackMode(enumBackMode mode, int value);
    // Keeps the GIF when it has a time dimension; answers FALSE in any case.
    BOOL LoadGifImage(CString file);
    // One of the single-image slots 0 to 18, kept but not drawn.
    BOOL LoadAnimateImage(CString file, int slot);

    static const UINT kAnimateTimer = 100;

private:
    void Draw();
    void SetCloseState(int state);
    void StopAnimation() { m_bAnimating = FALSE; }

    Gdiplus::Image* m_pBack;
    int m_nBackWidth;
    int m_nBackHeight;
    int m_nBackMode;
    int m_nBackValue;
    Gdiplus::Image* m_pLogo;
    Gdiplus::Image* m_pGif;
    UINT m_nGifFrames;
    UINT m_nGifFrame;
    BOOL m_bAnimating;
    UINT m_nTicks;
    Gdiplus::Image* m_pClose;
    int m_nCloseWidth;
    int m_nCloseHeight;
    CRect m_rcClose;
    int m_nCloseState;
    BOOL m_bTracking;
    Gdiplus::Image* m_pAnimate[kAnimateSlots];
};

#pragma once

// A layered "loading" popup: a skin background (or a light fill), a logo, an
// animated GIF advancing every 36 ms and a close button that posts message
// 1524 to the owner window when clicked. Message 0x442 does not close it.

#include <windows.h>

#include "CRect.h"
#include "CString.h"
#include "MLayeredWindow.h"
#include "ZemuExport.h"
#include "ZemuGdiplus.h"

class ZEMU_API LoadingWnd : public MLayeredWindow
{
public:
    // What a click on the close button posts to the owner.
    static const UINT kCloseClicked = 1524;
    static const int kAnimateSlots = 19;

    LoadingWnd();
    ~LoadingWnd() override;

    // Starts the animation timer and loads the close button.
    BOOL OnInitDialog() override;

    // Handlers that differ from the layered popup's.
    LRESULT OnUserCloseWindow(WPARAM wParam, LPARAM lParam) override;   // 1, posts nothing
    void CloseWindow() override;                                          // nothing
    int OnSize(UINT type, int cx, int cy) override;
    int OnMouseMove(UINT flags, CPoint pt) override;
    int OnMouseLeave(UINT flags, LPARAM lParam) override;
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnLButtonUp(UINT flags, CPoint pt) override;
    int OnPaint() override;
    void OnTimer(UINT id) override;
    int OnClose() override;                           // 1
    int PostNcDestroy() override;
    int OnDestroy() override;

    // Loads "loading\loading.gif" and "logo\logo_loading.png" from the skin
    // folder and creates the window over `rect` (screen coordinates), owned
    // by `parent`.
    HWND CreateDlg(HWND parent, CRect rect);
    // Keeps the GIF when it has a time dimension; answers FALSE in any case.
    BOOL LoadGifImage(CString file);
    // One of the single-image slots 0 to 18, kept but not drawn.
    BOOL LoadAnimateImage(CString file, int slot);

    static const UINT kAnimateTimer = 100;

private:
    void Draw();
    void SetCloseState(int state);
    void StopAnimation() { m_bAnimating = FALSE; }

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

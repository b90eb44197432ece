#pragma once

// Soft drop shadow of a top-level window: a layered, click-through window
// kept right behind its parent that follows it as it moves, resizes, hides
// and shows. The picture is computed from the parent's shape (size, blur
// sharpness, darkness, offset, colour) or drawn from a skin image stretched
// around the parent by nine-slice corners. UI thread only.

#include <windows.h>

#include "CString.h"
#include "ZemuExport.h"
#include "ZemuGdiplus.h"

class PaintManager;

class ZEMU_API MShadow
{
public:
    MShadow();
    // Frees the image. A parent window that is still alive gets its own
    // window procedure back and loses its shadow window.
    virtual ~MShadow();

    // Registers the window class "ShadowWnd" once; FALSE when it was done
    // before and force is false.
    static BOOL Initialize(HINSTANCE hInstance, bool force);

    // Creates the shadow for the paint manager's window and follows that
    // window from then on; nothing unless the shadow is wanted (ShowShadow).
    void Create(PaintManager* pm);

    void ShowShadow(BOOL show) { m_nShow = show; }
    BOOL IsShowShadow() const { return m_nShow; }
    void DisableShadow(BOOL disable);
    BOOL IsDisableShadow() const { return m_nDisabled; }

    // Each setter answers FALSE outside its limits and changes nothing;
    // otherwise it stores the value and redraws a shown shadow at once.
    BOOL SetSize(int size);             // -35..35
    BOOL SetSharpness(UINT sharpness);  // 0..35
    BOOL SetDarkness(UINT darkness);    // 0..255
    BOOL SetPosition(int x, int y);     // -35..35 each
    BOOL SetColor(DWORD color);         // 0xRRGGBB
    BOOL SetShadowCorner(RECT corners); // no inset negative
    // Image mode: a skin file (FALSE for a null name) or a "PNG" resource of
    // the program (TRUE when it loaded).
    BOOL SetImage(const wchar_t* skinFile);
    BOOL SetImage(UINT resourceId);
    BOOL CopyShadow(MShadow* other);

    // Recomputes and shows the picture for the parent window.
    void Update(HWND parent);

    // The computed picture of a parent (shape = its window region, or its
    // rectangle when it has none) into a zeroed bottom-up 32-bit buffer of
    // (W + 2 * size) x (H + 2 * size) pixels, W x H being rcParent's size.
    void MakeShadow(UINT32* bits, HWND parent, const RECT* rcParent);

    // Each of the three low bytes times alpha / 255; the top byte 0.
    static DWORD PreMultiply(DWORD color, BYTE alpha);
    static LRESULT CALLBACK ParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

    enum ShadowStatus : BYTE
    {
        SS_ENABLED = 1,
        SS_VISABLE = 2,
        SS_PARENTVISIBLE = 4,
    };

private:
    MShadow(const MShadow&) = delete;
    MShadow& operator=(const MShadow&) = delete;

    void RedrawIfShown();
    void SetStatusFromParent(HWND parent);
    HWND ShadowParent() const;
    void FollowParent(HWND parent);
    // Where the shadow window's top-left goes for a parent at this rectangle.
    POINT ShadowOrigin(const RECT& parent) const;
    // Image mode: replaces the image and redraws a shown shadow.
    void TakeImage(Gdiplus::Image* image);

    PaintManager* m_pOwner = nullptr;
    HWND m_hWnd = nullptr;
    WNDPROC m_OriParentProc = nullptr;
    HWND m_hParent = nullptr;  // the window whose procedure was replaced
    BYTE m_Status = 0;
    int m_bIsImageMode = 0;
    int m_nShow = 0;
    int m_nDisabled = 0;
    Gdiplus::Image* m_pImage = nullptr;
    int m_nImageWidth = 0;
    int m_nImageHeight = 0;
    BYTE m_nDarkness = 150;
    BYTE m_nSharpness = 5;
    signed char m_nSize = 0;
    signed char m_nxOffset = 5;
    signed char m_nyOffset = 5;
    LPARAM m_WndSize = 0;
    int m_bUpdate = 0;
    DWORD m_Color = 0;
    CString m_sShadowImage;
    UINT m_nImageResID = 0;
    RECT m_rcCorner = {0, 0, 0, 0};
};

#pragma once

// Base of the library's layered popups (the balloon tip and the loading
// window): a handler window without a paint manager that paints its whole
// client area into a 32-bit bitmap handed over with UpdateLayeredWindow. It
// adds the focus handlers, the close handlers and a skin background image.
//
// The dispatch also passes WM_SETFOCUS, WM_KILLFOCUS and WM_NCDESTROY (to
// PostNcDestroy) to their handlers, answers 1 for WM_ERASEBKGND and the
// result of OnUserCloseWindow for the close message, and hands every other
// message, after its handler, to the previous window procedure.

#include <windows.h>

#include <functional>

#include "CRect.h"
#include "CString.h"
#include "MHandlerWindow.h"
#include "PaintManager.h"
#include "ZemuExport.h"
#include "ZemuGdiplus.h"

class ZEMU_API MLayeredWindow : public MHandlerWindow
{
public:
    MLayeredWindow();
    ~MLayeredWindow() override;

    LRESULT OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* msg) override;   // FALSE

    // Both post WM_CLOSE (with the given values, or 0 and 0) to a window
    // whose handle is non-null and not -1; OnUserCloseWindow answers 1.
    virtual LRESULT OnUserCloseWindow(WPARAM wParam, LPARAM lParam);
    virtual void CloseWindow();
    int OnNcActivate(BOOL active) override;        // 1
    virtual int OnSetFocus(MWindow* previous);     // 1
    virtual int OnKillFocus(MWindow* next);        // 0

    // The background from the skin folder or from the program's resources;
    // TRUE when it loaded.
    BOOL LoadBKImage(CString file);
    BOOL LoadBKImage(UINT id, CString type);
    // Kept, not used in drawing.
    void SetBackMode(enumBackMode mode, int value);

protected:
    struct Picture
    {
        Gdiplus::Image* image = nullptr;
        int width = 0;
        int height = 0;
    };
    // Replaces the picture with a skin file or a program resource, keeping
    // its size; TRUE when it loaded.
    static BOOL LoadPicture(Picture& picture, CString file);
    static BOOL LoadPicture(Picture& picture, UINT id, CString type);

    // Renders the client area with `draw` (width and height of the client
    // area) and makes it the window's layered content. Nothing without a live
    // window, while minimised or for an empty client area.
    void PaintLayered(const std::function<void(Gdiplus::Graphics& g, int width, int height)>& draw);

    Picture m_back;
    int m_nBackMode;
    int m_nBackValue;

private:
    static BOOL TakePicture(Picture& picture, Gdiplus::Image* image);
};

/*
 * Base for a window whose content is composed offscreen and shown with per-pixel transparency.
 * OnWindowMessage answers a few messages itself, sends the others through DispatchToHandler and
 * then lets the previous window procedure finish. PaintLayered creates a bitmap of the client
 * size, has the caller's function draw into it and hands the result to the system. The background
 * picture comes from a file or a resource through LoadPicture and is owned by the window.
 */
#include "MLayeredWindow.h"

#include "GdiHandles.h"
#include "MRender.h"
#include "Manager.h"

MLayeredWindow::MLayeredWindow() : m_nBackMode(1), m_nBackValue(18) {}

MLayeredWindow::~MLayeredWindow() { delete m_back.image; }

LRESULT MLayeredWindow::OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_ERASEBKGND:
        // A nonzero answer tells Windows the background is done, so it is not erased before each
        // paint.
        return 1;
    case kCloseMessage:
        return OnUserCloseWindow(wParam, lParam);
    case WM_SETFOCUS:
        OnSetFocus(nullptr);
        break;
    case WM_KILLFOCUS:
        OnKillFocus(nullptr);
        break;
    case WM_NCDESTROY:
        // MWindow's procedure takes WM_NCDESTROY itself; this serves a direct call.
        PostNcDestroy();
        break;
    default:
        DispatchToHandler(msg, wParam, lParam);
        break;
    }
    return CallWindowProcW(m_pfnPrevProc, m_hWnd, msg, wParam, lParam);
}

BOOL MLayeredWindow::PreTranslateMessage(MSG*) { return FALSE; }

LRESULT MLayeredWindow::OnUserCloseWindow(WPARAM wParam, LPARAM lParam)
{
    // Posted rather than sent, so the current message finishes before the window starts to close.
    // A handle of -1 counts as no window, just as null does.
    if (m_hWnd && m_hWnd != reinterpret_cast<HWND>(-1)) ::PostMessageW(m_hWnd, WM_CLOSE, wParam, lParam);
    return 1;
}

void MLayeredWindow::CloseWindow()
{
    if (m_hWnd && m_hWnd != reinterpret_cast<HWND>(-1)) ::PostMessageW(m_hWnd, WM_CLOSE, 0, 0);
}

int MLayeredWindow::OnNcActivate(BOOL) { return 1; }
int MLayeredWindow::OnSetFocus(MWindow*) { return 1; }
int MLayeredWindow::OnKillFocus(MWindow*) { return 0; }

// ---- images ----

BOOL MLayeredWindow::TakePicture(Picture& picture, Gdiplus::Image* image)
{
    // The picture takes ownership of the new image and frees the one it held, so the same image
    // must not be passed in twice. A null image, as after a failed load, leaves an empty picture
    // of size 0 by 0 and returns FALSE; the old picture is gone by then.
    delete picture.image;
    picture.image = image;
    picture.width = image ? static_cast<int>(image->GetWidth()) : 0;
    picture.height = image ? static_cast<int>(image->GetHeight()) : 0;
    return image ? TRUE : FALSE;
}

BOOL MLayeredWindow::LoadPicture(Picture& picture, CString file)
{
    return TakePicture(picture, MRender::LoadImageFromFile(GetSkinPath() + file));
}

BOOL MLayeredWindow::LoadPicture(Picture& picture, UINT id, CString type)
{
    return TakePicture(picture, MRender::LoadImageFromIDResource(id, type, Manager::GetInstance()));
}

BOOL MLayeredWindow::LoadBKImage(CString file) { return LoadPicture(m_back, file); }
BOOL MLayeredWindow::LoadBKImage(UINT id, CString type) { return LoadPicture(m_back, id, type); }

void MLayeredWindow::SetBackMode(enumBackMode mode, int value)
{
    m_nBackMode = mode;
    m_nBackValue = value;
}

// ---- painting ----

void MLayeredWindow::PaintLayered(const std::function<void(Gdiplus::Graphics& g, int width, int height)>& draw)
{
    // A minimised window has no useful client area to compose.
    if (!IsLive() || ::IsIconic(m_hWnd)) return;
    CRect client;
    ::GetClientRect(m_hWnd, &client);
    const int w = client.Width();
    const int h = client.Height();
    if (w <= 0 || h <= 0) return;

    WindowDC screen(nullptr);
    Surface mem(screen.Get(), MRender::CreateARGB32Bitmap(screen.Get(), w, h, nullptr));
    {
        // The inner scope destroys the Graphics, finishing its drawing, before the surface is
        // passed to UpdateLayeredWindow.
        Gdiplus::Graphics g(mem.Get());
        draw(g, w, h);
    }
    // UpdateLayeredWindow fails on a window without this style, so it is set first.
    SetWindowLongW(m_hWnd, GWL_EXSTYLE, GetWindowLongW(m_hWnd, GWL_EXSTYLE) | WS_EX_LAYERED);
    SIZE size = {w, h};
    POINT source = {0, 0};
    // A constant alpha of 255 leaves the transparency entirely to the bitmap's own alpha channel.
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    UpdateLayeredWindow(m_hWnd, screen.Get(), nullptr, &size, mem.Get(), &source, 0, &blend, ULW_ALPHA);
}

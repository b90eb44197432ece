/*
 * Shows a layered loading window with a logo, an animated GIF and a close button. CreateDlg loads
 * the GIF and the logo before it creates the window, and OnInitDialog starts the timer and places
 * the button. The timer and the mouse handlers change m_nGifFrame and m_nCloseState and then call
 * Draw, which paints the whole picture from that state. A click on the button only posts a message
 * to the owner or parent; the window doesn't close itself.
 */
#include "LoadingWnd.h"

#include "MRender.h"
#include "Manager.h"

namespace {

// The GIF band: 232 x 58 pixels, centred.
const int kBandWidth = 232;
const int kBandHeight = 58;

} // namespace

LoadingWnd::LoadingWnd()
    : m_pLogo(nullptr), m_pGif(nullptr), m_nGifFrames(0), m_nGifFrame(0), m_bAnimating(FALSE), m_nTicks(0),
      m_pClose(nullptr), m_nCloseWidth(0), m_nCloseHeight(0), m_nCloseState(0), m_bTracking(FALSE), m_pAnimate{}
{
}

LoadingWnd::~LoadingWnd()
{
    KillTimer(kAnimateTimer);
    // The images are owned through raw pointers. Those never loaded are null, which delete
    // accepts.
    delete m_pLogo;
    delete m_pGif;
    delete m_pClose;
    for (Gdiplus::Image*& image : m_pAnimate) delete image;
}

// ---- initialisation ----

BOOL LoadingWnd::OnInitDialog()
{
    // OnTimer skips every other tick, so the GIF moves on about every 36 ms, whatever delays its
    // file holds.
    if (IsLive()) SetTimer(kAnimateTimer, 18, nullptr);
    m_bAnimating = TRUE;
    delete m_pClose;
    m_pClose = MRender::LoadImageFromFile(GetSkinPath() + L"img_sys_close.png");
    // The picture is a strip of four cells side by side: 120 pixels give cells 30 wide. Without a
    // picture both sizes are 0, the button's rectangle is empty and no click can hit it.
    m_nCloseWidth = m_pClose ? static_cast<int>(m_pClose->GetWidth()) / 4 : 0;
    m_nCloseHeight = m_pClose ? static_cast<int>(m_pClose->GetHeight()) : 0;
    CRect client;
    if (IsLive()) ::GetClientRect(m_hWnd, &client);
    // The left edge lies 39 pixels from the right of the client area: a width of 400 puts it at
    // 361.
    m_rcClose.SetRect(client.Width() - 39, 10, client.Width() - 39 + m_nCloseWidth, 10 + m_nCloseHeight);
    return TRUE;
}

// ---- creation and images ----

HWND LoadingWnd::CreateDlg(HWND parent, CRect rect)
{
    LoadGifImage(L"loading\\loading.gif");
    delete m_pLogo;
    m_pLogo = MRender::LoadImageFromFile(GetSkinPath() + L"logo\\logo_loading.png");
    return Create(parent, L"Loading Window", 0x96000000, 0, rect);
}

BOOL LoadingWnd::LoadGifImage(CString file)
{
    delete m_pGif;
    m_pGif = MRender::LoadImageFromFile(GetSkinPath() + file);
    m_nGifFrames = 0;
    // Starting again at 0 keeps the index from pointing past the end of a shorter GIF.
    m_nGifFrame = 0;
    if (!m_pGif) return FALSE;
    // The frames run along the time dimension; a GIF without one is dropped.
    bool timed = false;
    const UINT dimensions = m_pGif->GetFrameDimensionsCount();
    if (dimensions > 0) {
        GUID* ids = new GUID[dimensions];
        m_pGif->GetFrameDimensionsList(ids, dimensions);
        for (UINT i = 0; i < dimensions; ++i)
            if (ids[i] == Gdiplus::FrameDimensionTime) timed = true;
        delete[] ids;
    }
    if (timed) m_nGifFrames = m_pGif->GetFrameCount(&Gdiplus::FrameDimensionTime);
    if (!timed || m_nGifFrames == 0) {
        delete m_pGif;
        m_pGif = nullptr;
        m_nGifFrames = 0;
    }
    return FALSE;
}

BOOL LoadingWnd::LoadAnimateImage(CString file, int slot)
{
    if (slot < 0 || slot >= kAnimateSlots) return FALSE;
    // The old image goes before the new one is loaded, so a failed load leaves the slot null.
    delete m_pAnimate[slot];
    m_pAnimate[slot] = MRender::LoadImageFromFile(GetSkinPath() + file);
    return m_pAnimate[slot] ? TRUE : FALSE;
}

// ---- handlers ----

// The dialogs' close message leaves the loading window open.
LRESULT LoadingWnd::OnUserCloseWindow(WPARAM, LPARAM) { return 1; }
void LoadingWnd::CloseWindow() {}

int LoadingWnd::OnSize(UINT, int, int)
{
    if (IsLive()) ::InvalidateRect(m_hWnd, nullptr, FALSE);
    return 0;
}

void LoadingWnd::SetCloseState(int state)
{
    // Mouse moves come in a stream; without this test each one would repaint the whole window.
    if (state == m_nCloseState) return;
    m_nCloseState = state;
    Draw();
}

int LoadingWnd::OnMouseMove(UINT, CPoint pt)
{
    // Tracking ends once the leave message is sent, so OnMouseLeave clears the flag and the next
    // move asks again. A failed call leaves it FALSE and is retried in the same way.
    if (!m_bTracking && IsLive()) {
        TRACKMOUSEEVENT tme = {};
        tme.cbSize = sizeof(tme);
        tme.dwFlags = TME_HOVER | TME_LEAVE;
        tme.hwndTrack = m_hWnd;
        tme.dwHoverTime = 400;
        m_bTracking = TrackMouseEvent(&tme);
    }
    // State 0 is idle, 1 is hovered and 2 is pressed.
    SetCloseState(m_rcClose.PtInRect(pt) ? 1 : 0);
    return 0;
}

int LoadingWnd::OnMouseLeave(UINT, LPARAM)
{
    m_bTracking = FALSE;
    SetCloseState(0);
    return 0;
}

int LoadingWnd::OnLButtonDown(UINT, CPoint pt)
{
    SetCloseState(m_rcClose.PtInRect(pt) ? 2 : 0);
    return 0;
}

int LoadingWnd::OnLButtonUp(UINT, CPoint pt)
{
    if (!m_rcClose.PtInRect(pt)) {
        SetCloseState(0);
        return 0;
    }
    SetCloseState(1);
    // The owner comes first and m_hParent is the fallback. Posting rather than sending lets this
    // handler return before the receiver reacts.
    HWND owner = IsLive() ? ::GetWindow(m_hWnd, GW_OWNER) : nullptr;
    if (!owner) owner = m_hParent;
    if (owner) ::PostMessageW(owner, kCloseClicked, 0, 0);
    return 0;
}

int LoadingWnd::OnClose()
{
    StopAnimation();
    return 1;
}

int LoadingWnd::PostNcDestroy()
{
    StopAnimation();
    return 0;
}

int LoadingWnd::OnDestroy()
{
    StopAnimation();
    return 0;
}

void LoadingWnd::OnTimer(UINT id)
{
    if (id != kAnimateTimer || !m_bAnimating) return;
    // Every second tick of 18 ms advances the GIF.
    if (++m_nTicks % 2 != 0) return;
    // The index wraps round: with 8 frames, 7 is followed by 0.
    if (m_nGifFrames > 0) m_nGifFrame = (m_nGifFrame + 1) % m_nGifFrames;
    Draw();
}

int LoadingWnd::OnPaint()
{
    if (IsLive() && !::IsIconic(m_hWnd)) Draw();
    return 0;
}

void LoadingWnd::Draw()
{
    PaintLayered([this](Gdiplus::Graphics& g, int w, int h) {
        if (m_back.image) {
            MRender::DrawImageFrame(&g, m_back.image, CRect(0, 0, w, h), 0, 0, m_back.width, m_back.height, 10);
        } else {
            Gdiplus::SolidBrush fill(Gdiplus::Color(0xF0FFFFFF));
            g.FillRectangle(&fill, 0, 0, w, h);
        }
        // Top of the centred band: a height of 258 gives (258 - 58) / 2 = 100, and the logo's
        // lower edge then lies at 80.
        const int band = (h - kBandHeight) / 2;
        if (m_pLogo) {
            const int lw = static_cast<int>(m_pLogo->GetWidth());
            const int lh = static_cast<int>(m_pLogo->GetHeight());
            g.DrawImage(m_pLogo, Gdiplus::Rect((w - lw) / 2, band - 20 - lh, lw, lh), 0, 0, lw, lh,
                        Gdiplus::UnitPixel);
        }
        if (m_pGif && m_nGifFrames > 1) {
            m_pGif->SelectActiveFrame(&Gdiplus::FrameDimensionTime, m_nGifFrame);
            g.DrawImage(m_pGif, Gdiplus::Rect((w - kBandWidth) / 2, band, kBandWidth, kBandHeight));
        }
        // The state picks the source cell: state 2 with cells 30 wide copies from x = 60.
        if (m_pClose)
            g.DrawImage(m_pClose, Gdiplus::Rect(m_rcClose.left, m_rcClose.top, m_nCloseWidth, m_nCloseHeight),
                        m_nCloseState * m_nCloseWidth, 0, m_nCloseWidth, m_nCloseHeight, Gdiplus::UnitPixel);
    });
}

// PaintManager: painting through the back buffer that it keeps between
// paints.

#include "PaintManager.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "BackBuffer.h"
#include "GdiHandles.h"
#include "MControl.h"
#include "MLockGuard.h"
#include "MRender.h"

namespace {

// The shortest paint: it caps the frame rate of animations at about 66 a second.
const double kMinPaintMs = 15.0;
// A region of more pieces than this is painted as its bounding box.
const size_t kMostPaintBoxes = 32;

Gdiplus::Color Opaque(COLORREF colour, BYTE alpha)
{
    return Gdiplus::Color(alpha, GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

// Pixels of a bottom-up 32-bit DIB of the given width and height, clipped to it.
template <class Fn>
void ForEachPixel(DWORD* pixels, int width, int height, const CRect& area, Fn fn)
{
    if (!pixels) return;
    CRect r;
    if (!r.IntersectRect(area, CRect(0, 0, width, height))) return;
    for (int y = r.top; y < r.bottom; ++y) {
        DWORD* row = pixels + static_cast<size_t>(height - 1 - y) * width;
        for (int x = r.left; x < r.right; ++x) fn(row[x]);
    }
}

std::vector<CRect> RegionRects(HRGN region)
{
    const DWORD size = GetRegionData(region, 0, nullptr);
    if (size == 0) return {};
    std::vector<BYTE> buffer(size);
    auto* data = reinterpret_cast<RGNDATA*>(buffer.data());
    if (!GetRegionData(region, size, data)) return {};
    const auto* rects = reinterpret_cast<const RECT*>(data->Buffer);
    std::vector<CRect> result;
    for (DWORD i = 0; i < data->rdh.nCount; ++i) result.emplace_back(rects[i]);
    return result;
}

// Unites overlapping boxes until none overlap.
void MergeOverlapping(std::vector<CRect>& boxes)
{
    for (size_t i = 0; i < boxes.size();) {
        size_t j = i + 1;
        while (j < boxes.size() && (boxes[i] & boxes[j]).IsRectEmpty()) ++j;
        if (j == boxes.size()) {
            ++i;
            continue;
        }
        boxes[i].UnionRect(boxes[i], boxes[j]);
        boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(j));
        // The grown box may now overlap one passed before.
        i = 0;
    }
}

// The framed colour: the border's colour over the whole picture, the back's
// inside a one-pixel frame, both a step short of opaque.
void FillFramed(HDC dc, int width, int height, COLORREF border, COLORREF back)
{
    Gdiplus::Graphics g(dc);
    Gdiplus::SolidBrush frame(Opaque(border, 0xFE));
    g.FillRectangle(&frame, 0, 0, width, height);
    Gdiplus::SolidBrush inside(Opaque(back, 0xFE));
    g.FillRectangle(&inside, 1, 1, width - 2, height - 2);
}

// The pixels of the 32-bit DIB section of this size selected into dc, or null.
DWORD* DibPixels(HDC dc, int width, int height)
{
    HGDIOBJ bitmap = GetCurrentObject(dc, OBJ_BITMAP);
    DIBSECTION dib{};
    if (!bitmap || GetObjectW(bitmap, sizeof(dib), &dib) != sizeof(dib)) return nullptr;
    const BITMAP& bm = dib.dsBm;
    if (!bm.bmBits || bm.bmBitsPixel != 32 || bm.bmWidth != width || bm.bmHeight != height ||
        bm.bmWidthBytes != width * 4)
        return nullptr;
    return static_cast<DWORD*>(bm.bmBits);
}

// The framed colour written straight into a zeroed 32-bit DIB section. A
// blend of GDI+ over the window's size takes tens of milliseconds under Wine,
// and every pixel of the frame or of the inside comes out the same: so GDI+
// fills a 3 x 3 picture and its corner and centre are copied. False, with
// nothing written, when dc holds another kind of picture.
bool FillFramedCopied(HDC dc, int width, int height, COLORREF border, COLORREF back)
{
    if (width < 3 || height < 3) return false;
    DWORD* pixels = DibPixels(dc, width, height);
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    // A blend depends on what it covers: the copy stands only for one over zero.
    if (!pixels || std::any_of(pixels, pixels + count, [](DWORD p) { return p != 0; })) return false;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = 3;
    info.bmiHeader.biHeight = 3;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    Surface sample(dc, CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!sample || !bits) return false;
    std::memset(bits, 0, 9 * 4);
    FillFramed(sample.Get(), 3, 3, border, back);
    GdiFlush();
    const DWORD frame = static_cast<const DWORD*>(bits)[0];
    const DWORD inside = static_cast<const DWORD*>(bits)[4];
    // The frame is the same at the top and the bottom, so the rows' order
    // does not matter.
    std::fill_n(pixels, width, frame);
    for (int y = 1; y < height - 1; ++y) {
        DWORD* row = pixels + static_cast<size_t>(y) * width;
        row[0] = frame;
        std::fill_n(row + 1, width - 2, inside);
        row[width - 1] = frame;
    }
    std::fill_n(pixels + static_cast<size_t>(height - 1) * width, width, frame);
    return true;
}

double NowMs()
{
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(now.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

} // namespace

void PaintManager::RenderBackground(HDC dc, int width, int height)
{
    if (!m_pBkImage) {
        if (!FillFramedCopied(dc, width, height, m_clrBorder, m_clrBack))
            FillFramed(dc, width, height, m_clrBorder, m_clrBack);
        return;
    }
    Gdiplus::Graphics g(dc);
    if (m_nBackMode == BACKMODE_IMAGE)
        g.DrawImage(m_pBkImage, 0, 0, m_nBkWidth, m_nBkHeight);
    else if (m_nBackMode == BACKMODE_FRAME)
        MRender::DrawImageFrame(&g, m_pBkImage, CRect(0, 0, width, height), 0, 0, m_nBkWidth, m_nBkHeight,
                                m_nBackValue);
}

// A control whose cache is stale copies its whole rectangle from the back
// buffer when it draws: that rectangle is refreshed whole, with everything
// drawn under it, or the parts outside the update region would hold what
// the last paint left there.
bool PaintManager::AddStaleControls(const std::vector<MControl*>& list, std::vector<CRect>& boxes)
{
    bool added = false;
    for (MControl* c : list) {
        if (!c || !c->m_bVisible) continue;
        const CRect r = c->m_rect;
        bool touches = false;
        bool inside = false;
        for (const CRect& box : boxes) {
            const CRect common = r & box;
            if (common.IsRectEmpty()) continue;
            touches = true;
            inside = inside || common.EqualRect(r);
        }
        if (!touches) continue;
        if (!c->m_bUpdate && !inside) {
            boxes.push_back(r);
            added = true;
        }
        added = AddStaleControls(c->m_areas, boxes) || added;
        added = AddStaleControls(c->m_controls, boxes) || added;
    }
    return added;
}

std::vector<CRect> PaintManager::PaintBoxes(HRGN update, const CRect& client)
{
    std::vector<CRect> boxes;
    if (!m_pBack->Filled()) {
        // A new buffer holds nothing yet, and a layered window shows it all.
        boxes.push_back(client);
    } else {
        boxes = RegionRects(update);
        if (boxes.size() > kMostPaintBoxes) {
            RECT all;
            GetRgnBox(update, &all);
            boxes.assign(1, CRect(all));
        }
    }
    // A stale control once inside a box stays inside: the boxes only grow.
    for (bool added = true; added;) {
        MergeOverlapping(boxes);
        MLockGuard areas(m_csArea);
        MLockGuard controls(m_csControl);
        added = AddStaleControls(m_areas, boxes);
        added = AddStaleControls(m_controls, boxes) || added;
    }
    std::vector<CRect> shown;
    for (const CRect& box : boxes) {
        const CRect part = box & client;
        if (!part.IsRectEmpty()) shown.push_back(part);
    }
    return shown;
}

void PaintManager::PaintBox(const CRect& box)
{
    HDC dc = m_pBack->Dc();
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, box.left, box.top, box.right, box.bottom);
    m_pBack->PutBackground(box, m_nLookVersion, [this](HDC bg, int w, int h) { RenderBackground(bg, w, h); });
    {
        MLockGuard lock(m_csArea);
        for (MControl* a : m_areas)
            if (a) a->Draw(dc, box);
    }
    {
        MLockGuard lock(m_csControl);
        for (MControl* c : m_controls)
            if (c) c->Draw(dc, box);
    }
    DrawCaret(dc, box);
    if (m_bLayered) {
        // GDI leaves alpha at 0; such pixels become opaque unless pure black.
        GdiFlush();
        ForEachPixel(m_pBack->Bits(), m_pBack->Width(), m_pBack->Height(), box, [](DWORD& p) {
            if ((p & 0xFF000000) == 0 && (p & 0x00FFFFFF) != 0) p |= 0xFF000000;
        });
    }
    if (m_nStatusAlpha > 10 && !m_strStatus.IsEmpty() && !(m_rcStatus & box).IsRectEmpty()) DrawStatus(dc);
    RestoreDC(dc, saved);
}

BOOL PaintManager::OnPaint()
{
    if (!IsLive()) return FALSE;
    const double started = NowMs();
    RunPendingUpdates();
    if (::IsIconic(m_hWnd)) {
        // Nothing to show; validating keeps the window from asking again,
        // and the next paint, once restored, refreshes all it skipped.
        ::ValidateRect(m_hWnd, nullptr);
        m_pBack->MarkStale();
        return TRUE;
    }
    OwnedRegion update(CreateRectRgn(0, 0, 0, 0));
    const int kind = GetUpdateRgn(m_hWnd, update.Get(), FALSE);
    if (kind == NULLREGION || kind == ERROR) return FALSE;

    CRect client;
    ::GetClientRect(m_hWnd, &client);
    const bool ready = m_hPaintDC && m_pBack->Fit(m_hPaintDC, client.Width(), client.Height());
    const std::vector<CRect> boxes = PaintBoxes(update.Get(), client);
    // The boxes are valid from here on: what is invalidated while they are
    // painted (the caret, say) is left for the next paint. Painting through
    // the window's own DC, not BeginPaint's, costs the window system less;
    // it shows whole boxes, grown parts included.
    OwnedRegion painted(CreateRectRgn(0, 0, 0, 0));
    CombineRgn(painted.Get(), update.Get(), nullptr, RGN_COPY);
    for (const CRect& box : boxes) {
        OwnedRegion part(CreateRectRgnIndirect(&box));
        CombineRgn(painted.Get(), painted.Get(), part.Get(), RGN_OR);
    }
    ValidateRgn(m_hWnd, painted.Get());

    if (ready) {
        for (const CRect& box : boxes) PaintBox(box);
        m_pBack->MarkFilled();
        ShowBoxes(boxes, client);
    }
    m_dLastPaintWork = NowMs() - started;
    // Only what is left of the shortest paint is waited for; a thread that
    // sends this window a message meanwhile (the worker's EnableWindow) is
    // answered at once rather than after the pause.
    const double until = started + kMinPaintMs;
    for (double left = until - NowMs(); left > 0; left = until - NowMs()) {
        const DWORD wait = MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(std::ceil(left)), QS_SENDMESSAGE);
        if (wait != WAIT_OBJECT_0) break;
        MSG msg;
        PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
    return TRUE;
}

void PaintManager::ShowBoxes(const std::vector<CRect>& boxes, const CRect& client)
{
    HDC back = m_pBack->Dc();
    if (!m_bLayered) {
        for (const CRect& box : boxes)
            ::BitBlt(m_hPaintDC, box.left, box.top, box.Width(), box.Height(), back, box.left, box.top, SRCCOPY);
        return;
    }
    SetWindowLongW(m_hWnd, GWL_EXSTYLE, GetWindowLongW(m_hWnd, GWL_EXSTYLE) | WS_EX_LAYERED);
    // The system keeps the picture of a layered window: only the part that
    // changed is blended into it again.
    CRect dirty;
    for (const CRect& box : boxes) dirty.UnionRect(dirty, box);
    SIZE size{client.Width(), client.Height()};
    POINT source{0, 0};
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    UPDATELAYEREDWINDOWINFO info{};
    info.cbSize = sizeof(info);
    info.hdcDst = m_hPaintDC;
    info.psize = &size;
    info.hdcSrc = back;
    info.pptSrc = &source;
    info.pblend = &blend;
    info.dwFlags = ULW_ALPHA;
    info.prcDirty = m_bShowWhole ? nullptr : &dirty;
    if (UpdateLayeredWindowIndirect(m_hWnd, &info))
        m_bShowWhole = FALSE;
}

#include "MShadow.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <vector>

#include "GdiHandles.h"
#include "MRender.h"
#include "Manager.h"
#include "PaintManager.h"

namespace {

const wchar_t kShadowClass[] = L"ShadowWnd";

bool g_classRegistered = false;

// Parent window -> its shadow; made on first use.
std::map<HWND, MShadow*>& ShadowMap()
{
    static std::map<HWND, MShadow*> map;
    return map;
}

MShadow* FindShadow(HWND parent)
{
    auto& map = ShadowMap();
    auto it = map.find(parent);
    return it == map.end() ? nullptr : it->second;
}

// Parents whose shadow went while someone else's procedure sat on top of
// ours: their messages still pass through ParentProc to the old procedure.
std::map<HWND, WNDPROC>& OrphanedParents()
{
    static std::map<HWND, WNDPROC> map;
    return map;
}

struct Span
{
    int start;
    int end;  // one past the last pixel; empty when start >= end
};

} // namespace

MShadow::MShadow() = default;

MShadow::~MShadow()
{
    // The parent may outlive this object: stop following it, so that its
    // messages no longer reach a deleted shadow.
    if (m_hParent && FindShadow(m_hParent) == this) {
        ShadowMap().erase(m_hParent);
        if (IsWindow(m_hParent)) {
            if (GetWindowLongPtrW(m_hParent, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&MShadow::ParentProc))
                SetWindowLongPtrW(m_hParent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_OriParentProc));
            else
                OrphanedParents()[m_hParent] = m_OriParentProc;
        }
    }
    if (m_hWnd && IsWindow(m_hWnd))
        DestroyWindow(m_hWnd);
    delete m_pImage;
}

BOOL MShadow::Initialize(HINSTANCE hInstance, bool force)
{
    if (g_classRegistered && !force)
        return FALSE;
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof(wc);
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = hInstance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = kShadowClass;
    // A second registration of the class fails harmlessly.
    RegisterClassExW(&wc);
    g_classRegistered = true;
    return TRUE;
}

void MShadow::SetStatusFromParent(HWND parent)
{
    LONG style = GetWindowLongW(parent, GWL_STYLE);
    if (!(style & WS_VISIBLE)) {
        m_Status = SS_ENABLED;
    } else if (style & (WS_MAXIMIZE | WS_MINIMIZE)) {
        m_Status = SS_ENABLED | SS_PARENTVISIBLE;
    } else {
        m_Status = SS_ENABLED | SS_VISABLE | SS_PARENTVISIBLE;
        ::ShowWindow(m_hWnd, SW_SHOWNOACTIVATE);
        Update(parent);
    }
}

void MShadow::Create(PaintManager* pm)
{
    if (!m_nShow || !pm)
        return;
    HWND parent = pm->GetPaintWnd();
    // One shadow window per parent: a second Create would replace the
    // parent's procedure by itself.
    if (!parent || !IsWindow(parent) || (m_hWnd && IsWindow(m_hWnd)))
        return;
    m_pOwner = pm;
    ShadowMap()[parent] = this;

    LONG parentStyle = GetWindowLongW(parent, GWL_STYLE);
    m_hWnd = CreateWindowExW(WS_EX_LAYERED | WS_EX_TRANSPARENT, kShadowClass, nullptr,
                             (static_cast<DWORD>(parentStyle) & WS_DLGFRAME) | WS_POPUPWINDOW, CW_USEDEFAULT, 0, 0,
                             0, parent, nullptr, Manager::GetInstance(), nullptr);
    SetStatusFromParent(parent);

    m_hParent = parent;
    m_OriParentProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(parent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&MShadow::ParentProc)));
}

HWND MShadow::ShadowParent() const { return m_hWnd ? GetWindow(m_hWnd, GW_OWNER) : nullptr; }

void MShadow::RedrawIfShown()
{
    if (m_hWnd && (m_Status & SS_VISABLE))
        Update(ShadowParent());
}

void MShadow::DisableShadow(BOOL disable)
{
    m_nDisabled = disable;
    if (!m_hWnd)
        return;
    if (disable) {
        ::ShowWindow(m_hWnd, SW_HIDE);
        return;
    }
    if (HWND parent = ShadowParent())
        SetStatusFromParent(parent);
}

BOOL MShadow::SetSize(int size)
{
    if (size < -35 || size > 35)
        return FALSE;
    m_nSize = static_cast<signed char>(size);
    RedrawIfShown();
    return TRUE;
}

BOOL MShadow::SetSharpness(UINT sharpness)
{
    if (sharpness > 35)
        return FALSE;
    m_nSharpness = static_cast<BYTE>(sharpness);
    RedrawIfShown();
    return TRUE;
}

BOOL MShadow::SetDarkness(UINT darkness)
{
    if (darkness > 255)
        return FALSE;
    m_nDarkness = static_cast<BYTE>(darkness);
    RedrawIfShown();
    return TRUE;
}

BOOL MShadow::SetPosition(int x, int y)
{
    if (x < -35 || x > 35 || y < -35 || y > 35)
        return FALSE;
    m_nxOffset = static_cast<signed char>(x);
    m_nyOffset = static_cast<signed char>(y);
    RedrawIfShown();
    return TRUE;
}

BOOL MShadow::SetColor(DWORD color)
{
    m_Color = color;
    RedrawIfShown();
    return TRUE;
}

BOOL MShadow::SetShadowCorner(RECT corners)
{
    if (corners.left < 0 || corners.top < 0 || corners.right < 0 || corners.bottom < 0)
        return FALSE;
    m_rcCorner = corners;
    RedrawIfShown();
    return TRUE;
}

void MShadow::TakeImage(Gdiplus::Image* image)
{
    m_bIsImageMode = 1;
    delete m_pImage;
    m_pImage = image;
    m_nImageWidth = image ? static_cast<int>(image->GetWidth()) : 0;
    m_nImageHeight = image ? static_cast<int>(image->GetHeight()) : 0;
    RedrawIfShown();
}

BOOL MShadow::SetImage(const wchar_t* skinFile)
{
    if (!skinFile)
        return FALSE;
    m_sShadowImage = skinFile;
    TakeImage(MRender::LoadImageFromFile(GetSkinPath() + skinFile));
    return TRUE;
}

BOOL MShadow::SetImage(UINT resourceId)
{
    m_nImageResID = resourceId;
    TakeImage(MRender::LoadImageFromIDResource(resourceId, L"PNG", Manager::GetInstance()));
    return m_pImage ? TRUE : FALSE;
}

BOOL MShadow::CopyShadow(MShadow* other)
{
    if (!other)
        return FALSE;
    if (m_bIsImageMode) {
        if (!m_sShadowImage.IsEmpty())
            other->SetImage(m_sShadowImage.GetString());
        else
            other->SetImage(m_nImageResID);
        other->SetShadowCorner(m_rcCorner);
        other->SetSize(m_nSize);
    } else {
        other->SetSize(m_nSize);
        other->SetSharpness(m_nSharpness);
        other->SetDarkness(m_nDarkness);
        other->SetColor(m_Color);
        other->SetPosition(m_nxOffset, m_nyOffset);
    }
    other->ShowShadow(m_nShow);
    return TRUE;
}

DWORD MShadow::PreMultiply(DWORD color, BYTE alpha)
{
    DWORD r = ((color >> 16) & 0xFF) * alpha / 255;
    DWORD g = ((color >> 8) & 0xFF) * alpha / 255;
    DWORD b = (color & 0xFF) * alpha / 255;
    return (r << 16) | (g << 8) | b;
}

void MShadow::Update(HWND parent)
{
    if (!m_nShow || !(m_Status & SS_VISABLE) || !m_hWnd || !parent)
        return;
    RECT rc;
    if (!GetWindowRect(parent, &rc))
        return;

    int extraW, extraH;
    if (m_bIsImageMode) {
        if (m_sShadowImage.IsEmpty() && m_nImageResID == 0)
            return;
        extraW = m_rcCorner.left + m_rcCorner.right;
        extraH = m_rcCorner.top + m_rcCorner.bottom;
    } else {
        if (m_nSize == 0)
            return;
        extraW = extraH = 2 * m_nSize;
    }
    const int w = (rc.right - rc.left) + extraW;
    const int h = (rc.bottom - rc.top) + extraH;
    if (w <= 0 || h <= 0)
        return;

    void* bits = nullptr;
    Surface memDC(nullptr, MRender::CreateARGB32Bitmap(nullptr, w, h, &bits));
    if (!memDC || !bits)
        return;

    memset(bits, 0, static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    if (m_bIsImageMode) {
        // Without a loaded image the picture stays transparent: the computed
        // shadow has another size than this picture.
        if (m_pImage) {
            Gdiplus::Graphics graphics(memDC.Get());
            MRender::DrawImageFrameMID(&graphics, m_pImage, CRect(0, 0, w, h), 0, 0, m_nImageWidth, m_nImageHeight,
                                       m_rcCorner.left, m_rcCorner.top, m_rcCorner.right, m_rcCorner.bottom);
        }
    } else {
        MakeShadow(static_cast<UINT32*>(bits), parent, &rc);
    }

    POINT pos = ShadowOrigin(rc);
    MoveWindow(m_hWnd, pos.x, pos.y, w, h, FALSE);

    BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    SIZE size = {w, h};
    POINT src = {0, 0};
    UpdateLayeredWindow(m_hWnd, nullptr, &pos, &size, memDC.Get(), &src, 0, &blend, ULW_ALPHA);
}

void MShadow::MakeShadow(UINT32* bits, HWND parent, const RECT* rcParent)
{
    if (!bits || !rcParent)
        return;
    const int W = rcParent->right - rcParent->left;
    const int H = rcParent->bottom - rcParent->top;
    const int s = m_nSize, k = m_nSharpness, d = m_nDarkness;
    const int Ws = W + 2 * s, Hs = H + 2 * s;
    if (W <= 0 || H <= 0 || Ws <= 0 || Hs <= 0)
        return;

    // 1. The parent's shape, one span per row; a window without a region is
    // its whole rectangle.
    HRGN region = CreateRectRgn(0, 0, W, H);
    if (parent)
        GetWindowRgn(parent, region);
    std::vector<Span> parentSpans(static_cast<size_t>(H), Span{W, 0});
    for (int y = 0; y < H; ++y) {
        int start = 0;
        while (start < W && !PtInRegion(region, start, y))
            ++start;
        if (start >= W)
            continue;
        for (int x = W - 1; x >= start + s; --x) {
            if (PtInRegion(region, x, y)) {
                parentSpans[static_cast<size_t>(y)] = Span{start, x + 1};
                break;
            }
        }
    }
    DeleteObject(region);

    // 2. Shadow spans, in picture columns, with an empty entry above and
    // below. Picture row r is entry r + 1 + lift; a negative size lifts the
    // rows so that every parent row keeps an entry.
    const int lift = s < 0 ? -s : 0;
    const int count = std::max(H, Hs) + 2;
    std::vector<Span> spans(static_cast<size_t>(count), Span{W, 0});
    for (int y = 0; y < H; ++y) {
        const Span& p = parentSpans[static_cast<size_t>(y)];
        bool empty = p.start >= p.end;
        spans[static_cast<size_t>(y + s + 1 + lift)] = empty ? Span{W, 0} : Span{p.start + s, p.end + s};
    }

    // 3. Erosion by the part of the blur that lies inside the shape.
    if (k > s) {
        std::vector<Span> next(spans);
        for (int pass = 0; pass < k - s; ++pass) {
            for (int j = 1; j < count - 1; ++j) {
                const Span& a = spans[static_cast<size_t>(j - 1)];
                const Span& b = spans[static_cast<size_t>(j)];
                const Span& c = spans[static_cast<size_t>(j + 1)];
                next[static_cast<size_t>(j)] = Span{std::max({a.start, b.start, c.start}) + 1,
                                                    std::min({a.end, b.end, c.end}) - 1};
            }
            spans.swap(next);
        }
    }
    auto spanOfRow = [&](int r) -> const Span& { return spans[static_cast<size_t>(r + 1 + lift)]; };

    // 4. The blur kernel, premultiplied.
    const int K = std::max(k, s);
    const int solidRadius = s > k ? s - k : 0;
    const int side = 2 * K + 1;
    std::vector<UINT32> kernel(static_cast<size_t>(side) * static_cast<size_t>(side));
    for (int i = 0; i < side; ++i) {
        for (int j = 0; j < side; ++j) {
            double r = std::sqrt(static_cast<double>((i - K) * (i - K) + (j - K) * (j - K)));
            UINT32 a = 0;
            if (r < solidRadius)
                a = static_cast<UINT32>(d);
            else if (r <= K)
                a = static_cast<UINT32>((1.0 - (r - solidRadius) / (k + 1)) * d);
            kernel[static_cast<size_t>(i * side + j)] = (a << 24) | PreMultiply(m_Color, static_cast<BYTE>(a));
        }
    }

    // Rows are counted from the top; the buffer is bottom-up.
    auto pixel = [&](int x, int r) -> UINT32& {
        return bits[static_cast<size_t>(Hs - 1 - r) * static_cast<size_t>(Ws) + static_cast<size_t>(x)];
    };
    auto stamp = [&](int cx, int cr) {
        for (int i = 0; i < side; ++i) {
            int r = cr - K + i;
            if (r < 0 || r >= Hs)
                continue;
            for (int j = 0; j < side; ++j) {
                int x = cx - K + j;
                if (x < 0 || x >= Ws)
                    continue;
                UINT32 v = kernel[static_cast<size_t>(i * side + j)];
                UINT32& p = pixel(x, r);
                if (p < v)
                    p = v;
            }
        }
    };

    // 5. Blurred edges: the kernel stamped along both ends of every span.
    for (int r = K; r < Hs - K; ++r) {
        const Span& cur = spanOfRow(r);
        if (cur.start >= cur.end)
            continue;
        const Span& up = spanOfRow(r - 1);
        const Span& down = spanOfRow(r + 1);
        int x = cur.start;
        const int leftStop = std::min(std::max(up.start, down.start) + 1, cur.end);
        for (; x < leftStop; ++x)
            stamp(x, r);
        for (x = std::max(x, std::min(up.end, down.end) - 1); x < cur.end; ++x)
            stamp(x, r);
    }

    // 6. The solid body, left transparent where the parent itself lies.
    const UINT32 solid = kernel[static_cast<size_t>(K * side + K)];
    auto fill = [&](int r, int from, int to, UINT32 v) {
        from = std::max(from, 0);
        to = std::min(to, Ws);
        for (int x = from; x < to; ++x)
            pixel(x, r) = v;
    };
    const int firstRow = std::min(K, std::max(0, s - m_nyOffset));
    const int lastRow = std::min(Hs, std::max(Hs - K, std::min(Hs, H + s - m_nyOffset)));
    for (int r = firstRow; r < lastRow; ++r) {
        const Span& cur = spanOfRow(r);
        const int py = r + m_nyOffset - s;
        if (py < 0 || py >= H) {
            fill(r, cur.start, cur.end, solid);
            continue;
        }
        const Span& p = parentSpans[static_cast<size_t>(py)];
        const int ps = p.start + s - m_nxOffset;
        const int pe = p.end + s - m_nxOffset;
        fill(r, cur.start, std::min(ps, cur.end), solid);
        fill(r, ps, pe, 0);
        fill(r, std::max(pe, cur.start), cur.end, solid);
    }
}

POINT MShadow::ShadowOrigin(const RECT& parent) const
{
    if (m_bIsImageMode)
        return POINT{parent.left - m_rcCorner.left, parent.top - m_rcCorner.top};
    return POINT{parent.left + m_nxOffset - m_nSize, parent.top + m_nyOffset - m_nSize};
}

void MShadow::FollowParent(HWND parent)
{
    RECT rc;
    GetWindowRect(parent, &rc);
    const POINT pos = ShadowOrigin(rc);
    SetWindowPos(m_hWnd, parent, pos.x, pos.y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
}

LRESULT CALLBACK MShadow::ParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    MShadow* self = FindShadow(hwnd);
    if (!self) {
        auto& orphans = OrphanedParents();
        auto it = orphans.find(hwnd);
        if (it == orphans.end())
            return DefWindowProcW(hwnd, msg, wParam, lParam);
        WNDPROC previous = it->second;
        if (msg == WM_NCDESTROY)
            orphans.erase(it);
        return CallWindowProcW(previous, hwnd, msg, wParam, lParam);
    }
    WNDPROC previous = self->m_OriParentProc;

    if (!self->m_nDisabled) {
        switch (msg) {
        case WM_DESTROY:
            if (self->m_hWnd)
                DestroyWindow(self->m_hWnd);
            self->m_hWnd = nullptr;
            break;
        case WM_MOVE:
            if (self->m_Status & SS_VISABLE)
                self->FollowParent(hwnd);
            break;
        case WM_WINDOWPOSCHANGED:
            self->FollowParent(hwnd);
            break;
        case WM_SIZE:
            if (self->m_Status & SS_ENABLED) {
                if (wParam == SIZE_MINIMIZED || wParam == SIZE_MAXIMIZED) {
                    ::ShowWindow(self->m_hWnd, SW_HIDE);
                    self->m_Status &= static_cast<BYTE>(~SS_VISABLE);
                } else if (self->m_Status & SS_PARENTVISIBLE) {
                    // Growing is redrawn at the next paint, when the parent
                    // has its new size on screen; shrinking at once.
                    if (LOWORD(lParam) > LOWORD(self->m_WndSize) || HIWORD(lParam) > HIWORD(self->m_WndSize))
                        self->m_bUpdate = 1;
                    else
                        self->Update(hwnd);
                    if (!(self->m_Status & SS_VISABLE)) {
                        ::ShowWindow(self->m_hWnd, SW_SHOWNOACTIVATE);
                        self->m_Status |= SS_VISABLE;
                    }
                }
                self->m_WndSize = lParam;
            }
            break;
        case WM_PAINT:
            if (self->m_bUpdate) {
                self->Update(hwnd);
                self->m_bUpdate = 0;
            }
            break;
        case WM_SHOWWINDOW:
            if (self->m_Status & SS_ENABLED) {
                if (!wParam) {
                    ::ShowWindow(self->m_hWnd, SW_HIDE);
                    self->m_Status &= static_cast<BYTE>(~(SS_VISABLE | SS_PARENTVISIBLE));
                } else if (!(self->m_Status & SS_PARENTVISIBLE)) {
                    self->m_bUpdate = 1;
                    ::ShowWindow(self->m_hWnd, SW_SHOWNOACTIVATE);
                    self->m_Status |= SS_VISABLE | SS_PARENTVISIBLE;
                }
            }
            break;
        case WM_ACTIVATEAPP:
        case WM_NCACTIVATE:
            SetWindowPos(self->m_hWnd, hwnd, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOREDRAW | SWP_NOACTIVATE);
            break;
        case WM_EXITSIZEMOVE:
            if (self->m_Status & SS_VISABLE)
                self->Update(hwnd);
            break;
        default:
            break;
        }
    }
    if (msg == WM_NCDESTROY) {
        ShadowMap().erase(hwnd);
        self->m_hParent = nullptr;
    }
    return CallWindowProcW(previous, hwnd, msg, wParam, lParam);
}

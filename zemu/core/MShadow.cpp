/*
 * Draws a soft shadow in a layered popup that a parent window owns and keeps it just behind that
 * window. Once Initialize has registered the class, Create hooks the parent's procedure;
 * ParentProc then finds the shadow through a window property, moves, redraws, hides or shows it,
 * and passes the message on. Update builds the picture from an image or through MakeShadow and
 * hands it over as premultiplied pixels. MakeShadow works with one span per row: it places the
 * parent's shape in the picture, shrinks it if needed, stamps a blur kernel along its edges and
 * fills the inside.
 */
#include "MShadow.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "GdiHandles.h"
#include "MRender.h"
#include "Manager.h"
#include "PaintManager.h"

namespace {

const wchar_t kShadowClass[] = L"ShadowWnd";

bool g_classRegistered = false;

// What a parent window carries while its procedure runs through ParentProc:
// its shadow, or, once the shadow went while another procedure sat on top
// of ours, the procedure its messages still go on to.
const wchar_t kShadowProp[] = L"ZemuShadow";
const wchar_t kNextProcProp[] = L"ZemuShadowNextProc";

// Null when the window carries no shadow; ParentProc takes that as the sign to look for
// kNextProcProp instead.
MShadow* ShadowOf(HWND parent) { return static_cast<MShadow*>(GetPropW(parent, kShadowProp)); }

} // namespace

MShadow::MShadow() = default;

MShadow::~MShadow()
{
    // The parent may outlive this object: stop following it, so that its
    // messages no longer reach a deleted shadow.
    if (m_hParent && IsWindow(m_hParent) && ShadowOf(m_hParent) == this) {
        RemovePropW(m_hParent, kShadowProp);
        // The original procedure can only be put back while ParentProc is still the topmost one.
        // If another procedure was installed later, it still calls ParentProc, so writing the old
        // one here would cut that procedure out of the chain; the next address is left on the
        // window instead.
        if (GetWindowLongPtrW(m_hParent, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&MShadow::ParentProc))
            SetWindowLongPtrW(m_hParent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_OriParentProc));
        else
            SetPropW(m_hParent, kNextProcProp, reinterpret_cast<HANDLE>(m_OriParentProc));
    }
    if (m_hWnd && IsWindow(m_hWnd))
        DestroyWindow(m_hWnd);
    // The image belongs to this object from TakeImage on.
    delete m_pImage;
}

// Without force, only the first call registers the class; later ones return FALSE and change
// nothing.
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

// Rebuilds the status flags from the parent's current style. SS_PARENTVISIBLE without SS_VISABLE
// means the parent is maximized or minimized: the shadow stays hidden, but the WM_SIZE branch of
// ParentProc may show it once the parent returns to normal size.
void MShadow::SetStatusFromParent(HWND parent)
{
    LONG style = GetWindowLongW(parent, GWL_STYLE);
    if (!(style & WS_VISIBLE)) {
        m_Status = SS_ENABLED;
    } else if (style & (WS_MAXIMIZE | WS_MINIMIZE)) {
        m_Status = SS_ENABLED | SS_PARENTVISIBLE;
    } else {
        // The flag has to be set before Update runs, because Update returns at once without
        // SS_VISABLE.
        m_Status = SS_ENABLED | SS_VISABLE | SS_PARENTVISIBLE;
        ::ShowWindow(m_hWnd, SW_SHOWNOACTIVATE);
        Update(parent);
    }
}

// Does nothing while m_nShow is zero, without a valid parent window, or when a shadow window
// already exists.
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
    // The property goes on before the procedure is replaced, so ParentProc finds its shadow from
    // the first message it receives.
    SetPropW(parent, kShadowProp, this);

    LONG parentStyle = GetWindowLongW(parent, GWL_STYLE);
    // Being a popup, the window takes the parent as its owner, which is what ShadowParent reads
    // back later. The layered and transparent styles together let mouse input fall through to what
    // lies below. It starts with no size; Update gives it one.
    m_hWnd = CreateWindowExW(WS_EX_LAYERED | WS_EX_TRANSPARENT, kShadowClass, nullptr,
                             (static_cast<DWORD>(parentStyle) & WS_DLGFRAME) | WS_POPUPWINDOW, CW_USEDEFAULT, 0, 0,
                             0, parent, nullptr, Manager::GetInstance(), nullptr);
    SetStatusFromParent(parent);

    m_hParent = parent;
    // The returned former procedure is the one ParentProc forwards to and the destructor restores.
    m_OriParentProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(parent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&MShadow::ParentProc)));
}

HWND MShadow::ShadowParent() const { return m_hWnd ? GetWindow(m_hWnd, GW_OWNER) : nullptr; }

// Lets the setters take effect at once on a visible shadow. Otherwise the new value is just stored
// and read by the next Update.
void MShadow::RedrawIfShown()
{
    if (m_hWnd && (m_Status & SS_VISABLE))
        Update(ShadowParent());
}

// While disabled, ParentProc leaves the shadow alone and the status flags no longer follow the
// parent. Enabling therefore reads them afresh from the parent instead of relying on the old ones.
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
    // Negative sizes are allowed and make the shadow smaller than the parent. The limits also keep
    // the value within a signed char.
    if (size < -35 || size > 35)
        return FALSE;
    m_nSize = static_cast<signed char>(size);
    RedrawIfShown();
    return TRUE;
}

BOOL MShadow::SetSharpness(UINT sharpness)
{
    // Sharpness serves as a pixel radius in MakeShadow, where the width of the fading edge is this
    // value plus one.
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

// Takes ownership of the image, frees the one held before and switches to image mode. A null image
// is accepted and gives zero dimensions.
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
    // The name is stored before TakeImage, since that may redraw immediately and Update gives up
    // in image mode when there is neither a name nor a resource id.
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

// Goes through the setters of the other shadow, so their range checks apply and a visible target
// is redrawn after each one. In image mode the target loads an image of its own, because two
// shadows must not delete the same one.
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

// Scales each channel by alpha / 255, rounding down, as per-pixel alpha blending requires. Colour
// 0xFF8000 with alpha 128 gives 0x804000: 255 becomes 128 and 128 becomes 64. The top byte of the
// result is zero, and the caller adds the alpha there.
DWORD MShadow::PreMultiply(DWORD color, BYTE alpha)
{
    DWORD r = ((color >> 16) & 0xFF) * alpha / 255;
    DWORD g = ((color >> 8) & 0xFF) * alpha / 255;
    DWORD b = (color & 0xFF) * alpha / 255;
    return (r << 16) | (g << 8) | b;
}

// Rebuilds the whole picture for the parent's current rectangle, then moves and resizes the shadow
// window to match. It returns early, leaving the window as it was, when the shadow is not marked
// visible or there is nothing to draw.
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
        // The size counts on both sides: a 200 x 100 parent with size 5 needs a 210 x 110 picture,
        // and with size -5 one of 190 x 90.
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

    // Zero is fully transparent. The drawing below writes only part of the picture, and StampEdges
    // compares against what is already there.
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

    // The constant alpha of 255 leaves the transparency entirely to the alpha stored in each
    // pixel.
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    SIZE size = {w, h};
    POINT src = {0, 0};
    UpdateLayeredWindow(m_hWnd, nullptr, &pos, &size, memDC.Get(), &src, 0, &blend, ULW_ALPHA);
}

namespace {

// One row of a shape: the pixels from start to one before end; empty when
// start >= end.
struct Span
{
    int start;
    int end;
};

// The computed picture: Ws x Hs premultiplied pixels of a bottom-up buffer,
// addressed by rows counted from the top.
struct Picture
{
    UINT32* bits;
    int width;
    int height;

    UINT32& At(int x, int row) const
    {
        return bits[static_cast<size_t>(height - 1 - row) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    }
    // Row `row` from `from` to `to` (cut to the picture) takes `value`.
    void Fill(int row, int from, int to, UINT32 value) const
    {
        for (int x = std::max(from, 0); x < std::min(to, width); ++x) At(x, row) = value;
    }
};

// The parent's shape, one span per row; a window without a region is its
// whole rectangle. A row's span is only kept when it is longer than `size`.
std::vector<Span> ParentSpans(HWND parent, int width, int height, int size)
{
    // Starts as the full rectangle, which remains in place when the window has no region to copy
    // over it.
    OwnedRegion region(CreateRectRgn(0, 0, width, height));
    if (parent)
        GetWindowRgn(parent, region.Get());
    // Empty rows are {width, 0} rather than {0, 0}. Erode takes the largest start and smallest end
    // of three rows, so this value empties the neighbours too, and StampEdges sees the row beside
    // it as fully exposed.
    std::vector<Span> spans(static_cast<size_t>(height), Span{width, 0});
    for (int y = 0; y < height; ++y) {
        int start = 0;
        while (start < width && !PtInRegion(region.Get(), start, y))
            ++start;
        if (start >= width)
            continue;
        // Searching from the right finds the last pixel of the row, so gaps between the first and
        // last pixel count as part of the shape. With size 5 and start 10, a row ending at pixel
        // 14 is dropped and one ending at 15 is kept.
        for (int x = width - 1; x >= start + size; --x) {
            if (PtInRegion(region.Get(), x, y)) {
                spans[static_cast<size_t>(y)] = Span{start, x + 1};
                break;
            }
        }
    }
    return spans;
}

// The shadow's spans, in picture columns, with an empty entry above and
// below. Picture row r is entry r + 1 + lift; a negative size lifts the rows
// so that every parent row keeps an entry.
std::vector<Span> ShadowSpans(const std::vector<Span>& parent, int width, int shadowHeight, int size, int lift)
{
    const int height = static_cast<int>(parent.size());
    const int count = std::max(height, shadowHeight) + 2;
    std::vector<Span> spans(static_cast<size_t>(count), Span{width, 0});
    for (int y = 0; y < height; ++y) {
        const Span& p = parent[static_cast<size_t>(y)];
        // With size 5 and lift 0, parent row 0 goes to entry 6, which is picture row 5. With size
        // -5 and lift 5 it goes to entry 1, while picture row 0 reads entry 6, that is parent row
        // 5. Without the lift the index would be negative.
        spans[static_cast<size_t>(y + size + 1 + lift)] =
            p.start >= p.end ? Span{width, 0} : Span{p.start + size, p.end + size};
    }
    return spans;
}

// Shrinks the shape by one pixel on every side, `passes` times: the part of
// the blur that lies inside the shape.
void Erode(std::vector<Span>& spans, int passes)
{
    const size_t count = spans.size();
    // A full copy, because the loop never writes the first and last entry; both buffers need those
    // empty rows after each swap.
    std::vector<Span> next(spans);
    for (int pass = 0; pass < passes; ++pass) {
        for (size_t j = 1; j + 1 < count; ++j) {
            const Span& a = spans[j - 1];
            const Span& b = spans[j];
            const Span& c = spans[j + 1];
            // A row keeps a pixel only if it lies inside this row and both neighbours, one pixel
            // in from either end. Spans 10..50, 12..48 and 10..50 give 13..47. Empty rows stay
            // empty, as their start only grows and their end only shrinks.
            next[j] = Span{std::max({a.start, b.start, c.start}) + 1, std::min({a.end, b.end, c.end}) - 1};
        }
        spans.swap(next);
    }
}

// The blur kernel of radius `radius`, premultiplied: solid within
// `solidRadius`, fading over `sharpness` + 1 pixels beyond it.
std::vector<UINT32> BlurKernel(int radius, int solidRadius, int sharpness, int darkness, DWORD colour)
{
    const int side = 2 * radius + 1;
    std::vector<UINT32> kernel(static_cast<size_t>(side) * static_cast<size_t>(side));
    for (int i = 0; i < side; ++i) {
        for (int j = 0; j < side; ++j) {
            // Distance from the kernel's centre decides the alpha. With radius 10, solid radius 5,
            // sharpness 5 and darkness 120, a pixel at distance 8 gets (1 - 3 / 6) * 120 = 60;
            // beyond distance 10 it stays 0, which makes the stamp round.
            const double r = std::sqrt(static_cast<double>((i - radius) * (i - radius) + (j - radius) * (j - radius)));
            UINT32 a = 0;
            if (r < solidRadius)
                a = static_cast<UINT32>(darkness);
            else if (r <= radius)
                a = static_cast<UINT32>((1.0 - (r - solidRadius) / (sharpness + 1)) * darkness);
            kernel[static_cast<size_t>(i * side + j)] = (a << 24) | MShadow::PreMultiply(colour, static_cast<BYTE>(a));
        }
    }
    return kernel;
}

// Stamps the kernel along both ends of every span, keeping the darker pixel:
// the blurred edges.
void StampEdges(const Picture& picture, const std::vector<Span>& spans, int lift, const std::vector<UINT32>& kernel,
                int radius)
{
    const int side = 2 * radius + 1;
    // Reaches one row above and below the loop's range without a bounds check, thanks to the empty
    // entries at both ends of the spans.
    auto spanOfRow = [&](int r) -> const Span& { return spans[static_cast<size_t>(r + 1 + lift)]; };
    auto stamp = [&](int cx, int cr) {
        for (int i = 0; i < side; ++i) {
            const int r = cr - radius + i;
            if (r < 0 || r >= picture.height)
                continue;
            for (int j = 0; j < side; ++j) {
                const int x = cx - radius + j;
                if (x < 0 || x >= picture.width)
                    continue;
                const UINT32 v = kernel[static_cast<size_t>(i * side + j)];
                UINT32& p = picture.At(x, r);
                // Alpha sits in the top byte, so comparing whole values compares alpha first.
                // Overlapping stamps thus keep the stronger one instead of adding up.
                if (p < v)
                    p = v;
            }
        }
    };
    // Shape rows lie at least one radius from the top and bottom of the picture, so the rows
    // skipped here hold no spans.
    for (int r = radius; r < picture.height - radius; ++r) {
        const Span& cur = spanOfRow(r);
        if (cur.start >= cur.end)
            continue;
        const Span& up = spanOfRow(r - 1);
        const Span& down = spanOfRow(r + 1);
        int x = cur.start;
        // Only pixels on the outline need a stamp. On a straight vertical edge that is one pixel;
        // with starts 20 above, 17 here and 14 below, it is 17 to 20. Next to an empty row the
        // stop is cur.end, so the whole row is stamped.
        const int leftStop = std::min(std::max(up.start, down.start) + 1, cur.end);
        for (; x < leftStop; ++x)
            stamp(x, r);
        // The right end mirrors the left. Starting no earlier than x avoids stamping pixels twice
        // in a narrow row.
        for (x = std::max(x, std::min(up.end, down.end) - 1); x < cur.end; ++x)
            stamp(x, r);
    }
}

// The solid body inside the blurred edges, left transparent where the
// parent itself lies (the parent seen from the shadow, moved by the offset).
void FillBody(const Picture& picture, const std::vector<Span>& spans, int lift, const std::vector<Span>& parent,
              UINT32 solid, int radius, int size, int offsetX, int offsetY)
{
    const int height = static_cast<int>(parent.size());
    const int Hs = picture.height;
    // The range also takes in rows of the blurred margin that the parent covers once the offset is
    // applied. Their spans are empty, so only the clearing has an effect there.
    const int firstRow = std::min(radius, std::max(0, size - offsetY));
    const int lastRow = std::min(Hs, std::max(Hs - radius, std::min(Hs, height + size - offsetY)));
    for (int r = firstRow; r < lastRow; ++r) {
        const Span& cur = spans[static_cast<size_t>(r + 1 + lift)];
        // Turns a picture row into a parent row, the inverse of ShadowOrigin: with size 5 and
        // offset 3, picture row 2 is parent row 0. The columns below use the same shift.
        const int py = r + offsetY - size;
        if (py < 0 || py >= height) {
            picture.Fill(r, cur.start, cur.end, solid);
            continue;
        }
        const Span& p = parent[static_cast<size_t>(py)];
        const int ps = p.start + size - offsetX;
        const int pe = p.end + size - offsetX;
        picture.Fill(r, cur.start, std::min(ps, cur.end), solid);
        picture.Fill(r, ps, pe, 0);
        picture.Fill(r, std::max(pe, cur.start), cur.end, solid);
    }
}

} // namespace

// Size s is how far the shadow reaches beyond the parent, sharpness k how wide it fades. The shape
// is shrunk by k - s when k is larger, and the kernel of radius max(k, s) then grows it back to s:
// with s = 3 and k = 8, shrinking by 5 and blurring by 8 ends 3 pixels outside.
void MShadow::MakeShadow(UINT32* bits, HWND parent, const RECT* rcParent)
{
    if (!bits || !rcParent)
        return;
    const int W = rcParent->right - rcParent->left;
    const int H = rcParent->bottom - rcParent->top;
    const int s = m_nSize, k = m_nSharpness;
    const Picture picture{bits, W + 2 * s, H + 2 * s};
    if (W <= 0 || H <= 0 || picture.width <= 0 || picture.height <= 0)
        return;

    const std::vector<Span> parentSpans = ParentSpans(parent, W, H, s);
    const int lift = s < 0 ? -s : 0;
    std::vector<Span> spans = ShadowSpans(parentSpans, W, picture.height, s, lift);
    if (k > s)
        Erode(spans, k - s);
    const int radius = std::max(k, s);
    const std::vector<UINT32> kernel = BlurKernel(radius, s > k ? s - k : 0, k, m_nDarkness, m_Color);
    StampEdges(picture, spans, lift, kernel, radius);
    // The kernel's centre has the full darkness, so the body joins the stamped edges without a
    // visible step.
    const UINT32 solid = kernel[static_cast<size_t>(radius * (2 * radius + 1) + radius)];
    FillBody(picture, spans, lift, parentSpans, solid, radius, s, m_nxOffset, m_nyOffset);
}

// Top left corner of the shadow on screen. With the parent at 100, offset 3 and size 5, it is 98.
// FillBody relies on this same relation to place its clearing, so the two must change together.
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
    // Passing the parent as the insert-after window puts the shadow directly below it. The size
    // and picture stay as they are, so this is enough for a plain move.
    SetWindowPos(m_hWnd, parent, pos.x, pos.y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
}

LRESULT CALLBACK MShadow::ParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    MShadow* self = ShadowOf(hwnd);
    if (!self) {
        auto next = reinterpret_cast<WNDPROC>(GetPropW(hwnd, kNextProcProp));
        if (!next)
            return DefWindowProcW(hwnd, msg, wParam, lParam);
        // WM_NCDESTROY is the last message the window gets, hence the last chance to remove the
        // property.
        if (msg == WM_NCDESTROY)
            RemovePropW(hwnd, kNextProcProp);
        return CallWindowProcW(next, hwnd, msg, wParam, lParam);
    }
    WNDPROC previous = self->m_OriParentProc;

    // A disabled shadow skips the handling below, but messages still go on to the former
    // procedure.
    if (!self->m_nDisabled) {
        switch (msg) {
        case WM_DESTROY:
            if (self->m_hWnd)
                DestroyWindow(self->m_hWnd);
            // With the handle cleared, later setters and the destructor leave the destroyed window
            // alone.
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
                // Kept as packed width and height for the comparison at the next WM_SIZE. Going
                // from 300 x 200 to 310 x 150 counts as growing, since one side did.
                self->m_WndSize = lParam;
            }
            break;
        case WM_PAINT:
            if (self->m_bUpdate) {
                // Runs before the message is forwarded, so the shadow is redrawn ahead of the
                // parent's own painting.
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
                    // The picture is left to the first WM_PAINT; by then the flags set below let
                    // Update through.
                    self->m_bUpdate = 1;
                    ::ShowWindow(self->m_hWnd, SW_SHOWNOACTIVATE);
                    self->m_Status |= SS_VISABLE | SS_PARENTVISIBLE;
                }
            }
            break;
        case WM_ACTIVATEAPP:
        case WM_NCACTIVATE:
            // Activation can change the stacking order, so the shadow is put back directly behind
            // the parent without moving it.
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
    // Stands outside the disabled check, so the link between window and shadow is always cut. The
    // cleared m_hParent keeps the destructor away from a dead handle.
    if (msg == WM_NCDESTROY) {
        RemovePropW(hwnd, kShadowProp);
        self->m_hParent = nullptr;
    }
    // The shadow object is not touched after this call, only the procedure address copied earlier.
    return CallWindowProcW(previous, hwnd, msg, wParam, lParam);
}

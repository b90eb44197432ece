#include "MAirBladder.h"

#include "MRender.h"
#include "Manager.h"

namespace {

CPoint PointOf(LPARAM lParam)
{
    return CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
}

const float kFontSize = 14.0f;

} // namespace

MAirBladder::MAirBladder()
    : m_nAnchorX(0), m_nAnchorY(0), m_nType(1), m_nMode(3), m_pFontFamily(nullptr), m_pFonts(nullptr),
      m_format(Gdiplus::StringFormatFlagsNoWrap | Gdiplus::StringFormatFlagsMeasureTrailingSpaces),
      m_nBackMode(1), m_nBackValue(18), m_nLineCount(1), m_nTextHeight(0)
{
    m_format.SetAlignment(Gdiplus::StringAlignmentNear);
    m_format.SetLineAlignment(Gdiplus::StringAlignmentNear);
}

MAirBladder::~MAirBladder()
{
    for (Picture* p : {&m_back, &m_arrowTop, &m_arrowLeft, &m_arrowRight}) delete p->image;
    delete m_pFontFamily;
    delete m_pFonts;
}

// ---- dispatch ----

LRESULT MAirBladder::OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    const UINT flags = static_cast<UINT>(wParam);
    switch (msg) {
    case WM_CREATE:
        OnCreate(reinterpret_cast<CREATESTRUCTW*>(lParam));
        break;
    case WM_DESTROY:
        OnDestroy();
        break;
    case WM_SIZE:
        OnSize(flags, static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        break;
    case WM_SETFOCUS:
        OnSetFocus(nullptr);
        break;
    case WM_KILLFOCUS:
        OnKillFocus(nullptr);
        break;
    case WM_PAINT:
        OnPaint();
        break;
    case WM_CLOSE:
        OnClose();
        break;
    case WM_ERASEBKGND:
        return 1;
    case WM_WINDOWPOSCHANGING:
        OnWindowPosChanging(reinterpret_cast<WINDOWPOS*>(lParam));
        break;
    case WM_WINDOWPOSCHANGED:
        OnWindowPosChanged(reinterpret_cast<WINDOWPOS*>(lParam));
        break;
    case WM_NCDESTROY:
        PostNcDestroy();
        break;
    case WM_NCACTIVATE:
        OnNcActivate(static_cast<BOOL>(wParam));
        break;
    case WM_TIMER:
        OnTimer(flags);
        break;
    case WM_MOUSEMOVE:
        OnMouseMove(flags, PointOf(lParam));
        break;
    case WM_LBUTTONDOWN:
        OnLButtonDown(flags, PointOf(lParam));
        break;
    case WM_LBUTTONUP:
        OnLButtonUp(flags, PointOf(lParam));
        break;
    case WM_LBUTTONDBLCLK:
        OnLButtonDblClk(flags, PointOf(lParam));
        break;
    case WM_RBUTTONDOWN:
        OnRButtonDown(flags, PointOf(lParam));
        break;
    case WM_RBUTTONUP:
        OnRButtonUp(flags, PointOf(lParam));
        break;
    case WM_RBUTTONDBLCLK:
        OnRButtonDblClk(flags, PointOf(lParam));
        break;
    case WM_MOUSEHOVER:
        OnMouseHover(flags, lParam);
        break;
    case WM_MOUSELEAVE:
        OnMouseLeave(flags, lParam);
        break;
    case 0x442:
        return OnUserCloseWindow(wParam, lParam);
    default:
        break;
    }
    return CallWindowProcW(m_pfnPrevProc, m_hWnd, msg, wParam, lParam);
}

BOOL MAirBladder::PreTranslateMessage(MSG*) { return FALSE; }

BOOL MAirBladder::OnInitDialog()
{
    // The library font from the library's own resources.
    HMODULE library = PaintManager::GetLibraryModule();
    HRSRC res = FindResourceW(library, MAKEINTRESOURCEW(106), L"TTF");
    HGLOBAL loaded = res ? LoadResource(library, res) : nullptr;
    void* data = loaded ? LockResource(loaded) : nullptr;
    const DWORD size = res ? SizeofResource(library, res) : 0;
    if (data && size) {
        delete m_pFonts;
        m_pFonts = new Gdiplus::PrivateFontCollection();
        if (m_pFonts->AddMemoryFont(data, static_cast<INT>(size)) == Gdiplus::Ok && m_pFonts->GetFamilyCount() > 0) {
            Gdiplus::FontFamily family;
            INT found = 0;
            m_pFonts->GetFamilies(1, &family, &found);
            if (found > 0) {
                delete m_pFontFamily;
                m_pFontFamily = family.Clone();
            }
        }
    }
    return TRUE;
}

// ---- handlers ----

LRESULT MAirBladder::OnUserCloseWindow(WPARAM wParam, LPARAM lParam)
{
    if (m_hWnd && m_hWnd != reinterpret_cast<HWND>(-1)) ::PostMessageW(m_hWnd, WM_CLOSE, wParam, lParam);
    return 1;
}

void MAirBladder::CloseWindow()
{
    if (m_hWnd && m_hWnd != reinterpret_cast<HWND>(-1)) ::PostMessageW(m_hWnd, WM_CLOSE, 0, 0);
}

int MAirBladder::OnCreate(CREATESTRUCTW*)
{
    if (!m_hWnd) return 0;
    const DWORD style = static_cast<DWORD>(GetWindowLongW(m_hWnd, GWL_STYLE));
    SetWindowLongW(m_hWnd, GWL_STYLE, static_cast<LONG>((style & 0xFF3BFFFF) | 0x06000008));
    SetWindowLongW(m_hWnd, GWL_EXSTYLE, WS_EX_TOOLWINDOW);
    return 0;
}

int MAirBladder::OnSize(UINT, int, int)
{
    if (!IsLive() || ::IsIconic(m_hWnd)) return 1;
    RECT window;
    ::GetWindowRect(m_hWnd, &window);
    const int corner = ::IsZoomed(m_hWnd) ? 0 : 3;
    // The system owns the region once it is set.
    HRGN region =
        CreateRoundRectRgn(0, 0, window.right - window.left, window.bottom - window.top, corner, corner);
    SetWindowRgn(m_hWnd, region, TRUE);
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
    return 1;
}

int MAirBladder::OnMouseMove(UINT, CPoint) { return 0; }
int MAirBladder::OnMouseLeave(UINT, LPARAM) { return 0; }
int MAirBladder::OnMouseHover(UINT, LPARAM) { return 0; }
int MAirBladder::OnMouseWheel(UINT, short, CPoint) { return 0; }
int MAirBladder::OnLButtonDown(UINT, CPoint) { return 0; }
int MAirBladder::OnLButtonUp(UINT, CPoint) { return 0; }
int MAirBladder::OnLButtonDblClk(UINT, CPoint) { return 0; }
int MAirBladder::OnRButtonDown(UINT, CPoint) { return 0; }
int MAirBladder::OnRButtonUp(UINT, CPoint) { return 0; }
int MAirBladder::OnRButtonDblClk(UINT, CPoint) { return 0; }
int MAirBladder::OnKeyDown(UINT, UINT, UINT) { return 0; }
int MAirBladder::OnNcHitTest(CPoint) { return 0; }
int MAirBladder::OnGetMinMaxInfo(MINMAXINFO*) { return 0; }
int MAirBladder::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS*) { return 0; }
int MAirBladder::OnNcActivate(BOOL) { return 1; }
int MAirBladder::OnSetFocus(MWindow*) { return 1; }

int MAirBladder::OnKillFocus(MWindow*)
{
    if (m_nMode != 5) ShowWindow(SW_HIDE);
    KillTimer(kHideTimer);
    return 1;
}

int MAirBladder::OnWindowPosChanging(WINDOWPOS*) { return 0; }
int MAirBladder::OnWindowPosChanged(WINDOWPOS*) { return 1; }
int MAirBladder::OnNcPaint() { return 0; }
int MAirBladder::OnClose() { return 1; }
int MAirBladder::PostNcDestroy() { return 0; }
int MAirBladder::OnDestroy() { return 0; }

void MAirBladder::OnTimer(UINT id)
{
    if (id != kHideTimer) return;
    KillTimer(kHideTimer);
    if (IsWindowVisible()) ShowWindow(SW_HIDE);
}

// ---- images ----

BOOL MAirBladder::LoadPicture(Picture& picture, Gdiplus::Image* image)
{
    delete picture.image;
    picture.image = image;
    picture.width = image ? static_cast<int>(image->GetWidth()) : 0;
    picture.height = image ? static_cast<int>(image->GetHeight()) : 0;
    return image ? TRUE : FALSE;
}

BOOL MAirBladder::LoadBKImage(CString file) { return LoadPicture(m_back, MRender::LoadImageFromFile(GetSkinPath() + file)); }

BOOL MAirBladder::LoadBKImage(UINT id, CString type)
{
    return LoadPicture(m_back, MRender::LoadImageFromIDResource(id, type, Manager::GetInstance()));
}

BOOL MAirBladder::LoadArrowLImage(CString file)
{
    return LoadPicture(m_arrowLeft, MRender::LoadImageFromFile(GetSkinPath() + file));
}

BOOL MAirBladder::LoadArrowLImage(UINT id, CString type)
{
    return LoadPicture(m_arrowLeft, MRender::LoadImageFromIDResource(id, type, Manager::GetInstance()));
}

BOOL MAirBladder::LoadArrowRImage(CString file)
{
    return LoadPicture(m_arrowRight, MRender::LoadImageFromFile(GetSkinPath() + file));
}

BOOL MAirBladder::LoadArrowRImage(UINT id, CString type)
{
    return LoadPicture(m_arrowRight, MRender::LoadImageFromIDResource(id, type, Manager::GetInstance()));
}

BOOL MAirBladder::LoadArrowTImage(CString file)
{
    return LoadPicture(m_arrowTop, MRender::LoadImageFromFile(GetSkinPath() + file));
}

BOOL MAirBladder::LoadArrowTImage(UINT id, CString type)
{
    return LoadPicture(m_arrowTop, MRender::LoadImageFromIDResource(id, type, Manager::GetInstance()));
}

void MAirBladder::SetBackMode(enumBackMode mode, int value)
{
    m_nBackMode = mode;
    m_nBackValue = value;
}

// ---- showing a text ----

Gdiplus::FontFamily* MAirBladder::TextFamily()
{
    // Without the library font, a generic face keeps the balloon readable.
    if (m_pFontFamily) return m_pFontFamily;
    return const_cast<Gdiplus::FontFamily*>(Gdiplus::FontFamily::GenericSansSerif());
}

BOOL MAirBladder::SetAirBladderMsg(const wchar_t* text, POINT anchor, AIRBLADDER_TYPE type, AIRBLADDER_MODE mode)
{
    if (!text) return FALSE;
    if (m_strText == text && m_nAnchorX == anchor.x && m_nAnchorY == anchor.y && m_nType == type && m_nMode == mode)
        return TRUE;
    m_format.SetAlignment(Gdiplus::StringAlignmentNear);
    m_format.SetLineAlignment(Gdiplus::StringAlignmentNear);
    m_strText = text;
    m_nAnchorX = anchor.x;
    m_nAnchorY = anchor.y;
    m_nType = type;
    m_nMode = mode;
    AutoFit();
    if (type != 4 && IsLive()) SetTimer(kHideTimer, 5000, nullptr);
    return TRUE;
}

CRect MAirBladder::GetFitRect(AIRBLADDER_MODE mode, POINT anchor, int w, int h, int lines)
{
    const int x = anchor.x;
    const int y = anchor.y;
    const int e = lines * h;
    switch (mode) {
    case 1:
        return CRect(x, y - e / 2 - 10, x + w + 40, y - e / 2 + e + 10);
    case 2:
        return CRect(x - w - 40, y - 27, x, y + e - 7);
    case 3:
        return CRect(x - 25, y, x + w + 15, y + e + 30);
    case 4: {
        const int left = x - (w + 30) / 2;
        return CRect(left, y - e - 20, left + w + 30, y);
    }
    case 5:
        return CRect(x, y - 10, x + w + 40, y + e - 45);
    default:
        return CRect(0, 0, 0, 0);
    }
}

void MAirBladder::AutoFit()
{
    if (m_strText.IsEmpty()) return;
    Gdiplus::Font font(TextFamily(), kFontSize, Gdiplus::FontStyleRegular, Gdiplus::UnitPixel);
    const CSize size = MRender::GetTextBounds(font, m_format, m_strText);
    int lines = 1;
    for (int i = 0; i < m_strText.GetLength(); ++i)
        if (m_strText[i] == L'\n') ++lines;
    if (lines == 1 || m_nMode == 4) {
        m_format.SetAlignment(Gdiplus::StringAlignmentCenter);
        m_format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
    }
    POINT anchor = {m_nAnchorX, m_nAnchorY};
    const CRect rect = GetFitRect(m_nMode, anchor, size.cx, size.cy, lines);
    m_nLineCount = m_nMode == 5 ? lines - 2 : lines;
    m_nTextHeight = size.cy;
    MoveWindow(&rect, TRUE);
    OnPaint();
}

int MAirBladder::OnPaint()
{
    if (!IsLive() || ::IsIconic(m_hWnd)) return 0;
    CRect client;
    ::GetClientRect(m_hWnd, &client);
    const int w = client.Width();
    const int h = client.Height();
    if (w <= 0 || h <= 0) return 0;

    HDC screen = GetDC(nullptr);
    HDC mem = ::CreateCompatibleDC(screen);
    void* bits = nullptr;
    HBITMAP bitmap = MRender::CreateARGB32Bitmap(screen, w, h, &bits);
    HGDIOBJ old = SelectObject(mem, bitmap);
    {
        Gdiplus::Graphics g(mem);
        if (m_back.image && m_back.image->GetLastStatus() == Gdiplus::Ok)
            MRender::DrawImageFrame(&g, m_back.image, CRect(0, 0, w - 1, h - 1), 0, 0, m_back.width, m_back.height,
                                    6);
        if (!m_strText.IsEmpty()) {
            Gdiplus::Font font(TextFamily(), kFontSize, Gdiplus::FontStyleRegular, Gdiplus::UnitPixel);
            g.SetTextRenderingHint(Gdiplus::TextRenderingHintClearTypeGridFit);
            Gdiplus::SolidBrush brush(Gdiplus::Color(0xFE141414));
            const float textHeight = static_cast<float>(m_nLineCount * m_nTextHeight);
            const Gdiplus::RectF box(8.0f, (static_cast<float>(h) - textHeight) * 0.5f + m_nLineCount - 1,
                                     static_cast<float>(w - 16), textHeight + 2.0f);
            g.DrawString(m_strText, m_strText.GetLength(), &font, box, &m_format, &brush);
        }
    }
    SetWindowLongW(m_hWnd, GWL_EXSTYLE, GetWindowLongW(m_hWnd, GWL_EXSTYLE) | WS_EX_LAYERED);
    SIZE size = {w, h};
    POINT source = {0, 0};
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    UpdateLayeredWindow(m_hWnd, screen, nullptr, &size, mem, &source, 0, &blend, ULW_ALPHA);
    SelectObject(mem, old);
    DeleteObject(bitmap);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    return 0;
}

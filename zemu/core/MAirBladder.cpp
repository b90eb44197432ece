/*
 * Shows a text balloon beside an anchor point and, for most types, hides it after five seconds.
 * SetAirBladderMsg stores the text, anchor, type and mode; AutoFit then measures the text, moves
 * the window to the rectangle from GetFitRect and paints it. The alignment in m_format,
 * m_nLineCount and m_nTextHeight pass from AutoFit to OnPaint, so a new text has to go through
 * AutoFit before it is drawn.
 */
#include "MAirBladder.h"

#include "MRender.h"

namespace {

const float kFontSize = 14.0f;

} // namespace

MAirBladder::MAirBladder()
    : m_nAnchorX(0), m_nAnchorY(0), m_nType(1), m_nMode(3), m_pFontFamily(nullptr), m_pFonts(nullptr),
      m_format(Gdiplus::StringFormatFlagsNoWrap | Gdiplus::StringFormatFlagsMeasureTrailingSpaces),
      m_nLineCount(1), m_nTextHeight(0)
{
    m_format.SetAlignment(Gdiplus::StringAlignmentNear);
    m_format.SetLineAlignment(Gdiplus::StringAlignmentNear);
}

MAirBladder::~MAirBladder()
{
    for (Picture* p : {&m_arrowTop, &m_arrowLeft, &m_arrowRight}) delete p->image;
    // The family was cloned out of the collection, so it goes first.
    delete m_pFontFamily;
    delete m_pFonts;
}

// ---- initialisation ----

BOOL MAirBladder::OnInitDialog()
{
    // The library font from the library's own resources.
    HMODULE library = PaintManager::GetLibraryModule();
    // Each step gives null or 0 when the one before it failed, so a missing resource skips the
    // block below and TextFamily falls back on the generic face.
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
                // The local family ends with this block; the clone is the copy that this object
                // owns.
                m_pFontFamily = family.Clone();
            }
        }
    }
    return TRUE;
}

// ---- handlers ----

int MAirBladder::OnCreate(CREATESTRUCTW*)
{
    if (!m_hWnd) return 0;
    StripFrameStyle();
    // Replaces the whole extended style instead of adding a bit. A tool window gets no taskbar
    // button.
    SetWindowLongW(m_hWnd, GWL_EXSTYLE, WS_EX_TOOLWINDOW);
    return 0;
}

int MAirBladder::OnSize(UINT, int, int)
{
    if (!IsLive() || ::IsIconic(m_hWnd)) return 1;
    RECT window;
    ::GetWindowRect(m_hWnd, &window);
    // A maximised window gets square corners.
    const int corner = ::IsZoomed(m_hWnd) ? 0 : 3;
    // The system owns the region once it is set.
    HRGN region =
        CreateRoundRectRgn(0, 0, window.right - window.left, window.bottom - window.top, corner, corner);
    SetWindowRgn(m_hWnd, region, TRUE);
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
    return 1;
}

int MAirBladder::OnKillFocus(MWindow*)
{
    // In mode 5 the balloon stays up when the focus goes, and as the timer is stopped in either
    // case it no longer times out.
    if (m_nMode != 5) ShowWindow(SW_HIDE);
    KillTimer(kHideTimer);
    return 1;
}

void MAirBladder::OnTimer(UINT id)
{
    if (id != kHideTimer) return;
    // A window timer repeats, so it is stopped at its first tick.
    KillTimer(kHideTimer);
    if (IsWindowVisible()) ShowWindow(SW_HIDE);
}

// ---- images ----

BOOL MAirBladder::LoadArrowLImage(CString file) { return LoadPicture(m_arrowLeft, file); }
BOOL MAirBladder::LoadArrowLImage(UINT id, CString type) { return LoadPicture(m_arrowLeft, id, type); }
BOOL MAirBladder::LoadArrowRImage(CString file) { return LoadPicture(m_arrowRight, file); }
BOOL MAirBladder::LoadArrowRImage(UINT id, CString type) { return LoadPicture(m_arrowRight, id, type); }
BOOL MAirBladder::LoadArrowTImage(CString file) { return LoadPicture(m_arrowTop, file); }
BOOL MAirBladder::LoadArrowTImage(UINT id, CString type) { return LoadPicture(m_arrowTop, id, type); }

// ---- showing a text ----

Gdiplus::FontFamily* MAirBladder::TextFamily()
{
    // Without the library font, a generic face keeps the balloon readable.
    if (m_pFontFamily) return m_pFontFamily;
    // The generic family is shared and belongs to GDI+, so callers must not delete the result.
    return const_cast<Gdiplus::FontFamily*>(Gdiplus::FontFamily::GenericSansSerif());
}

BOOL MAirBladder::SetAirBladderMsg(const wchar_t* text, POINT anchor, AIRBLADDER_TYPE type, AIRBLADDER_MODE mode)
{
    if (!text) return FALSE;
    // The same text at the same place is neither laid out again nor given a fresh five seconds.
    if (m_strText == text && m_nAnchorX == anchor.x && m_nAnchorY == anchor.y && m_nType == type && m_nMode == mode)
        return TRUE;
    // AutoFit may have centred the format for the previous text, and it never sets it back itself.
    m_format.SetAlignment(Gdiplus::StringAlignmentNear);
    m_format.SetLineAlignment(Gdiplus::StringAlignmentNear);
    m_strText = text;
    m_nAnchorX = anchor.x;
    m_nAnchorY = anchor.y;
    m_nType = type;
    m_nMode = mode;
    // AutoFit reads the members stored above, so they have to be set first.
    AutoFit();
    // Setting a timer with the same id restarts it, so a new text gets its full five seconds. Type
    // 4 starts none.
    if (type != 4 && IsLive()) SetTimer(kHideTimer, 5000, nullptr);
    return TRUE;
}

// Mode 1 places the window to the right of the anchor, 2 to the left, 3 below, 4 above and 5 to
// the right with offsets of its own; another mode gives an empty rectangle. For mode 1 with the
// anchor at (100, 100), w 80, h 20 and 2 lines, e is 40 and the result is (100, 70, 220, 130).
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
    // Family, size and unit must match those in OnPaint, or the window won't fit its text.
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
    // OnPaint centres by this count, so in mode 5 a text of five lines is placed as if it had
    // three.
    m_nLineCount = m_nMode == 5 ? lines - 2 : lines;
    m_nTextHeight = size.cy;
    MoveWindow(&rect, TRUE);
    // Painted directly, as a move to the same rectangle need not cause a paint.
    OnPaint();
}

int MAirBladder::OnPaint()
{
    PaintLayered([this](Gdiplus::Graphics& g, int w, int h) {
        if (m_back.image && m_back.image->GetLastStatus() == Gdiplus::Ok)
            MRender::DrawImageFrame(&g, m_back.image, CRect(0, 0, w - 1, h - 1), 0, 0, m_back.width, m_back.height,
                                    6);
        if (m_strText.IsEmpty()) return;
        Gdiplus::Font font(TextFamily(), kFontSize, Gdiplus::FontStyleRegular, Gdiplus::UnitPixel);
        g.SetTextRenderingHint(Gdiplus::TextRenderingHintClearTypeGridFit);
        Gdiplus::SolidBrush brush(Gdiplus::Color(0xFE141414));
        const float textHeight = static_cast<float>(m_nLineCount * m_nTextHeight);
        // The box is centred in height: with h 60 and 2 lines of 20 its top is (60 - 40) / 2 + 2 -
        // 1 = 11.
        const Gdiplus::RectF box(8.0f, (static_cast<float>(h) - textHeight) * 0.5f + m_nLineCount - 1,
                                 static_cast<float>(w - 16), textHeight + 2.0f);
        g.DrawString(m_strText, m_strText.GetLength(), &font, box, &m_format, &brush);
    });
    return 0;
}

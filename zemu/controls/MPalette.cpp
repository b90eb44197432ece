/*
 * Lets the user pick a colour by hue across a field, lightness down it and saturation along a bar
 * beside it. Both pictures are computed into m_pixels, copied to an off-screen bitmap and
 * stretched onto the control when it is drawn. The field is the same for every selection, but the
 * bar depends on hue and lightness, so RenderBar runs after either changes. InitControl creates
 * the bitmap, and until then the render methods do nothing. Presses and drags turn points into
 * values and tell the owner through message 27.
 */
#include "MPalette.h"

#include <algorithm>

#include "ColorConvert.h"
#include "MRender.h"
#include "Manager.h"
#include "PaintManager.h"

namespace {

// One bitmap holds both pictures: the field in columns 0 to 359 and the bar from 370, each using
// the first 200 rows.
const int kBitmapWidth = 400;
const int kBitmapHeight = 360;
const int kFieldColumns = 360;
const int kRows = 200;
const int kBarColumn = 370;
// The field shows lightness from 20 up: the darkest tenth is never picked.
const int kFieldFirstRow = 20;
const int kLowestLightness = 20;

float Fraction(int value, int whole) { return static_cast<float>(value) / static_cast<float>(whole); }

} // namespace

MPalette::MPalette(MObject* parent, UINT id, CRect rect, BOOL visible)
    : MControlFont(parent, id, rect, L"", visible, TRUE, TRUE), m_hPalDC(nullptr), m_hPalBitmap(nullptr),
      m_hPalOld(nullptr), m_bmInfo{}, m_pThumbImage(nullptr), m_nThumbWidth(0), m_nThumbHeight(0),
      m_dwLastColor(0), m_nHue(180), m_nSaturation(200), m_nLightness(120), m_nPalletHeight(150), m_nBarWidth(16),
      m_bBarDrag(FALSE), m_bFieldDrag(FALSE)
{
    // Recording the starting colour keeps the first click from reporting a colour that did not
    // change.
    m_dwLastColor = GetSelectColor();
    Layout();
    PlaceThumb(false);
}

MPalette::~MPalette()
{
    delete m_pThumbImage;
    if (m_hPalDC) {
        // The bitmap is selected out first, since GDI does not delete one that is still selected
        // into a DC.
        SelectObject(m_hPalDC, m_hPalOld);
        DeleteDC(m_hPalDC);
    }
    if (m_hPalBitmap) DeleteObject(m_hPalBitmap);
}

DWORD MPalette::GetSelectColor()
{
    // Hue runs to 360, the other two to 200. The starting values 180, 200 and 120 become 0.5, 1.0
    // and 0.6.
    return HslToRgb(Fraction(m_nHue, 360), Fraction(m_nSaturation, 200), Fraction(m_nLightness, 200)) & 0xFFFFFF;
}

void MPalette::SetSelectColor(DWORD colour)
{
    // Noted as already known, so a colour set from outside is not itself sent back as a change.
    m_dwLastColor = colour;
    const HslColor hsl = RgbToHsl(colour & 0xFFFFFF);
    // The values are cut to whole steps, so GetSelectColor may return a slightly different colour
    // from the one set.
    m_nHue = static_cast<int>(hsl.h * 360.0f);
    m_nSaturation = static_cast<int>(hsl.s * 200.0f);
    m_nLightness = static_cast<int>(hsl.l * 200.0f);
    PlaceThumb(true);
    RenderBar();
    UpdateControl(TRUE, FALSE);
}

int MPalette::SetThumbImage(const wchar_t* file)
{
    delete m_pThumbImage;
    m_pThumbImage = file ? MRender::LoadImageFromFile(GetSkinPath() + file) : nullptr;
    m_nThumbWidth = m_nThumbHeight = 0;
    if (m_pThumbImage) {
        // The file holds four pictures side by side, so 48 pixels give a thumb 12 wide;
        // DrawControl uses the first.
        m_nThumbWidth = static_cast<int>(m_pThumbImage->GetWidth() / 4u);
        m_nThumbHeight = static_cast<int>(m_pThumbImage->GetHeight());
    }
    return 0;
}

void MPalette::SetPalletHeight(int height)
{
    m_nPalletHeight = height;
    UpdateControl(TRUE, FALSE);
}

void MPalette::Layout()
{
    const CRect& r = m_rect;
    // In a control 300 wide with a bar of 16, the field ends at 262 and the bar's area runs from
    // 268 to 300: 16 for the colours, then 16 for the thumb.
    m_rcField.SetRect(r.left, r.top, r.right - m_nBarWidth - 22, r.top + m_nPalletHeight);
    m_rcBar.SetRect(r.right - m_nBarWidth - 16, r.top, r.right, r.top + m_nPalletHeight);
}

void MPalette::PlaceThumb(bool keepInside)
{
    m_ptThumb.x = m_rcField.left + m_rcField.Width() * m_nHue / 360;
    // The field covers lightness 20 to 200, which is 180 steps: at height 150, lightness 120 lies
    // 100 * 150 / 180 = 83 below the top.
    m_ptThumb.y = m_rcField.top + (m_nLightness - kLowestLightness) * m_nPalletHeight / 180;
    // A colour set from outside can be darker than the field shows. Black would put the marker 16
    // pixels above it, so it is held at the top edge.
    if (keepInside) m_ptThumb.y = std::max<LONG>(m_ptThumb.y, m_rcField.top);
}

void MPalette::SetControlRect(CRect rect)
{
    m_rect = rect;
    // The marker is placed from m_rcField, so the layout must come before PlaceThumb.
    Layout();
    RenderField();
    RenderBar();
    PlaceThumb(false);
    UpdateControl(TRUE, FALSE);
}

void MPalette::InitControl(PaintManager* manager)
{
    // The bitmap is made once; later calls only render again.
    if (!m_hPalDC) {
        HDC paint = manager ? manager->GetPaintDC() : nullptr;
        HDC ref = paint ? paint : GetDC(nullptr);
        m_hPalDC = CreateCompatibleDC(ref);
        // Made from the reference DC, because a new memory DC holds a monochrome bitmap and would
        // yield another.
        m_hPalBitmap = CreateCompatibleBitmap(ref, kBitmapWidth, kBitmapHeight);
        m_hPalOld = SelectObject(m_hPalDC, m_hPalBitmap);
        // Only the screen DC fetched here is released; the one from the manager stays its own.
        if (!paint) ReleaseDC(nullptr, ref);
        GetObjectW(m_hPalBitmap, sizeof(m_bmInfo), &m_bmInfo);
        // The buffer follows the bitmap's real row length and depth, which depend on the display.
        m_pixels.assign(static_cast<size_t>(m_bmInfo.bmWidthBytes) * static_cast<size_t>(m_bmInfo.bmHeight), 0);
        if (!m_pixels.empty()) GetBitmapBits(m_hPalBitmap, static_cast<LONG>(m_pixels.size()), m_pixels.data());
    }
    RenderField();
    RenderBar();
    PlaceThumb(false);
}

void MPalette::PutPixel(int column, int row, DWORD colour)
{
    // Only 24- and 32-bit bitmaps are written.
    const int bytes = m_bmInfo.bmBitsPixel / 8;
    // A 16-bit bitmap gives 2 bytes and is left alone. Only the upper bounds are tested, so
    // callers pass no negative position.
    if (bytes < 3 || column >= m_bmInfo.bmWidth || row >= m_bmInfo.bmHeight) return;
    if (colour == 0) colour = 0x000001;
    BYTE* p = m_pixels.data() + static_cast<size_t>(row) * m_bmInfo.bmWidthBytes + static_cast<size_t>(column) * bytes;
    // GDI stores blue, green, red, so the colour given here has blue in its high byte and red in
    // the lowest, like a COLORREF.
    p[0] = static_cast<BYTE>((colour >> 16) & 0xFF);
    p[1] = static_cast<BYTE>((colour >> 8) & 0xFF);
    p[2] = static_cast<BYTE>(colour & 0xFF);
}

// PutPixel changes only the buffer; the bitmap shows nothing new until this runs.
void MPalette::FlushPixels()
{
    if (m_hPalBitmap && !m_pixels.empty())
        SetBitmapBits(m_hPalBitmap, static_cast<DWORD>(m_pixels.size()), m_pixels.data());
}

void MPalette::RenderField()
{
    if (m_pixels.empty()) return;
    for (int i = 0; i < kRows; ++i) {
        const float l = Fraction(i, 200);
        // The field is drawn at full saturation whatever the bar says: column 180 of row 100 is
        // hue 0.5 at lightness 0.5.
        for (int j = 0; j < kFieldColumns; ++j) PutPixel(j, i, HslToRgb(Fraction(j, 360), 1.0f, l));
    }
    FlushPixels();
}

void MPalette::RenderBar()
{
    if (m_pixels.empty()) return;
    const float h = Fraction(m_nHue, 360);
    const float l = Fraction(m_nLightness, 200);
    for (int j = 0; j < kRows; ++j) {
        // Saturation grows downwards, so row 50 shows 0.25 of the current hue and lightness.
        const DWORD colour = HslToRgb(h, Fraction(j, 200), l);
        for (int k = 0; k < m_nBarWidth; ++k) PutPixel(kBarColumn + k, j, colour);
    }
    FlushPixels();
}

void MPalette::DrawControl(HDC& dc, CRect)
{
    const int w = m_rect.Width();
    const int h = m_rect.Height();
    if (w <= 0 || h <= 0) return;
    if (!m_bUpdate || !m_hMemDC) {
        UpdateMemDC(dc, w, h);
        ::BitBlt(m_hMemDC, 0, 0, w, h, dc, m_rect.left, m_rect.top, SRCCOPY);
        if (m_hPalDC) {
            SetStretchBltMode(m_hMemDC, HALFTONE);
            // Windows wants the brush origin set again after HALFTONE is chosen, or the brushes
            // may be misaligned.
            SetBrushOrgEx(m_hMemDC, 0, 0, nullptr);
            // Rows 20 to 199 are stretched over the field, the same 180 steps that HueLightnessAt
            // counts, so the colour under the pointer matches the one picked.
            StretchBlt(m_hMemDC, m_rcField.left - m_rect.left, m_rcField.top - m_rect.top, m_rcField.Width(),
                       m_nPalletHeight, m_hPalDC, 0, kFieldFirstRow, kFieldColumns, kRows - kFieldFirstRow, SRCCOPY);
            StretchBlt(m_hMemDC, m_rcBar.left - m_rect.left, m_rcBar.top - m_rect.top, m_nBarWidth, m_nPalletHeight,
                       m_hPalDC, kBarColumn, 0, m_nBarWidth, kRows, SRCCOPY);
        }
        Gdiplus::Graphics g(m_hMemDC);
        g.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
        g.SetTextRenderingHint(Gdiplus::TextRenderingHintClearTypeGridFit);
        // The circle is 8 wide, so 4 is taken off to centre it on the marker.
        const INT x = m_ptThumb.x - 4 - m_rect.left;
        const INT y = m_ptThumb.y - 4 - m_rect.top;
        Gdiplus::Pen light(Gdiplus::Color(0xFEFFFFFF));
        Gdiplus::Pen dark(Gdiplus::Color(0xFE808080));
        g.DrawEllipse(&light, x, y, 8, 8);
        // A second ring one pixel off keeps the marker visible on both light and dark colours.
        g.DrawEllipse(&dark, x + 1, y + 1, 8, 8);
        if (!m_bEnabled) {
            Gdiplus::SolidBrush veil(Gdiplus::Color(0x0A808080));
            g.FillRectangle(&veil, 0, 0, w, h);
        }
    }
    ::BitBlt(dc, m_rect.left, m_rect.top, w, h, m_hMemDC, 0, 0, SRCCOPY);

    if (!m_pThumbImage) return;
    // At height 150, saturation 100 puts the thumb's centre 75 below the top. It is drawn on the
    // target each time and is not in the stored picture.
    const int centre = m_rect.top + m_nPalletHeight * m_nSaturation / 200;
    // Adding the full height after taking off half keeps odd sizes whole: 9 pixels run from -4 to
    // +5.
    m_rcBarThumb.SetRect(m_rcBar.left + m_nBarWidth, centre - m_nThumbHeight / 2,
                         m_rcBar.left + m_nBarWidth + m_nThumbWidth, centre - m_nThumbHeight / 2 + m_nThumbHeight);
    Gdiplus::Graphics g(dc);
    g.DrawImage(m_pThumbImage, Gdiplus::Rect(m_rcBarThumb.left, m_rcBarThumb.top, m_nThumbWidth, m_nThumbHeight), 0,
                0, m_nThumbWidth, m_nThumbHeight, Gdiplus::UnitPixel);
}

void MPalette::HueLightnessAt(CPoint pt)
{
    // At least 1, so a field with no width or height does not divide by zero.
    const int width = std::max<int>(m_rcField.Width(), 1);
    const int height = std::max(m_nPalletHeight, 1);
    m_nHue = std::clamp<int>((pt.x - m_rcField.left) * 360 / width, 0, 360);
    // Halfway down a field 150 high gives 75 * 180 / 150 + 20 = 110.
    m_nLightness = std::clamp<int>((pt.y - m_rcField.top) * 180 / height + kLowestLightness, kLowestLightness, 200);
}

void MPalette::SaturationAt(CPoint pt)
{
    // The clamp lets a bar drag run past either end and stay at 0 or 200.
    m_nSaturation = std::clamp<int>((pt.y - m_rcBar.top) * 200 / std::max(m_nPalletHeight, 1), 0, 200);
}

void MPalette::ReportIfChanged()
{
    const DWORD colour = GetSelectColor();
    // A move that lands on the same colour sends nothing.
    if (colour == m_dwLastColor) return;
    m_dwLastColor = colour;
    SendMessageW(27, colour, 0);
}

BOOL MPalette::OnControlLButtonDown(UINT, CPoint pt)
{
    if (!m_bEnabled) return FALSE;
    // Old drags end with each press, so one that starts outside both areas drags nothing.
    m_bBarDrag = m_bFieldDrag = FALSE;
    if (!m_rect.PtInRect(pt)) return TRUE;
    if (m_rcField.PtInRect(pt)) {
        HueLightnessAt(pt);
        m_ptThumb.x = std::clamp<LONG>(pt.x, m_rcField.left, m_rcField.right);
        m_ptThumb.y = std::clamp<LONG>(pt.y, m_rcField.top, m_rcField.top + m_nPalletHeight);
        m_bFieldDrag = TRUE;
        RenderBar();
    } else if (m_rcBar.PtInRect(pt)) {
        // No render is needed, since neither picture depends on saturation; only the thumb moves.
        SaturationAt(pt);
        m_bBarDrag = TRUE;
    }
    ReportIfChanged();
    UpdateControl(TRUE, FALSE);
    return TRUE;
}

BOOL MPalette::OnControlMouseMove(UINT flags, CPoint pt)
{
    if (!m_bEnabled) return FALSE;
    if (m_bFieldDrag && (flags & MK_LBUTTON)) {
        // Outside the field a drag keeps its last colour and goes on when the pointer returns.
        if (!m_rcField.PtInRect(pt)) return TRUE;
        HueLightnessAt(pt);
        m_ptThumb.x = std::clamp<LONG>(pt.x, m_rect.left, m_rect.right);
        m_ptThumb.y = std::clamp<LONG>(pt.y, m_rect.top, m_rect.top + m_nPalletHeight);
        RenderBar();
        // The owner follows the field as it follows the bar.
        ReportIfChanged();
    } else if (m_bBarDrag) {
        SaturationAt(pt);
        SendMessageW(27, 0, 0);
    } else {
        return FALSE;
    }
    UpdateControl(TRUE, FALSE);
    return TRUE;
}

BOOL MPalette::OnControlLButtonUp(UINT, CPoint)
{
    if (!m_bEnabled) return FALSE;
    // A drag in the field ends on the colour the user let go at.
    if (m_bFieldDrag) ReportIfChanged();
    m_bBarDrag = m_bFieldDrag = FALSE;
    UpdateControl(TRUE, FALSE);
    return TRUE;
}

BOOL MPalette::OnControlScroll(int, UINT, CPoint) { return m_bEnabled ? TRUE : FALSE; }

LRESULT MPalette::OnMessage(UINT, UINT, WPARAM, LPARAM) { return 0; }

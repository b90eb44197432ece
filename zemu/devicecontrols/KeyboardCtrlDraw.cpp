// KeyboardCtrl: drawing in its five modes, the lighting data and the light
// animation of the multimedia tick.

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "KeyboardCtrl.h"
#include "MLockGuard.h"
#include "MRender.h"

namespace {

// Key outlines: MRender::DrawRoundRectange's corner divisor and the pen width.
const float kOutlineCorner = 12.0f;
const float kOutlineWidth = 2.0f;

const DWORD kFieldColor = 0xFF007ACC;     // a key field of mode 100
const DWORD kCustomOutline = 0xFF10A8FF;  // checked, hovered and selected keys of mode 101
const DWORD kLightOutline = 0x0000FFFF;   // mode 102: cyan at the frame's brightness
const DWORD kBandColor = 0xFF4CFF29;
// Room kept below a label for the key's icon.
const int kIconRow = 20;

// An item colour (0x00BBGGRR) as ARGB at the alpha.
DWORD ArgbOf(DWORD bgr, DWORD alpha)
{
    // Swaps red and blue and leaves green in place: 0x00FF8040 with alpha 0xFF becomes 0xFF4080FF.
    return (alpha << 24) | ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
}

} // namespace

void KeyboardCtrl::DrawControl(HDC& dc, CRect)
{
    const int width = m_rect.Width();
    const int height = m_rect.Height();
    if (width <= 0 || height <= 0) return;
    // With m_bUpdate set and a memory image present, the keys aren't drawn again and the stored
    // image is just copied out.
    if (!m_bUpdate || !m_hMemDC) {
        // Let a worker that is changing the keys finish first.
        Sleep(1);
        // The memory image starts as a copy of what already lies behind the control, so the
        // background shows between the keys and wherever a mode draws nothing.
        UpdateMemDC(dc, width, height);
        ::BitBlt(m_hMemDC, 0, 0, width, height, dc, m_rect.left, m_rect.top, SRCCOPY);
        Gdiplus::Graphics g(m_hMemDC);
        g.SetTextRenderingHint(Gdiplus::TextRenderingHintClearTypeGridFit);
        g.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
        // One lock for the whole pass: every key of an image comes from the
        // same state and the same light frame.
        MLockGuard lock(m_csItems);
        if (m_nMode == kModeNone) {
            // This mode needs no picture. The others draw only when one is loaded, since their
            // outlines are meant to sit on it.
            DrawKeyFields(g);
        } else if (m_nMode >= kModeCustom && m_nMode <= kModeMusic && m_pPicture) {
            g.DrawImage(m_pPicture, m_nPictureX, m_nPictureY, m_nPictureWidth, m_nPictureHeight);
            DrawOutlines(g, m_nMode);
        }
    }
    ::BitBlt(dc, m_rect.left, m_rect.top, width, height, m_hMemDC, 0, 0, SRCCOPY);
    // The band goes straight onto the target after the copy, so it never gets into the stored
    // image. Its points share the target's coordinates and need no offset. The mode is read
    // through the getter because the lock has been released.
    if (m_nBandActive && GetKeyboardCtrlMode() == kModeCustom) DrawBand(dc);
}

void KeyboardCtrl::DrawKeyFields(Gdiplus::Graphics& g)
{
    Gdiplus::FontFamily* family = GetFontFamily(m_strFontName);
    std::unique_ptr<Gdiplus::Font> font;
    // Without a font family there is no font; labels are then skipped while fields and icons are
    // still drawn.
    if (family)
        font = std::make_unique<Gdiplus::Font>(family, m_fScale * 10.0f, m_nFontStyle, Gdiplus::UnitPixel);
    Gdiplus::SolidBrush field{Gdiplus::Color(kFieldColor)};
    // The label with its shadow one pixel right and down.
    auto label = [&](const CString& text, const CRect& r, int height) {
        if (!font || text.IsEmpty()) return;
        const Gdiplus::RectF shadow(static_cast<float>(r.left + 1), static_cast<float>(r.top + 1),
                                    static_cast<float>(r.Width()), static_cast<float>(height));
        const Gdiplus::RectF face(static_cast<float>(r.left), static_cast<float>(r.top), static_cast<float>(r.Width()),
                                  static_cast<float>(height));
        g.DrawString(text, text.GetLength(), font.get(), shadow, &m_format, &m_shadowBrush);
        g.DrawString(text, text.GetLength(), font.get(), face, &m_format, &m_textBrush);
    };
    for (const KEY_INFO* item : m_items) {
        CRect r = item->rect;
        // The memory image begins at the control's own corner, so only the picture offset is added
        // here, not the control's position as in HitRect.
        r.OffsetRect(m_nPictureX, m_nPictureY);
        r.DeflateRect(1, 1);
        g.FillRectangle(&field, static_cast<INT>(r.left), static_cast<INT>(r.top), r.Width(), r.Height());
        if (!item->icon) {
            label(item->name, r, r.Height());
            continue;
        }
        // An icon 16 wide in a field 34 wide starts 9 pixels in. With no name it is centred
        // vertically as well; with one it takes the bottom 20 pixels and the label is centred in
        // the rest.
        const int x = r.left + (r.Width() - item->icon_width) / 2;
        if (item->name.IsEmpty()) {
            g.DrawImage(item->icon, x, static_cast<int>(r.top) + (r.Height() - item->icon_height) / 2,
                        item->icon_width, item->icon_height);
        } else {
            label(item->name, r, r.Height() - kIconRow);
            g.DrawImage(item->icon, x, static_cast<int>(r.bottom) - kIconRow, item->icon_width, item->icon_height);
        }
    }
}

void KeyboardCtrl::DrawOutlines(Gdiplus::Graphics& g, int mode)
{
    // The light frame of mode 102: a whole frame or none (every key at full
    // brightness).
    const BYTE* frame = nullptr;
    const size_t count = m_items.size();
    if (mode == kModeLight && m_pLightData && m_nFrameCount > 0 && count > 0) {
        const size_t index = m_nFrame < m_nFrameCount ? static_cast<size_t>(m_nFrame) : 0;
        // The frame count dates from when the data was set, and keys may have been added since.
        // 300 bytes for 100 keys make 3 frames; with 120 keys frame 2 would need 360 bytes, so no
        // frame is used and reading stays inside the buffer.
        if ((index + 1) * count <= static_cast<size_t>(m_nLightLength)) frame = m_pLightData + index * count;
    }
    for (size_t i = 0; i < count; ++i) {
        const KEY_INFO* item = m_items[i];
        DWORD colour = 0;
        switch (mode) {
        case kModeCustom:
            // The continue belongs to the loop over the keys, so a key that is neither checked,
            // hovered nor selected gets no outline at all.
            if (item->check == 0 && static_cast<int>(i) != m_nHover && static_cast<int>(i) != m_nSelect) continue;
            colour = kCustomOutline;
            break;
        case kModeLight:
            // kLightOutline has a zero alpha byte, so adding the brightness there can't carry into
            // or alter the colour.
            colour = (static_cast<DWORD>(frame ? frame[i] : 255) << 24) + kLightOutline;
            break;
        case kModeUserLight:
            colour = ArgbOf(item->color, 0xFF);
            break;
        default:
            // The alpha is the low byte of the brightness: 255 is opaque, while 256 would wrap
            // round to 0 and be invisible.
            colour = ArgbOf(item->color, static_cast<DWORD>(m_nMusicBrightness) & 0xFF);
            break;
        }
        CRect r = item->rect;
        r.OffsetRect(m_nPictureX, m_nPictureY);
        MRender::DrawRoundRectange(&g, static_cast<float>(r.left), static_cast<float>(r.top),
                                   static_cast<float>(r.Width()), static_cast<float>(r.Height()), kOutlineCorner,
                                   colour, kOutlineWidth, false, 0);
    }
}

void KeyboardCtrl::DrawBand(HDC dc)
{
    Gdiplus::Graphics g(dc);
    Gdiplus::Pen pen(Gdiplus::Color(kBandColor), 2.0f);
    pen.SetDashStyle(Gdiplus::DashStyleDot);
    // GDI+ draws no rectangle with a negative width or height, so the corners are put in order
    // whichever way the band was dragged.
    g.DrawRectangle(&pen, static_cast<INT>(std::min(m_ptAnchor.x, m_ptBand.x)),
                    static_cast<INT>(std::min(m_ptAnchor.y, m_ptBand.y)),
                    static_cast<INT>(std::abs(m_ptAnchor.x - m_ptBand.x)),
                    static_cast<INT>(std::abs(m_ptAnchor.y - m_ptBand.y)));
}

// ---- lighting ----

void KeyboardCtrl::SetLightModeData(BYTE* data, int length)
{
    {
        MLockGuard lock(m_csItems);
        // Buffer, length, frame and frame count change under one lock, so neither drawing nor the
        // tick can see a new count with an old buffer.
        delete[] m_pLightData;
        m_pLightData = nullptr;
        m_nLightLength = 0;
        m_nFrame = 0;
        m_nFrameCount = 0;
        if (data && length > 0) {
            // The control keeps its own copy and the caller's buffer stays the caller's. Null data
            // or a length of 0 just removes the animation.
            m_pLightData = new BYTE[static_cast<size_t>(length)];
            std::memcpy(m_pLightData, data, static_cast<size_t>(length));
            m_nLightLength = length;
            const int count = static_cast<int>(m_items.size());
            // One byte per key makes a frame, and a partial frame at the end is dropped: 250 bytes
            // for 100 keys give 2. The keys must be added first, since an empty list gives no
            // frames.
            m_nFrameCount = count > 0 ? length / count : 0;
        }
    }
    Repaint();
}

void KeyboardCtrl::SetLightSpeed(int speed)
{
    static const int kTicks[] = {12, 9, 6, 3};
    MLockGuard lock(m_csItems);
    // A higher speed waits for fewer ticks. A value outside 0 to 3 moves on at each tick, the
    // fastest rate.
    m_nTicksPerFrame = speed >= 0 && speed <= 3 ? kTicks[speed] : 1;
}

void KeyboardCtrl::SetMusicBrightness(int brightness)
{
    {
        MLockGuard lock(m_csItems);
        // An unchanged brightness returns before the keys are recoloured, so colours set in the
        // meantime stay.
        if (brightness == m_nMusicBrightness) return;
        // With all keys in the same colour, brightness alone makes the difference in this mode.
        for (KEY_INFO* item : m_items) item->color = kLitKeyColor;
        m_nMusicBrightness = brightness;
    }
    Repaint();
}

int KeyboardCtrl::GetLightFrame()
{
    MLockGuard lock(m_csItems);
    return m_nFrame;
}

int KeyboardCtrl::GetLightFrameCount()
{
    MLockGuard lock(m_csItems);
    return m_nFrameCount;
}

BOOL KeyboardCtrl::OnControlTimer()
{
    // Set even while the control is hidden, and from then on the mouse handlers leave out their
    // hover and press repaints.
    m_bTimerDriven = true;
    if (!m_bVisible) return FALSE;
    {
        MLockGuard lock(m_csItems);
        if (m_nMode != kModeLight) return TRUE;
        if (m_nFrameCount <= 0) return FALSE;
        // At 3 ticks per frame the first two ticks return here and the third moves on. The initial
        // 0 moves on at each tick.
        if (++m_nTicks < m_nTicksPerFrame) return TRUE;
        // Three frames run 0, 1, 2 and then 0 again.
        if (++m_nFrame >= m_nFrameCount) m_nFrame = 0;
        m_nTicks = 0;
    }
    Repaint();
    return TRUE;
}

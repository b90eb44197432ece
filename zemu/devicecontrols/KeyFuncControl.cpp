/*
 * Draws key cells at rectangles given by the caller, each with an icon or a text, and reports
 * presses on them. Mouse moves keep m_nHover on the cell under the pointer, a press copies it to
 * m_nPressed, and the program marks a cell as checked by its data values. The items and these
 * indexes are guarded by m_csItems, since painting, input and the program all use them. Messages
 * and tooltip calls are made after the lock is released.
 */
#include "KeyFuncControl.h"

#include <memory>

#include "MLockGuard.h"
#include "MRender.h"
#include "Manager.h"
#include "PaintManager.h"

namespace {

// Sent with the index of the pressed cell, or with -1 for a press between cells.
const UINT kNotifyPressed = 1;
const DWORD kCellColor = 0xFF515151;
const DWORD kCellFrame = 0xFFB4B4B4;
// The part of a cell's icon that is drawn, and its drawn size.
const int kIconSize = 20;
// Key caps too long for their cell at the control's font size shrink down to
// this size at most.
const float kSmallestText = 7.0f;

// The largest size from `size` down at which the text fits the box, on one
// line or, when `breaks`, broken at its spaces.
float FittingSize(Gdiplus::Graphics& g, Gdiplus::FontFamily* family, float size, const CString& text,
                  const Gdiplus::RectF& box, const Gdiplus::StringFormat& format, bool breaks)
{
    // Text without breaks is measured on a practically unlimited area, so its true width comes
    // back; with breaks the box width is the limit and the lines add to the height.
    const Gdiplus::SizeF layout(breaks ? box.Width : 10000.0f, 10000.0f);
    // From size 13 it tries 13, 12 and so on down to 8. Size 7 is returned without measuring, so
    // at that size a text may still be too large.
    for (; size > kSmallestText; size -= 1.0f) {
        Gdiplus::Font font(family, size, Gdiplus::FontStyleRegular, Gdiplus::UnitPixel);
        Gdiplus::SizeF need;
        g.MeasureString(text, text.GetLength(), &font, layout, &format, &need);
        if (need.Width <= box.Width && need.Height <= box.Height) return size;
    }
    return kSmallestText;
}

} // namespace

KeyFuncControl::KeyFuncControl(MObject* parent, UINT id, CRect rect, BOOL visible)
    : MPanel(parent, id, rect, visible), m_nTooltip(-1), m_nHover(-1), m_nPressed(-1), m_nChecked(-1),
      m_pOwnImage(nullptr)
{
    // Shown over a cell only (OnControlSetCursor).
    SetCursorEx(L"hand");
}

KeyFuncControl::~KeyFuncControl()
{
    ClearItems();
    // The base class must not be left with a pointer to the image that is deleted next. An image
    // from elsewhere stays untouched.
    if (m_pImage == m_pOwnImage) m_pImage = nullptr;
    delete m_pOwnImage;
}

void KeyFuncControl::InitControl(PaintManager* manager)
{
    MPanel::InitControl(manager);
    SetControlRect(m_rect);
}

void KeyFuncControl::Repaint() { UpdateControl(TRUE, FALSE); }

// ---- cells ----

void KeyFuncControl::AddKeyItem(CString text, int code, CRect rect, CString icon)
{
    // The code becomes data1 and the other two values are 0, so SetItemCheckByItemData(code, 0, 0)
    // finds a cell added here.
    auto* item = new KEY_FUNC_ITEM{text, code, 0, 0, nullptr, rect};
    // The file is read before the lock is taken, so painting and input do not wait for the disk. A
    // failed load leaves no icon, and the cell falls back to its text.
    if (!icon.IsEmpty()) item->icon = MRender::LoadImageFromFile(GetSkinPath() + icon);
    MLockGuard lock(m_csItems);
    m_items.push_back(item);
}

void KeyFuncControl::ClearItems()
{
    MLockGuard lock(m_csItems);
    for (KEY_FUNC_ITEM* item : m_items) {
        // Each item owns its icon, so both are deleted together.
        delete item->icon;
        delete item;
    }
    m_items.clear();
}

// Checks the index on each use, so one left over from a longer list gives null instead of reading
// past the end. The caller must hold m_csItems during the call and for as long as it uses the
// pointer, because ClearItems deletes the items.
KEY_FUNC_ITEM* KeyFuncControl::ItemAt(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_items.size())) return nullptr;
    return m_items[static_cast<size_t>(index)];
}

CRect KeyFuncControl::HitRect(const KEY_FUNC_ITEM& item) const
{
    // Item rectangles are relative to the control, while the pointer position is not. An item at x
    // = 10 in a control whose left edge is 200 is hit from x = 210.
    CRect r = item.rect;
    r.OffsetRect(m_rect.left, m_rect.top);
    return r;
}

void KeyFuncControl::SetItemDesc(int code, CString text)
{
    MLockGuard lock(m_csItems);
    for (KEY_FUNC_ITEM* item : m_items) {
        // Only the first cell with this code gets the text.
        if (item->data1 == code) {
            item->text = text;
            break;
        }
    }
}

void KeyFuncControl::SetItemCheckByItemData(int data1, int data2, int data3)
{
    {
        MLockGuard lock(m_csItems);
        m_nChecked = -1;
        // A data1 of 0 skips the search, so such a call just removes the mark. A combination that
        // matches no cell does the same.
        for (size_t i = 0; data1 != 0 && i < m_items.size(); ++i) {
            const KEY_FUNC_ITEM* item = m_items[i];
            if (item->data1 == data1 && item->data2 == data2 && item->data3 == data3) {
                m_nChecked = static_cast<int>(i);
                break;
            }
        }
    }
    Repaint();
}

bool KeyFuncControl::GetCurItemData(int&, int& data1, int& data2, int& data3, CString& text)
{
    MLockGuard lock(m_csItems);
    // Before a press on a cell there is no current item. When false is returned, the output
    // arguments keep the values they had.
    if (m_nPressed == -1) return false;
    const KEY_FUNC_ITEM* item = ItemAt(m_nHover);
    if (!item) return false;
    data1 = item->data1;
    data2 = item->data2;
    data3 = item->data3;
    text = item->text;
    return true;
}

int KeyFuncControl::GetItemCount()
{
    MLockGuard lock(m_csItems);
    return static_cast<int>(m_items.size());
}

int KeyFuncControl::GetHoverItem()
{
    MLockGuard lock(m_csItems);
    // An index that no longer fits the list is reported as -1, the same as no cell.
    return ItemAt(m_nHover) ? m_nHover : -1;
}

int KeyFuncControl::GetCheckItem()
{
    MLockGuard lock(m_csItems);
    return ItemAt(m_nChecked) ? m_nChecked : -1;
}

BOOL KeyFuncControl::SetImage(const wchar_t* path, int count)
{
    Gdiplus::Image* image = path ? MRender::LoadImageFromFile(GetSkinPath() + path) : nullptr;
    // The new image is loaded before the old one is released, so a failed load keeps the current
    // picture and its sizes.
    if (!image) return FALSE;
    if (m_pImage == m_pOwnImage) m_pImage = nullptr;
    delete m_pOwnImage;
    m_pOwnImage = image;
    m_pImage = image;
    // A count below 1 is raised to 1, which also prevents a division by zero. An image 400 wide
    // with a count of 4 gives frames of 100.
    m_nImageCount = count < 1 ? 1 : count;
    m_nImageWidth = static_cast<int>(image->GetWidth()) / m_nImageCount;
    m_nImageHeight = static_cast<int>(image->GetHeight());
    return TRUE;
}

// ---- input ----

BOOL KeyFuncControl::OnControlSetCursor(UINT flags, CPoint pt)
{
    // The cell the pointer was over at the last move, as the move handler
    // sees it: elsewhere the window shows the arrow.
    bool onCell;
    {
        MLockGuard lock(m_csItems);
        const KEY_FUNC_ITEM* hovered = ItemAt(m_nHover);
        onCell = m_bEnabled && hovered && HitRect(*hovered).PtInRect(pt);
    }
    return onCell ? MPanel::OnControlSetCursor(flags, pt) : FALSE;
}

// Handles three cases: still on the hovered cell, moved elsewhere inside the control, or outside
// it. Only the first returns TRUE. A newly entered cell just becomes m_nHover here; its tooltip is
// set by the next move within it.
BOOL KeyFuncControl::OnControlMouseMove(UINT, CPoint pt)
{
    if (!m_bEnabled) return FALSE;
    int before;
    int after;
    if (m_rect.PtInRect(pt)) {
        bool onCell = false;
        bool newTip = false;
        CString tip;
        CRect tipRect;
        {
            MLockGuard lock(m_csItems);
            // Remembered before m_nHover is reset, so that the comparison at the end sees a change
            // from one cell to another, while moving about in a gap (-1 to -1) causes no repaint.
            before = m_nHover;
            const KEY_FUNC_ITEM* hovered = ItemAt(m_nHover);
            if (hovered && HitRect(*hovered).PtInRect(pt)) {
                onCell = true;
                // Function cells name themselves; key caps show their text.
                if (hovered->data1 >= kFirstFunctionCode && !hovered->text.IsEmpty() && m_nTooltip != m_nHover) {
                    // Remembers which cell has its tooltip, so that further moves over it do not
                    // set the tooltip again.
                    m_nTooltip = m_nHover;
                    tip = hovered->text;
                    tipRect = HitRect(*hovered);
                    newTip = true;
                }
            } else {
                m_nHover = -1;
                m_nTooltip = -1;
            }
        }
        if (onCell) {
            // The text and rectangle were copied under the lock, so the call needs neither the
            // lock nor the item.
            if (newTip) SetTooltip(tip, tipRect);
            return TRUE;
        }
        ClearTooltip();
        MLockGuard lock(m_csItems);
        for (size_t i = 0; i < m_items.size(); ++i) {
            if (HitRect(*m_items[i]).PtInRect(pt)) {
                m_nHover = static_cast<int>(i);
                break;
            }
        }
        after = m_nHover;
    } else {
        // Only a tooltip that belongs to this control is cleared; the pointer may already be over
        // another control that shows its own.
        if (m_pManager && m_pManager->GetTooltipCtrlID() == static_cast<int>(m_nID)) {
            {
                MLockGuard lock(m_csItems);
                m_nTooltip = -1;
            }
            ClearTooltip();
        }
        MLockGuard lock(m_csItems);
        before = m_nHover;
        m_nHover = -1;
        after = -1;
    }
    if (after != before && m_bVisible) Repaint();
    return FALSE;
}

BOOL KeyFuncControl::OnControlLButtonDown(UINT, CPoint pt)
{
    if (m_bEnabled && m_rect.PtInRect(pt)) {
        int pressed;
        {
            MLockGuard lock(m_csItems);
            // The press relies on the hover index from the last move and does not search by
            // position.
            m_nPressed = ItemAt(m_nHover) ? m_nHover : -1;
            pressed = m_nPressed;
        }
        SendMessageW(kNotifyPressed, static_cast<WPARAM>(pressed), 0);
    }
    if (m_bVisible) Repaint();
    return TRUE;
}

BOOL KeyFuncControl::OnControlScroll(int, UINT, CPoint) { return TRUE; }

// ---- drawing ----

void KeyFuncControl::DrawControl(HDC& dc, CRect)
{
    const int width = m_rect.Width();
    const int height = m_rect.Height();
    if (width <= 0 || height <= 0) return;
    // The cells are drawn again only when the cached bitmap is out of date or missing; otherwise
    // the final copy is enough.
    if (!m_bUpdate || !m_hMemDC) {
        // The new bitmap is first filled with what the target already shows under the control, so
        // the gaps between the cells keep the background.
        UpdateMemDC(dc, width, height);
        ::BitBlt(m_hMemDC, 0, 0, width, height, dc, m_rect.left, m_rect.top, SRCCOPY);
        Gdiplus::Graphics g(m_hMemDC);
        g.SetTextRenderingHint(Gdiplus::TextRenderingHintClearTypeGridFit);
        g.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);

        Gdiplus::FontFamily* family = GetFontFamily(m_strFontName);
        std::unique_ptr<Gdiplus::Font> font;
        // Without a font family the texts are left out, but frames and icons are still drawn.
        if (family)
            font = std::make_unique<Gdiplus::Font>(family, static_cast<Gdiplus::REAL>(m_nFontWidth),
                                                   Gdiplus::FontStyleRegular, Gdiplus::UnitPixel);
        Gdiplus::StringFormat format(Gdiplus::StringFormatFlagsNoWrap |
                                     Gdiplus::StringFormatFlagsMeasureTrailingSpaces);
        format.SetAlignment(Gdiplus::StringAlignmentCenter);
        format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
        // Unlike the other format, this one lets lines wrap; it serves texts that contain a space.
        Gdiplus::StringFormat breaking(Gdiplus::StringFormatFlagsMeasureTrailingSpaces);
        breaking.SetAlignment(Gdiplus::StringAlignmentCenter);
        breaking.SetLineAlignment(Gdiplus::StringAlignmentCenter);
        Gdiplus::Pen frame{Gdiplus::Color(kCellFrame), 1.0f};
        Gdiplus::Pen selectFrame{Manager::m_select_color, 1.0f};
        Gdiplus::SolidBrush cell{Gdiplus::Color(kCellColor)};
        Gdiplus::SolidBrush selectCell{Manager::m_select_color};

        // Covers the whole loop, so neither the items nor the hover, pressed and checked indexes
        // can change halfway through a paint.
        MLockGuard lock(m_csItems);
        for (size_t i = 0; i < m_items.size(); ++i) {
            const KEY_FUNC_ITEM* item = m_items[i];
            const int index = static_cast<int>(i);
            CRect r = item->rect;
            const INT w = r.Width();
            const INT h = r.Height();
            g.FillRectangle(index == m_nChecked ? &selectCell : &cell, static_cast<INT>(r.left),
                            static_cast<INT>(r.top), w, h);
            g.DrawRectangle(&frame, static_cast<INT>(r.left), static_cast<INT>(r.top), w, h);
            if (index == m_nHover || index == m_nPressed) {
                // Raised: a second frame in the selection colour, the content
                // one pixel right and down.
                g.DrawRectangle(&frame, static_cast<INT>(r.left), static_cast<INT>(r.top), w, h);
                // Moves the local copy only, so the icon and text below shift with the raised
                // frame while the hit area in the item stays in place.
                r.OffsetRect(1, 1);
                g.DrawRectangle(&selectFrame, static_cast<INT>(r.left), static_cast<INT>(r.top), w, h);
            }
            if (item->icon) {
                // Centres the icon: in a cell of 60 by 40 it starts 20 from the left and 10 from
                // the top. The source is the top left 20 by 20 pixels at their own size, so a
                // larger image is cropped, not scaled.
                const Gdiplus::Rect target(r.left + (w - kIconSize) / 2, r.top + (h - kIconSize) / 2, kIconSize,
                                           kIconSize);
                g.DrawImage(item->icon, target, 0, 0, kIconSize, kIconSize, Gdiplus::UnitPixel);
            } else if (font && !item->text.IsEmpty()) {
                const Gdiplus::RectF box(static_cast<float>(r.left), static_cast<float>(r.top),
                                         static_cast<float>(w), static_cast<float>(h));
                // A caption such as Page Up may take two lines and keep its size, while one
                // without a space, such as Backspace, stays on one line and shrinks if it is too
                // wide.
                const bool breaks = item->text.Find(L' ') >= 0;
                const Gdiplus::StringFormat& how = breaks ? breaking : format;
                const float size = FittingSize(g, family, font->GetSize(), item->text, box, how, breaks);
                // An exact comparison of floats works here, because FittingSize returns the size
                // it was given unchanged when the text fits at once. The shared font then serves,
                // and a smaller one is made only for cells that need it.
                if (size == font->GetSize()) {
                    g.DrawString(item->text, item->text.GetLength(), font.get(), box, &how, m_pTextBrush);
                } else {
                    const Gdiplus::Font smaller(family, size, Gdiplus::FontStyleRegular, Gdiplus::UnitPixel);
                    g.DrawString(item->text, item->text.GetLength(), &smaller, box, &how, m_pTextBrush);
                }
            }
        }
    }
    ::BitBlt(dc, m_rect.left, m_rect.top, width, height, m_hMemDC, 0, 0, SRCCOPY);
}

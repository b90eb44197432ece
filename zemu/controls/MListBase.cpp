/*
 * Keeps a list of entries with a hovered row, a selected row and a box for renaming in place;
 * derived classes supply DrawLine and RenameRect. Rows may be changed by a worker while the window
 * paints, so m_itemLock guards them, and the methods that change rows release it before they call
 * Repaint. DrawControl stores the rectangle of each row it draws, and the mouse handlers search
 * those rectangles, so hit tests reflect the last paint. ShowEdit opens the box on the selected
 * row, HideEdit writes its text back, and CancelEdit drops it.
 */
#include "MListBase.h"

#include <algorithm>

#include "CEditWindow.h"
#include "CScrollVertical.h"
#include "ListRows.h"
#include "MLockGuard.h"
#include "MRender.h"
#include "Manager.h"
#include "PaintManager.h"

namespace {

const UINT kRenamed = 29;
const UINT kBarMoved = 8;
const int kDragWidthLimit = 300;

// Swaps ARGB into COLORREF order and drops alpha: 0xFE102030 becomes 0x302010.
COLORREF GdiColour(DWORD argb) { return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF); }

} // namespace

MListBase::MListBase(MObject* parent, UINT id, CRect rect, BOOL visible, DWORD textColour)
    : MRowList(parent, id, rect, visible), m_nHoverIndex(-1), m_nCurSel(-1),
      m_dwHoverColor(Manager::m_select_color.GetValue()), m_dwSelectColor(Manager::m_select_color.GetValue()),
      m_nIconColumn(30), m_pImageList(nullptr), m_bShowEdit(0), m_nEditIndex(-1), m_pEditWindow(nullptr)
{
    SetTextColor(Gdiplus::Color(textColour));
}

MListBase::~MListBase()
{
    if (CEditWindow* editor = m_pEditWindow) {
        // The member is cleared first, so code that runs while the window closes finds no editor
        // here.
        m_pEditWindow = nullptr;
        editor->Detach();
        editor->SetOwnerSlot(nullptr);
        // A live window deletes its object as it goes.
        if (editor->GetSafeHwnd() && ::IsWindow(editor->GetSafeHwnd()))
            editor->DestroyWindow();
        else
            delete editor;
    }
    {
        MLockGuard lock(m_itemLock);
        DeleteRows(m_items);
    }
}

void MListBase::Repaint()
{
    if (m_bVisible) UpdateControl(TRUE, FALSE);
}

// Reads Count(), so callers hold m_itemLock.
void MListBase::FitBar() { FitRowsBar(m_pScrollV, Count(), m_nItemHeight, m_rect.Height()); }

// ---- entries ----

int MListBase::AddString(const wchar_t* text, long data, int image) { return InsertString(-1, text, image, data); }

int MListBase::AddString(const wchar_t* text, int image) { return InsertString(-1, text, image, 0); }

int MListBase::InsertString(int index, const wchar_t* text, int image, long data)
{
    int last;
    {
        MLockGuard lock(m_itemLock);
        // AddString passes -1 to append; other indexes must name an existing entry. With three
        // entries -1 to 2 are accepted, and an empty list takes only -1.
        if (index < -1 || index > Count() - 1) return -1;
        auto* item = new ListItem;
        item->text = text ? text : L"";
        item->image = image;
        item->data = data;
        // The selection and the rename keep naming their entries.
        InsertRow(m_items, index, item, {&m_nCurSel, &m_nEditIndex});
        FitBar();
        // The result is the new last index, not the place of insertion: inserting at 0 into three
        // entries returns 3.
        last = Count() - 1;
    }
    Repaint();
    return last;
}

int MListBase::SetItemData(int index, long data)
{
    MLockGuard lock(m_itemLock);
    if (index < 0 || index >= Count()) return 0;
    m_items[static_cast<size_t>(index)]->data = data;
    return 1;
}

long MListBase::GetItemData(int index)
{
    MLockGuard lock(m_itemLock);
    // A bad index gives 0, which looks the same as an entry whose data is 0.
    if (index < 0 || index >= Count()) return 0;
    return m_items[static_cast<size_t>(index)]->data;
}

int MListBase::ModifyItemString(int index, const wchar_t* text)
{
    MLockGuard lock(m_itemLock);
    if (index < 0 || index >= Count()) return 0;
    // Null clears the text. No repaint is asked for here, so the change shows at the next one.
    m_items[static_cast<size_t>(index)]->text = text ? text : L"";
    return 1;
}

CString MListBase::GetItemText(int index)
{
    MLockGuard lock(m_itemLock);
    if (index < 0 || index >= Count()) return CString();
    // Returned by value, so the caller's text stays valid once the lock is released.
    return m_items[static_cast<size_t>(index)]->text;
}

// Returns the first exact match, case included, or -1.
int MListBase::FindString(const wchar_t* text)
{
    MLockGuard lock(m_itemLock);
    for (int i = 0; i < Count(); ++i)
        if (m_items[static_cast<size_t>(i)]->text == text) return i;
    return -1;
}

int MListBase::FindItemData(long data)
{
    MLockGuard lock(m_itemLock);
    for (int i = 0; i < Count(); ++i)
        if (m_items[static_cast<size_t>(i)]->data == data) return i;
    return -1;
}

int MListBase::GetItemCount()
{
    MLockGuard lock(m_itemLock);
    return Count();
}

int MListBase::SetCurSel(int index)
{
    {
        MLockGuard lock(m_itemLock);
        // -1 is allowed and clears the selection.
        if (index < -1 || index > Count() - 1) return 0;
        if (index == m_nCurSel) return 1;
        m_nCurSel = index;
    }
    Repaint();
    return 1;
}

int MListBase::SetCurData(long data)
{
    // If no entry holds the data, the selection stays as it was and -1 comes back.
    const int index = FindItemData(data);
    if (index >= 0) SetCurSel(index);
    return index;
}

void MListBase::CancelEdit()
{
    if (m_nEditIndex < 0) return;
    // The index is cleared before the box hides, so a HideEdit set off by the lost focus would
    // find no entry to write the dropped text to.
    m_nEditIndex = -1;
    m_bFocused = FALSE;
    if (m_pEditWindow) m_pEditWindow->ShowWindow(SW_HIDE);
}

int MListBase::DeleteItem(int index)
{
    {
        MLockGuard lock(m_itemLock);
        if (index < 0 || index >= Count()) return 0;
    }
    // Outside the rows' lock: hiding the rename box from the worker waits
    // for the window's thread, whose paint may be waiting for the rows.
    CancelEdit();
    {
        MLockGuard lock(m_itemLock);
        // The lock was free during CancelEdit and the rows may have changed, so the index is
        // checked again.
        if (index < 0 || index >= Count()) return 0;
        // Hover and selection are cleared whichever row goes, since later entries move up and the
        // old indexes could name others.
        m_nHoverIndex = -1;
        m_nCurSel = -1;
        delete m_items[static_cast<size_t>(index)];
        m_items.erase(m_items.begin() + index);
        FitBar();
        if (ForgetsRowsOnDelete()) m_nFirstVisible = m_nLastVisible = -1;
    }
    Repaint();
    return 1;
}

int MListBase::DeleteAllItems()
{
    CancelEdit();
    {
        MLockGuard lock(m_itemLock);
        DeleteRows(m_items);
        // The visible range goes too; with m_nFirstVisible at -1 mouse moves are ignored until
        // rows are painted again.
        m_nHoverIndex = m_nCurSel = m_nFirstVisible = m_nLastVisible = -1;
        FitBar();
    }
    Repaint();
    return 1;
}

// Only the entries change places. m_nCurSel and m_nEditIndex keep their values, so the selection
// stays at its position instead of following its entry.
void MListBase::SwapItem(int a, int b)
{
    MLockGuard lock(m_itemLock);
    if (a == b || a < 0 || b < 0 || a >= Count() || b >= Count()) return;
    std::swap(m_items[static_cast<size_t>(a)], m_items[static_cast<size_t>(b)]);
}

CRect MListBase::GetItemRect(int) { return CRect(); }

int MListBase::SetImageList(MImageList* list)
{
    // Only the pointer is kept and the destructor does not delete it, so the image list must
    // outlive its use here.
    m_pImageList = list;
    return 1;
}

// ---- renaming ----

CRect MListBase::LineOnScreen(int index)
{
    const int width = RowWidth();
    const RowWindow rows = VisibleRows(Count(), m_nItemHeight, m_rect.Height(), m_pScrollV);
    // With the list at 100, rows 20 high and a scroll offset of 25, row 3 starts at 100 + 60 - 25
    // = 135. GetTextRect calls this with the lock held, as Count() needs.
    const int top = m_rect.top + index * m_nItemHeight - rows.offset;
    return CRect(m_rect.left, top, m_rect.left + width, top + m_nItemHeight);
}

CRect MListBase::RenameBand(CRect line, int left, int right, bool tall16) const
{
    const int s = m_nFontWidth;
    const int space = line.Height() - s;
    CRect r(line.left + left, 0, line.right - right, 0);
    if (s == 8) {
        r.top = line.top + (space - 4) / 2;
        r.bottom = r.top + s + 4;
    } else if (s == 14) {
        r.top = line.top - 1 + (space - 6) / 2;
        r.bottom = r.top + s + 6;
    } else if (s == 16 && tall16) {
        r.top = line.top - 1 + (space - 8) / 2;
        r.bottom = r.top + s + 8;
    } else {
        r.top = line.top + (space - 6) / 2;
        r.bottom = r.top + s + 6;
    }
    // With images set, the box starts after the icon column and leaves the icon in view.
    if (m_pImageList) r.left += m_nIconColumn;
    return r;
}

CRect MListBase::GetTextRect()
{
    MLockGuard lock(m_itemLock);
    // Without a rename in progress the rectangle is empty.
    if (m_nEditIndex < 0 || m_nEditIndex >= Count()) return CRect();
    return RenameRect(LineOnScreen(m_nEditIndex));
}

void MListBase::ShowEdit()
{
    if (!m_bShowEdit || !m_bEnabled || m_nCurSel < 0) return;
    // The rename ends when the library focus moves on, so the list takes it
    // first (the control losing it may drop the focus of its children).
    if (m_pManager && m_pManager->GetFocusControl() != this) m_pManager->SetFocusControl(this);
    // GetTextRect works from m_nEditIndex, so this must be set before the rectangle is asked for.
    m_nEditIndex = m_nCurSel;
    CRect rect = GetTextRect();
    const CString text = GetItemText(m_nEditIndex);
    if (m_pEditWindow) {
        const CRect place = MEditWindowBase::PlaceOver(this, rect);
        m_pEditWindow->MoveWindow(&place, TRUE);
    } else {
        m_pEditWindow = new CEditWindow;
        m_pEditWindow->SetEditColors(RenameBackground(), GdiColour(m_dwTextColor));
        m_pEditWindow->Init(this, rect);
        // On failure the edit index is reset too, or the row would go on being drawn as the one
        // under edit.
        if (!m_pEditWindow->GetSafeHwnd()) {
            delete m_pEditWindow;
            m_pEditWindow = nullptr;
            m_nEditIndex = -1;
            return;
        }
        m_pEditWindow->SetOwnerSlot(&m_pEditWindow);
    }
    // The title mirrors the box; the entry's own text is no change to report.
    m_strTitle = text;
    m_pEditWindow->SetWindowTextW(text);
    m_pEditWindow->ShowWindow(SW_SHOW);
    // Start and end are both the text length, which puts the caret at the end with nothing
    // selected.
    m_pEditWindow->SendMessageW(EM_SETSEL, static_cast<WPARAM>(text.GetLength()), text.GetLength());
    m_pEditWindow->SetFocus();
    m_bFocused = TRUE;
    Repaint();
}

void MListBase::HideEdit(int force)
{
    if (!m_bShowEdit) return;
    // Without force the box stays while its row is still selected. When row 2 is being edited, a
    // click on row 2 changes nothing, but a click on row 5 saves the text to row 2.
    if (m_nEditIndex == m_nCurSel && !force) return;
    m_bFocused = FALSE;
    bool changed = false;
    // Kept aside because m_nEditIndex is reset before the notification goes out.
    const int edited = m_nEditIndex;
    if (m_pEditWindow && m_pEditWindow->GetSafeHwnd()) {
        // The box is read, and later hidden, outside the lock, since a window call could wait for
        // a thread that is itself waiting for the rows.
        const CString text = m_pEditWindow->GetText();
        {
            MLockGuard lock(m_itemLock);
            if (edited >= 0 && edited < Count() && m_items[static_cast<size_t>(edited)]->text != text) {
                m_items[static_cast<size_t>(edited)]->text = text;
                changed = true;
            }
        }
        m_pEditWindow->ShowWindow(SW_HIDE);
    }
    m_nEditIndex = -1;
    // The owner hears of a rename only when the text differs, with the row's index in the last
    // argument.
    if (changed) {
        SendMessageW(kRenamed, 0, edited);
        Repaint();
    }
}

// ---- the control ----

BOOL MListBase::PtInRect(CPoint pt)
{
    if (!m_bVisible) return FALSE;
    CRect inside = m_rect;
    // The strip of the scroll bar does not count as list: at width 200 and a bar of 16, only the
    // first 184 pixels do.
    inside.right -= m_nScrollWidth;
    return inside.PtInRect(pt) ? TRUE : FALSE;
}

bool MListBase::InList(CPoint pt) { return PtInRect(pt) != FALSE; }

// Stored row rectangles count from the first visible row, so RowOnScreen gets m_rect and
// m_nFirstOffset to bring them to the pointer's coordinates.
int MListBase::EntryAt(CPoint pt, int hover)
{
    return RowUnder(m_items, hover, m_nFirstVisible, m_nLastVisible, pt,
                    [this](const ListItem& item) { return RowOnScreen(item.rect, m_rect, m_nFirstOffset); });
}

BOOL MListBase::SetControlFocus(BOOL focus)
{
    if (!m_bEnabled) return FALSE;
    // Gaining focus opens nothing; losing it saves and closes a rename, even on the selected row.
    if (focus) return TRUE;
    HideEdit(1);
    Repaint();
    return TRUE;
}

LRESULT MListBase::OnMessage(UINT id, UINT code, WPARAM wParam, LPARAM lParam)
{
    if ((id == 1 || id == 2) && code == kBarMoved) Repaint();
    return MPanel::OnMessage(id, code, wParam, lParam);
}

void MListBase::SetControlRect(CRect rect)
{
    MPanel::SetControlRect(rect);
    MLockGuard lock(m_itemLock);
    // How far the bar can move depends on the height, so it is fitted after the base class has
    // taken the new rectangle.
    FitBar();
}

BOOL MListBase::OnControlMouseMove(UINT, CPoint pt)
{
    int hover = -1;
    {
        MLockGuard lock(m_itemLock);
        // Without a painted range there are no row rectangles to test against.
        if (m_items.empty() || !m_bEnabled || m_nFirstVisible < 0) return FALSE;
        if (InList(pt)) {
            hover = EntryAt(pt, m_nHoverIndex);
            if (hover >= 0 && hover == m_nHoverIndex) return TRUE;
        }
    }
    // Leaving the list gives -1, so the old hover row is redrawn once without its highlight.
    if (hover != m_nHoverIndex) {
        m_nHoverIndex = hover;
        Repaint();
    }
    return FALSE;
}

BOOL MListBase::OnControlScroll(int, UINT direction, CPoint)
{
    // When all rows fit, the scroll is left unhandled: 10 rows of 20 in a list 200 high need no
    // bar.
    if (!m_pScrollV || GetItemCount() * m_nItemHeight <= m_rect.Height()) return FALSE;
    if (ScrollRowsBar(m_pScrollV, 10 * m_pScrollV->rowStep, direction)) Repaint();
    return TRUE;
}

HBITMAP MListBase::GetControlDropBitmap()
{
    if (!m_bEnabled || m_nHoverIndex < 0 || !m_pManager) return nullptr;
    // Starting a drag also selects the dragged row.
    m_nCurSel = m_nHoverIndex;
    CString text;
    CRect line;
    {
        MLockGuard lock(m_itemLock);
        if (m_nHoverIndex >= Count()) return nullptr;
        text = m_items[static_cast<size_t>(m_nHoverIndex)]->text;
        line = m_items[static_cast<size_t>(m_nHoverIndex)]->rect;
    }
    int textWidth = 0;
    if (Gdiplus::FontFamily* family = GetFontFamily(m_strFontName)) {
        Gdiplus::Font font(family, static_cast<Gdiplus::REAL>(m_nFontWidth + 2), m_nFontStyle, Gdiplus::UnitPixel);
        Gdiplus::StringFormat format(Gdiplus::StringFormatFlagsNoWrap | Gdiplus::StringFormatFlagsMeasureTrailingSpaces);
        textWidth = MRender::GetTextBounds(font, format, text).cx;
    }
    // The picture takes the icon column, the text and 10 pixels, up to 300: a text of 120 with a
    // column of 30 gives 160.
    const int width = std::min(kDragWidthLimit, m_nIconColumn + textWidth + 10);
    const CRect part(line.left, line.top - m_nFirstOffset, line.left + width, line.top - m_nFirstOffset + m_nItemHeight);
    return m_pManager->GetDropBitmap(this, part, 0);
}

// ---- drawing ----

void MListBase::FillLine(Gdiplus::Graphics& g, int index, int x, int top, int width)
{
    // Hover wins over selection, and a colour of 0 means the row gets no fill.
    const DWORD colour = index == m_nHoverIndex ? m_dwHoverColor : index == m_nCurSel ? m_dwSelectColor : 0;
    if (!colour) return;
    Gdiplus::SolidBrush fill{Gdiplus::Color(colour)};
    g.FillRectangle(&fill, x, top, width, m_nItemHeight);
}

void MListBase::DrawControl(HDC& dc, CRect)
{
    // Held for the whole paint, because the drawing below, DrawLine included, reads m_items.
    MLockGuard lock(m_itemLock);
    DrawRows(dc, Count(), [this](int w) {
        Gdiplus::Graphics g(m_hMemDC);
        g.SetTextRenderingHint(Gdiplus::TextRenderingHintClearTypeGridFit);
        Gdiplus::FontFamily* family = GetFontFamily(m_strFontName);
        Gdiplus::Font font(family ? family : Gdiplus::FontFamily::GenericSansSerif(),
                           static_cast<Gdiplus::REAL>(m_nFontWidth), m_nFontStyle, Gdiplus::UnitPixel);
        Gdiplus::StringFormat format(Gdiplus::StringFormatFlagsNoWrap | Gdiplus::StringFormatFlagsMeasureTrailingSpaces);
        format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
        for (int i = m_nFirstVisible; i <= m_nLastVisible; ++i) {
            const int top = (i - m_nFirstVisible) * m_nItemHeight;
            // Rows are placed from the first visible one: with rows 20 high and row 5 first, row 7
            // is stored at 40. The mouse handlers and the drag picture rely on this.
            m_items[static_cast<size_t>(i)]->rect.SetRect(0, top, w, top + m_nItemHeight);
            DrawLine(g, i, top, w, m_bShowEdit && i == m_nEditIndex, &font, format);
        }
    });
}

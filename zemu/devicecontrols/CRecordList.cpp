/*
 * Shows recorded key actions as rows of text, action and delay, and lets the delay be edited in
 * place. DrawControl works out which rows are visible and gives each drawn one its rectangle;
 * mouse moves test those rectangles to set m_nHover, and a press turns the hovered row into the
 * selection. A press in the delay column opens the editor through ShowEdit, and HideEdit writes
 * its text back to the row and reports the change. The items belong to the list and are guarded by
 * m_lock, while hover, selection and edited row are indexes that have to be adjusted whenever rows
 * move or go.
 */
#include "CRecordList.h"

#include <algorithm>
#include <cwchar>

#include "CEditWindow.h"
#include "CScrollVertical.h"
#include "DeviceDrawing.h"
#include "DeviceItems.h"
#include "ListRows.h"
#include "OwnedEditor.h"
#include "MLockGuard.h"
#include "Manager.h"

namespace {

// The delay column, in pixels from the left edge of the list. DrawControl draws it at 300 to 420
// with literal numbers, so the two places must change together.
const int kDelayLeft = 300;
const int kDelayRight = 420;
const int kWheelLines = 10;
// Five digits keep the typed delay at 99999 or less, well inside an int when HideEdit converts it.
const int kDelayDigits = 5;
const wchar_t kEmptyDelay[] = L"10";
// The edited row was deleted while the editor was open.
const int kEditRowGone = -2;

// An action other than 2 or 3 gives an empty label, for which DrawCellText draws nothing.
const wchar_t* ActionLabel(int action)
{
    if (action == 2) return L"Key Down";
    if (action == 3) return L"Key Up";
    return L"";
}

CString DelayText(int delay)
{
    CString text;
    text.Format(L"%d", delay);
    return text;
}

} // namespace

CRecordList::CRecordList(MObject* parent, UINT id, CRect rect, int visible)
    : MPanel(parent, id, rect, visible), m_nRowHeight(41), m_nHover(-1), m_nSelect(-1),
      m_dwHoverFrame(Manager::m_select_color.GetValue()), m_dwSelectFrame(Manager::m_select_color.GetValue()),
      m_pHighlightBrush(new Gdiplus::SolidBrush(Gdiplus::Color(0xFFFFFFFF))),
      m_pFormat(new CentredTextFormat(Gdiplus::StringAlignmentCenter)), m_nFirstVisible(-1), m_nLastVisible(-1),
      m_pImageList(nullptr), m_bEditAllowed(1), m_nEditRow(-1), m_nScrollRemainder(0), m_pEditor(nullptr)
{
    SetTextColor(Gdiplus::Color(0xFFFFFFFF));
    // The editor centres its text by its owner's alignment.
    m_uAlignment = DT_CENTER;
    if (m_pScrollV) m_pScrollV->SetControlVisible(FALSE);
}

CRecordList::~CRecordList()
{
    // The editor was given the address of m_pEditor, so it is let go while that member still
    // exists. m_pImageList is not deleted here: the list only borrows it.
    DiscardEditor(m_pEditor);
    delete m_pHighlightBrush;
    delete m_pFormat;
    DeleteItems(m_items, m_lock);
}

// The bar's width is taken off whether or not the bar is showing, so the columns do not shift when
// it appears.
int CRecordList::ContentWidth() const { return m_rect.Width() - m_nScrollWidth; }

void CRecordList::UpdateScrollBar()
{
    // The state before fitting is kept, because a bar that appears or vanishes needs its area
    // repainted. The negations below reduce both BOOLs to 0 or 1, so that two different nonzero
    // values do not count as a change.
    const BOOL shown = m_pScrollV && m_pScrollV->IsVisible();
    FitRowsBar(m_pScrollV, GetItemCount(), m_nRowHeight, m_rect.Height());
    if (m_pScrollV && !m_pScrollV->IsVisible() != !shown) OnControlUpdate(m_pScrollV->GetRect(), TRUE, m_pScrollV);
}

int CRecordList::AddString(CString text, int action, int value, int delay)
{
    // The list takes ownership of the new item. Its rectangle stays at the default until a paint
    // reaches the row.
    const int index = AppendItem(m_items, m_lock, new RecordItem{text, action, value, delay, CRect()});
    // The bar is fitted first, so that the maxRange used for scrolling to the end already counts
    // the new row.
    UpdateScrollBar();
    // The new row is shown: the list scrolls to its end.
    if (m_pScrollV) m_pScrollV->SetScrollCurrentPos(m_pScrollV->maxRange);
    UpdateControl(TRUE, FALSE);
    return index;
}

// Changes the delay of the last row only, the one added most recently; an empty list gives false.
bool CRecordList::UpdateDelayTime(int delay)
{
    {
        MLockGuard lock(m_lock);
        if (m_items.empty()) return false;
        m_items.back()->delay = delay;
    }
    UpdateControl(TRUE, FALSE);
    return true;
}

int CRecordList::GetItemCount() { return CountItems(m_items, m_lock); }

int CRecordList::SetCurSel(int index)
{
    // An index of -1 is accepted and clears the selection. With three rows the valid range is -1
    // to 2; anything else answers 0 and changes nothing.
    if (index < -1 || index > GetItemCount() - 1) return 0;
    if (index == m_nSelect) return 1;
    m_nSelect = index;
    UpdateControl(TRUE, FALSE);
    return 1;
}

int CRecordList::DeleteItem(int index)
{
    {
        MLockGuard lock(m_lock);
        if (index < 0 || index >= static_cast<int>(m_items.size())) return 0;
        // Both indexes may now point at another row or past the end, so they are cleared instead
        // of shifted. A later mouse move finds the hovered row again.
        m_nHover = -1;
        m_nSelect = -1;
        delete m_items[static_cast<size_t>(index)];
        m_items.erase(m_items.begin() + index);
        // An open editor stays with its own row; its row gone, it only
        // closes.
        if (m_nEditRow == index)
            m_nEditRow = kEditRowGone;
        else if (m_nEditRow > index)
            --m_nEditRow;
    }
    // Both calls run after the block has released the lock.
    UpdateScrollBar();
    UpdateControl(TRUE, FALSE);
    return 1;
}

int CRecordList::DeleteAllItems()
{
    {
        MLockGuard lock(m_lock);
        // DeleteItems takes m_lock a second time on the same thread, so this relies on the lock
        // being re-entrant.
        DeleteItems(m_items, m_lock);
        if (m_nEditRow >= 0) m_nEditRow = kEditRowGone;
    }
    m_nHover = -1;
    m_nSelect = -1;
    // No row is drawn any more; -1 makes OnControlMouseMove return early until a paint sets a new
    // range.
    m_nFirstVisible = -1;
    m_nLastVisible = -1;
    UpdateScrollBar();
    UpdateControl(TRUE, FALSE);
    return 1;
}

int CRecordList::SetImageList(MImageList* list)
{
    m_pImageList = list;
    return 1;
}

void CRecordList::SwapItem(int a, int b)
{
    MLockGuard lock(m_lock);
    const int n = static_cast<int>(m_items.size());
    if (a == b || a < 0 || b < 0 || a >= n || b >= n) return;
    std::swap(m_items[static_cast<size_t>(a)], m_items[static_cast<size_t>(b)]);
    // An open editor follows its row.
    if (m_nEditRow == a)
        m_nEditRow = b;
    else if (m_nEditRow == b)
        m_nEditRow = a;
}

std::vector<RecordItem*> CRecordList::GetRecordItems()
{
    MLockGuard lock(m_lock);
    // The vector is a copy but the pointers in it are the list's own items. They become invalid
    // once DeleteItem or DeleteAllItems removes the row, and the caller must not delete them.
    return m_items;
}

CRect CRecordList::RowOnScreen(int index)
{
    MLockGuard lock(m_lock);
    if (index < 0 || index >= static_cast<int>(m_items.size())) return CRect();
    // The stored rectangle is relative to the drawing surface of the last paint, so it is combined
    // with the control's position and the scroll remainder of that same paint.
    return ::RowOnScreen(m_items[static_cast<size_t>(index)]->rect, m_rect, m_nScrollRemainder);
}

void CRecordList::GetTextRect(CRect& rect)
{
    rect.SetRectEmpty();
    if (m_nEditRow < 0) return;
    const CRect row = RowOnScreen(m_nEditRow);
    // Centres a box of the font's height in the row and raises it by 3. For a row at 100 that is
    // 41 high and a font of 13, top is 100 + 14 - 3 = 111 and bottom is 111 + 13 + 3 = 127.
    const int top = row.top + (row.Height() - m_nFontWidth) / 2 - 3;
    rect.SetRect(m_rect.left + kDelayLeft, top, m_rect.left + kDelayRight, top + m_nFontWidth + 3);
}

void CRecordList::ShowEdit()
{
    if (!m_bEditAllowed || !m_bEnabled || m_nSelect < 0 || m_nHover < 0) return;
    CString delay;
    {
        MLockGuard lock(m_lock);
        if (m_nHover >= static_cast<int>(m_items.size())) return;
        delay = DelayText(m_items[static_cast<size_t>(m_nHover)]->delay);
    }
    // Set before GetTextRect, which places the box by m_nEditRow and answers an empty rectangle
    // while that is negative.
    m_nEditRow = m_nSelect;
    CRect rect;
    GetTextRect(rect);
    // The box keeps the list's title in step with its text: the delay shown
    // first is not a change.
    m_strTitle = delay;
    if (!m_pEditor) {
        m_pEditor = new CEditWindow();
        m_pEditor->SetDigitsOnly(1);
        m_pEditor->SetTextLimit(kDelayDigits);
        // The editor gets the address of m_pEditor before Init, so the pointer is tested again
        // afterwards instead of being assumed to have survived.
        m_pEditor->SetOwnerSlot(&m_pEditor);
        m_pEditor->Init(this, rect);
        if (!m_pEditor) return;
    } else {
        m_pEditor->MoveWindow(&rect, TRUE);
    }
    m_pEditor->SetWindowTextW(delay);
    m_pEditor->ShowWindow(SW_SHOW);
    // Start and end of the selection are both the text length, which puts the caret behind the
    // last digit with nothing selected.
    m_pEditor->SendMessageW(EM_SETSEL, static_cast<WPARAM>(delay.GetLength()), delay.GetLength());
    m_pEditor->SetFocus();
    m_bFocused = TRUE;
}

void CRecordList::HideEdit(int force)
{
    // Without force, the editor stays open while its own row is still the selected one. Losing the
    // focus and scrolling pass 1 to close it regardless.
    if (m_nEditRow == m_nSelect && !force) return;
    m_bFocused = FALSE;
    if (CEditWindow* editor = m_pEditor) {
        const int row = m_nEditRow;
        bool changed = false;
        // A row of -1 or kEditRowGone has nowhere to store the text, so the box is only hidden.
        if (row >= 0) {
            CString text;
            editor->GetWindowTextW(text);
            // An emptied box counts as 10, not as 0; a text such as 0050 is read as 50.
            if (text.IsEmpty()) text = kEmptyDelay;
            const int delay = static_cast<int>(std::wcstol(text, nullptr, 10));
            MLockGuard lock(m_lock);
            if (row < static_cast<int>(m_items.size()) && m_items[static_cast<size_t>(row)]->delay != delay) {
                m_items[static_cast<size_t>(row)]->delay = delay;
                changed = true;
            }
        }
        // The hidden box must not keep the keyboard.
        if (::GetFocus() == editor->GetSafeHwnd()) ::SetFocus(::GetParent(editor->GetSafeHwnd()));
        editor->ShowWindow(SW_HIDE);
        // Cleared before the message goes out, so a handler that calls back finds no row in
        // editing. The local copy still names the changed row, and m_lock is no longer held.
        m_nEditRow = -1;
        if (changed) {
            SendMessageW(29, 0, row);
            UpdateControl(TRUE, FALSE);
        }
    }
    m_nEditRow = -1;
}

BOOL CRecordList::SetControlFocus(BOOL focus)
{
    if (!m_bEnabled) return FALSE;
    if (focus) return TRUE;
    // Losing the focus commits what was typed, even on the selected row.
    HideEdit(1);
    UpdateControl(TRUE, FALSE);
    return TRUE;
}

LRESULT CRecordList::OnMessage(UINT id, UINT code, WPARAM wParam, LPARAM lParam)
{
    if ((id == 1 || id == 2) && code == 8) UpdateControl(TRUE, FALSE);
    return MPanel::OnMessage(id, code, wParam, lParam);
}

void CRecordList::SetControlRect(CRect rect)
{
    // The panel docks both bars; the vertical one then follows the rows.
    MPanel::SetControlRect(rect);
    UpdateScrollBar();
}

BOOL CRecordList::OnControlMouseMove(UINT, CPoint pt)
{
    // Before the first paint there are no row rectangles to test, which a negative m_nFirstVisible
    // shows.
    if (!m_bEnabled || GetItemCount() == 0 || m_nFirstVisible < 0) return FALSE;
    const int before = m_nHover;
    if (!m_rect.PtInRect(pt)) {
        m_nHover = -1;
    } else {
        // Still on the same row: the search and the repaint are both skipped.
        if (m_nHover >= 0 && RowOnScreen(m_nHover).PtInRect(pt)) return TRUE;
        MLockGuard lock(m_lock);
        // The search gets only the range drawn last. Rows outside it may keep rectangles from an
        // earlier scroll position.
        m_nHover = RowUnder(m_items, -1, m_nFirstVisible, m_nLastVisible, pt, [this](const RecordItem& row) {
            return ::RowOnScreen(row.rect, m_rect, m_nScrollRemainder);
        });
    }
    if (m_nHover != before) UpdateControl(TRUE, FALSE);
    return FALSE;
}

BOOL CRecordList::OnControlLButtonDown(UINT, CPoint pt)
{
    if (!m_bEnabled) return TRUE;
    if (!m_rect.PtInRect(pt)) return TRUE;
    const int before = m_nSelect;
    // The press trusts the hover index left by the last mouse move and does no search of its own;
    // between rows this sets -1.
    m_nSelect = m_nHover;
    if (m_nSelect >= 0) {
        const CRect row = RowOnScreen(m_nSelect);
        // The whole height of the row counts as the delay cell, not just the smaller box that
        // GetTextRect gives the editor.
        const CRect delayCell(m_rect.left + kDelayLeft, row.top, m_rect.left + kDelayRight, row.bottom);
        if (delayCell.PtInRect(pt)) {
            // What was typed for another row is kept before the editor moves;
            // on its own row the editor stays as it is.
            if (m_nEditRow >= 0 && m_nEditRow != m_nSelect)
                HideEdit(0);
            if (m_nEditRow != m_nSelect || !m_pEditor || !::IsWindowVisible(m_pEditor->GetSafeHwnd()))
                ShowEdit();
        } else {
            HideEdit(0);
        }
    }
    // Sent for each press inside the list, also when the selection did not change or is -1.
    SendMessageW(1, static_cast<WPARAM>(m_nSelect), 0);
    if (m_nSelect != before) UpdateControl(TRUE, FALSE);
    return TRUE;
}

BOOL CRecordList::OnControlLButtonUp(UINT, CPoint) { return FALSE; }

BOOL CRecordList::OnControlLButtonDblClk(UINT, CPoint) { return FALSE; }

BOOL CRecordList::OnControlRButtonUp(UINT, CPoint pt)
{
    if (!m_bEnabled) return FALSE;
    const int before = m_nSelect;
    const bool inside = m_rect.PtInRect(pt);
    // A right-button release outside the list clears the selection; inside, it selects the hovered
    // row before code 5 reports it.
    m_nSelect = inside ? m_nHover : -1;
    if (inside && m_nHover >= 0) SendMessageW(5, static_cast<WPARAM>(m_nHover), 0);
    if (m_nSelect != before) UpdateControl(TRUE, FALSE);
    return TRUE;
}

BOOL CRecordList::OnControlScroll(int, UINT direction, CPoint)
{
    // When all rows fit there is nothing to scroll, and FALSE leaves the wheel unhandled.
    if (!m_pScrollV || GetItemCount() * m_nRowHeight <= m_rect.Height()) return FALSE;
    if (ScrollRowsBar(m_pScrollV, kWheelLines * m_pScrollV->rowStep, direction)) {
        // The editor was placed over the row's old position, so it is committed and closed before
        // the rows move.
        HideEdit(1);
        UpdateControl(TRUE, FALSE);
    }
    return TRUE;
}

void CRecordList::DrawControl(HDC& dc, CRect)
{
    const int width = ContentWidth();
    const int height = m_rect.Height();
    if (width <= 0 || height <= 0) return;
    const int h = m_nRowHeight > 0 ? m_nRowHeight : 1;

    // Held to the end of the paint, so that no other thread can delete an item while it is being
    // drawn.
    MLockGuard lock(m_lock);
    const int n = static_cast<int>(m_items.size());
    const RowWindow rows = VisibleRows(n, h, height, m_pScrollV);
    // The panel's content offset is where a list keeps how far it is scrolled.
    m_nOffsetY = rows.offset;
    const int first = rows.first;
    const int last = rows.last;
    m_nFirstVisible = first;
    m_nLastVisible = last;
    // The surface holds whole rows, including those cut off at the edges. With rows of 41 and a
    // height of 200, six visible rows need 246 pixels; fewer rows still get the full 200.
    const int surface = std::max(height, (last - first + 1) * h);
    m_nScrollRemainder = rows.firstOffset;

    // While the cached bitmap is valid, only the copy at the end runs.
    if (!m_bUpdate || !m_hMemDC) {
        UpdateMemDC(dc, width, surface);
        FillRowsBackground(m_hMemDC, surface, dc, m_rect, width, m_nScrollRemainder);
        if (n > 0) {
            Gdiplus::Graphics g(m_hMemDC);
            g.SetTextRenderingHint(Gdiplus::TextRenderingHintClearTypeGridFit);
            const std::unique_ptr<Gdiplus::Font> font = ControlFont(*this);
            Gdiplus::Pen selectPen(Gdiplus::Color(m_dwSelectFrame), 1.0f);
            Gdiplus::Pen hoverPen(Gdiplus::Color(m_dwHoverFrame), 1.0f);
            for (int r = first; r <= last && r < n; ++r) {
                RecordItem* item = m_items[static_cast<size_t>(r)];
                const int y = (r - first) * h;
                // Relative to the surface, where the first visible row starts at 0. With first =
                // 5, row 7 gets y = 2 * 41 = 82. RowOnScreen and the hit tests depend on this.
                item->rect = CRect(0, y, width, y + h);
                const Gdiplus::Brush* text = m_pTextBrush;
                if (r == m_nSelect || r == m_nHover) {
                    // GDI+ draws the far edges at x + width and y + height, so the size is reduced
                    // to keep the frame in its row: at a height of 41 the bottom line falls on 40,
                    // and the next row begins at 41. Selection wins over hover.
                    g.DrawRectangle(r == m_nSelect ? &selectPen : &hoverPen, 0, y, width - 2, h - 1);
                    text = m_pHighlightBrush;
                }
                DrawCellText(g, item->text, font.get(), CRect(0, y, 160, y + h), *m_pFormat, text);
                DrawCellText(g, ActionLabel(item->action), font.get(), CRect(180, y, 280, y + h), *m_pFormat, text);
                DrawCellText(g, DelayText(item->delay), font.get(), CRect(300, y, 420, y + h), *m_pFormat, text);
            }
        }
    }
    ::BitBlt(dc, m_rect.left, m_rect.top, width, height, m_hMemDC, 0, m_nScrollRemainder, SRCCOPY);
}

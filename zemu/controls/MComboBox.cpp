/*
 * Shows the selected entry's text on a face with four state pictures and opens a popup window for
 * the list. A button release over the control sends OnMessage the opening request, and
 * OpenDropDown then builds a new CComboBoxWnd and fills it from m_items. The popup answers through
 * OnMessage, either with a pick, which sets the selection and is passed on with SendMessageW, or
 * with its end. m_itemLock guards the entries, and the methods that repaint after changing them
 * leave the lock first. m_strTitle has to follow m_nCurSel, because the face is drawn from the
 * title alone.
 */
#include "MComboBox.h"

#include <algorithm>

#include "CComboBoxWnd.h"
#include "ListRows.h"
#include "MLockGuard.h"
#include "MRender.h"
#include "PaintManager.h"

namespace {

// OnMessage: the control's own opening request, the drop-down's pick and its end.
const UINT kOpenRequest = 9;
const UINT kPicked = 2;
const UINT kGone = 22;
// Marks a pick that comes from the list; its index is in wParam.
const LPARAM kFromList = 19;

const int kRowHeight = 30;
const int kShownRows = 5;
// The drop-down's list is inset 6 pixels at the top and the bottom.
const int kDropDownFrame = 12;
const COLORREF kFaceFill = RGB(99, 99, 99);
const DWORD kDisabledText = 0xFF808080;

} // namespace

MComboBox::MComboBox(MObject* parent, UINT id, CRect rect, BOOL visible, BOOL enabled)
    : MControlFont(parent, id, rect, L"", visible, enabled, TRUE), m_nCurSel(-1), m_pDropDown(nullptr),
      m_nState(0), m_midMargins{4, 4, 35, 4}, m_nBackImageId(0), m_strBackImageType(L"PNG"), m_nListScrollV(0),
      m_nListScrollH(0), m_bOpen(false)
{
    // One frame for each value of m_nState: 0 idle, 1 hovered, 2 pressed, 3 disabled.
    m_nImageCount = 4;
    ResetTextRect();
}

MComboBox::~MComboBox()
{
    if (m_pDropDown) {
        // The drop-down's end must not reach a combo box that is going.
        m_pDropDown->SetParent(nullptr);
        m_pDropDown->DestroyWindow();
        delete m_pDropDown;
        m_pDropDown = nullptr;
    }
    {
        MLockGuard lock(m_itemLock);
        DeleteRows(m_items);
    }
}

void MComboBox::Repaint(BOOL erase)
{
    if (m_bVisible) UpdateControl(erase, FALSE);
}

// Unlike Repaint this draws nothing: the result tells the caller whether a repaint is due.
BOOL MComboBox::ChangeState(int state)
{
    if (state == m_nState) return FALSE;
    m_nState = state;
    return TRUE;
}

// Reads m_items without locking, so the caller has to hold m_itemLock. An index outside the list,
// such as -1, empties the title.
void MComboBox::ShowTitleOf(int index)
{
    m_strTitle = index >= 0 && index < static_cast<int>(m_items.size()) ? m_items[static_cast<size_t>(index)]->text
                                                                       : CString();
}

// ---- entries ----

int MComboBox::AddItem(const wchar_t* text, long data, const wchar_t* icon, Gdiplus::Color colour)
{
    return InsertItem(-1, text, data, icon, colour);
}

// An index of -1 appends; otherwise it must name an existing entry, which moves one place down. An
// empty list therefore takes only -1. The result is the last index after the insert, or -1 when
// the index is refused.
int MComboBox::InsertItem(int index, const wchar_t* text, long data, const wchar_t* icon, Gdiplus::Color colour)
{
    MLockGuard lock(m_itemLock);
    const int count = static_cast<int>(m_items.size());
    if (index < -1 || index > count - 1) return -1;
    auto* item = new ComboItem;
    item->text = text ? text : L"";
    item->icon = icon ? icon : L"";
    item->colour = colour.GetValue();
    item->data = data;
    // The selection keeps naming its entry.
    InsertRow(m_items, index, item, {&m_nCurSel});
    return static_cast<int>(m_items.size()) - 1;
}

int MComboBox::SetItemData(int index, long data)
{
    MLockGuard lock(m_itemLock);
    if (index < 0 || index >= static_cast<int>(m_items.size())) return 0;
    m_items[static_cast<size_t>(index)]->data = data;
    return 1;
}

long MComboBox::GetItemData(int index)
{
    MLockGuard lock(m_itemLock);
    if (index < 0 || index >= static_cast<int>(m_items.size())) return 0;
    return m_items[static_cast<size_t>(index)]->data;
}

// Returns the text by value, so the caller can go on using it after the lock is released and the
// entry is gone.
CString MComboBox::GetItemText(int index)
{
    MLockGuard lock(m_itemLock);
    if (index < 0 || index >= static_cast<int>(m_items.size())) return CString();
    return m_items[static_cast<size_t>(index)]->text;
}

int MComboBox::GetItemCount()
{
    MLockGuard lock(m_itemLock);
    return static_cast<int>(m_items.size());
}

int MComboBox::SetItemText(int index, CString text)
{
    {
        MLockGuard lock(m_itemLock);
        if (index < 0 || index >= static_cast<int>(m_items.size())) return 0;
        ComboItem* item = m_items[static_cast<size_t>(index)];
        // The same text counts as success but costs no repaint.
        if (item->text == text) return 1;
        item->text = text;
        // The face shows the title, not the entry, so a renamed selection has to be copied over.
        if (index == m_nCurSel) m_strTitle = text;
    }
    Repaint(TRUE);
    return 1;
}

// Selects an entry, or none for -1, and sends no notification; OnMessage does that itself when the
// user picks.
int MComboBox::SetCurSel(int index)
{
    {
        MLockGuard lock(m_itemLock);
        if (index < -1 || index > static_cast<int>(m_items.size()) - 1) return 0;
        m_nCurSel = index;
        ShowTitleOf(index);
    }
    Repaint(TRUE);
    return 1;
}

// GetItemData checks the index under the lock, so an index that is out of range gives 0 as well.
long MComboBox::GetCurData() { return m_nCurSel == -1 ? 0 : GetItemData(m_nCurSel); }

// Keeps the selection on its entry: with 4 selected, deleting 2 makes it 3, while deleting 4 makes
// it -1 and empties the title. An index of -1 is accepted and deletes nothing.
int MComboBox::DeleteItem(int index)
{
    bool titleChanged = false;
    {
        MLockGuard lock(m_itemLock);
        if (index < -1 || index > static_cast<int>(m_items.size()) - 1) return 0;
        if (index == -1) return 1;
        delete m_items[static_cast<size_t>(index)];
        m_items.erase(m_items.begin() + index);
        if (index == m_nCurSel) {
            m_nCurSel = -1;
            titleChanged = !m_strTitle.IsEmpty();
            m_strTitle.Empty();
        } else if (index < m_nCurSel) {
            --m_nCurSel;
        }
    }
    // The face shows nothing of the other entries, so deleting one of them needs no repaint.
    if (titleChanged) Repaint(TRUE);
    return 1;
}

int MComboBox::DelAllItems()
{
    {
        MLockGuard lock(m_itemLock);
        m_nCurSel = -1;
        m_strTitle.Empty();
        DeleteRows(m_items);
    }
    Repaint(TRUE);
    return 1;
}

// When several entries share the data, the first one is found.
int MComboBox::FindData(long data)
{
    MLockGuard lock(m_itemLock);
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i]->data == data) return static_cast<int>(i);
    return -1;
}

int MComboBox::SelectData(long data)
{
    const int index = FindData(data);
    if (index < 0) return 0;
    SetCurSel(index);
    return 1;
}

int MComboBox::SetShowModeMID(int left, int top, int right, int bottom)
{
    m_midMargins[0] = left;
    m_midMargins[1] = top;
    m_midMargins[2] = right;
    m_midMargins[3] = bottom;
    Repaint(TRUE);
    return 1;
}

int MComboBox::SetBackImage(const wchar_t* path)
{
    // A path that isn't empty wins over a resource id in OpenDropDown; a null path clears it, so
    // that the id counts again. The popup takes the picture when it is next opened.
    m_strBackImage = path ? path : L"";
    return 1;
}

int MComboBox::SetBackImage(UINT id, CString type)
{
    m_nBackImageId = id;
    m_strBackImageType = type;
    return 1;
}

void MComboBox::SetScrollResID(UINT vertical, UINT horizontal)
{
    m_nListScrollV = vertical;
    m_nListScrollH = horizontal;
}

void MComboBox::ResetTextRect()
{
    // Relative to the control, not the window: a control of 120 by 30 gets the text rectangle 3,
    // 3, 94, 27. An empty control keeps the rectangle it had.
    if (!m_rect.IsRectEmpty()) m_rcText.SetRect(3, 3, m_rect.Width() - 26, m_rect.Height() - 3);
}

// ---- the control ----

void MComboBox::SetControlRect(CRect rect)
{
    m_rect = rect;
    // Measured from m_rect, so it comes after the assignment.
    ResetTextRect();
}

void MComboBox::SetControlEnabled(BOOL enabled)
{
    // The negations compare the two as truth values, so any two non-zero BOOLs count as equal.
    if (!enabled == !m_bEnabled) return;
    m_bEnabled = enabled;
    // This also ends a hover or press that was under way, so enabling starts from idle.
    m_nState = enabled ? 0 : 3;
    Repaint(FALSE);
}

BOOL MComboBox::OnControlMouseMove(UINT, CPoint pt)
{
    // A pressed control keeps its look while the pointer moves, until the release decides between
    // hovered and idle.
    if (!m_bEnabled || m_nState == 2) return FALSE;
    if (!ChangeState(m_rect.PtInRect(pt) ? 1 : 0)) return FALSE;
    Repaint(FALSE);
    return TRUE;
}

BOOL MComboBox::OnControlLButtonDown(UINT, CPoint pt)
{
    // ChangeState stands last because it alters m_nState; the tests before it must have passed by
    // then.
    if (!m_bEnabled || !m_rect.PtInRect(pt) || !ChangeState(2)) return FALSE;
    m_bOpen = false;
    Repaint(FALSE);
    return TRUE;
}

BOOL MComboBox::OnControlLButtonUp(UINT, CPoint pt)
{
    if (!m_bEnabled) return FALSE;
    BOOL changed;
    if (m_rect.PtInRect(pt)) {
        changed = ChangeState(1);
        // Opens the popup at once, within this call, after the state has already left pressed.
        OnMessage(kOpenRequest, kPicked, 0, 0);
    } else {
        changed = ChangeState(0);
    }
    if (!changed) return FALSE;
    Repaint(FALSE);
    return TRUE;
}

// Sorts three messages: the control's own request opens the popup, a pick selects its entry, and
// the popup's end just clears m_bOpen. The request is tested first because it shares its code with
// a pick.
LRESULT MComboBox::OnMessage(UINT id, UINT code, WPARAM wParam, LPARAM lParam)
{
    if (id == kOpenRequest && code == kPicked) {
        OpenDropDown();
    } else if (code == kPicked && lParam == kFromList) {
        // The selection is set before the notification goes out, so a receiver that calls
        // GetCurData gets the picked entry.
        SetCurSel(static_cast<int>(wParam));
        SendMessageW(kPicked, wParam, 0);
        m_bOpen = false;
        Repaint(FALSE);
    } else if (code == kGone) {
        m_bOpen = false;
        Repaint(FALSE);
    }
    return 0;
}

// Builds the popup anew at each opening, so it starts from the entries, colours and pictures set
// by then. It is placed 2 pixels below the control, in screen coordinates when there is an owner
// window.
void MComboBox::OpenDropDown()
{
    HWND owner = m_pManager ? m_pManager->GetPaintWnd() : nullptr;
    POINT at = {m_rect.left, m_rect.bottom + 2};
    if (owner) ::ClientToScreen(owner, &at);
    // Three entries give a height of 3 * 30 + 12 = 102; from five entries on it stays at 162.
    const int rows = std::min(GetItemCount(), kShownRows);
    const CRect place(at.x, at.y, at.x + m_rect.Width(), at.y + kRowHeight * rows + kDropDownFrame);

    if (m_pDropDown) {
        // Detached first, as in the destructor, so that the old popup's end isn't taken for the
        // end of the new one.
        m_pDropDown->SetParent(nullptr);
        m_pDropDown->DestroyWindow();
        delete m_pDropDown;
        m_pDropDown = nullptr;
    }
    m_pDropDown = new CComboBoxWnd;
    m_pDropDown->SetScrollResID(m_nListScrollV, m_nListScrollH);
    m_pDropDown->SetParent(this);
    m_pDropDown->Create(owner, L"ComboWnd", WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                        WS_EX_TOOLWINDOW, place);
    if (!m_strBackImage.IsEmpty())
        m_pDropDown->SetBackImage(m_strBackImage);
    else if (m_nBackImageId != 0)
        m_pDropDown->SetBackImage(m_nBackImageId, m_strBackImageType);
    {
        // Held while the entries are handed over, so none can be deleted during the loop.
        MLockGuard lock(m_itemLock);
        for (ComboItem* item : m_items)
            m_pDropDown->AddItem(item->text, item->data, item->icon, Gdiplus::Color(item->colour));
    }
    // Called after the loop, when the popup has all its entries.
    m_pDropDown->UpdateList();
    m_pDropDown->SetListTextColor(Gdiplus::Color(m_dwTextColor));
    m_pDropDown->ShowWindow(SW_SHOW);
    m_bOpen = true;
    Repaint(FALSE);
}

void MComboBox::DrawControl(HDC& dc, CRect)
{
    const int w = m_rect.Width();
    const int h = m_rect.Height();
    if (w <= 0 || h <= 0) return;
    if (!m_bUpdate || !m_hMemDC) {
        // The four state pictures lie side by side in one bitmap, so a change of state needs only
        // another copy from it.
        UpdateMemDC(dc, 4 * w, h);
        for (int i = 0; i < 4; ++i) {
            ::BitBlt(m_hMemDC, i * w, 0, w, h, dc, m_rect.left, m_rect.top, SRCCOPY);
            // The fill stops 30 pixels short of the right edge, where the background copied from
            // dc stays until the skin is drawn over it.
            MRender::FillSolidRect(m_hMemDC, i * w, 0, w - 30, h, kFaceFill);
        }
        Gdiplus::Graphics g(m_hMemDC);
        if (m_pImage)
            for (int i = 0; i < 4; ++i)
                MRender::DrawImageFrameMID(&g, m_pImage, CRect(i * w, 0, (i + 1) * w, h), i * m_nImageWidth, 0,
                                           m_nImageWidth, m_nImageHeight, 6, 6, 32, 6);
        // An empty title or an unknown font skips the text and leaves the face as drawn.
        Gdiplus::FontFamily* family = m_strTitle.IsEmpty() ? nullptr : GetFontFamily(m_strFontName);
        if (family) {
            Gdiplus::Font font(family, static_cast<Gdiplus::REAL>(m_nFontWidth), m_nFontStyle, Gdiplus::UnitPixel);
            g.SetTextRenderingHint(m_nTextHint);
            Gdiplus::StringFormat format(Gdiplus::StringFormatFlagsNoWrap |
                                         Gdiplus::StringFormatFlagsMeasureTrailingSpaces);
            format.SetAlignment(Gdiplus::StringAlignmentNear);
            format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
            Gdiplus::SolidBrush grey{Gdiplus::Color(kDisabledText)};
            for (int i = 0; i < 4; ++i) {
                // Shifted by whole pictures: with a width of 120 and a text margin of 3, the text
                // of picture 2 starts at 243. The box takes the full height and the format centres
                // the line in it.
                const Gdiplus::RectF box(static_cast<Gdiplus::REAL>(i * w + m_rcText.left), 0.0f,
                                         static_cast<Gdiplus::REAL>(m_rcText.Width()), static_cast<Gdiplus::REAL>(h));
                // Picture 3 is the disabled look, so its text is grey instead of the control's
                // text colour.
                g.DrawString(m_strTitle, m_strTitle.GetLength(), &font, box, &format,
                             i == 3 ? static_cast<Gdiplus::Brush*>(&grey) : m_pTextBrush);
            }
        }
    }
    // The face looks pressed for as long as the popup is open, although the release has already
    // set m_nState to hovered.
    const int shown = m_bOpen ? 2 : m_nState;
    ::BitBlt(dc, m_rect.left, m_rect.top, w, h, m_hMemDC, shown * w, 0, SRCCOPY);
}

/*
 * Builds a popup menu out of MenuItem controls kept by m_pm and reports to an owner window by
 * posted message. AddMenu and AddSeparator create an entry and then run SetMenuPoint, which stacks
 * the entries and fits the window to them. Changes to entries go through a queue that is applied
 * at once while the window is live and by InitUI otherwise. A notification from an entry ends in
 * SendMessageToParent, which tells the owner and closes the menu on a click.
 */
#include "MenuWnd.h"

#include <cwchar>

#include "MControl.h"
#include "MRender.h"
#include "MenuItem.h"

namespace {

const UINT kClicked = 2;

} // namespace

MenuWnd::MenuWnd(MObject* parent)
    : m_nMessageId(0), m_strFontFamily(L"Open Sans Semibold"), m_nFontSize(18), m_nFontStyle(0), m_nTextIndent(5),
      m_nItemHeight(35), m_nWidth(300), m_nFrameWidth(0), m_nTopMargin(6), m_nBottomMargin(6), m_hOwner(nullptr),
      m_dwHighlight(0xFFC95100)
{
    m_pParent = parent;
    m_clrKey = 0xFFFFFF;
}

MenuWnd::~MenuWnd() = default;

int MenuWnd::PostNcDestroy() { return 1; }

void MenuWnd::InitUI(CRect) { ApplyChanges(); }

LRESULT MenuWnd::OnMessage(UINT ctrlId, UINT code, UINT wParam, LPARAM)
{
    // The incoming lParam is dropped and the entry's id takes its place, so the owner learns which
    // entry it was.
    return SendMessageToParent(ctrlId, code, wParam, static_cast<LPARAM>(ctrlId));
}

LRESULT MenuWnd::SendMessageToParent(UINT, UINT code, WPARAM wParam, LPARAM lParam)
{
    // Posted, so the owner's handler does not run inside the menu's own notification. It goes out
    // for other codes than a click too.
    if (m_hOwner) ::PostMessageW(m_hOwner, m_nMessageId, wParam, lParam);
    if (code == kClicked) CloseWindow();
    return 1;
}

// ---- changes to entries ----

void MenuWnd::AddChange(const CString& key, ItemChange change)
{
    // The key is an entry id in decimal; anything else names no entry.
    const wchar_t* text = static_cast<const wchar_t*>(key);
    wchar_t* end = nullptr;
    const unsigned long id = text ? std::wcstoul(text, &end, 10) : 0;
    // Accepts "12" but not "12a", where parsing stops early, nor an empty key, where end has not
    // moved from the start.
    if (!text || end == text || *end != L'\0') return;
    change.id = static_cast<UINT>(id);
    m_changes.push_back(change);
    // Without a window the change waits in the queue, as its entry may not exist yet.
    if (IsLive()) ApplyChanges();
}

void MenuWnd::SetItemTitle(CString key, CString title)
{
    ItemChange change;
    change.title = title;
    AddChange(key, change);
}

void MenuWnd::SetItemVisible(CString key, int visible)
{
    ItemChange change;
    change.visible = visible;
    AddChange(key, change);
}

void MenuWnd::SetItemEnable(CString key, int flag)
{
    ItemChange change;
    // The flag is stored the other way round: 0 asks for disable 1.
    change.disable = flag == 0 ? 1 : 0;
    AddChange(key, change);
}

void MenuWnd::SetItemCheck(CString key, int check)
{
    ItemChange change;
    change.check = check;
    AddChange(key, change);
}

void MenuWnd::ApplyChanges()
{
    // The queue is moved out first, so a change added while these are applied lands in the emptied
    // member and does not disturb the loop. The clear gives the moved-from vector a defined state.
    const std::vector<ItemChange> changes = std::move(m_changes);
    m_changes.clear();
    for (const ItemChange& change : changes) {
        MControl* control = m_pm.GetControl(change.id);
        // The id comes from the caller and may name no control or one of another class; the cast
        // below needs this test.
        if (!control || !control->IsClass(L"MenuItem")) continue;
        auto* item = static_cast<MenuItem*>(control);
        if (!change.title.IsEmpty()) {
            item->ClearGDIFont();
            item->SetControlTitle(change.title);
        }
        if (change.visible == 0 && item->IsVisible()) item->SetControlVisible(FALSE);
        if (change.disable != 0 && item->IsEnabled()) item->SetControlEnabled(FALSE);
        if (change.check != -1 && item->IsEnabled()) item->SetCheck(change.check);
    }
    // The layout repaints the entries in their new places.
    SetMenuPoint();
}

// ---- creation ----

BOOL MenuWnd::CreateMenuWindow(HWND owner, CPoint pos)
{
    // The width stands in for the height until SetMenuPoint sets the real one from the entries.
    const CRect place(pos.x, pos.y, pos.x + m_nWidth, pos.y + m_nWidth);
    return MWindow::Create(owner, L"Menu Window", 0x0000080B, 0, place) ? TRUE : FALSE;
}

BOOL MenuWnd::Create(HWND owner, CPoint pos, UINT messageId, CString backgroundImage, int backValue, int width,
                     enumBackMode backMode)
{
    // Set before the window is created, because CreateMenuWindow takes the width from the member.
    m_nMessageId = messageId;
    m_nWidth = width;
    m_hOwner = owner;
    if (!backgroundImage.IsEmpty()) m_pm.LoadBKImage(backgroundImage);
    m_pm.SetBackMode(backMode, backValue);
    return CreateMenuWindow(owner, pos);
}

BOOL MenuWnd::Create(HWND owner, CPoint pos, UINT messageId, UINT backgroundResource, int backValue, int width,
                     enumBackMode backMode)
{
    m_nMessageId = messageId;
    m_nWidth = width;
    m_hOwner = owner;
    m_pm.LoadBKImage(backgroundResource, CString(L"PNG"));
    m_pm.SetBackMode(backMode, backValue);
    return CreateMenuWindow(owner, pos);
}

BOOL MenuWnd::Create(HWND owner, CPoint pos, UINT messageId)
{
    m_nMessageId = messageId;
    m_hOwner = owner;
    return CreateMenuWindow(owner, pos);
}

// ---- entries ----

MenuItem* MenuWnd::AddItem(const CString& text, UINT id)
{
    int textWidth = 0;
    if (!text.IsEmpty()) {
        Gdiplus::FontFamily* family = m_pm.FindTempFont(m_strFontFamily);
        // Used when the family is not among the fonts loaded by m_pm; it must outlive the font
        // construction below.
        Gdiplus::FontFamily fallback(m_strFontFamily);
        Gdiplus::Font font(family ? family : &fallback, static_cast<Gdiplus::REAL>(m_nFontSize), m_nFontStyle,
                           Gdiplus::UnitPixel);
        Gdiplus::StringFormat format(Gdiplus::StringFormatFlagsNoWrap |
                                     Gdiplus::StringFormatFlagsMeasureTrailingSpaces);
        format.SetAlignment(Gdiplus::StringAlignmentNear);
        if (font.GetLastStatus() == Gdiplus::Ok) textWidth = MRender::GetTextBounds(font, format, text).cx;
    }
    // The menu widens for a long text but does not shrink here. With width 300 and indent 5 there
    // is room for 291, so a text of 320 makes the width 329.
    if (m_nWidth - m_nTextIndent - 4 < textWidth) m_nWidth = textWidth + m_nTextIndent + 4;
    auto* item = static_cast<MenuItem*>(
        m_pm.CreateControl(1, static_cast<MObject*>(this), L"MenuItem", id, CRect(), text, TRUE, TRUE));
    if (item)
        item->SetFont(m_strFontFamily, m_nFontSize, static_cast<Gdiplus::FontStyle>(m_nFontStyle));
    return item;
}

int MenuWnd::AddMenu(CString text, UINT id, CString iconFile, int, int)
{
    MenuItem* item = AddItem(text, id);
    if (item && !iconFile.IsEmpty()) item->SetImage(iconFile, 4);
    SetMenuPoint();
    // Returned whether or not the entry was created; it is not an index.
    return -1;
}

int MenuWnd::AddMenu(CString text, UINT id, int iconResource, int, int)
{
    MenuItem* item = AddItem(text, id);
    // -1 stands for no icon.
    if (item && iconResource != -1) item->SetImage(static_cast<UINT>(iconResource), CString(L"PNG"), 4);
    SetMenuPoint();
    return -1;
}

int MenuWnd::AddSeparator(UINT id, CString imageFile)
{
    // A separator is a MenuItem too, with no text and its own flag, so SetMenuPoint finds it in
    // the same pass.
    auto* item = static_cast<MenuItem*>(
        m_pm.CreateControl(1, static_cast<MObject*>(this), L"MenuItem", id, CRect(), L"", TRUE, TRUE));
    if (item) {
        item->SetSeparator(TRUE);
        if (!imageFile.IsEmpty()) item->SetImage(imageFile, 1);
    }
    SetMenuPoint();
    return -1;
}

void MenuWnd::SetMenuPoint()
{
    int y = m_nTopMargin ? m_nTopMargin : 2;
    // A copy, so the walk does not depend on the list staying unchanged while entries are updated.
    const std::vector<MControl*> controls = m_pm.GetControls();
    if (controls.empty()) return;
    for (MControl* c : controls) {
        if (!c) continue;
        if (c->IsClass(L"MenuItem")) {
            auto* item = static_cast<MenuItem*>(c);
            item->SetFrameWidth(m_nFrameWidth);
            CRect place;
            if (!item->IsVisible()) {
                // A hidden entry gets no height and the ones after it move up.
                place.SetRectEmpty();
            } else if (item->IsSeparator()) {
                place.SetRect(m_nTextIndent + 1, y + 1, m_nWidth - 1, y + 2);
                y += 4;
            } else {
                // With top margin 6 and height 35 an entry takes 6 to 41, a separator after it
                // draws at 42 to 43 and the next entry takes 45 to 80. A bottom margin of 6 makes
                // the window 86 high.
                place.SetRect(2, y, m_nWidth - 2, y + m_nItemHeight);
                y += m_nItemHeight;
                item->SetTextIndent(m_nTextIndent);
                item->SetHighlightColor(m_dwHighlight);
            }
            const CRect old = item->GetRect();
            item->SetControlRect(place);
            if (item->IsVisible()) {
                // The old place is included so that what was drawn there is painted over.
                CRect both;
                both.UnionRect(old, place);
                OnControlUpdate(both, TRUE, item);
            }
        } else if (c->GetControlID() == static_cast<UINT>(-1)) {
            // A plain line between entries.
            c->SetRect(CRect(m_nTextIndent + 4, y + 1, m_nWidth - 9, y + 2));
            y += 4;
        }
    }
    if (IsLive())
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, m_nWidth, y + (m_nBottomMargin ? m_nBottomMargin : 2),
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (IsLive()) ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

/*
 * Lays a native edit box over an owner control and keeps the owner's title equal to the typed
 * text. Init takes place, font and title from the owner and creates the box; each change then
 * comes back as a reflected command, updates the title and notifies the owner's parent. The object
 * must be created with new, because it deletes itself when its window is destroyed.
 */
#include "CEditWindow.h"

#include "MControlFont.h"
#include "PaintManager.h"

namespace {

const UINT kTextChanged = 26;

} // namespace

CEditWindow::CEditWindow()
    : m_pOwner(nullptr), m_bShown(0), m_bPassword(0), m_bReadOnly(0), m_bDigitsOnly(0), m_nTextLimit(120),
      m_nPasswordChar(0xA1F1), m_clrBack(0x363B3E), m_clrText(0xFFFFFF), m_hFont(nullptr), m_ppOwnerSlot(nullptr)
{
}

CEditWindow::~CEditWindow()
{
    if (m_hFont) DeleteObject(m_hFont);
}

BOOL CEditWindow::SetEditColors(COLORREF background, COLORREF text)
{
    m_clrBack = background;
    m_clrText = text;
    return TRUE;
}

void CEditWindow::Init(MControlFont* owner, CRect rect)
{
    m_pOwner = owner;
    if (!owner) return;
    PaintManager* manager = owner->GetManager();
    const int size = owner->GetFontWidth();
    if (rect.IsRectEmpty()) {
        const CRect o = owner->GetRect();
        // Centres the box vertically: an owner height of 30 and a size of 12 start it 8 pixels
        // down, 14 high.
        const int top = o.top + (o.Height() - size - 2) / 2;
        rect.SetRect(o.left + 6, top, o.right - 6, top + size + 2);
    }
    const DWORD style = StyleOver(owner, ES_AUTOHSCROLL, m_bPassword);
    rect = PlaceOver(owner, rect);
    HWND paintWnd = manager ? manager->GetPaintWnd() : nullptr;

    if (!m_hFont) m_hFont = CreateEditFont(owner->GetTextFont(), size + 6, owner->GetFontStyle());
    Setup setup{style,
                rect,
                m_hFont,
                m_nTextLimit,
                m_bPassword,
                static_cast<wchar_t>(m_nPasswordChar),
                owner->GetTitle(),
                owner->IsEnabled() == 1,
                m_bReadOnly,
                m_bDigitsOnly};
    // Set only after creation, so OnTextChanged ignores changes reported while the box is being
    // made.
    if (CreateEdit(paintWnd, setup)) m_bShown = 1;
}

LRESULT CEditWindow::OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    switch (msg) {
    case WM_KILLFOCUS:
        DefWindowProcW(m_hWnd, msg, wParam, lParam);
        break;
    case WM_KEYDOWN:
        // The owner closes the box when it drops the focus.
        if (wParam == VK_RETURN && m_pOwner) m_pOwner->SetControlFocus(FALSE);
        break;
    case kReflectedCommand:
        if (NotifyCode(wParam) == EN_CHANGE) OnTextChanged();
        if (NotifyCode(wParam) == EN_UPDATE) ::InvalidateRect(m_hWnd, nullptr, FALSE);
        break;
    default:
        // True means the message is fully answered by result; otherwise it goes on to the edit
        // procedure.
        if (HandleShared(msg, wParam, lParam, OverLayered(m_pOwner), m_clrBack, m_clrText, result)) return result;
        break;
    }
    return CallEditProc(msg, wParam, lParam);
}

void CEditWindow::OnTextChanged()
{
    if (!m_bShown || !m_pOwner) return;
    const CString text = GetText();
    // Equal text stops here, so the parent hears only of real changes.
    if (text == m_pOwner->GetTitle()) return;
    m_pOwner->SetControlTitle(text);
    if (MObject* parent = m_pOwner->GetParantObject()) {
        // Sent after the title is set, so a handler that reads it gets the new text.
        parent->OnBaseMessage(m_pOwner->GetControlID(), kTextChanged, 0, 0);
        if (m_pOwner->IsVisible()) parent->OnControlUpdate(m_pOwner->GetRect(), TRUE, m_pOwner);
    }
}

void CEditWindow::OnDestroyMessage(HWND)
{
    if (m_pOwner && m_pOwner->IsVisible())
        if (MObject* parent = m_pOwner->GetParantObject())
            parent->OnControlUpdate(m_pOwner->GetRect(), TRUE, m_pOwner);
    DeleteBrush();
    // Clears the holder's pointer before the object goes, so it is not left dangling. No member
    // may be touched after the delete.
    if (m_ppOwnerSlot) *m_ppOwnerSlot = nullptr;
    delete this;
}

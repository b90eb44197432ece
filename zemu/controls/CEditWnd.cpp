/*
 * Places a real edit window over an MEdit control while its text is edited. Init reads geometry,
 * style and text settings from the owner and creates the window. From then on OnWindowMessage
 * copies typed text back into the owner and reports changes and the end of editing to it. The
 * object lives as long as its window: destruction unhooks it from the owner and deletes it.
 */
#include "CEditWnd.h"

#include "MEdit.h"
#include "PaintManager.h"

namespace {

const UINT kTextChanged = 26;
const UINT kEditEnded = 29;

} // namespace

CEditWnd::CEditWnd() : m_pOwner(nullptr), m_bReady(0) {}

void CEditWnd::Notify(UINT code)
{
    if (m_pOwner) m_pOwner->SendMessageW(code, 0, 0);
}

void CEditWnd::Init(MEdit* owner)
{
    m_pOwner = owner;
    // The owner is stored even when nothing is created, so a second call only changes who gets the
    // notifications.
    if (!owner || m_bReady) return;
    const CRect field = owner->GetRect();
    const int size = owner->GetFontWidth();
    const bool multiLine = owner->IsMultLineMode() != 0;
    CRect rect = owner->GetTextRect();
    if (rect.IsRectEmpty()) {
        rect = field;
        rect.left += 6;
        rect.right -= 6;
        if (multiLine) {
            rect.top += 6;
            rect.bottom -= 6;
        } else {
            // Centres a one-line box in the field: height 30 and size 14 give an offset of 1 + (30
            // - 14 - 2) / 2 = 8 and a box 16 high.
            rect.top = field.top + 1 + (field.Height() - size - 2) / 2;
            rect.bottom = rect.top + size + 2;
        }
    }
    PaintManager* manager = owner->GetManager();
    HWND paintWnd = manager ? manager->GetPaintWnd() : nullptr;
    const DWORD lines = multiLine ? (ES_MULTILINE | ES_AUTOVSCROLL) : ES_AUTOHSCROLL;
    const DWORD style = StyleOver(owner, lines, owner->IsPassWordMode());
    rect = PlaceOver(owner, rect);
    Setup setup{style,
                rect,
                owner->GetDefaultFont(),
                owner->GetLimitText(),
                owner->IsPassWordMode(),
                owner->GetPassWordChar(),
                owner->GetTitleEx(),
                owner->IsEnabled() == 1,
                owner->IsReadOnly() == 1,
                owner->IsNumberOnly()};
    // Until this is set, EN_CHANGE is ignored, so text set during creation does not count as
    // typing.
    if (CreateEdit(paintWnd, setup)) m_bReady = 1;
}

LRESULT CEditWnd::OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    switch (msg) {
    case WM_KILLFOCUS:
        Notify(kEditEnded);
        break;
    case WM_KEYDOWN:
        if (wParam == VK_RETURN) Notify(kEditEnded);
        break;
    case WM_CHAR:
        // Returning here keeps the character from the edit procedure, so it is never inserted.
        if (m_pOwner && !m_pOwner->GetCharMessage()) return 1;
        break;
    case kReflectedCommand:
        if (NotifyCode(wParam) == EN_CHANGE && m_bReady && m_pOwner) {
            const CString text = GetText();
            if (text != m_pOwner->GetTitleEx()) {
                // The owner gets the text before the notification, so a handler that asks for it
                // does not find the old one.
                m_pOwner->SetEditText(text);
                Notify(kTextChanged);
                m_pOwner->UpdateControl(TRUE, FALSE);
            }
        }
        if (NotifyCode(wParam) == EN_UPDATE) ::InvalidateRect(m_hWnd, nullptr, FALSE);
        break;
    default:
        if (m_pOwner && HandleShared(msg, wParam, lParam, OverLayered(m_pOwner), m_pOwner->GetEditBKColor(),
                                     m_pOwner->GetEditTextColor(), result))
            return result;
        break;
    }
    return CallEditProc(msg, wParam, lParam);
}

void CEditWnd::OnDestroyMessage(HWND)
{
    if (m_pOwner) {
        m_pOwner->UpdateControl(TRUE, FALSE);
        // The owner must drop its pointer before the delete below, or it would keep a dangling
        // one.
        m_pOwner->SetEditWindow(nullptr);
    }
    DeleteBrush();
    delete this;
}

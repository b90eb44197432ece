/*
 * Lays a native edit box over a DPIControl's text rectangle so its number can be typed. Init
 * creates the edit as a child of the owner's paint window; from then on OnWindowMessage sees its
 * messages first and hands most of them on to the edit's own procedure. Changes, Enter and loss of
 * focus reach the owner, or the owner's parent as numeric codes through Notify. The object deletes
 * itself when its window is destroyed, so it must be allocated with new.
 */
#include "CDPIEditWnd.h"

#include <cwchar>

#include "DPIControl.h"
#include "PaintManager.h"

namespace {

const int kTextLimit = 5;
const int kMargin = 3;
const COLORREF kTextColour = RGB(16, 168, 255);
const COLORREF kBackColour = RGB(20, 20, 20);

} // namespace

CDPIEditWnd::CDPIEditWnd() : m_pOwner(nullptr), m_bCreated(FALSE) {}

const wchar_t* CDPIEditWnd::GetWindowClassName() { return L"DPIEditWindow"; }

BOOL CDPIEditWnd::Init(DPIControl* owner)
{
    m_pOwner = owner;
    PaintManager* manager = owner ? owner->GetManager() : nullptr;
    if (!manager || !manager->GetPaintWnd()) return FALSE;
    const Setup setup{WS_CHILD | ES_CENTER | ES_AUTOHSCROLL,
                      owner->GetTextRect(),
                      owner->GetDefaultFont(),
                      kTextLimit,
                      FALSE,
                      0,
                      owner->GetTitleEx(),
                      owner->IsEnabled(),
                      FALSE,
                      TRUE};
    if (!CreateEdit(manager->GetPaintWnd(), setup)) return FALSE;
    SendMessageW(EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(kMargin, kMargin));
    // Until this is set, OnTextChanged ignores changes raised while the edit is being set up.
    m_bCreated = TRUE;
    return TRUE;
}

// Parsing stops at the first non-digit: "80x" gives 80, and empty text gives 0.
int CDPIEditWnd::GetValue() { return static_cast<int>(std::wcstol(GetText(), nullptr, 10)); }

void CDPIEditWnd::Notify(UINT code)
{
    if (!m_pOwner) return;
    if (MObject* parent = m_pOwner->GetParantObject()) parent->OnBaseMessage(m_pOwner->GetControlID(), code, 0, 0);
}

void CDPIEditWnd::OnTextChanged()
{
    if (!m_bCreated || !m_pOwner || GetText() == m_pOwner->GetTitleEx()) return;
    Notify(26);
    m_pOwner->UpdateControl(TRUE, FALSE);
}

void CDPIEditWnd::Commit()
{
    if (!m_pOwner) return;
    // The tile takes what was typed; giving the focus back ends the edit as
    // leaving it does, with its notification.
    m_pOwner->GetDPIValue();
    // Stays ahead of SetFocus, which delivers WM_KILLFOCUS, and with it code 29, before it
    // returns.
    m_pOwner->UpdateControl(TRUE, FALSE);
    ::SetFocus(::GetParent(m_hWnd));
}

LRESULT CDPIEditWnd::OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    switch (msg) {
    case WM_KILLFOCUS:
        Notify(29);
        break;
    case WM_KEYDOWN:
        if (wParam == VK_RETURN) {
            Commit();
            return 0;
        }
        break;
    // A single-line edit beeps when it receives Enter as a character.
    case WM_CHAR:
        // Enter was handled at its key press.
        if (wParam == VK_RETURN) return 0;
        break;
    case kReflectedCommand:
        if (NotifyCode(wParam) == EN_CHANGE)
            OnTextChanged();
        else if (NotifyCode(wParam) == EN_UPDATE)
            ::InvalidateRect(m_hWnd, nullptr, FALSE);
        break;
    default:
        if (HandleShared(msg, wParam, lParam, OverLayered(m_pOwner), kBackColour, kTextColour, result)) return result;
        break;
    }
    return CallEditProc(msg, wParam, lParam);
}

void CDPIEditWnd::OnDestroyMessage(HWND)
{
    if (DPIControl* owner = m_pOwner) {
        if (owner->IsVisible()) owner->UpdateControl(TRUE, FALSE);
        owner->EditorGone();
    }
    DeleteBrush();
    // No member may be touched after this.
    delete this;
}

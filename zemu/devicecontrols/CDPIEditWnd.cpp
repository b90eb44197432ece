#include "CDPIEditWnd.h"

#include <cwchar>

#include "DPIControl.h"
#include "PaintManager.h"

namespace {

// The paint manager reflects a child's notifications back to it at +0x2000.
const UINT kReflectedCommand = WM_COMMAND + 0x2000;
const UINT kReflectedColourEdit = WM_CTLCOLOREDIT + 0x2000;
const UINT kReflectedColourStatic = WM_CTLCOLORSTATIC + 0x2000;
const UINT kCaretBlinkTimer = 6553;
const int kTextLimit = 5;
const COLORREF kTextColour = RGB(16, 168, 255);
const COLORREF kBackColour = RGB(20, 20, 20);

} // namespace

CDPIEditWnd::CDPIEditWnd() : m_pOwner(nullptr), m_hBackBrush(nullptr), m_bCreated(FALSE), m_bBlink(FALSE) {}

CDPIEditWnd::~CDPIEditWnd()
{
    if (m_hBackBrush) DeleteObject(m_hBackBrush);
}

const wchar_t* CDPIEditWnd::GetWindowClassName() { return L"DPIEditWindow"; }

const wchar_t* CDPIEditWnd::GetSuperClassName() { return L"Edit"; }

BOOL CDPIEditWnd::Init(DPIControl* owner)
{
    m_pOwner = owner;
    PaintManager* manager = owner ? owner->GetManager() : nullptr;
    if (!manager || !manager->GetPaintWnd()) return FALSE;
    const CRect rect = owner->GetTextRect();
    if (!Create(manager->GetPaintWnd(), L"", WS_CHILD | ES_CENTER | ES_AUTOHSCROLL, 0, rect)) return FALSE;
    SendMessageW(WM_SETFONT, reinterpret_cast<WPARAM>(owner->GetDefaultFont()), TRUE);
    SendMessageW(EM_LIMITTEXT, kTextLimit, 0);
    SetWindowTextW(owner->GetTitleEx());
    SendMessageW(EM_SETMODIFY, FALSE, 0);
    SendMessageW(EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(3, 3));
    EnableWindow(owner->IsEnabled());
    ModifyStyle(0, ES_NUMBER, 0);
    ShowWindow(SW_SHOWNOACTIVATE);
    SetFocus();
    SendMessageW(EM_SETSEL, 0, -1);
    m_bCreated = TRUE;
    return TRUE;
}

int CDPIEditWnd::GetValue()
{
    CString text;
    GetWindowTextW(text);
    return static_cast<int>(std::wcstol(text, nullptr, 10));
}

void CDPIEditWnd::OnTextChanged()
{
    if (!m_bCreated || !m_pOwner) return;
    CString text;
    GetWindowTextW(text);
    if (text == m_pOwner->GetTitleEx()) return;
    if (MObject* parent = m_pOwner->GetParantObject()) parent->OnBaseMessage(m_pOwner->GetControlID(), 26, 0, 0);
    m_pOwner->UpdateControl(TRUE, FALSE);
}

void CDPIEditWnd::Commit()
{
    if (!m_pOwner) return;
    // The tile takes what was typed; giving the focus back ends the edit as
    // leaving it does, with its notification.
    m_pOwner->GetDPIValue();
    m_pOwner->UpdateControl(TRUE, FALSE);
    ::SetFocus(::GetParent(m_hWnd));
}

LRESULT CDPIEditWnd::OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_KILLFOCUS:
        if (m_pOwner)
            if (MObject* parent = m_pOwner->GetParantObject())
                parent->OnBaseMessage(m_pOwner->GetControlID(), 29, 0, 0);
        break;
    case WM_KEYDOWN:
        if (wParam == VK_RETURN) {
            Commit();
            return 0;
        }
        break;
    case WM_CHAR:
        // Enter was handled at its key press.
        if (wParam == VK_RETURN) return 0;
        break;
    case WM_TIMER:
        if (wParam == kCaretBlinkTimer) {
            m_bBlink = !m_bBlink;
            ::InvalidateRect(m_hWnd, nullptr, FALSE);
            return 0;
        }
        break;
    case WM_PRINT:
        if (m_pOwner && m_pOwner->GetManager() && m_pOwner->GetManager()->IsLayered()) return 0;
        break;
    case kReflectedCommand:
        if (HIWORD(wParam) == EN_CHANGE)
            OnTextChanged();
        else if (HIWORD(wParam) == EN_UPDATE)
            ::InvalidateRect(m_hWnd, nullptr, FALSE);
        break;
    case kReflectedColourEdit:
    case kReflectedColourStatic: {
        HDC dc = reinterpret_cast<HDC>(wParam);
        ::SetBkMode(dc, TRANSPARENT);
        ::SetTextColor(dc, kTextColour);
        if (!m_hBackBrush) m_hBackBrush = CreateSolidBrush(kBackColour);
        return reinterpret_cast<LRESULT>(m_hBackBrush);
    }
    default:
        break;
    }
    return MWindow::OnWindowMessage(msg, wParam, lParam);
}

void CDPIEditWnd::OnDestroyMessage(HWND)
{
    if (DPIControl* owner = m_pOwner) {
        if (owner->IsVisible()) owner->UpdateControl(TRUE, FALSE);
        owner->EditorGone();
    }
    delete this;
}

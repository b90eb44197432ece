/*
 * A popup window that hosts a list and reports the choice to its parent. InitUI creates the list;
 * before that, and after destruction, m_pList is null and the calls that need it do nothing or
 * return -1. A pick goes from the list through OnMessage to the parent, and then the window
 * closes.
 */
#include "CComboBoxWnd.h"

#include "CComboBoxList.h"

namespace {

const UINT kListId = 88;
const UINT kPicked = 2;
const UINT kGone = 22;

} // namespace

CComboBoxWnd::CComboBoxWnd() : m_pList(nullptr) { m_pm.SetBackColor(0x050505, 0x515151); }

CComboBoxWnd::~CComboBoxWnd() = default;

void CComboBoxWnd::InitUI(CRect client)
{
    m_pm.SetLayeredWindow(TRUE);
    // The list is inset by 3 pixels at the sides and 6 above and below: a 100 by 200 client area
    // gives 94 by 188.
    m_pList = static_cast<CComboBoxList*>(m_pm.CreateControl(
        1, static_cast<MObject*>(this), L"CComboBoxList", kListId,
        CRect(client.left + 3, client.top + 6, client.right - 3, client.bottom - 6), nullptr, TRUE, TRUE));
}

LRESULT CComboBoxWnd::OnMessage(UINT ctrlId, UINT code, UINT wParam, LPARAM lParam)
{
    if (ctrlId != kListId || code != kPicked) return 0;
    SendMessageToParent(kPicked, wParam, lParam);
    CloseWindow();
    return 1;
}

int CComboBoxWnd::OnDestroy()
{
    SendMessageToParent(kGone, 0, 0);
    return 0;
}

void CComboBoxWnd::OnDestroyMessage(HWND hwnd)
{
    // Cleared before the base handler runs, so later calls take their null paths.
    m_pList = nullptr;
    MPopupWnd::OnDestroyMessage(hwnd);
}

BOOL CComboBoxWnd::SetBackImage(CString file)
{
    m_pm.SetBackMode(BACKMODE_FRAME, 6);
    return m_pm.LoadBKImage(file);
}

BOOL CComboBoxWnd::SetBackImage(UINT id, CString type)
{
    m_pm.SetBackMode(BACKMODE_FRAME, 6);
    return m_pm.LoadBKImage(id, type);
}

int CComboBoxWnd::AddItem(const wchar_t* text, long data, const wchar_t* icon, Gdiplus::Color colour)
{
    return m_pList ? m_pList->AddItem(text, data, icon, colour) : -1;
}

void CComboBoxWnd::UpdateList()
{
    if (!m_pList || !m_pList->IsVisible()) return;
    if (MObject* parent = m_pList->GetParantObject()) parent->OnControlUpdate(m_pList->GetRect(), TRUE, m_pList);
}

void CComboBoxWnd::SetListTextColor(Gdiplus::Color colour)
{
    if (m_pList) m_pList->SetTextColor(colour);
}

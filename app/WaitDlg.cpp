/*
 * Runs the small wait window. DoModal creates it over the parent and enters the modal loop, while
 * RequestClose may come from another thread; both take m_closeLock, so a request is never lost
 * between creation and the loop.
 */
#include "WaitDlg.h"

#include "CGifPicture.h"

WaitDlg::WaitDlg() : m_closeRequested(false) {}

WaitDlg::~WaitDlg() = default;

CRect WaitDlg::CenteredOver(const CRect& parent)
{
    // Half of the spare width goes on each side: a parent from 100 to 900 gives 100 + (800 - 102)
    // / 2 = 449.
    const int left = parent.left + (parent.Width() - kSize) / 2;
    const int top = parent.top + (parent.Height() - kSize) / 2;
    return CRect(left, top, left + kSize, top + kSize);
}

UINT WaitDlg::DoModal(HWND parent)
{
    CRect parentRect;
    ::GetWindowRect(parent, &parentRect);
    {
        // The window's handle changes under the lock, so a close request sees
        // either no window (and is kept) or the window (and posts to it).
        CritSectionGuard guard(&m_closeLock);
        Create(parent, L"WaitDlg", 0x96000000, WS_EX_TOOLWINDOW, CenteredOver(parentRect));
        if (m_closeRequested)
            DoOK();
    }
    return ShowModal(SW_SHOW);
}

void WaitDlg::RequestClose()
{
    CritSectionGuard guard(&m_closeLock);
    // The flag is set before DoOK, so that a request made while no window exists is still found by
    // DoModal after Create.
    m_closeRequested = true;
    DoOK();
}

bool WaitDlg::IsCloseRequested()
{
    CritSectionGuard guard(&m_closeLock);
    return m_closeRequested;
}

BOOL WaitDlg::OnInitDialog()
{
    MDialog::OnInitDialog();
    m_pm.SetBackColor(0x333333, 0x333333);
    SetWindowPos(HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetMTimer(10);
    EnableWndDrag(TRUE);
    return TRUE;
}

void WaitDlg::InitUI(CRect)
{
    SetLayeredWindow(TRUE);
    auto* picture = static_cast<CGifPicture*>(
        CreateControl(L"CGifPicture", kPictureId, CRect(1, 1, 101, 101), nullptr, TRUE, TRUE));
    if (!picture)
        return;
    picture->SetImage(L"loading.gif", 1);
    picture->SetRunState(TRUE, 0);
    picture->AddMTimer();
}

void WaitDlg::UISize(CRect) {}

LRESULT WaitDlg::OnMessage(UINT, UINT, UINT, LPARAM)
{
    return 0;
}

int WaitDlg::OnDestroy()
{
    return 0;
}

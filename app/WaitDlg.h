#pragma once
// The small borderless window with the animated loading picture that stays
// over the main window while the worker sends a setting to the device. The
// handler that queued the job runs it modally; the worker closes it when the
// job is over, from its own thread.
//
// A close requested before the dialog's window exists (the job ended first)
// is kept and ends the dialog as soon as its window is there.

#include "CritSection.h"
#include "MDialog.h"

class CGifPicture;

class WaitDlg : public MDialog
{
public:
    // The loading picture's control id and size.
    static constexpr UINT kPictureId = 30;
    static constexpr int kSize = 102;

    WaitDlg();
    ~WaitDlg() override;

    // Creates the window as a 102 x 102 tool window centred over the parent's
    // window rectangle and runs it modally; answers the modal result (1 when
    // the worker closed it).
    UINT DoModal(HWND parent);
    // The close of its job: ends the dialog now, or as soon as its window
    // exists. Callable from any thread.
    void RequestClose();
    bool IsCloseRequested();

    // The dialog's rectangle over a parent's window rectangle.
    static CRect CenteredOver(const CRect& parent);

    BOOL OnInitDialog() override;
    void InitUI(CRect client) override;
    void UISize(CRect client) override;
    LRESULT OnMessage(UINT ctrlId, UINT code, UINT wParam, LPARAM lParam) override;
    int OnDestroy() override;

private:
    CritSection m_closeLock;  // orders RequestClose against the window's creation
    bool m_closeRequested;
};

#pragma once
// The program's skinned message box: a title line, a message in the middle
// and one button (OK) or two (OK, Cancel), run modally over the main window.

#include "CString.h"
#include "MDialog.h"

class CUIMessageBox : public MDialog
{
public:
    // Button sets.
    static constexpr int kTypeOk = 0;
    static constexpr int kTypeOkCancel = 4;
    // Control ids.
    static constexpr UINT kTitleId = 31;
    static constexpr UINT kMessageId = 32;
    static constexpr UINT kOkId = 33;
    static constexpr UINT kCancelId = 34;
    static constexpr int kWidth = 380;
    static constexpr int kHeight = 200;

    CUIMessageBox() = default;
    ~CUIMessageBox() override = default;

    // Null texts show as empty lines.
    void SetTexts(const wchar_t* title, const wchar_t* message, int type);

    BOOL OnInitDialog() override;
    void InitUI(CRect client) override;
    void UISize(CRect client) override;
    LRESULT OnMessage(UINT ctrlId, UINT code, UINT wParam, LPARAM lParam) override;
    int OnDestroy() override;

private:
    CString m_title;
    CString m_message;
    int m_type = kTypeOk;
};

// Shows the box over the parent (centred on it, or on the screen without
// one) and answers 1 after OK, 2 after Cancel, -1 when no window was made.
// A type other than 0 and 4 has no button.
int ShowMessageBox(HWND parent, const wchar_t* message, const wchar_t* title, int type);

#pragma once
// The small dialog that asks what the main window's close button is to do:
// hide the window to the tray or end the program. OK stores the choice as
// the registry value "exit_mode" ("1" hide, "2" exit); there is no cancel,
// and closing it another way stores nothing.

#include "MDialog.h"

class CRadioButton;
class MButton;
class MText;

class CloseWindowTipDlg : public MDialog
{
public:
    // The controls' ids.
    static constexpr UINT kQuestionId = 30;
    static constexpr UINT kHideChoiceId = 31;
    static constexpr UINT kExitChoiceId = 32;
    static constexpr UINT kOkId = 33;
    // The window's size.
    static constexpr int kWidth = 360;
    static constexpr int kHeight = 200;

    // The text of the main window's close button's tooltip for the stored
    // choice: that of the exit choice for "exit_mode" 2, else that of hiding.
    static int CloseButtonTextId();

    CloseWindowTipDlg();
    ~CloseWindowTipDlg() override;

    // Creates the window centred over its owner and runs it modally; the
    // caller reads the answer from the registry.
    void DoModal(HWND parent);

    BOOL OnInitDialog() override;
    void InitUI(CRect client) override;
    void UISize(CRect client) override;
    LRESULT OnMessage(UINT ctrlId, UINT code, UINT wParam, LPARAM lParam) override;
    virtual BOOL DestroyWindow();

    // Tests reach the choices through these.
    CRadioButton* HideChoice() const { return m_hideChoice; }
    CRadioButton* ExitChoice() const { return m_exitChoice; }

private:
    MText* m_question;
    CRadioButton* m_hideChoice;
    CRadioButton* m_exitChoice;
    MButton* m_okButton;
};

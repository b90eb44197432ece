/*
 * Asks for one of two choices and keeps the answer in the registry value exit_mode, which is also
 * where it reads the current one. DoModal creates the window and runs it; InitUI builds the
 * question, two radio buttons and OK, and OnInitDialog checks the button that matches the stored
 * value. OnMessage writes the registry when OK is clicked, so the caller has to read the value
 * again after DoModal returns.
 */
#include "CloseWindowTipDlg.h"

#include "CRadioButton.h"
#include "LanguageText.h"
#include "MButton.h"
#include "MText.h"
#include "ProductRegistry.h"

namespace {

constexpr wchar_t kExitModeValue[] = L"exit_mode";
constexpr wchar_t kChoiceGroup[] = L"exit_mode";
// "exit_mode" 2: the close button ends the program.
constexpr int kExitModeEnd = 2;

constexpr int kTextQuestion = 170;
constexpr int kTextHide = 171;
constexpr int kTextExit = 172;
constexpr int kTextApply = 22;

constexpr DWORD kWhite = 0xFFFFFFFF;

} // namespace

int CloseWindowTipDlg::CloseButtonTextId()
{
    // A stored number other than 2 counts as hiding.
    return GetRegistryInt(kExitModeValue) == kExitModeEnd ? kTextExit : kTextHide;
}

CloseWindowTipDlg::CloseWindowTipDlg()
    : m_question(nullptr), m_hideChoice(nullptr), m_exitChoice(nullptr), m_okButton(nullptr)
{
}

CloseWindowTipDlg::~CloseWindowTipDlg() = default;

void CloseWindowTipDlg::DoModal(HWND parent)
{
    // The same background as the program's other prompts.
    LoadBKImage(L"bk_prompt.png");
    SetBackMode(BACKMODE_FRAME, 30);
    // A failed Create returns without asking and leaves the stored choice as it was.
    if (!Create(parent, L"CloseWindowTipDlg", 0x96000000, 0, CRect(0, 0, kWidth, kHeight)))
        return;
    CenterWindow(nullptr);
    ShowModal(5);
}

BOOL CloseWindowTipDlg::OnInitDialog()
{
    MDialog::OnInitDialog();
    SetWindowPos(HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_SHOWWINDOW);
    // The checks given in InitUI are only defaults; the stored value decides here, by the same
    // rule as in CloseButtonTextId.
    const bool exits = GetRegistryInt(kExitModeValue) == kExitModeEnd;
    if (m_hideChoice)
        m_hideChoice->SetControlCheck(exits ? 0 : 1);
    if (m_exitChoice)
        m_exitChoice->SetControlCheck(exits ? 1 : 0);
    return TRUE;
}

void CloseWindowTipDlg::InitUI(CRect client)
{
    const int w = client.Width();
    const int h = client.bottom;
    auto text = [](int id) { return GetDialogLanguageText(id, kDialogSection); };

    // In a client 360 wide this runs from 50 to 310, centred on 180.
    m_question = static_cast<MText*>(
        CreateArea(L"MText", kQuestionId, CRect(w / 2 - 130, 5, w / 2 + 130, 35), nullptr, TRUE, TRUE));
    if (m_question) {
        m_question->SetTitle(text(kTextQuestion));
        m_question->SetTextColor(Gdiplus::Color(kWhite));
        m_question->SetAlignment(1);
    }
    auto choice = [&](UINT id, CRect rect, int textId, int check) {
        auto* radio = static_cast<CRadioButton*>(CreateControl(L"CRadioButton", id, rect, nullptr, TRUE, TRUE));
        if (radio) {
            radio->SetImage(L"btn_radiobox.png", 8);
            radio->SetTitle(text(textId));
            radio->SetTextColor(Gdiplus::Color(kWhite));
            radio->SetGroupName(kChoiceGroup);
            radio->SetControlCheck(check);
        }
        return radio;
    };
    m_hideChoice = choice(kHideChoiceId, CRect(30, 60, 355, 90), kTextHide, 1);
    m_exitChoice = choice(kExitChoiceId, CRect(30, 95, 355, 125), kTextExit, 0);
    m_okButton = static_cast<MButton*>(
        CreateControl(L"MButton", kOkId, CRect(w - 120, h - 50, w - 20, h - 20), nullptr, TRUE, TRUE));
    if (m_okButton) {
        m_okButton->SetImage(L"btn_apply.png", 4);
        m_okButton->SetTitle(text(kTextApply));
        m_okButton->SetTextColor(Gdiplus::Color(kWhite));
    }
}

void CloseWindowTipDlg::UISize(CRect) {}

LRESULT CloseWindowTipDlg::OnMessage(UINT ctrlId, UINT code, UINT, LPARAM)
{
    if (code != 2)
        return 0;
    // A click on a choice is taken but stores nothing; the buttons are read when OK is clicked.
    if (ctrlId != kOkId)
        return 1;
    // Without a checked hide button the answer is 2, which also covers a button that could not be
    // made.
    const bool hide = m_hideChoice && m_hideChoice->GetCheck();
    SetRegistryString(kExitModeValue, hide ? L"1" : L"2");
    DoOK();
    return 1;
}

BOOL CloseWindowTipDlg::DestroyWindow()
{
    return MWindow::DestroyWindow();
}

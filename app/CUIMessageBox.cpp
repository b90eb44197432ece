/*
 * Builds a topmost modal prompt from plain strings and turns the button clicked into a number.
 * ShowMessageBox drives the whole life of the box: SetTexts first, because InitUI reads the stored
 * strings and type while building the controls, then Create, ShowModal and delete. InitUI adds
 * buttons for the two known types, and OnMessage answers a click on one of them with DoOK or
 * DoCancel.
 */
#include "CUIMessageBox.h"

#include "LanguageText.h"
#include "MButton.h"
#include "MText.h"

namespace {

constexpr UINT kCodeClicked = 2;
constexpr DWORD kWhite = 0xFFFFFFFF;
constexpr int kTextSize = 16;
constexpr int kButtonTextSize = 14;
constexpr int kButtonFrameSize = 8;
constexpr int kBackValue = 30;
constexpr int kTextOk = 20;
constexpr int kTextOkOfTwo = 23;
constexpr int kTextCancel = 25;
// Horizontal alignment 1 centres; vertical alignment 4 centres.
constexpr UINT kCentred = 1;
constexpr UINT kVCentred = 4;

} // namespace

void CUIMessageBox::SetTexts(const wchar_t* title, const wchar_t* message, int type)
{
    m_title = title ? title : L"";
    m_message = message ? message : L"";
    m_type = type;
}

BOOL CUIMessageBox::OnInitDialog()
{
    MDialog::OnInitDialog();
    SetWindowPos(HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    return TRUE;
}

void CUIMessageBox::InitUI(CRect client)
{
    SetLayeredWindow(TRUE);
    const int w = client.right;
    const int h = client.bottom;

    // Answers null when the control could not be made; the title needs nothing more, the message
    // is tested before its extra settings.
    auto text = [this](UINT id, CRect rect, const CString& title) {
        auto* control = static_cast<MText*>(CreateArea(L"MText", id, rect, title, TRUE, TRUE));
        if (!control)
            return control;
        control->SetFontWidth(kTextSize);
        control->SetAlignment(kCentred);
        control->SetTextColor(Gdiplus::Color(kWhite));
        return control;
    };
    text(kTitleId, CRect(20, 15, w - 20, 40), m_title);
    // For a client area of 380 by 200 at the origin y is 100, so the message spans 70 to 130.
    const int y = (h - client.top) / 2;
    if (MText* message = text(kMessageId, CRect(20, y - 30, w - 20, y + 30), m_message)) {
        message->SetVAlignment(kVCentred);
        message->EnableMultiLine(1);
        message->EnableVCenter(1);
    }

    auto button = [this](UINT id, CRect rect, int textId) {
        auto* control = static_cast<MButton*>(
            CreateControl(L"MButton", id, rect, GetDialogLanguageText(textId, kDialogSection), TRUE, TRUE));
        if (!control)
            return;
        control->SetFrameSize(kButtonFrameSize);
        control->SetFontWidth(kButtonTextSize);
        control->SetImage(L"btn_apply.png", 4);
        control->SetTextColor(Gdiplus::Color(kWhite));
    };
    if (m_type == kTypeOk) {
        button(kOkId, CRect(60, h - 40, w - 60, h - 10), kTextOk);
    } else if (m_type == kTypeOkCancel) {
        const int x = (w - client.left) / 2;
        // With w 380, x is 190: OK spans 70 to 170 and Cancel 210 to 310, which leaves 20 on each
        // side of the middle.
        button(kOkId, CRect(x - 120, h - 40, x - 20, h - 10), kTextOkOfTwo);
        button(kCancelId, CRect(x + 20, h - 40, x + 120, h - 10), kTextCancel);
    }
}

void CUIMessageBox::UISize(CRect) {}

LRESULT CUIMessageBox::OnMessage(UINT ctrlId, UINT code, UINT, LPARAM)
{
    if (code != kCodeClicked)
        return 0;
    if (ctrlId == kOkId) {
        DoOK();
        return 1;
    }
    if (ctrlId == kCancelId) {
        DoCancel();
        return 1;
    }
    return 0;
}

int CUIMessageBox::OnDestroy()
{
    return 0;
}

int ShowMessageBox(HWND parent, const wchar_t* message, const wchar_t* title, int type)
{
    auto* box = new CUIMessageBox();
    box->SetTexts(title, message, type);
    box->LoadBKImage(L"bk_prompt.png");
    box->SetBackMode(BACKMODE_FRAME, kBackValue);
    // Stays -1 when Create fails, since ShowModal is not reached then.
    int result = -1;
    if (box->Create(parent, L"MessageBox", 0x96000000, WS_EX_TOOLWINDOW,
                    CRect(0, 0, CUIMessageBox::kWidth, CUIMessageBox::kHeight))) {
        box->CenterWindow(nullptr);
        result = static_cast<int>(box->ShowModal(SW_SHOW));
    }
    // The box is freed here whether or not its window was made; the result is a plain number and
    // outlives it.
    delete box;
    return result;
}

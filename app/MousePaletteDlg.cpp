/*
 * Runs a modal colour picker in which a wheel and three number edits show the same colour. InitUI
 * makes the controls, hands the starting colour to the wheel and fills the edits from it; UISize
 * then places them. After that, OnMessage passes a pick on the wheel to TakePaletteColor and a
 * finished edit to OnValueEdit, and both end by updating m_colour. The caller reads m_colour once
 * the loop has ended, whichever button ended it.
 */
#include "MousePaletteDlg.h"

#include <cwchar>

#include "CColorButton.h"
#include "CImageButton.h"
#include "CirclePalette.h"
#include "LanguageText.h"
#include "MButton.h"
#include "MEdit.h"
#include "MText.h"

namespace {

constexpr UINT kCloseId = 31;
constexpr UINT kPaletteId = 32;
// Labels, edits and presets take consecutive ids (33 to 35, 36 to 38, 39 to 45), and OnMessage
// gets the array index back by subtracting the first one. A longer group needs the ids after it
// moved.
constexpr UINT kFirstLabelId = 33;
constexpr UINT kFirstEditId = 36;
constexpr UINT kFirstPresetId = 39;
constexpr UINT kOkId = 46;

constexpr UINT kCodeClicked = 2;
constexpr UINT kCodeColorPicked = 27;
constexpr UINT kCodeEditClosed = 29;

constexpr int kTextOk = 803;
constexpr DWORD kTextColour = 0xFEFFFFFF;
constexpr COLORREF kEditBack = 0x141414;
constexpr int kValueDigits = 3;

constexpr const wchar_t* kLabels[] = {L"R:", L"G:", L"B:"};
// COLORREF keeps red in the low byte, so 0x0000FF is red and 0xFF0000 is blue.
constexpr COLORREF kPresetColours[] = {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFF00FF, 0xFFFF00, 0xFFFFFF};

// Leading digits of the text as the C conversion reads them; none gives 0.
int TextValue(const CString& text)
{
    return static_cast<int>(std::wcstol(text.GetString(), nullptr, 10));
}

} // namespace

MousePaletteDlg::MousePaletteDlg()
    : m_colour(0), m_preset(0), m_closeButton(nullptr), m_palette(nullptr), m_okButton(nullptr), m_labels(),
      m_edits(), m_presets()
{
}

MousePaletteDlg::~MousePaletteDlg() = default;

UINT MousePaletteDlg::DoModal(HWND owner)
{
    if (!Create(owner, L"Mouse PaletteDlg", 0x96000000, 0, CRect(0, 0, kWidth, kHeight)))
        return 0;
    CenterWindow(nullptr);
    return ShowModal(SW_SHOW);
}

void MousePaletteDlg::InitUI(CRect client)
{
    // The controls start with empty rectangles; UISize gives them their places at the end. A
    // control that could not be made stays null, and the later code checks for that.
    m_closeButton = static_cast<CImageButton*>(CreateControl(L"CImageButton", kCloseId, CRect(), nullptr, TRUE, TRUE));
    if (m_closeButton)
        m_closeButton->SetImage(L"sysbtn_close.png", 4);
    m_palette = static_cast<CirclePalette*>(CreateControl(L"CirclePalette", kPaletteId, CRect(), nullptr, TRUE, TRUE));
    if (m_palette)
        m_palette->SetImage(L"img_circlepalette.png", 1);
    for (int i = 0; i < 3; ++i) {
        m_labels[i] = static_cast<MText*>(CreateArea(L"MText", kFirstLabelId + i, CRect(), kLabels[i], TRUE, TRUE));
        if (m_labels[i])
            m_labels[i]->SetTextColor(Gdiplus::Color(kTextColour));
    }
    for (int i = 0; i < 3; ++i) {
        MEdit* edit = static_cast<MEdit*>(CreateControl(L"MEdit", kFirstEditId + i, CRect(), nullptr, TRUE, TRUE));
        m_edits[i] = edit;
        if (!edit)
            continue;
        edit->SetImage(L"img_edit.png", 4);
        edit->SetTextColor(Gdiplus::Color(kTextColour));
        edit->SetNumberOnly(1);
        edit->SetLimitText(kValueDigits);
        edit->SetEditBKColor(kEditBack);
    }
    for (int i = 0; i < kPresetCount; ++i) {
        m_presets[i] =
            static_cast<CColorButton*>(CreateControl(L"CColorButton", kFirstPresetId + i, CRect(), nullptr, TRUE, TRUE));
        if (m_presets[i])
            m_presets[i]->SetColor(kPresetColours[i]);
    }
    m_okButton = static_cast<MButton*>(
        CreateControl(L"MButton", kOkId, CRect(), GetLanguageText(kTextOk, kDialogSection), TRUE, TRUE));
    if (m_okButton) {
        m_okButton->SetImage(L"btn_apply.png", 4);
        m_okButton->SetTextColor(Gdiplus::Color(kTextColour));
    }

    // The wheel must get the starting colour before TakePaletteColor reads it back; otherwise the
    // wheel's own initial colour would replace the one set by the caller. Without a wheel,
    // m_colour stays and still fills the edits.
    if (m_palette)
        m_palette->SetSelectColor(m_colour);
    TakePaletteColor();
    UISize(client);
}

void MousePaletteDlg::UISize(CRect client)
{
    // The close button is the first control InitUI makes; while it is missing there is nothing to
    // place.
    if (!GetControl(kCloseId))
        return;
    const int w = client.right;
    const int h = client.bottom;
    auto place = [](MControl* control, const CRect& rect) {
        if (control)
            control->SetRect(rect);
    };
    place(m_closeButton, CRect(w - 40, 15, w - 20, 35));
    place(m_palette, CRect(20, 50, 151, 181));
    for (int i = 0; i < 3; ++i) {
        // The three rows start at 50, 85 and 120.
        const int top = 50 + 35 * i;
        place(m_labels[i], CRect(200, top, 230, top + 30));
        place(m_edits[i], CRect(230, top, 290, top + 30));
    }
    place(m_okButton, CRect(w - 120, h - 50, w - 20, h - 20));
}

LRESULT MousePaletteDlg::OnMessage(UINT ctrlId, UINT code, UINT, LPARAM)
{
    if (ctrlId == kPaletteId) {
        if (code != kCodeColorPicked)
            return 0;
        TakePaletteColor();
        return 1;
    }
    if (ctrlId >= kFirstEditId && ctrlId < kFirstEditId + 3) {
        // Other codes from an edit are answered as handled too, but leave the colour alone, so
        // half-typed values have no effect.
        if (code == kCodeEditClosed)
            OnValueEdit(m_edits[ctrlId - kFirstEditId]);
        return 1;
    }
    if (code != kCodeClicked)
        return 0;
    if (ctrlId == kCloseId) {
        DoCancel();
        return 1;
    }
    if (ctrlId >= kFirstPresetId && ctrlId < kFirstPresetId + kPresetCount) {
        m_preset = static_cast<int>(ctrlId - kFirstPresetId);
        return 1;
    }
    if (ctrlId == kOkId) {
        DoOK();
        return 1;
    }
    return 0;
}

void MousePaletteDlg::TakePaletteColor()
{
    if (m_palette)
        m_colour = m_palette->GetSelectColor();
    const int parts[3] = {GetRValue(m_colour), GetGValue(m_colour), GetBValue(m_colour)};
    for (int i = 0; i < 3; ++i) {
        if (!m_edits[i])
            continue;
        CString text;
        text.Format(L"%d", parts[i]);
        m_edits[i]->SetTitle(text);
    }
}

void MousePaletteDlg::OnValueEdit(MEdit* edit)
{
    if (!edit)
        return;
    const int value = TextValue(edit->GetEditText());
    // 300 becomes 255 and the edit is rewritten. An empty text reads as 0, which is in range, so
    // the edit stays empty while the colour takes 0.
    const int clamped = value < 0 ? 0 : value > 255 ? 255 : value;
    if (clamped != value) {
        CString text;
        text.Format(L"%d", clamped);
        edit->SetTitle(text);
    }
    // Comes after the correction because RebuildColor reads the texts again and keeps their low
    // eight bits: an uncorrected 300 would count as 44.
    RebuildColor();
}

void MousePaletteDlg::RebuildColor()
{
    int parts[3] = {};
    for (int i = 0; i < 3; ++i)
        parts[i] = m_edits[i] ? TextValue(m_edits[i]->GetEditText()) & 0xFF : 0;
    // Red 255, green 128 and blue 0 give 0x0080FF.
    const COLORREF colour = static_cast<COLORREF>(parts[0] | parts[1] << 8 | parts[2] << 16);
    if (m_palette)
        m_palette->SetSelectColor(colour);
    // Keeps the typed colour itself instead of reading it back from the wheel.
    m_colour = colour;
}

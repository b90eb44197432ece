// The DPI and pointer page: its controls and places, the loader that fills
// it from the current profile's settings, the handlers of the report rate,
// the anti-shake time and the DPI stages (each stores its value and queues a
// job), and the three command builders that the worker runs.
//
// A stage's value can also be typed: a click on the selected stage opens an
// editor over its value; the typed DPI is taken to the nearest DPI of the
// table when the editor closes.

#include "KeyboardDlg.h"

#include <cwchar>
#include <cwctype>

#include "CArea.h"
#include "CCheckButton.h"
#include "CDPIEditWnd.h"
#include "CRadioButton.h"
#include "DPIControl.h"
#include "DeviceDataDB.h"
#include "DeviceFrames.h"
#include "HidDeviceManager.h"
#include "LanguageText.h"
#include "MSlider.h"
#include "MTabLayout.h"
#include "MText.h"
#include "MousePaletteDlg.h"

// The slider's position is an index into this table: position 5 means 800 and position 18 means
// 26000. The values must stay in ascending order, because the first and last entries are the
// limits in SendDpiStage and the tie rule in OnDpiStageEdited gives the lower DPI only while
// smaller values come first.
const int KeyboardDlg::kDpiValues[kDpiValueCount] = {50,   100,  250,  400,  600,  800,   1000,  1200,  1600, 2400,
                                                      3200, 4000, 5000, 6000, 7000, 8000, 10000, 20000, 26000};

namespace {

// Codes handed to OnDpiSliderChanged: a move updates the stage, a click queues the send.
constexpr UINT kCodeClicked = 2;
constexpr UINT kCodeMoved = 8;
// These come as the lParam of a stage click and tell which part of the tile was hit.
constexpr LPARAM kFromColorButton = 2;
constexpr LPARAM kFromBody = 3;

constexpr UINT kFirstReportRateId = 525;
// DpiStage subtracts kFirstDpiStageId from an id up to this one to index m_dpiStages, so the two
// constants must span no more than kDpiStageCount ids.
constexpr UINT kLastDpiStageId = 550;
// Stages 1 to 6 are placed; stage 7 is built but never shown.
constexpr int kShownDpiStages = 6;

constexpr int kTextReportRate = 802;
constexpr int kTextCurrentDpi = 806;
constexpr int kTextAntiShake = 89;

constexpr DWORD kWhite = 0xFFFFFFFF;
constexpr DWORD kFeWhite = 0xFEFFFFFF;
constexpr int kPanelAlpha = 20;
constexpr DWORD kPanelColour = 0x373737;

constexpr wchar_t kRadioGroup[] = L"IDC_MOUSEDPI_STC_REPORTRATE";
constexpr wchar_t kReportRateKey[] = L"report_rate";
constexpr wchar_t kAntiShakeKey[] = L"antishake_time";
constexpr wchar_t kDpiIndexKey[] = L"dpi_index";
// The number in these keys counts from 0, while the captions count from 1: the tile "DPI 3" is
// stored under dpi_group2_value and dpi_group2_rgb.
constexpr wchar_t kDpiValueFormat[] = L"dpi_group%d_value";
constexpr wchar_t kDpiColourFormat[] = L"dpi_group%d_rgb";
// The caption has three blanks after loading, two after a change.
constexpr wchar_t kLoadedGap[] = L"   ";
constexpr wchar_t kChangedGap[] = L"  ";

// What the device takes.
constexpr int kLastReportRate = 3;
// These limits serve both as the slider's range and as the check in SendAntiShake, so a position
// the slider can reach is one that gets sent.
constexpr int kFirstAntiShake = 1;
constexpr int kLastAntiShake = 64;
constexpr int kMaxColour = 0xFFFFFF;

struct StageLook
{
    const wchar_t* caption;
    DWORD colour;
};

// Captions and starting colours by stage index. A colour shown here is replaced when LoadDpiPage
// finds a stored one. The byte order is that of COLORREF, as with the palette's result, so
// 0x0000FF is red.
constexpr StageLook kStageLooks[KeyboardDef::kDpiStageCount] = {
    {L"DPI 1", 0x0000FF}, {L"DPI 2", 0x0080FF}, {L"DPI 3", 0xFF0000}, {L"DPI 4", 0x00FF00},
    {L"DPI 5", 0xFF00FF}, {L"DPI 6", 0x00FFFF}, {L"DPI 7", 0xFF00FF},
};

// The index of a title is the number stored under report_rate, so the order must not change
// without the stored values.
constexpr const wchar_t* kReportRateTitles[KeyboardDef::kReportRateCount] = {
    L"1000Hz/1000Hz", L"4000Hz/2000Hz", L"8000Hz/4000Hz", L"1000Hz"};

CString StageKey(const wchar_t* format, int stage)
{
    CString key;
    key.Format(format, stage);
    return key;
}

// A control that could not be created is null and is passed over, so SizeDpiPage needs no checks
// of its own.
void Place(MControl* control, const CRect& rect)
{
    if (control)
        control->SetRect(rect);
}

} // namespace

// Only an exact match counts: 1200 gives 7, 1300 gives -1. Callers leave the slider where it is on
// -1.
int KeyboardDlg::FindDpiPosition(int dpi)
{
    for (int i = 0; i < kDpiValueCount; ++i) {
        if (kDpiValues[i] == dpi)
            return i;
    }
    return -1;
}

// Creates the controls with empty rectangles; they get their places in SizeDpiPage and their
// stored values in LoadDpiPage. The helpers pass a null on when creation fails, so the members may
// be null and later code has to test them.
void KeyboardDlg::BuildDpiPage()
{
    MTabLayout* page = m_dpiLayout;
    if (!page)
        return;
    // The cast is not checked at run time, so the class name given to CreateArea must name the
    // type cast to. The same holds for the other helpers below.
    auto text = [page](UINT id, const wchar_t* title, DWORD colour) {
        auto* control = static_cast<MText*>(page->CreateArea(L"MText", id, CRect(), title, TRUE, TRUE));
        if (control)
            control->SetTextColor(Gdiplus::Color(colour));
        return control;
    };
    auto panel = [page](UINT id) {
        auto* control = static_cast<CArea*>(page->CreateArea(L"CArea", id, CRect(), nullptr, TRUE, TRUE));
        if (control)
            control->SetTransparent(kPanelAlpha, kPanelAlpha, kPanelColour);
        return control;
    };
    auto slider = [page](UINT id, DWORD colour, int minimum, int maximum, bool valueText) {
        auto* control = static_cast<MSlider*>(page->CreateControl(L"MSlider", id, CRect(), nullptr, TRUE, TRUE));
        if (!control)
            return control;
        control->SetTextColor(Gdiplus::Color(colour));
        control->SetImage(L"img_slider_back.png", 1);
        control->SetThumbImage(L"img_thumb.png");
        control->SetMinProgress(minimum);
        control->SetMaxProgress(maximum);
        control->SetShowText(valueText ? 1 : 0);
        return control;
    };
    auto check = [page](UINT id, const wchar_t* title) {
        auto* control = static_cast<CCheckButton*>(page->CreateControl(L"CCheckButton", id, CRect(), title, TRUE, TRUE));
        if (control)
            control->SetImage(L"btn_checkbox.png", 8);
        return control;
    };
    auto language = [](int id) { return GetLanguageText(id, kDialogSection); };

    m_reportRatePanel = panel(523);
    m_reportRateTitle = text(524, language(kTextReportRate), kWhite);
    for (int i = 0; i < kReportRateCount; ++i) {
        // Ids run on from kFirstReportRateId in the order of the titles; OnReportRateSelected gets
        // the stored number back by subtracting that base.
        auto* radio = static_cast<CRadioButton*>(
            page->CreateControl(L"CRadioButton", kFirstReportRateId + i, CRect(), kReportRateTitles[i], TRUE, TRUE));
        m_reportRateButtons[i] = radio;
        if (!radio)
            continue;
        radio->SetImage(L"btn_radiobox.png", 8);
        radio->SetGroupName(kRadioGroup);
        radio->SetTextColor(Gdiplus::Color(kWhite));
    }
    // The second choice stands checked until the device's setting is loaded.
    for (int i : {0, 1}) {
        if (m_reportRateButtons[i])
            m_reportRateButtons[i]->SetCheck(1);
    }

    m_dpiPanel = panel(542);
    CString caption;
    caption.Format(L"%s   1200", language(kTextCurrentDpi).GetString());
    m_dpiCaption = text(543, caption, kWhite);
    for (int i = 0; i < kDpiStageCount; ++i) {
        auto* stage = static_cast<DPIControl*>(
            page->CreateControl(L"DPIControl", kFirstDpiStageId + i, CRect(), kStageLooks[i].caption, TRUE, TRUE));
        m_dpiStages[i] = stage;
        if (!stage)
            continue;
        // The factory makes a tile without its caption.
        stage->SetTitle(kStageLooks[i].caption);
        stage->SetImage(L"img_edit.png", 4);
        stage->SetTextColor(Gdiplus::Color(kWhite));
        stage->SetColor(kStageLooks[i].colour);
    }
    // The range is that of the table's positions, 0 to 18, not of DPI values. The steps are
    // therefore uneven in DPI: one step is 50 at the lower end and 6000 at the upper.
    m_dpiSlider = slider(551, kWhite, 0, kDpiValueCount - 1, false);
    if (m_dpiSlider)
        m_dpiSlider->SetProgress(5);
    m_dpiMinText = text(552, L"50", kWhite);
    m_dpiMaxText = text(543, L"26000", kWhite);
    m_antiShakeTitle = text(540, language(kTextAntiShake), kWhite);
    m_antiShakeSlider = slider(541, kWhite, kFirstAntiShake, kLastAntiShake, true);
    if (m_antiShakeSlider)
        m_antiShakeSlider->SetProgress(32);

    m_pointerSpeedTitle = text(529, language(807), kFeWhite);
    m_pointerSpeedSlider = slider(530, kFeWhite, 0, 19, false);
    m_pointerSpeedText = text(531, L"", kFeWhite);
    m_enhancePrecision = check(532, language(808));
    m_wheelLinesTitle = text(533, language(809), kFeWhite);
    m_wheelLinesSlider = slider(534, kFeWhite, 0, 11, false);
    if (m_wheelLinesSlider)
        m_wheelLinesSlider->SetProgress(3);
    m_wheelLinesText = text(535, L"3", kFeWhite);
    m_wheelPageScroll = check(536, language(810));
    if (m_wheelPageScroll)
        m_wheelPageScroll->SetCheck(1);
    m_doubleClickTitle = text(537, language(811), kFeWhite);
    m_doubleClickSlider = slider(538, kFeWhite, 200, 900, false);
    m_doubleClickText = text(539, L"550", kFeWhite);

    // Called last, when the pointer controls above have been created.
    ShowPointerSettings();
}

// The report rate group hangs from the top edge and the other controls of the left column from the
// bottom edge. The third choice ends at 258 and the pointer speed title starts at h - 400, so they
// stay apart only while the client is at least 658 high.
void KeyboardDlg::SizeDpiPage(CRect client)
{
    const int w = client.right;
    const int h = client.bottom;
    Place(m_reportRatePanel, CRect(60, 60, 330, h - 1));
    Place(m_reportRateTitle, CRect(80, 120, 280, 150));
    // Three choices one under the other; the fourth is not offered.
    for (int i = 0; i < 3; ++i)
        Place(m_reportRateButtons[i], CRect(80, 150 + 36 * i, 280, 186 + 36 * i));
    Place(m_dpiPanel, CRect(350, h - 270, w - 1, h - 1));
    Place(m_dpiCaption, CRect(380, h - 260, 580, h - 230));
    // Stages 1 to 6 in two touching rows of three, 160 x 60, 20 apart.
    for (int i = 0; i < kShownDpiStages; ++i) {
        // For index 4, the tile "DPI 5", the column is 1 and the row is 1: left is 420 + 180 = 600
        // and top is h - 220 + 60 = h - 160.
        const int left = 420 + 180 * (i % 3);
        const int top = h - 220 + 60 * (i / 3);
        Place(m_dpiStages[i], CRect(left, top, left + 160, top + 60));
    }
    Place(m_dpiSlider, CRect(460, h - 80, 880, h - 50));
    Place(m_dpiMinText, CRect(420, h - 80, 460, h - 50));
    Place(m_dpiMaxText, CRect(880, h - 80, 940, h - 50));
    Place(m_pointerSpeedTitle, CRect(80, h - 400, 280, h - 370));
    Place(m_pointerSpeedSlider, CRect(80, h - 370, 280, h - 340));
    Place(m_pointerSpeedText, CRect(280, h - 370, 310, h - 340));
    Place(m_enhancePrecision, CRect(80, h - 335, 334, h - 305));
    Place(m_wheelLinesTitle, CRect(80, h - 280, 280, h - 250));
    Place(m_wheelLinesSlider, CRect(80, h - 250, 280, h - 220));
    Place(m_wheelLinesText, CRect(280, h - 250, 310, h - 220));
    Place(m_wheelPageScroll, CRect(80, h - 215, 280, h - 185));
    Place(m_doubleClickTitle, CRect(80, h - 160, 280, h - 130));
    Place(m_doubleClickSlider, CRect(80, h - 130, 280, h - 100));
    Place(m_doubleClickText, CRect(280, h - 130, 315, h - 100));
}

// ---- settings ----

bool KeyboardDlg::ReadSetting(const wchar_t* key, int minimum, int maximum, int& value)
{
    CString text;
    if (!GetDeviceDataDB()->GetConfigValueOrDefault(m_profileId, key, text))
        return false;
    // Decimal text, its leading digits read; anything else is no value.
    const wchar_t* digits = text.GetString();
    // This test also refuses a sign or a leading blank, which wcstol would accept. Text such as
    // "800x" passes and reads as 800.
    if (!std::iswdigit(static_cast<wint_t>(digits[0])))
        return false;
    const long number = std::wcstol(digits, nullptr, 10);
    if (number < minimum || number > maximum)
        return false;
    value = static_cast<int>(number);
    return true;
}

// Writes the plain decimal form that ReadSetting parses, under the same m_profileId.
void KeyboardDlg::StoreSetting(const wchar_t* key, int value)
{
    CString text;
    text.Format(L"%d", value);
    GetDeviceDataDB()->SetConfigValue(m_profileId, key, text);
}

// Returns null for an id outside the stages as well as for a stage that was not created. A
// negative m_selectedDpiButton cast to UINT becomes a huge number and is refused by the upper
// limit.
DPIControl* KeyboardDlg::DpiStage(UINT id) const
{
    if (id < kFirstDpiStageId || id > kLastDpiStageId)
        return nullptr;
    return m_dpiStages[id - kFirstDpiStageId];
}

void KeyboardDlg::SetDpiCaption(int dpi, const wchar_t* gap)
{
    if (!m_dpiCaption)
        return;
    CString caption;
    caption.Format(L"%s%s%d", GetLanguageText(kTextCurrentDpi, kDialogSection).GetString(), gap, dpi);
    m_dpiCaption->SetTitle(caption);
}

void KeyboardDlg::RefreshDpiCaption()
{
    // Only the six shown stages name themselves; any other keeps the title.
    if (m_selectedDpiButton < static_cast<int>(kFirstDpiStageId) ||
        m_selectedDpiButton >= static_cast<int>(kFirstDpiStageId) + kShownDpiStages)
        return;
    if (DPIControl* stage = DpiStage(static_cast<UINT>(m_selectedDpiButton)))
        SetDpiCaption(stage->GetDPIValue(), kLoadedGap);
}

// ---- the loader ----

void KeyboardDlg::LoadDpiPage()
{
    int rate = -1;
    // The limit 2 matches the three choices that SizeDpiPage places.
    if (ReadSetting(kReportRateKey, 0, 2, rate) && m_reportRateButtons[rate])
        m_reportRateButtons[rate]->SetCheck(1);

    int antiShake = 0;
    if (ReadSetting(kAntiShakeKey, 0, INT_MAX, antiShake) && m_antiShakeSlider)
        m_antiShakeSlider->SetProgress(antiShake);

    // The values must be in the tiles before the selected index is handled below, because the
    // caption and the slider are set from what that tile returns.
    for (int i = 0; i < kDpiStageCount; ++i) {
        DPIControl* stage = m_dpiStages[i];
        int value = 0;
        if (stage && ReadSetting(StageKey(kDpiValueFormat, i), 0, INT_MAX, value))
            stage->SetDPIValue(value);
    }
    for (int i = 0; i < kDpiStageCount; ++i) {
        DPIControl* stage = m_dpiStages[i];
        int colour = 0;
        if (stage && ReadSetting(StageKey(kDpiColourFormat, i), 0, kMaxColour, colour))
            stage->SetColor(static_cast<DWORD>(colour));
    }

    int index = -1;
    // Without a usable index no stage is marked, and the caption and slider stay unchanged.
    if (!ReadSetting(kDpiIndexKey, 0, kDpiStageCount - 1, index) || !m_dpiStages[index])
        return;
    DPIControl* stage = m_dpiStages[index];
    stage->SetCheckState(1);
    const int dpi = stage->GetDPIValue();
    SetDpiCaption(dpi, kLoadedGap);
    const int position = FindDpiPosition(dpi);
    // A DPI that is not in the table has no slider position; the caption and the check mark are
    // already set, but the slider and m_selectedDpiButton keep what they had.
    if (position < 0)
        return;
    if (m_dpiSlider)
        m_dpiSlider->SetProgress(position);
    m_selectedDpiButton = static_cast<int>(kFirstDpiStageId) + index;
}

// ---- handlers ----

LRESULT KeyboardDlg::OnReportRateSelected(UINT id)
{
    StoreSetting(kReportRateKey, static_cast<int>(id - kFirstReportRateId));
    QueueJob(kJobSendReportRate);
    return 1;
}

// Stores first and queues second, for the same reason as the report rate. If the slider does not
// exist, the job sends the value stored earlier.
LRESULT KeyboardDlg::OnAntiShakeChanged()
{
    if (m_antiShakeSlider)
        StoreSetting(kAntiShakeKey, m_antiShakeSlider->GetProgress());
    QueueJob(kJobSendAntiShake);
    return 1;
}

// Makes a stage the current one in the member, slider, caption and settings, then queues its send.
// The id must belong to an existing stage, since the pointer is used unchecked; both callers in
// this file have tested it.
void KeyboardDlg::SelectDpiStage(UINT id)
{
    DPIControl* stage = DpiStage(id);
    m_selectedDpiButton = static_cast<int>(id);
    const int dpi = stage->GetDPIValue();
    const int position = FindDpiPosition(dpi);
    if (position >= 0 && m_dpiSlider)
        m_dpiSlider->SetProgress(position);
    SetDpiCaption(dpi, kChangedGap);
    // SendDpiStage finds the stage through this index, so it has to be stored before the job is
    // queued.
    StoreSetting(kDpiIndexKey, static_cast<int>(id - kFirstDpiStageId));
    QueueJob(kJobSendDpiStage);
}

// Three outcomes: the colour button opens the palette, a click on the body of the stage already
// selected opens the editor, and other clicks select the stage.
LRESULT KeyboardDlg::OnDpiStageClicked(UINT id, UINT, LPARAM lParam)
{
    DPIControl* stage = DpiStage(id);
    if (!stage)
        return 1;
    if (lParam != kFromColorButton) {
        // A click on the stage that is selected already types its value.
        if (lParam == kFromBody && m_selectedDpiButton == static_cast<int>(id) && stage->GetCheckState() == 1) {
            OpenDpiEditor(stage);
            return 1;
        }
        SelectDpiStage(id);
        return 1;
    }

    m_selectedDpiButton = static_cast<int>(id);
    MousePaletteDlg palette;
    // The palette starts from the stage's present colour.
    palette.SetColor(stage->GetColor());
    // Only OK applies the colour; closing the dialog keeps the stage's.
    const UINT result = palette.DoModal(m_hWnd);
    const COLORREF colour = palette.GetColor();
    // A colour of 0, which is black, counts as no choice, so a stage cannot be given black here.
    if (result != 1 || colour == 0)
        return 1;
    stage->SetCheckState(1);
    stage->SetColor(colour);
    // The colour is stored before SelectDpiStage, because that queues the job which reads it back
    // together with the DPI and the index.
    StoreSetting(StageKey(kDpiColourFormat, static_cast<int>(id - kFirstDpiStageId)), static_cast<int>(colour));
    SelectDpiStage(id);
    return 1;
}

// A move changes the caption, the tile and the stored value but sends nothing; the click code
// queues the send. Dragging over several positions therefore does not queue a job for each one.
LRESULT KeyboardDlg::OnDpiSliderChanged(UINT code)
{
    if (code == kCodeClicked) {
        QueueJob(kJobSendDpiStage);
        return 1;
    }
    if (code != kCodeMoved || !m_dpiSlider)
        return 1;
    const int position = m_dpiSlider->GetProgress();
    // Keeps the index inside the table.
    if (position < 0 || position >= kDpiValueCount)
        return 1;
    const int dpi = kDpiValues[position];
    SetDpiCaption(dpi, kChangedGap);
    // When no stage is selected the lookup gives null and just the caption changes. Otherwise
    // position 9, for example, stores 2400 under the selected stage's key.
    if (DPIControl* stage = DpiStage(static_cast<UINT>(m_selectedDpiButton))) {
        StoreSetting(StageKey(kDpiValueFormat, m_selectedDpiButton - static_cast<int>(kFirstDpiStageId)), dpi);
        stage->SetDPIValue(dpi);
    }
    return 1;
}

// Puts a new editor on the tile, which keeps the pointer for OnDpiStageEdited to find.
void KeyboardDlg::OpenDpiEditor(DPIControl* tile)
{
    // A closed editor stays hidden on its tile until the next one.
    if (CDPIEditWnd* old = tile->GetEditWindow())
        old->DestroyWindow();
    auto* editor = new CDPIEditWnd;
    // After a failed Init the editor is ended in one of two ways: through DestroyWindow if its
    // window was made, or by a plain delete if there is no window. Doing both would risk freeing
    // the object twice.
    if (!editor->Init(tile)) {
        if (editor->GetSafeHwnd())
            editor->DestroyWindow();
        else
            delete editor;
        return;
    }
    tile->SetEditWindow(editor);
}

LRESULT KeyboardDlg::OnDpiStageTyping(UINT id)
{
    // The tile takes the editor's number as its value and repaints with it.
    if (DPIControl* stage = DpiStage(id))
        stage->GetDPIValue();
    return 1;
}

// Takes over the typed value: hides the editor, rounds to the table, and stores and sends only
// when the result differs from the stored value.
LRESULT KeyboardDlg::OnDpiStageEdited(UINT id)
{
    DPIControl* stage = DpiStage(id);
    CDPIEditWnd* editor = stage ? stage->GetEditWindow() : nullptr;
    // Hiding the editor below makes a repeated notice for the same edit end here.
    if (!editor || !::IsWindowVisible(editor->GetSafeHwnd()))
        return 1;
    CString typed;
    editor->GetWindowTextW(typed);
    // Hidden first, so that the values set below do not go into it.
    editor->ShowWindow(SW_HIDE);

    const int stageIndex = static_cast<int>(id - kFirstDpiStageId);
    int stored = 0;
    // The comparison uses the setting and not the tile, because the tile may already have taken
    // the typed number in OnDpiStageTyping.
    const bool known = ReadSetting(StageKey(kDpiValueFormat, stageIndex), 0, INT_MAX, stored);
    if (typed.IsEmpty()) {
        // Nothing typed: the stage keeps its value.
        if (known)
            stage->SetDPIValue(stored);
        return 1;
    }
    // The nearest DPI of the table, the lower one of two as near.
    const long wanted = std::wcstol(typed.GetString(), nullptr, 10);
    int dpi = kDpiValues[0];
    for (int value : kDpiValues) {
        if (std::labs(value - wanted) < std::labs(dpi - wanted))
            dpi = value;
    }
    // Set even if nothing needs storing, so that a typed 810 turns back into 800 on the tile.
    stage->SetDPIValue(dpi);
    if (known && stored == dpi)
        return 1;
    StoreSetting(StageKey(kDpiValueFormat, stageIndex), dpi);
    SelectDpiStage(id);
    return 1;
}

// ---- the command builders (worker) ----

void KeyboardDlg::SendReportRate()
{
    int rate = 0;
    if (!ReadSetting(kReportRateKey, 0, kLastReportRate, rate))
        return;
    DeviceFrame frame = MakeReportRateFrame(rate);
    SendDeviceFrame(*GetHidDeviceManager(), frame, m_deviceIndex);
}

// The lower limit is 1 here, while LoadDpiPage also accepts 0: a stored 0 reaches the slider but
// is not sent.
void KeyboardDlg::SendAntiShake()
{
    int value = 0;
    if (!ReadSetting(kAntiShakeKey, kFirstAntiShake, kLastAntiShake, value))
        return;
    DeviceFrame frame = MakeAntiShakeFrame(value);
    SendDeviceFrame(*GetHidDeviceManager(), frame, m_deviceIndex);
}

// Sends one stage, the one named by dpi_index, with its DPI and colour together. If one of the
// three is missing or out of range, nothing goes out.
void KeyboardDlg::SendDpiStage()
{
    // The index must be read first, since the other two keys are built from it; || runs left to
    // right and stops at the first failure. The DPI needs to lie between 50 and 26000 but is not
    // compared with the table's entries.
    int index = 0, dpi = 0, colour = 0;
    if (!ReadSetting(kDpiIndexKey, 0, kDpiStageCount - 1, index) ||
        !ReadSetting(StageKey(kDpiValueFormat, index), kDpiValues[0], kDpiValues[kDpiValueCount - 1], dpi) ||
        !ReadSetting(StageKey(kDpiColourFormat, index), 0, kMaxColour, colour))
        return;
    DeviceFrame frame = MakeDpiStageFrame(index, dpi, static_cast<unsigned int>(colour));
    SendDeviceFrame(*GetHidDeviceManager(), frame, m_deviceIndex);
}

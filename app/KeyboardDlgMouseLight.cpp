// The mouse lighting page: the light-mode list, the zone picture, brightness,
// speed and direction, the mode colour (wheel, red/green/blue edits, presets),
// the six area colours of mode 6 and the music controls; the handlers that
// store each change in the profile's light row (or, for the area colours, in
// the settings) and job 15, which sends the mode to the mouse.
//
// No tab item shows the page, but the device jobs load it: its list, rows and
// m_lightFlags drive the worker's streaming.

#include "KeyboardDlg.h"

#include <algorithm>

#include "CArea.h"
#include "CColorButton.h"
#include "CRadioButton.h"
#include "CirclePalette.h"
#include "DListBox.h"
#include "DeviceDataDB.h"
#include "DeviceFrames.h"
#include "HidDeviceManager.h"
#include "LanguageText.h"
#include "MComboBox.h"
#include "MEdit.h"
#include "MSlider.h"
#include "MTabLayout.h"
#include "MText.h"
#include "MouseLight.h"

namespace {

constexpr DWORD kWhite = 0xFFFFFFFF;
// The same white with alpha 254 instead of 255; only the music level label and slider take it.
constexpr DWORD kFeWhite = 0xFEFFFFFF;

// Mode 6 carries the six area colours.
constexpr int kAreaMode = 6;
constexpr int kAreaCount = 6;
// The area buttons have the ids 586 to 591, one per area without gaps. ApplyAreaPaletteEdits
// subtracts this base to get the area number, so the ids must stay consecutive.
constexpr UINT kFirstAreaButton = 586;
// The presets run from 572 to 579, and the click handler stores the distance from this base as the
// colour index.
constexpr UINT kFirstColourButton = 572;
// Types above this leave the streaming modes out of the list; from
// 700 on the mode goes out as SetLightModeEx (MakeMouseLightModeFrame).
constexpr int kLastStreamingListType = 700;

// Red sits in the low byte, as ReadRgbEdits packs it, so 0x0000FF is red and 0xFF0000 blue. The
// entries only paint the buttons: a click stores the button's index, not its colour.
constexpr DWORD kPresetColours[] = {0x0000FF, 0xFF0000, 0x00FF00, 0xFFFF00, 0x00FFFF, 0xFF00FF, 0xFFFFFF, 0xFFFF00};
// Each pair is a language text id and the value attached to that entry of the combo box.
constexpr int kMusicEffects[][2] = {{926, 13}, {928, 17}, {929, 19}};
constexpr wchar_t kSliderBack[] = L"img_slider_back.png";
constexpr wchar_t kSliderThumb[] = L"img_thumb.png";
constexpr wchar_t kEditImage[] = L"img_edit.png";
constexpr wchar_t kPaletteImage[] = L"img_circlepalette.png";
constexpr wchar_t kModeColourGroup[] = L"MOUSELIGHT_BTN_8MODE";
constexpr wchar_t kAreaGroup[] = L"IDC_MOUSELIGHT_STC_4AREA";
constexpr wchar_t kDirectionGroup[] = L"IDC_LIGHT_STC_DIRECTION";

// The text says lightmode5 although kAreaMode is 6. Area colours already saved are found by
// exactly this text, so a changed format would lose them. Writing, showing and sending the colours
// all go through this function, which keeps them on the same keys.
CString AreaKey(int area)
{
    CString key;
    key.Format(L"lightmode5_area%d_rgb", area);
    return key;
}

// Null is accepted because a control can be missing when its creation failed or the page was never
// built.
void Show(MControl* control, bool visible)
{
    if (control)
        control->SetVisible(visible ? TRUE : FALSE);
}

// Takes the array by reference so that its length comes from the type; a plain pointer to controls
// does not compile here.
template <size_t N, class T>
void ShowAll(T* (&controls)[N], bool visible)
{
    for (T* control : controls)
        Show(control, visible);
}

void Place(MControl* control, const CRect& rect)
{
    if (control)
        control->SetRect(rect);
}

// A stored colour as the device takes it: red, green, blue.
void PutColour(unsigned char* at, int colour)
{
    WriteFrameColour(at, static_cast<unsigned int>(colour));
}

} // namespace

// Creates the controls with empty rectangles; SizeMouseLightPage places them and
// ShowMouseLightMode decides which are visible and fills in the stored values. Without a layout
// nothing is created, which is why the other methods test the control pointers before use.
void KeyboardDlg::BuildMouseLightPage()
{
    MTabLayout* page = m_mouseLightLayout;
    if (!page)
        return;
    // The dark panels of the window's pages.
    auto area = [this, page](UINT id) {
        // The class name picks the object that is created, and static_cast does not check it at
        // run time. Name and cast have to be changed together, here and in the helpers below.
        auto* control = static_cast<CArea*>(page->CreateArea(L"CArea", id, CRect(), nullptr, TRUE, TRUE));
        if (control)
            control->SetTransparent(m_panelAlpha, m_panelAlpha, static_cast<DWORD>(m_panelColor));
        return control;
    };
    auto text = [page](UINT id, const CString& title, DWORD colour = kWhite) {
        auto* control = static_cast<MText*>(page->CreateArea(L"MText", id, CRect(), title, TRUE, TRUE));
        if (control)
            control->SetTextColor(Gdiplus::Color(colour));
        return control;
    };
    // Looks the title up by its language text id, whereas text takes the title as it stands, as
    // for R:, G: and B:.
    auto label = [&text](UINT id, int textId, DWORD colour = kWhite) {
        return text(id, GetLanguageText(textId, kDialogSection), colour);
    };
    auto slider = [page](UINT id, int maximum, int position, DWORD colour = kWhite) {
        auto* control = static_cast<MSlider*>(page->CreateControl(L"MSlider", id, CRect(), nullptr, TRUE, TRUE));
        if (control) {
            control->SetImage(kSliderBack, 1);
            control->SetThumbImage(kSliderThumb);
            control->SetShowText(1);
            control->SetTextColor(Gdiplus::Color(colour));
            control->SetMinProgress(0);
            control->SetMaxProgress(maximum);
            control->SetProgress(position);
        }
        return control;
    };
    auto edit = [page](UINT id) {
        auto* control = static_cast<MEdit*>(page->CreateControl(L"MEdit", id, CRect(), L"", TRUE, TRUE));
        if (control) {
            control->SetImage(kEditImage, 4);
            control->SetTextColor(Gdiplus::Color(kWhite));
            control->SetNumberOnly(1);
            // Three digits still allow values up to 999; OnRgbEdited brings them down to 255 when
            // the edit closes.
            control->SetLimitText(3);
            control->SetEditBKColor(0x141414);
        }
        return control;
    };
    auto colourButton = [page](UINT id, DWORD colour, const wchar_t* group) {
        auto* control =
            static_cast<CColorButton*>(page->CreateControl(L"CColorButton", id, CRect(), nullptr, TRUE, TRUE));
        if (control) {
            control->SetColor(colour);
            control->SetGroupName(group);
        }
        return control;
    };
    auto palette = [page](UINT id) {
        auto* control =
            static_cast<CirclePalette*>(page->CreateControl(L"CirclePalette", id, CRect(), nullptr, TRUE, TRUE));
        if (control)
            control->SetImage(kPaletteImage, 1);
        return control;
    };

    m_lightModePanel = area(554);
    m_mouseLightModes = static_cast<DListBox*>(page->CreateControl(L"DListBox", 555, CRect(), nullptr, TRUE, TRUE));
    if (m_mouseLightModes)
        m_mouseLightModes->SetImage(L"icon\\icon_circle.png", 2);
    m_mouseLightZones = static_cast<MouseLight*>(page->CreateControl(L"MouseLight", 556, CRect(), nullptr, TRUE, TRUE));
    if (m_mouseLightZones) {
        // One zone per colour of the light stream.
        for (int zone = 0; zone < kLightStreamColours; ++zone)
            m_mouseLightZones->AddItem(zone, CRect());
    }
    m_lightSettingsPanel = area(557);
    m_mouseBrightnessText = label(558, 82);
    // Brightness has the four steps 0 to 3, and the slider position is stored in the row and sent
    // unchanged.
    m_mouseBrightness = slider(559, 3, 3);
    m_mouseSpeedText = label(560, 83);
    // Given 4, which the slider limits to its maximum.
    m_mouseSpeed = slider(561, 2, 4);
    m_mouseDirectionText = label(562, 85);
    const wchar_t* directionImages[] = {L"btn_direction_left.png", L"btn_direction_right.png"};
    for (int i = 0; i < 2; ++i) {
        // The position in the array is the stored direction: 0 for the left button, id 563, and 1
        // for the right one, id 564.
        auto* radio = static_cast<CRadioButton*>(
            page->CreateControl(L"CRadioButton", 563 + i, CRect(), nullptr, TRUE, TRUE));
        if (radio) {
            radio->SetImage(directionImages[i], 8);
            radio->SetTextColor(Gdiplus::Color(kWhite));
            // The code only sets a check and does not clear one itself, so it depends on the
            // shared group name to release the other button.
            radio->SetGroupName(kDirectionGroup);
        }
        m_mouseDirection[i] = radio;
    }
    if (m_mouseDirection[0])
        m_mouseDirection[0]->SetCheck(1);
    m_modePalette = palette(565);
    const wchar_t* rgb[] = {L"R:", L"G:", L"B:"};
    for (int i = 0; i < 3; ++i)
        m_modeRgbTexts[i] = text(566 + i, rgb[i]);
    for (int i = 0; i < 3; ++i)
        m_modeRgbEdits[i] = edit(569 + i);
    for (int i = 0; i < 8; ++i)
        m_modeColourButtons[i] = colourButton(kFirstColourButton + i, kPresetColours[i], kModeColourGroup);
    // The eighth preset shows a picture; its index 7 is stored like the others.
    if (m_modeColourButtons[7])
        m_modeColourButtons[7]->SetImage(L"btn_colorful.png", 4);
    for (int i = 0; i < kAreaCount; ++i)
        m_areaTexts[i] = label(580 + i, 850 + i);
    // This is only a starting colour; ShowMouseLightMode replaces it where the settings hold one
    // for the area.
    for (int i = 0; i < kAreaCount; ++i)
        m_areaButtons[i] = colourButton(kFirstAreaButton + i, 0xFFFF00, kAreaGroup);
    m_areaPalette = palette(592);
    for (int i = 0; i < 3; ++i)
        m_areaRgbTexts[i] = text(593 + i, rgb[i]);
    for (int i = 0; i < 3; ++i)
        m_areaRgbEdits[i] = edit(596 + i);
    m_musicEffectText = label(599, 920);
    m_musicEffect = static_cast<MComboBox*>(page->CreateControl(L"MComboBox", 600, CRect(), nullptr, TRUE, TRUE));
    if (m_musicEffect) {
        m_musicEffect->SetImage(L"img_combobox.png", 4);
        m_musicEffect->SetTextColor(Gdiplus::Color(kWhite));
        for (const auto& effect : kMusicEffects)
            m_musicEffect->AddItem(GetLanguageText(effect[0], kDialogSection), effect[1], nullptr,
                                   Gdiplus::Color(kWhite));
        m_musicEffect->SetCurSel(0);
    }
    m_musicLevelText = label(601, 921, kFeWhite);
    m_musicLevel = slider(602, 600, 200, kFeWhite);
}

// Columns are fixed and, apart from the top panels, rows are measured from the lower edge, so only
// the client's bottom matters. Some groups share space: the brightness and music effect labels
// have the same rectangle, as do the speed and music level sliders, and the presets lie across the
// mode palette. Which of them appear depends on the flags that ShowMouseLightMode reads.
void KeyboardDlg::SizeMouseLightPage(CRect client)
{
    const int h = client.bottom;
    Place(m_lightModePanel, CRect(60, 60, 330, h - 1));
    Place(m_mouseLightModes, CRect(60, 60, 330, h - 1));
    Place(m_mouseLightZones, CRect(600, 50, 900, 450));
    Place(m_mouseBrightnessText, CRect(400, h - 250, 560, h - 220));
    Place(m_mouseBrightness, CRect(402, h - 220, 638, h - 170));
    Place(m_mouseSpeedText, CRect(400, h - 170, 560, h - 140));
    Place(m_mouseSpeed, CRect(402, h - 140, 638, h - 90));
    Place(m_mouseDirectionText, CRect(400, h - 90, 560, h - 60));
    Place(m_mouseDirection[0], CRect(465, h - 60, 495, h - 30));
    Place(m_mouseDirection[1], CRect(545, h - 60, 575, h - 30));
    Place(m_modePalette, CRect(700, h - 220, 831, h - 89));
    for (int i = 0; i < 3; ++i) {
        // One row every 43 pixels.
        const int top = h - 220 + 43 * i;
        Place(m_modeRgbTexts[i], CRect(850, top, 880, top + 30));
        Place(m_modeRgbEdits[i], CRect(880, top, 940, top + 30));
    }
    // The presets: 32 x 32, one every 39 pixels.
    for (int i = 0; i < 8; ++i)
        Place(m_modeColourButtons[i], CRect(700 + 39 * i, h - 200, 732 + 39 * i, h - 168));
    // The areas: three rows of two, 60 pixels apart.
    for (int i = 0; i < kAreaCount; ++i) {
        // Areas 0 to 3 go down the left column, and 4 and 5 start the right one. With h = 700,
        // area 5 is in row 1 at x = 850, its label at y = 510 and its button at y = 530.
        const int left = i < 4 ? 700 : 850;
        const int row = i < 4 ? i : i - 4;
        Place(m_areaTexts[i], CRect(left, h - 250 + 60 * row, left + 100, h - 230 + 60 * row));
        Place(m_areaButtons[i], CRect(left, h - 230 + 60 * row, left + 120, h - 198 + 60 * row));
    }
    // The right column's second button ends at h - 138, so the palette just fits beneath it. A
    // third area in that column would overlap it.
    Place(m_areaPalette, CRect(850, h - 135, 981, h - 4));
    for (int i = 0; i < 3; ++i) {
        const int top = h - 135 + 43 * i;
        Place(m_areaRgbTexts[i], CRect(1000, top, 1030, top + 30));
        Place(m_areaRgbEdits[i], CRect(1030, top, 1090, top + 30));
    }
    Place(m_musicEffectText, CRect(400, h - 250, 560, h - 220));
    Place(m_musicEffect, CRect(400, h - 220, 638, h - 190));
    Place(m_musicLevelText, CRect(400, h - 170, 560, h - 140));
    Place(m_musicLevel, CRect(402, h - 140, 638, h - 90));
}

// Reads the row for the current profile and m_lightMode, so m_lightMode must be set first, by
// ListLightModes or ShowMouseLightMode. False means there is no row to use, and the callers then
// stop.
bool KeyboardDlg::ReadCurrentLightRow(LightRow& row)
{
    return GetDeviceDataDB()->GetLightMode(m_profileId, m_lightMode, row);
}

// Reads the whole row, lets the caller change a field and writes it all back, so the other fields
// keep their values. If the row can't be read, nothing is stored and no job is queued.
void KeyboardDlg::ChangeLightRow(const std::function<void(LightRow&)>& change, int job)
{
    LightRow row;
    if (!ReadCurrentLightRow(row))
        return;
    change(row);
    // The row has to be stored before the job is queued, because the job reads it from the
    // database and not from the controls.
    GetDeviceDataDB()->UpdateLightMode(m_profileId, m_lightMode, row);
    QueueJobWithWaitIfIdle(job);
}

// Refills the list with the rows the filter accepts and attaches each row's mode number, which
// ShowMouseLightMode later reads back from the selected entry. A null list is allowed: m_lightMode
// is still loaded from the active mode.
void KeyboardDlg::ListLightModes(DListBox* list, const std::function<bool(const LightRow&)>& listed)
{
    EnsureLightModes();
    if (list)
        list->DeleteAllItems();
    std::vector<LightRow*> rows;
    GetDeviceDataDB()->GetLightModes(m_profileId, rows);
    for (const LightRow* row : rows) {
        // The row's name is a language text id written as digits, so it is converted to a number
        // and looked up.
        if (list && listed(*row))
            list->AddString(GetLanguageText(_wtoi(row->name), kDialogSection), row->mode, -1);
    }
    // The rows belong to this method and are freed here. The list was given only text and mode
    // number, no pointer to a row.
    DeleteRows(rows);
    m_lightMode = GetDeviceDataDB()->GetActiveLightMode(m_profileId);
    if (list)
        list->SetCurData(m_lightMode);
}

// Thins out bursts of changes, such as a slider being dragged: the first one queues the job, and
// later ones add nothing while any job is still in the queue.
void KeyboardDlg::QueueJobWithWaitIfIdle(int code)
{
    bool idle = false;
    {
        // The lock covers only the look at the queue and is released at the closing brace, before
        // QueueJobWithWait runs.
        CritSectionGuard guard(&m_jobLock);
        idle = m_jobs.empty();
    }
    // While a job is queued the change is only stored: the job that runs
    // reads the row then.
    if (idle)
        QueueJobWithWait(code);
}

void KeyboardDlg::LoadMouseLightPage()
{
    // The list must be filled first, since ShowMouseLightMode takes the mode from its selected
    // entry.
    ListMouseLightModes();
    ShowMouseLightMode();
}

void KeyboardDlg::ListMouseLightModes()
{
    ListLightModes(m_mouseLightModes, [this](const LightRow& row) {
        // Types up to and including 700 list every mode. Above that, the flags are compared as a
        // whole, not bit by bit, so only a row whose flags are exactly one of these two values is
        // dropped; one that combines it with other flags stays.
        return m_deviceType <= kLastStreamingListType ||
               (row.config_func != kLightMusic && row.config_func != kLightScreenColour);
    });
}

// Makes the selected entry the current mode, then shows, hides and fills the controls from its
// row. Without a row it returns before changing the flags, the stored active mode or any control.
void KeyboardDlg::ShowMouseLightMode()
{
    if (m_mouseLightModes)
        m_lightMode = static_cast<int>(m_mouseLightModes->GetCurData());
    LightRow row;
    if (!ReadCurrentLightRow(row))
        return;
    m_lightFlags = row.config_func;
    // Stored so that ListLightModes selects the same mode the next time it fills the list.
    GetDeviceDataDB()->SetActiveLightMode(m_profileId, m_lightMode);
    const int flags = row.config_func;

    const bool brightness = (flags & kLightHasBrightness) != 0;
    Show(m_mouseBrightnessText, brightness);
    Show(m_mouseBrightness, brightness);
    // For a mode without brightness the hidden slider goes to 0, but this method does not write
    // that to the row. Speed is handled the same way.
    if (m_mouseBrightness)
        m_mouseBrightness->SetProgress(brightness ? row.brightness : 0);

    const bool speed = (flags & kLightHasSpeed) != 0;
    Show(m_mouseSpeedText, speed);
    Show(m_mouseSpeed, speed);
    if (m_mouseSpeed)
        m_mouseSpeed->SetProgress(speed ? row.speed : 0);

    Show(m_mouseDirectionText, (flags & kLightHasDirection) != 0);
    ShowAll(m_mouseDirection, (flags & kLightHasDirection) != 0);
    // Any direction other than 0 selects the right button.
    if (CRadioButton* radio = m_mouseDirection[row.direction == 0 ? 0 : 1])
        radio->SetCheck(1);

    const bool colour = (flags & kLightHasColour) != 0;
    Show(m_modePalette, colour);
    ShowAll(m_modeRgbTexts, colour);
    ShowAll(m_modeRgbEdits, colour);
    // The wheel and the edits take the row's colour even while hidden.
    if (m_modePalette)
        m_modePalette->SetSelectColor(static_cast<DWORD>(row.color_value));
    ShowRgbEdits(m_modeRgbEdits, static_cast<DWORD>(row.color_value));

    // The presets have a flag of their own, so a mode can offer the wheel, the presets, both or
    // neither.
    ShowAll(m_modeColourButtons, (flags & kLightHasColourIndex) != 0);

    const bool areas = (flags & kLightHasAreas) != 0;
    ShowAll(m_areaTexts, areas);
    ShowAll(m_areaButtons, areas);
    Show(m_areaPalette, areas);
    ShowAll(m_areaRgbTexts, areas);
    ShowAll(m_areaRgbEdits, areas);
    for (int i = 0; i < kAreaCount; ++i) {
        CString value;
        // Area colours are saved as decimal text. Where none is found, the button keeps the colour
        // it has.
        if (m_areaButtons[i] && GetDeviceDataDB()->GetConfigValue(m_profileId, AreaKey(i), value))
            m_areaButtons[i]->SetColor(static_cast<DWORD>(_wtoi(value)));
    }

    const bool music = (flags & kLightMusic) != 0;
    Show(m_musicEffectText, music);
    Show(m_musicEffect, music);
    Show(m_musicLevelText, music);
    Show(m_musicLevel, music);
    // The visualizer follows the music flag, so choosing a mode without it switches the visualizer
    // off.
    m_visualizer.SetActive(music);
}

LRESULT KeyboardDlg::OnMouseLightModeSelected(int code)
{
    if (code != 2)
        return 1;
    // This must come before the job, which sends whatever mode m_lightMode then holds. The job is
    // queued even when others are waiting, unlike after a slider or colour change.
    ShowMouseLightMode();
    QueueJob(kJobSendMouseLightMode);
    return 1;
}

LRESULT KeyboardDlg::OnMouseLightBrightnessChanged()
{
    const int brightness = m_mouseBrightness ? m_mouseBrightness->GetProgress() : 0;
    ChangeLightRow([brightness](LightRow& row) { row.brightness = brightness; }, kJobSendMouseLightMode);
    return 1;
}

LRESULT KeyboardDlg::OnMouseLightSpeedChanged()
{
    const int speed = m_mouseSpeed ? m_mouseSpeed->GetProgress() : 0;
    ChangeLightRow([speed](LightRow& row) { row.speed = speed; }, kJobSendMouseLightMode);
    return 1;
}

LRESULT KeyboardDlg::OnMouseLightDirectionChanged()
{
    // Only the left button is read: checked gives 0, and unchecked or missing gives 1.
    const int direction = m_mouseDirection[0] && m_mouseDirection[0]->GetCheck() ? 0 : 1;
    ChangeLightRow([direction](LightRow& row) { row.direction = direction; }, kJobSendMouseLightMode);
    return 1;
}

LRESULT KeyboardDlg::OnLightColorButtonClicked(UINT id)
{
    // Button 572 gives index 0 and 579 gives 7. The row's own colour value is left alone.
    const int index = static_cast<int>(id - kFirstColourButton);
    ChangeLightRow([index](LightRow& row) { row.colorful = index; }, kJobSendMouseLightMode);
    return 1;
}

// Expects three edits in the order red, green, blue and takes red from the lowest byte: 0xFF8040
// shows as 64, 128 and 255. The top byte is ignored.
void KeyboardDlg::ShowRgbEdits(MEdit* const* edits, DWORD colour)
{
    for (int i = 0; i < 3; ++i) {
        if (!edits[i])
            continue;
        CString text;
        text.Format(L"%d", static_cast<int>((colour >> (8 * i)) & 0xFF));
        edits[i]->SetTitle(text);
    }
}

// The reverse of ShowRgbEdits. A missing or empty edit counts as 0.
DWORD KeyboardDlg::ReadRgbEdits(MEdit* const* edits)
{
    DWORD colour = 0;
    for (int i = 0; i < 3; ++i) {
        const int value = edits[i] ? _wtoi(edits[i]->GetTitle()) : 0;
        // The mask keeps each value within its own byte, so 300 would count as 44 instead of
        // spilling into the next colour.
        colour |= static_cast<DWORD>(value & 0xFF) << (8 * i);
    }
    return colour;
}

// The picked colour goes through the edits and is read back from them, so picking and typing share
// one path for storing and sending.
LRESULT KeyboardDlg::OnPaletteColorPicked()
{
    if (m_modePalette)
        ShowRgbEdits(m_modeRgbEdits, m_modePalette->GetSelectColor());
    ApplyPaletteEdits();
    return 1;
}

LRESULT KeyboardDlg::OnAreaPaletteColorPicked()
{
    if (m_areaPalette)
        ShowRgbEdits(m_areaRgbEdits, m_areaPalette->GetSelectColor());
    ApplyAreaPaletteEdits();
    return 1;
}

LRESULT KeyboardDlg::OnRgbEdited(MEdit* edit, int code, bool area)
{
    // Only the edit's close (code 29) stores what it holds.
    if (code != 29 || !edit)
        return 1;
    const CString text = edit->GetTitle();
    // Text such as 300 becomes 255, and an empty edit becomes 0.
    const int value = std::clamp(_wtoi(text), 0, 255);
    CString limited;
    limited.Format(L"%d", value);
    // The title is written only if it differs, which also tidies leading zeros: 007 becomes 7.
    if (limited != text)
        edit->SetTitle(limited);
    if (area)
        ApplyAreaPaletteEdits();
    else
        ApplyPaletteEdits();
    return 1;
}

LRESULT KeyboardDlg::OnPaletteRedEdited(int code) { return OnRgbEdited(m_modeRgbEdits[0], code, false); }
LRESULT KeyboardDlg::OnPaletteGreenEdited(int code) { return OnRgbEdited(m_modeRgbEdits[1], code, false); }
LRESULT KeyboardDlg::OnPaletteBlueEdited(int code) { return OnRgbEdited(m_modeRgbEdits[2], code, false); }
LRESULT KeyboardDlg::OnAreaPaletteRedEdited(int code) { return OnRgbEdited(m_areaRgbEdits[0], code, true); }
LRESULT KeyboardDlg::OnAreaPaletteGreenEdited(int code) { return OnRgbEdited(m_areaRgbEdits[1], code, true); }
LRESULT KeyboardDlg::OnAreaPaletteBlueEdited(int code) { return OnRgbEdited(m_areaRgbEdits[2], code, true); }

void KeyboardDlg::ApplyPaletteEdits()
{
    const DWORD colour = ReadRgbEdits(m_modeRgbEdits);
    // Moves the wheel to a typed colour; after a pick it sets the colour just chosen.
    if (m_modePalette)
        m_modePalette->SetSelectColor(colour);
    ChangeLightRow([colour](LightRow& row) { row.color_value = static_cast<int>(colour); }, kJobSendMouseLightMode);
}

// Area colours are kept in the settings, not in the light row, so this stores the value itself
// instead of calling ChangeLightRow.
void KeyboardDlg::ApplyAreaPaletteEdits()
{
    const DWORD colour = ReadRgbEdits(m_areaRgbEdits);
    if (m_areaPalette)
        m_areaPalette->SetSelectColor(colour);
    // m_selectedAreaButton holds a control id: 588 gives area 2. An id outside 586 to 591 stores
    // nothing, though the job is still requested below.
    const int area = m_selectedAreaButton - static_cast<int>(kFirstAreaButton);
    if (area >= 0 && area < kAreaCount) {
        if (m_areaButtons[area])
            m_areaButtons[area]->SetColor(colour);
        CString value;
        value.Format(L"%d", static_cast<int>(colour));
        GetDeviceDataDB()->SetConfigValue(m_profileId, AreaKey(area), value);
    }
    QueueJobWithWaitIfIdle(kJobSendMouseLightMode);
}

// Builds the frame from the stored row and settings, not from the controls, so changes stored
// while the job was waiting are included.
void KeyboardDlg::SendMouseLightMode()
{
    LightRow row;
    if (!ReadCurrentLightRow(row))
        return;
    // The bytes behind the mode byte.
    unsigned char content[4 + 3 * kAreaCount] = {};
    content[0] = static_cast<unsigned char>(row.brightness);
    // The array starts zeroed, which is what leaves bytes 1 to 3 at 0 in this mode.
    if (m_lightMode == kAreaMode) {
        // Speed, colour index and direction stay 0; the six area colours follow.
        for (int i = 0; i < kAreaCount; ++i) {
            CString value;
            GetDeviceDataDB()->GetConfigValue(m_profileId, AreaKey(i), value);
            // Three bytes per area from byte 4 on: area 0 takes bytes 4 to 6 and area 5 takes 19
            // to 21, the end of the array.
            PutColour(content + 4 + 3 * i, _wtoi(value));
        }
    } else {
        content[1] = static_cast<unsigned char>(row.speed);
        content[2] = static_cast<unsigned char>(row.colorful);
        content[3] = static_cast<unsigned char>(row.direction);
        PutColour(content + 4, row.color_value);
    }
    // Mode 6 sends 22 bytes, 4 plus six colours of 3. The other modes send 7: brightness, speed,
    // colour index, direction and one colour.
    const size_t size = m_lightMode == kAreaMode ? 4 + 3 * kAreaCount : 7;
    DeviceFrame frame = MakeMouseLightModeFrame(m_deviceType, m_lightMode, content, size);
    SendDeviceFrame(*GetHidDeviceManager(), frame, m_deviceIndex);
}

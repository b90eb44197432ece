// The keyboard lighting page: the light modes of a profile (made from the
// layout the first time), brightness, speed and direction, the per-key colour
// layers painted on the keyboard picture, and the keyboard light commands of
// jobs 7 and 8. The per-key frames go out from the UI thread, through the
// frame gate so that they never land inside a job's sequence.

#include "KeyboardDlg.h"

#include "CDeviceCtrl.h"
#include "CRadioButton.h"
#include "DListBox.h"
#include "DeviceDataDB.h"
#include "HidDeviceManager.h"
#include "KeyboardCtrl.h"
#include "LanguageText.h"
#include "LightLayerDB.h"
#include "MComboBox.h"
#include "MControlFont.h"
#include "MSlider.h"

namespace {

constexpr UINT kModeListId = 68;
constexpr UINT kPictureId = 69;
constexpr UINT kBrightnessId = 72;
constexpr UINT kSpeedId = 74;
constexpr UINT kFirstDirectionId = 76;
constexpr UINT kSecondDirectionId = 77;
constexpr UINT kLayerComboId = 78;
constexpr UINT kEditButtonId = 79;
// The labels beside the sliders and radios have no ids of their own; the
// music controls are the effect combo, its slider and the second combo.
constexpr UINT kMusicControlIds[] = {81, 83, 85};

// Modes of the second keyboard family with a flag word above this (per-key,
// music, screen colour) are not listed.
constexpr int kLastPlainFlags = 10;

// Picture modes.
constexpr int kPicturePreview = 102;
constexpr int kPicturePerKey = 103;
constexpr int kPictureMusic = 104;

// The rows of colour layer n carry light id kFirstLayerLightId + n.
constexpr int kFirstLayerLightId = 128;
constexpr DWORD kLightPerKeyModePauseMs = 10;

// The edit button's titles.
constexpr int kTextStartEditing = 87;
constexpr int kTextStopEditing = 88;

// Accepts null, as Enable does, so the result of a control lookup can be passed on without a test
// of its own.
void Show(MControl* control, bool visible)
{
    if (control)
        control->SetVisible(visible ? TRUE : FALSE);
}

void Enable(MControl* control, bool enabled)
{
    if (control)
        control->SetEnabled(enabled ? TRUE : FALSE);
}

// Builds the frame that opens or closes a per-key sequence and puts the layer in byte 7 of its
// buffer: begin = true with layer 2 gives the start frame with buffer[7] = 2. Start and end of one
// sequence should be given the same layer.
DeviceFrame KeyLightBoundary(bool begin, int layer)
{
    DeviceFrame frame = begin ? MakeKeyLightStartFrame() : MakeKeyLightEndFrame();
    frame.buffer[7] = static_cast<unsigned char>(layer);
    return frame;
}

// Gives null both for an id without a control and for a control of another type, so callers test
// the result before using it.
template <class T>
T* Find(KeyboardDlg& dlg, UINT id)
{
    return dynamic_cast<T*>(dlg.GetControl(id));
}

// The combo's selection is the layer number. No combo, no selection or a negative one all fall
// back to layer 0, so the result can be added to kFirstLayerLightId without a check; selection 2
// leads to light id 130.
int LayerIndex(KeyboardDlg& dlg)
{
    auto* combo = Find<MComboBox>(dlg, kLayerComboId);
    return combo && combo->GetCurSel() > 0 ? combo->GetCurSel() : 0;
}

void SetEditButtonTitle(KeyboardDlg& dlg, int textId)
{
    if (auto* button = Find<MControlFont>(dlg, kEditButtonId))
        button->SetTitle(GetLanguageText(textId, kDialogSection));
}

// The layer's stored colours on the picture.
void ShowLayer(KeyboardCtrl* picture, int layer)
{
    // Only keys with a stored row are painted and the others keep what they show, which is why
    // callers reset the picture with SetLightModeColor(0, 0) first.
    if (!picture)
        return;
    std::vector<KeyLightRow*> rows;
    GetDeviceDataDB()->GetKeyLights(kFirstLayerLightId + layer, rows);
    for (const KeyLightRow* row : rows)
        picture->SetKeyColor(static_cast<DWORD>(row->key_code), static_cast<DWORD>(row->key_rgb));
    // The rows come back as pointers that this function has to release once their values are
    // passed on.
    DeleteRows(rows);
}

} // namespace

// For frames sent straight from a UI handler. Code that runs as a job calls SendDeviceFrame
// instead, because Run already holds the gate's scope around it.
void KeyboardDlg::SendUiFrames(std::vector<DeviceFrame> frames)
{
    m_frameGate.Send(std::move(frames), m_deviceIndex);
}

// Fills a profile once: a single existing row is enough to leave it alone, so stored user settings
// are not overwritten by the defaults. Each mode takes its name, number and flags from
// m_lightModeInfos and the rest from the default values.
void KeyboardDlg::EnsureLightModes()
{
    DeviceDataDB* db = GetDeviceDataDB();
    if (db->CountLightModes(m_profileId) > 0)
        return;
    for (const LightRow& mode : m_lightModeInfos) {
        LightRow row;
        row.profile = m_profileId;
        row.name = mode.name;
        row.mode = mode.mode;
        row.config_func = mode.config_func;
        row.brightness = m_defaultBrightness;
        row.speed = m_defaultSpeed;
        row.direction = 0;
        row.colorful = 1;
        row.colorindex = 0;
        row.color_value = 0xFFFFFF;
        row.reserved = 0;
        row.status = 0;
        db->InsertLightMode(row);
    }
    // Comes after the inserts, so that the row of the default mode exists when it is marked
    // active.
    db->SetActiveLightMode(m_profileId, m_defaultLightMode);
}

// The list has to be filled first, because ApplyLightMode takes the mode from the list's current
// item. No job is queued here; sending the mode is left to OnLightModeSelected.
void KeyboardDlg::LoadLightModes()
{
    ListKeyboardLightModes();
    ApplyLightMode();
}

void KeyboardDlg::ListKeyboardLightModes()
{
    // The device chosen in the list decides which modes are offered; with none chosen (type 0) the
    // current device's type does.
    int type = ChosenDeviceType();
    if (type == 0)
        type = m_deviceType;
    // Types below kSecondKeyboardFamily list every mode. From that type on, a mode with flag word
    // 10 is still listed and one with 11 is not.
    ListLightModes(Find<DListBox>(*this, kModeListId), [type](const LightRow& row) {
        return type < kSecondKeyboardFamily || row.config_func <= kLastPlainFlags;
    });
}

// Brings the whole page in line with the list's current mode: it records the mode as active for
// the profile, then shows, hides and fills the controls by the mode's flag word. It changes the
// page and the database but sends nothing to the keyboard.
void KeyboardDlg::ApplyLightMode()
{
    // The mode number is the item's data, not its position, since filtering can leave gaps in the
    // list. Without the list m_lightMode keeps its value.
    if (auto* list = Find<DListBox>(*this, kModeListId))
        m_lightMode = static_cast<int>(list->GetCurData());
    LightRow row;
    if (!ReadCurrentLightRow(row))
        return;
    // Kept for the handlers that run later: OnLightModeSelected and OnKeyColorNotify branch on
    // these flags without reading the row again.
    m_lightFlags = row.config_func;
    GetDeviceDataDB()->SetActiveLightMode(m_profileId, m_lightMode);
    auto* picture = Find<KeyboardCtrl>(*this, kPictureId);
    // Preview is the starting point; the per-key and music branches below replace it where their
    // flags are set.
    if (picture)
        picture->SetKeyboardCtrlMode(kPicturePreview);

    auto* brightness = Find<MSlider>(*this, kBrightnessId);
    // A slider whose flag is missing is hidden and set to 0, so it does not keep the value of the
    // mode shown before.
    Show(brightness, (row.config_func & kLightHasBrightness) != 0);
    if (brightness)
        brightness->SetProgress(row.config_func & kLightHasBrightness ? row.brightness : 0);
    auto* speed = Find<MSlider>(*this, kSpeedId);
    Show(speed, (row.config_func & kLightHasSpeed) != 0);
    if (speed)
        speed->SetProgress(row.config_func & kLightHasSpeed ? row.speed : 0);
    if (picture && (row.config_func & kLightHasSpeed))
        picture->SetLightSpeed(row.speed);
    auto* first = Find<CRadioButton>(*this, kFirstDirectionId);
    auto* second = Find<CRadioButton>(*this, kSecondDirectionId);
    Show(first, (row.config_func & kLightHasDirection) != 0);
    Show(second, (row.config_func & kLightHasDirection) != 0);
    if (row.config_func & kLightHasDirection) {
        // Direction 0 is the first radio and any other value the second, the same mapping
        // OnLightDirectionChanged uses when it stores the choice.
        if (CRadioButton* checked = row.direction == 0 ? first : second)
            checked->SetCheck(1);
    }

    auto* layers = Find<MComboBox>(*this, kLayerComboId);
    MControl* editButton = GetControl(kEditButtonId);
    if (row.config_func & kLightPerKey) {
        if (picture) {
            picture->SetKeyboardCtrlMode(kPicturePerKey);
            Sleep(kLightPerKeyModePauseMs);
            picture->EnableFrameSelect(1);
            picture->SetLightModeColor(0, 0);
        }
        Show(editButton, true);
        Show(layers, true);
        // Entering a per-key mode starts outside editing: the picture is disabled and shows the
        // stored layer until the edit button turns painting on.
        m_keyColorEdit = false;
        SetEditButtonTitle(*this, kTextStartEditing);
        Enable(brightness, true);
        Enable(layers, true);
        Enable(picture, false);
        ShowLayer(picture, LayerIndex(*this));
    } else {
        if (picture)
            picture->EnableFrameSelect(0);
        Show(editButton, false);
        Show(layers, false);
        Enable(picture, true);
    }

    const bool music = (row.config_func & kLightMusic) != 0;
    if (music && picture)
        picture->SetKeyboardCtrlMode(kPictureMusic);
    for (UINT id : kMusicControlIds)
        Show(GetControl(id), music);

    // Only plain modes have a stored animation to play. Each frame row is cut to the low byte of
    // its value, so 0x0102 becomes 0x02, and a mode without rows passes null with length 0.
    if (!(row.config_func & (kLightPerKey | kLightMusic)) && picture) {
        std::vector<LightFrameRow*> frames;
        GetLightLayerDB()->GetLightFrames(m_lightMode, frames);
        std::vector<BYTE> bytes;
        bytes.reserve(frames.size());
        for (const LightFrameRow* frame : frames)
            bytes.push_back(static_cast<BYTE>(frame->rgb_value & 0xFF));
        DeleteRows(frames);
        picture->SetLightModeData(bytes.empty() ? nullptr : bytes.data(), static_cast<int>(bytes.size()));
    }
}

// Acts on notification code 2 alone, which is also what OnKeyboardTab passes when the lighting
// page opens, so opening the page sends the current mode again.
LRESULT KeyboardDlg::OnLightModeSelected(int code)
{
    if (code != 2)
        return 1;
    auto* picture = Find<KeyboardCtrl>(*this, kPictureId);
    Enable(picture, true);
    ApplyLightMode();
    // Per-key is tested before music, so a mode with both flags is treated as per-key; the picture
    // mode is set again because ApplyLightMode applies music last.
    if (m_lightFlags & kLightPerKey) {
        if (picture) {
            picture->SetKeyboardCtrlMode(kPicturePerKey);
            picture->SetEnabled(FALSE);
        }
        // Blocks in the wait dialog until the worker has finished or dropped the job. The music
        // branch queues nothing.
        QueueJobWithWait(kJobSendLightMode);
    } else if (m_lightFlags & kLightMusic) {
        if (picture)
            picture->SetKeyboardCtrlMode(kPictureMusic);
    } else {
        if (picture)
            picture->SetKeyboardCtrlMode(kPicturePreview);
        QueueJobWithWait(kJobSendLightMode);
    }
    return 1;
}

LRESULT KeyboardDlg::OnLightBrightnessChanged()
{
    auto* slider = Find<MSlider>(*this, kBrightnessId);
    const int brightness = slider ? slider->GetProgress() : 0;
    ChangeLightRow([brightness](LightRow& row) { row.brightness = brightness; }, kJobSendLightMode);
    return 1;
}

LRESULT KeyboardDlg::OnLightSpeedChanged()
{
    auto* slider = Find<MSlider>(*this, kSpeedId);
    const int speed = slider ? slider->GetProgress() : 0;
    auto* picture = Find<KeyboardCtrl>(*this, kPictureId);
    // The picture's speed is set inside the edit, so the preview changes along with the row.
    ChangeLightRow(
        [speed, picture](LightRow& row) {
            row.speed = speed;
            if (picture)
                picture->SetLightSpeed(speed);
        },
        kJobSendLightMode);
    return 1;
}

LRESULT KeyboardDlg::OnLightDirectionChanged()
{
    auto* first = Find<CRadioButton>(*this, kFirstDirectionId);
    // Without the first radio the direction is taken as 1.
    const int direction = first && first->GetCheck() ? 0 : 1;
    ChangeLightRow([direction](LightRow& row) { row.direction = direction; }, kJobSendLightMode);
    return 1;
}

// Runs on the worker as a job and reads the row at that moment, so it sends the values stored by
// then, not those from when it was queued.
void KeyboardDlg::SendLightMode()
{
    LightRow row;
    if (!ReadCurrentLightRow(row))
        return;
    const auto low = [](int value) { return static_cast<unsigned char>(value); };
    DeviceFrame frame;
    // The two families lay out the same settings differently. Brightness 3, speed 2, layer 0 and
    // direction 1 give {3, 2, 0, 1} for the first and {3, 2, 0, 0, 0, 1} for the second, which
    // carries no layer. Each value is cut to its low byte.
    if (m_deviceType < kSecondKeyboardFamily) {
        const int layer = row.config_func & kLightPerKey ? LayerIndex(*this) : 0;
        const unsigned char content[] = {low(row.brightness), low(row.speed), low(layer), low(row.direction)};
        frame = MakeKeyboardLightModeFrame(m_deviceType, m_lightMode, content, sizeof(content));
    } else {
        const unsigned char content[] = {low(row.brightness), low(row.speed), 0, 0, 0, low(row.direction)};
        frame = MakeKeyboardLightModeFrame(m_deviceType, m_lightMode, content, sizeof(content));
    }
    SendDeviceFrame(*GetHidDeviceManager(), frame, m_deviceIndex);
}

// Sends from the UI thread without a job or wait dialog, then repaints the picture from the new
// layer's rows. For the second keyboard family it returns before doing either.
LRESULT KeyboardDlg::OnColorLayerChanged()
{
    LightRow row;
    if (!ReadCurrentLightRow(row) || m_deviceType >= kSecondKeyboardFamily)
        return 1;
    const int layer = LayerIndex(*this);
    const unsigned char content[] = {static_cast<unsigned char>(row.brightness), static_cast<unsigned char>(row.speed),
                                     0, static_cast<unsigned char>(row.config_func & kLightPerKey ? layer : 0)};
    SendUiFrames({MakeKeyboardLightModeFrame(m_deviceType, m_lightMode, content, sizeof(content))});
    auto* picture = Find<KeyboardCtrl>(*this, kPictureId);
    if (picture)
        picture->SetLightModeColor(0, 0);
    ShowLayer(picture, layer);
    return 1;
}

LRESULT KeyboardDlg::OnToggleKeyColorEdit()
{
    // This is the state before the click, so every !on below means that editing is now starting.
    const bool on = m_keyColorEdit;
    const int layer = LayerIndex(*this);
    auto* picture = Find<KeyboardCtrl>(*this, kPictureId);
    if (on) {
        SetEditButtonTitle(*this, kTextStartEditing);
    } else {
        SetEditButtonTitle(*this, kTextStopEditing);
        // The layer starts empty.
        GetDeviceDataDB()->DeleteKeyLights(kFirstLayerLightId + layer);
        if (picture)
            picture->SetLightModeColor(0, 0);
    }
    // The mode list, brightness and layer combo are locked while editing, so the layer named in
    // the start frame is still the selected one when the end frame goes out. The picture is the
    // reverse: it takes input only during editing.
    Enable(GetControl(kModeListId), on);
    Enable(GetControl(kBrightnessId), on);
    Enable(GetControl(kLayerComboId), on);
    Enable(picture, !on);
    SendUiFrames({KeyLightBoundary(!on, layer)});
    m_keyColorEdit = !on;
    return 1;
}

// Stores the colours of all keys on the picture, not just the changed one, because the layer's
// rows are replaced as a whole.
LRESULT KeyboardDlg::OnKeyColorNotify(int code, int, int keyValue)
{
    if (code != 2 || !(m_lightFlags & kLightPerKey))
        return 1;
    auto* picture = Find<KeyboardCtrl>(*this, kPictureId);
    if (!picture)
        return 1;
    const int lightId = kFirstLayerLightId + LayerIndex(*this);
    std::vector<KeyLightRow> rows;
    for (const KEY_INFO* item : picture->GetKeyItems()) {
        KeyLightRow row;
        row.profile = m_profileId;
        row.light_id = lightId;
        row.key_code = static_cast<int>(item->key_value);
        row.key_rgb = static_cast<int>(item->color);
        rows.push_back(row);
    }
    // The old colours go with the new ones stored, in one transaction.
    GetDeviceDataDB()->ReplaceKeyLights(lightId, rows);
    // A key value of 0 names no single key, so the colours are stored but no frame is sent. The
    // frame carries just on or off: any colour other than 0 counts as on.
    if (keyValue != 0)
        SendUiFrames({MakeKeyLightItemFrame(keyValue, picture->GetKeyColor(static_cast<DWORD>(keyValue)) != 0)});
    return 1;
}

// Ends editing from outside the button, as OnKeyboardTab does when the lighting page is left. The
// test at the top keeps an end frame from going out without a start frame before it.
void KeyboardDlg::EndKeyColorEdit()
{
    if (!m_keyColorEdit)
        return;
    m_keyColorEdit = false;
    SetEditButtonTitle(*this, kTextStartEditing);
    Enable(GetControl(kBrightnessId), true);
    Enable(GetControl(kLayerComboId), true);
    Enable(GetControl(kPictureId), true);
    SendUiFrames({KeyLightBoundary(false, LayerIndex(*this))});
}

// Sends layer 0 alone, as start frame, one frame per stored key and end frame. An empty layer
// still sends the start and end pair. Being a job, it runs inside Run's gate scope, so frames from
// SendUiFrames do not fall between these.
void KeyboardDlg::SendKeyLightTable()
{
    HidDeviceManager& manager = *GetHidDeviceManager();
    DeviceFrame begin = KeyLightBoundary(true, 0);
    SendDeviceFrame(manager, begin, m_deviceIndex);
    std::vector<KeyLightRow*> rows;
    GetDeviceDataDB()->GetKeyLights(kFirstLayerLightId, rows);
    for (const KeyLightRow* row : rows) {
        DeviceFrame key = MakeKeyLightItemFrame(row->key_code, row->key_rgb > 0);
        SendDeviceFrame(manager, key, m_deviceIndex);
    }
    DeleteRows(rows);
    DeviceFrame end = KeyLightBoundary(false, 0);
    SendDeviceFrame(manager, end, m_deviceIndex);
}

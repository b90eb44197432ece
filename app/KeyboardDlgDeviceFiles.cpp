// The description files beside the program as the main window takes them
// over: config.xml (the devices and the software's texts) and the layout
// file of the current device model (firmware, light modes, the mouse's
// buttons or the keyboard's keys).

#include "KeyboardDlg.h"

#include <algorithm>

#include "AppFolders.h"
#include "CDeviceCtrl.h"
#include "HidDeviceManager.h"
#include "HidDeviceNotification.h"
#include "KeyboardCtrl.h"
#include "LanguageText.h"
#include "MPicture.h"
#include "MSlider.h"
#include "MText.h"
#include "MouseCtrl.h"
#include "MouseKeyCtrl.h"

namespace {

// Controls that a layout fills, on the pages that hold them.
constexpr UINT kMouseKeyListId = 516;
constexpr UINT kMousePictureId = 517;
constexpr UINT kKeyboardConfigPictureId = 136;
// The brightness and speed sliders of the keyboard and the mouse lighting page.
constexpr UINT kKeyLightBrightnessId = 72;
constexpr UINT kKeyLightSpeedId = 74;
constexpr UINT kMouseLightBrightnessId = 559;
constexpr UINT kMouseLightSpeedId = 561;

// The function flag of the third keyboard picture, the keyboard settings
// page's. The first two (flags 0x01 and 0x04) have no page that holds them.
constexpr int kThirdKeyboardPicture = 0x40;

// A light mode's colour before the user picks one.
constexpr int kDefaultLightColour = 0xFFA810;

// The id is decimal text from the layout file: "51" becomes 51 and looks up text 51 of the dialog
// section. Text that does not start with a number, or an empty id, becomes 0 and so asks for text
// 0.
CString TextOfId(const CString& id)
{
    return GetLanguageText(_wtoi(id), kDialogSection);
}

} // namespace

void KeyboardDlg::LoadConfigXml()
{
    // Emptied before the read, so a config.xml that cannot be read leaves no configured devices,
    // while the titles and web addresses keep what they had.
    m_devices.clear();
    CString path;
    path.Format(L"%s\\config.xml", static_cast<const wchar_t*>(GetAppDirectory()));
    DeviceListFile file;
    if (ReadDeviceListFile(path, file)) {
        // File order matters: FindDeviceEntry returns the first entry of a type, so of two devices
        // sharing a type the earlier one supplies the layout.
        for (const DeviceInfo& device : file.devices)
            AddConfiguredDevice(device);
        if (file.hasSoftware) {
            if (m_titleText)
                m_titleText->SetTitle(file.caption);
            m_softwareVersion = file.version;
            if (m_homeInfo1) {
                CString version;
                version.Format(L"Ver: %s", static_cast<const wchar_t*>(file.version));
                m_homeInfo1->SetTitle(version);
            }
            if (file.website)
                m_websiteUrl = *file.website;
            if (file.store)
                m_storeUrl = *file.store;
            if (file.upgrade)
                m_upgradeUrl = *file.upgrade;
            if (file.copyright && m_homeInfo2)
                m_homeInfo2->SetTitle(*file.copyright);
        }
    }
    // This stands outside the successful read, so notices are registered even without a usable
    // config.xml. The window must exist because its handle receives them, and the kept handle
    // stops a second call from registering again.
    if (IsLive() && !m_deviceNotification)
        m_deviceNotification = RegisterHidDeviceNotification(m_hWnd);
}

void KeyboardDlg::AddConfiguredDevice(const DeviceInfo& device)
{
    // The position in this vector becomes m_deviceEntryIndex once the device is chosen, so
    // reordering or erasing entries later would make that index name another device.
    m_devices.push_back(device);
    HidDeviceMatch match;
    match.vendorId = device.vid;
    match.productId = device.pid;
    match.pathPattern = device.id;
    GetHidDeviceManager()->AddWantedDevice(match);
    if (m_deviceList)
        m_deviceList->AddDevice(device.name, device.vid, device.pid, device.type, false);
}

void KeyboardDlg::ReadLayout(const CString& file, bool mouse, DeviceLayout& layout)
{
    // Resetting first means an empty file name gives a default layout instead of the previous
    // device's values. The reader's result is not checked here, so callers apply whatever the
    // layout holds afterwards.
    layout = DeviceLayout();
    if (file.IsEmpty())
        return;
    CString path;
    path.Format(L"%s\\layouts\\%s.xml", static_cast<const wchar_t*>(GetAppDirectory()),
                static_cast<const wchar_t*>(file));
    ReadDeviceLayoutFile(path, mouse, layout);
}

// Reads the current m_layoutFile again and applies it without switching device. For a keyboard
// type, ApplyLayout takes over the general and lighting values and returns before the mouse part.
void KeyboardDlg::LoadMouseLayout(int deviceType)
{
    DeviceLayout layout;
    ReadLayout(m_layoutFile, IsMouseType(deviceType), layout);
    ApplyLayout(layout, deviceType);
}

void KeyboardDlg::SetSliderMaximum(UINT id, int maximum, bool named)
{
    auto* slider = dynamic_cast<MSlider*>(GetControl(id));
    if (!slider)
        return;
    auto built = std::find_if(m_builtSliderMaxima.begin(), m_builtSliderMaxima.end(),
                              [id](const std::pair<UINT, int>& entry) { return entry.first == id; });
    // The first call for a slider records its maximum before a layout changes it, so nothing else
    // may alter it earlier. If a slider was built with 100 and a layout names 4, it gets 4; a
    // later layout without a light element brings back 100. The iterator is taken from insert
    // because growing the vector invalidates the old one.
    if (built == m_builtSliderMaxima.end())
        built = m_builtSliderMaxima.insert(m_builtSliderMaxima.end(), {id, slider->GetMaxProgress()});
    if (!named)
        slider->SetMaxProgress(built->second);
    else if (maximum > 0)
        slider->SetMaxProgress(maximum);
}

void KeyboardDlg::ApplyLayout(const DeviceLayout& layout, int deviceType)
{
    // SelectedKeyboardPictures tests these flags, so this has to run before ApplyKeyboardLayout
    // when the device changes; otherwise the previous device's flags would pick the pictures.
    m_layoutFunction = layout.function;
    m_firmwareUrl = layout.firmwareUrl;
    m_firmwareFile = layout.firmwareFile;
    m_firmwareVersion = layout.firmwareVersion;
    m_rgbKeyboard = layout.rgbKeyboard;
    m_showSleepTime = layout.showSleepTime;
    m_defaultLightMode = layout.defaultMode;
    // Both defaults must be set before the light mode loop below, since AddLightModeInfo copies
    // them into each row.
    m_defaultBrightness = layout.defaultBrightness;
    m_defaultSpeed = layout.defaultSpeed;

    const bool mouse = IsMouseType(deviceType);
    // A layout without a light element gives the sliders back their built
    // maxima; one that names a maximum of 0 or less leaves the slider.
    SetSliderMaximum(mouse ? kMouseLightBrightnessId : kKeyLightBrightnessId, layout.brightnessMax,
                     layout.hasLight);
    SetSliderMaximum(mouse ? kMouseLightSpeedId : kKeyLightSpeedId, layout.speedMax, layout.hasLight);
    m_lightModeInfos.clear();
    for (const LayoutLightMode& mode : layout.lightModes)
        AddLightModeInfo(mode.name, mode.mode, mode.attribute);
    if (!mouse)
        return;

    // Without an image name an empty path is passed, not the bare "mouse\" folder.
    if (m_mousePagePicture)
        m_mousePagePicture->SetImage(layout.mouseImage.IsEmpty() ? CString() : L"mouse\\" + layout.mouseImage, 1);
    auto* buttons = dynamic_cast<MouseKeyCtrl*>(GetControl(kMouseKeyListId));
    auto* callouts = dynamic_cast<MouseCtrl*>(GetControl(kMousePictureId));
    if (buttons)
        buttons->DeleteAllItems();
    if (callouts)
        callouts->DeleteAllItems();
    // Rebuilt from nothing like the two controls, but filled even when neither control is found.
    m_layoutKeyFunctions.clear();
    for (const LayoutMouseKey& key : layout.mouseKeys) {
        const CString name = TextOfId(key.name);
        // Both points share c as their height: a=10, b=60, c=40 gives (10,40) and (60,40).
        if (callouts)
            callouts->AddItem(name, key.keyValue, key.direction, CPoint(key.a, key.c), CPoint(key.b, key.c));
        if (buttons)
            buttons->AddItem(name, TextOfId(key.funcDesc), key.keyValue);
        KeyMacroRow row;
        row.key_code = key.keyValue;
        row.layout_value = key.keyValue;
        // The row keeps the text ids as the layout gives them, whereas the controls above receive
        // the looked-up texts.
        row.layout_desc = key.name;
        row.macro_type = key.funcType;
        row.macro_value = key.funcValue;
        row.macro_desc = key.funcDesc;
        m_layoutKeyFunctions.push_back(row);
    }
}

void KeyboardDlg::AddLightModeInfo(const wchar_t* name, int mode, int attribute)
{
    LightRow row;
    row.profile = m_profileId;
    row.name = name;
    row.mode = mode;
    row.brightness = m_defaultBrightness;
    row.speed = m_defaultSpeed;
    row.colorful = 1;
    row.color_value = kDefaultLightColour;
    row.config_func = attribute;
    m_lightModeInfos.push_back(row);
}

// Gives an empty list when the flag is not set or the control is missing or of another class, so
// callers simply loop over nothing. Flags 0x45 contain 0x40 and select the picture; 0x05 does not.
std::vector<KeyboardCtrl*> KeyboardDlg::SelectedKeyboardPictures()
{
    std::vector<KeyboardCtrl*> pictures;
    if (m_layoutFunction & kThirdKeyboardPicture) {
        if (auto* third = dynamic_cast<KeyboardCtrl*>(GetControl(kKeyboardConfigPictureId)))
            pictures.push_back(third);
    }
    return pictures;
}

void KeyboardDlg::LoadKeyboardLayout()
{
    DeviceLayout layout;
    // Only the keyboard's part is applied here; the picture is still chosen by the flags that the
    // last ApplyLayout stored.
    ReadLayout(m_layoutFile, false, layout);
    ApplyKeyboardLayout(layout);
}

void KeyboardDlg::ApplyKeyboardLayout(const DeviceLayout& layout)
{
    for (KeyboardCtrl* picture : SelectedKeyboardPictures()) {
        // Cleared before the check, so a layout without a keyboard element does not leave the
        // previous device's keys on the picture.
        picture->ClearItem();
        if (!layout.hasKeyboard)
            continue;
        picture->SetRect(layout.keyboardRect);
        picture->SetKeyboardImage(layout.keyboardImage.IsEmpty() ? CString() : L"keyboard\\" + layout.keyboardImage);
        picture->SetWidthAndHeight(layout.keyboardRect.Width(), layout.keyboardRect.Height());
    }
    for (const LayoutKeyItem& key : layout.keys)
        AddLayoutKeyItem(key.name, key.desc, key.code, key.rect, L"");
    if (m_layoutFunction & kThirdKeyboardPicture) {
        if (auto* third = dynamic_cast<KeyboardCtrl*>(GetControl(kKeyboardConfigPictureId)))
            third->SetLightModeColor(1, 0);
    }
}

void KeyboardDlg::AddLayoutKeyItem(const wchar_t* name, const wchar_t* desc, unsigned int code, CRect rect,
                                   const wchar_t* icon)
{
    for (KeyboardCtrl* picture : SelectedKeyboardPictures())
        picture->AddKeyItem(name, desc, code, rect, icon);
}

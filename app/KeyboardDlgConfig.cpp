// The settings pages of both tab sets (the language, the autostart entry and
// the factory reset; the key reset and the two update buttons exist but are
// not placed) and the commands behind their controls. Both pages carry the
// same control ids, so either page's control reaches the same handler; the
// handlers read the page of the current device's tab set.

#include "KeyboardDlg.h"

#include "AppFolders.h"
#include "AutostartEntry.h"
#include "CArea.h"
#include "CCheckButton.h"
#include "DeviceDataDB.h"
#include "FirmwareProgram.h"
#include "KeyboardCtrl.h"
#include "LanguageText.h"
#include "MComboBox.h"
#include "MControlFont.h"
#include "MTabLayout.h"
#include "MText.h"
#include "ProductRegistry.h"
#include "SQLiteStatement.h"
#include "UpgradeButton.h"

namespace {

// The controls of both pages.
constexpr UINT kPanelId = 128;
constexpr UINT kLanguageLabelId = 129;
constexpr UINT kLanguageComboId = 130;
constexpr UINT kAutostartId = 131;
constexpr UINT kResetKeysId = 132;
constexpr UINT kFactoryResetId = 133;
constexpr UINT kCheckUpdateId = 134;
constexpr UINT kFirmwareId = 135;
constexpr UINT kKeyboardPictureId = 136;
constexpr UINT kMousePagePanelId = 611;
// The keyboard lighting page's colour layer choice, which a key reset sets back.
constexpr UINT kColourLayerComboId = 78;

constexpr int kTextResetKeysQuestion = 165;
constexpr int kTextResetKeysTitle = 166;
constexpr int kTextFactoryResetQuestion = 167;
constexpr int kTextFactoryResetTitle = 168;
constexpr int kTextUpToDate = 175;

// The message box's types and its cancel result.
constexpr int kAskOkCancel = 4;
constexpr int kAskOk = 0;
constexpr int kAnswerCancel = 2;

constexpr int kChineseLanguage = 2052;
constexpr int kEnglishLanguage = 1033;
constexpr int kKeyboardPictureMode = 102;
constexpr DWORD kWhite = 0xFFFFFFFF;

// The right edge of the page's column: the mouse page's is 10 pixels wider.
constexpr int kKeyboardColumnRight = 300;
constexpr int kMouseColumnRight = 310;

} // namespace

namespace {

using ConfigPage = KeyboardDlg::ConfigPage;

// Builds the controls that both settings pages share, in their order, into
// one tab layout.
ConfigPage BuildConfigControls(MTabLayout* page, const wchar_t* updateButtonClass, int panelAlpha, int panelColour)
{
    ConfigPage built;
    if (!page)
        return built;
    auto text = [](int id) { return GetLanguageText(id, kDialogSection); };
    auto white = [](MControlFont* control) {
        if (control)
            control->SetTextColor(Gdiplus::Color(kWhite));
    };
    auto control = [&](const wchar_t* cls, UINT id) {
        return static_cast<MControlFont*>(page->CreateControl(cls, id, CRect(), nullptr, TRUE, TRUE));
    };
    auto button = [&](const wchar_t* cls, UINT id, int textId) {
        MControlFont* made = control(cls, id);
        if (made) {
            made->SetImage(L"btn_apply.png", 4);
            made->SetTitle(text(textId));
            white(made);
        }
        return made;
    };

    built.panel = static_cast<CArea*>(page->CreateArea(L"CArea", kPanelId, CRect(), nullptr, TRUE, TRUE));
    if (built.panel)
        built.panel->SetTransparent(panelAlpha, panelAlpha, static_cast<DWORD>(panelColour));
    built.languageLabel =
        static_cast<MText*>(page->CreateArea(L"MText", kLanguageLabelId, CRect(), nullptr, TRUE, TRUE));
    if (built.languageLabel) {
        built.languageLabel->SetTitle(text(ConfigPage::kTextLanguage));
        white(built.languageLabel);
    }
    built.language = static_cast<MComboBox*>(control(L"MComboBox", kLanguageComboId));
    if (built.language) {
        built.language->SetImage(L"img_combobox.png", 4);
        white(built.language);
        built.language->AddItem(L"Chinese(简体中文)", kChineseLanguage, nullptr, Gdiplus::Color(kWhite));
        built.language->AddItem(L"English", kEnglishLanguage, nullptr, Gdiplus::Color(kWhite));
        built.language->SelectData(g_languageId);
    }
    built.autostart = static_cast<CCheckButton*>(control(L"CCheckButton", kAutostartId));
    if (built.autostart) {
        built.autostart->SetImage(L"btn_checkbox.png", 8);
        built.autostart->SetTitle(text(ConfigPage::kTextAutostart));
        white(built.autostart);
        built.autostart->SetCheck(HasAutostartEntry() ? 1 : 0);
    }
    built.resetKeys = button(L"MButton", kResetKeysId, ConfigPage::kTextResetKeys);
    built.factoryReset = button(L"MButton", kFactoryResetId, ConfigPage::kTextFactoryReset);
    built.checkUpdate = button(updateButtonClass, kCheckUpdateId, ConfigPage::kTextCheckUpdate);
    built.firmware = button(updateButtonClass, kFirmwareId, ConfigPage::kTextFirmware);
    return built;
}

void Place(MControl* control, const CRect& rect)
{
    if (control)
        control->SetRect(rect);
}

// The placed controls; 132, 134 and 135 keep their empty rectangles.
void SizeConfigControls(const ConfigPage& page, int panelRight, int columnRight, int h)
{
    Place(page.panel, CRect(60, 60, panelRight, h - 1));
    Place(page.languageLabel, CRect(80, 120, 180, 150));
    Place(page.language, CRect(80, 150, columnRight, 188));
    Place(page.autostart, CRect(80, 200, columnRight, 238));
    Place(page.factoryReset, CRect(80, 360, columnRight, 396));
}

} // namespace

void KeyboardDlg::BuildKeyboardConfigPage()
{
    m_keyboardConfig = BuildConfigControls(m_keyboardConfigLayout, L"UpgradeButton", m_panelAlpha, m_panelColor);
    m_updateButton = dynamic_cast<UpgradeButton*>(m_keyboardConfig.checkUpdate);
    if (!m_keyboardConfigLayout)
        return;
    // The picture the keyboard layout reader fills; it has no place here.
    if (auto* picture = dynamic_cast<KeyboardCtrl*>(
            m_keyboardConfigLayout->CreateControl(L"KeyboardCtrl", kKeyboardPictureId, CRect(), nullptr, TRUE, TRUE)))
        picture->SetKeyboardCtrlMode(kKeyboardPictureMode);
}

void KeyboardDlg::BuildMouseConfigPage()
{
    m_mouseConfig = BuildConfigControls(m_mouseConfigLayout, L"MButton", m_panelAlpha, m_panelColor);
    if (!m_mouseConfigLayout)
        return;
    m_mouseConfig.lowerPanel = static_cast<CArea*>(
        m_mouseConfigLayout->CreateArea(L"CArea", kMousePagePanelId, CRect(), nullptr, TRUE, TRUE));
    if (m_mouseConfig.lowerPanel)
        m_mouseConfig.lowerPanel->SetTransparent(m_panelAlpha, m_panelAlpha, static_cast<DWORD>(m_panelColor));
}

void KeyboardDlg::SizeKeyboardConfigPage(CRect client)
{
    SizeConfigControls(m_keyboardConfig, 320, kKeyboardColumnRight, client.bottom);
}

void KeyboardDlg::SizeMouseConfigPage(CRect client)
{
    SizeConfigControls(m_mouseConfig, 330, kMouseColumnRight, client.bottom);
    Place(m_mouseConfig.lowerPanel, CRect(350, client.bottom - 270, client.right - 1, client.bottom - 1));
}

KeyboardDlg::ConfigPage& KeyboardDlg::ShownConfigPage()
{
    return IsMouseType(m_deviceType) ? m_mouseConfig : m_keyboardConfig;
}

int KeyboardDlg::AskUser(int messageId, int captionId, int type)
{
    // The system's message box, whose OK and cancel answer 1 and 2 as the
    // program's own box does.
    const int answer = MessageBoxW(m_hWnd, GetLanguageText(messageId, kDialogSection),
                                   GetLanguageText(captionId, kDialogSection),
                                   (type == kAskOkCancel ? MB_OKCANCEL : MB_OK) | MB_TASKMODAL);
    return answer == IDCANCEL ? kAnswerCancel : 1;
}

LRESULT KeyboardDlg::OnLanguageSelected()
{
    const bool mouse = IsMouseType(m_deviceType);
    MComboBox* shown = ShownConfigPage().language;
    if (!shown)
        return 1;
    g_languageId = static_cast<int>(shown->GetCurData());
    WriteLanguageId(g_languageId);
    if (MComboBox* other = (mouse ? m_keyboardConfig : m_mouseConfig).language)
        other->SelectData(g_languageId);
    // Every page in the new language; the shown tab set last, whose page
    // title both refreshes set.
    if (mouse) {
        RefreshKeyboardTexts();
        RefreshLanguageTexts();
    } else {
        RefreshLanguageTexts();
        RefreshKeyboardTexts();
    }
    return 1;
}

LRESULT KeyboardDlg::OnAutostartClicked()
{
    CCheckButton* shown = ShownConfigPage().autostart;
    if (!shown)
        return 1;
    SetAutostartEntry(shown->GetCheck() != 0, GetProgramPath());
    // Both boxes show what the key holds now, also when it could not change.
    const int present = HasAutostartEntry() ? 1 : 0;
    for (CCheckButton* box : {m_keyboardConfig.autostart, m_mouseConfig.autostart}) {
        if (box)
            box->SetCheck(present);
    }
    return 1;
}

LRESULT KeyboardDlg::OnResetKeys()
{
    if (AskUser(kTextResetKeysQuestion, kTextResetKeysTitle, kAskOkCancel) == kAnswerCancel)
        return 0;
    DeviceDataDB* db = GetDeviceDataDB();
    {
        CritSectionGuard guard(&db->m_lock);
        SQLiteStatement statement;
        if (db->m_db.Prepare(&statement, "DELETE FROM t_key_macro_data WHERE profile = ?", -1) == 0) {
            statement.BindInt(1, m_profileId);
            statement.Step();
        }
    }
    if (auto* layers = dynamic_cast<MComboBox*>(GetControl(kColourLayerComboId)))
        layers->SetCurSel(0);
    RunPageStep(PageStep::ShowKeyAssignments);
    if (m_remapActive) {
        LoadRemapTable();
        return 1;
    }
    QueueJobWithWait(kJobSendKeyTable);
    return 1;
}

LRESULT KeyboardDlg::OnFactoryReset()
{
    if (AskUser(kTextFactoryResetQuestion, kTextFactoryResetTitle, kAskOkCancel) == kAnswerCancel)
        return 0;
    SetRegistryString(L"exit_mode", L"0");

    // Back to the Windows language when the program has it; otherwise the
    // language stays.
    const int ui = GetUserDefaultUILanguage();
    WriteLanguageId(ui == kChineseLanguage ? kChineseLanguage : kEnglishLanguage);
    MComboBox* shown = ShownConfigPage().language;
    if (shown) {
        shown->SelectData(ui);
        g_languageId = static_cast<int>(shown->GetCurData());
    }
    WriteLanguageId(g_languageId);
    for (MComboBox* combo : {m_keyboardConfig.language, m_mouseConfig.language}) {
        if (combo && combo != shown)
            combo->SelectData(g_languageId);
    }
    RefreshLanguageTexts();
    RefreshKeyboardTexts();

    if (m_deviceEntryIndex < 0 || m_deviceEntryIndex >= static_cast<int>(m_devices.size()))
        return 0;
    DeviceDataDB* db = GetDeviceDataDB();
    {
        // No other thread may run a statement while the file is reopened.
        CritSectionGuard guard(&db->m_lock);
        db->OpenAndWipe(m_dataFolder, kDatabaseName);
    }
    LoadMouseLayout(m_devices[m_deviceEntryIndex].type);
    QueueJobWithWait(kJobFactoryReset);
    return 1;
}

LRESULT KeyboardDlg::OnCheckUpdateClicked()
{
    if (m_updateButton && m_updateButton->GetUpgradeStatus() != 0)
        return 1;
    AskUser(kTextUpToDate, ConfigPage::kTextCheckUpdate, kAskOk);
    return 1;
}

LRESULT KeyboardDlg::OnFirmwareClicked()
{
    const CString path = FirmwareProgramPath(GetAppDirectory(), m_firmwareFile);
    if (!path.IsEmpty() && GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES)
        QueueJob(kJobRunFirmwareTool);
    return 1;
}

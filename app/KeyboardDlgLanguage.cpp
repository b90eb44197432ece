// The main window's texts put in again after a change of language: the
// frame, each tab set with its pages, and the default names of the profile
// and macro lists. Controls of pages that the program does not build are
// skipped.

#include "KeyboardDlg.h"

#include "CCheckButton.h"
#include "CImageButton.h"
#include "CloseWindowTipDlg.h"
#include "DListBox.h"
#include "DPIControl.h"
#include "DeviceDataDB.h"
#include "KeyFuncControl.h"
#include "LanguageText.h"
#include "MComboBox.h"
#include "MTabCtrl.h"
#include "MText.h"
#include "MouseCtrl.h"
#include "MouseKeyCtrl.h"
#include "CDeviceCtrl.h"

namespace {

// Rewrites visible texts from tables that pair a control id with a text id, so a new label usually
// needs just a table entry. RefreshLanguageTexts serves the mouse pages and RefreshKeyboardTexts
// the keyboard pages; both share the helpers for the page title, frame, configuration page and
// macro page. ApplyPageTexts handles fixed texts, while lists, pictures and composed captions are
// refreshed by separate steps. Some of those steps go back to the page's own functions, so the
// current profile, assignments and light modes are shown again in the new language.
constexpr int kChineseLanguage = 2052;
constexpr int kEnglishLanguage = 1033;

// The page title's text of each tab item id.
struct TabText
{
    int itemId;
    int textId;
};
// Keyboard and mouse tabs have different item ids but may share a text: ids 1 and 6 both lead to
// 51, ids 5 and 10 both to 56.
constexpr TabText kTabTexts[] = {{0, 50}, {1, 51}, {6, 51}, {2, 52}, {7, 52}, {3, 53},
                                 {9, 53}, {4, 55}, {5, 56}, {10, 56}, {8, 800}};

// Finds the text by the tab's item id, not by its position. The result -1 means the id has no
// text, and RefreshFrameTexts then leaves that tab's text alone.
int TabTextId(int itemId)
{
    for (const TabText& entry : kTabTexts) {
        if (entry.itemId == itemId)
            return entry.textId;
    }
    return -1;
}

// One text of a page: a control's title, its tooltip, or an item of a combo.
enum class TextKind { Title, Tooltip, ComboItem };
// One table row. The item field matters only for ComboItem, where it is the zero-based position in
// the combo; the other kinds leave it at 0.
struct PageText
{
    UINT controlId;
    TextKind kind;
    int textId;
    int item = 0;  // the combo item
};

using enum TextKind;

// A combo has one entry for each item, so control 519 appears five times. The last number is the
// position and must match the order in which the combo was filled.
constexpr PageText kMouseKeyPageTexts[] = {
    {506, Tooltip, 28}, {507, Tooltip, 30}, {508, Tooltip, 29}, {509, Tooltip, 26}, {510, Tooltip, 27},
    {515, Title, 830},  {518, Title, 831},  {519, ComboItem, 207, 0}, {519, ComboItem, 205, 1},
    {519, ComboItem, 206, 2}, {519, ComboItem, 208, 3}, {519, ComboItem, 209, 4}, {522, Title, 22},
};

constexpr PageText kDpiPageTexts[] = {
    {524, Title, 802}, {529, Title, 807}, {532, Title, 808}, {533, Title, 809}, {536, Title, 810}, {537, Title, 811},
};

constexpr PageText kMouseLightPageTexts[] = {
    {558, Title, 82},  {560, Title, 83},  {562, Title, 85},  {580, Title, 850}, {581, Title, 851},
    {582, Title, 852}, {583, Title, 853}, {584, Title, 854}, {585, Title, 855}, {599, Title, 920},
    {601, Title, 921}, {600, ComboItem, 926, 0}, {600, ComboItem, 928, 1}, {600, ComboItem, 929, 2},
};

// Applied by both refresh functions, since the keyboard and the mouse window each show the macro
// page.
constexpr PageText kMacroPageTexts[] = {
    {87, Title, 300},  {89, Title, 301},  {90, ComboItem, 302, 0}, {90, ComboItem, 303, 1},
    {91, Title, 304},  {92, Title, 305},  {93, Title, 306},  {96, ComboItem, 307, 0}, {96, ComboItem, 308, 1},
    {96, ComboItem, 309, 2}, {97, Title, 310}, {98, Title, 311}, {99, Title, 312}, {100, Title, 31},
    {101, Title, 26},  {102, Title, 27},  {103, Title, 33},  {105, Title, 316}, {106, Title, 317},
    {107, Title, 318}, {108, Title, 319}, {113, Title, 320}, {114, Title, 321}, {115, Title, 322},
    {117, Title, 323}, {118, Tooltip, 325}, {119, Tooltip, 326}, {120, Tooltip, 327}, {121, Tooltip, 312},
    {127, Title, 329}, {123, Title, 335}, {124, Title, 336}, {125, Title, 337}, {109, Title, 342},
    {110, Title, 343}, {111, Title, 344},
};

constexpr PageText kKeyboardKeyPageTexts[] = {
    {57, Tooltip, 28}, {58, Tooltip, 30}, {59, Tooltip, 29}, {60, Tooltip, 26}, {61, Tooltip, 27},
};

// The key function picker's item descriptions: key code and text.
constexpr std::pair<int, int> kPickerTexts[] = {
    {232, 272}, {233, 235}, {234, 234}, {235, 236}, {236, 231}, {237, 232}, {238, 230}, {239, 233},
    {240, 271}, {241, 273}, {242, 270}, {243, 276}, {244, 277}, {245, 275}, {246, 274}, {247, 279},
    {248, 278}, {249, 252},
};

// The keyboard lighting page: the label controls have no ids of their own
// in the program, so only the combos and the button are named here.
constexpr PageText kKeyboardLightPageTexts[] = {
    {79, Title, 87}, {81, ComboItem, 101, 0}, {81, ComboItem, 102, 1},
};
// Kept out of the table above because its items are composed of a text and a number in
// RefreshKeyboardTexts.
constexpr UINT kColourLayerComboId = 78;
constexpr int kTextColourLayer = 86;

// Control ids of the lists and pictures.
constexpr UINT kKeyboardProfileListId = 63;
constexpr UINT kKeyFunctionPickerId = 66;
constexpr UINT kKeyboardLightListId = 68;
constexpr UINT kMacroListId = 88;
constexpr UINT kMouseProfileListId = 512;
constexpr UINT kMouseKeyListId = 516;
constexpr UINT kMousePictureId = 517;
constexpr UINT kMouseLightListId = 555;

// The last stage whose choice renames the DPI title, and the title's gap
// between its text and the value.
constexpr int kLastTitledDpiStage = 549;
constexpr wchar_t kDpiTitleGap[] = L"   ";

constexpr int kTextDeviceConnected = 60;
constexpr int kTextNoDevice = 61;
constexpr int kTextMinimize = 3;
constexpr int kTextWebsite = 5;

CString Text(int id)
{
    return GetLanguageText(id, kDialogSection);
}

// A text id held as decimal text: the number at its start, 0 without one.
int TextIdOf(const CString& text)
{
    return _wtoi(text);
}

// Accepts null and controls that have no title: dynamic_cast gives null for both and nothing
// happens. RefreshConfigPageTexts passes its members without checks because of this.
void SetTitle(MControl* control, const CString& text)
{
    if (auto* font = dynamic_cast<MControlFont*>(control))
        font->SetTitle(text);
}

} // namespace

// Swaps a leading default word of the other language for the given word and keeps the rest. With
// Chinese current and "Macro" as the English word, "Macro 3" becomes the given word followed by "
// 3". Text that does not start with that word comes back unchanged.
CString ReplaceDefaultName(const CString& itemText, int languageId, const CString& word, const wchar_t* englishWord,
                           const wchar_t* chineseWord)
{
    // Looks for the word of the language being left: English when Chinese is current, Chinese when
    // English is. Any other language has no counterpart, so names stay as they are.
    const wchar_t* other = languageId == kChineseLanguage   ? englishWord
                           : languageId == kEnglishLanguage ? chineseWord
                                                            : nullptr;
    if (!other)
        return itemText;
    const CString prefix(other);
    if (itemText.GetLength() < prefix.GetLength() || itemText.Left(prefix.GetLength()) != prefix)
        return itemText;
    return word + itemText.Mid(prefix.GetLength());
}

namespace {

// Sets each text of a table on its control. The control is looked up for each entry, and a missing
// one skips just that entry, so one table can serve a page that is only partly built.
void ApplyPageTexts(KeyboardDlg& dlg, std::span<const PageText> texts)
{
    for (const PageText& entry : texts) {
        MControl* control = dlg.GetControl(entry.controlId);
        if (!control)
            continue;
        switch (entry.kind) {
        case Title:
            SetTitle(control, Text(entry.textId));
            break;
        case Tooltip:
            control->SetTooltip(Text(entry.textId));
            break;
        case ComboItem:
            // An entry whose control is not a combo is passed over silently, so a wrong id in a
            // table shows up only as a text that stays in the old language.
            if (auto* combo = dynamic_cast<MComboBox*>(control))
                combo->SetItemText(entry.item, Text(entry.textId));
            break;
        }
    }
}

// The list's default names in the current language; the stored names stay.
void RenameDefaultItems(DListBox* list, CString (*displayName)(const CString&))
{
    if (!list)
        return;
    // Works on the text shown now, not on the stored name. Each item keeps its position, so the
    // list need not be filled again.
    for (int i = 0; i < list->GetItemCount(); ++i)
        list->ModifyItemString(i, displayName(list->GetItemText(i)));
}

void RenameDefaultProfiles(DListBox* list)
{
    RenameDefaultItems(list, &KeyboardDlg::ProfileDisplayName);
}

void RenameDefaultMacros(DListBox* list)
{
    RenameDefaultItems(list, &KeyboardDlg::MacroDisplayName);
}

} // namespace

// Refreshes what surrounds the pages. The caller passes the tab set of its own device; null skips
// the tabs but still updates the buttons and the home title.
void KeyboardDlg::RefreshFrameTexts(MTabCtrl* tabs)
{
    // The text id is asked for at each refresh instead of being a constant here, as
    // CloseWindowTipDlg decides what the button's tooltip says.
    if (m_closeButton)
        m_closeButton->SetTooltip(Text(CloseWindowTipDlg::CloseButtonTextId()));
    if (m_minimizeButton)
        m_minimizeButton->SetTooltip(Text(kTextMinimize));
    if (m_websiteButton)
        m_websiteButton->SetTooltip(Text(kTextWebsite));

    if (tabs) {
        for (int i = 0; i < tabs->GetItemCount(); ++i) {
            TabItemInfo* item = tabs->GetItemInfo(i);
            if (!item)
                continue;
            const int textId = TabTextId(item->id);
            if (textId >= 0)
                tabs->SetItemText(i, Text(textId));
        }
    }
    if (m_homeTitle)
        m_homeTitle->SetTitle(Text(m_deviceConnected ? kTextDeviceConnected : kTextNoDevice));
}

// Sets the title of the open page when its id is among those the caller answers for. Id 8 with the
// mouse list gives text 800; an id outside the list leaves the title alone, so neither refresh
// function overwrites the other's title.
void KeyboardDlg::RefreshPageTitle(int itemId, std::initializer_list<int> pageIds)
{
    if (!m_pageTitle)
        return;
    // Item 0 has a tab text, 50, but its page carries no title, so the title is emptied instead of
    // looked up.
    if (itemId == 0) {
        m_pageTitle->SetTitle(CString());
        return;
    }
    for (int id : pageIds) {
        if (id == itemId)
            m_pageTitle->SetTitle(Text(TabTextId(itemId)));
    }
}

// Serves the mouse and the keyboard configuration page alike; controls that were not built are
// skipped inside SetTitle.
void KeyboardDlg::RefreshConfigPageTexts(ConfigPage& page)
{
    SetTitle(page.languageLabel, Text(ConfigPage::kTextLanguage));
    SetTitle(page.autostart, Text(ConfigPage::kTextAutostart));
    SetTitle(page.resetKeys, Text(ConfigPage::kTextResetKeys));
    SetTitle(page.factoryReset, Text(ConfigPage::kTextFactoryReset));
    SetTitle(page.checkUpdate, Text(ConfigPage::kTextCheckUpdate));
    SetTitle(page.firmware, Text(ConfigPage::kTextFirmware));
}

void KeyboardDlg::RefreshLanguageTexts()
{
    // Without the mouse tabs the id is -1, which is in no list, so the page title stays untouched.
    RefreshPageTitle(m_mouseTabs ? m_mouseTabs->GetItemID(m_mouseTabs->GetSelectItem()) : -1, {6, 7, 8, 9, 10});
    RefreshFrameTexts(m_mouseTabs);
    ApplyPageTexts(*this, kMouseKeyPageTexts);

    auto* profiles = dynamic_cast<DListBox*>(GetControl(kMouseProfileListId));
    RenameDefaultProfiles(profiles);
    if (profiles) {
        // Chooses the current profile again by its id once the names have changed, then redraws
        // the list.
        profiles->SetCurData(m_profileId);
        profiles->UpdateControl(1, 0);
    }

    auto* buttons = dynamic_cast<MouseKeyCtrl*>(GetControl(kMouseKeyListId));
    auto* callouts = dynamic_cast<MouseCtrl*>(GetControl(kMousePictureId));
    // The index ties three things together: row i names item i of the button list and callout i of
    // the picture. The function's description goes by key code instead, so changing the row order
    // would move names but not descriptions.
    for (size_t i = 0; i < m_layoutKeyFunctions.size(); ++i) {
        const KeyMacroRow& row = m_layoutKeyFunctions[i];
        // The layout rows hold text ids as decimal text, so "220" is turned into 220 and looked up
        // in the current language.
        const CString name = Text(TextIdOf(row.layout_desc));
        if (buttons) {
            buttons->SetItemText(static_cast<int>(i), name);
            buttons->SetItemKeyDesc(row.key_code, Text(TextIdOf(row.macro_desc)));
        }
        if (callouts)
            callouts->SetItemText(static_cast<int>(i), name);
    }
    // Comes after the loop, which writes the layout's own functions; in the other order the loop's
    // descriptions would be the last ones written.
    RunPageStep(PageStep::ShowMouseKeyAssignments);

    // The DPI title names the value of the chosen stage, one of the first six.
    ApplyPageTexts(*this, kDpiPageTexts);
    // A selection outside the stage ids, such as none at all, leaves the caption alone. The check
    // also comes before the cast to UINT, so a negative value never reaches DpiStage.
    if (m_selectedDpiButton >= static_cast<int>(kFirstDpiStageId) && m_selectedDpiButton <= kLastTitledDpiStage) {
        if (DPIControl* stage = DpiStage(static_cast<UINT>(m_selectedDpiButton)))
            SetDpiCaption(stage->GetDPIValue(), kDpiTitleGap);
    }

    // The mode names again, listed by the page's own rule.
    if (GetControl(kMouseLightListId))
        ListMouseLightModes();
    ApplyPageTexts(*this, kMouseLightPageTexts);
    RefreshConfigPageTexts(m_mouseConfig);
    ApplyPageTexts(*this, kMacroPageTexts);
    RenameDefaultMacros(dynamic_cast<DListBox*>(GetControl(kMacroListId)));
}

// The keyboard's counterpart of RefreshLanguageTexts. It takes the open page from m_pageId instead
// of asking the tab set.
void KeyboardDlg::RefreshKeyboardTexts()
{
    RefreshPageTitle(m_pageId, {1, 2, 3, 4, 5});
    RefreshFrameTexts(m_keyboardTabs);
    ApplyPageTexts(*this, kKeyboardKeyPageTexts);
    if (auto* picker = dynamic_cast<KeyFuncControl*>(GetControl(kKeyFunctionPickerId))) {
        // Items are addressed by key code, so the picker's own order does not matter here.
        for (const auto& [code, textId] : kPickerTexts)
            picker->SetItemDesc(code, Text(textId));
    }

    auto* profiles = dynamic_cast<DListBox*>(GetControl(kKeyboardProfileListId));
    RenameDefaultProfiles(profiles);
    if (profiles) {
        profiles->SetCurData(m_profileId);
        profiles->UpdateControl(1, 0);
    }
    // The tips on the key picture hold texts in the old language; this step has the assignments
    // shown again after the profile list is up to date.
    RunPageStep(PageStep::ShowKeyAssignments);

    ApplyPageTexts(*this, kKeyboardLightPageTexts);
    if (auto* layers = dynamic_cast<MComboBox*>(GetControl(kColourLayerComboId))) {
        for (int i = 0; i < 3; ++i) {
            CString item;
            // Gives the three items the numbers 1 to 3 after the same word. GetString passes a
            // plain pointer for %s, and the temporary text lives until the call ends.
            item.Format(L"%s %d", Text(kTextColourLayer).GetString(), i + 1);
            layers->SetItemText(i, item);
        }
    }
    // The modes are listed again only if their list exists, as on the mouse side.
    if (GetControl(kKeyboardLightListId))
        ListKeyboardLightModes();
    RefreshConfigPageTexts(m_keyboardConfig);
    ApplyPageTexts(*this, kMacroPageTexts);
    RenameDefaultMacros(dynamic_cast<DListBox*>(GetControl(kMacroListId)));
}

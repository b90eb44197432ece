// The macro page, shared by the keyboard and the mouse tab sets: the list of
// macros with add, delete, rename and paste, the play options of the chosen
// macro, and its steps, which can be moved, deleted, given another delay and
// saved. Macros belong to no profile. Recording is KeyboardDlgRecording.cpp.

#include "KeyboardDlg.h"

#include <memory>

#include "CArea.h"
#include "CImageButton.h"
#include "CRadioButton.h"
#include "CRecordList.h"
#include "DListBox.h"
#include "DeviceDataDB.h"
#include "LanguageText.h"
#include "MButton.h"
#include "MComboBox.h"
#include "MEdit.h"
#include "MTabLayout.h"
#include "MText.h"
#include "MenuWnd.h"
#include "OwnMessage.h"
#include "PageBuilder.h"

namespace {

// Gdiplus::Color reads this as alpha, red, green, blue: fully opaque light grey. It is the text
// colour handed to nearly every control the page builds.
constexpr DWORD kE6 = 0xFFE6E6E6;
constexpr int kPanelAlpha = 20;
constexpr DWORD kPanelFill = 0x373737;
constexpr DWORD kHeaderFill = 0x333333;
constexpr DWORD kEditBack = 0x080808;

// These codes arrive in OnMacroListNotify from the macro list. They have meaning only together
// with the control that sends them; the mouse key page uses 29 for something else.
constexpr UINT kCodePressed = 1;
constexpr UINT kCodeRightClick = 5;
constexpr UINT kCodeRenamed = 29;

// Commands of the macro list's menu.
constexpr LPARAM kCommandAdd = 600;
// OnMacroMenuCommand switches on these values, so a menu entry has to be added with exactly the
// number of the case that is to run.
constexpr LPARAM kCommandDelete = 605;
constexpr LPARAM kCommandCopy = 606;
constexpr LPARAM kCommandImport = 607;
constexpr LPARAM kCommandExport = 608;
constexpr LPARAM kCommandRename = 609;
constexpr LPARAM kCommandPaste = 610;

constexpr int kTextMacroPrefix = 331;
constexpr int kTextPaste = 32;
constexpr int kTextEmptyName = 548;
constexpr int kTextEmptyNameCaption = 549;

// The field takes two digits, so typing cannot pass 99. The lower limit matters more often: an
// entry of 0 is raised to 1 and written back.
constexpr int kMinPlayCount = 1;
constexpr int kMaxPlayCount = 99;
// The fixed delay stored with the measured and the no-delay options.
constexpr int kDefaultFixedDelay = 10;

// Loop types of the three play-mode radios.
constexpr int kLoopTypes[3] = {0, 16, 32};

// Default name prefixes as they are stored.
constexpr wchar_t kEnglishMacroPrefix[] = L"Macro";
constexpr wchar_t kChineseMacroPrefix[] = L"\u5B8F";

CString Text(int id)
{
    return GetLanguageText(id, kDialogSection);
}

CString Decimal(int value)
{
    CString text;
    text.Format(L"%d", value);
    return text;
}

// dynamic_cast of a null pointer gives null, so a control that was not created, or one that is no
// MControlFont, is passed over without an extra test at the call sites.
void SetTitleOf(MControl* control, const CString& title)
{
    if (auto* font = dynamic_cast<MControlFont*>(control))
        font->SetTitle(title);
}

bool IsChecked(CRadioButton* radio)
{
    return radio && radio->GetCheck() != 0;
}

// Sets one radio and does not clear its neighbours itself. LoadMacroSteps checks one radio after
// another of a row, so it counts on the group name given in BuildMacroPage to keep a single
// choice.
void Check(CRadioButton* radio)
{
    if (radio)
        radio->SetCheck(1);
}

// The limit is in characters, so it also bounds the numbers: 2 digits allow up to 99, 4 up to 9999
// and 5 up to 99999.
void StyleEdit(MEdit* edit, int limit, bool digits)
{
    if (!edit)
        return;
    edit->SetLimitText(limit);
    edit->SetNumberOnly(digits ? 1 : 0);
    edit->SetEditBKColor(kEditBack);
}

} // namespace

// Used wherever a macro's name is shown. The stored name goes in unchanged and only the returned
// text follows the current language, so the result must not be taken for what the database holds.
CString KeyboardDlg::MacroDisplayName(const CString& stored)
{
    return ReplaceDefaultName(stored, g_languageId, Text(kTextMacroPrefix), kEnglishMacroPrefix, kChineseMacroPrefix);
}

// Creates the controls in m_macroLayout and sets their starting state, without positions;
// SizeMacroPage gives those. Later code guards most control pointers against null, and new code
// should do the same.
void KeyboardDlg::BuildMacroPage()
{
    PageBuilder page(m_macroLayout);
    m_macroListPanel = page.Panel(86, kPanelAlpha, kPanelFill);
    m_macroListTitle = page.Text(87, Text(300), kE6);
    // The class name in the string and the type in the cast must agree, because static_cast checks
    // nothing at run time.
    m_macroList = static_cast<DListBox*>(page.Control(L"DListBox", 88));
    if (m_macroList) {
        m_macroList->SetImage(L"icon//icon_circle.png", 2);
        m_macroList->SetEditImage(L"img_edit.png", 4);
        m_macroList->EnableShowEdit(1);
    }
    m_macroInsertTitle = page.Text(89, Text(301), kE6);
    m_macroInsertPlace = page.Combo(90, kE6);
    if (m_macroInsertPlace) {
        // Both entries carry the data 0, so only their position in the combo box tells them apart.
        m_macroInsertPlace->AddItem(Text(302), 0, nullptr, Gdiplus::Color(kE6));
        m_macroInsertPlace->AddItem(Text(303), 0, nullptr, Gdiplus::Color(kE6));
        m_macroInsertPlace->SetCurSel(0);
    }
    // Control ids and text ids run in step with the index: i = 2 creates control 93 with text 306.
    // Inserting an id in the middle would shift the captions.
    for (int i = 0; i < 3; ++i)
        m_macroEventRadios[i] = page.Radio(91 + i, Text(304 + i), L"MACRO_EVENT", kE6);
    Check(m_macroEventRadios[0]);
    m_macroKeyEdit = page.Edit(94, L"", kE6);
    StyleEdit(m_macroKeyEdit, 60, false);
    if (m_macroKeyEdit)
        m_macroKeyEdit->EnableCharMessage(0);
    m_macroMouseCombo = page.Combo(96, kE6);
    if (m_macroMouseCombo) {
        // The item data starts at 1 while the index starts at 0, so the third entry has index 2,
        // text 309 and data 3.
        for (int i = 0; i < 3; ++i)
            m_macroMouseCombo->AddItem(Text(307 + i), i + 1, nullptr, Gdiplus::Color(kE6));
        m_macroMouseCombo->SetCurSel(0);
    }
    m_macroNumberEdit = page.Edit(95, L"", kE6);
    StyleEdit(m_macroNumberEdit, 4, true);
    m_macroInsertButton = page.Button(97, L"btn_apply.png", Text(310), kE6);
    m_macroAddButton = page.Button(98, L"btn_apply.png", Text(311), kE6);
    m_macroDeleteButton = page.Button(99, L"btn_apply.png", Text(312), kE6);
    m_macroCopyButton = page.Button(100, L"btn_apply.png", Text(31), kE6);
    m_macroImportButton = page.Button(101, L"btn_apply.png", Text(26), kE6);
    m_macroExportButton = page.Button(102, L"btn_apply.png", Text(27), kE6);
    m_macroRenameButton = page.Button(103, L"btn_apply.png", Text(33), kE6);
    m_playCountTitle = page.Text(105, Text(316), kE6);
    m_playCountEdit = page.Edit(104, L"1", kE6);
    StyleEdit(m_playCountEdit, 2, true);
    // The radio at index i stands for delay type i + 1 in the database. LoadMacroSteps and
    // OnMacroPlayOptionChanged both rely on this order.
    for (int i = 0; i < 3; ++i)
        m_delayRadios[i] = page.Radio(106 + i, Text(317 + i), L"DELAY_TIME", kE6);
    Check(m_delayRadios[0]);
    // The index of a radio here is also the index into kLoopTypes, so the second radio means loop
    // type 16 and the third 32.
    for (int i = 0; i < 3; ++i)
        m_loopRadios[i] = page.Radio(109 + i, Text(342 + i), L"LOOP_TYPE", kE6);
    Check(m_loopRadios[0]);
    m_fixedDelayEdit = page.Edit(112, L"10", kE6);
    StyleEdit(m_fixedDelayEdit, 5, true);
    // Only the fixed-delay choice, not the measured one checked, uses it.
    EnableControl(m_fixedDelayEdit, false);
    m_fixedDelayUnit = page.Text(113, Text(320), kE6);
    m_recordButton = page.Button(114, L"btn_apply.png", Text(321), PageBuilder::kClassColour);
    m_stopRecordButton = page.Button(115, L"btn_apply.png", Text(322), PageBuilder::kClassColour);
    // Record and stop are given the same rectangle in SizeMacroPage, so just one of them may be
    // visible at a time.
    ShowControl(m_stopRecordButton, false);
    m_stepsTitle = page.Text(117, Text(323), kE6);
    m_stepDelayButton = page.ImageButton(118, L"btn_record_time.png", Text(325));
    m_stepUpButton = page.ImageButton(119, L"btn_record_up.png", Text(326));
    m_stepDownButton = page.ImageButton(120, L"btn_record_down.png", Text(327));
    m_stepDeleteButton = page.ImageButton(121, L"btn_record_del.png", Text(312));
    m_stepsPanel = page.Panel(116, kPanelAlpha, kPanelFill);
    m_stepsHeader = page.Panel(122, 0, kHeaderFill);
    for (int i = 0; i < 3; ++i) {
        m_stepsColumns[i] = page.Text(123 + i, Text(335 + i), kE6);
        if (m_stepsColumns[i])
            m_stepsColumns[i]->SetAlignment(1);
    }
    m_stepList = static_cast<CRecordList*>(page.Control(L"CRecordList", 126));
    m_saveStepsButton = page.Button(127, L"btn_apply.png", Text(329), kE6);
}

// Takes right and bottom as width and height, so the rectangle has to start at 0, 0. The list, the
// steps and the save row follow the window size; the controls between them have fixed positions.
void KeyboardDlg::SizeMacroPage(CRect client)
{
    const int w = client.right;
    const int h = client.bottom;
    PlaceControl(m_macroListTitle, CRect(60, 60, 240, 90));
    // Panel and list share one rectangle: the panel supplies the half-transparent background of
    // the list. The steps panel and the step list below are paired in much the same way, less the
    // header's 30 pixels.
    PlaceControl(m_macroListPanel, CRect(60, 90, 330, h - 1));
    PlaceControl(m_macroList, CRect(60, 90, 330, h - 1));
    PlaceControl(m_macroAddButton, CRect(350, 150, 460, 185));
    PlaceControl(m_macroDeleteButton, CRect(470, 150, 580, 185));
    PlaceControl(m_macroRenameButton, CRect(590, 150, 700, 185));
    PlaceControl(m_macroImportButton, CRect(350, 195, 460, 230));
    PlaceControl(m_macroExportButton, CRect(470, 195, 580, 230));
    // Copy ends the second row, so that the list's paste menu can be reached.
    PlaceControl(m_macroCopyButton, CRect(590, 195, 700, 230));
    PlaceControl(m_playCountTitle, CRect(350, 295, 510, 325));
    PlaceControl(m_playCountEdit, CRect(510, 295, 570, 325));
    // The delay and the first two play-mode radios one under the other.
    MControl* radios[] = {m_delayRadios[0], m_delayRadios[1], m_delayRadios[2], m_loopRadios[0], m_loopRadios[1]};
    // Rows are 35 pixels apart: i = 0 starts at 345, i = 2 at 415 and i = 4 at 485. The remaining
    // radio at 520 continues the same spacing.
    for (int i = 0; i < 5; ++i)
        PlaceControl(radios[i], CRect(350, 345 + 35 * i, 550, 375 + 35 * i));
    PlaceControl(m_loopRadios[2], CRect(350, 520, 550, 550));
    // 415 is the row of the third delay radio (345 + 35 * 2), the option this field belongs to. If
    // the spacing of the radios changes, this field and its unit must move too.
    PlaceControl(m_fixedDelayEdit, CRect(510, 415, 570, 445));
    PlaceControl(m_fixedDelayUnit, CRect(570, 415, 610, 445));
    PlaceControl(m_stepsTitle, CRect(720, 120, 880, 150));
    PlaceControl(m_stepsPanel, CRect(720, 150, w - 60, h - 80));
    PlaceControl(m_stepsHeader, CRect(720, 150, w - 60, 180));
    PlaceControl(m_stepsColumns[0], CRect(720, 150, 880, 180));
    PlaceControl(m_stepsColumns[1], CRect(900, 150, 1000, 180));
    PlaceControl(m_stepsColumns[2], CRect(1020, 150, 1140, 180));
    PlaceControl(m_stepList, CRect(720, 180, w - 60, h - 80));
    const CRect save(w - 180, h - 60, w - 60, h - 30);
    PlaceControl(m_saveStepsButton, save);
    CRect record = save;
    // The save button is 120 wide, so a shift of 130 leaves a gap of 10 between the two buttons.
    record.OffsetRect(-130, 0);
    PlaceControl(m_recordButton, record);
    PlaceControl(m_stopRecordButton, record);
    // The icons are 20 pixels wide and are laid out from right to left in steps of 30: down at w -
    // 80, up at w - 110, delete at w - 140.
    CRect down(w - 80, 120, w - 60, 140);
    PlaceControl(m_stepDownButton, down);
    down.OffsetRect(-30, 0);
    PlaceControl(m_stepUpButton, down);
    down.OffsetRect(-30, 0);
    PlaceControl(m_stepDeleteButton, down);
}

// Switches what needs a chosen macro. Add and import are left out because they must work with an
// empty list, and the fixed-delay field is left out because its state depends on the delay option,
// which LoadMacroSteps applies.
void KeyboardDlg::EnableMacroControls(bool on)
{
    MControl* controls[] = {
        m_macroInsertPlace, m_macroEventRadios[0], m_macroEventRadios[1], m_macroEventRadios[2], m_macroKeyEdit,
        m_macroNumberEdit, m_macroMouseCombo, m_macroInsertButton, m_macroDeleteButton, m_macroCopyButton,
        m_macroExportButton, m_macroRenameButton, m_playCountEdit, m_delayRadios[0], m_delayRadios[1],
        m_delayRadios[2], m_loopRadios[0], m_loopRadios[1], m_loopRadios[2], m_recordButton, m_stopRecordButton,
        m_stepDelayButton, m_stepUpButton, m_stepDownButton, m_stepDeleteButton, m_stepList, m_saveStepsButton,
    };
    for (MControl* control : controls)
        EnableControl(control, on);
}

// Rebuilds the whole list from the database and ends with the first macro selected and its steps
// loaded. With no macros the page stays empty and disabled, since the controls are switched off
// before the rows are read.
void KeyboardDlg::LoadMacroList()
{
    m_copiedMacroId = 0;
    if (m_macroList)
        m_macroList->DeleteAllItems();
    if (m_stepList)
        m_stepList->DeleteAllItems();
    EnableMacroControls(false);
    if (!m_macroList)
        return;

    std::vector<MacroRow*> rows;
    GetDeviceDataDB()->GetMacros(rows);
    // The macro id travels as item data. The other handlers get from the selection to the database
    // through it, never through the position or the shown name.
    for (MacroRow* row : rows)
        m_macroList->AddString(MacroDisplayName(row->name), row->macro_id, -1);
    // Noted before DeleteRows gets the vector, so that the test below does not depend on what is
    // left in it.
    const bool any = !rows.empty();
    DeleteRows(rows);
    if (any) {
        m_macroList->SetCurSel(0);
        LoadMacroSteps(static_cast<int>(m_macroList->GetItemData(0)));
        EnableMacroControls(true);
    }
}

// First puts every input back to its default and then lays the stored values over it. A macro that
// cannot be read therefore shows the defaults, not the options of the one shown before.
void KeyboardDlg::LoadMacroSteps(int macroId)
{
    if (m_stepList)
        m_stepList->DeleteAllItems();
    if (m_macroInsertPlace)
        m_macroInsertPlace->SetCurSel(0);
    Check(m_macroEventRadios[0]);
    SetTitleOf(m_macroKeyEdit, L"");
    ShowControl(m_macroKeyEdit, true);
    ShowControl(m_macroNumberEdit, false);
    ShowControl(m_macroMouseCombo, false);
    SetTitleOf(m_playCountEdit, L"1");
    Check(m_delayRadios[0]);
    SetTitleOf(m_fixedDelayEdit, L"10");
    // Disabled here and enabled again only for delay type 3 below. Without this, a fixed-delay
    // macro would leave the field open for the next macro.
    EnableControl(m_fixedDelayEdit, false);
    // Loading a macro ends a pending copy, so a paste has to follow the copy before another macro
    // is loaded.
    m_copiedMacroId = 0;

    MacroRow macro;
    if (GetDeviceDataDB()->GetMacro(macroId, macro)) {
        SetTitleOf(m_playCountEdit, Decimal(macro.play_times));
        // Types 1, 2 and 3 belong to radios 0, 1 and 2. Any other stored value falls through and
        // keeps radio 0, checked above.
        if (macro.delay_type == 2) {
            Check(m_delayRadios[1]);
        } else if (macro.delay_type == 3) {
            Check(m_delayRadios[2]);
            EnableControl(m_fixedDelayEdit, true);
            SetTitleOf(m_fixedDelayEdit, Decimal(macro.delay_time));
        } else if (macro.delay_type == 1) {
            Check(m_delayRadios[0]);
        }
        // The first radio is the answer for loop type 0 and for any value not in kLoopTypes; 16
        // and 32 then move the check to the second or third.
        Check(m_loopRadios[0]);
        if (macro.loop_type == kLoopTypes[1])
            Check(m_loopRadios[1]);
        else if (macro.loop_type == kLoopTypes[2])
            Check(m_loopRadios[2]);
    }

    std::vector<MacroRecordRow*> steps;
    GetDeviceDataDB()->GetMacroRecords(macroId, steps);
    if (m_stepList) {
        for (MacroRecordRow* step : steps)
            m_stepList->AddString(step->desc, step->type, step->value, step->delay_time);
        m_stepList->UpdateControl(TRUE, FALSE);
    }
    // Outside the test for the list, so the rows are given back even when there is no control to
    // fill.
    DeleteRows(steps);
}

// Serves three notifications of the macro list. A press reloads the page for the selected macro, a
// right click offers the paste menu, and a finished rename is written to the database.
LRESULT KeyboardDlg::OnMacroListNotify(UINT code)
{
    if (!m_macroList)
        return 0;
    const int selected = m_macroList->GetCurSel();
    switch (code) {
    case kCodePressed:
        // With nothing selected there is no macro to act on, so the controls are disabled and the
        // old steps removed.
        if (selected < 0) {
            EnableMacroControls(false);
            if (m_stepList)
                m_stepList->DeleteAllItems();
            return 0;
        }
        EnableMacroControls(true);
        LoadMacroSteps(static_cast<int>(m_macroList->GetItemData(selected)));
        return 1;
    case kCodeRightClick:
        // The menu holds just the paste entry, so it is not opened while no macro has been copied.
        if (m_copiedMacroId > 0) {
            // The menu is ours to delete once its loop is over.
            auto menu = std::make_unique<MenuWnd>(static_cast<MObject*>(this));
            POINT cursor;
            GetCursorPos(&cursor);
            menu->Create(m_hWnd, CPoint(cursor.x, cursor.y), kMsgMacroMenu, CString(), 30, 200, BACKMODE_FRAME);
            // The number given here is the one OnMacroMenuCommand handles as paste. The entry has
            // to be added before RunMenu starts the menu's loop.
            menu->AddMenu(Text(kTextPaste), static_cast<UINT>(kCommandPaste), CString(), 0, -1);
            RunMenu(*menu, kMsgMacroMenu, SW_SHOW);
        }
        return 1;
    case kCodeRenamed: {
        if (selected < 0)
            return 0;
        const int macroId = static_cast<int>(m_macroList->GetItemData(selected));
        const CString name = m_macroList->GetItemText(selected);
        // An empty name never reaches the database. The stored one is read again and put back into
        // the list, since the list already shows the empty text.
        if (name.IsEmpty()) {
            MacroRow macro;
            GetDeviceDataDB()->GetMacro(macroId, macro);
            RefuseEmptyName(m_macroList, selected, MacroDisplayName(macro.name));
            return 0;
        }
        GetDeviceDataDB()->RenameMacro(macroId, name);
        // The function combo box of the mouse key page may be listing macro names at this moment.
        RefreshMacroChoices();
        return 1;
    }
    default:
        return 1;
    }
}

LRESULT KeyboardDlg::OnMacroMenuCommand(LPARAM command)
{
    switch (command) {
    case kCommandAdd:
        return OnAddMacro();
    case kCommandDelete:
        return OnDeleteMacro();
    case kCommandCopy:
        return OnCopyMacro();
    case kCommandRename:
        RequestListRename(88);
        return 1;
    case kCommandPaste:
        return OnPasteMacro();
    case kCommandImport:
        return OnImportMacro();
    case kCommandExport:
        return OnExportMacro();
    default:
        return 1;
    }
}

// The row is inserted first because its id becomes the item data of the new list entry. An id of 0
// or less means that nothing was added, and the list is left alone.
LRESULT KeyboardDlg::OnAddMacro()
{
    const CString name = MakeUniqueMacroName(Text(kTextMacroPrefix));
    const int id = GetDeviceDataDB()->AddMacro(name);
    if (id > 0 && m_macroList) {
        const int index = m_macroList->AddString(name, id, -1);
        m_macroList->SetCurSel(index);
        LoadMacroSteps(id);
        EnableMacroControls(true);
        RefreshMacroChoices();
    }
    return 1;
}

// The list entry goes only after the database has confirmed the deletion. After that, whatever
// could still play the macro is brought up to date: the shown mouse assignments and then either
// the remap table or the device.
LRESULT KeyboardDlg::OnDeleteMacro()
{
    if (!m_macroList)
        return 0;
    const int selected = m_macroList->GetCurSel();
    // No selection is turned into id 0, which the next test refuses together with any other id
    // that is not positive.
    const int id = selected < 0 ? 0 : static_cast<int>(m_macroList->GetItemData(selected));
    if (id <= 0)
        return 0;
    if (GetDeviceDataDB()->DeleteMacro(id)) {
        m_macroList->DeleteItem(selected);
        m_macroList->SetCurSel(selected - 1);
        if (m_stepList)
            m_stepList->DeleteAllItems();
        // The buttons that played it have their own functions again.
        if (IsMouseType(m_deviceType))
            ShowMouseKeyAssignments(m_profileId);
        // While remapping is active the table is reloaded in the program; otherwise the device has
        // to be told through a queued job.
        if (m_remapActive) {
            LoadRemapTable();
        } else {
            // A mouse learns its buttons again; a keyboard its key table.
            QueueJobWithWait(IsMouseType(m_deviceType) ? kJobSendMouseKeys : kJobSendKeyTable);
        }
    }
    if (m_macroList->GetItemCount() == 0)
        EnableMacroControls(false);
    return 1;
}

// Remembers only the id. The macro is read when it is pasted, so changes saved in between are part
// of the copy.
LRESULT KeyboardDlg::OnCopyMacro()
{
    if (!m_macroList || m_macroList->GetCurSel() < 0)
        return 0;
    m_copiedMacroId = static_cast<int>(m_macroList->GetCurData());
    return 1;
}

// Duplicates the macro's row and then each of its steps under the new id. The selection stays
// where it was and the copied id is kept, so the same macro can be pasted again.
LRESULT KeyboardDlg::OnPasteMacro()
{
    if (m_copiedMacroId < 1 || !m_macroList)
        return 0;
    DeviceDataDB* db = GetDeviceDataDB();
    MacroRow source;
    // Fails when the copied macro has been deleted since, and then nothing is pasted.
    if (!db->GetMacro(m_copiedMacroId, source))
        return 0;
    MacroRow copy = source;
    // Built from the stored name, not from the translated one in the list: a source stored as
    // "Test" asks for a unique name based on "Test -".
    copy.name = MakeUniqueMacroName(source.name + L" -");
    const int id = db->InsertMacro(copy);
    if (id > 0) {
        m_macroList->AddString(MacroDisplayName(copy.name), id, -1);
        std::vector<MacroRecordRow*> steps;
        db->GetMacroRecords(source.macro_id, steps);
        for (MacroRecordRow* step : steps) {
            MacroRecordRow row = *step;
            // Each step is changed in a copy of its row. The owner must be the id returned by
            // InsertMacro, because copy.macro_id still holds the source's id.
            row.macro_id = id;
            db->InsertMacroRecord(row);
        }
        DeleteRows(steps);
        RefreshMacroChoices();
    }
    return 1;
}

LRESULT KeyboardDlg::OnRenameMacro()
{
    RequestListRename(88);
    return 1;
}

// MessageBoxW returns only when the user has closed it, so the old text comes back after that. An
// empty stored name changes nothing in the list.
void KeyboardDlg::RefuseEmptyName(DListBox* list, int index, const CString& stored)
{
    MessageBoxW(m_hWnd, Text(kTextEmptyName), Text(kTextEmptyNameCaption), MB_OK);
    if (!stored.IsEmpty())
        list->ModifyItemString(index, stored);
}

// Goes through a message instead of a direct call, so the edit field opens after the current
// button or menu handler has returned and does not lose the focus to it.
void KeyboardDlg::RequestListRename(UINT listId)
{
    PostOwnMessage(m_hWnd, kMsgOpenRename, static_cast<LPARAM>(listId));
}

void KeyboardDlg::OpenListRename(UINT listId)
{
    // Maps the control id to its list: 88 is the macro list and 512 the mouse profile list. Any
    // other id gives null and the request is dropped.
    DListBox* list = listId == 88 ? m_macroList : listId == 512 ? m_mouseProfileList : nullptr;
    if (!list)
        return;
    // The mouse profile list renames only when asked to.
    if (list == m_mouseProfileList)
        list->EnableShowEdit(1);
    list->ShowEdit();
    list->UpdateControl(TRUE, FALSE);
    SetFocusControl(list);
}

// Runs after a change to the play count, delay or loop controls and stores all the options
// together, read afresh from the controls.
LRESULT KeyboardDlg::OnMacroPlayOptionChanged()
{
    if (!m_macroList || m_macroList->GetCurSel() < 0)
        return 1;
    const int id = static_cast<int>(m_macroList->GetCurData());
    if (id <= 0)
        return 1;
    int count = TitleNumber(m_playCountEdit);
    // The corrected number is written back to the field, so the user sees what is stored: 0
    // becomes 1.
    if (count < kMinPlayCount) {
        count = kMinPlayCount;
        SetTitleOf(m_playCountEdit, Decimal(count));
    } else if (count > kMaxPlayCount) {
        count = kMaxPlayCount;
        SetTitleOf(m_playCountEdit, Decimal(count));
    }
    // The choice is kept in members as well as in the row, so it outlives this call. The type and
    // the delay are reset together, which keeps an old fixed delay from surviving a change to
    // another option.
    m_recordDelayType = 1;
    m_recordFixedDelay = kDefaultFixedDelay;
    if (IsChecked(m_delayRadios[0])) {
        m_recordDelayType = 1;
    } else if (IsChecked(m_delayRadios[1])) {
        m_recordDelayType = 2;
    } else if (IsChecked(m_delayRadios[2])) {
        m_recordDelayType = 3;
        // The field counts only for type 3. With 250 entered, type 3 stores 250, while types 1 and
        // 2 store 10.
        m_recordFixedDelay = TitleNumber(m_fixedDelayEdit);
    }
    int loop = kLoopTypes[0];
    for (int i = 0; i < 3; ++i) {
        if (IsChecked(m_loopRadios[i])) {
            loop = kLoopTypes[i];
            break;
        }
    }
    // Only the id and the options are filled in and the name stays unset, so this row must not be
    // passed to a call that writes the whole macro.
    MacroRow row;
    row.macro_id = id;
    row.play_times = count;
    row.delay_type = m_recordDelayType;
    row.delay_time = m_recordFixedDelay;
    row.loop_type = loop;
    GetDeviceDataDB()->UpdateMacroOptions(row);
    if (m_remapActive)
        LoadRemapTable();
    return 1;
}

LRESULT KeyboardDlg::OnMoveRecordUp()
{
    if (!m_stepList)
        return 0;
    const int selected = m_stepList->GetCurSel();
    // Refuses both no selection (-1) and the first step (0), which has nothing above it to change
    // places with.
    if (selected <= 0)
        return 0;
    m_stepList->SwapItem(selected, selected - 1);
    // The selection follows the moved step, so repeated clicks carry the same step further up.
    m_stepList->SetCurSel(selected - 1);
    m_stepList->UpdateControl(TRUE, FALSE);
    SaveMacroRecords();
    return 1;
}

LRESULT KeyboardDlg::OnMoveRecordDown()
{
    if (!m_stepList)
        return 0;
    const int selected = m_stepList->GetCurSel();
    if (selected < 0)
        return 0;
    m_stepList->SwapItem(selected, selected + 1);
    m_stepList->SetCurSel(selected + 1);
    m_stepList->UpdateControl(TRUE, FALSE);
    SaveMacroRecords();
    return 1;
}

LRESULT KeyboardDlg::OnDeleteRecord()
{
    if (!m_stepList)
        return 0;
    const int selected = m_stepList->GetCurSel();
    if (selected < 0)
        return 0;
    m_stepList->DeleteItem(selected);
    // The following step has moved up into the freed position, so keeping the index selects it.
    m_stepList->SetCurSel(selected);
    SaveMacroRecords();
    return 1;
}

// Writes the list as it stands: all steps of the macro are replaced, not just the changed one. The
// move and delete handlers call it after editing the list, so the list is the source and the
// database follows.
LRESULT KeyboardDlg::SaveMacroRecords()
{
    if (!m_macroList || m_macroList->GetCurSel() < 0)
        return 0;
    const int id = static_cast<int>(m_macroList->GetCurData());
    if (id < 1)
        return 0;
    std::vector<MacroRecordRow> rows;
    if (m_stepList) {
        const std::vector<RecordItem*> items = m_stepList->GetRecordItems();
        for (size_t i = 0; i < items.size(); ++i) {
            MacroRecordRow row;
            row.macro_id = id;
            row.type = items[i]->action;
            // The position in the list becomes the stored order, counted from 0: the third step
            // gets index 2. Deleting or moving a step therefore leaves no gaps or duplicates.
            row.record_index = static_cast<int>(i);
            row.value = items[i]->value;
            row.delay_time = items[i]->delay;
            row.desc = items[i]->text;
            rows.push_back(row);
        }
    }
    // All the new steps or, when any fails, the old ones kept.
    GetDeviceDataDB()->ReplaceMacroRecords(id, rows);
    if (!rows.empty() && m_remapActive)
        LoadRemapTable();
    return 1;
}

// The key, number and mouse inputs take turns: each of these three handlers shows one and hides
// the other two. The one shown is cleared first so that no earlier entry is left in it.
LRESULT KeyboardDlg::ShowMacroKeyInput()
{
    SetTitleOf(m_macroKeyEdit, L"");
    ShowControl(m_macroKeyEdit, true);
    ShowControl(m_macroNumberEdit, false);
    ShowControl(m_macroMouseCombo, false);
    return 1;
}

LRESULT KeyboardDlg::ShowMacroMouseInput()
{
    if (m_macroMouseCombo)
        m_macroMouseCombo->SetCurSel(0);
    ShowControl(m_macroMouseCombo, true);
    ShowControl(m_macroKeyEdit, false);
    ShowControl(m_macroNumberEdit, false);
    return 1;
}

// Shows the digits-only field, which BuildMacroPage limits to four characters, so what is entered
// here is a number up to 9999.
LRESULT KeyboardDlg::ShowMacroTextInput()
{
    SetTitleOf(m_macroNumberEdit, L"");
    ShowControl(m_macroNumberEdit, true);
    ShowControl(m_macroKeyEdit, false);
    ShowControl(m_macroMouseCombo, false);
    return 1;
}

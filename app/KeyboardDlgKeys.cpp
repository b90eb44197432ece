// The keyboard key page: the assignments of the current profile and Fn layer
// on the keyboard picture (control 64) with their key tips, the key function
// picker (control 66), the key's context menu and the custom key dialog.
// Every change is stored as a key row and sent to the keyboard (job 6).
//
// The program builds neither control; without them the handlers keep to the
// database and the jobs.

#include "KeyboardDlg.h"

#include "CUIMessageBox.h"
#include "CustomKeyDlg.h"
#include "DeviceDataDB.h"
#include "KeyFuncControl.h"
#include "KeyboardCtrl.h"
#include "LanguageText.h"
#include "MacroEncoder.h"
#include "MenuWnd.h"
#include "MouseMacroBlock.h"

namespace {

// Turns key clicks, menu commands and picker choices into key rows and keeps the picture, the
// picker and the keyboard in step with them. OnKeyboardCtrlNotify records the key in m_keyCode,
// and the menu command or picker choice that follows acts on that key. A new function is first
// checked against the table limit. SaveKeyBinding then writes the row, updates both controls and
// ends in SendKeyAssignments, while the custom dialog's path redraws through ShowKeyAssignments
// before it sends.
constexpr UINT kKeyPictureId = 64;
constexpr UINT kKeyFunctionsId = 66;

// The key menu's commands.
constexpr LPARAM kCmdRestoreDefault = 606;
constexpr LPARAM kCmdDisableKey = 607;
constexpr LPARAM kCmdMacro = 608;
constexpr LPARAM kCmdShortcut = 609;
constexpr LPARAM kCmdMouseButton = 610;
constexpr int kKeyMenuWidth = 200;
constexpr int kKeyMenuBackValue = 30;

constexpr UINT kCodeClicked = 2;
constexpr UINT kCodeRightClick = 5;

// The key that takes no assignment: the picture's handler and the picker's handler both stop at
// this code with a message.
constexpr int kFnKeyCode = 175;
// Picker codes from this one on are stored as kind 12.
constexpr int kFirstHighPickerCode = 500;

// Kinds of key rows besides the encoders' none, macro and shortcut.
constexpr int kKindDisabled = 1;
constexpr int kKindKey = 2;
constexpr int kKindMouseButton = 5;
constexpr int kKindMedia = 6;
constexpr int kKindHighKey = 12;

// Language texts.
constexpr int kTextRestoreDefault = 201;
constexpr int kTextDisabled = 202;
constexpr int kTextMacro = 206;
constexpr int kTextMouseButton = 207;
constexpr int kTextShortcut = 209;
constexpr int kTextMacroLimit = 363;
constexpr int kTextMacroLimitTitle = 364;
constexpr int kTextFnKey = 365;
constexpr int kTextFnKeyTitle = 366;
constexpr int kTextKeyLimit = 367;
constexpr int kTextKeyLimitTitle = 368;

// The device's two tables hold this many entries each.
constexpr int kTableEntries = 12;

struct MouseButtonText
{
    int value;
    int textId;
};
// Button values and the ids of their names. A value without an entry, such as 4, makes
// DescribeKeyBinding fall back to the row's own description.
constexpr MouseButtonText kMouseButtonTexts[] = {{1, 220}, {2, 222}, {3, 223}, {7, 227}, {8, 228}};

// The first tip line of a kind; 0 for a kind without a tip.
int TipTextOfKind(int kind)
{
    switch (kind) {
    case kKindDisabled: return kTextDisabled;
    case kKindKey:
    case kKindHighKey: return 205;
    case kKeyAssignMacro: return kTextMacro;
    case kKindMouseButton: return kTextMouseButton;
    case kKindMedia: return 208;
    case kKeyAssignShortcut: return kTextShortcut;
    case 8: return 210;
    case 9: return 211;
    case 10: return 212;
    default: return 0;
    }
}

CString Text(int id)
{
    return GetLanguageText(id, kDialogSection);
}

} // namespace

// Decides which of the two device tables a row counts against: kinds 1, 2, 5, 6 and 12 belong to
// the key table, macros and shortcuts do not. CountKeyRows and RefuseFullTable rely on this split.
bool KeyboardDlg::IsKeyTableKind(int kind)
{
    return kind != kKeyAssignNone && kind != kKeyAssignMacro && kind != kKeyAssignShortcut;
}

// Gives the second tip line in the current language where the row allows it: macros through their
// display name, mouse buttons through the table above, shortcuts by text id. Other kinds show the
// description stored with the row.
CString KeyboardDlg::DescribeKeyBinding(const KeyMacroRow& row)
{
    switch (row.macro_type) {
    case kKeyAssignMacro:
        return MacroDisplayName(row.macro_desc);
    case kKindMouseButton:
        for (const MouseButtonText& button : kMouseButtonTexts) {
            if (button.value == row.macro_value)
                return Text(button.textId);
        }
        return row.macro_desc;
    case kKeyAssignShortcut:
        // Shortcut names have consecutive text ids, so the stored value is the offset: value 3
        // reads the text at kShortcutTextBase + 3.
        return Text(kShortcutTextBase + row.macro_value);
    default:
        return row.macro_desc;
    }
}

// Counts the stored rows of the current profile and Fn layer on one side of the IsKeyTableKind
// split. The rows come as pointers, so DeleteRows has to follow the last use of them.
int KeyboardDlg::CountKeyRows(bool keyTable)
{
    std::vector<KeyMacroRow*> rows;
    GetDeviceDataDB()->GetKeyBindings(m_profileId, m_fnLayer, rows);
    int count = 0;
    for (const KeyMacroRow* row : rows) {
        if (IsKeyTableKind(row->macro_type) == keyTable)
            ++count;
    }
    DeleteRows(rows);
    return count;
}

// Returns true, after telling the user, when the table has no room; callers must then stop before
// storing anything. With 11 rows counted the change goes on, with 12 it is refused.
bool KeyboardDlg::RefuseFullTable(bool keyTable)
{
    // While the remap is active the limit does not apply, and the short circuit also saves the
    // database read.
    if (m_remapActive || CountKeyRows(keyTable) < kTableEntries)
        return false;
    if (keyTable)
        ShowMessageBox(m_hWnd, Text(kTextKeyLimit), Text(kTextKeyLimitTitle), CUIMessageBox::kTypeOk);
    else
        ShowMessageBox(m_hWnd, Text(kTextMacroLimit), Text(kTextMacroLimitTitle), CUIMessageBox::kTypeOk);
    return true;
}

void KeyboardDlg::ShowFnKeyMessage()
{
    ShowMessageBox(m_hWnd, Text(kTextFnKey), Text(kTextFnKeyTitle), CUIMessageBox::kTypeOk);
}

void KeyboardDlg::ClearPickerMark()
{
    if (auto* picker = dynamic_cast<KeyFuncControl*>(GetControl(kKeyFunctionsId)))
        picker->SetItemCheckByItemData(0, 0, 0);
}

// The last step after a stored change. An active remap reloads its own table; otherwise the job
// that sends the key table is queued.
void KeyboardDlg::SendKeyAssignments()
{
    if (m_remapActive)
        LoadRemapTable();
    else
        QueueJobWithWait(kJobSendKeyTable);
}

void KeyboardDlg::ShowKeyAssignments(int profile)
{
    ClearPickerMark();
    auto* picture = dynamic_cast<KeyboardCtrl*>(GetControl(kKeyPictureId));
    if (picture) {
        // Old marks and tips go first, because the loop below only touches keys that have a row; a
        // key without one would otherwise keep the previous profile's mark.
        picture->ResetAllItemCheck(0);
        picture->ResetTipKey();
    }
    std::vector<KeyMacroRow*> rows;
    GetDeviceDataDB()->GetKeyBindings(profile, m_fnLayer, rows);
    if (picture) {
        for (const KeyMacroRow* row : rows) {
            picture->SetKeyCheck(row->key_code, 1);
            // A kind without a tip text still gets its check mark, only no tip. A disabled key has
            // its whole meaning in the first line, so the second stays empty.
            if (const int tip = TipTextOfKind(row->macro_type)) {
                const CString line2 = row->macro_type == kKindDisabled ? CString() : DescribeKeyBinding(*row);
                picture->SetTipKey(row->key_code, Text(tip), line2);
            }
        }
        picture->UpdateControl(1, 0);
    }
    DeleteRows(rows);
}

// Stores the row for the current key and shows the result. Callers fill in just the function;
// profile, key code and Fn layer are set here, so values they put there are overwritten.
void KeyboardDlg::SaveKeyBinding(KeyMacroRow& row)
{
    row.profile = m_profileId;
    row.key_code = m_keyCode;
    row.fn_layer = m_fnLayer;
    const int stored = GetDeviceDataDB()->SetKeyBinding(row);
    auto* picture = dynamic_cast<KeyboardCtrl*>(GetControl(kKeyPictureId));
    auto* picker = dynamic_cast<KeyFuncControl*>(GetControl(kKeyFunctionsId));
    // A positive result means the key now has a row. Any other result shows the key as unassigned:
    // no tip, no check, no selection and no picker mark.
    if (stored > 0) {
        if (picture) {
            picture->SetKeyCheck(m_keyCode, 1);
            picture->UpdateControl(1, 0);
            if (const int tip = TipTextOfKind(row.macro_type))
                picture->SetTipKey(m_keyCode, Text(tip),
                                   row.macro_type == kKindDisabled ? CString() : row.macro_desc);
        }
        if (picker && (row.macro_type == kKindKey || row.macro_type == kKindHighKey))
            picker->SetItemCheckByItemData(row.macro_value, row.macro_value2, row.macro_value3);
    } else {
        if (picture) {
            picture->SetTipKey(m_keyCode, CString(), CString());
            picture->SetKeyCheck(m_keyCode, 0);
            picture->SetSelectItem(-1);
            picture->UpdateControl(1, 0);
        }
        if (picker)
            picker->SetItemCheckByItemData(0, 0, 0);
    }
    // Runs in both cases, since a removed assignment has to reach the keyboard just as a new one
    // does.
    SendKeyAssignments();
}

LRESULT KeyboardDlg::OnKeyboardCtrlNotify(UINT code)
{
    ClearPickerMark();
    if (code != kCodeClicked && code != kCodeRightClick)
        return 1;
    auto* picture = dynamic_cast<KeyboardCtrl*>(GetControl(kKeyPictureId));
    // Kept for the handlers that follow: SaveKeyBinding, the custom dialog and the picker all work
    // on this key. Without the picture it becomes 0.
    m_keyCode = picture ? picture->GetCurrentKeyValue() : 0;
    // m_keyCode stays at the Fn key here, which is how OnKeyFunctionSelected can refuse a picker
    // choice made afterwards.
    if (m_keyCode == kFnKeyCode) {
        if (picture)
            picture->SetSelectItem(-1);
        ShowFnKeyMessage();
        return 0;
    }
    KeyMacroRow row;
    if (!GetDeviceDataDB()->GetKeyBinding(m_profileId, m_fnLayer, m_keyCode, row))
        row.macro_type = kKeyAssignNone;
    if (row.macro_type == kKindKey) {
        if (auto* picker = dynamic_cast<KeyFuncControl*>(GetControl(kKeyFunctionsId)))
            picker->SetItemCheckByItemData(row.macro_value, row.macro_value2, row.macro_value3);
    }
    if (code == kCodeRightClick) {
        CPoint cursor;
        GetCursorPos(&cursor);
        // Deleted below whether or not Create succeeded. The command ids given to AddMenu are the
        // values OpenCustomKeyDlg switches on.
        auto* menu = new MenuWnd(this);
        if (menu->Create(m_hWnd, cursor, kMsgKeyMenu, CString(), kKeyMenuBackValue, kKeyMenuWidth,
                         static_cast<enumBackMode>(1))) {
            menu->AddMenu(Text(kTextRestoreDefault), kCmdRestoreDefault, CString(), 0, -1);
            menu->AddMenu(Text(kTextMouseButton), kCmdMouseButton, CString(), 0, -1);
            menu->AddMenu(Text(kTextMacro), kCmdMacro, CString(), 0, -1);
            menu->AddMenu(Text(kTextShortcut), kCmdShortcut, CString(), 0, -1);
            RunMenu(*menu, kMsgKeyMenu, SW_SHOWNORMAL);
        }
        delete menu;
    }
    return 1;
}

// Carries out a key menu command on the key in m_keyCode. Restoring the default needs no room
// check, as it adds no function.
LRESULT KeyboardDlg::OpenCustomKeyDlg(WPARAM, LPARAM command)
{
    switch (command) {
    case kCmdRestoreDefault: {
        KeyMacroRow row;
        SaveKeyBinding(row);
        ClearPickerMark();
        return 1;
    }
    case kCmdDisableKey: {
        // A disabled key takes a key-table entry like any other function.
        if (RefuseFullTable(true))
            return 0;
        KeyMacroRow row;
        row.macro_type = kKindDisabled;
        row.macro_value = 1;
        row.macro_desc = Text(kTextDisabled);
        SaveKeyBinding(row);
        return 1;
    }
    case kCmdMacro:
    case kCmdShortcut:
    case kCmdMouseButton: {
        // A mouse button is a key-table entry; macros and shortcuts share
        // the macro table.
        if (RefuseFullTable(command == kCmdMouseButton))
            return 0;
        const int kind = command == kCmdMacro ? kKeyAssignMacro
                         : command == kCmdShortcut ? kKeyAssignShortcut
                                                   : kKindMouseButton;
        // Only a result of 1 counts as a change. The dialog hands back no row, so the page is read
        // from the database again before the sending.
        if (RunCustomKeyDlg(kind) == 1) {
            ShowKeyAssignments(m_profileId);
            SendKeyAssignments();
        }
        return 1;
    }
    default:
        return 1;
    }
}

UINT KeyboardDlg::RunCustomKeyDlg(int kind)
{
    CustomKeyDlg dialog(m_keyCode, m_profileId, kind);
    // A window that cannot be created gives 0, which the caller treats like a dialog closed
    // without a change.
    if (!dialog.Create(m_hWnd, L"CustomKeyDlg", 0x96000000, WS_EX_TOOLWINDOW, CRect(0, 0, 660, 360)))
        return 0;
    dialog.CenterWindow(nullptr);
    return dialog.ShowModal(SW_SHOW);
}

LRESULT KeyboardDlg::OnKeyFunctionSelected()
{
    if (m_keyCode == kFnKeyCode) {
        ShowFnKeyMessage();
        return 0;
    }
    if (RefuseFullTable(true))
        return 0;
    auto* picker = dynamic_cast<KeyFuncControl*>(GetControl(kKeyFunctionsId));
    int unused = 0;
    KeyMacroRow row;
    // Without a picker or a current item nothing is stored or sent.
    if (!picker || !picker->GetCurItemData(unused, row.macro_value, row.macro_value2, row.macro_value3, row.macro_desc))
        return 1;
    // Code 499 is stored as kind 2, code 500 as kind 12.
    row.macro_type = row.macro_value < kFirstHighPickerCode ? kKindKey : kKindHighKey;
    SaveKeyBinding(row);
    return 1;
}

// The mouse key page: the mouse's buttons on its picture and in a list, each
// with the text of its function; a function kind and a function chosen for
// the selected button are stored for the current profile and sent to the
// mouse (job 13). Job 14 sends a profile's whole button table. Mouse
// functions, media functions and keyboard keys go as one button-function
// command; macros and shortcuts as the four frames of a macro data block.
// The profile list of the page is KeyboardDlgMouseProfiles.cpp.

#include "KeyboardDlg.h"

#include <cwchar>

#include "CArea.h"
#include "CImageButton.h"
#include "CUIMessageBox.h"
#include "DListBox.h"
#include "DeviceClock.h"
#include "DeviceDataDB.h"
#include "DeviceFrames.h"
#include "HidDeviceManager.h"
#include "KeyboardHook.h"
#include "LanguageText.h"
#include "MButton.h"
#include "MComboBox.h"
#include "MEdit.h"
#include "MTabLayout.h"
#include "MText.h"
#include "MouseCtrl.h"
#include "MouseKeyCtrl.h"
#include "MouseMacroBlock.h"
#include "PageBuilder.h"

namespace {

constexpr DWORD kWhite = 0xFFFFFFFF;
constexpr int kPanelAlpha = 20;
constexpr DWORD kPanelFill = 0x373737;
constexpr DWORD kKeyEditBack = 0x050505;

// Codes from the key field. They are told apart by the sending control: the macro list uses 29 for
// a finished rename.
constexpr UINT kCodeFocusLost = 29;
constexpr UINT kCodeFocusGained = 30;

// Function kinds (the items' data of the kind combo box).
constexpr int kKindKey = 2;
// These numbers are also stored as macro_type in the button bindings, so changing one would give
// existing rows another meaning.
constexpr int kKindMacro = 3;
constexpr int kKindMouse = 5;
constexpr int kKindMedia = 6;
constexpr int kKindShortcut = 7;

struct KindItem
{
    int textId;
    int kind;
};

// The order is the order in the combo box. Mouse functions come first, so SetCurSel(0) while
// building the page selects them.
constexpr KindItem kKinds[] = {{207, kKindMouse}, {205, kKindKey}, {206, kKindMacro}, {208, kKindMedia},
                               {209, kKindShortcut}};

// A function value and the language text that names it.
struct FunctionText
{
    int value;
    int textId;
};

// Order matters here: ShowSelectedMouseKeyFunction takes the distance from 208 as the index, so
// button 210 picks the third entry, whose value is 210 too.
constexpr FunctionText kMouseFunctions[] = {{208, 820}, {209, 821}, {210, 822}, {211, 823}, {212, 824}};
// Named in descriptions only.
constexpr FunctionText kWheelUp = {213, 835};
// These are looked up and selected by value, so the order only decides how the combo box lists
// them.
constexpr FunctionText kMediaFunctions[] = {
    {238, 230}, {236, 231}, {237, 232}, {239, 233}, {234, 234}, {233, 235}, {235, 236}, {232, 272}, {240, 271},
    {241, 273}, {242, 270}, {243, 276}, {244, 277}, {245, 275}, {246, 274}, {247, 279}, {248, 278}, {249, 252},
};
constexpr int kTextLeftClick = 820;
constexpr int kTextLastLeftTitle = 840;
constexpr int kTextLastLeft = 841;

// The buttons with a mouse function of their own, from the left button on.
constexpr int kFirstButtonKey = 208;
constexpr int kLastOwnFunctionKey = 216;

CString Text(int id)
{
    return GetLanguageText(id, kDialogSection);
}

// On a miss the caller's text is left as it was. MakeMouseKeyDescription depends on this to fall
// back on the stored description.
template <size_t N>
bool FindFunctionText(const FunctionText (&table)[N], int value, CString& text)
{
    for (const FunctionText& entry : table) {
        if (entry.value == value) {
            text = Text(entry.textId);
            return true;
        }
    }
    return false;
}

// The value goes in as item data, which OnApplyMouseKeyFunction later stores as macro_value.
template <size_t N>
void AddFunctions(MComboBox* combo, const FunctionText (&table)[N])
{
    for (const FunctionText& entry : table)
        combo->AddItem(Text(entry.textId), entry.value, nullptr, Gdiplus::Color(kWhite));
}

// Taken by value so that a frame just made can be passed directly, while SendDeviceFrame is given
// a named object.
void SendFrame(DeviceFrame frame, int deviceIndex)
{
    SendDeviceFrame(*GetHidDeviceManager(), frame, deviceIndex);
}

} // namespace

// Creates the controls of the page in m_mouseKeyLayout; positions come from SizeMouseKeyPage and
// the contents from ShowMouseKeyAssignments.
void KeyboardDlg::BuildMouseKeyPage()
{
    PageBuilder page(m_mouseKeyLayout);
    struct ProfileButton
    {
        UINT id;
        const wchar_t* image;
        int tooltipId;
    };
    // The index of a button here is also its index into the left edges in SizeMouseKeyPage, so
    // both tables must be changed together.
    constexpr ProfileButton kProfileButtons[] = {{506, L"imgbtn_add.png", 28},
                                                 {507, L"imgbtn_del.png", 30},
                                                 {508, L"imgbtn_edit.png", 29},
                                                 {509, L"imgbtn_import.png", 26},
                                                 {510, L"imgbtn_export.png", 27}};
    for (int i = 0; i < 5; ++i)
        m_mouseProfileButtons[i] =
            page.ImageButton(kProfileButtons[i].id, kProfileButtons[i].image, Text(kProfileButtons[i].tooltipId));
    m_mouseProfilePanel = page.Panel(511, kPanelAlpha, kPanelFill);
    m_mouseProfileList = static_cast<DListBox*>(page.Control(L"DListBox", 512));
    if (m_mouseProfileList) {
        m_mouseProfileList->SetImage(L"icon//icon_circle.png", 2);
        m_mouseProfileList->SetEditImage(L"img_edit.png", 4);
        // Off until OpenListRename switches it on, so that a rename starts only on request.
        m_mouseProfileList->EnableShowEdit(0);
    }
    m_mouseKeyPanel = page.Panel(514, kPanelAlpha, kPanelFill);
    m_mouseKeyTitle = page.Text(515, Text(830), kWhite);
    m_mouseKeyList = static_cast<MouseKeyCtrl*>(page.Control(L"MouseKeyCtrl", 516));
    m_mousePicture = static_cast<MouseCtrl*>(page.Control(L"MouseCtrl", 517));
    if (m_mousePicture)
        m_mousePicture->SetImage(L"img_key_bkg.png", 2);
    m_mouseFunctionTitle = page.Text(518, Text(831), kWhite);
    m_mouseFunctionType = page.Combo(519, kWhite);
    if (m_mouseFunctionType) {
        for (const KindItem& kind : kKinds)
            m_mouseFunctionType->AddItem(Text(kind.textId), kind.kind, nullptr, Gdiplus::Color(kWhite));
        m_mouseFunctionType->SetCurSel(0);
    }
    m_mouseFunctionValue = page.Combo(520, kWhite);
    m_mouseKeyEdit = page.Edit(521, L"", kWhite);
    if (m_mouseKeyEdit) {
        m_mouseKeyEdit->SetAlignment(1);
        m_mouseKeyEdit->EnableCharMessage(0);
        m_mouseKeyEdit->SetEditBKColor(kKeyEditBack);
        // The key field and the value combo box share one place. The kind selected at the start is
        // the mouse function, which uses the combo box.
        ShowControl(m_mouseKeyEdit, false);
    }
    m_mouseKeyApply = page.Button(522, L"btn_apply.png", Text(22), kWhite);
}

void KeyboardDlg::SizeMouseKeyPage(CRect client)
{
    const int w = client.right;
    const int h = client.bottom;
    // The profile buttons in one row over the list, 50 pixels apart: add,
    // delete and rename after import and export.
    const int lefts[] = {190, 240, 290, 90, 140};
    for (int i = 0; i < 5; ++i)
        PlaceControl(m_mouseProfileButtons[i], CRect(lefts[i], 55, lefts[i] + 30, 85));
    PlaceControl(m_mouseProfilePanel, CRect(60, 90, 330, h - 1));
    PlaceControl(m_mouseProfileList, CRect(60, 90, 330, h - 1));
    // The lower panel and everything on it are measured from the bottom edge, while the picture
    // above keeps its fixed place.
    PlaceControl(m_mouseKeyPanel, CRect(350, h - 290, w - 1, h - 1));
    PlaceControl(m_mouseKeyTitle, CRect(400, h - 290, 580, h - 260));
    PlaceControl(m_mouseKeyList, CRect(400, h - 260, 660, h - 10));
    PlaceControl(m_mousePicture, CRect(550, 60, 1050, 420));
    PlaceControl(m_mouseFunctionTitle, CRect(700, h - 250, 880, h - 220));
    PlaceControl(m_mouseFunctionType, CRect(700, h - 220, 960, h - 190));
    PlaceControl(m_mouseFunctionValue, CRect(700, h - 170, 960, h - 140));
    // The same rectangle as the value combo box; OnMouseFunctionTypeChanged decides which of the
    // two is visible.
    PlaceControl(m_mouseKeyEdit, CRect(700, h - 170, 960, h - 140));
    PlaceControl(m_mouseKeyApply, CRect(860, h - 65, 960, h - 35));
}

// Starts over at the first button, then fills the descriptions in two layers: the default
// functions of the layout first and the profile's own bindings on top. A button without a binding
// thus keeps its default text.
void KeyboardDlg::ShowMouseKeyAssignments(int profile)
{
    m_mouseKeyCode = kFirstButtonKey;
    if (m_mouseKeyList)
        m_mouseKeyList->SetSelectItem(0);
    if (m_mousePicture)
        m_mousePicture->SetSelectItem(0);
    if (m_mouseFunctionType)
        m_mouseFunctionType->SelectData(kKindMouse);
    // Called by hand after the kind is selected in code, so that the value controls match the kind
    // in any case.
    OnMouseFunctionTypeChanged();

    if (m_mouseKeyList) {
        // For the layout's rows macro_desc holds a text id written as digits: "820" becomes the
        // language text 820.
        for (const KeyMacroRow& button : m_layoutKeyFunctions)
            m_mouseKeyList->SetItemKeyDesc(button.key_code, Text(_wtoi(button.macro_desc)));
        std::vector<KeyMacroRow*> rows;
        GetDeviceDataDB()->GetMouseKeyBindings(profile, 0, rows);
        for (KeyMacroRow* row : rows)
            m_mouseKeyList->SetItemKeyDesc(row->key_code, MakeMouseKeyDescription(*row));
        DeleteRows(rows);
    }
    // Reads the binding under m_profileId, not under the parameter, so the current profile must
    // already be the one passed in.
    ShowSelectedMouseKeyFunction();
}

// Brings the kind and value controls in line with the binding of m_mouseKeyCode. That member has
// to be set before the call.
void KeyboardDlg::ShowSelectedMouseKeyFunction()
{
    KeyMacroRow row;
    if (GetDeviceDataDB()->GetMouseKeyBinding(m_profileId, 0, m_mouseKeyCode, row)) {
        if (m_mouseFunctionType)
            m_mouseFunctionType->SelectData(row.macro_type);
        // The kind must be handled before the value is set: the call refills the combo box and
        // selects its first entry, or empties the key field, and would wipe out a value chosen
        // earlier.
        OnMouseFunctionTypeChanged();
        if (row.macro_type == kKindKey) {
            // The stored key is taken over as if it had just been captured. Pressing apply without
            // typing a new key then stores the same key again.
            m_capturedKeyCode = row.macro_value;
            m_capturedKeyName = row.macro_desc;
            if (m_mouseKeyEdit)
                m_mouseKeyEdit->SetTitle(row.macro_desc);
        } else if (m_mouseFunctionValue) {
            m_mouseFunctionValue->SelectData(row.macro_value);
        }
        return;
    }
    // Without a binding a button shows its own mouse function.
    if (m_mouseFunctionType)
        m_mouseFunctionType->SelectData(kKindMouse);
    OnMouseFunctionTypeChanged();
    // Button 208 selects index 0 and button 210 index 2. A button outside the range keeps the
    // first entry.
    if (m_mouseFunctionValue && m_mouseKeyCode >= kFirstButtonKey && m_mouseKeyCode <= kLastOwnFunctionKey)
        m_mouseFunctionValue->SetCurSel(m_mouseKeyCode - kFirstButtonKey);
}

// The list and the picture mirror each other by index, so their items have to be in the same
// order. OnMouseCtrlSelect does the same in the other direction.
LRESULT KeyboardDlg::OnMouseKeyCtrlSelect()
{
    if (!m_mouseKeyList)
        return 1;
    const int index = m_mouseKeyList->GetSelectItem();
    if (m_mousePicture)
        m_mousePicture->SetSelectItem(index);
    m_mouseKeyCode = m_mouseKeyList->GetItemKeyValue(index);
    ShowSelectedMouseKeyFunction();
    return 1;
}

LRESULT KeyboardDlg::OnMouseCtrlSelect()
{
    if (!m_mousePicture)
        return 1;
    const int index = m_mousePicture->GetSelectItem();
    if (m_mouseKeyList)
        m_mouseKeyList->SetSelectItem(index);
    m_mouseKeyCode = m_mousePicture->GetItemKeyValue(index);
    ShowSelectedMouseKeyFunction();
    return 1;
}

// Shows the input that fits the chosen kind and refills it. Earlier choices are lost, so callers
// that want to keep or show a value must select it again afterwards.
LRESULT KeyboardDlg::OnMouseFunctionTypeChanged()
{
    if (!m_mouseFunctionType || !m_mouseFunctionValue)
        return 1;
    const int kind = static_cast<int>(m_mouseFunctionType->GetCurData());
    if (kind == kKindKey) {
        ShowControl(m_mouseFunctionValue, false);
        ShowControl(m_mouseKeyEdit, true);
        if (m_mouseKeyEdit) {
            m_mouseKeyEdit->SetTitle(L"");
            m_mouseKeyEdit->EnableCharMessage(0);
        }
        return 1;
    }
    // An unknown kind leaves both inputs and their contents as they are.
    if (kind != kKindMacro && kind != kKindMouse && kind != kKindMedia && kind != kKindShortcut)
        return 1;
    ShowControl(m_mouseKeyEdit, false);
    ShowControl(m_mouseFunctionValue, true);
    // Without clearing first, the entries of the new kind would be added below those of the old
    // one.
    m_mouseFunctionValue->DelAllItems();
    if (kind == kKindMacro) {
        std::vector<MacroRow*> macros;
        GetDeviceDataDB()->GetMacros(macros);
        for (MacroRow* macro : macros)
            m_mouseFunctionValue->AddItem(MacroDisplayName(macro->name), macro->macro_id, nullptr,
                                          Gdiplus::Color(kWhite));
        DeleteRows(macros);
    } else if (kind == kKindMouse) {
        AddFunctions(m_mouseFunctionValue, kMouseFunctions);
    } else if (kind == kKindMedia) {
        AddFunctions(m_mouseFunctionValue, kMediaFunctions);
    } else {
        // Both ends are included, and the text id is the shortcut's number plus a fixed base, the
        // same sum MakeMouseKeyDescription uses.
        for (int shortcut = kFirstShortcut; shortcut <= kLastShortcut; ++shortcut)
            m_mouseFunctionValue->AddItem(Text(kShortcutTextBase + shortcut), shortcut, nullptr,
                                          Gdiplus::Color(kWhite));
    }
    if (m_mouseFunctionValue->GetItemCount() > 0)
        m_mouseFunctionValue->SetCurSel(0);
    return 1;
}

// Called when macros are added, renamed, pasted or deleted. It has work to do only while the combo
// box lists macros; for other kinds the list is read anyway when macros are chosen.
void KeyboardDlg::RefreshMacroChoices()
{
    if (!m_mouseFunctionType || !m_mouseFunctionValue || m_mouseFunctionType->GetCurData() != kKindMacro)
        return;
    // Remembered as a macro id, since positions can shift when the list is rebuilt. 0 stands for
    // no choice, and the data is not asked for without a selection.
    const long chosen = m_mouseFunctionValue->GetCurSel() < 0 ? 0 : m_mouseFunctionValue->GetCurData();
    OnMouseFunctionTypeChanged();
    if (chosen > 0)
        m_mouseFunctionValue->SelectData(chosen);
}

// The keyboard hook exists for the time the key field has the focus: gaining it starts a capture
// and losing it ends the capture.
LRESULT KeyboardDlg::OnMouseKeyEditFocus(UINT code)
{
    if (code == kCodeFocusGained) {
        // A running recording keeps the hook to itself.
        if (IsRecording())
            return 1;
        m_captureMode = kCaptureMouseKeyEdit;
        // The old key is forgotten before the hook starts, so the code, the name and the field all
        // begin empty.
        m_capturedKeyCode = 0;
        m_capturedKeyName.Empty();
        if (m_mouseKeyEdit)
            m_mouseKeyEdit->SetTitle(L"");
        m_keyHook = std::make_unique<KeyboardHookDispatcher>();
        m_keyHook->Subscribe(m_hWnd);
    } else if (code == kCodeFocusLost) {
        EndKeyEditCapture();
    }
    return 1;
}

// Counts by the shown text, compared in the current language. This works because the descriptions
// in the list come from the same text table.
int KeyboardDlg::CountLeftButtonKeys()
{
    if (!m_mouseKeyList)
        return 0;
    const CString left = Text(kTextLeftClick);
    int count = 0;
    for (int i = 0; i < m_mouseKeyList->GetItemCount(); ++i) {
        if (m_mouseKeyList->GetItemKeyDesc(i) == left)
            ++count;
    }
    return count;
}

// Stores the chosen function for the selected button, updates the list and queues the job that
// sends it. Checks come first, so a refused change touches neither the database nor the mouse.
LRESULT KeyboardDlg::OnApplyMouseKeyFunction()
{
    if (!m_mouseKeyList || !m_mouseFunctionType)
        return 0;
    // The mouse must keep a button that clicks left.
    if (m_mouseKeyList->GetItemKeyDesc(m_mouseKeyList->GetSelectItem()) == Text(kTextLeftClick) &&
        CountLeftButtonKeys() <= 1) {
        ShowMessageBox(m_hWnd, Text(kTextLastLeft), Text(kTextLastLeftTitle), CUIMessageBox::kTypeOk);
        return 0;
    }

    KeyMacroRow row;
    row.profile = m_profileId;
    row.fn_layer = 0;
    row.key_code = m_mouseKeyCode;
    row.macro_type = static_cast<int>(m_mouseFunctionType->GetCurData());
    switch (row.macro_type) {
    case kKindMacro:
    case kKindMouse:
    case kKindMedia:
    case kKindShortcut:
        if (m_mouseFunctionValue) {
            const int selected = m_mouseFunctionValue->GetCurSel();
            // An empty combo box, as with no macros, has no selection. Value 0 and an empty
            // description are used then, so that item -1 is never asked for.
            row.macro_value = selected < 0 ? 0 : static_cast<int>(m_mouseFunctionValue->GetItemData(selected));
            row.macro_desc = selected < 0 ? CString() : m_mouseFunctionValue->GetItemText(selected);
        }
        break;
    case kKindKey:
        row.macro_value = m_capturedKeyCode;
        row.macro_desc = m_mouseKeyEdit ? m_mouseKeyEdit->GetTitle() : CString();
        break;
    default:
        break;
    }
    // The list changes only when the row was stored, so it keeps showing what the database holds.
    if (GetDeviceDataDB()->SetMouseKeyBinding(row) > 0)
        m_mouseKeyList->SetItemKeyDesc(m_mouseKeyCode, row.macro_desc);
    // The job sends what the table holds when it runs.
    QueueJobWithWait(kJobSendMouseKey);
    return 1;
}

// Names a function from its kind and value in the current language, so a binding saved under
// another language still reads correctly. The stored text serves for key bindings and for values
// not in the tables.
CString KeyboardDlg::MakeMouseKeyDescription(const KeyMacroRow& row)
{
    CString text = row.macro_desc;
    switch (row.macro_type) {
    case kKindMouse:
        // The lookup runs first, and 213 is tried only after it fails: it can occur in a stored
        // row but is not among the entries offered for choice.
        if (!FindFunctionText(kMouseFunctions, row.macro_value, text) && row.macro_value == kWheelUp.value)
            text = Text(kWheelUp.textId);
        return text;
    case kKindMedia:
        FindFunctionText(kMediaFunctions, row.macro_value, text);
        return text;
    case kKindShortcut:
        return Text(kShortcutTextBase + row.macro_value);
    case kKindMacro:
        return MacroDisplayName(row.macro_desc);
    default:
        return text;
    }
}

// Reads the binding at the moment it runs, for the button and profile current then. Without a
// binding nothing is sent.
void KeyboardDlg::SendKeyAssignment()
{
    KeyMacroRow row;
    if (!GetDeviceDataDB()->GetMouseKeyBinding(m_profileId, 0, m_mouseKeyCode, row))
        return;
    // Macros and shortcuts need a sequence of steps and go as a data block. The other kinds fit
    // into one frame with the button and a single value.
    if (row.macro_type == kKindMacro || row.macro_type == kKindShortcut)
        WriteMacroData(row.key_code, row.macro_type, row.macro_value);
    else
        SendFrame(MakeKeyFunctionFrame(m_mouseKeyCode, row.macro_value), m_deviceIndex);
}

// Runs in two passes over the mouse. A button without a row would otherwise keep the function left
// from the profile used before.
void KeyboardDlg::SendAllKeyAssignments()
{
    std::vector<KeyMacroRow*> rows;
    GetDeviceDataDB()->GetMouseKeyBindings(m_profileId, 0, rows);
    // Every button back to its own function first.
    for (int key = kFirstMouseKey; key <= kLastMouseKey; ++key) {
        SendFrame(MakeKeyFunctionFrame(key, key), m_deviceIndex);
        DeviceSleep(kKeyResetPauseMs);
    }
    for (const KeyMacroRow* row : rows) {
        if (row->macro_type == kKindMacro || row->macro_type == kKindShortcut)
            WriteMacroData(row->key_code, row->macro_type, row->macro_value);
        else
            SendFrame(MakeKeyFunctionFrame(row->key_code, row->macro_value), m_deviceIndex);
        DeviceSleep(kKeyFunctionPauseMs);
    }
    DeleteRows(rows);
}

// Fills one block and sends it in parts. Bytes 0 to 3 hold the loop setting, the button, the play
// count and the encoder's result; the encoder also gets the block to write the steps into.
void KeyboardDlg::WriteMacroData(int key, int type, int value)
{
    // Value-initialised, so bytes that no step fills are sent as zeros instead of leftover memory.
    MouseMacroBlock block{};
    block[0] = 1;
    block[1] = static_cast<unsigned char>(key);
    if (type == kKindShortcut) {
        // A shortcut the program does not know sends nothing: the button
        // keeps what it had.
        if (value < kFirstShortcut || value > kLastShortcut)
            return;
        block[2] = 1;
        block[3] = static_cast<unsigned char>(EncodeShortcutSteps(block, value));
    } else if (type == kKindMacro) {
        MacroRow macro;
        if (GetDeviceDataDB()->GetMacro(value, macro)) {
            // Bit 0 is set in every case and the loop type is added above it: types 0, 16 and 32
            // give 1, 17 and 33.
            block[0] = static_cast<unsigned char>(macro.loop_type | 1);
            block[2] = static_cast<unsigned char>(macro.play_times);
        }
        block[3] = static_cast<unsigned char>(EncodeMouseMacroSteps(block, value));
    }
    // The parts are all cut from the same finished block, so nothing may change it between the
    // frames. The pause follows each part, the last one included.
    for (int part = 0; part < kMouseMacroParts; ++part) {
        SendFrame(MakeMouseMacroDataFrame(part, block.data()), m_deviceIndex);
        DeviceSleep(kMacroDataPauseMs);
    }
}

/*
 * Lets the user pick what one key does and writes the answer as a KeyMacroRow to the device
 * database. The kind combo's item data steers the dialog: OnKindChanged shows that kind's controls
 * and fills the value combo, UpdateApply enables the button, and Apply reads the same controls
 * into the row. A key arrives by raw input, registered while m_capturing is set, or by the
 * keyboard hook's message; both ways end in m_capturedKey and the edit's title. The key's binding
 * changes only at the end of Apply, just before DoOK.
 */
#include "CustomKeyDlg.h"

#include <commdlg.h>
#include <shlwapi.h>

#include "CArea.h"
#include "CCheckButton.h"
#include "CImageButton.h"
#include "DeviceDataDB.h"
#include "KeyCodes.h"
#include "KeyboardDlg.h"
#include "KeyboardHook.h"
#include "LanguageText.h"
#include "MButton.h"
#include "MComboBox.h"
#include "MEdit.h"
#include "MText.h"
#include "MouseMacroBlock.h"
#include "RawInput.h"

namespace {

constexpr UINT kCodeClicked = 2;
constexpr UINT kCodeEditEnded = 29;
constexpr UINT kCodeEditStarted = 30;

constexpr DWORD kWhite = 0xFFFFFFFF;
constexpr DWORD kPanelColour = 0x373737;
constexpr DWORD kEditBack = 0x050505;
constexpr int kTitleSize = 16;
constexpr int kTextSize = 14;
constexpr UINT kCentred = 1;
constexpr UINT kVCentred = 4;

// Dialog kinds.
constexpr int kKindKeyWithModifiers = 2;
// These numbers go to the database as macro_type. None is 0, which CurrentKind answers when there
// is no combo.
constexpr int kKindMacro = 3;
constexpr int kKindMouseButton = 5;
constexpr int kKindMedia = 6;
constexpr int kKindShortcut = 7;
constexpr int kKindProgram = 8;
constexpr int kKindWebPage = 9;
constexpr int kKindText = 10;
constexpr int kKindProfileSwitch = 11;

// Language texts.
constexpr int kTextClose = 2;
constexpr int kTextApply = 22;
constexpr int kTextKind = 204;
constexpr int kTextMacro = 206;
constexpr int kTextMouseButton = 207;
constexpr int kTextShortcut = 209;
constexpr int kTextChooseProgram = 218;

// Modifier bits of a key with modifiers.
constexpr int kModCtrl = 1;
constexpr int kModShift = 2;
constexpr int kModAlt = 4;
constexpr int kModWin = 8;

// One entry of the value combo: the language text it shows and the number Apply stores as
// macro_value. The number must not be 0, because UpdateApply and Apply take 0 as nothing chosen;
// {227, 7} shows text 227 and stores 7.
struct ValueText
{
    int textId;
    long data;
};
constexpr ValueText kMouseButtons[] = {{220, 1}, {222, 2}, {223, 3}, {227, 7}, {228, 8}};
constexpr ValueText kMediaFunctions[] = {{230, 1}, {231, 2}, {232, 3}, {233, 4}, {234, 5}, {235, 6}, {236, 7}};

// Names of keys that differ from the system's.
struct KeyName
{
    UINT vk;
    const wchar_t* name;
};
constexpr KeyName kPunctuationNames[] = {
    {192, L"`~"}, {189, L"-_"}, {187, L"=+"}, {219, L"[{"}, {221, L"]}"}, {220, L"\\||"},
    {186, L";:"}, {188, L"<,"}, {190, L">."}, {191, L"?/"}, {222, L"'\""},
};
constexpr KeyName kFixedNames[] = {
    {91, L"Windows"}, {92, L"RWindows"}, {93, L"Application"},
    {44, L"Print Screen"}, {19, L"Pause"}, {144, L"Num Lock"},
};

CString Text(int id)
{
    return GetDialogLanguageText(id, kDialogSection);
}

void Show(MControl* control, bool show)
{
    if (control)
        control->SetVisible(show ? TRUE : FALSE);
}

} // namespace

CustomKeyDlg::CustomKeyDlg(int keyCode, int profileId, int kind)
    : m_keyCode(keyCode), m_profileId(profileId), m_kind(kind), m_capturedKey(0), m_capturing(false)
{
    LoadBKImage(L"bk_prompt.png");
    SetBackMode(BACKMODE_FRAME, 30);
}

// The dialog can go in the middle of a capture, before the edit reports its end; the registration
// is given back here then.
CustomKeyDlg::~CustomKeyDlg()
{
    if (m_capturing)
        UnregisterRawInput();
}

// Sends the two messages that carry keys to their handlers. WM_INPUT still goes on to the base
// class, because Windows expects default processing to clean up after it; the hook's message ends
// here, with the handler's answer as its result.
LRESULT CustomKeyDlg::OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_INPUT) {
        OnRawInput(lParam);
        return MDialog::OnWindowMessage(msg, wParam, lParam);
    }
    if (msg == kKeyboardHookMessage)
        return OnKeyHookMessage(wParam, lParam);
    return MDialog::OnWindowMessage(msg, wParam, lParam);
}

BOOL CustomKeyDlg::OnInitDialog()
{
    MDialog::OnInitDialog();
    OnKindChanged();
    return TRUE;
}

void CustomKeyDlg::InitUI(CRect client)
{
    SetLayeredWindow(TRUE);
    // The controls are made with empty rectangles, and a lambda answers null on failure; UISize
    // gives them their places at the end of InitUI.
    auto area = [this](UINT id) {
        auto* panel = static_cast<CArea*>(CreateArea(L"CArea", id, CRect(), nullptr, TRUE, TRUE));
        if (panel)
            panel->SetTransparent(0, 0, kPanelColour);
        return panel;
    };
    auto text = [this](UINT id, const CString& title, int size, UINT align) {
        auto* control = static_cast<MText*>(CreateArea(L"MText", id, CRect(), title, TRUE, TRUE));
        if (control) {
            control->SetFontWidth(size);
            control->SetAlignment(align, kVCentred);
            control->SetTextColor(Gdiplus::Color(kWhite));
        }
        return control;
    };
    auto combo = [this](UINT id, BOOL visible) {
        auto* control = static_cast<MComboBox*>(CreateControl(L"MComboBox", id, CRect(), nullptr, visible, TRUE));
        if (control) {
            control->SetImage(L"img_combobox.png", 4);
            control->SetFontWidth(kTextSize);
            control->SetTextColor(Gdiplus::Color(kWhite));
        }
        return control;
    };
    auto check = [this](UINT id, const wchar_t* title) {
        auto* control = static_cast<CCheckButton*>(CreateControl(L"CCheckButton", id, CRect(), title, TRUE, TRUE));
        if (control) {
            control->SetImage(L"btn_checkbox.png", 8);
            control->SetFontWidth(kTextSize);
            control->SetTextColor(Gdiplus::Color(kWhite));
        }
        return control;
    };

    m_header = area(kHeaderId);
    // The title names the kind the dialog was made for.
    const int titleText = m_kind == kKindMacro ? kTextMacro : m_kind == kKindMouseButton ? kTextMouseButton
                                                                                         : kTextShortcut;
    m_title = text(kTitleId, Text(titleText), kTitleSize, kCentred);
    m_close = static_cast<CImageButton*>(CreateControl(L"CImageButton", kCloseId, CRect(), nullptr, TRUE, TRUE));
    if (m_close) {
        m_close->SetImage(L"sysbtn_close.png", 4);
        m_close->SetTooltip(Text(kTextClose));
    }
    m_keyPanel = area(kKeyPanelId);
    m_keyName = text(kKeyNameId, GetUsageName(m_keyCode), kTitleSize, kCentred);
    m_kindLabel = text(kKindLabelId, Text(kTextKind), kTextSize, 0);

    m_kindCombo = combo(kKindComboId, TRUE);
    if (m_kindCombo) {
        // Only kinds 3 and 5 keep their own entry; every other m_kind, such as 6, becomes the
        // shortcut kind 7, in line with the title above. CurrentKind reads this number back from
        // the entry.
        const int kind = m_kind == kKindMacro ? kKindMacro : m_kind == kKindMouseButton ? kKindMouseButton
                                                                                        : kKindShortcut;
        const int entryText = kind == kKindMacro ? kTextMacro : kind == kKindMouseButton ? kTextMouseButton
                                                                                         : kTextShortcut;
        m_kindCombo->AddItem(Text(entryText), kind, nullptr, Gdiplus::Color(0));
        m_kindCombo->SetCurSel(0);
    }
    m_valueCombo = combo(kValueComboId, FALSE);
    m_keyEdit = static_cast<MEdit*>(CreateControl(L"MEdit", kKeyEditId, CRect(), nullptr, TRUE, TRUE));
    if (m_keyEdit) {
        m_keyEdit->SetImage(L"img_edit.png", 4);
        m_keyEdit->EnableCharMessage(0);
        m_keyEdit->SetEditBKColor(kEditBack);
        m_keyEdit->SetFontWidth(kTextSize);
        m_keyEdit->SetTextColor(Gdiplus::Color(kWhite));
    }
    m_shift = check(kShiftId, L"Shift");
    m_ctrl = check(kCtrlId, L"Ctrl");
    m_win = check(kWinId, L"Win");
    m_alt = check(kAltId, L"Alt");
    m_openFile = static_cast<CImageButton*>(CreateControl(L"CImageButton", kOpenFileId, CRect(), nullptr, TRUE, TRUE));
    if (m_openFile) {
        m_openFile->SetImage(L"btn_openfile.png", 4);
        m_openFile->SetTooltip(Text(kTextChooseProgram));
    }
    m_apply = static_cast<MButton*>(CreateControl(L"MButton", kApplyId, CRect(), Text(kTextApply), TRUE, TRUE));
    if (m_apply) {
        m_apply->SetImage(L"btn_apply.png", 4);
        m_apply->SetFrameSize(8);
        m_apply->SetFontWidth(kTextSize);
        m_apply->SetTextColor(Gdiplus::Color(kWhite));
    }
    // The window's first size came before its controls.
    UISize(client);
}

void CustomKeyDlg::UISize(CRect client)
{
    // The header is the first control InitUI makes, so without it there is nothing to place yet.
    if (!GetControl(kHeaderId))
        return;
    const int r = client.right;
    const int b = client.bottom;
    const int c = (r - client.left) / 2;
    auto place = [](MControl* control, CRect rect) {
        if (control)
            control->SetRect(rect);
    };
    place(m_header, CRect(1, 1, r - 1, 51));
    place(m_title, CRect(c - 100, 1, c + 100, 51));
    place(m_close, CRect(r - 40, 15, r - 20, 35));
    place(m_keyPanel, CRect(50, 130, 170, 198));
    place(m_keyName, CRect(50, 130, 170, 198));
    place(m_kindLabel, CRect(200, 130, 320, 160));
    place(m_kindCombo, CRect(200, 160, 400, 198));
    // The value combo and the edit share one rectangle, which works because OnKindChanged hides
    // one when it shows the other.
    place(m_valueCombo, CRect(410, 160, 610, 198));
    place(m_keyEdit, CRect(410, 160, 610, 198));
    place(m_shift, CRect(410, 200, 510, 236));
    place(m_ctrl, CRect(510, 200, 610, 236));
    place(m_win, CRect(410, 236, 510, 272));
    place(m_alt, CRect(510, 236, 610, 272));
    place(m_openFile, CRect(620, 170, 640, 190));
    place(m_apply, CRect(r - 150, b - 40, r - 50, b - 10));
}

LRESULT CustomKeyDlg::OnMessage(UINT ctrlId, UINT code, UINT, LPARAM)
{
    // The edit reports with codes of its own, 29 and 30, which the click test below would drop, so
    // it goes first.
    if (ctrlId == kKeyEditId)
        return OnKeyEditNotify(code);
    if (code != kCodeClicked)
        return 0;
    switch (ctrlId) {
    case kCloseId:
        DoCancel();
        return 1;
    case kKindComboId:
        OnKindChanged();
        return 1;
    case kValueComboId:
        UpdateApply();
        return 1;
    case kOpenFileId:
        PickProgram();
        UpdateApply();
        return 1;
    case kApplyId:
        return Apply();
    default:
        return 0;
    }
}

// Answers 0 without a combo, which lands in the default branch of each switch on the kind.
int CustomKeyDlg::CurrentKind()
{
    return m_kindCombo ? static_cast<int>(m_kindCombo->GetCurData()) : 0;
}

void CustomKeyDlg::OnKindChanged()
{
    const int kind = CurrentKind();
    CCheckButton* const checks[] = {m_shift, m_ctrl, m_win, m_alt};
    auto showChecks = [&checks](bool show) {
        for (CCheckButton* box : checks)
            Show(box, show);
    };
    // Clears what an earlier kind left in the edit. Typing is on for a web page or a text; for a
    // key or a program the title is set by code, so character input is off.
    auto showEdit = [this](bool typing) {
        Show(m_keyEdit, true);
        if (m_keyEdit) {
            m_keyEdit->SetTitle(L"");
            m_keyEdit->EnableCharMessage(typing ? 1 : 0);
        }
    };
    switch (kind) {
    case kKindKeyWithModifiers:
        Show(m_valueCombo, false);
        showEdit(false);
        Show(m_openFile, false);
        showChecks(true);
        break;
    case kKindMacro:
    case kKindMouseButton:
    case kKindMedia:
    case kKindShortcut: {
        showChecks(false);
        Show(m_openFile, false);
        Show(m_keyEdit, false);
        Show(m_valueCombo, true);
        if (!m_valueCombo)
            break;
        m_valueCombo->DelAllItems();
        auto add = [this](const CString& text, long data) {
            m_valueCombo->AddItem(text, data, nullptr, Gdiplus::Color(0));
        };
        if (kind == kKindMacro) {
            std::vector<MacroRow*> macros;
            GetDeviceDataDB()->GetMacros(macros);
            for (const MacroRow* macro : macros)
                add(KeyboardDlg::MacroDisplayName(macro->name), macro->macro_id);
            // GetMacros fills the list with pointers that have to be given back; the loop has
            // taken the ids and names, and nothing may touch the rows after this.
            DeleteRows(macros);
        } else if (kind == kKindMouseButton) {
            for (const ValueText& value : kMouseButtons)
                add(Text(value.textId), value.data);
        } else if (kind == kKindMedia) {
            for (const ValueText& value : kMediaFunctions)
                add(Text(value.textId), value.data);
        } else {
            // The number serves twice, as the offset of the text and as the stored value; both
            // ends of the range are included.
            for (int n = kFirstShortcut; n <= kLastShortcut; ++n)
                add(Text(kShortcutTextBase + n), n);
        }
        if (m_valueCombo->GetItemCount() > 0)
            m_valueCombo->SetCurSel(0);
        break;
    }
    case kKindProgram:
    case kKindWebPage:
    case kKindText:
        showChecks(false);
        Show(m_valueCombo, false);
        showEdit(kind != kKindProgram);
        Show(m_openFile, kind == kKindProgram);
        break;
    case kKindProfileSwitch:
        showChecks(false);
        Show(m_openFile, false);
        Show(m_keyEdit, false);
        Show(m_valueCombo, true);
        if (m_valueCombo)
            m_valueCombo->DelAllItems();
        break;
    default:
        break;
    }
    UpdateApply();
}

// Where the kind has a list, Apply needs a selection whose data is not 0. For the other kinds the
// button stays enabled, and Apply itself refuses what is incomplete.
void CustomKeyDlg::UpdateApply()
{
    if (!m_apply)
        return;
    bool chosen = false;
    switch (CurrentKind()) {
    case kKindMacro:
    case kKindMouseButton:
    case kKindMedia:
    case kKindShortcut:
    case kKindProfileSwitch:
        chosen = m_valueCombo && m_valueCombo->GetCurSel() >= 0 && m_valueCombo->GetCurData() != 0;
        break;
    default:
        // The kinds with a key or a text tell only when applied.
        chosen = true;
        break;
    }
    m_apply->SetEnabled(chosen ? TRUE : FALSE);
}

// The start of editing opens a capture for a key with modifiers and the end closes it; m_capturing
// remembers that the registration has to be given back. Both codes answer 1, even for kinds that
// capture nothing, and other codes answer 0.
LRESULT CustomKeyDlg::OnKeyEditNotify(UINT code)
{
    if (code == kCodeEditStarted && CurrentKind() == kKindKeyWithModifiers) {
        // The old key is forgotten first, so a capture that sees no key leaves none to apply.
        m_capturedKey = 0;
        m_capturedKeyName.Empty();
        if (m_keyEdit)
            m_keyEdit->SetTitle(L"");
        m_capturing = true;
        RegisterRawInput(m_hWnd);
        return 1;
    }
    if (code == kCodeEditEnded) {
        // An edit of another kind ends here too without having registered, so only an open capture
        // is undone.
        if (m_capturing)
            UnregisterRawInput();
        m_capturing = false;
        return 1;
    }
    return code == kCodeEditStarted ? 1 : 0;
}

// While a capture is open, the latest usable key replaces the one before. Input from other
// devices, keys without a name and codes 160 to 165, the left and right Shift, Ctrl and Alt, leave
// the earlier key in place.
void CustomKeyDlg::OnRawInput(LPARAM handle)
{
    if (!m_capturing)
        return;
    RawInputKey key;
    DecodeRawInput(reinterpret_cast<HRAWINPUT>(handle), key);
    // The modifiers are chosen with the check boxes, not captured.
    if (key.kind != kRawInputKindKeyboard || key.name.IsEmpty() || (key.code >= 160 && key.code <= 165))
        return;
    m_capturedKey = key.code;
    m_capturedKeyName = key.name;
    if (m_keyEdit)
        m_keyEdit->SetTitle(key.name);
}

// Handles keys from the keyboard hook, whatever m_capturing says. A press shows the key's name in
// the edit, and GetVirtualKeyName stores its code on the way. The answer 1 marks a press or
// release as taken; without the hook's event data it is 0.
LRESULT CustomKeyDlg::OnKeyHookMessage(WPARAM message, LPARAM keyData)
{
    // Only the hook's own delivery carries key data.
    const KBDLLHOOKSTRUCT* event = KeyboardHookDispatcher::GetDeliveredEvent(keyData);
    switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (!event)
            return 0;
        if (m_keyEdit)
            m_keyEdit->SetTitle(GetVirtualKeyName(LOWORD(event->vkCode)));
        return 1;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        return event ? 1 : 0;
    default:
        return 0;
    }
}

// Answers a display name but also stores vk in m_capturedKey, so a call made just for the name
// changes what Apply saves. The system's name comes first, and the rules below replace it for
// certain keys.
CString CustomKeyDlg::GetVirtualKeyName(UINT vk)
{
    m_capturedKey = static_cast<int>(vk);
    UINT scan = MapVirtualKeyExW(vk, 0, GetKeyboardLayout(0));
    // These are the navigation keys, which share scan codes with the numeric pad. The extended bit
    // tells them apart: left arrow, 37, has scan code 0x4B and becomes 0x14B, and the shift by 16
    // then puts the bit at position 24, where GetKeyNameTextW looks for it.
    if ((vk >= 33 && vk <= 40) || (vk >= 45 && vk <= 46))
        scan |= 0x100;
    wchar_t buffer[260] = {};
    GetKeyNameTextW(static_cast<LONG>(scan << 16), buffer, 260);
    CString name(buffer);
    // Covers F13 to F24: 124 - 111 = 13 and 135 - 111 = 24.
    if (vk >= 124 && vk <= 135) {
        name.Format(L"F%d", static_cast<int>(vk) - 111);
    } else {
        for (const KeyName& key : kPunctuationNames) {
            if (key.vk == vk)
                name = key.name;
        }
    }
    // Runs last and for every key, so these names win over the system's.
    for (const KeyName& key : kFixedNames) {
        if (key.vk == vk)
            name = key.name;
    }
    return name;
}

bool CustomKeyDlg::PickProgram()
{
    wchar_t path[MAX_PATH] = {};
    OPENFILENAMEW dialog = {};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = m_hWnd;
    dialog.lpstrFilter = L"Application (*.exe)\0*.exe\0";
    dialog.lpstrFile = path;
    dialog.nMaxFile = MAX_PATH;
    dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    if (!GetOpenFileNameW(&dialog))
        return false;
    m_programPath = path;
    if (!PathFileExistsW(path))
        return false;
    // C:\Tools\app.exe shows as app.exe, while m_programPath keeps the full path for Apply.
    const int slash = m_programPath.ReverseFind(L'\\');
    if (m_keyEdit)
        m_keyEdit->SetTitle(slash >= 0 ? m_programPath.Mid(slash + 1) : m_programPath);
    return true;
}

// Builds the row from the controls of the current kind. Each return of 0 comes before
// SetKeyBinding, so a refused choice leaves the key's binding as it was and the dialog open; 1
// means the row was handed over and DoOK called.
int CustomKeyDlg::Apply()
{
    const int kind = CurrentKind();
    KeyMacroRow row;
    row.macro_type = kind;
    DeviceDataDB* db = GetDeviceDataDB();
    switch (kind) {
    case kKindMacro:
    case kKindMouseButton:
    case kKindMedia:
    case kKindShortcut:
        if (!m_valueCombo || m_valueCombo->GetCurSel() < 0)
            return 0;
        row.macro_value = static_cast<int>(m_valueCombo->GetCurData());
        row.macro_desc = m_valueCombo->GetItemText(m_valueCombo->GetCurSel());
        // Nothing chosen would delete the key's assignment.
        if (row.macro_value == 0)
            return 0;
        break;
    case kKindKeyWithModifiers: {
        row.macro_value = VirtualKeyToUsage(static_cast<unsigned int>(m_capturedKey));
        const CString keyName = m_keyEdit ? m_keyEdit->GetTitle() : CString();
        CString modifiers;
        auto add = [&modifiers](CCheckButton* box, const wchar_t* name) {
            if (!box || !box->GetCheck())
                return;
            // Shift and Ctrl with the key A give "Shift+ Ctrl" here and "Shift+ Ctrl + A" as the
            // description.
            if (modifiers.IsEmpty())
                modifiers = name;
            else
                modifiers += CString(L"+ ") + name;
        };
        add(m_shift, L"Shift");
        add(m_ctrl, L"Ctrl");
        add(m_win, L"Win");
        add(m_alt, L"Alt");
        // Ctrl and Alt checked give 1 + 4 = 5.
        row.macro_value2 = (m_ctrl && m_ctrl->GetCheck() ? kModCtrl : 0) |
                           (m_shift && m_shift->GetCheck() ? kModShift : 0) |
                           (m_alt && m_alt->GetCheck() ? kModAlt : 0) | (m_win && m_win->GetCheck() ? kModWin : 0);
        if (modifiers.IsEmpty() || keyName.IsEmpty())
            row.macro_desc = keyName;
        else
            row.macro_desc.Format(L"%s + %s", modifiers.GetString(), keyName.GetString());
        // Refused only when both are 0: a modifier without a key is enough, and so is a key
        // without a modifier.
        if (row.macro_value == 0 && row.macro_value2 == 0)
            return 0;
        break;
    }
    case kKindProgram:
    case kKindWebPage:
    case kKindText:
    case kKindProfileSwitch: {
        // A program is described by its file name, so param carries the full path. For a web page
        // or a text it stays empty, as the content is the description itself.
        CString param;
        if (kind == kKindProfileSwitch) {
            if (!m_valueCombo || m_valueCombo->GetCurSel() < 0)
                return 0;
            row.macro_desc = m_valueCombo->GetItemText(m_valueCombo->GetCurSel());
            param.Format(L"%d", static_cast<int>(m_valueCombo->GetCurData()));
        } else {
            row.macro_desc = m_keyEdit ? m_keyEdit->GetTitle() : CString();
            if (kind == kKindProgram)
                param = m_programPath;
        }
        if (row.macro_desc.IsEmpty())
            return 0;
        // The text goes to the database first and macro_value takes the number it answers; below 1
        // counts as a failure, and the key is then not bound.
        row.macro_value = db->InsertKeyOtherData(row.macro_desc, param, kind);
        if (row.macro_value < 1)
            return 0;
        break;
    }
    default:
        return 0;
    }
    row.profile = m_profileId;
    row.key_code = m_keyCode;
    row.fn_layer = 0;
    db->SetKeyBinding(row);
    DoOK();
    return 1;
}

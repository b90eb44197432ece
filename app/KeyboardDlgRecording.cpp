// Macro recording and the key capture of the edits: while a recording runs,
// the low-level keyboard hook hands every key press and release to the
// window (message 1654) and swallows it, and each becomes a step of the
// chosen macro with the delay option of the page; raw input fills the macro
// page's key edit while it has the focus.
//
// One capture at a time: a recording does not share its hook with the mouse
// key page's key edit, and every capture ends when the program leaves the
// front, so keys never stay taken from the other programs.

#include "KeyboardDlg.h"

#include "CImageButton.h"
#include "CRadioButton.h"
#include "CRecordList.h"
#include "CUIMessageBox.h"
#include "DListBox.h"
#include "KeyCodes.h"
#include "KeyboardHook.h"
#include "LanguageText.h"
#include "MButton.h"
#include "MComboBox.h"
#include "MEdit.h"
#include "OwnMessage.h"
#include "PageBuilder.h"
#include "RawInput.h"

namespace {

constexpr UINT kCodeFocusLost = 29;
constexpr UINT kCodeFocusGained = 30;

// Without a software remap table the device holds at most this many steps.
constexpr int kMaxRecordedSteps = 60;
constexpr int kMaxStepDelay = 0x7FFF;
constexpr int kTextStepLimit = 369;
constexpr int kTextStepLimitTitle = 370;

constexpr int kActionKeyDown = 2;
constexpr int kActionKeyUp = 3;

// The system time in milliseconds.
ULONGLONG NowMs()
{
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER ticks;
    ticks.LowPart = now.dwLowDateTime;
    ticks.HighPart = now.dwHighDateTime;
    return ticks.QuadPart * 100 / 1000000;
}

} // namespace

LRESULT KeyboardDlg::OnStartRecording()
{
    if (!m_macroList || m_macroList->GetCurSel() < 0 || m_macroList->GetCurData() < 1)
        return 0;
    m_recordedSteps = 0;
    m_recordDelayType = 1;
    m_recordFixedDelay = 10;
    if (m_delayRadios[0] && m_delayRadios[0]->GetCheck()) {
        m_recordDelayType = 1;
    } else if (m_delayRadios[1] && m_delayRadios[1]->GetCheck()) {
        m_recordDelayType = 2;
    } else if (m_delayRadios[2] && m_delayRadios[2]->GetCheck()) {
        m_recordDelayType = 3;
        m_recordFixedDelay = TitleNumber(m_fixedDelayEdit);
    }
    ShowControl(m_recordButton, false);
    ShowControl(m_stopRecordButton, true);
    EnableRecordingControls(false);

    m_heldKeys.clear();
    if (m_stepList)
        m_stepList->DeleteAllItems();
    m_lastStepTime = 0;
    // The recording takes the hook over from a key edit that still has it.
    m_rawCapture = false;
    m_captureMode = kCaptureRecording;
    m_keyHook = std::make_unique<KeyboardHookDispatcher>();
    m_keyHook->Subscribe(m_hWnd);
    return 1;
}

LRESULT KeyboardDlg::OnStopRecording()
{
    ShowControl(m_stopRecordButton, false);
    ShowControl(m_recordButton, true);
    // The dispatcher's end removes its hook.
    m_keyHook.reset();
    OnMacroPlayOptionChanged();
    SaveMacroRecords();
    EnableRecordingControls(true);
    m_captureMode = 0;
    m_lastStepTime = 0;
    return 1;
}

int KeyboardDlg::TakeStepDelay()
{
    const ULONGLONG now = NowMs();
    int delay = 0;
    if (m_lastStepTime != 0) {
        const long long difference = static_cast<long long>(now - m_lastStepTime);
        delay = difference < 0 || difference > kMaxStepDelay ? kMaxStepDelay : static_cast<int>(difference);
    }
    m_lastStepTime = now;
    return delay;
}

void KeyboardDlg::AddRecordedInput(const RawInputKey& key)
{
    // Repeats and mouse buttons are not steps.
    if (key.kind == 0 || key.kind == kRawInputKindMouse)
        return;
    int delay = TakeStepDelay();
    if (m_recordDelayType == 2)
        delay = 0;
    else if (m_recordDelayType == 3)
        delay = m_recordFixedDelay;
    if (!m_stepList)
        return;
    // The wait belongs to the step before this one.
    if (delay != 0)
        m_stepList->UpdateDelayTime(delay);
    int action = 0;
    if (key.kind == kRawInputKindKeyboard)
        action = key.release ? kActionKeyUp : kActionKeyDown;
    m_stepList->AddString(key.name, action, key.code, 0);

    ++m_recordedSteps;
    if (!m_remapActive && m_recordedSteps >= kMaxRecordedSteps) {
        OnStopRecording();
        // Shown once the hook's delivery is over: a hook that waits on a
        // modal loop would hold up every key of the desktop.
        PostOwnMessage(m_hWnd, kMsgRecordingLimit, 0);
    }
}

void KeyboardDlg::ShowRecordingLimit()
{
    ShowMessageBox(m_hWnd, GetLanguageText(kTextStepLimit, kDialogSection),
                   GetLanguageText(kTextStepLimitTitle, kDialogSection), CUIMessageBox::kTypeOk);
}

void KeyboardDlg::EnableRecordingControls(bool on)
{
    MControl* controls[] = {
        m_macroList, m_macroInsertPlace, m_macroEventRadios[0], m_macroEventRadios[1], m_macroEventRadios[2],
        m_macroKeyEdit, m_macroNumberEdit, m_macroMouseCombo, m_macroInsertButton, m_macroAddButton,
        m_macroDeleteButton, m_macroCopyButton, m_macroImportButton, m_macroExportButton, m_macroRenameButton,
        m_playCountEdit, m_delayRadios[0], m_delayRadios[1], m_delayRadios[2], m_loopRadios[0], m_loopRadios[1],
        m_loopRadios[2], m_stepDelayButton, m_stepUpButton, m_stepDownButton, m_stepDeleteButton, m_stepList,
        m_saveStepsButton,
    };
    for (MControl* control : controls)
        EnableControl(control, on);
}

LRESULT KeyboardDlg::OnMacroKeyEditFocus(UINT code)
{
    if (code == kCodeFocusGained) {
        // A running recording keeps the capture.
        if (IsRecording())
            return 1;
        if (m_macroKeyEdit)
            m_macroKeyEdit->SetTitle(L"");
        m_rawCapture = true;
        RegisterRawInput(m_hWnd);
        m_captureMode = kCaptureMacroKeyEdit;
    } else if (code == kCodeFocusLost && m_captureMode == kCaptureMacroKeyEdit) {
        m_rawCapture = false;
        UnregisterRawInput();
        m_captureMode = 0;
    }
    return 1;
}

void KeyboardDlg::OnRawInput(LPARAM handle)
{
    if (!m_rawCapture)
        return;
    RawInputKey key;
    DecodeRawInput(reinterpret_cast<HRAWINPUT>(handle), key);
    if (key.name.IsEmpty())
        return;
    if (m_captureMode == kCaptureRecording) {
        AddRecordedInput(key);
    } else if (key.kind == kRawInputKindKeyboard && m_captureMode == kCaptureMacroKeyEdit) {
        if (m_macroKeyEdit)
            m_macroKeyEdit->SetTitle(key.name);
    } else if (key.kind == kRawInputKindKeyboard && m_captureMode == kCaptureMouseKeyEdit) {
        m_capturedKeyCode = VirtualKeyToUsage(static_cast<UINT>(key.code));
        m_capturedKeyName = key.name;
        if (m_mouseKeyEdit)
            m_mouseKeyEdit->SetTitle(key.name);
    }
}

void KeyboardDlg::EndKeyEditCapture()
{
    if (m_captureMode == kCaptureMouseKeyEdit)
        m_keyHook.reset();
    if (m_rawCapture) {
        m_rawCapture = false;
        UnregisterRawInput();
    }
    if (m_captureMode == kCaptureMouseKeyEdit || m_captureMode == kCaptureMacroKeyEdit)
        m_captureMode = 0;
}

void KeyboardDlg::OnWindowActivation(bool active)
{
    if (active)
        return;
    if (IsRecording())
        OnStopRecording();
    EndKeyEditCapture();
}

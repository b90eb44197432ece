// Routing of the two event streams of the main window: the controls'
// notifications (OnMessage: control id, code, wParam, lParam) and the window
// messages (OnWindowMessage), each to one member function; and the key
// capture of the keyboard hook, which belongs to no page.

#include "KeyboardDlg.h"

#include <shellapi.h>

#include "CRecordList.h"
#include "KeyCodes.h"
#include "KeyboardHook.h"
#include "MControlFont.h"
#include "MenuWnd.h"
#include "OwnMessage.h"
#include "RawInput.h"

namespace {

// Notification codes.
constexpr UINT kCodePressed = 1;
constexpr UINT kCodeClicked = 2;
constexpr UINT kCodeMoved = 8;
constexpr UINT kCodeEditChanged = 26;
constexpr UINT kCodeEditEnded = 29;
constexpr UINT kCodeColourPicked = 27;

// Control ids of the frame.
constexpr UINT kKeyboardTabsId = 47;
constexpr UINT kMouseTabsId = 500;
constexpr UINT kDeviceListId = 54;
constexpr UINT kCloseButtonId = 42;
constexpr UINT kMinimizeButtonId = 43;
constexpr UINT kWebsiteButtonId = 45;
constexpr UINT kStoreButtonId = 46;
// The DPI page's sliders and check buttons.
constexpr UINT kAntiShakeSliderId = 541;
constexpr UINT kDpiSliderId = 551;
constexpr UINT kPointerSpeedSliderId = 530;
constexpr UINT kWheelLinesSliderId = 534;
constexpr UINT kDoubleClickSliderId = 538;
constexpr UINT kEnhancePrecisionId = 532;
constexpr UINT kWheelPageScrollId = 536;
// The keyboard key page: its profile list with its buttons, the keyboard
// picture and the key function picker.
constexpr UINT kAddProfileId = 57;
constexpr UINT kDeleteProfileId = 58;
constexpr UINT kRenameProfileId = 59;
constexpr UINT kImportProfileId = 60;
constexpr UINT kExportProfileId = 61;
constexpr UINT kKeyboardProfileListId = 63;
constexpr UINT kKeyPictureId = 64;
constexpr UINT kKeyFunctionsId = 66;
// The macro page's fixed-delay edit, enabled by the fixed-delay choice only.
constexpr UINT kFixedDelayEditId = 112;
// The mouse lighting page's area colour buttons.
constexpr UINT kFirstAreaButtonId = 586;
constexpr UINT kLastAreaButtonId = 591;

constexpr UINT kMouseKeyEditId = 521;

// Keys whose names are the program's own rather than the layout's.
struct FixedKeyName
{
    UINT vk;
    const wchar_t* name;
};

constexpr FixedKeyName kFixedKeyNames[] = {
    {VK_PAUSE, L"Pause"},      {VK_SNAPSHOT, L"Print Screen"}, {VK_LWIN, L"Windows"},
    {VK_RWIN, L"RWindows"},    {VK_APPS, L"Application"},      {VK_SEPARATOR, L"Num Enter"},
    {VK_NUMLOCK, L"Num Lock"}, {VK_LSHIFT, L"Shift"},          {VK_RSHIFT, L"RShift"},
    {VK_LCONTROL, L"Ctrl"},    {VK_RCONTROL, L"RCtrl"},        {VK_LMENU, L"Alt"},
    {VK_RMENU, L"RAlt"},
};

// Scan codes of the numeric pad's keys, which with Num Lock off arrive as
// the cursor keys' virtual keys.
struct PadKey
{
    DWORD scanCode;
    UINT vk;
};

constexpr PadKey kPadKeys[] = {
    {71, VK_NUMPAD7}, {72, VK_NUMPAD8}, {73, VK_NUMPAD9}, {75, VK_NUMPAD4}, {76, VK_NUMPAD5}, {77, VK_NUMPAD6},
    {79, VK_NUMPAD1}, {80, VK_NUMPAD2}, {81, VK_NUMPAD3}, {82, VK_NUMPAD0}, {83, VK_DECIMAL},
};

constexpr DWORD kFlagsExtended = 1;
constexpr DWORD kFlagsUp = 128;
constexpr DWORD kPadEnterScanCode = 28;

// The key a hook record names, with the pad's keys told apart by scan code.
UINT CapturedKeyCode(const KBDLLHOOKSTRUCT& record, bool down)
{
    UINT vk = record.vkCode;
    const DWORD plain = down ? 0 : kFlagsUp;
    const DWORD extended = down ? kFlagsExtended : kFlagsUp | kFlagsExtended;
    if (record.flags == plain) {
        for (const PadKey& key : kPadKeys) {
            if (key.scanCode == record.scanCode)
                vk = key.vk;
        }
    } else if (record.flags == extended && record.scanCode == kPadEnterScanCode) {
        vk = VK_SEPARATOR;
    }
    return vk;
}

CString CapturedKeyName(UINT vk)
{
    for (const FixedKeyName& fixed : kFixedKeyNames) {
        if (fixed.vk == vk)
            return fixed.name;
    }
    return LayoutKeyName(vk);
}

} // namespace

LRESULT KeyboardDlg::OnMessage(UINT ctrlId, UINT code, UINT wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (DispatchByCode(ctrlId, code, wParam, lParam, result))
        return result;
    return code == kCodeClicked ? DispatchClick(ctrlId) : 0;
}

bool KeyboardDlg::DispatchByCode(UINT ctrlId, UINT code, UINT wParam, LPARAM lParam, LRESULT& result)
{
    // The DPI page: the stages take their click with its lParam, the typing
    // (26) and the closed editor (29) of one, and nothing else.
    if (ctrlId >= kFirstDpiStageId && ctrlId < kFirstDpiStageId + kDpiStageCount) {
        if (code == kCodeClicked)
            result = OnDpiStageClicked(ctrlId, code, lParam);
        else if (code == kCodeEditChanged)
            result = OnDpiStageTyping(ctrlId);
        else if (code == kCodeEditEnded)
            result = OnDpiStageEdited(ctrlId);
        else
            return false;
        return true;
    }
    const int c = static_cast<int>(code);
    switch (ctrlId) {
    // ---- lighting ----
    case 68: result = OnLightModeSelected(c); return true;
    case 69: result = OnKeyColorNotify(c, static_cast<int>(wParam), static_cast<int>(lParam)); return true;
    case 555: result = OnMouseLightModeSelected(c); return true;
    case 565: if (code != kCodeColourPicked) return false; result = OnPaletteColorPicked(); return true;
    case 592: if (code != kCodeColourPicked) return false; result = OnAreaPaletteColorPicked(); return true;
    case 569: result = OnPaletteRedEdited(c); return true;
    case 570: result = OnPaletteGreenEdited(c); return true;
    case 571: result = OnPaletteBlueEdited(c); return true;
    case 596: result = OnAreaPaletteRedEdited(c); return true;
    case 597: result = OnAreaPaletteGreenEdited(c); return true;
    case 598: result = OnAreaPaletteBlueEdited(c); return true;

    case kKeyboardTabsId:
        result = code == kCodeClicked ? OnKeyboardTab(static_cast<int>(wParam)) : 0;
        return true;
    case kMouseTabsId:
        result = code == kCodeClicked ? OnMouseTab(static_cast<int>(wParam)) : 0;
        return true;
    case kDeviceListId:
        if (code != kCodePressed)
            return false;
        result = OnDeviceListSelect();
        return true;
    // ---- macro page, mouse key page ----
    case 88:
        result = OnMacroListNotify(code);
        return true;
    case 94:
        result = OnMacroKeyEditFocus(code);
        return true;
    // The two edits' other events are taken without effect.
    case 104:
        if (code == kCodeEditEnded)
            OnMacroPlayOptionChanged();
        result = 1;
        return true;
    case 126:
        if (code != kCodeEditEnded)
            result = 1;
        else
            result = m_stepList && m_stepList->GetCurSel() >= 0 ? SaveMacroRecords() : 0;
        return true;
    case 512:
        result = OnMouseProfileSelected(code);
        return true;
    case 521:
        result = OnMouseKeyEditFocus(code);
        return true;
    // ---- DPI and pointer page ----
    case kDpiSliderId:
        result = OnDpiSliderChanged(code);
        return true;
    case kAntiShakeSliderId:
        result = code == kCodeClicked ? OnAntiShakeChanged() : 0;
        return true;
    case kPointerSpeedSliderId:
    case kWheelLinesSliderId:
    case kDoubleClickSliderId:
        if (code != kCodeMoved)
            return false;
        result = ctrlId == kPointerSpeedSliderId ? OnPointerSpeedChanged()
                 : ctrlId == kWheelLinesSliderId ? OnWheelLinesChanged()
                                                 : OnDoubleClickTimeChanged();
        return true;
    // The keyboard key page and its profile list.
    case kKeyPictureId:
        result = OnKeyboardCtrlNotify(code);
        return true;
    case kKeyFunctionsId:
        result = OnKeyFunctionSelected();
        return true;
    case kKeyboardProfileListId:
        result = OnProfileListNotify(code);
        return true;
    default:
        return false;
    }
}

LRESULT KeyboardDlg::DispatchClick(UINT ctrlId)
{
    switch (ctrlId) {
    case kCloseButtonId:
        return OnCloseButton();
    case kMinimizeButtonId:
        OnMinimize();
        return 1;
    // ---- the settings pages ----
    case 130:
    case 605:
        return OnLanguageSelected();
    case 131:
    case 606:
        return OnAutostartClicked();
    case 132:
        return OnResetKeys();
    case 133:
    case 608:
        return OnFactoryReset();
    case 134:
        return OnCheckUpdateClicked();
    case 135:
        return OnFirmwareClicked();
    case kWebsiteButtonId:
        OpenWebAddress(m_websiteUrl);
        return 1;
    case kStoreButtonId:
        OpenWebAddress(m_storeUrl);
        return 1;
    case kAddProfileId:
        return OnAddProfile();
    case kDeleteProfileId:
        return OnDeleteProfile();
    case kRenameProfileId:
        return OnRenameProfile();
    case kImportProfileId:
        return OnImportProfile();
    case kExportProfileId:
        return OnExportProfile();
    // ---- lighting ----
    case 72: return OnLightBrightnessChanged();
    case 74: return OnLightSpeedChanged();
    case 76: case 77: return OnLightDirectionChanged();
    case 78: return OnColorLayerChanged();
    case 79: return OnToggleKeyColorEdit();
    case 559: return OnMouseLightBrightnessChanged();
    case 561: return OnMouseLightSpeedChanged();
    case 563: case 564: return OnMouseLightDirectionChanged();
    case 572: case 573: case 574: case 575: case 576: case 577: case 578: case 579:
        return OnLightColorButtonClicked(ctrlId);
    case 600: return OnMusicEffectChanged();
    case 602: return OnMusicLevelChanged();
    case 44:
    case 81:
    case 83:
    case 85:
    case 97:
    case 118:
        return 1;
    case 525:
    case 526:
    case 527:
    case 528:
        return OnReportRateSelected(ctrlId);
    case kEnhancePrecisionId:
        return OnEnhancePrecisionClicked();
    case kWheelPageScrollId:
        return OnWheelPageScrollClicked();
    case 106:
    case 107:
    case 108:
        if (MControl* edit = GetControl(kFixedDelayEditId))
            edit->SetEnabled(ctrlId == 108);
        return 1;
    // ---- macro page ----
    case 91:
        return ShowMacroKeyInput();
    case 92:
        return ShowMacroMouseInput();
    case 93:
        return ShowMacroTextInput();
    case 98:
        return OnAddMacro();
    case 99:
        return OnDeleteMacro();
    case 100:
        return OnCopyMacro();
    case 101:
        return OnImportMacro();
    case 102:
        return OnExportMacro();
    case 103:
        return OnRenameMacro();
    case 109:
    case 110:
    case 111:
        OnMacroPlayOptionChanged();
        return 1;
    case 114:
        return OnStartRecording();
    case 115:
        return OnStopRecording();
    case 119:
        return OnMoveRecordUp();
    case 120:
        return OnMoveRecordDown();
    case 121:
        return OnDeleteRecord();
    case 127:
        return SaveMacroRecords();
    // ---- mouse key page ----
    case 506:
        return OnAddMouseProfile();
    case 507:
        return OnDeleteMouseProfile();
    case 508:
        return OnRenameMouseProfile();
    case 509:
        return OnImportMouseProfile();
    case 510:
        return OnExportMouseProfile();
    case 516:
        return OnMouseKeyCtrlSelect();
    case 517:
        return OnMouseCtrlSelect();
    case 519:
        return OnMouseFunctionTypeChanged();
    case 522:
        return OnApplyMouseKeyFunction();
    default:
        if (ctrlId >= kFirstAreaButtonId && ctrlId <= kLastAreaButtonId) {
            m_selectedAreaButton = static_cast<int>(ctrlId);
            return 1;
        }
        return 0;
    }
}

void KeyboardDlg::RunMenu(MenuWnd& menu, UINT message, int show)
{
    m_openMenuMessage = message;
    menu.ShowModal(show);
    // The chosen item posts its command before the menu closes; the menu's
    // loop may have ended before it dispatched it.
    MSG choice;
    if (m_openMenuMessage == message && PeekMessageW(&choice, m_hWnd, message, message, PM_REMOVE))
        RunMenuCommand(message, choice.wParam, choice.lParam);
    m_openMenuMessage = 0;
}

LRESULT KeyboardDlg::RunMenuCommand(UINT message, WPARAM wParam, LPARAM command)
{
    // One command for each time a menu opens.
    m_openMenuMessage = 0;
    switch (message) {
    case kMsgKeyMenu:
        return OpenCustomKeyDlg(wParam, command);
    case kMsgProfileMenu:
        return OnProfileMenuCommand(wParam, command);
    case kMsgMacroMenu:
        return OnMacroMenuCommand(command);
    default:
        return 0;
    }
}

void KeyboardDlg::OpenWebAddress(const CString& url)
{
    // The address comes from config.xml: only a web address is handed to the
    // shell, never a program or a file.
    if (!IsWebAddress(url))
        return;
    ShellExecuteW(nullptr, L"open", url, nullptr, nullptr, SW_SHOWNORMAL);
}

LRESULT KeyboardDlg::OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_PAINT: {
        const LRESULT result = MDialog::OnWindowMessage(msg, wParam, lParam);
        AddPendingTrayIcon();
        return result;
    }
    case kKeyboardHookMessage:
        return OnKeyHookEvent(wParam, lParam);
    case WM_INPUT:
        OnRawInput(lParam);
        break;
    case WM_ACTIVATEAPP:
        OnWindowActivation(wParam != 0);
        break;
    case kMsgKeyMenu:
    case kMsgProfileMenu:
    case kMsgMacroMenu:
        // Only the open menu's own message counts: one from another program
        // or one that comes after its menu closed changes nothing.
        return msg == m_openMenuMessage ? RunMenuCommand(msg, wParam, lParam) : 0;
    case kMsgOpenRename:
        if (!IsOwnMessage(wParam))
            return 0;
        OpenListRename(static_cast<UINT>(lParam));
        return 0;
    case kMsgRecordingLimit:
        if (!IsOwnMessage(wParam))
            return 0;
        ShowRecordingLimit();
        return 0;
    case WM_DEVICECHANGE:
        return OnDeviceBroadcast(wParam, lParam);
    case kMsgStoredKeyAction:
    case kMsgExitRequest:
    case kMsgApplyKeyboardTexts:
        // From another process these change nothing.
        if (!IsOwnMessage(wParam))
            return 0;
        if (msg == kMsgExitRequest)
            return OnExitRequest(lParam);
        if (msg == kMsgStoredKeyAction) {
            RunStoredKeyAction(static_cast<int>(lParam));
            return 1;
        }
        RefreshKeyboardTexts();
        return 0;
    case kMsgTrayNotify:
        return OnTrayNotify(lParam);
    case WM_NCLBUTTONDOWN:
        // The background's press posts the window's move: by the time it
        // comes the button may be up already, and a move begun then would
        // carry the window with the pointer until the next click.
        if (wParam == HTCAPTION && !(GetAsyncKeyState(GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON) & 0x8000))
            return 0;
        break;
    case WM_CANCELMODE: {
        // A job disables the window, and that takes the pointer's capture: a
        // move of the window would miss its release, lost to the disabled
        // window, and go on following the pointer. It gets the release.
        GUITHREADINFO thread{};
        thread.cbSize = sizeof thread;
        if (GetGUIThreadInfo(GetCurrentThreadId(), &thread) && (thread.flags & GUI_INMOVESIZE))
            PostMessageW(WM_LBUTTONUP, 0, MAKELPARAM(-1, -1));
        break;
    }
    case WM_COMMAND:
        // The tray menu's commands; the window's own handling follows.
        OnTrayCommand(wParam);
        break;
    default:
        if (m_taskbarCreatedMessage != 0 && msg == m_taskbarCreatedMessage) {
            // A new shell has an empty tray: the icon goes in again.
            if (m_trayIcon.hIcon)
                Shell_NotifyIconW(NIM_ADD, &m_trayIcon);
            return 0;
        }
        break;
    }
    return MDialog::OnWindowMessage(msg, wParam, lParam);
}

LRESULT KeyboardDlg::OnDeviceBroadcast(WPARAM event, LPARAM header)
{
    const auto* broadcast = reinterpret_cast<const DEV_BROADCAST_HDR*>(header);
    if ((event == DBT_DEVICEARRIVAL || event == DBT_DEVICEREMOVECOMPLETE) && broadcast &&
        broadcast->dbch_devicetype == DBT_DEVTYP_DEVICEINTERFACE)
        OnDeviceChange(broadcast, event);
    return 0;
}

LRESULT KeyboardDlg::OnKeyHookEvent(WPARAM hookMessage, LPARAM record)
{
    bool down = false;
    switch (hookMessage) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        down = true;
        break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        break;
    default:
        return 1;
    }
    // Only the hook's own delivery carries a record; anyone may send the
    // message number.
    const KBDLLHOOKSTRUCT* event = KeyboardHookDispatcher::GetDeliveredEvent(record);
    if (!event)
        return 0;
    const UINT keyCode = CapturedKeyCode(*event, down);
    if (keyCode == 0)
        return 1;

    RawInputKey key;
    key.kind = kRawInputKindKeyboard;
    key.release = down ? 0 : 1;
    key.code = static_cast<int>(keyCode);
    key.name = CapturedKeyName(keyCode);
    if (down) {
        if (!m_heldKeys.insert(key.code).second)
            key.kind = 0;  // an auto-repeated down
    } else {
        m_heldKeys.erase(key.code);
    }

    if (m_captureMode == kCaptureRecording) {
        AddRecordedInput(key);
    } else if (m_captureMode == kCaptureMouseKeyEdit) {
        m_capturedKeyCode = VirtualKeyToUsage(keyCode);
        m_capturedKeyName = key.name;
        if (auto* edit = dynamic_cast<MControlFont*>(GetControl(kMouseKeyEditId)))
            edit->SetTitle(key.name);
    }
    // While the hook is installed every key is swallowed.
    return 1;
}

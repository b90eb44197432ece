#pragma once
// The program's one main window and the owner of the application state: the
// devices of config.xml and the current one, the current profile, the frame,
// the tab sets and the pages, the worker's job list, the tray icon and the
// software key remap (the filter-driver key monitor and the remap map).
//
// Threads: the UI thread runs the handlers; the worker (the CThreadBasic
// part, one tick every 33 ms) runs one queued job at a time while the window
// is disabled; the key monitor's thread calls OnFilterKeyEvent and queues job
// 11. m_jobs (with each job's wait dialog), m_playMacroId and
// m_deviceChangeEvent are touched only under m_jobLock, which nobody holds
// while a job runs. The device jobs set control state from the worker while
// the window is disabled.
//
// The object can be made and used without its window: the device jobs, the
// readers of the description files and the remap methods need none.
//
// Files: KeyboardDlg.cpp (life of the window), KeyboardDlgJobs.cpp (worker
// and job queue), KeyboardDlgDispatch.cpp (notification and message
// dispatch, key capture), KeyboardDlgFrame.cpp (frame, tabs, page switching),
// KeyboardDlgLayout.cpp (sizes), KeyboardDlgDevices.cpp (scanning, arrival,
// selection), KeyboardDlgDeviceFiles.cpp (config.xml and the layout files),
// KeyboardDlgTray.cpp, KeyboardDlgKeyTable.cpp, KeyboardDlgRemap.cpp,
// KeyboardDlgKeyLight.cpp and KeyboardDlgMouseLight.cpp (the lighting pages),
// KeyboardDlgLightStream.cpp (music and screen-colour streaming).
//
// Lighting: the worker's idle tick streams light frames while the mouse
// lighting page shows a streaming mode; the Visualizer's render thread
// (started by job 2) composes the music picture it reads. Per-key frames go
// out from the UI thread through m_frameGate, which keeps them out of the
// worker's sequences.

#include <windows.h>
#include <dbt.h>
#include <shellapi.h>

#include <atomic>
#include <functional>
#include <initializer_list>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <vector>

#include "CThreadBasic.h"
#include "HttpDownloader.h"
#include "CritSection.h"
#include "FrameSequenceGate.h"
#include "DatabaseRows.h"
#include "DeviceLayoutFile.h"
#include "DeviceListFile.h"
#include "KeyMonitor.h"
#include "KeyboardDef.h"
#include "MDialog.h"
#include "MImageList.h"
#include "RemapTable.h"
#include "Visualizer.h"

class CCheckButton;
class DListBox;
enum class KeySide;
class DPIControl;
class KeyboardCtrl;
class KeyboardHookDispatcher;
class MComboBox;
class MControlFont;
class MenuWnd;
struct RawInputKey;
class UpgradeButton;
class VendorReportListener;
class WaitDlg;

// A macro that an import made: its stored name and new id.
struct CreatedMacro
{
    CString name;
    int id;
};

// Worker job codes (the worker's table is KeyboardDlg::RunJob).
enum : int {
    kJobStartVisualizer = 1,   // StartVisualizerAndRefresh; nothing queues it
    kJobRefreshOnArrival = 2,  // start-up and device arrival: rescan, show the fitting page
    kJobRefreshOnRemoval = 3,  // device removal: the same
    kJobSelectDevice = 4,      // OnDeviceTypeChanged
    kJobReloadPages = 5,       // reload the pages of a newly chosen device
    kJobSendKeyTable = 6,      // SendKeyTable
    kJobSendLightMode = 7,     // SendLightMode (keyboards)
    kJobSendKeyLightTable = 8, // SendKeyLightTable (keyboards; nothing queues it)
    kJobFactoryReset = 10,     // SendFactoryReset
    kJobPlayMacro = 11,        // PlayMacroOnVirtualDevice(m_playMacroId)
    kJobApplyProfile = 12,     // ApplyProfileToDevice
    kJobSendMouseKey = 13,     // SendKeyAssignment
    kJobSendMouseKeys = 14,    // SendAllKeyAssignments
    kJobSendMouseLightMode = 15,  // SendMouseLightMode
    kJobSendReportRate = 16,   // SendReportRate
    kJobSendAntiShake = 17,    // SendAntiShake
    kJobSendDpiStage = 18,     // SendDpiStage
    kJobDownloadSetup = 19,    // DownloadSoftwareSetup; nothing queues it
    kJobDownloadFirmwareTool = 20,  // DownloadFirmwareTool; nothing queues it
    kJobRunFirmwareTool = 21,  // start the firmware update program
};

// Feature bits of a light mode (config_func, the layout's "attribute").
enum : int {
    kLightHasBrightness = 0x001,
    kLightHasSpeed = 0x002,
    kLightHasDirection = 0x004,
    kLightHasColour = 0x020,       // mouse: one colour
    kLightHasColourIndex = 0x040,  // mouse: the colour presets
    kLightHasAreas = 0x080,        // mouse: six area colours
    kLightPerKey = 0x100,          // keyboard: per-key colour layers
    kLightMusic = 0x200,
    kLightScreenColour = 0x400,
};

// Window messages of the program.
enum : UINT {
    kMsgStoredKeyAction = 1092,     // only from the program itself (OwnMessage.h)
    kMsgTrayNotify = 1690,          // the tray icon's mouse messages
    kMsgKeyMenu = 1825,             // the key picture's context menu, lParam the command
    kMsgProfileMenu = 1826,         // the keyboard profile list's menu (none opens it)
    kMsgMacroMenu = 1827,           // the macro list's context menu, lParam the command
    kMsgRecordingLimit = 1828,      // a recording reached its step limit: show the notice
    kMsgOpenRename = 1829,          // open the in-place rename of list lParam (88 or 512)
    kMsgExitRequest = 1691,         // only from the program itself
    kMsgApplyKeyboardTexts = 2022,  // only from the program itself
};

class KeyboardDlg : public MDialog, public KeyboardDef, public CThreadBasic
{
public:
    // One queued job and the wait dialog that its handler shows over it (null
    // for a job queued without one); it converts to and from its code.
    struct Job
    {
        Job(int jobCode, WaitDlg* wait = nullptr) : code(jobCode), waitDlg(wait) {}
        operator int() const { return code; }
        int code;
        WaitDlg* waitDlg;
    };

    // The heading of a page: the tab item id, its title text and icon.
    struct PageHeading
    {
        int pageId;
        int textId;
        const wchar_t* icon;
    };

    // The controls of one settings page; both pages have the same ids.
    struct ConfigPage
    {
        CArea* panel = nullptr;            // 128
        MText* languageLabel = nullptr;    // 129
        MComboBox* language = nullptr;     // 130
        CCheckButton* autostart = nullptr; // 131
        MControlFont* resetKeys = nullptr; // 132, not placed
        MControlFont* factoryReset = nullptr;  // 133
        MControlFont* checkUpdate = nullptr;   // 134, not placed
        MControlFont* firmware = nullptr;      // 135, not placed
        CArea* lowerPanel = nullptr;       // 611, the mouse page's only

        // The texts of the controls.
        static constexpr int kTextLanguage = 150;
        static constexpr int kTextAutostart = 151;
        static constexpr int kTextResetKeys = 152;
        static constexpr int kTextFactoryReset = 153;
        static constexpr int kTextCheckUpdate = 156;
        static constexpr int kTextFirmware = 157;
    };

    // The window's size at creation.
    static constexpr int kWidth = 1200;
    static constexpr int kHeight = 720;
    // The worker's pause between two ticks.
    static constexpr int kWorkerPeriodMs = 33;
    // The pauses of the refresh jobs before they rescan, which give the
    // system time to present or remove every interface of the device.
    static constexpr DWORD kArrivalPauseMs = 1000;
    static constexpr DWORD kRemovalPauseMs = 1500;
    // The settings database's name below the data folder.
    static constexpr wchar_t kDatabaseName[] = L"Ostrel Q770_V2";
    // lParam of message 1691 that ends the program.
    static constexpr LPARAM kExitCommand = 610;
    // The timers of the version checks; nothing sets them.
    static constexpr UINT kSoftwareVersionTimer = 200;
    static constexpr UINT kFirmwareVersionTimer = 300;
    // Device types: up to kLastKeyboardType keyboards, above mice; each
    // kind has a second family with commands of its own.
    static constexpr int kLastKeyboardType = 600;
    static constexpr int kSecondKeyboardFamily = 200;
    static constexpr int kSecondMouseFamily = 700;

    KeyboardDlg();
    // Stops the worker, ends a macro playback, stops the key monitor before
    // the members its proxy reads go, and closes the settings database when
    // it is open.
    ~KeyboardDlg() override;

    // ---- life of the window (KeyboardDlg.cpp) ----
    // Creates the 1200 x 720 popup, centres it and runs the modal loop;
    // answers the loop's result.
    UINT CreateAndShow();
    // After the base's initialisation (which builds the frame and pages):
    // the remap, the light-frame database, the window property, the tray
    // icon (shown once the window has painted), config.xml, the multimedia
    // timer, the worker and job 2. Returns 1.
    BOOL OnInitDialog() override;
    void SetupWindowAndTray();
    // Orderly teardown: the key monitor and the worker stopped and joined,
    // the listeners stopped, the tray icon removed, the device list emptied,
    // then the window destroyed (its multimedia timer stops with it). Safe
    // without a window and when called twice.
    virtual BOOL DestroyWindow();
    // A base text followed by " n" for the first n from 1 on that no item of
    // the list has: the mouse profile list for mice, else the keyboard
    // profile list; the macro list for macros.
    CString MakeUniqueProfileName(const wchar_t* base);
    CString MakeUniqueMacroName(const wchar_t* base);
    void OnTimer(UINT id) override;

    // ---- worker and job queue (KeyboardDlgJobs.cpp) ----
    // Appends a job code under m_jobLock; callable from any thread.
    void QueueJob(int code);
    // On the UI thread: queues the job with a new wait dialog and runs the
    // dialog modally over the window until the job's end closes it.
    UINT QueueJobWithWait(int code);
    // One tick of the worker: at most one job, with the window disabled.
    void Run() override;
    // Runs the job of a code on the calling thread (the worker); codes
    // without a job here do nothing.
    void RunJob(int code);
    // Whether a job of this code closes its wait dialog when it ends.
    static bool IsWaitJob(int code);

    // ---- dispatch (KeyboardDlgDispatch.cpp) ----
    LRESULT OnMessage(UINT ctrlId, UINT code, UINT wParam, LPARAM lParam) override;
    LRESULT OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    // Message 1654 of the keyboard hook while a capture runs; 1 swallows the
    // key. A message that the hook did not deliver changes nothing.
    LRESULT OnKeyHookEvent(WPARAM hookMessage, LPARAM record);
    LRESULT OnDeviceBroadcast(WPARAM event, LPARAM header);

    // ---- frame, tabs and page switching (KeyboardDlgFrame.cpp) ----
    void InitUI(CRect client) override;
    // Notification 1 of the device list: shows the tab set of the chosen
    // device's type at its key page and queues job 4 for another type.
    LRESULT OnDeviceListSelect();
    LRESULT OnKeyboardTab(int index);
    LRESULT OnMouseTab(int index);
    // A press on the window's background drags the window.
    int OnLButtonDown(UINT flags, CPoint pt) override;
    // Shows a skin file in a heading or logo picture, from the window's
    // thread or the worker's; null pictures are skipped.
    void SetPictureFile(MPicture* picture, const wchar_t* file);
    // The skin file that a heading or logo picture shows; empty for none.
    CString GetPictureFile(MPicture* picture) const;

    // ---- sizes (KeyboardDlgLayout.cpp) ----
    void UISize(CRect client) override;

    // ---- devices (KeyboardDlgDevices.cpp) ----
    // A device-interface arrival or removal: queues job 2 or 3.
    void OnDeviceChange(const DEV_BROADCAST_HDR* header, WPARAM event);
    // Rescans the devices, marks each configured one present or not in the
    // device list, and finds the current device again.
    void RefreshDeviceStates();
    // Shows the page that fits the chosen device type and its presence.
    void UpdateDevicePage();
    // Switches to the device type chosen in the device list.
    void OnDeviceTypeChanged();
    // Asks the current device for its firmware version; when it is older
    // than the layout's, queues job 21 and answers true.
    bool CheckFirmwareVersion();

    // ---- description files (KeyboardDlgDeviceFiles.cpp) ----
    // Reads config.xml: the devices, the software texts and addresses; then
    // registers for device notifications.
    void LoadConfigXml();
    // One device of config.xml: kept in m_devices, looked for by the device
    // manager and listed, absent, in the device list.
    void AddConfiguredDevice(const DeviceInfo& device);
    // Reads the layout file of m_layoutFile and takes it over: the common
    // part for every type, the mouse picture and buttons for mice.
    void LoadMouseLayout(int deviceType);
    void AddLightModeInfo(const wchar_t* name, int mode, int attribute);
    // Reads the keyboard part of the layout into the keyboard pictures that
    // the function flags select.
    void LoadKeyboardLayout();
    void AddLayoutKeyItem(const wchar_t* name, const wchar_t* desc, unsigned int code, CRect rect,
                          const wchar_t* icon);

    // ---- tray and exit (KeyboardDlgTray.cpp) ----
    // Removes the tray icon when it is shown; the removal's result, or
    // `absent` when there was no icon.
    BOOL RemoveTrayIcon(BOOL absent = FALSE);
    // Message 1691: lParam 610 ends the program.
    LRESULT OnExitRequest(LPARAM lParam);
    // The close button: hides the window to the tray (1) or ends the program
    // as "exit_mode" says, asking the user first while it is 0.
    LRESULT OnCloseButton();
    // Message 1690: a left press shows the window, a right release the menu.
    LRESULT OnTrayNotify(LPARAM mouseMessage);
    // The tray menu's commands (WM_COMMAND); true when the command was one.
    bool OnTrayCommand(WPARAM command);
    // Runs the close behaviour dialog and shows the choice in the close
    // button's tooltip.
    void AskCloseBehaviour();
    // Removes the tray icon and ends the process at once (UI thread only).
    [[noreturn]] void ExitNow();

    // ---- device reload, profile apply and factory reset (KeyboardDlgReload.cpp) ----
    // The page loaders and senders that the jobs below run.
    enum class PageStep {
        MacroList,
        MouseProfiles,
        MouseLightPage,
        DpiPage,
        MusicLayer,
        KeyboardProfiles,
        KeyboardLightModes,
        RemapTable,
        ShowMouseKeyAssignments,
        SendAllKeyAssignments,
        SendDpiStage,
        SendReportRate,
        ShowKeyAssignments,
    };
    // The loaders that job 5 runs for a device type, in their order: a mouse
    // (above 600) its five pages; a keyboard of type 200 to 600 its light
    // modes; a smaller type macros, profiles, light modes and, while the
    // software remap is active, the remap table.
    std::vector<PageStep> ReloadStepsOf(int deviceType) const;
    // The loaders that follow the factory reset command of a device type.
    static std::vector<PageStep> ResetReloadStepsOf(int deviceType);
    void RunPageStep(PageStep step);
    // Job 5: the loaders of the current device's type.
    void ReloadDevicePages();
    // Job 12: the chosen mouse profile, whole, to the device.
    void ApplyProfileToDevice();
    // Jobs 1 and 2, the first time only: the Visualizer started, its music
    // frames held back, and the device states and page refreshed.
    void StartVisualizerAndRefresh();
    // Job 10: the reset command of the current device's type, then its
    // pages reloaded.
    void SendFactoryReset();

    // ---- configuration pages and their commands (KeyboardDlgConfig.cpp) ----
    void BuildKeyboardConfigPage();
    void BuildMouseConfigPage();
    void SizeKeyboardConfigPage(CRect client);
    void SizeMouseConfigPage(CRect client);
    // The settings page of the current device's tab set.
    ConfigPage& ShownConfigPage();
    // Handlers of the settings pages; 1 when handled, 0 when cancelled or
    // nothing could be done.
    LRESULT OnLanguageSelected();
    LRESULT OnAutostartClicked();
    LRESULT OnResetKeys();
    LRESULT OnFactoryReset();
    LRESULT OnCheckUpdateClicked();
    LRESULT OnFirmwareClicked();
    // A question or notice to the user in the program's own box: 1 for OK,
    // 2 for cancel. Type 4 offers OK and cancel, type 0 OK alone.
    int AskUser(int messageId, int captionId, int type);

    // ---- language refresh (KeyboardDlgLanguage.cpp) ----
    // The frame, the mouse tab set and its pages in the current language.
    void RefreshLanguageTexts();
    // The frame, the keyboard tab set and its pages (message 2022).
    void RefreshKeyboardTexts();

    // ---- firmware and software updates (KeyboardDlgUpdate.cpp) ----
    // Job 21: closes the devices and starts the firmware update program;
    // once it runs, asks the UI thread to end the program. A program that
    // cannot be started leaves the devices reopened after 2 s.
    void RunFirmwareTool();
    // Timer 200 (nothing sets it): marks the update button when the upgrade
    // address offers a newer version.
    void CheckSoftwareVersion();
    // Jobs 19 and 20: the package downloaded, unpacked and, signed, started;
    // then the UI thread is asked to end the program.
    void DownloadSoftwareSetup();
    void DownloadFirmwareTool();

    // ---- stored key actions (KeyboardDlgKeyActions.cpp) ----
    // Message 1092: runs the "other" action stored under the id.
    void RunStoredKeyAction(int actionId);

    // ---- key table and macro table of a keyboard (job 6) ----
    // The macro table, kKeyTablePauseMs, then the key table, each read from
    // the key rows of m_profileId and m_fnLayer and sent to m_deviceIndex.
    void SendKeyTable();
    void SendMacros();

    // ---- keyboard key page (KeyboardDlgKeys.cpp) ----
    // The key rows of a profile and m_fnLayer checked on the picture with
    // their tips; the picker's mark cleared.
    void ShowKeyAssignments(int profile);
    // The second tip line of a row.
    CString DescribeKeyBinding(const KeyMacroRow& row);
    // Stores the row for m_profileId, m_fnLayer and m_keyCode (kind 0
    // deletes), shows it and sends the tables.
    void SaveKeyBinding(KeyMacroRow& row);
    LRESULT OnKeyboardCtrlNotify(UINT code);
    // Command of the key menu (message 1825); 0 when a full table refuses it.
    LRESULT OpenCustomKeyDlg(WPARAM wParam, LPARAM command);
    LRESULT OnKeyFunctionSelected();
    // Runs the custom key dialog of a kind for m_keyCode; its result.
    UINT RunCustomKeyDlg(int kind);
    // Kinds that take an entry of the device's key table (not none, a macro
    // or a shortcut).
    static bool IsKeyTableKind(int kind);

    // ---- keyboard profiles (KeyboardDlgProfiles.cpp) ----
    // Lists the profiles (the first-run three on an empty table), makes the
    // active one current and shows its key rows. Jobs 5 and 10.
    void LoadProfiles();
    LRESULT OnAddProfile();
    // 0 for the last profile or without a selection.
    LRESULT OnDeleteProfile();
    LRESULT OnRenameProfile();
    LRESULT OnProfileListNotify(UINT code);
    LRESULT OnProfileMenuCommand(WPARAM wParam, LPARAM command);

    // ---- profile and macro files (KeyboardDlgFiles.cpp) ----
    // Each asks for the file with the common dialog; 0 when cancelled or
    // refused. A file with a value out of range is refused whole.
    LRESULT OnExportProfile();
    LRESULT OnImportProfile();
    LRESULT OnExportMouseProfile();
    LRESULT OnImportMouseProfile();
    LRESULT OnExportMacro();
    LRESULT OnImportMacro();
    // The same without the dialogs and messages: false when the file was
    // refused (nothing stored) or could not be written. The keyboard import
    // makes the new profile current and shows it.
    bool ExportProfileTo(int profile, const CString& name, bool mouse, const wchar_t* path);
    bool ExportMacroTo(int macroId, const wchar_t* path);
    bool ImportProfileFrom(const wchar_t* path);
    bool ImportMouseProfileFrom(const wchar_t* path);
    bool ImportMacroFrom(const wchar_t* path);
    // ---- keyboard lighting (KeyboardDlgKeyLight.cpp) ----
    // The page has no controls of its own in this program: the handlers find
    // theirs by id (68 list, 69 picture, 72 and 74 sliders, 76 and 77 radios,
    // 78 layer combo, 79 edit button) and do without those that do not exist.
    // Fills the mode list from the profile's light rows (made from the layout
    // first when it has none) and shows the active mode.
    void LoadLightModes();
    // Inserts the layout's modes for a profile without light rows, the
    // layout's default mode active.
    void EnsureLightModes();
    // Shows the listed mode's settings and makes it the profile's active mode.
    void ApplyLightMode();
    LRESULT OnLightModeSelected(int code);
    LRESULT OnKeyColorNotify(int code, int wParam, int keyValue);
    LRESULT OnLightBrightnessChanged();
    LRESULT OnLightSpeedChanged();
    LRESULT OnLightDirectionChanged();
    LRESULT OnColorLayerChanged();
    LRESULT OnToggleKeyColorEdit();
    void EndKeyColorEdit();
    // Jobs 7 and 8.
    void SendLightMode();
    void SendKeyLightTable();

    // ---- mouse lighting page (KeyboardDlgMouseLight.cpp) ----
    void BuildMouseLightPage();
    void SizeMouseLightPage(CRect client);
    // Jobs 5, 10, 12: the list from the profile's light rows, the active mode shown.
    void LoadMouseLightPage();
    // Shows the mode selected in list 555 with only the controls it has.
    void ShowMouseLightMode();
    LRESULT OnMouseLightModeSelected(int code);
    LRESULT OnMouseLightBrightnessChanged();
    LRESULT OnMouseLightSpeedChanged();
    LRESULT OnMouseLightDirectionChanged();
    LRESULT OnLightColorButtonClicked(UINT id);
    LRESULT OnPaletteColorPicked();
    LRESULT OnAreaPaletteColorPicked();
    LRESULT OnPaletteRedEdited(int code);
    LRESULT OnPaletteGreenEdited(int code);
    LRESULT OnPaletteBlueEdited(int code);
    LRESULT OnAreaPaletteRedEdited(int code);
    LRESULT OnAreaPaletteGreenEdited(int code);
    LRESULT OnAreaPaletteBlueEdited(int code);
    void ApplyPaletteEdits();
    void ApplyAreaPaletteEdits();
    // Job 15: SetLightMode up to type 699, SetLightModeEx from 700.
    void SendMouseLightMode();

    // ---- music and screen-colour streaming (KeyboardDlgLightStream.cpp) ----
    // The worker's idle tick: one stream frame while the mouse lighting page
    // shows a streaming mode of a type 601 to 699 device.
    void StreamLightFrame();
    void SendScreenColorFrame();
    void SendMusicLightFrame();
    void InitMusicSamplePoints();
    // Job 5 for mice: the current profile's music row (made when missing)
    // handed to the Visualizer.
    void LoadMusicLayer();
    void ApplyMusicLayer(int profile);
    LRESULT OnMusicEffectChanged();
    LRESULT OnMusicLevelChanged();
    // The Visualizer initialised and its render thread started, once.
    void StartVisualizer();

    // Ends the macro playback that job 11 runs now, before its next step,
    // with every input released; a job 11 that starts later plays.
    void StopMacroPlayback();

    // ---- macro page (KeyboardDlgMacros.cpp) ----
    // Macros are shared by every profile and both device families.
    void BuildMacroPage();
    void SizeMacroPage(CRect client);
    // Lists every macro, the first one chosen with its steps (a worker job).
    void LoadMacroList();
    // The play options and the steps of a macro into the page.
    void LoadMacroSteps(int macroId);
    // The controls that need a chosen macro; the list, add and import stay.
    void EnableMacroControls(bool on);
    // A stored macro name as the list shows it: a default name made in the
    // other language shows the current language's prefix.
    static CString MacroDisplayName(const CString& stored);
    LRESULT OnMacroListNotify(UINT code);
    LRESULT OnMacroMenuCommand(LPARAM command);
    LRESULT OnAddMacro();
    // The macro goes with its steps and every button or key that plays it.
    LRESULT OnDeleteMacro();
    LRESULT OnCopyMacro();
    LRESULT OnPasteMacro();
    LRESULT OnRenameMacro();
    // The rename editor of a list opens once the click that asked for it is
    // over: the click's own focus change would close it at once.
    void RequestListRename(UINT listId);
    void OpenListRename(UINT listId);
    // An empty name typed into a list's rename: the warning, and the stored
    // name shown again. Names are never stored empty.
    void RefuseEmptyName(DListBox* list, int index, const CString& stored);
    // Stores the play count (1 to 99), the delay option and the loop option.
    LRESULT OnMacroPlayOptionChanged();
    LRESULT OnMoveRecordUp();
    LRESULT OnMoveRecordDown();
    LRESULT OnDeleteRecord();
    // Replaces the chosen macro's steps by the step list.
    LRESULT SaveMacroRecords();
    LRESULT ShowMacroKeyInput();
    LRESULT ShowMacroMouseInput();
    LRESULT ShowMacroTextInput();

    // ---- macro recording and key capture (KeyboardDlgRecording.cpp) ----
    // While a recording runs the keyboard hook swallows every key and turns
    // each press and release into a step of the chosen macro.
    LRESULT OnStartRecording();
    LRESULT OnStopRecording();
    void AddRecordedInput(const RawInputKey& key);
    // WM_INPUT: decoded only while a key edit captures raw input.
    void OnRawInput(LPARAM handle);
    LRESULT OnMacroKeyEditFocus(UINT code);
    // The milliseconds since the previous step (0 for the first), 32767 when
    // that does not fit 0 to 32767.
    int TakeStepDelay();
    void EnableRecordingControls(bool on);
    // A capture needs the window in front: leaving it ends the recording and
    // the key edit's capture.
    void OnWindowActivation(bool active);
    // Ends the capture of a key edit (hook or raw input); a recording stays.
    void EndKeyEditCapture();
    // The notice of a recording that reached its step limit.
    void ShowRecordingLimit();
    bool IsRecording() const { return m_captureMode == kCaptureRecording; }

    // ---- mouse key page (KeyboardDlgMouseKeys.cpp) ----
    void BuildMouseKeyPage();
    void SizeMouseKeyPage(CRect client);
    // Every button's function text for a profile: the stored binding's or
    // the layout's default; the left button chosen.
    void ShowMouseKeyAssignments(int profile);
    // The macro kind's function list names the macros as they are now; the
    // chosen one stays chosen.
    void RefreshMacroChoices();
    void ShowSelectedMouseKeyFunction();
    LRESULT OnMouseKeyCtrlSelect();
    LRESULT OnMouseCtrlSelect();
    LRESULT OnMouseFunctionTypeChanged();
    LRESULT OnMouseKeyEditFocus(UINT code);
    // Stores the chosen function of the chosen button and queues job 13; the
    // last button with the left click keeps it.
    LRESULT OnApplyMouseKeyFunction();
    CString MakeMouseKeyDescription(const KeyMacroRow& row);
    int CountLeftButtonKeys();
    // Jobs 13 and 14: the chosen button's binding, or the five buttons reset
    // and then every binding of the profile.
    void SendKeyAssignment();
    void SendAllKeyAssignments();
    // A macro (type 3) or a shortcut (type 7) to a button as its four
    // macro-data frames.
    void WriteMacroData(int key, int type, int value);

    // ---- mouse profiles (KeyboardDlgMouseProfiles.cpp) ----
    // Lists the profiles (making the first-run three with their settings on
    // an empty table) and shows the current one's buttons (a worker job).
    void LoadMouseProfiles();
    static CString ProfileDisplayName(const CString& stored);
    LRESULT OnAddMouseProfile();
    LRESULT OnDeleteMouseProfile();
    LRESULT OnRenameMouseProfile();
    LRESULT OnMouseProfileSelected(UINT code);

    // ---- DPI and pointer page (KeyboardDlgDpi.cpp, KeyboardDlgPointer.cpp) ----
    // The DPI value table: the DPI slider's position indexes it.
    static constexpr int kDpiValueCount = 19;
    static const int kDpiValues[kDpiValueCount];
    static constexpr UINT kFirstDpiStageId = 544;
    // Creates the page's controls once, the pointer controls showing the
    // current Windows settings.
    void BuildDpiPage();
    void SizeDpiPage(CRect client);
    // Fills the page from the settings of m_profileId (a worker job).
    void LoadDpiPage();
    // Handlers of the page's notifications; each answers 1.
    LRESULT OnReportRateSelected(UINT id);
    LRESULT OnAntiShakeChanged();
    LRESULT OnDpiStageClicked(UINT id, UINT code, LPARAM lParam);
    LRESULT OnDpiSliderChanged(UINT code);
    // The editor of the selected stage changed: the stage shows what is
    // typed (a native child window does not show on a layered window).
    LRESULT OnDpiStageTyping(UINT id);
    // The editor of the selected stage closed: its value is taken.
    LRESULT OnDpiStageEdited(UINT id);
    // Jobs 16, 17 and 18: the stored value of m_profileId to the device.
    // A value that is missing or out of its range sends nothing.
    void SendReportRate();
    void SendAntiShake();
    void SendDpiStage();
    // The four Windows pointer settings, applied at once (UI thread).
    LRESULT OnPointerSpeedChanged();
    LRESULT OnEnhancePrecisionClicked();
    LRESULT OnWheelLinesChanged();
    LRESULT OnWheelPageScrollClicked();
    LRESULT OnDoubleClickTimeChanged();
    // The pointer controls from the current Windows settings.
    void ShowPointerSettings();
    // The first position of a DPI value in the table; -1 when it has none.
    static int FindDpiPosition(int dpi);

    // ---- software key remap ----
    // Releases the virtual device's inputs, registers OnFilterKeyEvent with
    // the key monitor and opens the filter driver. Returns 1.
    int StartKeyRemapping();
    // Stops the monitor, releases every input of the virtual device, and
    // rebuilds the remap map and the driver's table from the key rows of
    // m_profileId and m_fnLayer; the monitor thread runs again only when
    // there are rows.
    void LoadRemapTable();
    // The key monitor's proxy (its thread): a press runs the assignment of
    // the key, if it has one; a release runs the assignment that pressed the
    // key, if it is still held. Always 0; the event byte is not used.
    int OnFilterKeyEvent(int eventByte, int keyCode, bool pressed);
    // Key, mouse button and shortcut assignments go to the virtual device at
    // once; a macro assignment's press records the macro and queues job 11.
    void ExecuteRemapAction(const KeyMacroRow& row, bool pressed);

    // ---- state (in the order the window's fields are listed) ----
    std::list<Job> m_jobs;           // queued jobs, first in first out
    CritSection m_jobLock;           // guards m_jobs, m_playMacroId and m_deviceChangeEvent
    int m_deviceIndex;               // device manager index of the current device; -1 none
    int m_deviceEntryIndex;          // m_devices index of the current device
    bool m_deviceConnected;          // the current device is present
    int m_deviceChangeEvent;         // last change not yet shown: 1 arrival, 2 removal, 0 none
    int m_changedDeviceType;         // type of the device of the last arrival or removal
    int m_deviceType;                // type of the current device; 0 before one is chosen
    int m_layoutFunction;            // the layout's function flags
    CString m_layoutFile;            // layout file name of the current device
    bool m_rgbKeyboard;
    std::vector<DeviceInfo> m_devices;  // config.xml's devices, in file order
    CString m_websiteUrl;
    CString m_storeUrl;
    CString m_upgradeUrl;
    CString m_softwareVersion;
    CString m_firmwareUrl;           // the firmware of the current device, or of the
    CString m_firmwareFile;          // device whose firmware update job 21 runs
    CString m_firmwareVersion;       // decimal text
    int m_pageId;                    // tab item id of the page shown; 0 home
    int m_profileId;                 // current profile
    int m_fnLayer;                   // Fn layer of the key assignments
    int m_keyCode;                   // key selected on the keyboard key page
    int m_mouseKeyCode;              // key value of the selected mouse button
    int m_lightMode;
    int m_lightFlags;                // flag word of the current light mode
    int m_defaultLightMode;
    int m_defaultBrightness;
    int m_defaultSpeed;
    bool m_showSleepTime;
    std::vector<LightRow> m_lightModeInfos;  // the layout's light modes
    bool m_keyColorEdit;             // per-key colour editing is on
    HidUsbFilter::KeyMonitor m_keyMonitor;
    bool m_remapActive;              // the pages reload the remap table instead of job 6; never set
    int m_playMacroId;               // macro that job 11 plays
    std::atomic<bool> m_stopPlayback;  // set by StopMacroPlayback, cleared when job 11 starts
    RemapMap m_remapActions;         // key code -> assignment, rebuilt by LoadRemapTable
    // Keys pressed through the remap and not yet released, with the
    // assignment that pressed them; the monitor thread's, and LoadRemapTable's
    // while the monitor is stopped.
    std::map<int, KeyMacroRow> m_pressedKeys;
    std::set<int> m_heldKeys;        // keys down during a capture (repeat detection)
    int m_captureMode;               // 1 macro recording, 10 the mouse key page's key entry
    MImageList m_imageList;
    int m_capturedKeyCode;           // HID usage of the key captured for a key edit
    CString m_capturedKeyName;
    int m_panelAlpha;                // transparency of the dark panel areas
    int m_panelColor;                // fill colour of those areas
    NOTIFYICONDATAW m_trayIcon;      // hIcon is non-null exactly while the icon is shown
    std::vector<VendorReportListener*> m_listeners;  // nothing adds one
    int m_screenWidth;
    int m_screenHeight;
    int m_selectedAreaButton;        // control id of the selected area colour button
    std::vector<KeyMacroRow> m_layoutKeyFunctions;  // the layout's mouse buttons and their functions
    // ---- lighting ----
    Visualizer m_visualizer;         // started by job 2, stopped with the window's threads
    bool m_visualizerStarted;
    // Keeps the UI thread's per-key frames out of the worker's sequences.
    FrameSequenceGate m_frameGate;
    DWORD m_lastScreenFrame;         // tick count of the last screen-colour frame
    // The music sample grid: rows and columns of the Visualizer's image, and
    // the zone group of each point (kUnmappedPoint: none).
    std::vector<int> m_musicRows;
    std::vector<int> m_musicColumns;
    std::vector<int> m_musicPointGroups;  // row-major over the grid
    CString m_dataFolder;            // the settings database's folder: the user's data folder
    // ---- settings pages, updates, tray and close ----
    HttpDownloader m_downloader;     // the update packages' downloads (jobs 19, 20)
    ConfigPage m_keyboardConfig;
    ConfigPage m_mouseConfig;
    UpgradeButton* m_updateButton = nullptr;  // 134 of the keyboard page
    UINT m_taskbarCreatedMessage = 0;  // the shell's "TaskbarCreated": the tray icon again
    // Macro page and recording.
    static constexpr int kCaptureRecording = 1;
    static constexpr int kCaptureMacroKeyEdit = 2;
    static constexpr int kCaptureMouseKeyEdit = 10;
    int m_copiedMacroId;             // the macro that paste copies; 0 none
    UINT m_openMenuMessage;          // the message of the context menu shown now; 0 none
    std::unique_ptr<KeyboardHookDispatcher> m_keyHook;  // while a capture runs
    int m_recordDelayType;           // 1 measured, 2 none, 3 fixed
    int m_recordFixedDelay;          // ms, for delay type 3
    ULONGLONG m_lastStepTime;        // ms of the previous step; 0 before the first
    int m_recordedSteps;
    bool m_rawCapture;               // raw keyboard input is decoded
    int m_selectedDpiButton;         // control id of the DPI stage the slider edits (544 to 550)

private:
    // The type's pages: a keyboard for types up to 600, a mouse above.
    static bool IsMouseType(int type) { return type > kLastKeyboardType; }
    // The device list's chosen type, 0 without the list.
    int ChosenDeviceType();
    // The first configured device of a type; -1 when none.
    int FindDeviceEntry(int type) const;
    // The firmware check of one device against one layout version; queues
    // job 21 when the device's is older.
    bool CheckFirmwareVersionOf(int deviceIndex, const CString& layoutVersion);
    // Takes a layout over into the window's members and controls.
    void ApplyLayout(const DeviceLayout& layout, int deviceType);
    void ApplyKeyboardLayout(const DeviceLayout& layout);
    // A lighting slider's maximum from a layout: the file's value when it is
    // above 0; the page's own when the layout has no light element.
    void SetSliderMaximum(UINT id, int maximum, bool named);
    // The keyboard pictures that the function flags select and that exist.
    std::vector<KeyboardCtrl*> SelectedKeyboardPictures();
    // Reads layouts\<file>.xml of the program folder; a file name that is
    // empty reads as a missing file.
    static void ReadLayout(const CString& file, bool mouse, DeviceLayout& layout);
    // The tab set of a device type.
    MTabCtrl* TabsOfType(int type) const;
    // Selects a tab set's home item and hides the set, the home page shown.
    void HideTabSet(MTabCtrl* tabs);
    // Hides a tab set with the page panels and clears the page heading.
    void CloseDeviceView(MTabCtrl* tabs, bool mouse);
    void OpenDeviceView(MTabCtrl* tabs, bool mouse);
    void ShowPagePanels(BOOL show);
    void SetPageHeading(int titleId, const wchar_t* icon);
    // A tab set's selection: the home item hides the set and shows the home
    // page, a page item its heading. Sets m_pageId; answers the item's id.
    int ShowTabPage(MTabCtrl* tabs, int index, std::span<const PageHeading> headings);
    // Adds the tray icon loaded by SetupWindowAndTray, once.
    void AddPendingTrayIcon();
    // The website and store buttons: only web addresses are opened.
    void OpenWebAddress(const CString& url);
    // Table A of the notifications, then table B for code 2.
    bool DispatchByCode(UINT ctrlId, UINT code, UINT wParam, LPARAM lParam, LRESULT& result);
    LRESULT DispatchClick(UINT ctrlId);
    // Shows a context menu modally and runs the command it posts as
    // `message`. Menu messages are taken only while their menu is open, once.
    void RunMenu(MenuWnd& menu, UINT message, int show);
    LRESULT RunMenuCommand(UINT message, WPARAM wParam, LPARAM command);
    // Closes the wait dialog of the job at the head of the queue, if it has one.
    void CloseWaitOfRunningJob();
    // The texts of a list box of the window; none when it does not exist.
    std::vector<CString> ListTexts(UINT listId);
    DListBox* KeyboardProfileList();
    // The profile of a list's selection written to a file.
    LRESULT ExportProfileOf(UINT listId, bool mouse);
    // Macros that an import made, appended to the macro list and chosen.
    void AddImportedMacros(const std::vector<CreatedMacro>& macros);
    // Reads a profile file for a side and stores its macros and, into the
    // profile that `targetProfile` gives inside the transaction, its rows.
    bool ImportProfileFile(const wchar_t* path, KeySide side, CString& name,
                           const std::function<int()>& targetProfile);
    void ShowImportRefused();
    void ShowWriteFailed();
    // Key rows of m_profileId and m_fnLayer in the key table or, with
    // false, in the macro table.
    int CountKeyRows(bool keyTable);
    // The limit message of a full table (unless the remap is in use).
    bool RefuseFullTable(bool keyTable);
    void ShowFnKeyMessage();
    void ClearPickerMark();
    // The remap table reloaded, or job 6 with its wait dialog.
    void SendKeyAssignments();
    // Lighting helpers.
    bool ReadCurrentLightRow(LightRow& row);
    // One setting of the current light row: read, changed, stored, and the
    // job queued with a wait dialog when no job is queued; nothing without
    // the row.
    void ChangeLightRow(const std::function<void(LightRow&)>& change, int job);
    // Fills a mode list from the profile's light rows that `listed` keeps
    // (made from the layout first when there are none) and selects the
    // profile's active mode, which becomes m_lightMode.
    void ListLightModes(DListBox* list, const std::function<bool(const LightRow&)>& listed);
    // The two lists by their pages' rules: the modes a device of the type offers.
    void ListKeyboardLightModes();
    void ListMouseLightModes();
    // Changes a setting of the Visualizer while its render thread is idle,
    // then stores the music row of the current profile as `store` changes it.
    void ChangeMusicSetting(const std::function<void()>& apply, const std::function<void(MusicLayerRow&)>& store);
    // Queues a job with a wait dialog when none is queued.
    void QueueJobWithWaitIfIdle(int code);
    // Sends frames from the UI thread as one sequence (m_frameGate).
    void SendUiFrames(std::vector<DeviceFrame> frames);
    // The colour of three edits; each edit's number limited to 0..255.
    DWORD ReadRgbEdits(MEdit* const* edits);
    void ShowRgbEdits(MEdit* const* edits, DWORD colour);
    LRESULT OnRgbEdited(MEdit* edit, int code, bool area);

    // Stops and joins the worker, the key monitor and the listeners.
    void StopWindowThreads();
    // Stops the worker and waits for it, answering the messages it sends
    // this thread meanwhile.
    void StopWorker();
    // Parts of the language refresh: the frame's tooltips, a tab set's
    // items and the home page's status; the page title by a tab item id of
    // the pages given (0 empties it); a settings page.
    void RefreshFrameTexts(MTabCtrl* tabs);
    void RefreshPageTitle(int itemId, std::initializer_list<int> pageIds);
    void RefreshConfigPageTexts(ConfigPage& page);
    // The DPI page's helpers (KeyboardDlgDpi.cpp).
    DPIControl* DpiStage(UINT id) const;
    void SetDpiCaption(int dpi, const wchar_t* gap);
    // The DPI title again from the selected stage, in the current language.
    void RefreshDpiCaption();
    // Stage `id` becomes the one the slider edits, its value shown there
    // and its index stored; job 18 is queued.
    void SelectDpiStage(UINT id);
    // Stores a setting of the current profile: "%d" of the value.
    void StoreSetting(const wchar_t* key, int value);
    // A stored setting as a number in [minimum, maximum]; false when it is
    // missing, not a number or out of the range.
    bool ReadSetting(const wchar_t* key, int minimum, int maximum, int& value);
    // Opens the value editor over a stage.
    void OpenDpiEditor(DPIControl* tile);
    // "%d" of a value as a text's title; nothing without the text.
    static void ShowNumber(MText* text, int value);

    HDEVNOTIFY m_deviceNotification;
    HICON m_pendingTrayIcon;         // loaded, not yet added to the tray
    // The file each heading picture shows (SetPictureFile). The refresh
    // jobs set headings on the worker while a page switch may set them here.
    std::map<MPicture*, CString> m_pictureFiles;
    mutable CritSection m_pictureLock;   // guards m_pictureFiles and the pictures' files
    // The slider maxima that the pages built, for a layout that names none.
    std::vector<std::pair<UINT, int>> m_builtSliderMaxima;
};

// The skin folder: the program folder + "skins\" + the theme.
CString GetSkinFolder();

// A list item's default name ("Profile 2", "宏3") in the language given: an
// item that begins with the other language's word (englishWord for 2052,
// chineseWord for 1033; exact, case included) gets `word` in its place. Any
// other item, and any other language, keeps its text.
CString ReplaceDefaultName(const CString& itemText, int languageId, const CString& word, const wchar_t* englishWord,
                           const wchar_t* chineseWord);

// `base` followed by " n" for the first n from 1 on that is not in `taken`
// (exact comparison).
CString MakeUniqueName(const wchar_t* base, const std::vector<CString>& taken);

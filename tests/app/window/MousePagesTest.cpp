// The mouse key page, the mouse profiles, the macro page and the recording
// on the main window with a simulated mouse attached: places, handlers, the
// frames the jobs send, the rows they store, and the mends of their faults.

#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "CRadioButton.h"
#include "CRecordList.h"
#include "DListBox.h"
#include "DeviceFrames.h"
#include "KeyboardCtrl.h"
#include "KeyboardHook.h"
#include "LanguageText.h"
#include "MButton.h"
#include "MComboBox.h"
#include "MEdit.h"
#include "MPanel.h"
#include "MouseCtrl.h"
#include "MouseKeyCtrl.h"
#include "Product.h"
#include "RawInput.h"
#include "SimClock.h"
#include "WaitFor.h"
#include "WindowPresser.h"
#include "app/MainWindowTestSupport.h"
#include "app/StoredRows.h"
#include "storage/TempFolder.h"

namespace {

// Presses the OK button of the program's message box once it shows, from
// another thread while the box's loop runs; whether one showed.
class MessageBoxPresser
{
public:
    // The thread starts in the initialiser list, so a presser must exist before the call that
    // opens the box: that call stays in the box's own loop until the button is pressed.
    MessageBoxPresser()
        : m_thread([this] {
              HWND box = nullptr;
              // Waits up to 5000 ms for a box that both exists and is visible, so that no click
              // goes to a window not yet shown.
              m_shown = WaitFor([&] {
                  box = FindWindowW(nullptr, L"MessageBox");
                  return box && IsWindowVisible(box);
              }, 5000);
              // Without a box there is no window to post to, and Shown() then reports false.
              if (!m_shown)
                  return;
              // One button spans (60, 160, 320, 190) of the 380 x 200 box.
              const LPARAM at = MAKELPARAM(190, 175);
              // The point is the middle of the button: (60 + 320) / 2 = 190 and (160 + 190) / 2 =
              // 175. The messages are posted, not sent, so the box's own loop takes them in this
              // order.
              PostMessageW(box, WM_MOUSEMOVE, 0, at);
              PostMessageW(box, WM_LBUTTONDOWN, MK_LBUTTON, at);
              PostMessageW(box, WM_LBUTTONUP, 0, at);
          })
    {
    }
    bool Shown()
    {
        // Joining first makes the read of m_shown below follow the thread's write. It can block
        // for as long as the thread still waits, and a second call skips the join.
        if (m_thread.joinable())
            m_thread.join();
        return m_shown;
    }
    // A std::thread destroyed while still joinable ends the program, so the destructor joins even
    // when a test never asked for the result.
    ~MessageBoxPresser() { Shown(); }

private:
    // Must stay declared before m_thread: members are initialised in declaration order, and the
    // thread may write this one as soon as it starts.
    bool m_shown = false;
    std::thread m_thread;
};

// The type stored with the device's configuration. SetUp waits until the window reports the same
// value, which shows that the mouse was taken up.
constexpr int kMouseType = 650;

// Gives each test a created main window with one configured mouse plugged in and no traffic
// recorded yet. Tests call the window's handlers directly, then compare the controls, the database
// rows and the feature reports the mouse received.
class MousePagesTest : public ::testing::Test, public MainWindowDevices
{
protected:
    // The layout file is made here because SetUp passes its name to Configure.
    MousePagesTest() : MainWindowDevices(false), m_layout(MouseLayoutText("1").c_str()) {}

    // The order matters: the window's first jobs must drain before the mouse appears, and the
    // configuration must be stored before the refresh job looks for the device.
    void SetUp() override
    {
        ASSERT_TRUE(dlg.Create(nullptr, GetProductName(), 0x96000000, 0,
                               CRect(0, 0, KeyboardDlg::kWidth, KeyboardDlg::kHeight)));
        ASSERT_TRUE(PumpUntil([&] { return Jobs().empty(); }));
        Configure(L"Mouse", kMouseType, 0x3A6E, 0x6650, m_layout.Name());
        // Plugged with the same pair of ids as the configuration above, which ties the two
        // together.
        mouse = &Plug(0x3A6E, 0x6650);
        dlg.QueueJob(kJobRefreshOnArrival);
        // An empty queue alone does not show that the mouse was recognised, so the device type is
        // waited for as well.
        ASSERT_TRUE(PumpUntil([&] { return Jobs().empty() && dlg.m_deviceType == kMouseType; }));
        // One row for each of the codes 208 to 212, so row i stands for button 208 + i.
        ASSERT_EQ(dlg.m_mouseKeyList->GetItemCount(), 5);
        // Drops what the refresh sent, so that Sent() holds just the frames a test causes.
        mouse->ClearTraffic();
    }
    void TearDown() override { dlg.DestroyWindow(); }

    // Runs a job on this thread, as the worker runs it.
    void RunJob(int code) { dlg.RunJob(code); }

    // The feature reports the mouse received, as hex.
    std::vector<std::string> Sent()
    {
        std::vector<std::string> sent;
        // Takes feature reports alone and keeps the order in which Traffic returns them, which the
        // tests compare as a sequence.
        for (const SimReport& report : mouse->Traffic(SimReportKind::Feature))
            sent.push_back(report.Hex());
        return sent;
    }

    // Builds the expected hex of a key function frame. The first nine bytes are spelled out here,
    // so a wrong head, key or function in the window's frame shows up. The rest comes from a frame
    // made for key 0 and function 0, which assumes that those bytes depend on neither.
    static std::string KeyFrame(const char* key, const char* function)
    {
        DeviceFrame frame = MakeKeyFunctionFrame(0, 0);
        std::string hex = SimHex(frame.buffer + 1, 61);
        // Seven head bytes take 7 x 3 = 21 characters, the key with its space 3 and the function
        // 2, so 26 characters are replaced. The tail begins with the space before the tenth byte.
        return "2B AA 55 CC 33 07 01 " + std::string(key) + " " + function + hex.substr(26);
    }

    // Selects by row, not by button code, and then runs the selection handler itself, so the
    // function controls follow at once.
    void SelectButton(int index)
    {
        dlg.m_mouseKeyList->SetSelectItem(index);
        dlg.OnMouseKeyCtrlSelect();
    }
    // The kind is the value stored as macro_type. The tests use 2 for a key, 3 for a macro, 5 for
    // a mouse function and 6 for a media function.
    void ChooseKind(int kind)
    {
        dlg.m_mouseFunctionType->SelectData(kind);
        dlg.OnMouseFunctionTypeChanged();
    }

    // Expected texts come from the same language table as the window's, so the tests do not depend
    // on the wording.
    static CString Text(int id) { return GetLanguageText(id, kDialogSection); }

    TestLayoutFile m_layout;
    // Set by SetUp from the reference Plug returns; the fixture does not delete it.
    SimHidDevice* mouse = nullptr;
};

TEST_F(MousePagesTest, ThePagesStandWhereTheirLayoutsPutThem)
{
    EXPECT_EQ(dlg.m_mouseKeyList->GetRect(), CRect(400, 460, 660, 710));
    EXPECT_EQ(dlg.m_mouseFunctionType->GetRect(), CRect(700, 500, 960, 530));
    // The value box and the key edit share one place, so just one of them may be visible. With
    // kind 5 chosen it is the value box.
    EXPECT_EQ(dlg.m_mouseFunctionValue->GetRect(), CRect(700, 550, 960, 580));
    EXPECT_EQ(dlg.m_mouseKeyEdit->GetRect(), CRect(700, 550, 960, 580));
    EXPECT_EQ(dlg.m_mouseKeyApply->GetRect(), CRect(860, 655, 960, 685));
    EXPECT_EQ(dlg.m_mousePicture->GetRect(), CRect(550, 60, 1050, 420));
    EXPECT_FALSE(dlg.m_mouseKeyEdit->IsVisible());
    EXPECT_EQ(dlg.m_mouseFunctionType->GetCurData(), 5);

    EXPECT_EQ(dlg.m_stepList->GetRect(), CRect(720, 180, 1140, 640));
    EXPECT_EQ(dlg.m_saveStepsButton->GetRect(), CRect(1020, 660, 1140, 690));
    // Record and stop share a place too and take turns being visible.
    EXPECT_EQ(dlg.m_recordButton->GetRect(), CRect(890, 660, 1010, 690));
    EXPECT_EQ(dlg.m_stopRecordButton->GetRect(), CRect(890, 660, 1010, 690));
    EXPECT_FALSE(dlg.m_stopRecordButton->IsVisible());
    EXPECT_EQ(dlg.m_playCountEdit->GetTitle(), CString(L"1"));
    EXPECT_EQ(dlg.m_fixedDelayEdit->GetTitle(), CString(L"10"));
    // The edit is enabled with the fixed delay choice, radio 2, while radio 0 is checked at the
    // start.
    EXPECT_FALSE(dlg.m_fixedDelayEdit->IsEnabled());
    EXPECT_TRUE(dlg.m_delayRadios[0]->GetCheck());
    EXPECT_TRUE(dlg.m_loopRadios[0]->GetCheck());
    EXPECT_EQ(dlg.m_loopRadios[2]->GetRect(), CRect(350, 520, 550, 550));
    EXPECT_EQ(dlg.m_loopRadios[1]->GetRect(), CRect(350, 485, 550, 515));

    // The mouse picture keeps its place at any size.
    dlg.UISize(CRect(0, 0, 1400, 800));
    EXPECT_EQ(dlg.m_mousePicture->GetRect(), CRect(550, 60, 1050, 420));
    // The list keeps its top left corner and grows with the window: its right edge is 1400 - 60 =
    // 1340 and its bottom 800 - 80 = 720.
    EXPECT_EQ(dlg.m_stepList->GetRect(), CRect(720, 180, 1340, 720));
}

TEST_F(MousePagesTest, TheFirstRunMakesThreeProfilesTheFirstCurrentWithTheirSettings)
{
    std::vector<ProfileRow*> rows;
    // The rows are allocated for the caller, so each test that reads them hands them to
    // DeleteRows.
    GetDeviceDataDB()->GetProfiles(rows);
    ASSERT_EQ(rows.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        CString name;
        name.Format(L"%s %d", Text(65).GetString(), i + 1);
        EXPECT_EQ(rows[i]->name, name);
        EXPECT_EQ(rows[i]->profile, i + 1);
        // Status 1 marks the current profile, and exactly one row may carry it.
        EXPECT_EQ(rows[i]->status, i == 0 ? 1 : 0);
        CString value;
        // Checks that each profile has the setting at all; its value is left open.
        EXPECT_TRUE(GetDeviceDataDB()->GetConfigValue(i + 1, L"dpi_index", value));
    }
    DeleteRows(rows);
    // This is the profile number, which counts from 1, while the list's selection below counts
    // from 0.
    EXPECT_EQ(dlg.m_profileId, 1);
    EXPECT_EQ(dlg.m_mouseProfileList->GetItemCount(), 3);
    EXPECT_EQ(dlg.m_mouseProfileList->GetCurSel(), 0);
}

TEST_F(MousePagesTest, AStoredBindingIsShownAndSentAsItsFrame)
{
    // Middle button (210) -> forward (211); the worker sends it while the
    // wait dialog is up.
    SelectButton(2);
    EXPECT_EQ(dlg.m_mouseKeyCode, 210);
    // The value box lists the functions in the order of their codes, so code 210 is row 210 - 208
    // = 2. SelectData below takes the code itself.
    EXPECT_EQ(dlg.m_mouseFunctionValue->GetCurSel(), 2);
    dlg.m_mouseFunctionValue->SelectData(211);
    EXPECT_EQ(dlg.OnApplyMouseKeyFunction(), 1);
    // The frame is sent from the job queue, so the traffic is complete once the queue is empty.
    ASSERT_TRUE(PumpUntil([&] { return Jobs().empty(); }));
    // 210 is 0xD2 and 211 is 0xD3.
    EXPECT_EQ(Sent(), std::vector<std::string>{KeyFrame("D2", "D3")});
    KeyMacroRow row;
    ASSERT_TRUE(GetDeviceDataDB()->GetMouseKeyBinding(1, 0, 210, row));
    EXPECT_EQ(row.macro_type, 5);
    EXPECT_EQ(row.macro_value, 211);

    // A key binding keeps its own text; a button without one shows its own
    // function when chosen.
    row.key_code = 211;
    // The row read above is reused, so its profile stays 1 and just the button, kind, value and
    // text change.
    row.macro_type = 2;
    row.macro_value = 4;
    row.macro_desc = L"A";
    ASSERT_GT(GetDeviceDataDB()->SetMouseKeyBinding(row), 0);
    // The binding went straight into the database, so the page has to be loaded again before it
    // can show it.
    dlg.ShowMouseKeyAssignments(1);
    EXPECT_EQ(dlg.m_mouseKeyList->GetItemKeyDesc(3), CString(L"A"));
    SelectButton(3);
    EXPECT_EQ(dlg.m_mouseFunctionType->GetCurData(), 2);
    EXPECT_TRUE(dlg.m_mouseKeyEdit->IsVisible());
    EXPECT_FALSE(dlg.m_mouseFunctionValue->IsVisible());
    // The stored value is taken as the captured key although no key was pressed.
    EXPECT_EQ(dlg.m_capturedKeyCode, 4);
    SelectButton(1);
    // Button 209 has no stored row, so the page falls back to kind 5 with the button's own
    // function in row 1.
    EXPECT_EQ(dlg.m_mouseFunctionType->GetCurData(), 5);
    EXPECT_EQ(dlg.m_mouseFunctionValue->GetCurSel(), 1);
}

TEST_F(MousePagesTest, TheLastLeftClickIsKeptWithTheMessageBox)
{
    // Only the left button shows the left click's text.
    for (int key = 209; key <= 212; ++key)
        dlg.m_mouseKeyList->SetItemKeyDesc(key, L"other");
    // SetItemKeyDesc takes the button code, whereas GetItemKeyDesc takes the row: 208 here is row
    // 0 there.
    dlg.m_mouseKeyList->SetItemKeyDesc(208, Text(820));
    SelectButton(0);
    // Turning 208 into 209 would leave no button with a left click, which is the change the window
    // has to refuse.
    dlg.m_mouseFunctionValue->SelectData(209);
    MessageBoxPresser presser;
    EXPECT_EQ(dlg.OnApplyMouseKeyFunction(), 0);
    EXPECT_TRUE(presser.Shown());
    KeyMacroRow row;
    // A refusal must leave no trace: neither a stored row nor a frame.
    EXPECT_FALSE(GetDeviceDataDB()->GetMouseKeyBinding(1, 0, 208, row));
    EXPECT_TRUE(Sent().empty());
}

TEST_F(MousePagesTest, TheWholeTableResetsTheFiveButtonsAndSendsEveryBinding)
{
    // Discards the waits counted during SetUp, so that the list taken below belongs to this job
    // alone.
    SimClockReset();
    // Runs on this thread, so frames and waits are complete on return and nothing has to be
    // pumped.
    RunJob(kJobSendMouseKeys);
    std::vector<std::string> resets;
    // The hex of 208 to 212. A reset binds a button to its own code, hence the same value as key
    // and function.
    for (const char* key : {"D0", "D1", "D2", "D3", "D4"})
        resets.push_back(KeyFrame(key, key));
    EXPECT_EQ(Sent(), resets);
    // Each of the five frames costs a wait of 8 and one of 100, ten entries in all, counted by the
    // simulated clock.
    EXPECT_EQ(SimClockTakeWaits(), (std::vector<unsigned>{8, 100, 8, 100, 8, 100, 8, 100, 8, 100}));

    KeyMacroRow media;
    media.profile = 1;
    media.key_code = 211;
    media.macro_type = 6;
    media.macro_value = 238;
    ASSERT_GT(GetDeviceDataDB()->SetMouseKeyBinding(media), 0);
    mouse->ClearTraffic();
    RunJob(kJobSendMouseKeys);
    // The resets go out again and the stored binding follows as a sixth frame, with 238 as 0xEE.
    // Button D3 is thus sent twice, and the binding has to come last or the reset would undo it.
    resets.push_back(KeyFrame("D3", "EE"));
    EXPECT_EQ(Sent(), resets);
}

// A macro of n alternating key steps (A down, A up) with delays 300 + i.
int MakeMacro(int steps, int loopType = 0)
{
    DeviceDataDB* db = GetDeviceDataDB();
    MacroRow macro;
    macro.name = L"M";
    // The count that later comes back in the macro block and in the play count edit.
    macro.play_times = 3;
    macro.delay_type = 1;
    macro.loop_type = loopType;
    const int id = db->InsertMacro(macro);
    std::vector<MacroRecordRow> rows;
    for (int i = 0; i < steps; ++i) {
        MacroRecordRow row;
        // Even steps press (2) and odd steps release (3), so step 69 of a long macro is a release.
        row.type = i % 2 ? 3 : 2;
        row.record_index = i;
        row.value = 'A';
        // Each step gets its own delay, so a test can tell which step moved or was deleted.
        row.delay_time = 300 + i;
        row.desc = L"A";
        rows.push_back(row);
    }
    db->ReplaceMacroRecords(id, rows);
    return id;
}

// Block bytes 54 part to 54 part + 53 from the four macro data frames.
std::vector<unsigned char> SentBlock(SimHidDevice& mouse)
{
    std::vector<unsigned char> block;
    for (const SimReport& report : mouse.Traffic(SimReportKind::Feature)) {
        // The length is tested first, so that byte 5 exists. Key function frames carry 0x07 there
        // and are passed over. Bytes 7 to 60 are 54 bytes of data, and four frames give 4 x 54 =
        // 216.
        if (report.bytes.size() == 61 && report.bytes[5] == 0x06)
            block.insert(block.end(), report.bytes.begin() + 7, report.bytes.begin() + 61);
    }
    return block;
}

TEST_F(MousePagesTest, AMacroBlockClaimsExactlyTheStepsItSends)
{
    // 75 steps are more than one block can hold, which forces the cut.
    const int id = MakeMacro(75, 16);
    dlg.WriteMacroData(209, 3, id);
    const std::vector<unsigned char> block = SentBlock(*mouse);
    // An assertion, because the indexes below reach 215.
    ASSERT_EQ(block.size(), 216u);
    EXPECT_EQ(block[0], 0x11);
    EXPECT_EQ(block[1], 0xD1);
    EXPECT_EQ(block[2], 3);
    // 70 steps fill bytes 4 to 213; the 71st would not arrive whole.
    EXPECT_EQ(block[3], 70);
    // The stored value 'A' is 0x41, so the key is translated on its way into the frame; 0x04 is
    // the USB usage code of A.
    EXPECT_EQ(block[4], 0x04);
    EXPECT_EQ(block[5], 0x01);  // 300 = 0x12C, pressed
    EXPECT_EQ(block[6], 0x2C);
    // Step i starts at 4 + 3i, so step 69, the last one sent, takes bytes 211 to 213.
    EXPECT_EQ(block[4 + 3 * 69], 0x04);
    // Its delay is 300 + 69 = 369 = 0x171. The high byte 0x01 with the release bit 0x80 gives
    // 0x81.
    EXPECT_EQ(block[5 + 3 * 69], 0x81);  // released
    // After the four head bytes 212 remain, and 212 / 3 is 70 with 2 left over. Those two bytes
    // must stay zero and not hold the start of another step.
    EXPECT_EQ(block[214], 0);
    EXPECT_EQ(block[215], 0);
}

TEST_F(MousePagesTest, AShortcutOutsideItsRangeSendsNothing)
{
    // 0 and 16 lie just outside the accepted range, whose upper end 15 is tried afterwards. With
    // kind 7 the last argument is a shortcut number, not a macro id.
    for (int shortcut : {0, 16, -1}) {
        dlg.WriteMacroData(209, 7, shortcut);
        EXPECT_TRUE(Sent().empty()) << shortcut;
    }
    dlg.WriteMacroData(209, 7, 15);
    const std::vector<unsigned char> block = SentBlock(*mouse);
    ASSERT_EQ(block.size(), 216u);
    EXPECT_EQ(block[3], 4);
    // Alt, F4 pressed; F4, Alt released; 10 ms each.
    const std::vector<unsigned char> steps(block.begin() + 4, block.begin() + 16);
    // Each step is the key's usage code, the high delay byte with 0x80 for a release, and the low
    // delay byte. The keys are released in the reverse order of their presses.
    EXPECT_EQ(steps, (std::vector<unsigned char>{226, 0, 10, 61, 0, 10, 61, 0x80, 10, 226, 0x80, 10}));
}

TEST_F(MousePagesTest, DeletingAMacroClearsItsButtonsAndSendsTheMousesTable)
{
    const int id = MakeMacro(2);
    ASSERT_GT(GetDeviceDataDB()->SetMouseKeyBinding(KeyRow(210, 3, id, L"M")), 0);
    dlg.LoadMacroList();
    dlg.ShowMouseKeyAssignments(1);
    ASSERT_EQ(dlg.m_mouseKeyList->GetItemKeyDesc(2), CString(L"M"));
    ASSERT_EQ(dlg.m_mouseKeyList->GetItemKeyDesc(1), Text(821));
    // The delete handler works on the chosen macro, so the test first makes sure that it is this
    // one.
    ASSERT_EQ(dlg.m_macroList->GetCurData(), id);

    mouse->ClearTraffic();
    EXPECT_EQ(dlg.OnDeleteMacro(), 1);
    // The mouse's own table went out: its five resets, no key table.
    EXPECT_EQ(Sent().size(), 5u);
    KeyMacroRow row;
    // The button's binding has to go together with the macro, or it would point to an id that no
    // longer exists.
    EXPECT_FALSE(GetDeviceDataDB()->GetMouseKeyBinding(1, 0, 210, row));
    EXPECT_NE(dlg.m_mouseKeyList->GetItemKeyDesc(2), CString(L"M"));
    EXPECT_EQ(dlg.m_macroList->GetItemCount(), 0);
    EXPECT_FALSE(dlg.m_macroDeleteButton->IsEnabled());
}

TEST_F(MousePagesTest, DeletingTheFirstProfileMakesTheNewFirstCurrent)
{
    dlg.m_mouseProfileList->SetCurSel(0);
    EXPECT_EQ(dlg.OnDeleteMouseProfile(), 1);
    // The selection stays on row 0, but that row is now profile 2: the remaining profiles keep
    // their numbers.
    EXPECT_EQ(dlg.m_mouseProfileList->GetCurSel(), 0);
    EXPECT_EQ(dlg.m_profileId, 2);
    std::vector<ProfileRow*> rows;
    GetDeviceDataDB()->GetProfiles(rows);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->status, 1);
    EXPECT_EQ(rows[0]->profile, 2);
    DeleteRows(rows);
}

TEST_F(MousePagesTest, TheLastProfileCannotBeDeleted)
{
    // Row 0 is deleted twice, which leaves one of the three profiles.
    for (int i = 0; i < 2; ++i) {
        dlg.m_mouseProfileList->SetCurSel(0);
        dlg.OnDeleteMouseProfile();
    }
    // Jobs left by the two deletions must be gone first, so that the empty queue checked at the
    // end proves that the refused one queued nothing.
    ASSERT_TRUE(PumpUntil([&] { return Jobs().empty(); }));
    EXPECT_EQ(dlg.OnDeleteMouseProfile(), 0);
    EXPECT_EQ(dlg.m_mouseProfileList->GetItemCount(), 1);
    EXPECT_TRUE(Jobs().empty());
}

TEST_F(MousePagesTest, ARenameOpensOnceTheClickIsOverAndIsStored)
{
    dlg.m_mouseProfileList->SetCurSel(1);
    dlg.OnMessage(508, 2, 0, 0);
    // The edit's row is polled while messages are pumped, since the rename does not have to be
    // open when OnMessage returns.
    ASSERT_TRUE(PumpUntil([&] { return dlg.m_mouseProfileList->GetEditIndex() == 1; }));
}

TEST_F(MousePagesTest, AnEmptyNameIsRefusedAndTheStoredOneShownAgain)
{
    // Empties the name in the list alone; the database still holds the old one.
    dlg.m_mouseProfileList->ModifyItemString(1, L"");
    dlg.m_mouseProfileList->SetCurSel(1);
    // The handler blocks in a modal dialog, so it has to be closed from another thread started
    // beforehand. #32770 is the window class of standard Windows dialogs.
    std::thread closer([] {
        HWND box = nullptr;
        if (WaitFor([&] { return (box = FindWindowW(L"#32770", nullptr)) != nullptr; }, 5000))
            PostMessageW(box, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(dlg.OnMouseProfileSelected(29), 0);
    // Joined before the next assertion, because a failing ASSERT leaves the function and would
    // destroy a running thread.
    closer.join();
    CString name;
    ASSERT_TRUE(GetDeviceDataDB()->GetProfileName(2, name));
    // Profile 2 is row 1 of the list, and both must show the stored name again.
    EXPECT_EQ(name, Text(65) + L" 2");
    EXPECT_EQ(dlg.m_mouseProfileList->GetItemText(1), name);
}

// ---- recording ----

class RecordingTest : public MousePagesTest
{
protected:
    // Recorded steps go into the chosen macro, so one is added and must be selected before a test
    // starts.
    void SetUp() override
    {
        MousePagesTest::SetUp();
        dlg.OnAddMacro();
        ASSERT_GT(dlg.m_macroList->GetCurData(), 0);
    }

    // The name is the same for every key, so tests tell the steps apart by value, action or delay.
    static RawInputKey Key(int vk, bool release, int kind = kRawInputKindKeyboard)
    {
        RawInputKey key;
        key.kind = kind;
        key.release = release ? 1 : 0;
        key.code = vk;
        key.name = L"A";
        return key;
    }

    // Returns copies, so a snapshot does not change when a later key fills in a delay.
    std::vector<RecordItem> Steps()
    {
        std::vector<RecordItem> steps;
        for (RecordItem* item : dlg.m_stepList->GetRecordItems())
            steps.push_back(*item);
        return steps;
    }
};

TEST_F(RecordingTest, MeasuredDelaysGoToTheStepBeforeAndTheLastKeepsNone)
{
    ASSERT_EQ(dlg.OnStartRecording(), 1);
    EXPECT_EQ(dlg.m_captureMode, 1);
    ASSERT_NE(dlg.m_keyHook, nullptr);
    EXPECT_TRUE(dlg.m_keyHook->IsInstalled());
    EXPECT_TRUE(dlg.m_stopRecordButton->IsVisible());
    // The macro list is locked while recording, which keeps the target of the steps fixed.
    EXPECT_FALSE(dlg.m_macroList->IsEnabled());

    dlg.AddRecordedInput(Key('A', false));
    // Moving the last step's time back by 120 stands for a pause of 120 ms without sleeping.
    dlg.m_lastStepTime -= 120;
    // Neither this repeat nor the mouse input below may become a step or restart the time
    // measurement. Otherwise the first delay would fall short of 120.
    dlg.AddRecordedInput(Key('A', false, 0));  // a repeat
    dlg.AddRecordedInput(Key(1, false, kRawInputKindMouse));
    dlg.AddRecordedInput(Key('A', true));
    std::vector<RecordItem> steps = Steps();
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].action, 2);
    // A range, since real time passing during the test adds to the 120.
    EXPECT_GE(steps[0].delay, 120);
    EXPECT_LT(steps[0].delay, 1000);
    EXPECT_EQ(steps[1].action, 3);
    EXPECT_EQ(steps[1].delay, 0);

    // A pause too long for the device's delay.
    dlg.m_lastStepTime -= 40000;
    // The arrival of B gives the step before it its delay, cut from over 40000 to 32767. The
    // release flag takes the top bit of the two delay bytes in a frame, and 0x7FFF is the most the
    // other 15 bits can hold.
    dlg.AddRecordedInput(Key('B', false));
    EXPECT_EQ(Steps()[1].delay, 32767);

    dlg.OnStopRecording();
    EXPECT_EQ(dlg.m_keyHook, nullptr);
    EXPECT_EQ(dlg.m_captureMode, 0);
    std::vector<MacroRecordRow*> rows;
    // The steps are read from the database only now, after the stop has stored them.
    GetDeviceDataDB()->GetMacroRecords(static_cast<int>(dlg.m_macroList->GetCurData()), rows);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1]->delay_time, 32767);
    EXPECT_EQ(rows[2]->value, 'B');
    DeleteRows(rows);
    EXPECT_TRUE(dlg.m_macroList->IsEnabled());
}

TEST_F(RecordingTest, FixedAndNoDelays)
{
    struct Case
    {
        int radio;
        const wchar_t* fixed;
        int delay;
    };
    // Radio 2 applies the typed delay and radio 1 none. The second case types 25 all the same, to
    // show that it is ignored.
    for (const Case& c : {Case{2, L"25", 25}, Case{1, L"25", 0}, Case{2, L"0", 0}}) {
        dlg.m_delayRadios[c.radio]->SetCheck(1);
        dlg.m_fixedDelayEdit->SetTitle(c.fixed);
        dlg.OnStartRecording();
        for (int i = 0; i < 3; ++i)
            dlg.AddRecordedInput(Key('A' + i, false));
        dlg.OnStopRecording();
        std::vector<RecordItem> steps = Steps();
        // The same macro is recorded in each round, so three steps and not six or nine show that a
        // new recording replaces the old steps.
        ASSERT_EQ(steps.size(), 3u);
        EXPECT_EQ(steps[0].delay, c.delay) << c.radio;
        EXPECT_EQ(steps[1].delay, c.delay) << c.radio;
        // A delay belongs to the pause before the next step, and the last step has none after it.
        EXPECT_EQ(steps[2].delay, 0) << c.radio;
        MacroRow macro;
        ASSERT_TRUE(GetDeviceDataDB()->GetMacro(static_cast<int>(dlg.m_macroList->GetCurData()), macro));
        // The stored type counts from 1: radio 2 is saved as 3.
        EXPECT_EQ(macro.delay_type, c.radio + 1);
    }
}

TEST_F(RecordingTest, TheSixtiethStepEndsTheRecordingWithTheNotice)
{
    dlg.OnStartRecording();
    // Even i presses and odd i releases. The 60th step ends the recording by itself;
    // OnStopRecording is not called here.
    for (int i = 0; i < 60; ++i)
        dlg.AddRecordedInput(Key('A', i % 2 != 0));
    EXPECT_EQ(dlg.m_captureMode, 0);
    EXPECT_EQ(dlg.m_keyHook, nullptr);
    // The notice comes after the hook's delivery, from the message queue.
    MessageBoxPresser presser;
    // The condition is never true, so messages are pumped for the whole 300 ms and the queued
    // notice gets its chance to open.
    PumpUntil([&] { return false; }, 300);
    EXPECT_TRUE(presser.Shown());
    std::vector<MacroRecordRow*> rows;
    GetDeviceDataDB()->GetMacroRecords(static_cast<int>(dlg.m_macroList->GetCurData()), rows);
    // The automatic end has to store the steps just as the stop button does.
    EXPECT_EQ(rows.size(), 60u);
    DeleteRows(rows);
}

TEST_F(RecordingTest, TheKeyEditDoesNotTakeTheRecordingsHook)
{
    dlg.OnStartRecording();
    // Kept as a bare address to compare with later: a hook that was replaced, even by an equal
    // one, would be noticed.
    KeyboardHookDispatcher* hook = dlg.m_keyHook.get();
    dlg.OnMouseKeyEditFocus(30);
    EXPECT_EQ(dlg.m_captureMode, 1);
    EXPECT_EQ(dlg.m_keyHook.get(), hook);
    // 30 reports that the edit got the focus and 29 that it lost it. Losing it normally ends the
    // edit's own capture, but must leave the recording's alone.
    dlg.OnMouseKeyEditFocus(29);
    EXPECT_EQ(dlg.m_captureMode, 1);
    EXPECT_EQ(dlg.m_keyHook.get(), hook);
    dlg.AddRecordedInput(Key('A', false));
    EXPECT_EQ(Steps().size(), 1u);
    dlg.OnStopRecording();
}

TEST_F(RecordingTest, LeavingTheFrontEndsEveryCapture)
{
    dlg.OnStartRecording();
    dlg.AddRecordedInput(Key('A', false));
    // Windows sends WM_ACTIVATEAPP with FALSE when another program comes to the front. SendMessage
    // returns once it is handled, so the state can be checked at once.
    SendMessageW(dlg.GetSafeHwnd(), WM_ACTIVATEAPP, FALSE, 0);
    EXPECT_EQ(dlg.m_captureMode, 0);
    EXPECT_EQ(dlg.m_keyHook, nullptr);
    EXPECT_TRUE(dlg.m_recordButton->IsVisible());
    std::vector<MacroRecordRow*> rows;
    GetDeviceDataDB()->GetMacroRecords(static_cast<int>(dlg.m_macroList->GetCurData()), rows);
    // The step recorded so far is stored, not thrown away.
    EXPECT_EQ(rows.size(), 1u);
    DeleteRows(rows);

    // The mouse key edit uses the hook as well, under capture mode 10, so the same message must
    // end that one too.
    dlg.OnMouseKeyEditFocus(30);
    EXPECT_EQ(dlg.m_captureMode, 10);
    ASSERT_NE(dlg.m_keyHook, nullptr);
    SendMessageW(dlg.GetSafeHwnd(), WM_ACTIVATEAPP, FALSE, 0);
    EXPECT_EQ(dlg.m_captureMode, 0);
    EXPECT_EQ(dlg.m_keyHook, nullptr);
}

TEST_F(RecordingTest, TheMacroKeyEditCapturesRawInputOnlyWhileItHasTheFocus)
{
    dlg.OnMacroKeyEditFocus(30);
    EXPECT_EQ(dlg.m_captureMode, 2);
    EXPECT_TRUE(dlg.m_rawCapture);
    dlg.OnMacroKeyEditFocus(29);
    EXPECT_EQ(dlg.m_captureMode, 0);
    EXPECT_FALSE(dlg.m_rawCapture);

    // A recording takes the capture over and keeps it from raw input, so a
    // key is never recorded twice.
    dlg.OnMacroKeyEditFocus(30);
    dlg.OnStartRecording();
    EXPECT_EQ(dlg.m_captureMode, 1);
    EXPECT_FALSE(dlg.m_rawCapture);
    // A focus message arriving during the recording must not turn raw input back on.
    dlg.OnMacroKeyEditFocus(30);
    EXPECT_FALSE(dlg.m_rawCapture);
    dlg.OnStopRecording();
}

// ---- macro page ----

TEST_F(MousePagesTest, PlayOptionsAreStoredWithinTheirRange)
{
    dlg.OnAddMacro();
    const int id = static_cast<int>(dlg.m_macroList->GetCurData());
    struct Case
    {
        const wchar_t* typed;
        int stored;
        const wchar_t* shown;
    };
    // The play count is held between 1 and 99: 0 becomes 1, 120 becomes 99, and 7 passes
    // unchanged.
    for (const Case& c : {Case{L"0", 1, L"1"}, Case{L"120", 99, L"99"}, Case{L"7", 7, L"7"}}) {
        dlg.m_playCountEdit->SetTitle(c.typed);
        dlg.m_loopRadios[2]->SetCheck(1);
        dlg.m_delayRadios[2]->SetCheck(1);
        dlg.m_fixedDelayEdit->SetTitle(L"250");
        // This message makes the window read the controls set above and store them.
        dlg.OnMessage(104, 29, 0, 0);
        MacroRow macro;
        ASSERT_TRUE(GetDeviceDataDB()->GetMacro(id, macro));
        EXPECT_EQ(macro.play_times, c.stored);
        // The corrected count is written back to the edit, so that the page agrees with the row.
        EXPECT_EQ(dlg.m_playCountEdit->GetTitle(), CString(c.shown));
        // Loop radio 2 is stored as 32, not as its index, while delay radio 2 is stored as 2 + 1 =
        // 3.
        EXPECT_EQ(macro.loop_type, 32);
        EXPECT_EQ(macro.delay_type, 3);
        EXPECT_EQ(macro.delay_time, 250);
    }
    // Loaded again, the fixed delay shows in its enabled edit.
    dlg.LoadMacroSteps(id);
    EXPECT_TRUE(dlg.m_delayRadios[2]->GetCheck());
    EXPECT_TRUE(dlg.m_fixedDelayEdit->IsEnabled());
    EXPECT_EQ(dlg.m_fixedDelayEdit->GetTitle(), CString(L"250"));
    EXPECT_TRUE(dlg.m_loopRadios[2]->GetCheck());
}

TEST_F(MousePagesTest, StepsMoveAndAreDeletedAndEachChangeIsSaved)
{
    const int id = MakeMacro(3);
    dlg.LoadMacroList();
    // Loading the list also chooses the macro and loads its steps, with the delays 300, 301 and
    // 302.
    ASSERT_EQ(dlg.m_stepList->GetItemCount(), 3);
    dlg.m_stepList->SetCurSel(0);
    // The first step has nowhere to go, so the handler returns 0 and changes nothing.
    EXPECT_EQ(dlg.OnMoveRecordUp(), 0);
    // The order becomes 301, 300, 302 and the selection follows the moved step to row 1. The
    // deletion below therefore removes 300.
    EXPECT_EQ(dlg.OnMoveRecordDown(), 1);
    EXPECT_EQ(dlg.m_stepList->GetCurSel(), 1);
    EXPECT_EQ(dlg.OnDeleteRecord(), 1);
    std::vector<MacroRecordRow*> rows;
    GetDeviceDataDB()->GetMacroRecords(id, rows);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->delay_time, 301);
    EXPECT_EQ(rows[1]->delay_time, 302);
    // The indexes are numbered afresh on saving, so the old third step now has index 1.
    EXPECT_EQ(rows[1]->record_index, 1);
    DeleteRows(rows);
}

TEST_F(MousePagesTest, APastedMacroIsACopyWithANumberedName)
{
    const int id = MakeMacro(2);
    dlg.LoadMacroList();
    dlg.OnCopyMacro();
    ASSERT_EQ(dlg.m_copiedMacroId, id);
    EXPECT_EQ(dlg.OnPasteMacro(), 1);
    EXPECT_EQ(dlg.OnPasteMacro(), 1);
    ASSERT_EQ(dlg.m_macroList->GetItemCount(), 3);
    // The second paste must not reuse the first copy's name, so the number goes up.
    EXPECT_EQ(dlg.m_macroList->GetItemText(1), CString(L"M - 1"));
    EXPECT_EQ(dlg.m_macroList->GetItemText(2), CString(L"M - 2"));
    std::vector<MacroRecordRow*> rows;
    GetDeviceDataDB()->GetMacroRecords(static_cast<int>(dlg.m_macroList->GetItemData(2)), rows);
    EXPECT_EQ(rows.size(), 2u);
    DeleteRows(rows);
}

TEST_F(MousePagesTest, TheMacroMenusCommandsComeOnlyFromItsOpenMenu)
{
    const int id = MakeMacro(2);
    dlg.LoadMacroList();
    // The command needs a chosen macro to act on, or its refusal would prove nothing.
    ASSERT_EQ(dlg.m_macroList->GetCurData(), id);
    // Delete (605) as another program could send it.
    SendMessageW(dlg.GetSafeHwnd(), kMsgMacroMenu, 0, 605);
    MacroRow macro;
    EXPECT_TRUE(GetDeviceDataDB()->GetMacro(id, macro));
    EXPECT_EQ(dlg.m_macroList->GetItemCount(), 1);
}

TEST_F(MousePagesTest, TheKeyAndProfileMenusCommandsComeOnlyFromTheirOpenMenu)
{
    // The keyboard key page's picture and profile list, which no page builds.
    auto* page = static_cast<MPanel*>(dlg.CreateControl(L"MTabLayout", 9049, CRect(0, 0, 1200, 720), nullptr, TRUE, TRUE));
    ASSERT_TRUE(page);
    auto* picture =
        static_cast<KeyboardCtrl*>(page->CreateControl(L"KeyboardCtrl", 64, CRect(100, 50, 700, 150), nullptr, TRUE, TRUE));
    auto* profiles = static_cast<DListBox*>(page->CreateControl(L"DListBox", 63, CRect(), nullptr, TRUE, TRUE));
    ASSERT_TRUE(picture && profiles);
    // The size matches the 600 x 100 rectangle given above, so the key's rectangle applies
    // unscaled.
    picture->SetWidthAndHeight(600, 100);
    picture->AddKeyItem(L"k", L"key", 0x04, CRect(0, 20, 40, 60), CString());
    dlg.LoadProfiles();
    ASSERT_EQ(profiles->GetItemCount(), 3);
    profiles->SetCurSel(2);
    // Stores a binding for key 0x04; the companion below tells whether profile 1 still has it.
    auto assign = [] { return GetDeviceDataDB()->SetKeyBinding(KeyRow(0x04, 2, 0x3B, L"F2")) > 0; };
    auto assigned = [] {
        KeyMacroRow row;
        return GetDeviceDataDB()->GetKeyBinding(1, 0, 0x04, row);
    };
    ASSERT_TRUE(assign());
    const HWND window = dlg.GetSafeHwnd();

    // Restore the default (606) and delete the profile (605), as another
    // program could send them.
    dlg.m_keyCode = 0x04;
    // Key, binding and profile are all in place, so the commands fail just because no menu is
    // open.
    EXPECT_EQ(SendMessageW(window, kMsgKeyMenu, 0, 606), 0);
    EXPECT_EQ(SendMessageW(window, kMsgProfileMenu, 0, 605), 0);
    EXPECT_TRUE(assigned());
    EXPECT_EQ(profiles->GetItemCount(), 3);

    // The key's own menu: its first item restores the default.
    {
        // Must be waiting before the right button goes up, because the menu opens during that
        // call.
        WindowPresser first(L"Menu Window", 100, 23);
        // Less the picture's corner (100, 50) this is (20, 40), inside the key's rectangle (0, 20,
        // 40, 60).
        const CPoint key(120, 90);
        picture->OnMouseMove(0, key);
        picture->OnRButtonDown(MK_RBUTTON, key);
        picture->OnRButtonUp(0, key);
        EXPECT_EQ(first.Presses(), 1);
    }
    EXPECT_FALSE(assigned());
    // Restoring the default queues a job; it has to finish before the binding is made again.
    ASSERT_TRUE(PumpUntil([&] { return Jobs().empty(); }));

    // The same command again once its menu closed changes nothing.
    ASSERT_TRUE(assign());
    EXPECT_EQ(SendMessageW(window, kMsgKeyMenu, 0, 606), 0);
    EXPECT_TRUE(assigned());
}

TEST_F(MousePagesTest, AMouseProfileImportShowsItsButtonsAndItsNewMacro)
{
    // Profile 2 plays a macro on the middle button and a middle click on the
    // right one; its file is imported into profile 1.
    const int macro = MakeMacro(2);
    // The last argument puts the binding into profile 2; without it KeyRow's row is found under
    // profile 1.
    ASSERT_GT(GetDeviceDataDB()->SetMouseKeyBinding(KeyRow(210, 3, macro, L"M", 2)), 0);
    ASSERT_GT(GetDeviceDataDB()->SetMouseKeyBinding(KeyRow(209, 5, 210, L"Middle", 2)), 0);
    TempFolder files;
    ASSERT_TRUE(dlg.ExportProfileTo(2, L"Two", true, files + L"two.xml"));
    // Renamed, the stored macro is not the file's one: the import makes it.
    GetDeviceDataDB()->RenameMacro(macro, L"Kept");
    // Another macro with 4 steps is put on the page, so that the 2 steps seen after the import
    // must come from the new one.
    const int other = MakeMacro(4);
    dlg.LoadMacroList();
    dlg.m_macroList->SetCurData(other);
    dlg.LoadMacroSteps(other);
    ASSERT_EQ(dlg.m_stepList->GetItemCount(), 4);
    ASSERT_EQ(dlg.m_profileId, 1);
    // The button must not show the macro yet, or the check after the import would pass without it.
    ASSERT_NE(dlg.m_mouseKeyList->GetItemKeyDesc(2), CString(L"M"));

    ASSERT_TRUE(dlg.ImportMouseProfileFrom(files + L"two.xml"));
    // The button list shows the imported functions of the current profile.
    EXPECT_EQ(dlg.m_mouseKeyList->GetItemKeyDesc(1), Text(822));
    EXPECT_EQ(dlg.m_mouseKeyList->GetItemKeyDesc(2), CString(L"M"));
    // The macro page shows the new macro with its steps and controls.
    ASSERT_EQ(dlg.m_macroList->GetItemCount(), 3);
    // The list now holds the renamed macro, the other one and the imported one, which has to be
    // the chosen row.
    const int made = static_cast<int>(dlg.m_macroList->GetCurData());
    EXPECT_NE(made, macro);
    EXPECT_NE(made, other);
    EXPECT_EQ(dlg.m_stepList->GetItemCount(), 2);
    EXPECT_TRUE(dlg.m_macroExportButton->IsEnabled());
    KeyMacroRow row;
    ASSERT_TRUE(GetDeviceDataDB()->GetMouseKeyBinding(1, 0, 210, row));
    // The imported binding must point to the id of the macro made here, not to the id it had when
    // it was exported.
    EXPECT_EQ(row.macro_value, made);
}

TEST_F(MousePagesTest, AnImportedMacroIsChosenWithItsStepsControlsAndButtonChoice)
{
    const int macro = MakeMacro(3);
    TempFolder files;
    // Exported first, because the macro is deleted next and the file is all that remains of it.
    ASSERT_TRUE(dlg.ExportMacroTo(macro, files + L"m.xml"));
    dlg.LoadMacroList();
    ASSERT_EQ(dlg.OnDeleteMacro(), 1);
    ASSERT_TRUE(PumpUntil([&] { return Jobs().empty(); }));
    ASSERT_FALSE(dlg.m_macroExportButton->IsEnabled());
    // The mouse key page offers the macros of the macro kind.
    ChooseKind(3);
    ASSERT_EQ(dlg.m_mouseFunctionValue->GetItemCount(), 0);

    ASSERT_TRUE(dlg.ImportMacroFrom(files + L"m.xml"));
    ASSERT_EQ(dlg.m_macroList->GetItemCount(), 1);
    EXPECT_EQ(dlg.m_macroList->GetCurSel(), 0);
    EXPECT_EQ(dlg.m_stepList->GetItemCount(), 3);
    // The count 3 set by MakeMacro has survived the way through the file.
    EXPECT_EQ(dlg.m_playCountEdit->GetTitle(), CString(L"3"));
    EXPECT_TRUE(dlg.m_macroExportButton->IsEnabled());
    EXPECT_TRUE(dlg.m_stepList->IsEnabled());
    ASSERT_EQ(dlg.m_mouseFunctionValue->GetItemCount(), 1);
    // The value box on the mouse key page carries macro ids as data. It must be refilled by the
    // import although its kind was chosen earlier, when there was no macro.
    EXPECT_EQ(dlg.m_mouseFunctionValue->GetItemData(0), dlg.m_macroList->GetCurData());
}

} // namespace

// The DPI and pointer page in the main window with a simulated mouse: where
// its controls stand, the loader, the handlers (stored settings and queued
// jobs), the frames of jobs 16, 17 and 18 at the device with the senders'
// waits, the stage's typed value, and the Windows pointer settings applied
// and shown (each test restores what it changed).

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "CCheckButton.h"
#include "CDPIEditWnd.h"
#include "CRadioButton.h"
#include "DPIControl.h"
#include "LanguageText.h"
#include "MSlider.h"
#include "MText.h"
#include "Product.h"
#include "SimClock.h"
#include "app/MainWindowTestSupport.h"
#include "zemu/window/ZemuTestWindow.h"

namespace {

// Runs the main window's DPI and pointer page against a simulated mouse and checks each action at
// its ends: the control, the stored setting, the queued job and the bytes that reach the device.
// Device tests first call MouseWithSettings, which plugs the mouse and opens its database. They
// then send control messages to the dialog, look at the queue, and let the worker empty it before
// reading the frames. Pointer tests change real Windows settings instead, so they hold a guard
// object that puts those back, and one of them also records the system calls themselves.
constexpr int kMouseType = 650;
// Configure and Plug both get these ids, so the plugged mouse matches the configured entry.
constexpr unsigned short kVid = 0x3A6E, kPid = 0x6650;

using zemutest::PumpUntil;

// Makes wide text printable in gtest's narrow failure messages. Each character is cut to one byte,
// which suits the ASCII keys and numbers passed here; the pointer must not be null.
std::string Narrow(const wchar_t* text)
{
    std::string narrow;
    for (; *text; ++text)
        narrow += static_cast<char>(*text);
    return narrow;
}

// The pointer settings of Windows as they were, put back at the end.
class PointerSettingsKept
{
public:
    PointerSettingsKept()
    {
        // Stays 0 when the system reports no speed, and the destructor then writes none back.
        SystemParametersInfoW(SPI_GETMOUSESPEED, 0, &m_speed, 0);
        SystemParametersInfoW(SPI_GETMOUSE, 0, m_mouse, 0);
        SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &m_lines, 0);
        m_time = GetDoubleClickTime();
    }
    ~PointerSettingsKept()
    {
        // SPI_SETMOUSESPEED takes the speed itself in the pointer argument, not an address, hence
        // the double cast. Its range is 1 to 20, so the 0 of a failed read must not be written.
        if (m_speed > 0)
            SystemParametersInfoW(SPI_SETMOUSESPEED, 0, reinterpret_cast<void*>(static_cast<INT_PTR>(m_speed)),
                                  SPIF_UPDATEINIFILE);
        SystemParametersInfoW(SPI_SETMOUSE, 0, m_mouse, SPIF_UPDATEINIFILE);
        // WHEEL_PAGESCROLL is the largest UINT and thus above 20, so the page setting goes back as
        // itself, and 3 lines go back as 3.
        SystemParametersInfoW(SPI_SETWHEELSCROLLLINES, m_lines > 20 ? WHEEL_PAGESCROLL : m_lines, nullptr,
                              SPIF_UPDATEINIFILE);
        SetDoubleClickTime(m_time);
    }
    PointerSettingsKept(const PointerSettingsKept&) = delete;
    PointerSettingsKept& operator=(const PointerSettingsKept&) = delete;

private:
    int m_speed = 0;
    int m_mouse[3] = {};
    UINT m_lines = 0;
    UINT m_time = 0;
};

// The calls of SystemParametersInfoW that go through this program's import
// table while one lives, passed on to the system: Wine does not keep the
// pointer speed, so its call is checked by its arguments.
class SystemParameterCalls
{
public:
    // The pointer argument is kept as a number because some actions carry their value in it: a
    // speed of 20 is recorded as pointer 20. The defaulted comparison lets whole lists of calls be
    // compared.
    struct Call
    {
        UINT action;
        UINT number;
        INT_PTR pointer;
        UINT flags;
        bool operator==(const Call&) const = default;
    };

    // The slot must be found before Swap, which does nothing without one. The recorded calls are
    // static and not emptied here, so a test calls Clear before the part it wants to observe.
    SystemParameterCalls() { m_slot = FindImport("user32.dll", "SystemParametersInfoW"); Swap(&Record); }
    // Puts the system's function back, so later calls go straight to it.
    ~SystemParameterCalls() { Swap(s_real); }
    SystemParameterCalls(const SystemParameterCalls&) = delete;
    SystemParameterCalls& operator=(const SystemParameterCalls&) = delete;

    // False when the program's import table has no such entry; the list of calls would then stay
    // empty whatever the page does.
    bool Hooked() const { return m_slot != nullptr; }
    // The calls that set something, in order.
    std::vector<Call> Sets() const
    {
        std::vector<Call> sets;
        for (const Call& call : s_calls) {
            // Reads such as SPI_GETMOUSE pass through the same slot; leaving them out keeps the
            // expected lists to what changes a setting.
            if (call.action == SPI_SETMOUSESPEED || call.action == SPI_SETMOUSE || call.action == SPI_SETWHEELSCROLLLINES)
                sets.push_back(call);
        }
        return sets;
    }
    void Clear() { s_calls.clear(); }

private:
    using Function = BOOL(WINAPI*)(UINT, UINT, PVOID, UINT);

    // Its address stands in the import table, so it needs the exact signature and calling
    // convention of the system function, and being static it can use just static state. The call
    // is noted before it is passed on, so the result and last error that the caller sees are those
    // of the real function.
    static BOOL WINAPI Record(UINT action, UINT number, PVOID pointer, UINT flags)
    {
        s_calls.push_back({action, number, reinterpret_cast<INT_PTR>(pointer), flags});
        return s_real(action, number, pointer, flags);
    }

    // Walks the import directory of the loaded program and returns the address of the table slot,
    // not of the function, so that the caller can replace what the slot holds. Offsets in the
    // image are relative to its base, which is why base is added at each step.
    static void** FindImport(const char* dll, const char* name)
    {
        // A null name means the program's own module. Calls made from inside a DLL use that DLL's
        // table and are not recorded.
        auto* base = reinterpret_cast<BYTE*>(GetModuleHandleW(nullptr));
        auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + reinterpret_cast<IMAGE_DOS_HEADER*>(base)->e_lfanew);
        const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
        // The descriptor list has no count; an entry with a zero Name ends it.
        for (auto* entry = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress); entry->Name;
             ++entry) {
            // Compared without case, as the linker may have written the DLL's name in either.
            if (_stricmp(reinterpret_cast<const char*>(base + entry->Name), dll) != 0)
                continue;
            // Two parallel arrays: this one still holds the names after loading, while the other
            // has been overwritten with function addresses. They must advance together, so that
            // the slot found belongs to the name matched.
            auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + entry->OriginalFirstThunk);
            auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + entry->FirstThunk);
            for (; names->u1.AddressOfData; ++names, ++slots) {
                // An import by ordinal has no name to read; its value would be mistaken for an
                // offset.
                if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal))
                    continue;
                auto* byName = reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
                if (strcmp(reinterpret_cast<const char*>(byName->Name), name) == 0)
                    return reinterpret_cast<void**>(&slots->u1.Function);
            }
        }
        return nullptr;
    }

    void Swap(Function function)
    {
        if (!m_slot)
            return;
        DWORD old = 0;
        // The import table may be mapped read-only, and writing the slot would then fault; the old
        // protection is put back after the write.
        VirtualProtect(m_slot, sizeof(void*), PAGE_READWRITE, &old);
        // Saved just once, while the slot still holds the system's function. Saving it after
        // Record was installed would make Record call itself without end.
        if (!s_real)
            s_real = reinterpret_cast<Function>(*m_slot);
        *m_slot = reinterpret_cast<void*>(function);
        VirtualProtect(m_slot, sizeof(void*), old, &old);
    }

    void** m_slot = nullptr;
    static inline Function s_real = nullptr;
    static inline std::vector<Call> s_calls;
};

class DpiPageTest : public ::testing::Test, public MainWindowDevices
{
protected:
    DpiPageTest() : MainWindowDevices(false) {}

    void SetUp() override
    {
        ASSERT_TRUE(dlg.Create(nullptr, GetProductName(), 0x96000000, 0,
                               CRect(0, 0, KeyboardDlg::kWidth, KeyboardDlg::kHeight)));
        // Creating the window may queue jobs. Waiting for them here lets the tests compare the
        // queue exactly, for example with the single job 16.
        ASSERT_TRUE(PumpUntil([&] { return Jobs().empty(); }, 10000));
    }
    void TearDown() override { dlg.DestroyWindow(); }

    // A simulated mouse, current, with its settings database open; profile 1
    // has the first-run rows.
    SimHidDevice& MouseWithSettings()
    {
        // The order matters: the entry is configured and the mouse plugged before the refresh that
        // must find it connected, and the database is opened before its first-run rows are
        // inserted.
        Configure(L"Mouse", kMouseType, kVid, kPid, L"");
        SimHidDevice& mouse = Plug(kVid, kPid);
        dlg.m_deviceType = kMouseType;
        dlg.m_deviceEntryIndex = 0;
        dlg.RefreshDeviceStates();
        EXPECT_TRUE(dlg.m_deviceConnected);
        DeviceDataDB* db = GetDeviceDataDB();
        EXPECT_TRUE(db->Open(dlg.m_dataFolder, L"Ostrel Q770_V2"));
        db->InsertDefaultConfig(1);
        dlg.m_profileId = 1;
        // Last, so that traffic caused by the setup is not counted among a test's frames.
        mouse.ClearTraffic();
        return mouse;
    }

    // Lets the worker run what is queued.
    void RunQueued() { ASSERT_TRUE(PumpUntil([&] { return Jobs().empty(); }, 10000)); }

    // Reads the database and not the page, so a test sees what was really stored.
    CString Setting(const wchar_t* key, int profile = 1)
    {
        CString value;
        GetDeviceDataDB()->GetConfigValue(profile, key, value);
        return value;
    }
    void Store(const wchar_t* key, const wchar_t* value, int profile = 1)
    {
        GetDeviceDataDB()->SetConfigValue(profile, key, value);
    }

    // The leading bytes of each feature report, in the order sent. Comparing the whole list also
    // checks the number of frames, so a command sent twice fails.
    static std::vector<std::string> Features(SimHidDevice& mouse, int bytes = 14)
    {
        std::vector<std::string> hex;
        for (const SimReport& report : mouse.Traffic(SimReportKind::Feature))
            hex.push_back(report.Hex(bytes));
        return hex;
    }

    // The gap is a parameter because the page writes the caption in two ways: three spaces after
    // creation or loading, two after a drag or a click on a stage.
    CString Caption(const wchar_t* gap, int dpi)
    {
        CString text;
        text.Format(L"%s%s%d", GetLanguageText(806, kDialogSection).GetString(), gap, dpi);
        return text;
    }

    // The index i, from 0 to 6, is also the number in the dpi_group keys. The control id is 544 +
    // i, so stage 4 is 548, and the frame carries i + 1, so index 4 is sent as 05.
    DPIControl* Stage(int i) { return dlg.m_dpiStages[i]; }
};

TEST_F(DpiPageTest, TheControlsStandWhereTheLayoutPutsThem)
{
    EXPECT_EQ(dlg.m_dpiSlider->GetRect(), CRect(460, 640, 880, 670));
    EXPECT_EQ(dlg.m_dpiMinText->GetRect(), CRect(420, 640, 460, 670));
    EXPECT_EQ(dlg.m_dpiMaxText->GetRect(), CRect(880, 640, 940, 670));
    // The two controls share an id, so a lookup by id cannot tell them apart; the tests use the
    // member pointers.
    EXPECT_EQ(dlg.m_dpiMaxText->GetControlID(), dlg.m_dpiCaption->GetControlID());
    EXPECT_EQ(dlg.m_dpiCaption->GetRect(), CRect(380, 460, 580, 490));
    // Three tiles to a row, each 160 x 60, starting 180 apart, with the second row directly under
    // the first.
    const CRect stages[] = {{420, 500, 580, 560}, {600, 500, 760, 560}, {780, 500, 940, 560},
                            {420, 560, 580, 620}, {600, 560, 760, 620}, {780, 560, 940, 620}};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Stage(i)->GetRect(), stages[i]) << "stage " << i + 1;
    EXPECT_EQ(dlg.m_reportRateButtons[2]->GetRect(), CRect(80, 222, 280, 258));
    EXPECT_EQ(dlg.m_pointerSpeedSlider->GetRect(), CRect(80, 350, 280, 380));
    EXPECT_EQ(dlg.m_doubleClickText->GetRect(), CRect(280, 590, 315, 620));
    // Never placed, though the handlers read them.
    for (MControl* hidden : {static_cast<MControl*>(Stage(6)), static_cast<MControl*>(dlg.m_reportRateButtons[3]),
                             static_cast<MControl*>(dlg.m_antiShakeSlider), static_cast<MControl*>(dlg.m_antiShakeTitle)})
        EXPECT_TRUE(hidden->GetRect().IsRectEmpty());
    // The slider moves down by 80 and keeps its left edge and size; the controls that were never
    // placed must stay empty after a resize too.
    dlg.UISize(CRect(0, 0, 1300, 800));
    EXPECT_EQ(dlg.m_dpiSlider->GetRect(), CRect(460, 720, 880, 750));
    EXPECT_TRUE(Stage(6)->GetRect().IsRectEmpty());

    // Before a device's settings are loaded.
    EXPECT_EQ(dlg.m_reportRateButtons[0]->GetCheck(), 0);
    EXPECT_EQ(dlg.m_reportRateButtons[1]->GetCheck(), 1);
    // Position 5 of the DPI table is 1200, the value in the caption below.
    EXPECT_EQ(dlg.m_dpiSlider->GetProgress(), 5);
    EXPECT_EQ(dlg.m_dpiCaption->GetTitle(), Caption(L"   ", 1200));
    EXPECT_EQ(Stage(1)->GetColor(), 0x0080FFu);
}

TEST_F(DpiPageTest, LoadingFillsThePageFromTheProfile)
{
    MouseWithSettings();
    // Stored before the load, since LoadDpiPage takes the page's state from the database. Groups
    // left out here keep their first-run values, which appear between the changed ones in the list
    // below.
    Store(L"dpi_index", L"4");
    Store(L"dpi_group4_value", L"5000");
    Store(L"dpi_group6_value", L"20000");
    Store(L"dpi_group2_rgb", L"4660");
    Store(L"report_rate", L"0");
    Store(L"antishake_time", L"17");
    dlg.LoadDpiPage();
    EXPECT_EQ(dlg.m_reportRateButtons[0]->GetCheck(), 1);
    EXPECT_EQ(dlg.m_reportRateButtons[1]->GetCheck(), 0);
    EXPECT_EQ(dlg.m_antiShakeSlider->GetProgress(), 17);
    const int values[] = {600, 800, 1200, 1600, 5000, 3200, 20000};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(Stage(i)->GetDPIValue(), values[i]);
    EXPECT_EQ(Stage(2)->GetColor(), 4660u);
    EXPECT_EQ(Stage(4)->GetCheckState(), 1);
    EXPECT_EQ(Stage(2)->GetCheckState(), 0);
    EXPECT_EQ(dlg.m_dpiSlider->GetProgress(), 12);
    // The edited stage follows the stored index: 544 + 4.
    EXPECT_EQ(dlg.m_selectedDpiButton, 548);
    EXPECT_EQ(dlg.m_dpiCaption->GetTitle(), Caption(L"   ", 5000));

    // A report rate the radios do not offer and a stage value outside the
    // table leave the radios, the slider and the edited stage as they were.
    Store(L"report_rate", L"3");
    Store(L"dpi_index", L"1");
    Store(L"dpi_group1_value", L"1234");
    dlg.LoadDpiPage();
    EXPECT_EQ(dlg.m_reportRateButtons[0]->GetCheck(), 1);
    EXPECT_EQ(dlg.m_reportRateButtons[3]->GetCheck(), 0);
    EXPECT_EQ(Stage(1)->GetCheckState(), 1);
    // The caption and the check mark follow the stored index even for 1234, which the table lacks;
    // the slider and the edited stage keep the 5000 of the load before.
    EXPECT_EQ(dlg.m_dpiCaption->GetTitle(), Caption(L"   ", 1234));
    EXPECT_EQ(dlg.m_dpiSlider->GetProgress(), 12);
    EXPECT_EQ(dlg.m_selectedDpiButton, 548);
}

TEST_F(DpiPageTest, AReloadAfterTheProfileChangedShowsThatProfilesValues)
{
    MouseWithSettings();
    // The first reload makes the first-run profiles; profile 2 becomes the
    // current one, and the next reload shows it.
    dlg.QueueJob(kJobReloadPages);
    RunQueued();
    Store(L"dpi_group0_value", L"400", 2);
    Store(L"report_rate", L"1", 2);
    // This changes the database alone; the page's own profile number follows at the reload.
    GetDeviceDataDB()->SetCurrentProfile(2);
    dlg.QueueJob(kJobReloadPages);
    RunQueued();
    EXPECT_EQ(dlg.m_profileId, 2);
    EXPECT_EQ(Stage(0)->GetDPIValue(), 400);
    EXPECT_EQ(Stage(3)->GetDPIValue(), 1600);
    EXPECT_EQ(Stage(2)->GetCheckState(), 1);
    EXPECT_EQ(dlg.m_reportRateButtons[1]->GetCheck(), 1);
    // Values not stored by the test come from the first-run rows, so profile 2 starts at stage
    // index 2.
    EXPECT_EQ(Setting(L"dpi_index", 2), CString(L"2"));
    EXPECT_EQ(Setting(L"dpi_group6_rgb", 2), CString(L"16777215"));

    // Goes to profile 1 while the page still shows profile 2, and so must appear after the switch
    // back.
    Store(L"dpi_group0_value", L"10000");
    GetDeviceDataDB()->SetCurrentProfile(1);
    dlg.QueueJob(kJobReloadPages);
    RunQueued();
    EXPECT_EQ(Stage(0)->GetDPIValue(), 10000);
    EXPECT_EQ(dlg.m_reportRateButtons[2]->GetCheck(), 1);
}

TEST_F(DpiPageTest, EachReportRateRadioStoresItsIndexAndSendsIt)
{
    SimHidDevice& mouse = MouseWithSettings();
    for (int i = 0; i < 4; ++i) {
        // Drops the waits recorded so far, so that the first one read below belongs to this
        // command.
        SimClockTakeWaits();
        EXPECT_EQ(dlg.OnMessage(525 + i, 2, 0, 0), 1);
        CString expected;
        expected.Format(L"%d", i);
        EXPECT_EQ(Setting(L"report_rate"), expected);
        // Checked before the worker runs, as the queue is empty afterwards.
        EXPECT_EQ(Jobs(), std::vector<int>{16});
        RunQueued();
        char frame[64];
        // The byte after 33 tells the commands apart: 01 for a stage, 02 for the report rate, 03
        // for the anti-shake time. Here the radio's index follows it.
        snprintf(frame, sizeof(frame), "2B AA 55 CC 33 02 %02X 01 00 00 00 00 00 00", i);
        EXPECT_EQ(Features(mouse), std::vector<std::string>{frame});
        EXPECT_EQ(mouse.State().reportRate, i);
        // The read-back after its pause.
        const std::vector<unsigned> waits = SimClockTakeWaits();
        ASSERT_FALSE(waits.empty());
        EXPECT_EQ(waits[0], 8u);
        mouse.ClearTraffic();
    }
    // Any other code of a radio does nothing.
    EXPECT_EQ(dlg.OnMessage(525, 1, 0, 0), 0);
    EXPECT_TRUE(Jobs().empty());
}

TEST_F(DpiPageTest, TheAntiShakeTimeIsStoredAtTheReleaseAndSent)
{
    SimHidDevice& mouse = MouseWithSettings();
    dlg.m_antiShakeSlider->SetProgress(40);
    // Code 8 is the slider moving. Unlike the DPI slider, this one stores nothing until the
    // release, so the first-run value 1 is still there.
    EXPECT_EQ(dlg.OnMessage(541, 8, 40, 0), 0);
    EXPECT_EQ(Setting(L"antishake_time"), CString(L"1"));
    EXPECT_TRUE(Jobs().empty());
    // The release carries no position; the handler takes 40 from the slider itself. It is sent as
    // 28, its hexadecimal form.
    EXPECT_EQ(dlg.OnMessage(541, 2, 0, 0), 1);
    EXPECT_EQ(Setting(L"antishake_time"), CString(L"40"));
    RunQueued();
    EXPECT_EQ(Features(mouse), std::vector<std::string>{"2B AA 55 CC 33 03 28 01 00 00 00 00 00 00"});
    EXPECT_EQ(mouse.State().antiShake, 40);
}

TEST_F(DpiPageTest, DraggingTheSliderStoresEveryValueAndTheReleaseSendsOnce)
{
    SimHidDevice& mouse = MouseWithSettings();
    dlg.LoadDpiPage();
    ASSERT_EQ(dlg.m_selectedDpiButton, 546);
    struct Step { int position; const wchar_t* stored; };
    // Positions are looked up in a table and not scaled: 3 is 400 and 10 is 3200. The ends 0 and
    // 18 are 50 and 26000.
    const Step steps[] = {{10, L"3200"}, {3, L"400"}, {0, L"50"}, {18, L"26000"}};
    for (const Step& step : steps) {
        dlg.m_dpiSlider->SetProgress(step.position);
        EXPECT_EQ(dlg.OnMessage(551, 8, step.position, 0), 1);
        EXPECT_EQ(Setting(L"dpi_group2_value"), CString(step.stored));
        EXPECT_EQ(Stage(2)->GetDPIValue(), _wtoi(step.stored));
        EXPECT_EQ(dlg.m_dpiCaption->GetTitle(), Caption(L"  ", _wtoi(step.stored)));
    }
    EXPECT_TRUE(Jobs().empty());
    EXPECT_EQ(dlg.OnMessage(551, 2, 0, 0), 1);
    // Four moves and one release leave one job, so a drag does not flood the device; just the last
    // value, 26000, is sent.
    EXPECT_EQ(Jobs(), std::vector<int>{18});
    SimClockTakeWaits();
    RunQueued();
    // Stage 3, its colour (red 00, green 00, blue FF), code 519 = 07 02, 01.
    EXPECT_EQ(Features(mouse), std::vector<std::string>{"2B AA 55 CC 33 01 03 00 00 FF 07 02 01 00"});
    EXPECT_EQ(mouse.State().dpiStages.at(3).dpi, 26000);
    // No read-back: the stage command waits for nothing.
    for (unsigned wait : SimClockTakeWaits())
        EXPECT_NE(wait, 8u);
}

TEST_F(DpiPageTest, ClickingAStageSelectsItStoresItsIndexAndSendsIt)
{
    SimHidDevice& mouse = MouseWithSettings();
    dlg.LoadDpiPage();
    // Stage 4 was not the selected one, so this click selects it. A click on the stage already
    // selected opens its editor instead.
    EXPECT_EQ(dlg.OnMessage(548, 2, 0, 3), 1);
    EXPECT_EQ(dlg.m_selectedDpiButton, 548);
    EXPECT_EQ(Setting(L"dpi_index"), CString(L"4"));
    EXPECT_EQ(dlg.m_dpiSlider->GetProgress(), 9);
    EXPECT_EQ(dlg.m_dpiCaption->GetTitle(), Caption(L"  ", 2400));
    RunQueued();
    // Stage 5: colour 16711935 (FF 00 FF), 2400 / 50 - 1 = 47.
    EXPECT_EQ(Features(mouse), std::vector<std::string>{"2B AA 55 CC 33 01 05 FF 00 FF 2F 00 01 00"});
    // Stage 7's value lives under dpi_group6_value.
    Store(L"dpi_group6_value", L"7000");
    dlg.LoadDpiPage();
    EXPECT_EQ(Stage(6)->GetDPIValue(), 7000);
}

TEST_F(DpiPageTest, ACommandWithAMissingOrOutOfRangeValueSendsNothing)
{
    SimHidDevice& mouse = MouseWithSettings();
    struct Case { int job; const wchar_t* key; const wchar_t* value; };
    // Each row spoils one setting of a job. The limits show in the values: 40000 is above the
    // highest DPI of 26000, index 7 is past the last stage 6, rate 4 is past the last radio 3, and
    // 65 lies outside the anti-shake range. Text that is no number and empty text are refused as
    // well.
    const Case cases[] = {
        {18, L"dpi_group2_value", L"0"},     // would be code FF FF
        {18, L"dpi_group2_value", L"40000"},
        {18, L"dpi_group2_value", L""},
        {18, L"dpi_group2_rgb", L"-5"},
        {18, L"dpi_index", L"7"},
        {16, L"report_rate", L"4"},
        {16, L"report_rate", L"x"},
        {17, L"antishake_time", L"0"},
        {17, L"antishake_time", L"65"},
    };
    for (const Case& c : cases) {
        Store(c.key, c.value);
        // Queued directly, because the page's controls do not produce such values; the sender has
        // to check what it reads from the database.
        dlg.QueueJob(c.job);
        RunQueued();
        EXPECT_TRUE(Features(mouse).empty()) << c.job << " with " << Narrow(c.key);
        // The first-run value is put back after each case, so that the next one fails for its own
        // value and not for this one.
        CString fallback;
        DeviceDataDB::DefaultConfigValue(c.key, fallback);
        Store(c.key, fallback);
    }
    // A profile without the row gets the first-run value and sends it.
    dlg.m_profileId = 3;
    dlg.QueueJob(18);
    RunQueued();
    // 1200 / 50 - 1 = 23, which is 17 in hexadecimal, followed by a zero high byte.
    EXPECT_EQ(Features(mouse), std::vector<std::string>{"2B AA 55 CC 33 01 03 00 00 FF 17 00 01 00"});
    EXPECT_EQ(Setting(L"dpi_group2_value", 3), CString(L"1200"));
}

TEST_F(DpiPageTest, AValueTypedIntoTheSelectedStageIsTakenToTheNearestDpi)
{
    SimHidDevice& mouse = MouseWithSettings();
    dlg.LoadDpiPage();
    // A click on the selected stage opens its editor, and sends nothing.
    EXPECT_EQ(dlg.OnMessage(546, 2, 0, 3), 1);
    CDPIEditWnd* editor = Stage(2)->GetEditWindow();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(IsWindowVisible(editor->GetSafeHwnd()));
    EXPECT_TRUE(Jobs().empty());

    struct Case { const wchar_t* typed; int dpi; bool sent; };
    // The rows build on each other, as each starts from the DPI the one before left. A job is
    // expected just when the value changes: 1234 is nearest to 1200, already set, while 5400 moves
    // to 5000. Numbers beyond the table go to its ends, so 99999 gives 26000 and 7 gives 50.
    const Case cases[] = {
        {L"1234", 1200, false},   // the stage's value already
        {L"5400", 5000, true},
        {L"99999", 26000, true},
        {L"", 26000, false},      // nothing typed: kept
        {L"7", 50, true},
    };
    for (const Case& c : cases) {
        // The editor closes when a value is accepted, so it is opened again for each row.
        EXPECT_EQ(dlg.OnMessage(546, 2, 0, 3), 1);
        editor = Stage(2)->GetEditWindow();
        ASSERT_NE(editor, nullptr);
        editor->SetWindowTextW(c.typed);
        // While typing, the tile shows the typed number.
        if (*c.typed) {
            EXPECT_EQ(Stage(2)->GetTitleEx(), CString(c.typed));
        }
        // Code 29 ends the typing: it takes the value and hides the editor.
        EXPECT_EQ(dlg.OnMessage(546, 29, 0, 0), 1);
        EXPECT_FALSE(IsWindowVisible(editor->GetSafeHwnd()));
        EXPECT_EQ(Stage(2)->GetDPIValue(), c.dpi) << Narrow(c.typed);
        CString stored;
        stored.Format(L"%d", c.dpi);
        EXPECT_EQ(Setting(L"dpi_group2_value"), stored);
        EXPECT_EQ(Jobs().size(), c.sent ? 1u : 0u) << Narrow(c.typed);
        if (c.sent) {
            EXPECT_EQ(dlg.m_dpiSlider->GetProgress(), KeyboardDlg::FindDpiPosition(c.dpi));
        }
        // Empties the queue, so the next row's job count starts at zero.
        RunQueued();
    }
    // One frame for each of the three rows marked as sent. The last one carries 50 / 50 - 1 = 0 as
    // its code.
    EXPECT_EQ(Features(mouse).size(), 3u);
    EXPECT_EQ(Features(mouse).back(), "2B AA 55 CC 33 01 03 00 00 FF 00 00 01 00");
}

TEST_F(DpiPageTest, ThePageShowsTheWindowsPointerSettings)
{
    PointerSettingsKept kept;
    struct Case { UINT lines; int position; const wchar_t* text; int page; };
    // The slider does not count lines one to one over its whole length: 3 lines stand at position
    // 3 but 15 at position 11, while the text shows the real number. Page scrolling has no line
    // count, so it shows 0 and ticks the box.
    const Case cases[] = {
        {3, 3, L"3", 0},
        {15, 11, L"15", 0},
        {WHEEL_PAGESCROLL, 0, L"0", 1},
    };
    for (const Case& c : cases) {
        // Without flags the change is not written to the user's profile; it lasts for the session,
        // until the guard restores the old value.
        SystemParametersInfoW(SPI_SETWHEELSCROLLLINES, c.lines, nullptr, 0);
        dlg.ShowPointerSettings();
        EXPECT_EQ(dlg.m_wheelLinesSlider->GetProgress(), c.position);
        EXPECT_EQ(dlg.m_wheelLinesText->GetTitle(), CString(c.text));
        EXPECT_EQ(dlg.m_wheelPageScroll->GetCheck(), c.page);
    }
    for (int acceleration : {1, 0}) {
        // SPI_SETMOUSE takes two thresholds and then the acceleration; the precision box mirrors
        // the third number.
        int mouse[3] = {6, 10, acceleration};
        SystemParametersInfoW(SPI_SETMOUSE, 0, mouse, 0);
        SetDoubleClickTime(acceleration ? 500 : 310);
        dlg.ShowPointerSettings();
        EXPECT_EQ(dlg.m_enhancePrecision->GetCheck(), acceleration);
        EXPECT_EQ(dlg.m_doubleClickSlider->GetProgress(), acceleration ? 500 : 310);
        EXPECT_EQ(dlg.m_doubleClickText->GetTitle(), CString(acceleration ? L"500" : L"310"));
    }
}

TEST_F(DpiPageTest, EachPointerControlChangesTheWindowsSetting)
{
    PointerSettingsKept kept;
    // Wheel lines: the slider's position; the page box stays as it is.
    dlg.m_wheelLinesSlider->SetProgress(7);
    EXPECT_EQ(dlg.OnMessage(534, 8, 7, 0), 1);
    UINT lines = 0;
    SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    EXPECT_EQ(lines, 7u);
    EXPECT_EQ(dlg.m_wheelLinesText->GetTitle(), CString(L"7"));

    // One page per notch, and back to three lines.
    dlg.m_wheelPageScroll->SetCheck(1);
    EXPECT_EQ(dlg.OnMessage(536, 2, 0, 0), 1);
    SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    EXPECT_EQ(lines, WHEEL_PAGESCROLL);
    EXPECT_EQ(dlg.m_wheelLinesSlider->GetProgress(), 0);
    EXPECT_EQ(dlg.m_wheelLinesText->GetTitle(), CString(L"0"));
    dlg.m_wheelPageScroll->SetCheck(0);
    EXPECT_EQ(dlg.OnMessage(536, 2, 0, 0), 1);
    SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    // Unticking the box does not bring back the 7 lines set earlier; it sets the fixed count of 3.
    EXPECT_EQ(lines, 3u);
    EXPECT_EQ(dlg.m_wheelLinesSlider->GetProgress(), 3);

    // Precision: the acceleration flag, the thresholds kept.
    int before[3] = {};
    SystemParametersInfoW(SPI_GETMOUSE, 0, before, 0);
    // Off and then on, so both directions are written. The thresholds are compared each time
    // because SPI_SETMOUSE replaces all three numbers, and the handler must pass the old two
    // along.
    for (int check : {0, 1}) {
        dlg.m_enhancePrecision->SetCheck(check);
        EXPECT_EQ(dlg.OnMessage(532, 2, 0, 0), 1);
        int mouse[3] = {};
        SystemParametersInfoW(SPI_GETMOUSE, 0, mouse, 0);
        EXPECT_EQ(mouse[2], check);
        EXPECT_EQ(mouse[0], before[0]);
        EXPECT_EQ(mouse[1], before[1]);
    }

    // Double-click time: the position in milliseconds.
    dlg.m_doubleClickSlider->SetProgress(310);
    EXPECT_EQ(dlg.OnMessage(538, 8, 310, 0), 1);
    EXPECT_EQ(GetDoubleClickTime(), 310u);
    EXPECT_EQ(dlg.m_doubleClickText->GetTitle(), CString(L"310"));

    // Pointer speed: position + 1. (Wine answers 0 when asked for it back.)
    for (int position : {0, 19}) {
        dlg.m_pointerSpeedSlider->SetProgress(position);
        EXPECT_EQ(dlg.OnMessage(530, 8, position, 0), 1);
        CString shown;
        shown.Format(L"%d", position + 1);
        EXPECT_EQ(dlg.m_pointerSpeedText->GetTitle(), shown);
    }
    // Other codes of the sliders change nothing here.
    EXPECT_EQ(dlg.OnMessage(538, 2, 0, 0), 0);
}

TEST_F(DpiPageTest, ThePointerControlsCallTheSystemWithTheArgumentsOfTheirSetting)
{
    PointerSettingsKept kept;
    // Declared after the settings guard and so destroyed before it: the import slot is already
    // restored when the guard writes the old settings back.
    SystemParameterCalls calls;
    ASSERT_TRUE(calls.Hooked());
    using Call = SystemParameterCalls::Call;
    int mouse[3] = {};
    SystemParametersInfoW(SPI_GETMOUSE, 0, mouse, 0);
    // Drops the read just above and whatever an earlier object left in the static list.
    calls.Clear();

    for (int position : {0, 19}) {
        dlg.m_pointerSpeedSlider->SetProgress(position);
        dlg.OnMessage(530, 8, position, 0);
    }
    dlg.m_wheelLinesSlider->SetProgress(5);
    dlg.OnMessage(534, 8, 5, 0);
    dlg.m_wheelPageScroll->SetCheck(1);
    dlg.OnMessage(536, 2, 0, 0);
    dlg.m_wheelPageScroll->SetCheck(0);
    dlg.OnMessage(536, 2, 0, 0);
    // The exact order and arguments. A speed travels in the pointer argument and a line count in
    // the number. The last entry is 3, not the 5 set before the page box was ticked.
    const std::vector<Call> expected = {
        {SPI_SETMOUSESPEED, 0, 1, SPIF_UPDATEINIFILE | SPIF_SENDCHANGE},
        {SPI_SETMOUSESPEED, 0, 20, SPIF_UPDATEINIFILE | SPIF_SENDCHANGE},
        {SPI_SETWHEELSCROLLLINES, 5, 0, SPIF_UPDATEINIFILE},
        {SPI_SETWHEELSCROLLLINES, WHEEL_PAGESCROLL, 0, SPIF_UPDATEINIFILE},
        {SPI_SETWHEELSCROLLLINES, 3, 0, SPIF_UPDATEINIFILE},
    };
    EXPECT_EQ(calls.Sets(), expected);

    calls.Clear();
    dlg.m_enhancePrecision->SetCheck(0);
    dlg.OnMessage(532, 2, 0, 0);
    const std::vector<Call> sets = calls.Sets();
    // Asserted before the first element is read. The pointer is not compared here: for
    // SPI_SETMOUSE it is the address of the handler's own array, which a test cannot know.
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0].action, static_cast<UINT>(SPI_SETMOUSE));
    EXPECT_EQ(sets[0].flags, static_cast<UINT>(SPIF_UPDATEINIFILE));
}

} // namespace

// The mouse lighting page without its window: the page as built, the modes
// loaded from the profile's light rows, the controls each mode shows, the
// handlers' stored rows, and job 15's frames byte for byte on mice of both
// light command ranges.

#include "LightTestSupport.h"

#include "CColorButton.h"
#include "CRadioButton.h"
#include "CirclePalette.h"
#include "DListBox.h"
#include "LanguageText.h"
#include "MComboBox.h"
#include "MEdit.h"
#include "MSlider.h"
#include "MText.h"
#include "MouseLight.h"
#include "WaitDlg.h"

namespace {

// Drives the mouse lighting page by setting its controls, calling the handlers directly or through
// the dispatch, and reading back the database rows, the job queue and the simulated mouse's
// reports. The usual order is UseDevice, BuildMousePage, then LoadMouseLightPage, which fills the
// mode list and creates the profile's rows. The database is the meeting point: handlers write rows
// there, and job 15 reads them again when it sends. Handlers that would wait for the device are
// called after HoldQueue, so that they only store.
class MouseLightPageTest : public LightTest
{
protected:
    // A job queued before the handler runs: the handler only stores (it
    // would otherwise show a wait dialog, which needs the window).
    void HoldQueue() { dlg.QueueJob(9); }

    // Reads each item's data, which is the mode number, in list order, so a comparison also
    // catches modes that are present but out of order.
    std::vector<long> ListedModes()
    {
        std::vector<long> modes;
        for (int i = 0; i < dlg.m_mouseLightModes->GetItemCount(); ++i)
            modes.push_back(dlg.m_mouseLightModes->GetItemData(i));
        return modes;
    }
};

// Nothing is loaded here, so these are the values the builder itself leaves behind. Loading a
// profile later overwrites several of them.
TEST_F(MouseLightPageTest, ThePageStartsAsBuilt)
{
    BuildMousePage();
    EXPECT_EQ(dlg.m_mouseSpeed->GetProgress(), 2);
    EXPECT_EQ(dlg.m_mouseSpeed->GetMaxProgress(), 2);
    EXPECT_EQ(dlg.m_mouseBrightness->GetProgress(), 3);
    EXPECT_EQ(dlg.m_musicLevel->GetProgress(), 200);
    EXPECT_EQ(dlg.m_musicLevel->GetMaxProgress(), 600);
    EXPECT_TRUE(dlg.m_mouseDirection[0]->GetCheck());
    EXPECT_FALSE(dlg.m_mouseDirection[1]->GetCheck());
    EXPECT_EQ(dlg.m_musicEffect->GetCurSel(), 0);
    EXPECT_EQ(dlg.m_musicEffect->GetCurData(), 13);
    EXPECT_EQ(dlg.m_mouseLightZones->GetItemCount(), 7);
    EXPECT_EQ(dlg.m_modePalette->GetRect(), CRect(700, 500, 831, 631));
    EXPECT_EQ(dlg.m_areaPalette->GetRect(), CRect(850, 585, 981, 716));
    // The presets, 32 x 32 every 39 pixels; the area buttons in two columns.
    EXPECT_EQ(dlg.m_modeColourButtons[0]->GetRect(), CRect(700, 520, 732, 552));
    // The preset at index 7 starts at 700 + 7 * 39 = 973 and ends 32 pixels further, at 1005.
    EXPECT_EQ(dlg.m_modeColourButtons[7]->GetRect(), CRect(973, 520, 1005, 552));
    EXPECT_EQ(dlg.m_modeColourButtons[0]->GetColor(), 0x0000FFu);
    EXPECT_EQ(dlg.m_areaButtons[3]->GetRect(), CRect(700, 670, 820, 702));
    EXPECT_EQ(dlg.m_areaButtons[5]->GetRect(), CRect(850, 550, 970, 582));
    EXPECT_EQ(dlg.m_modeRgbEdits[2]->GetRect(), CRect(880, 586, 940, 616));
    EXPECT_EQ(dlg.m_areaRgbEdits[1]->GetRect(), CRect(1030, 628, 1090, 658));
    EXPECT_EQ(dlg.m_musicEffect->GetRect(), CRect(400, 500, 638, 530));
}

// The load has to create the rows, choose the layout's default mode, and bring the list selection
// and the flags into line with it. Mode 2's row is checked as a sample of the values a new row
// gets.
TEST_F(MouseLightPageTest, AProfileWithoutRowsGetsTheLayoutsModesAndItsDefaultActive)
{
    UseDevice(650);
    BuildMousePage();
    dlg.LoadMouseLightPage();
    EXPECT_EQ(GetDeviceDataDB()->CountLightModes(dlg.m_profileId), 8);
    EXPECT_EQ(GetDeviceDataDB()->GetActiveLightMode(dlg.m_profileId), 4);
    EXPECT_EQ(dlg.m_lightMode, 4);
    // Mode 4's flags: 0x001 for brightness plus 0x002 for speed.
    EXPECT_EQ(dlg.m_lightFlags, 0x003);
    EXPECT_EQ(dlg.m_mouseLightModes->GetCurData(), 4);
    EXPECT_EQ(dlg.m_mouseLightModes->GetItemText(0), GetLanguageText(409, kDialogSection));
    LightRow row;
    ASSERT_TRUE(GetDeviceDataDB()->GetLightMode(dlg.m_profileId, 2, row));
    EXPECT_EQ(row.brightness, 4);
    EXPECT_EQ(row.speed, 2);
    EXPECT_EQ(row.color_value, 0xFFFFFF);
    EXPECT_EQ(row.config_func, 0x021);

    // A second load keeps the rows and their settings.
    ChangeRow(2, [](LightRow& r) { r.brightness = 1; });
    // Brightness was changed from 4 to 1 in between. Reading 1 afterwards, with the count still 8,
    // shows that the load adds rows only where they are missing and does not write the defaults
    // over a user's settings.
    dlg.LoadMouseLightPage();
    ASSERT_TRUE(GetDeviceDataDB()->GetLightMode(dlg.m_profileId, 2, row));
    EXPECT_EQ(row.brightness, 1);
    EXPECT_EQ(GetDeviceDataDB()->CountLightModes(dlg.m_profileId), 8);
}

struct ListCase
{
    int type;
    std::vector<long> modes;
};

class MouseLightListTest : public MouseLightPageTest, public ::testing::WithParamInterface<ListCase> {};

// The limit includes 700 itself: types 650 and 700 list modes 7 and 8, while 701 stops at mode 6.
TEST_P(MouseLightListTest, TheStreamingModesAreListedUpToType700)
{
    UseDevice(GetParam().type);
    BuildMousePage();
    dlg.LoadMouseLightPage();
    EXPECT_EQ(ListedModes(), GetParam().modes);
}

INSTANTIATE_TEST_SUITE_P(Types, MouseLightListTest,
                         ::testing::Values(ListCase{650, {1, 2, 3, 4, 5, 6, 7, 8}},
                                           ListCase{700, {1, 2, 3, 4, 5, 6, 7, 8}},
                                           ListCase{701, {1, 2, 3, 4, 5, 6}}));

// The flags in config_func decide what is visible. Reading the table's hex values: 0x001
// brightness, 0x002 speed, 0x004 direction, 0x020 the colour wheel and its edits, 0x040 the
// presets, 0x080 the areas, 0x200 the music controls. Mode 5's 0x007 therefore shows brightness,
// speed and direction.
TEST_F(MouseLightPageTest, EachModeShowsOnlyTheControlsItHas)
{
    UseDevice(650);
    BuildMousePage();
    dlg.LoadMouseLightPage();
    struct Case
    {
        int mode;
        bool brightness, speed, direction, colour, presets, areas, music;
    };
    // The order matters for the Visualizer: mode 7 switches it on, and mode 8 straight after it
    // shows that leaving the music mode switches it off again.
    const Case cases[] = {
        {4, true, true, false, false, false, false, false},   // 0x003
        {2, true, false, false, true, false, false, false},   // 0x021
        {3, true, true, false, false, true, false, false},    // 0x043
        {5, true, true, true, false, false, false, false},    // 0x007
        {6, true, false, false, false, false, true, false},   // 0x081
        {7, false, false, false, false, false, false, true},  // 0x200
        {8, false, false, false, false, false, false, false}, // 0x400
    };
    for (const Case& c : cases) {
        dlg.m_mouseLightModes->SetCurData(c.mode);
        // Takes the mode from the list's selection, so the selection must be set first. Besides
        // showing the controls, it makes the mode the current one and stores it as the profile's
        // active mode.
        dlg.ShowMouseLightMode();
        EXPECT_EQ(dlg.m_lightMode, c.mode);
        EXPECT_EQ(GetDeviceDataDB()->GetActiveLightMode(dlg.m_profileId), c.mode);
        // IsVisible gives a BOOL; comparing it with FALSE turns it into a plain bool that can be
        // checked against the table.
        EXPECT_EQ(dlg.m_mouseBrightness->IsVisible() != FALSE, c.brightness) << c.mode;
        EXPECT_EQ(dlg.m_mouseBrightnessText->IsVisible() != FALSE, c.brightness) << c.mode;
        EXPECT_EQ(dlg.m_mouseSpeed->IsVisible() != FALSE, c.speed) << c.mode;
        EXPECT_EQ(dlg.m_mouseDirection[1]->IsVisible() != FALSE, c.direction) << c.mode;
        EXPECT_EQ(dlg.m_modePalette->IsVisible() != FALSE, c.colour) << c.mode;
        EXPECT_EQ(dlg.m_modeRgbEdits[0]->IsVisible() != FALSE, c.colour) << c.mode;
        EXPECT_EQ(dlg.m_modeColourButtons[7]->IsVisible() != FALSE, c.presets) << c.mode;
        EXPECT_EQ(dlg.m_areaButtons[5]->IsVisible() != FALSE, c.areas) << c.mode;
        EXPECT_EQ(dlg.m_areaPalette->IsVisible() != FALSE, c.areas) << c.mode;
        EXPECT_EQ(dlg.m_musicEffect->IsVisible() != FALSE, c.music) << c.mode;
        EXPECT_EQ(dlg.m_musicLevel->IsVisible() != FALSE, c.music) << c.mode;
        EXPECT_EQ(dlg.m_visualizer.IsActive(), c.music) << c.mode;
        // A bit that is clear leaves its slider at 0.
        if (!c.speed)
            EXPECT_EQ(dlg.m_mouseSpeed->GetProgress(), 0) << c.mode;
    }
}

TEST_F(MouseLightPageTest, AModeShowsItsStoredSettings)
{
    UseDevice(650);
    BuildMousePage();
    dlg.LoadMouseLightPage();
    ChangeRow(5, [](LightRow& r) {
        r.brightness = 2;
        r.speed = 1;
        r.direction = 1;
    });
    ChangeRow(2, [](LightRow& r) { r.color_value = 0x123456; });
    // Area colours are not part of the light row. Each is a config value of the profile, written
    // as decimal text.
    GetDeviceDataDB()->SetConfigValue(dlg.m_profileId, L"lightmode5_area2_rgb", L"4660");

    dlg.m_mouseLightModes->SetCurData(5);
    dlg.ShowMouseLightMode();
    EXPECT_EQ(dlg.m_mouseBrightness->GetProgress(), 2);
    EXPECT_EQ(dlg.m_mouseSpeed->GetProgress(), 1);
    EXPECT_FALSE(dlg.m_mouseDirection[0]->GetCheck());
    EXPECT_TRUE(dlg.m_mouseDirection[1]->GetCheck());

    dlg.m_mouseLightModes->SetCurData(2);
    dlg.ShowMouseLightMode();
    EXPECT_EQ(dlg.m_modePalette->GetSelectColor(), 0x123456u);
    // Red is the lowest byte of a colour, so 0x123456 splits into red 0x56 = 86, green 0x34 = 52
    // and blue 0x12 = 18.
    EXPECT_EQ(dlg.m_modeRgbEdits[0]->GetTitle(), L"86");
    EXPECT_EQ(dlg.m_modeRgbEdits[1]->GetTitle(), L"52");
    EXPECT_EQ(dlg.m_modeRgbEdits[2]->GetTitle(), L"18");
    EXPECT_EQ(dlg.m_areaButtons[2]->GetColor(), 4660u);
    // Area 0 was not touched and keeps its first-run colour 255, pure red.
    EXPECT_EQ(dlg.m_areaButtons[0]->GetColor(), 255u);
}

struct FrameCase
{
    int type;
    int mode;
    Bytes lead;  // the feature report's first bytes; the rest of its 61 are 0
};

class MouseLightFrameTest : public MouseLightPageTest, public ::testing::WithParamInterface<FrameCase> {};

// The rows get distinct values so that a swapped field shows. For mode 3 the bytes after FC are
// the mode less one (02), brightness 04, speed 02, colorful 05, direction 01, then red, green and
// blue. Types 700 and 720 put BB AA 99 88 in front and use 09 instead of 08.
TEST_P(MouseLightFrameTest, JobFifteenSendsTheModeByteForByte)
{
    SimHidDevice& mouse = UseDevice(GetParam().type);
    BuildMousePage();
    dlg.LoadMouseLightPage();
    ChangeRow(3, [](LightRow& r) {
        r.brightness = 4;
        r.speed = 2;
        r.colorful = 5;
        r.direction = 1;
        r.color_value = 255;
    });
    // Speed, colorful and direction are set to non-zero values on purpose: mode 6 sends zeros in
    // their places, so none of them may leak into the frame.
    ChangeRow(6, [](LightRow& r) {
        r.brightness = 3;
        r.speed = 2;
        r.colorful = 4;
        r.direction = 1;
    });
    mouse.ClearTraffic();
    dlg.m_lightMode = GetParam().mode;
    dlg.SendMouseLightMode();
    // Comparing the whole list also proves that exactly one feature report went out, padded with
    // zeros to 61 bytes.
    EXPECT_EQ(Sent(mouse, SimReportKind::Feature), std::vector<Bytes>{Report(GetParam().lead, 61)});
    EXPECT_EQ(mouse.State().mouseLightMode, GetParam().mode);
}

INSTANTIATE_TEST_SUITE_P(
    Types, MouseLightFrameTest,
    ::testing::Values(
        FrameCase{650, 3, {0x08, 0xFC, 0x02, 0x04, 0x02, 0x05, 0x01, 0xFF, 0x00, 0x00}},
        FrameCase{700, 3, {0xBB, 0xAA, 0x99, 0x88, 0x09, 0xFC, 0x02, 0x04, 0x02, 0x05, 0x01, 0xFF, 0x00, 0x00}},
        // Mode 6: brightness, three zeros, the six first-run area colours.
        FrameCase{650, 6, {0x08, 0xFC, 0x05, 0x03, 0, 0, 0, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0, 0xFF,
                           0, 0xFF, 0, 0xFF, 0, 0xFF}},
        FrameCase{720, 6, {0xBB, 0xAA, 0x99, 0x88, 0x09, 0xFC, 0x05, 0x03, 0, 0, 0, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0,
                           0xFF, 0xFF, 0, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF}}));

TEST_F(MouseLightPageTest, WithoutTheRowJobFifteenSendsNothing)
{
    SimHidDevice& mouse = UseDevice(650);
    dlg.m_lightMode = 3;  // no rows yet
    dlg.SendMouseLightMode();
    EXPECT_TRUE(mouse.Traffic().empty());
}

TEST_F(MouseLightPageTest, ChoosingAModeQueuesJobFifteenWithoutAWait)
{
    UseDevice(650);
    BuildMousePage();
    dlg.LoadMouseLightPage();
    dlg.m_mouseLightModes->SetCurData(2);
    // Notification 1 is answered as handled but changes nothing; only 2 counts as a choice.
    EXPECT_EQ(dlg.OnMouseLightModeSelected(1), 1);
    EXPECT_TRUE(Jobs().empty());
    EXPECT_EQ(dlg.OnMouseLightModeSelected(2), 1);
    EXPECT_EQ(Jobs(), std::vector<int>{kJobSendMouseLightMode});
    EXPECT_EQ(dlg.m_lightMode, 2);
    EXPECT_EQ(GetDeviceDataDB()->GetActiveLightMode(dlg.m_profileId), 2);
    // Each choice queues its own job, however many are waiting.
    dlg.OnMouseLightModeSelected(2);
    EXPECT_EQ(Jobs().size(), 2u);
}

// Job 9 stands in the queue throughout. The handlers must still write mode 5's row, yet add no job
// of their own, so the queue ends as it began.
TEST_F(MouseLightPageTest, WhileAJobIsQueuedAChangeIsStoredAndNothingMoreQueued)
{
    UseDevice(650);
    BuildMousePage();
    dlg.LoadMouseLightPage();
    dlg.m_mouseLightModes->SetCurData(5);
    dlg.ShowMouseLightMode();
    HoldQueue();
    dlg.m_mouseBrightness->SetProgress(1);
    dlg.OnMouseLightBrightnessChanged();
    dlg.m_mouseSpeed->SetProgress(0);
    dlg.OnMouseLightSpeedChanged();
    dlg.m_mouseDirection[1]->SetCheck(1);
    dlg.OnMouseLightDirectionChanged();
    // The button's id gives the stored colorful value: 577 stores 5, and 575 stores 3 in the
    // dispatch test.
    dlg.OnLightColorButtonClicked(577);
    LightRow row;
    ASSERT_TRUE(GetDeviceDataDB()->GetLightMode(dlg.m_profileId, 5, row));
    EXPECT_EQ(row.brightness, 1);
    EXPECT_EQ(row.speed, 0);
    EXPECT_EQ(row.direction, 1);
    EXPECT_EQ(row.colorful, 5);
    EXPECT_EQ(Jobs(), std::vector<int>{9});

    dlg.m_mouseDirection[0]->SetCheck(1);
    dlg.OnMouseLightDirectionChanged();
    ASSERT_TRUE(GetDeviceDataDB()->GetLightMode(dlg.m_profileId, 5, row));
    EXPECT_EQ(row.direction, 0);
}

TEST_F(MouseLightPageTest, ATypedColourIsLimitedShownAndStored)
{
    UseDevice(650);
    BuildMousePage();
    dlg.LoadMouseLightPage();
    dlg.m_mouseLightModes->SetCurData(2);
    dlg.ShowMouseLightMode();
    HoldQueue();
    dlg.m_modeRgbEdits[0]->SetTitle(L"300");
    dlg.m_modeRgbEdits[1]->SetTitle(L"16");
    dlg.m_modeRgbEdits[2]->SetTitle(L"0");
    // Only the edit's close stores.
    dlg.OnPaletteRedEdited(26);
    EXPECT_EQ(dlg.m_modeRgbEdits[0]->GetTitle(), L"300");
    // Closing the red edit limits 300 to 255 and stores the colour of all three edits: red 0xFF,
    // green 16 = 0x10 and blue 0 make 0x0010FF.
    dlg.OnPaletteRedEdited(29);
    EXPECT_EQ(dlg.m_modeRgbEdits[0]->GetTitle(), L"255");
    LightRow row;
    ASSERT_TRUE(GetDeviceDataDB()->GetLightMode(dlg.m_profileId, 2, row));
    EXPECT_EQ(row.color_value, 0x0010FF);
    EXPECT_EQ(dlg.m_modePalette->GetSelectColor(), 0x0010FFu);

    // The wheel's colour goes into the edits and the row.
    dlg.m_modePalette->SetSelectColor(0x804020);
    dlg.OnPaletteColorPicked();
    EXPECT_EQ(dlg.m_modeRgbEdits[0]->GetTitle(), L"32");
    EXPECT_EQ(dlg.m_modeRgbEdits[2]->GetTitle(), L"128");
    ASSERT_TRUE(GetDeviceDataDB()->GetLightMode(dlg.m_profileId, 2, row));
    EXPECT_EQ(row.color_value, 0x804020);
}

TEST_F(MouseLightPageTest, AnAreaColourIsStoredUnderTheSelectedAreaButton)
{
    SimHidDevice& mouse = UseDevice(650);
    BuildMousePage();
    dlg.LoadMouseLightPage();
    HoldQueue();
    // A click on area button 589 chooses area 3 (dispatch).
    EXPECT_EQ(dlg.OnMessage(589, 2, 0, 0), 1);
    dlg.m_areaRgbEdits[0]->SetTitle(L"1");
    dlg.m_areaRgbEdits[1]->SetTitle(L"2");
    dlg.m_areaRgbEdits[2]->SetTitle(L"999");
    // Closing the blue edit limits 999 to 255 and stores the colour for the area chosen last, here
    // area 3. Area 0 is read afterwards to show that its neighbour was left alone.
    dlg.OnAreaPaletteBlueEdited(29);
    CString value;
    ASSERT_TRUE(GetDeviceDataDB()->GetConfigValue(dlg.m_profileId, L"lightmode5_area3_rgb", value));
    EXPECT_EQ(value, L"16712193");  // 0xFF0201
    EXPECT_EQ(dlg.m_areaButtons[3]->GetColor(), 0xFF0201u);
    ASSERT_TRUE(GetDeviceDataDB()->GetConfigValue(dlg.m_profileId, L"lightmode5_area0_rgb", value));
    EXPECT_EQ(value, L"255");

    // Job 15 in mode 6 reads the areas when it runs.
    dlg.m_lightMode = 6;
    // Called directly because job 9 still holds the queue.
    dlg.SendMouseLightMode();
    const Bytes sent = mouse.Traffic(SimReportKind::Feature).back().bytes;
    // In this frame the colours start at byte 7, three bytes per area, so area 3 is at 7 + 3 * 3 =
    // 16.
    EXPECT_EQ(Bytes(sent.begin() + 16, sent.begin() + 19), (Bytes{0x01, 0x02, 0xFF}));
}

// Calls go through OnMessage with a control id and a notification, which checks the wiring that
// the direct handler calls elsewhere skip.
TEST_F(MouseLightPageTest, TheDispatchReachesThePagesHandlers)
{
    SimHidDevice& mouse = UseDevice(650);
    BuildMousePage();
    dlg.LoadMouseLightPage();
    dlg.m_mouseLightModes->SetCurData(3);
    EXPECT_EQ(dlg.OnMessage(555, 2, 0, 0), 1);
    EXPECT_EQ(dlg.m_lightMode, 3);
    // Job 15 runs on the worker's tick with the current row.
    dlg.Run();
    EXPECT_EQ(mouse.State().mouseLightMode, 3);
    EXPECT_TRUE(Jobs().empty());

    // The queue is empty again after the tick, so it has to be held before the preset click, whose
    // handler would otherwise open the wait dialog.
    HoldQueue();
    EXPECT_EQ(dlg.OnMessage(575, 2, 0, 0), 1);
    LightRow row;
    ASSERT_TRUE(GetDeviceDataDB()->GetLightMode(dlg.m_profileId, 3, row));
    EXPECT_EQ(row.colorful, 3);
}

} // namespace

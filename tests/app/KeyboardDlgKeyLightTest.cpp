// The keyboard lighting handlers and jobs 7 and 8 without the window: the
// page's controls are made by the test under their ids (the program builds
// none), the frames are checked byte for byte on keyboards of both light
// command ranges, and the stored per-key rows are read back.

#include "LightTestSupport.h"

#include "CRadioButton.h"
#include "DListBox.h"
#include "KeyboardCtrl.h"
#include "MComboBox.h"
#include "MSlider.h"
#include "MTabLayout.h"

namespace {

class KeyLightTest : public LightTest
{
protected:
    // The page's controls under the ids the handlers look for.
    void MakePage()
    {
        dlg.m_keyLightLayout =
            static_cast<MTabLayout*>(dlg.CreateControl(L"MTabLayout", 50, CRect(), nullptr, TRUE, TRUE));
        MTabLayout* page = dlg.m_keyLightLayout;
        list = static_cast<DListBox*>(page->CreateControl(L"DListBox", 68, CRect(), nullptr, TRUE, TRUE));
        picture = static_cast<KeyboardCtrl*>(page->CreateControl(L"KeyboardCtrl", 69, CRect(), nullptr, TRUE, TRUE));
        // Three keys are enough for the paint tests, which refer to them by position too: 0 for
        // 0x29, 1 for 0x3A and 2 for 0x3B.
        for (DWORD key : {0x29u, 0x3Au, 0x3Bu})
            picture->AddKeyItem(L"k", L"k", key, CRect(0, 0, 10, 10), L"");
        brightness = static_cast<MSlider*>(page->CreateControl(L"MSlider", 72, CRect(), nullptr, TRUE, TRUE));
        brightness->SetMaxProgress(4);
        speed = static_cast<MSlider*>(page->CreateControl(L"MSlider", 74, CRect(), nullptr, TRUE, TRUE));
        speed->SetMaxProgress(4);
        left = static_cast<CRadioButton*>(page->CreateControl(L"CRadioButton", 76, CRect(), nullptr, TRUE, TRUE));
        right = static_cast<CRadioButton*>(page->CreateControl(L"CRadioButton", 77, CRect(), nullptr, TRUE, TRUE));
        layers = static_cast<MComboBox*>(page->CreateControl(L"MComboBox", 78, CRect(), nullptr, TRUE, TRUE));
        for (int i = 0; i < 4; ++i)
            layers->AddItem(L"layer", i, nullptr, Gdiplus::Color(0xFFFFFFFF));
        layers->SetCurSel(0);
        editButton = page->CreateControl(L"CTextButton", 79, CRect(), nullptr, TRUE, TRUE);
    }

    // Reads the stored colours of one layer. The id is 128 plus the layer, so layer 2 is 130.
    // GetKeyLights hands out rows the caller has to free, so they are copied by value first and
    // the result outlives DeleteRows.
    std::vector<KeyLightRow> Layer(int lightId)
    {
        std::vector<KeyLightRow*> rows;
        GetDeviceDataDB()->GetKeyLights(lightId, rows);
        std::vector<KeyLightRow> copy;
        for (const KeyLightRow* row : rows)
            copy.push_back(*row);
        DeleteRows(rows);
        return copy;
    }

    DListBox* list = nullptr;
    KeyboardCtrl* picture = nullptr;
    MSlider* brightness = nullptr;
    MSlider* speed = nullptr;
    CRadioButton* left = nullptr;
    CRadioButton* right = nullptr;
    MComboBox* layers = nullptr;
    MControl* editButton = nullptr;
};

// A per-key frame: tag 0x00 opens the editing and 0xFE closes it, both with the layer in the last
// byte given here; other tags are key values, with lit 1 or 0 and layer 0.
Bytes KeyFrame(unsigned char tag, unsigned char lit, unsigned char layer)
{
    return Report({0x07, 0x12, 0x34, 0x56, 0x78, tag, lit, layer}, 61);
}

TEST_F(KeyLightTest, AProfileWithoutRowsGetsTheLayoutsModesOnce)
{
    UseDevice(150);
    MakePage();
    // The profile starts without rows, so this call copies in the layout's six modes and makes
    // mode 3 current.
    dlg.LoadLightModes();
    EXPECT_EQ(GetDeviceDataDB()->CountLightModes(dlg.m_profileId), 6);
    EXPECT_EQ(dlg.m_lightMode, 3);
    EXPECT_EQ(list->GetCurData(), 3);
    EXPECT_EQ(list->GetItemCount(), 6);
    EXPECT_EQ(dlg.m_lightFlags, 0x007);
    EXPECT_TRUE(left->IsVisible());
    EXPECT_TRUE(left->GetCheck());
    EXPECT_EQ(picture->GetKeyboardCtrlMode(), 102);
    // A profile with rows keeps them.
    dlg.LoadLightModes();
    EXPECT_EQ(GetDeviceDataDB()->CountLightModes(dlg.m_profileId), 6);
}

TEST_F(KeyLightTest, FromType200ThePerKeyAndMusicModesAreNotListed)
{
    UseDevice(300);
    MakePage();
    dlg.LoadLightModes();
    std::vector<long> modes;
    for (int i = 0; i < list->GetItemCount(); ++i)
        modes.push_back(list->GetItemData(i));
    EXPECT_EQ(modes, (std::vector<long>{1, 2, 3, 10}));
}

struct ModeFrameCase
{
    int type;
    int mode;
    SimReportKind kind;
    Bytes frame;
};

// KeyLightTest is already a gtest fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class KeyLightModeFrameTest : public KeyLightTest, public ::testing::WithParamInterface<ModeFrameCase> {};

TEST_P(KeyLightModeFrameTest, JobSevenSendsTheModeByteForByte)
{
    SimHidDevice& keyboard = UseDevice(GetParam().type);
    MakePage();
    dlg.LoadLightModes();
    for (int mode : {1, 8})
        ChangeRow(mode, [](LightRow& r) {
            r.brightness = 3;
            r.speed = 2;
            r.direction = 1;
        });
    // Layer 2 is selected in each case, so a 0 in the layer byte comes from the mode and not from
    // the selection.
    layers->SetCurSel(2);
    dlg.m_lightMode = GetParam().mode;
    dlg.SendLightMode();
    EXPECT_EQ(Sent(keyboard, GetParam().kind), std::vector<Bytes>{GetParam().frame});
    // The simulated keyboard reads the mode back out of the frame: 0 on the wire is mode 1 again,
    // 7 is mode 8.
    EXPECT_EQ(keyboard.State().keyboardLightMode, GetParam().mode);
}

// On type 150 mode 8 gives 07 FF FF, then 07 for 8 - 1, brightness 3, speed 2, layer 2 and
// direction 1. Type 300 gets its values in a 65-byte output report instead, with the direction in
// byte 12, counted from 0.
INSTANTIATE_TEST_SUITE_P(
    Types, KeyLightModeFrameTest,
    ::testing::Values(
        // Mode 1 goes out as 0; the layer byte only in a per-key mode.
        ModeFrameCase{150, 1, SimReportKind::Feature, Report({0x07, 0xFF, 0xFF, 0x00, 0x03, 0x02, 0x00, 0x01}, 61)},
        ModeFrameCase{150, 8, SimReportKind::Feature, Report({0x07, 0xFF, 0xFF, 0x07, 0x03, 0x02, 0x02, 0x01}, 61)},
        ModeFrameCase{300, 1, SimReportKind::Output,
                      Report({0x00, 0xBB, 0xAA, 0x99, 0x88, 0xAA, 0x00, 0x03, 0x02, 0, 0, 0, 0x01}, 65)}));

TEST_F(KeyLightTest, AChangeIsStoredAndQueuedOnlyWhenNoJobIsQueued)
{
    SimHidDevice& keyboard = UseDevice(150);
    MakePage();
    dlg.LoadLightModes();
    // A job already waiting: each handler below still writes its value to the row but adds no job
    // of its own and sends nothing itself.
    dlg.QueueJob(9);
    brightness->SetProgress(1);
    dlg.OnLightBrightnessChanged();
    speed->SetProgress(3);
    dlg.OnLightSpeedChanged();
    right->SetCheck(1);
    dlg.OnLightDirectionChanged();
    LightRow row;
    ASSERT_TRUE(GetDeviceDataDB()->GetLightMode(dlg.m_profileId, 3, row));
    EXPECT_EQ(row.brightness, 1);
    EXPECT_EQ(row.speed, 3);
    EXPECT_EQ(row.direction, 1);
    EXPECT_EQ(Jobs(), std::vector<int>{9});
    EXPECT_TRUE(keyboard.Traffic().empty());
}

TEST_F(KeyLightTest, PerKeyEditingErasesTheLayerStoresEachPaintAndFramesItsEnds)
{
    SimHidDevice& keyboard = UseDevice(150);
    MakePage();
    dlg.LoadLightModes();
    list->SetCurData(8);
    dlg.ApplyLightMode();
    ASSERT_EQ(dlg.m_lightFlags, 0x101);
    EXPECT_EQ(picture->GetKeyboardCtrlMode(), 103);
    EXPECT_FALSE(picture->IsEnabled());
    layers->SetCurSel(2);
    GetDeviceDataDB()->InsertKeyLights({KeyLightRow{0, 1, 130, 0x29, 0xFF}});

    dlg.OnToggleKeyColorEdit();
    EXPECT_TRUE(dlg.m_keyColorEdit);
    EXPECT_TRUE(Layer(130).empty());
    EXPECT_TRUE(picture->IsEnabled());
    EXPECT_FALSE(list->IsEnabled());
    EXPECT_FALSE(layers->IsEnabled());

    picture->SetKeyColor(0x3A, 0x00FF00);
    // The handler gets the key's position and value but no colour; it reads that from the picture,
    // which is why the colour is set first.
    dlg.OnKeyColorNotify(2, 1, 0x3A);
    // A key painted black is stored with colour 0 and sent unlit.
    dlg.OnKeyColorNotify(2, 0, 0x29);
    // Key value 0 stores the picture's colours and sends nothing.
    dlg.OnKeyColorNotify(2, -1, 0);
    const std::vector<KeyLightRow> stored = Layer(130);
    // Two keys were painted, yet there are three rows: the last call also stored 0x3B, and wrote
    // 0x29 and 0x3A without duplicating them.
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[1].key_code, 0x3A);
    EXPECT_EQ(stored[1].key_rgb, 0x00FF00);
    EXPECT_EQ(stored[0].key_rgb, 0);
    EXPECT_TRUE(Layer(128).empty());

    dlg.OnToggleKeyColorEdit();
    EXPECT_FALSE(dlg.m_keyColorEdit);
    EXPECT_FALSE(picture->IsEnabled());
    // Four frames for five calls: opening, two paints and closing; the call with key value 0 adds
    // none.
    EXPECT_EQ(Sent(keyboard, SimReportKind::Feature),
              (std::vector<Bytes>{KeyFrame(0x00, 0, 2), KeyFrame(0x3A, 1, 0), KeyFrame(0x29, 0, 0),
                                  KeyFrame(0xFE, 0, 2)}));
}

TEST_F(KeyLightTest, FromType200ThePerKeyFramesAreTheSameFeatureReports)
{
    SimHidDevice& keyboard = UseDevice(300);
    MakePage();
    dlg.LoadLightModes();
    // Set by hand, as the list for this type offers no per-key mode to choose.
    dlg.m_lightFlags = 0x101;
    layers->SetCurSel(1);
    dlg.OnToggleKeyColorEdit();
    picture->SetKeyColor(0x3B, 0xFFFFFF);
    dlg.OnKeyColorNotify(2, 2, 0x3B);
    dlg.EndKeyColorEdit();
    EXPECT_EQ(Sent(keyboard, SimReportKind::Feature),
              (std::vector<Bytes>{KeyFrame(0x00, 0, 1), KeyFrame(0x3B, 1, 0), KeyFrame(0xFE, 0, 1)}));
    EXPECT_TRUE(keyboard.Traffic(SimReportKind::Output).empty());
}

TEST_F(KeyLightTest, LeavingTheLightingPageEndsEditing)
{
    SimHidDevice& keyboard = UseDevice(150);
    MakePage();
    dlg.LoadLightModes();
    list->SetCurData(8);
    dlg.ApplyLightMode();
    layers->SetCurSel(1);
    dlg.OnToggleKeyColorEdit();
    // Drops the opening frame, so the traffic checked at the end is what EndKeyColorEdit sent.
    keyboard.ClearTraffic();
    dlg.EndKeyColorEdit();
    EXPECT_FALSE(dlg.m_keyColorEdit);
    // Here the picture is enabled afterwards, whereas ending through the toggle leaves it
    // disabled.
    EXPECT_TRUE(picture->IsEnabled());
    EXPECT_TRUE(layers->IsEnabled());
    // Once only.
    dlg.EndKeyColorEdit();
    EXPECT_EQ(Sent(keyboard, SimReportKind::Feature), std::vector<Bytes>{KeyFrame(0xFE, 0, 1)});
}

TEST_F(KeyLightTest, ALayerChangeSendsTheLayerFrameAndShowsItsColours)
{
    SimHidDevice& keyboard = UseDevice(150);
    MakePage();
    dlg.LoadLightModes();
    list->SetCurData(8);
    dlg.ApplyLightMode();
    // The row is changed behind the page's back, so the 2 and 1 in the frame show that brightness
    // and speed are read from the stored row.
    ChangeRow(8, [](LightRow& r) {
        r.brightness = 2;
        r.speed = 1;
    });
    GetDeviceDataDB()->InsertKeyLights({KeyLightRow{0, 1, 131, 0x3B, 0x0000FF}});
    layers->SetCurSel(3);
    dlg.OnColorLayerChanged();
    // The layer, 3, goes in byte 7 here with byte 6 zero; in job 7's frame for mode 8 the layer is
    // byte 6 and the direction byte 7.
    EXPECT_EQ(Sent(keyboard, SimReportKind::Feature),
              std::vector<Bytes>{Report({0x07, 0xFF, 0xFF, 0x07, 0x02, 0x01, 0x00, 0x03}, 61)});
    EXPECT_EQ(picture->GetKeyColor(0x3B), 0x0000FFu);
    EXPECT_EQ(picture->GetKeyColor(0x29), 0u);
}

TEST_F(KeyLightTest, FromType200ALayerChangeSendsNothing)
{
    SimHidDevice& keyboard = UseDevice(300);
    MakePage();
    dlg.LoadLightModes();
    dlg.m_lightMode = 8;
    dlg.OnColorLayerChanged();
    EXPECT_TRUE(keyboard.Traffic().empty());
}

TEST_F(KeyLightTest, JobEightSendsLayerZerosKeys)
{
    SimHidDevice& keyboard = UseDevice(150);
    // The row under 129 belongs to layer 1 and must not be sent; the row with colour 0 is sent,
    // but as unlit.
    GetDeviceDataDB()->InsertKeyLights(
        {KeyLightRow{0, 1, 128, 0x29, 0xFF}, KeyLightRow{0, 1, 128, 0x3A, 0}, KeyLightRow{0, 1, 129, 0x3B, 0xFF}});
    dlg.SendKeyLightTable();
    EXPECT_EQ(Sent(keyboard, SimReportKind::Feature),
              (std::vector<Bytes>{KeyFrame(0x00, 0, 0), KeyFrame(0x29, 1, 0), KeyFrame(0x3A, 0, 0),
                                  KeyFrame(0xFE, 0, 0)}));
    EXPECT_EQ(keyboard.State().keyLights, (std::map<int, bool>{{0x29, true}, {0x3A, false}}));
}

TEST_F(KeyLightTest, AMissingRowMakesEveryHandlerDoNothing)
{
    SimHidDevice& keyboard = UseDevice(150);
    MakePage();
    dlg.m_lightMode = 3;  // the profile has no rows
    dlg.OnLightBrightnessChanged();
    dlg.OnColorLayerChanged();
    // Called directly rather than through the queue, so the empty traffic shows that the missing
    // row stopped it and not a job that was left unrun.
    dlg.SendLightMode();
    EXPECT_TRUE(Jobs().empty());
    EXPECT_TRUE(keyboard.Traffic().empty());
}

} // namespace

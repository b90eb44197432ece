// Music light streaming and the music settings without the window: the
// frame's zone colours taken from the Visualizer's image at the sample grid,
// a tone on the grid's column lighting the zones, the music row of the
// current profile loaded and changed, and when the worker's idle tick
// streams at all.

#include "LightTestSupport.h"

#include "MComboBox.h"
#include "MSlider.h"
#include "MouseLight.h"
#include "SimAudio.h"
#include "VisualizerTestSupport.h"

namespace {

class LightStreamTest : public LightTest
{
protected:
    // Before the window: its Visualizer lets go of the source when the
    // window goes, after the test.
    LightStreamTest() { SimAudio::Instance().Reset(); }

    std::array<unsigned int, 7> Streamed(const SimHidDevice& device) { return device.State().streamColours; }
};

TEST_F(LightStreamTest, TheMusicFrameTakesItsZonesFromTheGridsPixels)
{
    SimHidDevice& mouse = UseDevice(650);
    BuildMousePage();
    // No music: the frame is the background, a gradient whose rows 27, 37,
    // 47 and 57 take colours 3, 2, 1 and 0 of effect 13, scaled by 255/256.
    dlg.m_visualizer.Initialize();
    dlg.m_visualizer.SetBackgroundMode(13);
    dlg.m_visualizer.SetBackgroundBrightness(100);
    dlg.m_visualizer.RenderFrame();
    dlg.InitMusicSamplePoints();
    dlg.SendMusicLightFrame();

    EXPECT_TRUE(dlg.m_visualizer.IsActive());
    const std::array<unsigned int, 7> expected = {0xFEFE00, 0x00FE00, 0x00FE00, 0x00FEFE, 0x00FEFE, 0x0000FE, 0x0000FE};
    EXPECT_EQ(Streamed(mouse), expected);
    for (int zone = 0; zone < 7; ++zone)
        EXPECT_EQ(dlg.m_mouseLightZones->GetLightColor(zone), expected[zone]) << zone;
    // Byte for byte: 08 FC 0B, then red, green, blue of each zone.
    const Bytes sent = mouse.Traffic(SimReportKind::Feature).back().bytes;
    EXPECT_EQ(sent, Report({0x08, 0xFC, 0x0B, 0x00, 0xFE, 0xFE, 0x00, 0xFE, 0x00, 0x00, 0xFE, 0x00, 0xFE, 0xFE,
                            0x00, 0xFE, 0xFE, 0x00, 0xFE, 0x00, 0x00, 0xFE, 0x00, 0x00},
                           61));
}

TEST_F(LightStreamTest, ALoudToneOnTheGridsColumnLightsItsZonesInTheBarColour)
{
    SimHidDevice& mouse = UseDevice(650);
    // Bin 21 covers columns 84 to 87: column 85 is the grid's mapped column.
    SimAudio::Instance().SetDefaultEndpoint(SimAudio::Instance().AddEndpoint(SineOnBin(21, 0.5)));
    dlg.m_visualizer.Initialize();
    dlg.m_visualizer.SetBarMode(2);  // solid red
    dlg.m_visualizer.SetBackgroundMode(0);
    for (int i = 0; i < 3; ++i)
        dlg.m_visualizer.RenderFrame();
    dlg.InitMusicSamplePoints();
    dlg.SendMusicLightFrame();
    ASSERT_GT(dlg.m_visualizer.PublishedLevels()[85], 0.6f);
    // Red 0x0000FF scaled by 255/256 on every zone: the bar reaches row 27.
    for (unsigned int colour : Streamed(mouse))
        EXPECT_EQ(colour, 0x0000FEu);
    const Bytes sent = mouse.Traffic(SimReportKind::Feature).back().bytes;
    EXPECT_EQ(Bytes(sent.begin() + 3, sent.begin() + 6), (Bytes{0xFE, 0x00, 0x00}));
}

TEST_F(LightStreamTest, SilenceStreamsTheBlackBackground)
{
    SimHidDevice& mouse = UseDevice(650);
    SimAudio::Instance().SetDefaultEndpoint(SimAudio::Instance().AddEndpoint(Playing(SimAudioSignal::Silence())));
    dlg.m_visualizer.Initialize();
    dlg.m_visualizer.SetBarMode(1);
    dlg.m_visualizer.SetBackgroundBrightness(0);
    dlg.m_visualizer.RenderFrame();
    dlg.InitMusicSamplePoints();
    dlg.SendMusicLightFrame();
    EXPECT_EQ(Streamed(mouse), (std::array<unsigned int, 7>{}));
    EXPECT_EQ(mouse.State().lightStreamFrames, 1);
}

TEST_F(LightStreamTest, ANewProfileGetsAMusicRowShownOnTheControls)
{
    UseDevice(650);
    BuildMousePage();
    dlg.LoadMusicLayer();
    MusicLayerRow row;
    ASSERT_TRUE(GetDeviceDataDB()->GetMusicLayerOfProfile(dlg.m_profileId, row));
    EXPECT_EQ(row.name, L"Music");
    EXPECT_EQ(row.foremode, 13);
    EXPECT_EQ(row.fore_amplitude, 300);
    EXPECT_EQ(dlg.m_musicLevel->GetProgress(), 60);
    EXPECT_EQ(dlg.m_musicEffect->GetCurData(), 13);
    EXPECT_FALSE(dlg.m_visualizer.IsActive());
    // Loaded again: still one row.
    dlg.LoadMusicLayer();
    EXPECT_EQ(GetDeviceDataDB()->CountMusicLayers(dlg.m_profileId), 1);
}

TEST_F(LightStreamTest, TheMusicHandlersChangeTheCurrentProfilesRowOnly)
{
    UseDevice(650);
    BuildMousePage();
    // Profile 1's row first, then profile 2's: profile 2's row id is 2.
    dlg.LoadMusicLayer();
    dlg.m_profileId = 2;
    dlg.LoadMusicLayer();
    dlg.m_musicLevel->SetProgress(100);
    dlg.OnMusicLevelChanged();
    dlg.m_musicEffect->SetCurSel(2);
    dlg.OnMusicEffectChanged();
    EXPECT_TRUE(dlg.m_visualizer.IsActive());

    MusicLayerRow mine, other;
    ASSERT_TRUE(GetDeviceDataDB()->GetMusicLayerOfProfile(2, mine));
    ASSERT_TRUE(GetDeviceDataDB()->GetMusicLayerOfProfile(1, other));
    EXPECT_EQ(mine.fore_amplitude, 500);
    EXPECT_EQ(mine.foremode, 19);
    EXPECT_EQ(other.fore_amplitude, 300);
    EXPECT_EQ(other.foremode, 13);

    // Each profile shows its own settings.
    dlg.m_profileId = 1;
    dlg.LoadMusicLayer();
    EXPECT_EQ(dlg.m_musicLevel->GetProgress(), 60);
    dlg.m_profileId = 2;
    dlg.LoadMusicLayer();
    EXPECT_EQ(dlg.m_musicLevel->GetProgress(), 100);
    EXPECT_EQ(dlg.m_musicEffect->GetCurData(), 19);
}

TEST_F(LightStreamTest, TheIdleTickStreamsOnlyOnTheLightingPageOfAStreamingMouse)
{
    SimHidDevice& mouse = UseDevice(650);
    dlg.m_lightFlags = 0x200;
    dlg.m_pageId = 9;
    // Without a shown window nothing streams; so neither on another page.
    dlg.Run();
    EXPECT_EQ(mouse.State().lightStreamFrames, 0);
    EXPECT_FALSE(dlg.m_visualizer.IsActive());
}

} // namespace

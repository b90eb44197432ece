// Music and screen-colour light streaming: while the mouse lighting page
// shows a streaming mode, the worker's idle ticks send the mouse seven zone
// colours read from seven screen points or from the Visualizer's image. The
// music settings (effect and sensitivity) live in the current profile's music
// row and are handed to the Visualizer.

#include "KeyboardDlg.h"

#include "DeviceDataDB.h"
#include "HidDeviceManager.h"
#include "MComboBox.h"
#include "MSlider.h"
#include "MouseLight.h"

namespace {

constexpr int kMouseLightPage = 9;
// Only the first mouse family streams.
constexpr int kFirstStreamingType = KeyboardDlg::kLastKeyboardType + 1;
constexpr int kLastStreamingType = KeyboardDlg::kSecondMouseFamily - 1;

constexpr DWORD kScreenFramePeriodMs = 100;
// A music setting changes only while the render thread is idle.
constexpr DWORD kVisualizerSettlePauseMs = 150;

// The sample grid: rows (int)(2 + 10k + 5.0), k = 0 to 5; three columns.
constexpr int kGridRows = 6;
constexpr int kGridColumns[] = {0, 85, 170};
constexpr int kUnmappedPoint = 255;
// Zone groups of the mapped points (column 85, rows 27 to 57) and the zones
// each group fills.
constexpr int kZonesOfGroup[][2] = {{-1, -1}, {0, -1}, {1, 2}, {3, 4}, {5, 6}};

// A new music row.
constexpr wchar_t kMusicRowName[] = L"Music";
constexpr int kFirstEffectIndex = 0;
constexpr int kDefaultMusicLevel = 200;
constexpr int kLevelPerSliderStep = 5;

} // namespace

void KeyboardDlg::StartVisualizer()
{
    if (m_visualizerStarted)
        return;
    m_visualizerStarted = true;
    m_visualizer.Initialize();
    m_visualizer.StartRenderThread();
}

void KeyboardDlg::StreamLightFrame()
{
    if (m_pageId != kMouseLightPage || m_deviceType < kFirstStreamingType || m_deviceType > kLastStreamingType ||
        !m_deviceConnected || !m_hWnd || !::IsWindowVisible(m_hWnd))
        return;
    if (m_lightFlags & kLightMusic)
        SendMusicLightFrame();
    else if (m_lightFlags & kLightScreenColour)
        SendScreenColorFrame();
}

void KeyboardDlg::SendScreenColorFrame()
{
    const DWORD now = GetTickCount();
    if (now - m_lastScreenFrame < kScreenFramePeriodMs)
        return;
    m_lastScreenFrame = now;
    const int w = m_screenWidth;
    const int h = m_screenHeight;
    if (w <= 0 || h <= 0)
        return;
    const POINT points[kLightStreamColours] = {
        {w / 2, h / 5},         {w / 3, 2 * h / 5}, {2 * w / 3, 2 * h / 5}, {w / 3, 3 * h / 5},
        {2 * w / 3, 3 * h / 5}, {w / 3, 4 * h / 5}, {2 * w / 3, 4 * h / 5},
    };
    unsigned int colours[kLightStreamColours] = {};
    HDC screen = GetDC(nullptr);
    for (int zone = 0; zone < kLightStreamColours; ++zone) {
        const COLORREF colour = screen ? GetPixel(screen, points[zone].x, points[zone].y) : CLR_INVALID;
        // A point that cannot be read keeps the zone's last colour rather
        // than lighting it white.
        if (colour == CLR_INVALID) {
            colours[zone] = m_mouseLightZones ? m_mouseLightZones->GetLightColor(zone) : 0;
            continue;
        }
        colours[zone] = colour & 0xFFFFFF;
        if (m_mouseLightZones)
            m_mouseLightZones->SetLightColor(zone, colours[zone]);
    }
    if (screen)
        ReleaseDC(nullptr, screen);
    if (m_mouseLightZones)
        m_mouseLightZones->UpdateControl(TRUE, FALSE);
    DeviceFrame frame = MakeLightStreamFrame(colours);
    SendDeviceFrame(*GetHidDeviceManager(), frame, m_deviceIndex);
}

void KeyboardDlg::InitMusicSamplePoints()
{
    m_musicRows.clear();
    for (int k = 0; k < kGridRows; ++k)
        m_musicRows.push_back(static_cast<int>(2 + 10 * k + 5.0));
    m_musicColumns.assign(std::begin(kGridColumns), std::end(kGridColumns));
    m_musicPointGroups.assign(m_musicRows.size() * m_musicColumns.size(), kUnmappedPoint);
    // Column 85 (the grid's second) of rows 27, 37, 47 and 57: groups 1 to 4.
    for (int group = 1; group <= 4; ++group)
        m_musicPointGroups[(group + 1) * m_musicColumns.size() + 1] = group;
}

void KeyboardDlg::SendMusicLightFrame()
{
    if (!m_visualizer.IsActive())
        m_visualizer.SetActive(true);
    if (m_musicPointGroups.empty())
        InitMusicSamplePoints();
    const std::vector<uint32_t> image = m_visualizer.FrontFrame();
    unsigned int colours[kLightStreamColours] = {};
    for (size_t r = 0; r < m_musicRows.size(); ++r) {
        for (size_t c = 0; c < m_musicColumns.size(); ++c) {
            const int group = m_musicPointGroups[r * m_musicColumns.size() + c];
            if (group == kUnmappedPoint)
                continue;
            const uint32_t pixel =
                image[static_cast<size_t>(m_musicRows[r] * Visualizer::kColumns + m_musicColumns[c])] & 0xFFFFFF;
            for (int zone : kZonesOfGroup[group]) {
                if (zone < 0)
                    continue;
                colours[zone] = pixel;
                if (m_mouseLightZones)
                    m_mouseLightZones->SetLightColor(zone, pixel);
            }
        }
    }
    if (m_mouseLightZones)
        m_mouseLightZones->UpdateControl(TRUE, FALSE);
    DeviceFrame frame = MakeLightStreamFrame(colours);
    SendDeviceFrame(*GetHidDeviceManager(), frame, m_deviceIndex);
}

void KeyboardDlg::LoadMusicLayer()
{
    InitMusicSamplePoints();
    DeviceDataDB* db = GetDeviceDataDB();
    if (db->CountMusicLayers(m_profileId) == 0)
        db->InsertMusicLayer(m_profileId, kMusicRowName);
    ApplyMusicLayer(m_profileId);
}

void KeyboardDlg::ApplyMusicLayer(int profile)
{
    if (m_musicEffect)
        m_musicEffect->SetCurSel(kFirstEffectIndex);
    if (m_musicLevel)
        m_musicLevel->SetProgress(kDefaultMusicLevel);
    m_visualizer.SetActive(false);
    Sleep(kVisualizerSettlePauseMs);
    // The profile's own row, whatever its row id.
    MusicLayerRow row;
    if (!GetDeviceDataDB()->GetMusicLayerOfProfile(profile, row))
        return;
    if (m_musicEffect)
        m_musicEffect->SelectData(row.foremode);
    if (m_musicLevel)
        m_musicLevel->SetProgress(row.fore_amplitude / kLevelPerSliderStep);
    m_visualizer.SetEndpointIndex(0);
    m_visualizer.OpenCapture();
    m_visualizer.SetBarMode(row.foremode);
    m_visualizer.SetGain(row.fore_amplitude);
    m_visualizer.SetBackgroundMode(0);
    m_visualizer.SetBackgroundBrightness(0);
}

void KeyboardDlg::ChangeMusicSetting(const std::function<void()>& apply,
                                     const std::function<void(MusicLayerRow&)>& store)
{
    m_visualizer.SetActive(false);
    Sleep(kVisualizerSettlePauseMs);
    apply();
    m_visualizer.SetActive(true);
    MusicLayerRow row;
    if (GetDeviceDataDB()->GetMusicLayerOfProfile(m_profileId, row)) {
        store(row);
        GetDeviceDataDB()->UpdateMusicLayerOfProfile(m_profileId, row);
    }
}

LRESULT KeyboardDlg::OnMusicEffectChanged()
{
    const int effect = m_musicEffect ? static_cast<int>(m_musicEffect->GetCurData()) : 0;
    ChangeMusicSetting([&] { m_visualizer.SetBarMode(effect); }, [effect](MusicLayerRow& row) { row.foremode = effect; });
    return 1;
}

LRESULT KeyboardDlg::OnMusicLevelChanged()
{
    const int level = (m_musicLevel ? m_musicLevel->GetProgress() : 0) * kLevelPerSliderStep;
    ChangeMusicSetting([&] { m_visualizer.SetGain(level); }, [level](MusicLayerRow& row) { row.fore_amplitude = level; });
    return 1;
}

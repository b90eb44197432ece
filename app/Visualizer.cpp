/*
 * Draws the sound of the default output device as a moving spectrum. The render thread repeats
 * RenderFrame: UpdateLevels lets the old levels decay, drains the audio stream into a ring of
 * samples, transforms them and publishes smoothed levels; then a background and a bar image are
 * painted and Compose chooses between them for each pixel. The finished frame is swapped to the
 * front, where other threads copy it. m_captureLock covers the endpoints and the stream,
 * m_frameLock the published levels and the front frame. Initialize lists the endpoints and opens
 * the stream, StartRenderThread starts the drawing.
 */
#include "Visualizer.h"

#include <audioclient.h>

#include <algorithm>
#include <cmath>

#include "HsvColor.h"
#include "RealFft.h"

namespace {

constexpr int kInitialGain = 270;
constexpr int kInitialBarMode = 15;
constexpr int kInitialBackgroundBrightness = 100;
constexpr float kTiltBase = 0.04f;
constexpr float kTiltSlope = 0.5f;
constexpr DWORD kFramePauseMs = 15;
constexpr DWORD kIdlePauseMs = 500;
const wchar_t kDefaultEndpointName[] = L"Default Loopback Device";

const double kPi = 4.0 * std::atan(1.0);

// The colours of the solid effects 0 to 8 and of the gradients 9 to 14.
constexpr uint32_t kSolidColours[] = {0x000000, 0xFFFFFF, 0x0000FF, 0x0040FF, 0x00FFFF,
                                      0x00FF00, 0xFFFF00, 0xFF0000, 0xFF0040};
struct Gradient {
    int count;
    uint32_t colours[6];
};
constexpr Gradient kGradients[] = {
    {3, {0x00FF00, 0x00FFFF, 0x0000FF}},
    {3, {0x00FF00, 0xFFFFFF, 0x0000FF}},
    {3, {0xFF0000, 0xFFFF00, 0xFFFFFF}},
    {3, {0x0000FF, 0xFFFFFF, 0xFF0000}},
    {6, {0x0000FF, 0x00FFFF, 0x00FF00, 0xFFFF00, 0xFF0000, 0xFF00FF}},
    {6, {0xFF00FF, 0xFF0000, 0xFFFF00, 0x00FF00, 0x00FFFF, 0x0000FF}},
};
// Modes from here up to kWave index kGradients by mode - 9, so a new gradient also needs kWave and
// the numbers after it moved up.
constexpr int kFirstGradient = 9;
constexpr int kWave = 15, kHueColumns = 16, kHueAngle32 = 17, kHueAngle64 = 18, kPhaseColour = 19, kWaveColour = 20;

// Each byte of the colour times c / 256.
inline uint32_t Scale(uint32_t colour, int c)
{
    // The division by 256 keeps each byte in range: 0xFF with c 255 becomes 255 * 255 / 256 = 254.
    uint32_t result = 0;
    for (int shift = 0; shift < 24; shift += 8)
        result |= ((((colour >> shift) & 0xFF) * static_cast<uint32_t>(c) / 256) & 0xFF) << shift;
    return result;
}

void PaintSolid(uint32_t colour, int c, uint32_t* image)
{
    std::fill_n(image, Visualizer::kPixels, Scale(colour, c));
}

// Row 0 runs from the last colour at both ends to the first in the middle;
// the other rows take one colour each, the first at the bottom.
void PaintGradient(const Gradient& gradient, int c, uint32_t* image)
{
    const int n = gradient.count;
    const float nf = static_cast<float>(n);
    // The clamp is needed at x 0, where the index comes out as n. With three colours x 0 gives 3,
    // taken as 2, x 43 gives 1, and x 127 and 128 both give 0.
    auto colour = [&](int index) { return Scale(gradient.colours[std::clamp(index, 0, n - 1)], c); };
    for (int x = 0; x < Visualizer::kColumns; ++x) {
        const int index = x < 128 ? static_cast<int>(nf - static_cast<float>(n * x) / 128.0f)
                                  : static_cast<int>(static_cast<float>((x - 128) * n) / 128.0f);
        image[x] = colour(index);
    }
    for (int y = 1; y < Visualizer::kRows; ++y)
        std::fill_n(image + y * Visualizer::kColumns, Visualizer::kColumns,
                    colour(static_cast<int>(nf - nf / 63.0f * static_cast<float>(y))));
}

// Three sines a third of a turn apart, moving along the columns with the phase.
uint32_t WaveColour(int x, float phase, int c)
{
    // 1.4117647 is 360 / 255, so 255 columns make one full turn. The remainder may be negative,
    // which the sine takes as well as a positive angle.
    const int d = static_cast<int>(static_cast<float>(x) * 1.4117647f - phase) % 360;
    const float theta = static_cast<float>(d) / 360.0f * 2.0f * 3.14f;
    auto byte = [c](float angle) {
        // The sine is moved from -1..1 to 0..254 before c scales it, so no byte wraps.
        return static_cast<uint32_t>(c * static_cast<int>((std::sin(angle) + 1.0f) * 127.0f) / 256) & 0xFF;
    };
    return byte(theta) | byte(theta - 2.0933335f) << 8 | byte(theta + 2.0933335f) << 16;
}

void PaintWave(float phase, int c, uint32_t* image)
{
    for (int x = 0; x < Visualizer::kColumns; ++x) image[x] = WaveColour(x, phase, c);
    for (int y = 1; y < Visualizer::kRows; ++y)
        std::copy_n(image, Visualizer::kColumns, image + y * Visualizer::kColumns);
}

void PaintHueColumns(float phase, int c, uint32_t* image)
{
    // The hue falls by one per column, so a rising phase moves the colours to the right. At x 0
    // and phase 200 it is 456 % 360 = 96.
    for (int x = 0; x < Visualizer::kColumns; ++x)
        image[x] = HsvColor::ToColor(static_cast<int>(256.0f - static_cast<float>(x) + phase) % 360, 255, c);
    for (int y = 1; y < Visualizer::kRows; ++y)
        std::copy_n(image, Visualizer::kColumns, image + y * Visualizer::kColumns);
}

// The angle part of each pixel's hue is fixed; the phase turns it.
void PaintHueAngle(const std::vector<int16_t>& angles, float phase, int c, uint32_t* image)
{
    // One conversion per hue instead of one per pixel. The index stays within the table only
    // because neither the angles nor the phase are negative.
    uint32_t colours[360];
    for (int hue = 0; hue < 360; ++hue) colours[hue] = HsvColor::ToColor(hue, 255, c);
    for (int i = 0; i < Visualizer::kPixels; ++i)
        image[i] = colours[static_cast<int>(static_cast<float>(angles[i]) + phase) % 360];
}

std::vector<int16_t> HueAngles(int centreRow)
{
    std::vector<int16_t> angles(Visualizer::kPixels);
    for (int y = 0; y < Visualizer::kRows; ++y)
        for (int x = 0; x < Visualizer::kColumns; ++x)
            angles[y * Visualizer::kColumns + x] = static_cast<int16_t>(
                static_cast<int>(std::atan2(y - centreRow, x - 128) * 57.295827908797776 + 180.0) % 360);
    return angles;
}

// The mean of count levels from first on, stepping by step (+1 or -1).
float Mean(const std::array<float, Visualizer::kColumns>& levels, int first, int count, int step)
{
    float sum = 0.0f;
    for (int k = 0; k < count; ++k) sum += levels[first + k * step];
    return sum / static_cast<float>(count);
}

} // namespace

Visualizer::Visualizer()
    : m_hueAngle32(HueAngles(32)),
      m_hueAngle64(HueAngles(64)),
      m_background(kPixels),
      m_bar(kPixels),
      m_frames{std::vector<uint32_t>(kPixels), std::vector<uint32_t>(kPixels)},
      m_back(m_frames[0].data()),
      m_front(m_frames[1].data()),
      m_wake(CreateEventW(nullptr, TRUE, FALSE, nullptr))
{
    RestoreSettings();
    for (int i = 0; i < kColumns; ++i) {
        // Each window peaks with the value 1 at i 128; at i 0 Hann and Blackman start from about 0
        // and Hamming from 0.08.
        const double a = 2.0 * kPi * i / 256.0;
        m_hann[i] = static_cast<float>((1.0 - std::cos(a)) * 0.5);
        m_hamming[i] = static_cast<float>(0.54 - 0.46 * std::cos(a));
        m_blackman[i] = static_cast<float>(0.42 - 0.5 * std::cos(a) + 0.08 * std::cos(2.0 * a));
        // The weight rises along the spectrum, from 0.04 at i 0 to 0.29 at i 128, lifting the
        // higher bins against the lower ones.
        m_tilt[i] = kTiltBase + kTiltSlope * static_cast<float>(i) * 0.00390625f;
    }
}

Visualizer::~Visualizer()
{
    // The thread has to be joined before anything is released, since it reads the stream. Joining
    // under m_captureLock could wait forever, because the thread takes that lock in every frame.
    StopRenderThread();
    {
        std::lock_guard lock(m_captureLock);
        CloseAudioEnumerator(m_enumerator);
        m_enumerator = nullptr;
        CloseStream();
        ReleaseEndpoints();
    }
    if (m_wake) CloseHandle(m_wake);
}

void Visualizer::RestoreSettings()
{
    m_gain = kInitialGain;
    m_smoothingMode = 1;
    m_smoothingWidth = 8;
    m_windowType = 1;
    m_decay = 80;
    m_endpointIndex = 0;
    // In hundredths of a degree per frame: 500 turns the phase by 5 degrees, a full circle in 72
    // frames.
    m_phaseStep = 500.0f;
    m_backgroundBrightness = kInitialBackgroundBrightness;
    m_backgroundMode = 0;
    m_blend = 1.0f;
    m_barMode = kInitialBarMode;
}

void Visualizer::Initialize()
{
    // The list must exist before OpenCapture, which picks its endpoint from it and opens nothing
    // when it is empty.
    ListEndpoints();
    RestoreSettings();
    m_levels.fill(0.0f);
    OpenCapture();
}

void Visualizer::ListEndpoints()
{
    EnterAudioThread();
    std::lock_guard lock(m_captureLock);
    CloseAudioEnumerator(m_enumerator);
    m_enumerator = OpenAudioEnumerator(this);
    ReleaseEndpoints();
    if (AudioEndpoint* endpoint = GetDefaultRenderEndpoint(m_enumerator))
        m_endpoints.push_back(Endpoint{kDefaultEndpointName, endpoint, false});
}

void Visualizer::StartRenderThread()
{
    // Assigning over a thread that is still joinable would end the program, so a second start does
    // nothing.
    if (m_thread.joinable()) return;
    // Set before the thread exists; otherwise the loop could find it false and end at once.
    m_running = true;
    m_thread = std::thread(&Visualizer::RenderLoop, this);
}

void Visualizer::StopRenderThread()
{
    m_running = false;
    // The event is manual-reset: it cuts the current pause short and stays set until the join is
    // done. Without the reset afterwards a restarted loop would run with no pauses.
    if (m_wake) SetEvent(m_wake);
    if (m_thread.joinable()) m_thread.join();
    if (m_wake) ResetEvent(m_wake);
}

void Visualizer::OpenCapture()
{
    std::lock_guard lock(m_captureLock);
    OpenCaptureLocked();
}

// The caller must hold m_captureLock. OpenCapture takes it, while FollowDefaultEndpoint is reached
// from DrainCapture, which already has it.
void Visualizer::OpenCaptureLocked()
{
    CloseStream();
    int index = m_endpointIndex;
    // An index outside the list falls back to the first endpoint; with an empty list the stream
    // simply stays closed.
    if (index < 0 || index >= static_cast<int>(m_endpoints.size())) {
        if (m_endpoints.empty()) return;
        index = 0;
        m_endpointIndex = 0;
    }
    const Endpoint& entry = m_endpoints[static_cast<size_t>(index)];
    m_stream = OpenAudioStream(entry.endpoint, entry.plainCapture);
    m_format = DescribeMixFormat(GetAudioStreamFormat(m_stream));
    // A format we cannot read gives no music rather than noise.
    if (m_stream && !m_format.Supported()) CloseStream();
}

// Needs m_captureLock held. The list shrinks to the new default device alone, so any other stored
// index falls back to 0 when the stream is reopened.
void Visualizer::FollowDefaultEndpoint()
{
    ReleaseEndpoints();
    AudioEndpoint* endpoint = GetDefaultRenderEndpoint(m_enumerator);
    if (!endpoint) return;
    m_endpoints.push_back(Endpoint{kDefaultEndpointName, endpoint, false});
    OpenCaptureLocked();
}

// m_historyHead can stay where it is, as a ring of zeros reads the same from any start.
void Visualizer::CloseStream()
{
    CloseAudioStream(m_stream);
    m_stream = nullptr;
    // The samples of a stream that is gone must not hold the levels up.
    m_history.fill(0.0f);
}

void Visualizer::ReleaseEndpoints()
{
    for (Endpoint& entry : m_endpoints) ReleaseAudioEndpoint(entry.endpoint);
    m_endpoints.clear();
}

void Visualizer::SetGain(int gain) { m_gain = gain; }
void Visualizer::SetBarMode(int mode) { m_barMode = mode; }
void Visualizer::SetBackgroundMode(int mode) { m_backgroundMode = mode; }
void Visualizer::SetBackgroundBrightness(int value) { m_backgroundBrightness = value; }
// Only stores the number; the stream changes when the capture is next opened.
void Visualizer::SetEndpointIndex(int index) { m_endpointIndex = index; }
void Visualizer::SetActive(bool active) { m_active = active; }
bool Visualizer::IsActive() const { return m_active; }

std::vector<uint32_t> Visualizer::FrontFrame() const
{
    // The render thread draws into the back buffer and swaps under this lock, so the copy is one
    // whole frame.
    std::lock_guard lock(m_frameLock);
    return std::vector<uint32_t>(m_front, m_front + kPixels);
}

std::array<float, Visualizer::kColumns> Visualizer::PublishedLevels() const
{
    std::lock_guard lock(m_frameLock);
    return m_published;
}

void Visualizer::RenderLoop()
{
    const bool entered = EnterAudioThread();
    while (m_running) {
        if (!m_active) {
            // SetActive does not signal the event, so drawing resumes up to half a second after it
            // is switched on.
            WaitForSingleObject(m_wake, kIdlePauseMs);
            continue;
        }
        RenderFrame();
        // This pause comes on top of the time the frame took, which keeps the rate below about 67
        // frames a second.
        WaitForSingleObject(m_wake, kFramePauseMs);
    }
    if (entered) LeaveAudioThread();
}

void Visualizer::RenderFrame()
{
    UpdateLevels();
    // Brought into 0 to 360 before painting, because the painters take remainders of it and a
    // negative one would index outside the hue table.
    if (m_phase >= 360.0f)
        m_phase = 0.0f;
    else if (m_phase < 0.0f)
        m_phase = 360.0f;
    PaintEffect(m_backgroundMode, m_backgroundBrightness, m_background.data());
    PaintEffect(m_barMode, 100, m_bar.data());
    Compose(m_back);
    {
        // Only the pointers change under the lock, so a reader never waits for the painting.
        std::lock_guard lock(m_frameLock);
        std::swap(m_front, m_back);
    }
    m_phase += m_phaseStep / 100.0f;
}

void Visualizer::Compose(uint32_t* frame) const
{
    // A column shows the bar where its level lies above the row's height,
    // row 63 standing for 1/64 and row 1 for 63/64.
    for (int y = 1; y < kRows; ++y) {
        // A level of 0.5 shows the bar from row 33 (31/64) down; row 32 stands at exactly 0.5 and
        // keeps the background.
        const float height = static_cast<float>(kRows - y) * 0.015625f;
        const int row = y * kColumns;
        for (int x = 0; x < kColumns; ++x)
            frame[row + x] = m_published[x] > height ? m_bar[row + x] : m_background[row + x];
    }
    // Row 0: one bar growing from the middle outwards with the level of column 5.
    const float level = m_published[5] - 0.05f;
    for (int x = 0; x < kColumns; ++x) {
        // The distance from the middle in 128ths. A level of 0.45 in column 5 leaves 0.4, which
        // lights columns 76 to 179; at 0.05 or less the row is all background.
        const float reach = static_cast<float>(x <= 127 ? 127 - x : x - 128) * 0.0078125f;
        frame[x] = level > reach ? m_bar[x] : m_background[x];
    }
}

void Visualizer::UpdateLevels()
{
    // In silence, with a decay of 80, a level of 1 falls to 0.8, then 0.64 and so on.
    for (float& level : m_levels) level = level * static_cast<float>(m_decay) / 100.0f;
    DrainCapture();

    // The first half of the history's copy windowed.
    const float* window = m_windowType == 1   ? m_hann.data()
                          : m_windowType == 2 ? m_hamming.data()
                          : m_windowType == 3 ? m_blackman.data()
                                              : nullptr;
    // Any other window type leaves the samples as they are.
    if (window)
        for (int i = 0; i < kColumns; ++i) m_work[i] *= window[i];

    RealFft(m_work.data(), m_work.size());
    // RealFft leaves the mean of the samples in element 0. The real part of F(1) replaces it, so a
    // constant offset does not raise the first bar.
    m_work[0] = m_work[2];
    for (int i = 0; i < kColumns; ++i) m_work[i] *= m_tilt[i];

    // Peak hold: a bin raises its four columns, never lowers them.
    for (int b = 0; b < kBins; ++b) {
        const float re = m_work[2 * b], im = m_work[2 * b + 1];
        const float m = std::sqrt(re * re + im * im);
        // Maps the magnitude to a height: 1 gives about 0.92, 0.5 about 0.32 and 0.1 a negative
        // value. Zero gives minus infinity, which fails the test below and leaves the level alone.
        float y = 0.5f * std::log10(m * 1.1f) + 0.9f * m;
        if (y > 1.0f) y = 1.0f;
        float& level = m_levels[4 * b];
        if (y > level) level = y;
        if (level < 0.0f) level = 0.0f;
        m_levels[4 * b + 1] = m_levels[4 * b + 2] = m_levels[4 * b + 3] = level;
    }
    // Works on m_levels in place, so the next frame decays and raises levels that are already
    // smoothed.
    Smooth();

    std::lock_guard lock(m_frameLock);
    // A blend of 1 publishes the new levels at once; 0.5 would go half the way in each frame.
    for (int i = 0; i < kColumns; ++i) m_published[i] += (m_levels[i] - m_published[i]) * m_blend;
}

void Visualizer::Smooth()
{
    const int w = m_smoothingWidth;
    // The running average reaches w columns to both sides, so the width must stay below half the
    // columns; a width of 0 or less turns smoothing off.
    if (w <= 0 || 2 * w >= kColumns) return;
    std::array<float, kColumns>& v = m_levels;
    if (m_smoothingMode == 0) {
        // Mode 0 gives steps: each run of w columns takes its mean. The last run is set separately
        // because the loop stops before it.
        std::fill_n(v.begin(), w, Mean(v, 0, w, 1));
        std::fill_n(v.end() - w, w, Mean(v, kColumns - 1, w, -1));
        for (int k = 0; k < kColumns - w; k += w) std::fill_n(v.begin() + k, w, Mean(v, k, w, 1));
    } else if (m_smoothingMode == 1) {
        // The edges from the values as they stand, then a running average in
        // place, its left neighbours already smoothed.
        for (int i = 0; i < w; ++i) {
            // The window cut off at the edge: with w 8, column 0 averages columns 0 to 8 and
            // column 7 averages 0 to 15, mirrored on the right.
            const int n = i + w + 1;
            v[i] = Mean(v, 0, n, 1);
            v[kColumns - 1 - i] = Mean(v, kColumns - 1, n, -1);
        }
        for (int i = w; i <= kColumns - 1 - w; ++i) {
            float sum = v[i];
            for (int j = 1; j <= w; ++j) sum += v[i - j] + v[i + j];
            v[i] = sum / static_cast<float>(2 * w + 1);
        }
    }
}

void Visualizer::DrainCapture()
{
    std::lock_guard lock(m_captureLock);
    // The exchange reads and clears the flag in one step, so a change reported while this one is
    // being followed is taken up in the next frame.
    if (m_defaultChanged.exchange(false)) FollowDefaultEndpoint();
    // Leaves m_historyHead on the oldest sample, so the copy that starts there runs in time order.
    ReadPackets();
    // The history into the work buffer, each sample twice.
    for (int i = 0; i < kHistory; ++i)
        m_work[2 * i] = m_work[2 * i + 1] = m_history[static_cast<size_t>((m_historyHead + i) % kHistory)];
}

void Visualizer::ReadPackets()
{
    if (!m_stream) return;
    const float gain = static_cast<float>(m_gain);
    for (;;) {
        const AudioPacket packet = ReadAudioPacket(m_stream);
        // No frames means that the stream has been drained for now.
        if (packet.frames == 0) return;
        const bool silent = (packet.flags & AUDCLNT_BUFFERFLAGS_SILENT) != 0;
        if (!packet.data && !silent) {
            // Frames without data: the stream broke.
            CloseStream();
            return;
        }
        // Counts the samples of all channels: 480 stereo frames are 960 samples.
        const size_t samples = static_cast<size_t>(packet.frames) * m_format.channels;
        // The buffer only grows, so later packets of the same size need no allocation.
        if (m_samples.size() < samples) m_samples.resize(samples);
        if (silent)
            std::fill_n(m_samples.begin(), samples, 0.0f);
        else
            ConvertToFloats(m_format, packet.data, samples, m_samples.data());
        // Comes after the conversion, since the packet's data may not be read once it is released.
        ReleaseAudioPacket(m_stream, packet.frames);

        // Every four consecutive samples, whatever their channels, make one
        // sample of the history.
        for (size_t g = 0; g + 4 <= samples; g += 4) {
            const float* f = m_samples.data() + g;
            // The mean of the four times 2 and the gain: four samples of 0.01 at gain 270 give
            // 5.4. The ring overwrites its oldest value.
            m_history[static_cast<size_t>(m_historyHead)] = (f[0] + f[1] + f[2] + f[3]) * 0.25f * 2.0f * gain;
            m_historyHead = (m_historyHead + 1) % kHistory;
        }
    }
}

void Visualizer::PaintEffect(int mode, int brightness, uint32_t* image) const
{
    // Turns percent into 0 to 255: 100 gives 255 and 50 gives 127. A mode that no branch below
    // takes leaves the image as it was.
    const int c = static_cast<int>(static_cast<float>(brightness) * 2.55f);
    if (mode >= 0 && mode < kFirstGradient) {
        PaintSolid(kSolidColours[mode], c, image);
    } else if (mode >= kFirstGradient && mode < kWave) {
        PaintGradient(kGradients[mode - kFirstGradient], c, image);
    } else if (mode == kWave) {
        PaintWave(m_phase, c, image);
    } else if (mode == kHueColumns) {
        PaintHueColumns(m_phase, c, image);
    } else if (mode == kHueAngle32 || mode == kHueAngle64) {
        PaintHueAngle(mode == kHueAngle32 ? m_hueAngle32 : m_hueAngle64, m_phase, c, image);
    } else if (mode == kPhaseColour) {
        std::fill_n(image, kPixels, HsvColor::ToColor(static_cast<int>(m_phase), 255, c));
    } else if (mode == kWaveColour) {
        // The whole image takes the wave's colour at column 1, so it changes only with the phase.
        std::fill_n(image, kPixels, WaveColour(1, m_phase, c));
    }
}

// ---- IMMNotificationClient ----

HRESULT STDMETHODCALLTYPE Visualizer::QueryInterface(REFIID iid, void** object)
{
    if (!object) return E_POINTER;
    if (iid == __uuidof(IUnknown) || iid == __uuidof(IMMNotificationClient)) {
        *object = static_cast<IMMNotificationClient*>(this);
        // No AddRef is needed before handing out the pointer, as the count below is fixed.
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

// The references do not own the object: Release never deletes it, so it must outlive the
// enumerator it was given to, which the destructor closes.
ULONG STDMETHODCALLTYPE Visualizer::AddRef() { return 1; }
ULONG STDMETHODCALLTYPE Visualizer::Release() { return 1; }
HRESULT STDMETHODCALLTYPE Visualizer::OnDeviceStateChanged(LPCWSTR, DWORD) { return S_OK; }
HRESULT STDMETHODCALLTYPE Visualizer::OnDeviceAdded(LPCWSTR) { return S_OK; }
HRESULT STDMETHODCALLTYPE Visualizer::OnDeviceRemoved(LPCWSTR) { return S_OK; }
HRESULT STDMETHODCALLTYPE Visualizer::OnPropertyValueChanged(LPCWSTR, const PROPERTYKEY) { return S_OK; }

// Windows reports a new default device once per role; testing for the console role takes one of
// these reports.
HRESULT STDMETHODCALLTYPE Visualizer::OnDefaultDeviceChanged(EDataFlow flow, ERole role, LPCWSTR)
{
    // Releasing device objects inside the callback is not allowed, and the
    // render thread may be reading the stream: it takes the change up itself.
    if (flow == eRender && role == eConsole) m_defaultChanged = true;
    return S_OK;
}

#pragma once
// Turns the audio that the PC plays into a moving 256 x 64 picture, from
// which the music light mode takes its colours: loopback capture of the
// default render endpoint, a history of 256 samples, a 64-bin spectrum, 256
// level columns with peak hold and decay, and every 15 ms an image of bars
// following the levels, painted with one of 21 colour effects over a
// background painted with another.
//
// Pixels hold red in bits 0-7, green in 8-15, blue in 16-23; pixel (row,
// column) is at row x 256 + column, row 0 at the top.
//
// Threads: the render thread (StartRenderThread) updates the levels and
// composes frames; the owner's threads change the settings and read the front
// frame at any time; a system thread reports default-device changes, which
// the render thread carries out itself at its next update. The capture state
// and the sample history are under one lock, taken by the update's draining
// of packets and by OpenCapture, so no thread releases a stream that another
// is reading. When a stream goes, its samples go with it. A
// frame is composed apart from the front frame and swapped in under the
// frame lock, which FrontFrame holds while it copies.

#include <windows.h>
#include <mmdeviceapi.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "AudioCapture.h"
#include "AudioSamples.h"

class Visualizer : public IMMNotificationClient
{
public:
    static constexpr int kColumns = 256;
    static constexpr int kRows = 64;
    static constexpr int kPixels = kColumns * kRows;
    static constexpr int kEffectCount = 21;  // effect modes 0 to 20

    // Inactive, with no endpoint list and no capture; the frames are black.
    Visualizer();
    // Stops the render thread, then releases the capture and stops the
    // endpoint notifications.
    ~Visualizer();
    Visualizer(const Visualizer&) = delete;
    Visualizer& operator=(const Visualizer&) = delete;

    // Lists the endpoints (the calling thread joins the multithreaded
    // apartment and keeps it), restores the initial settings and opens the
    // capture.
    void Initialize();
    // Starts the render thread once: 500 ms pauses while inactive, a frame
    // every 15 ms while active.
    void StartRenderThread();
    // Ends the render thread and waits for it; StartRenderThread starts it again.
    void StopRenderThread();
    // Reopens capture on the endpoint of the endpoint index (0 when the index
    // lies outside the list); without a usable stream the levels decay to 0
    // and the frames keep rendering.
    void OpenCapture();

    // ---- settings of the owner ----
    void SetGain(int gain);                  // sample gain, the music sensitivity
    void SetBarMode(int mode);               // effect of the bars
    void SetBackgroundMode(int mode);        // effect of the background
    void SetBackgroundBrightness(int value); // 0 to 100
    void SetEndpointIndex(int index);        // used by the next OpenCapture
    void SetActive(bool active);
    bool IsActive() const;

    // A copy of the last finished image, kPixels pixels.
    std::vector<uint32_t> FrontFrame() const;
    // The published levels, 0 to 1, one per column.
    std::array<float, kColumns> PublishedLevels() const;

    // ---- the steps of the render thread ----
    // Called by the render thread, by others only while it does not run.
    // Decays the levels, drains the capture into the history and raises the
    // levels to the spectrum of the history.
    void UpdateLevels();
    // One frame: UpdateLevels, both images painted, the bars composed over
    // the background, the frame swapped in, the phase advanced 5 degrees.
    void RenderFrame();
    // Paints kPixels pixels with an effect mode at brightness 0 to 100 and
    // the current phase; a mode outside 0 to 20 leaves the image as it is.
    void PaintEffect(int mode, int brightness, uint32_t* image) const;

    // ---- IMMNotificationClient ----
    // The object is owned by its holder: no reference counting.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE OnDeviceStateChanged(LPCWSTR deviceId, DWORD newState) override;
    HRESULT STDMETHODCALLTYPE OnDeviceAdded(LPCWSTR deviceId) override;
    HRESULT STDMETHODCALLTYPE OnDeviceRemoved(LPCWSTR deviceId) override;
    // A new default render endpoint of the console role is taken up by the
    // next update; other flows and roles are ignored.
    HRESULT STDMETHODCALLTYPE OnDefaultDeviceChanged(EDataFlow flow, ERole role, LPCWSTR deviceId) override;
    HRESULT STDMETHODCALLTYPE OnPropertyValueChanged(LPCWSTR deviceId, const PROPERTYKEY key) override;

private:
    static constexpr int kHistory = 256;  // samples
    static constexpr int kBins = 64;      // spectrum bins shown, four columns each

    struct Endpoint {
        std::wstring name;
        AudioEndpoint* endpoint;
        bool plainCapture;  // capture the endpoint itself instead of what it plays; never set
    };

    void RenderLoop();
    void ListEndpoints();
    // Takes a pending default-device change, reads every waiting packet
    // into the history and copies the history into the work buffer.
    void DrainCapture();
    // Under m_captureLock:
    void OpenCaptureLocked();
    void FollowDefaultEndpoint();
    void ReadPackets();
    void CloseStream();  // also forgets the stream's samples
    void ReleaseEndpoints();

    void Smooth();
    void Compose(uint32_t* frame) const;
    void RestoreSettings();

    // Settings the owner changes from its threads.
    std::atomic<int> m_gain;
    std::atomic<int> m_barMode;
    std::atomic<int> m_backgroundMode;
    std::atomic<int> m_backgroundBrightness;
    std::atomic<int> m_endpointIndex;
    std::atomic<bool> m_active{false};
    std::atomic<bool> m_running{false};

    // Fixed settings.
    int m_smoothingMode;   // 0 block average, 1 moving average, other none
    int m_smoothingWidth;  // columns
    int m_windowType;      // 1 Hann, 2 Hamming, 3 Blackman, other none
    int m_decay;           // percent of a level kept per update
    float m_phaseStep;     // degrees per frame x 100
    float m_blend;         // weight of a new level in the published levels

    // The render thread's own state.
    float m_phase = 0.0f;  // 0 to 360, animates the effects
    std::array<float, kColumns> m_levels{};
    std::array<float, 2 * kHistory> m_work{};
    std::array<float, kColumns> m_hann{}, m_hamming{}, m_blackman{}, m_tilt{};
    std::vector<int16_t> m_hueAngle32, m_hueAngle64;  // angle part of the hue-angle effects, per pixel
    std::vector<uint32_t> m_background, m_bar;
    std::vector<uint32_t> m_frames[2];
    uint32_t* m_back;

    mutable std::mutex m_frameLock;  // m_front and m_published
    uint32_t* m_front;
    std::array<float, kColumns> m_published{};

    std::mutex m_captureLock;  // everything of the capture below
    AudioEnumerator* m_enumerator = nullptr;
    std::vector<Endpoint> m_endpoints;
    AudioStream* m_stream = nullptr;
    SampleFormat m_format;
    std::vector<float> m_samples;  // one packet as floats
    std::array<float, kHistory> m_history{};  // a ring; m_historyHead is the oldest sample
    int m_historyHead = 0;
    std::atomic<bool> m_defaultChanged{false};  // set by the notification, taken by the update

    HANDLE m_wake;  // set to end the render thread's pauses at once
    std::thread m_thread;
};

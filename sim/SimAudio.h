#pragma once
// Generated samples that tests and benchmarks link in place of the WASAPI
// capture: the functions of AudioCapture.h act on the render endpoints added
// here, each playing a signal (silence, a sine of a known frequency, noise)
// in a mix format of its own.
//
// How a test drives it:
//
//   SimAudio& audio = SimAudio::Instance();
//   audio.Reset();                                     // no endpoint, no default
//   SimAudioEndpointSetup setup;                       // float stereo at 48 kHz
//   setup.signal = SimAudioSignal::Sine(937.5, 0.5);
//   audio.SetDefaultEndpoint(audio.AddEndpoint(setup));
//
//   Visualizer visualizer;                             // the code under test
//   visualizer.Initialize();                           // captures the default endpoint
//   visualizer.UpdateLevels();                         // reads packetsPerRead packets
//
//   audio.NotifyDefaultChanged(other);                 // as the system's thread does
//
// Each read of a stream (a run of ReadAudioPacket calls until one answers 0
// frames) finds packetsPerRead packets of framesPerPacket frames waiting; the
// signal runs on from packet to packet.
//
// The source also watches how it is used. Misuses() counts every call on a
// stream while another call on it is under way or a packet is held (a close
// from another thread while the reader works), every call on a closed stream,
// a release without a packet, and a stream opened or read by a thread that
// did not call EnterAudioThread. Closed streams stay allocated until Reset,
// so a late call on one is counted instead of crashing.

#include "AudioCapture.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

struct SimAudioSignal {
    enum class Kind { Silence, Sine, Noise };
    Kind kind = Kind::Silence;
    double frequency = 0.0;  // Hz, of the sine
    double amplitude = 0.0;  // of full scale; the noise is uniform within it

    static SimAudioSignal Silence() { return {}; }
    static SimAudioSignal Sine(double frequency, double amplitude) { return {Kind::Sine, frequency, amplitude}; }
    static SimAudioSignal Noise(double amplitude) { return {Kind::Noise, 0.0, amplitude}; }
};

// A mix format: tag WAVE_FORMAT_PCM or WAVE_FORMAT_IEEE_FLOAT (or any other),
// as a plain format or as the extensible one with that subtype.
WAVEFORMATEXTENSIBLE MakeSimMixFormat(WORD tag, WORD bits, WORD channels, DWORD rate, bool extensible = true);

struct SimAudioEndpointSetup {
    SimAudioSignal signal;
    // The shared-mode mix format of most systems: extensible float, stereo, 48 kHz.
    WAVEFORMATEXTENSIBLE format = MakeSimMixFormat(WAVE_FORMAT_IEEE_FLOAT, 32, 2, 48000);
    UINT32 framesPerPacket = 480;
    int packetsPerRead = 2;
    bool silentPackets = false;  // every packet flagged silent, with loud noise in its bytes
    bool refuseCapture = false;  // opening fails at the capture service, as Wine's loopback does
    int readMicroseconds = 0;    // how long each read of a packet takes, to widen races
};

class SimAudio {
public:
    static SimAudio& Instance();

    // No endpoints, no default, counters 0; every stream and endpoint record
    // is freed, so nothing of an earlier test may still be in use.
    void Reset();
    // Returns the endpoint's id.
    int AddEndpoint(const SimAudioEndpointSetup& setup);
    // The default render endpoint (-1: none), without a notification.
    void SetDefaultEndpoint(int id);
    // Makes id the default render endpoint and then tells every registered
    // client, on the calling thread, as the system's notification thread does.
    void NotifyDefaultChanged(int id, EDataFlow flow = eRender, ERole role = eConsole);
    // The next read of every open stream answers frames without data.
    void BreakStreams();

    int StreamsOpened() const;  // successful opens since Reset
    int OpenStreams() const;    // opened and not closed
    int Misuses() const;
    int Clients() const;        // registered notification clients
    long long PacketsRead() const;

    // ---- the seam's side, for the functions of AudioCapture.h ----
    void Register(IMMNotificationClient* client);
    void Unregister(IMMNotificationClient* client);
    int DefaultEndpoint() const;
    AudioStream* Open(int endpoint);
    void Close(AudioStream* stream);
    AudioPacket Read(AudioStream* stream);
    void Release(AudioStream* stream, UINT32 frames);
    void CountMisuse();

private:
    SimAudio() = default;

    mutable std::mutex m_lock;
    std::vector<SimAudioEndpointSetup> m_endpoints;
    int m_default = -1;
    std::vector<IMMNotificationClient*> m_clients;
    std::vector<std::unique_ptr<AudioStream>> m_streams;
    int m_opened = 0;
    std::atomic<int> m_misuses{0};
    std::atomic<long long> m_packets{0};
};

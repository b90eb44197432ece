/*
 * Supplies made-up audio endpoints and capture streams, and counts calls that break the rules of
 * use. The free functions at the end forward to the single SimAudio instance: a thread enters,
 * opens an enumerator, takes the default endpoint, opens a stream, then alternates reading and
 * releasing packets. Read generates samples into the stream's own buffer. Overlapping calls, calls
 * from a thread that has not entered, and packets left unreleased raise the misuse count rather
 * than stopping the run.
 */
#include "SimAudio.h"

#include <audioclient.h>

#include <algorithm>
#include <cmath>
#include <cstring>

struct AudioEnumerator {
    IMMNotificationClient* client;
};

struct AudioEndpoint {
    int id;
};

// The setup is copied from the endpoint at opening. The object outlives Close and is destroyed
// only with the stream list, so late calls can still be noticed.
struct AudioStream {
    SimAudioEndpointSetup setup;
    std::vector<BYTE> buffer;   // the packet handed out
    long long position = 0;     // frames generated so far
    uint32_t noise = 12345;     // state of the noise generator
    int waiting = 0;            // packets left in the current read
    std::atomic<int> busy{0};   // calls under way
    bool held = false;          // a packet is out and not yet released
    bool closed = false;
    std::atomic<bool> broken{false};
};

namespace {

// Separate for each thread, so every thread that opens or uses streams must call EnterAudioThread
// itself.
thread_local bool t_entered = false;

const double kPi = 4.0 * std::atan(1.0);

// Counts a call that overlaps another on the same stream, for its length.
class StreamCall {
public:
    StreamCall(SimAudio& audio, std::atomic<int>& busy) : m_busy(busy)
    {
        // fetch_add answers the earlier value, so anything but 0 means another call is still
        // inside. An overlap on a thread that has not entered still counts once.
        if (m_busy.fetch_add(1) != 0 || !t_entered) audio.CountMisuse();
    }
    ~StreamCall() { m_busy.fetch_sub(1); }
    StreamCall(const StreamCall&) = delete;
    StreamCall& operator=(const StreamCall&) = delete;

private:
    std::atomic<int>& m_busy;
};

// Uniform in -1 to 1.
double Noise(AudioStream& stream)
{
    // Unsigned arithmetic wraps at 32 bits by design. Each stream starts from the same state, so
    // its noise repeats from run to run.
    stream.noise = stream.noise * 1664525u + 1013904223u;
    // The shift leaves 24 bits, 0 to 16777215. Dividing by 8388608 gives 0 to just under 2, so
    // 8388608 itself maps to 0.0.
    return static_cast<double>(stream.noise >> 8) / 8388608.0 - 1.0;
}

double NextSample(AudioStream& stream)
{
    const SimAudioSignal& signal = stream.setup.signal;
    const double rate = stream.setup.format.Format.nSamplesPerSec;
    switch (signal.kind) {
    case SimAudioSignal::Kind::Sine:
        // The phase comes from the running frame position, so the wave continues smoothly from
        // packet to packet. At 1000 Hz and a rate of 48000, frame 12 is a quarter turn and gives
        // the full amplitude.
        return signal.amplitude * std::sin(2.0 * kPi * signal.frequency * static_cast<double>(stream.position) / rate);
    case SimAudioSignal::Kind::Noise:
        return signal.amplitude * Noise(stream);
    case SimAudioSignal::Kind::Silence:
        break;
    }
    return 0.0;
}

// One sample in the stream's format; formats the Visualizer does not read get
// loud bytes, which it must never take for sound.
void Encode(const WAVEFORMATEX& format, WORD tag, double value, BYTE* out)
{
    const int bytes = format.wBitsPerSample / 8;
    // Keeps an amplitude above 1 from overflowing the integer formats.
    value = std::clamp(value, -1.0, 1.0);
    if (tag == WAVE_FORMAT_IEEE_FLOAT && bytes == 4) {
        const float f = static_cast<float>(value);
        std::memcpy(out, &f, 4);
        return;
    }
    if (tag == WAVE_FORMAT_PCM && bytes == 1) {
        // Eight-bit PCM is unsigned around 128: -1, 0 and 1 become 1, 128 and 255.
        out[0] = static_cast<BYTE>(std::lround(value * 127.0) + 128);
        return;
    }
    if (tag == WAVE_FORMAT_PCM && bytes >= 2 && bytes <= 4) {
        // The largest positive value of the width, 32767 for two bytes. A value of 0.5 gives
        // 16383.5, rounded to 16384, and is stored as 00 40.
        const double full = std::ldexp(1.0, 8 * bytes - 1) - 1.0;
        const int64_t v = std::llround(value * full);
        // Writes the low byte first. The cast to unsigned keeps the two's complement bits, so
        // -32767 comes out as 01 80.
        for (int i = 0; i < bytes; ++i) out[i] = static_cast<BYTE>(static_cast<uint64_t>(v) >> (8 * i));
        return;
    }
    std::memset(out, 0x7F, static_cast<size_t>(bytes));
}

WORD TagOf(const WAVEFORMATEXTENSIBLE& format)
{
    // An extensible format carries its real tag in the first field of SubFormat, where
    // MakeSimMixFormat puts it.
    return format.Format.wFormatTag == WAVE_FORMAT_EXTENSIBLE ? static_cast<WORD>(format.SubFormat.Data1)
                                                              : format.Format.wFormatTag;
}

void Generate(AudioStream& stream)
{
    const WAVEFORMATEX& format = stream.setup.format.Format;
    const WORD tag = TagOf(stream.setup.format);
    const size_t bytes = format.wBitsPerSample / 8u;
    const UINT32 frames = stream.setup.framesPerPacket;
    // Resizing may move the buffer, so it must happen only when no packet is out. Read makes sure
    // of that by refusing while held is set.
    stream.buffer.resize(static_cast<size_t>(frames) * format.nChannels * bytes);
    BYTE* out = stream.buffer.data();
    for (UINT32 f = 0; f < frames; ++f, ++stream.position) {
        // Silent packets carry loud noise: only the flag says they are silent.
        const double value = stream.setup.silentPackets ? Noise(stream) : NextSample(stream);
        // Every channel of a frame gets the same value. The sample is drawn once per frame, so the
        // channel count does not change the signal.
        for (WORD c = 0; c < format.nChannels; ++c, out += bytes) Encode(format, tag, value, out);
    }
}

} // namespace

WAVEFORMATEXTENSIBLE MakeSimMixFormat(WORD tag, WORD bits, WORD channels, DWORD rate, bool extensible)
{
    WAVEFORMATEXTENSIBLE format{};
    format.Format.wFormatTag = extensible ? WAVE_FORMAT_EXTENSIBLE : tag;
    format.Format.nChannels = channels;
    format.Format.nSamplesPerSec = rate;
    format.Format.wBitsPerSample = bits;
    // Bytes per frame: 2 channels of 16 bits make 4, and at 48000 frames a second the next line
    // gives 192000 bytes.
    format.Format.nBlockAlign = static_cast<WORD>(channels * bits / 8);
    format.Format.nAvgBytesPerSec = rate * format.Format.nBlockAlign;
    if (extensible) {
        // Counts only the bytes that follow the basic WAVEFORMATEX. The plain form leaves it at 0.
        format.Format.cbSize = sizeof(WAVEFORMATEXTENSIBLE) - sizeof(WAVEFORMATEX);
        format.Samples.wValidBitsPerSample = bits;
        format.dwChannelMask = channels == 2 ? (SPEAKER_FRONT_LEFT | SPEAKER_FRONT_RIGHT) : SPEAKER_FRONT_CENTER;
        format.SubFormat = {tag, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};
    }
    return format;
}

SimAudio& SimAudio::Instance()
{
    static SimAudio audio;
    return audio;
}

void SimAudio::Reset()
{
    std::lock_guard lock(m_lock);
    m_endpoints.clear();
    m_default = -1;
    m_clients.clear();
    // Destroys the streams themselves, so no thread may still be using an AudioStream pointer.
    m_streams.clear();
    m_opened = 0;
    m_misuses = 0;
    m_packets = 0;
}

int SimAudio::AddEndpoint(const SimAudioEndpointSetup& setup)
{
    std::lock_guard lock(m_lock);
    m_endpoints.push_back(setup);
    // The id is the index in the list, so ids start from 0 again after a Reset.
    return static_cast<int>(m_endpoints.size()) - 1;
}

void SimAudio::SetDefaultEndpoint(int id)
{
    std::lock_guard lock(m_lock);
    m_default = id;
}

void SimAudio::NotifyDefaultChanged(int id, EDataFlow flow, ERole role)
{
    std::vector<IMMNotificationClient*> clients;
    {
        std::lock_guard lock(m_lock);
        m_default = id;
        // The list is copied so that the callbacks run without the lock, and a client may call
        // back into SimAudio. The new default is already in place by then.
        clients = m_clients;
    }
    wchar_t name[32];
    swprintf(name, 32, L"sim-endpoint-%d", id);
    // The name lives on this function's stack, so a client that needs it later must copy it.
    for (IMMNotificationClient* client : clients) client->OnDefaultDeviceChanged(flow, role, name);
}

void SimAudio::BreakStreams()
{
    std::lock_guard lock(m_lock);
    // Only marks the streams. Each one fails at its next read that would have delivered a packet.
    for (auto& stream : m_streams)
        if (!stream->closed) stream->broken = true;
}

int SimAudio::StreamsOpened() const
{
    std::lock_guard lock(m_lock);
    return m_opened;
}

int SimAudio::OpenStreams() const
{
    std::lock_guard lock(m_lock);
    // Closed streams stay in the list, so they have to be left out of the count.
    return static_cast<int>(std::count_if(m_streams.begin(), m_streams.end(), [](auto& s) { return !s->closed; }));
}

int SimAudio::Misuses() const { return m_misuses; }

int SimAudio::Clients() const
{
    std::lock_guard lock(m_lock);
    return static_cast<int>(m_clients.size());
}

long long SimAudio::PacketsRead() const { return m_packets; }

void SimAudio::CountMisuse() { ++m_misuses; }

void SimAudio::Register(IMMNotificationClient* client)
{
    std::lock_guard lock(m_lock);
    if (client) m_clients.push_back(client);
}

void SimAudio::Unregister(IMMNotificationClient* client)
{
    std::lock_guard lock(m_lock);
    // Removes every entry for this client, even if it was registered more than once.
    m_clients.erase(std::remove(m_clients.begin(), m_clients.end(), client), m_clients.end());
}

int SimAudio::DefaultEndpoint() const
{
    std::lock_guard lock(m_lock);
    return m_default;
}

AudioStream* SimAudio::Open(int endpoint)
{
    // Counted, but the open still goes ahead.
    if (!t_entered) CountMisuse();
    std::lock_guard lock(m_lock);
    if (endpoint < 0 || endpoint >= static_cast<int>(m_endpoints.size()) ||
        m_endpoints[static_cast<size_t>(endpoint)].refuseCapture)
        return nullptr;
    auto stream = std::make_unique<AudioStream>();
    stream->setup = m_endpoints[static_cast<size_t>(endpoint)];
    stream->waiting = stream->setup.packetsPerRead;
    // The list holds pointers, so the address handed out stays good while the vector grows.
    m_streams.push_back(std::move(stream));
    ++m_opened;
    return m_streams.back().get();
}

void SimAudio::Close(AudioStream* stream)
{
    StreamCall call(*this, stream->busy);
    std::lock_guard lock(m_lock);
    // Catches a second close and a close with a packet still out. StreamCall above has already
    // caught a close during a read.
    if (stream->closed || stream->held) CountMisuse();
    stream->closed = true;
    // What a late reader would find in freed memory.
    std::fill(stream->buffer.begin(), stream->buffer.end(), BYTE{0xFF});
}

AudioPacket SimAudio::Read(AudioStream* stream)
{
    StreamCall call(*this, stream->busy);
    AudioPacket packet;
    if (stream->closed || stream->held) {
        CountMisuse();
        return packet;
    }
    // Give a thread that would close the stream now the chance to.
    SwitchToThread();
    if (stream->setup.readMicroseconds > 0) {
        LARGE_INTEGER frequency, start, now;
        QueryPerformanceFrequency(&frequency);
        QueryPerformanceCounter(&start);
        // Spins instead of sleeping, for microsecond precision. Both sides are multiplied out to
        // avoid division: at 10 MHz, 500 microseconds end after 5000 ticks.
        do QueryPerformanceCounter(&now);
        while ((now.QuadPart - start.QuadPart) * 1000000 < stream->setup.readMicroseconds * frequency.QuadPart);
    }
    // Ends one batch with an empty packet and refills the count. With packetsPerRead at 2, reads
    // give two packets, then an empty one, then two more.
    if (stream->waiting == 0) {
        stream->waiting = stream->setup.packetsPerRead;
        return packet;
    }
    --stream->waiting;
    packet.frames = stream->setup.framesPerPacket;
    // Tests and clears the mark in one step, so one break spoils one read. The packet has a frame
    // count but no generated data, and must not be released because held stays false.
    if (stream->broken.exchange(false)) return packet;
    Generate(*stream);
    packet.data = stream->buffer.data();
    packet.flags = stream->setup.silentPackets ? AUDCLNT_BUFFERFLAGS_SILENT : 0;
    stream->held = true;
    ++m_packets;
    return packet;
}

void SimAudio::Release(AudioStream* stream, UINT32 frames)
{
    StreamCall call(*this, stream->busy);
    // A packet must be given back whole, with the same frame count that Read reported. The stream
    // becomes readable again even after a miscounted release.
    if (stream->closed || !stream->held || frames != stream->setup.framesPerPacket) CountMisuse();
    stream->held = false;
}

// ---- the seam ----

bool EnterAudioThread()
{
    t_entered = true;
    return true;
}

void LeaveAudioThread()
{
    t_entered = false;
}

AudioEnumerator* OpenAudioEnumerator(IMMNotificationClient* client)
{
    SimAudio::Instance().Register(client);
    // Keeps the client so that CloseAudioEnumerator can unregister the same pointer. Until then
    // the client must stay alive, as notifications reach it.
    return new AudioEnumerator{client};
}

void CloseAudioEnumerator(AudioEnumerator* enumerator)
{
    if (!enumerator) return;
    SimAudio::Instance().Unregister(enumerator->client);
    delete enumerator;
}

AudioEndpoint* GetDefaultRenderEndpoint(AudioEnumerator* enumerator)
{
    if (!enumerator) return nullptr;
    const int id = SimAudio::Instance().DefaultEndpoint();
    // A negative id means there is no default endpoint. Otherwise the caller owns the result and
    // hands it to ReleaseAudioEndpoint.
    return id < 0 ? nullptr : new AudioEndpoint{id};
}

void ReleaseAudioEndpoint(AudioEndpoint* endpoint)
{
    delete endpoint;
}

AudioStream* OpenAudioStream(AudioEndpoint* endpoint, bool)
{
    if (!endpoint) return nullptr;
    // Only the id is used, so the endpoint may be released while the stream is still open.
    return SimAudio::Instance().Open(endpoint->id);
}

void CloseAudioStream(AudioStream* stream)
{
    if (stream) SimAudio::Instance().Close(stream);
}

const WAVEFORMATEX* GetAudioStreamFormat(const AudioStream* stream)
{
    // Points into the stream's own setup, so it must not be freed and lasts as long as the stream
    // object.
    return stream ? &stream->setup.format.Format : nullptr;
}

AudioPacket ReadAudioPacket(AudioStream* stream)
{
    return stream ? SimAudio::Instance().Read(stream) : AudioPacket{};
}

void ReleaseAudioPacket(AudioStream* stream, UINT32 frames)
{
    if (stream) SimAudio::Instance().Release(stream, frames);
}

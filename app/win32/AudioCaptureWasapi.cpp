// The audio seam over MMDevice and WASAPI: the default render endpoint of the
// console role, captured in shared-mode loopback on its own mix format.
#include "AudioCapture.h"

#include <audioclient.h>
#include <objbase.h>

struct AudioEnumerator {
    IMMDeviceEnumerator* enumerator;
    // Null when no callback is registered, so closing unregisters only what was registered. No
    // reference is added here.
    IMMNotificationClient* client;
};

struct AudioEndpoint {
    IMMDevice* device;
};

struct AudioStream {
    IAudioClient* client = nullptr;
    IAudioCaptureClient* capture = nullptr;
    WAVEFORMATEX* format = nullptr;  // CoTaskMemAlloc'd by GetMixFormat
    bool started = false;
};

namespace {

template <class T>
void ReleaseCom(T*& object)
{
    if (object) {
        object->Release();
        object = nullptr;
    }
}

// Also frees a stream that was only partly opened: ReleaseCom skips null interfaces, CoTaskMemFree
// accepts null, and Stop runs only after a successful Start.
void FreeStream(AudioStream* stream)
{
    if (stream->started) stream->client->Stop();
    ReleaseCom(stream->capture);
    ReleaseCom(stream->client);
    CoTaskMemFree(stream->format);
    delete stream;
}

} // namespace

// False when the thread already belongs to a single-threaded apartment. Only a true result may be
// paired with LeaveAudioThread.
bool EnterAudioThread()
{
    // S_FALSE: already in the apartment, which still wants its own leave.
    return SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED));
}

void LeaveAudioThread()
{
    CoUninitialize();
}

AudioEnumerator* OpenAudioEnumerator(IMMNotificationClient* client)
{
    IMMDeviceEnumerator* enumerator = nullptr;
    if (FAILED(CoCreateInstance(__uuidof(MMDeviceEnumerator), nullptr, CLSCTX_ALL, __uuidof(IMMDeviceEnumerator),
                                reinterpret_cast<void**>(&enumerator))) ||
        !enumerator)
        return nullptr;
    // A failed registration costs only the notifications; the enumerator is still returned.
    if (client && FAILED(enumerator->RegisterEndpointNotificationCallback(client))) client = nullptr;
    return new AudioEnumerator{enumerator, client};
}

void CloseAudioEnumerator(AudioEnumerator* enumerator)
{
    if (!enumerator) return;
    // Unregistering needs the live enumerator, so it comes before the Release.
    if (enumerator->client) enumerator->enumerator->UnregisterEndpointNotificationCallback(enumerator->client);
    enumerator->enumerator->Release();
    delete enumerator;
}

AudioEndpoint* GetDefaultRenderEndpoint(AudioEnumerator* enumerator)
{
    if (!enumerator) return nullptr;
    IMMDevice* device = nullptr;
    if (FAILED(enumerator->enumerator->GetDefaultAudioEndpoint(eRender, eConsole, &device)) || !device)
        return nullptr;
    // The endpoint keeps the device's reference and stays on that device when the default changes
    // later.
    return new AudioEndpoint{device};
}

void ReleaseAudioEndpoint(AudioEndpoint* endpoint)
{
    if (!endpoint) return;
    endpoint->device->Release();
    delete endpoint;
}

AudioStream* OpenAudioStream(AudioEndpoint* endpoint, bool plainCapture)
{
    if (!endpoint) return nullptr;
    auto* stream = new AudioStream;
    const DWORD flags = plainCapture ? 0 : AUDCLNT_STREAMFLAGS_LOOPBACK;
    // The order matters: Initialize needs the mix format, GetService needs an initialized client,
    // and Start comes last. The && chain stops at the first failure, and FreeStream then releases
    // whatever was obtained.
    const bool opened =
        SUCCEEDED(endpoint->device->Activate(__uuidof(IAudioClient), CLSCTX_ALL, nullptr,
                                             reinterpret_cast<void**>(&stream->client))) &&
        stream->client && SUCCEEDED(stream->client->GetMixFormat(&stream->format)) && stream->format &&
        SUCCEEDED(stream->client->Initialize(AUDCLNT_SHAREMODE_SHARED, flags, 0, 0, stream->format, nullptr)) &&
        SUCCEEDED(stream->client->GetService(__uuidof(IAudioCaptureClient), reinterpret_cast<void**>(&stream->capture))) &&
        stream->capture && SUCCEEDED(stream->client->Start());
    if (!opened) {
        FreeStream(stream);
        return nullptr;
    }
    stream->started = true;
    return stream;
}

void CloseAudioStream(AudioStream* stream)
{
    if (stream) FreeStream(stream);
}

const WAVEFORMATEX* GetAudioStreamFormat(const AudioStream* stream)
{
    // The stream keeps ownership, so the pointer is valid only until CloseAudioStream.
    return stream ? stream->format : nullptr;
}

AudioPacket ReadAudioPacket(AudioStream* stream)
{
    AudioPacket packet;
    if (!stream) return packet;
    BYTE* data = nullptr;
    UINT32 frames = 0;
    DWORD flags = 0;
    // An empty buffer is a success code, AUDCLNT_S_BUFFER_EMPTY, so it passes this test and gives
    // a packet of 0 frames.
    if (FAILED(stream->capture->GetBuffer(&data, &frames, &flags, nullptr, nullptr))) return packet;
    // Points into WASAPI's own buffer, so the data must be used before ReleaseAudioPacket.
    packet.data = data;
    packet.frames = frames;
    packet.flags = flags;
    return packet;
}

void ReleaseAudioPacket(AudioStream* stream, UINT32 frames)
{
    // WASAPI accepts either the full frame count of the packet just read or 0, which leaves the
    // packet to be read again. Each packet with frames must be released before the next read.
    if (stream) stream->capture->ReleaseBuffer(frames);
}

#pragma once
// The Visualizer's source of samples: the render endpoints of the system, the
// default one among them, and a capture stream on an endpoint that hands out
// packets of interleaved frames in the endpoint's mix format.
//
// The functions below form the audio seam: the program links the WASAPI
// version (app/win32: MMDevice enumeration and shared-mode loopback capture),
// the tests and benchmarks link generated samples (sim/). Every function
// accepts null for its object and then does nothing or answers "nothing".
//
// Threads: a thread that calls any of these first calls EnterAudioThread.
// One stream is used by one thread at a time; the caller serialises the
// stream's use and its close.

#include <windows.h>
#include <mmdeviceapi.h>
#include <mmreg.h>

struct AudioEnumerator;  // the system's endpoint list, with its notification client
struct AudioEndpoint;    // one render endpoint
struct AudioStream;      // a started capture of an endpoint

// Joins the multithreaded COM apartment; true when the thread must leave it
// again with LeaveAudioThread.
bool EnterAudioThread();
void LeaveAudioThread();

// Opens the endpoint list and registers the client for endpoint
// notifications, which arrive on a system thread; null when the system has no
// endpoint list.
AudioEnumerator* OpenAudioEnumerator(IMMNotificationClient* client);
// Unregisters the client and closes the list; no notification arrives after it.
void CloseAudioEnumerator(AudioEnumerator* enumerator);

// The default render endpoint of the console role; null when there is none.
AudioEndpoint* GetDefaultRenderEndpoint(AudioEnumerator* enumerator);
void ReleaseAudioEndpoint(AudioEndpoint* endpoint);

// Activates a client on the endpoint, initialises it in shared mode on the
// endpoint's mix format (loopback capture of what the endpoint plays unless
// plainCapture is set), gets its capture service and starts it. Null as soon
// as one step fails, with everything made so far released.
AudioStream* OpenAudioStream(AudioEndpoint* endpoint, bool plainCapture);
// Stops and releases the stream.
void CloseAudioStream(AudioStream* stream);

// The mix format the stream delivers; owned by the stream. Null for null.
const WAVEFORMATEX* GetAudioStreamFormat(const AudioStream* stream);

// One packet of captured frames. frames 0 means nothing is waiting (or the
// read failed); data may be null with frames > 0 when the stream broke.
struct AudioPacket {
    const BYTE* data = nullptr;
    UINT32 frames = 0;
    DWORD flags = 0;  // AUDCLNT_BUFFERFLAGS_*
};

// The next packet; each packet with frames > 0 is handed back with
// ReleaseAudioPacket before the next read.
AudioPacket ReadAudioPacket(AudioStream* stream);
void ReleaseAudioPacket(AudioStream* stream, UINT32 frames);

#pragma once
// What a capture's mix format holds and its conversion to floats: the
// Visualizer reads IEEE floats of 32 bits and integer PCM of 8, 16, 24 or 32
// bits (plain or extensible format), and refuses every other format instead
// of reading its bytes as something they are not.

#include <windows.h>
#include <mmreg.h>

#include <cstddef>

enum class SampleEncoding { Unsupported, Float32, Pcm8, Pcm16, Pcm24, Pcm32 };

struct SampleFormat {
    SampleEncoding encoding = SampleEncoding::Unsupported;
    unsigned channels = 0;
    unsigned bytesPerSample = 0;

    bool Supported() const { return encoding != SampleEncoding::Unsupported; }
};

// The encoding of a mix format; Unsupported for null, for no channels, for a
// block size that is not channels x sample size, and for every other kind.
SampleFormat DescribeMixFormat(const WAVEFORMATEX* format);

// Converts `samples` interleaved samples (frames x channels) to floats, full
// scale -1 to 1. An unsupported format gives zeros.
void ConvertToFloats(const SampleFormat& format, const BYTE* data, size_t samples, float* out);

#include "AudioSamples.h"

#include <cstdint>
#include <cstring>

namespace {

// The media subtypes of the extensible format are the format tag in the
// first field of this base GUID.
constexpr GUID kSubtypeBase = {0x00000000, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};

// The plain format tag of an extensible format's subtype; 0 for another GUID.
WORD SubtypeTag(const GUID& subtype)
{
    if (subtype.Data1 > 0xFFFF || subtype.Data2 != kSubtypeBase.Data2 || subtype.Data3 != kSubtypeBase.Data3 ||
        std::memcmp(subtype.Data4, kSubtypeBase.Data4, sizeof subtype.Data4) != 0)
        return 0;
    return static_cast<WORD>(subtype.Data1);
}

SampleEncoding Encoding(WORD tag, WORD bits)
{
    if (tag == WAVE_FORMAT_IEEE_FLOAT) return bits == 32 ? SampleEncoding::Float32 : SampleEncoding::Unsupported;
    if (tag != WAVE_FORMAT_PCM) return SampleEncoding::Unsupported;
    switch (bits) {
    case 8: return SampleEncoding::Pcm8;
    case 16: return SampleEncoding::Pcm16;
    case 24: return SampleEncoding::Pcm24;
    case 32: return SampleEncoding::Pcm32;
    default: return SampleEncoding::Unsupported;
    }
}

} // namespace

SampleFormat DescribeMixFormat(const WAVEFORMATEX* format)
{
    SampleFormat result;
    if (!format || format->nChannels == 0) return result;
    WORD tag = format->wFormatTag;
    if (tag == WAVE_FORMAT_EXTENSIBLE) {
        if (format->cbSize < sizeof(WAVEFORMATEXTENSIBLE) - sizeof(WAVEFORMATEX)) return result;
        tag = SubtypeTag(reinterpret_cast<const WAVEFORMATEXTENSIBLE*>(format)->SubFormat);
    }
    // The container size decides the layout; fewer valid bits in it only
    // leave the low bits zero.
    const SampleEncoding encoding = Encoding(tag, format->wBitsPerSample);
    const unsigned bytes = format->wBitsPerSample / 8u;
    if (encoding == SampleEncoding::Unsupported || format->nBlockAlign != format->nChannels * bytes) return result;
    result.encoding = encoding;
    result.channels = format->nChannels;
    result.bytesPerSample = bytes;
    return result;
}

void ConvertToFloats(const SampleFormat& format, const BYTE* data, size_t samples, float* out)
{
    switch (format.encoding) {
    case SampleEncoding::Float32:
        std::memcpy(out, data, samples * sizeof(float));
        return;
    case SampleEncoding::Pcm8:
        for (size_t i = 0; i < samples; ++i) out[i] = (static_cast<int>(data[i]) - 128) / 128.0f;
        return;
    case SampleEncoding::Pcm16:
        for (size_t i = 0; i < samples; ++i) {
            int16_t v;
            std::memcpy(&v, data + 2 * i, 2);
            out[i] = v / 32768.0f;
        }
        return;
    case SampleEncoding::Pcm24:
        for (size_t i = 0; i < samples; ++i) {
            const BYTE* p = data + 3 * i;
            // Into the top of a 32-bit value, so that the shift carries the sign.
            const int32_t v = static_cast<int32_t>(static_cast<uint32_t>(p[0]) << 8 | static_cast<uint32_t>(p[1]) << 16 |
                                                   static_cast<uint32_t>(p[2]) << 24);
            out[i] = static_cast<float>(v >> 8) / 8388608.0f;
        }
        return;
    case SampleEncoding::Pcm32:
        for (size_t i = 0; i < samples; ++i) {
            int32_t v;
            std::memcpy(&v, data + 4 * i, 4);
            out[i] = static_cast<float>(v) / 2147483648.0f;
        }
        return;
    case SampleEncoding::Unsupported:
        break;
    }
    std::memset(out, 0, samples * sizeof(float));
}

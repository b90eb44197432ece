// Which mix formats the capture reads, and their samples as floats.
#include "AudioSamples.h"

#include <gtest/gtest.h>


#include <vector>

namespace {

constexpr GUID kPcm = {0x00000001, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};
constexpr GUID kFloat = {0x00000003, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};
// Differs from kPcm in the last byte only, so a check of just the first field, which holds the
// format tag, would wrongly accept it as PCM.
constexpr GUID kOther = {0x00000001, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x72}};

struct FormatCase {
    const char* name;
    WORD tag;          // WAVE_FORMAT_EXTENSIBLE: the subtype decides
    GUID subtype;
    WORD channels;
    WORD bits;
    WORD blockAlign;   // 0: channels x bits / 8
    WORD cbSize;       // of the extensible part; 22 when 0
    SampleEncoding encoding;
};

// Fills the extensible part only for the extensible tag; a plain format keeps cbSize 0 and a
// zeroed tail.
WAVEFORMATEXTENSIBLE Build(const FormatCase& c)
{
    WAVEFORMATEXTENSIBLE f{};
    f.Format.wFormatTag = c.tag;
    f.Format.nChannels = c.channels;
    f.Format.nSamplesPerSec = 48000;
    f.Format.wBitsPerSample = c.bits;
    // One block holds a sample of each channel: 6 channels of 24 bits give 6 x 24 / 8 = 18 bytes.
    // A row with its own value overrides this, as the 6 of "block_mismatch" does where 4 would
    // fit.
    f.Format.nBlockAlign = c.blockAlign ? c.blockAlign : static_cast<WORD>(c.channels * c.bits / 8);
    f.Format.nAvgBytesPerSec = 48000u * f.Format.nBlockAlign;
    if (c.tag == WAVE_FORMAT_EXTENSIBLE) {
        // 22 bytes follow the basic header: 2 for the valid bits, 4 for the channel mask and 16
        // for the subtype.
        f.Format.cbSize = c.cbSize ? c.cbSize : 22;
        f.Samples.wValidBitsPerSample = c.bits;
        f.SubFormat = c.subtype;
    }
    return f;
}

class MixFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(MixFormat, IsReadOnlyWhenItsLayoutIsKnown)
{
    const FormatCase& c = GetParam();
    const WAVEFORMATEXTENSIBLE f = Build(c);
    // Passes a pointer to the first member of the larger structure, so the extensible fields can
    // be reached through it once the tag and cbSize announce them.
    const SampleFormat format = DescribeMixFormat(&f.Format);
    EXPECT_EQ(format.encoding, c.encoding);
    EXPECT_EQ(format.Supported(), c.encoding != SampleEncoding::Unsupported);
    // Channels and sample size are checked only for a readable format; for the others the test
    // leaves their values open.
    if (format.Supported()) {
        EXPECT_EQ(format.channels, c.channels);
        EXPECT_EQ(format.bytesPerSample, c.bits / 8u);
    }
}

constexpr WORD kExt = WAVE_FORMAT_EXTENSIBLE;
// The refused rows mostly stay close to an accepted one: "ext_too_short" is "ext_float" with a
// cbSize of 10. The names become part of the test names, so they must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, MixFormat,
    ::testing::Values(
        FormatCase{"float", WAVE_FORMAT_IEEE_FLOAT, {}, 2, 32, 0, 0, SampleEncoding::Float32},
        FormatCase{"ext_float", kExt, kFloat, 2, 32, 0, 0, SampleEncoding::Float32},
        FormatCase{"pcm16", WAVE_FORMAT_PCM, {}, 2, 16, 0, 0, SampleEncoding::Pcm16},
        FormatCase{"ext_pcm8_mono", kExt, kPcm, 1, 8, 0, 0, SampleEncoding::Pcm8},
        FormatCase{"ext_pcm24", kExt, kPcm, 6, 24, 0, 0, SampleEncoding::Pcm24},
        FormatCase{"ext_pcm32", kExt, kPcm, 2, 32, 0, 0, SampleEncoding::Pcm32},
        FormatCase{"float64", WAVE_FORMAT_IEEE_FLOAT, {}, 2, 64, 0, 0, SampleEncoding::Unsupported},
        FormatCase{"pcm12", WAVE_FORMAT_PCM, {}, 2, 12, 3, 0, SampleEncoding::Unsupported},
        FormatCase{"alaw", WAVE_FORMAT_ALAW, {}, 1, 8, 0, 0, SampleEncoding::Unsupported},
        FormatCase{"ext_other_subtype", kExt, kOther, 2, 16, 0, 0, SampleEncoding::Unsupported},
        FormatCase{"ext_too_short", kExt, kFloat, 2, 32, 0, 10, SampleEncoding::Unsupported},
        FormatCase{"no_channels", WAVE_FORMAT_PCM, {}, 0, 16, 0, 0, SampleEncoding::Unsupported},
        FormatCase{"block_mismatch", WAVE_FORMAT_PCM, {}, 2, 16, 6, 0, SampleEncoding::Unsupported}),
    [](const ::testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

TEST(MixFormatNull, IsUnsupported)
{
    EXPECT_FALSE(DescribeMixFormat(nullptr).Supported());
}

// The number of floats sets how many samples are converted, so `data` must hold that many times
// `bytes`: 4 samples of 3 bytes make the 12 bytes of "pcm24".
struct ConvertCase {
    const char* name;
    SampleEncoding encoding;
    unsigned bytes;
    std::vector<BYTE> data;     // little-endian samples
    std::vector<float> floats;  // what they stand for
};

class SampleConversion : public ::testing::TestWithParam<ConvertCase> {};

TEST_P(SampleConversion, MapsFullScaleToPlusMinusOne)
{
    const ConvertCase& c = GetParam();
    SampleFormat format;
    format.encoding = c.encoding;
    format.channels = 1;
    format.bytesPerSample = c.bytes;
    // Filled with a value no row expects, so an output left unwritten is noticed. The unsupported
    // row depends on this: it must come out as zeros, not untouched.
    std::vector<float> out(c.floats.size(), 99.0f);
    // The count is in samples, not bytes; with one channel it equals the number of floats.
    ConvertToFloats(format, c.data.data(), out.size(), out.data());
    for (size_t i = 0; i < out.size(); ++i) EXPECT_FLOAT_EQ(out[i], c.floats[i]) << "sample " << i;
}

// 8-bit samples are unsigned around 0x80: 0xC0 gives (192 - 128) / 128 = 0.5. The wider integers
// are signed: the bytes 00 C0 are -16384, and / 32768 that is -0.5. The negative peak reaches -1
// exactly, the positive one stays a step below 1. The last 24-bit sample, all FF, is -1 and comes
// out right only when its sign is extended.
INSTANTIATE_TEST_SUITE_P(
    Table, SampleConversion,
    ::testing::Values(
        ConvertCase{"pcm8", SampleEncoding::Pcm8, 1, {0x00, 0x80, 0xFF, 0xC0}, {-1.0f, 0.0f, 127.0f / 128, 0.5f}},
        ConvertCase{"pcm16", SampleEncoding::Pcm16, 2, {0x00, 0x80, 0x00, 0x00, 0xFF, 0x7F, 0x00, 0xC0},
                    {-1.0f, 0.0f, 32767.0f / 32768, -0.5f}},
        ConvertCase{"pcm24", SampleEncoding::Pcm24, 3, {0x00, 0x00, 0x80, 0xFF, 0xFF, 0x7F, 0x00, 0x00, 0x40, 0xFF, 0xFF, 0xFF},
                    {-1.0f, 8388607.0f / 8388608, 0.5f, -1.0f / 8388608}},
        ConvertCase{"pcm32", SampleEncoding::Pcm32, 4, {0x00, 0x00, 0x00, 0x80, 0x00, 0x00, 0x00, 0x40},
                    {-1.0f, 0.5f}},
        ConvertCase{"float", SampleEncoding::Float32, 4, {0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0xBF},
                    {1.0f, -0.5f}},
        ConvertCase{"unsupported", SampleEncoding::Unsupported, 2, {0xFF, 0x7F, 0xFF, 0x7F}, {0.0f, 0.0f}}),
    [](const ::testing::TestParamInfo<ConvertCase>& info) { return std::string(info.param.name); });

} // namespace

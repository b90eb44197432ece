// Writes a contact sheet of the Visualizer's 21 effects as a 24-bit BMP, for
// looking at them: one row per effect mode, top to bottom 0 to 20; on the
// left the effect painted whole, on the right a frame of its bars over the
// black background of the music mode, driven by generated samples (noise for
// the even modes, a tone on bin 20 for the odd ones). Images are drawn at
// twice their size with a 4 px gap.
//   wine visualizer_sheet.exe <file.bmp>

#include <windows.h>

#include <cstdio>
#include <vector>

#include "SimAudio.h"
#include "Visualizer.h"

namespace {

constexpr int kScale = 2;
constexpr int kGap = 4;
constexpr int kCellWidth = Visualizer::kColumns * kScale;
constexpr int kCellHeight = Visualizer::kRows * kScale;
constexpr int kWidth = 2 * kCellWidth + 3 * kGap;
constexpr int kHeight = Visualizer::kEffectCount * (kCellHeight + kGap) + kGap;

void Blit(std::vector<uint32_t>& sheet, const std::vector<uint32_t>& image, int left, int top)
{
    for (int y = 0; y < kCellHeight; ++y)
        for (int x = 0; x < kCellWidth; ++x)
            sheet[static_cast<size_t>((top + y) * kWidth + left + x)] =
                image[static_cast<size_t>((y / kScale) * Visualizer::kColumns + x / kScale)];
}

bool WriteBmp(const char* path, const std::vector<uint32_t>& sheet)
{
    const int stride = (kWidth * 3 + 3) & ~3;
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER info{};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = file.bfOffBits + static_cast<DWORD>(stride * kHeight);
    info.biSize = sizeof info;
    info.biWidth = kWidth;
    info.biHeight = -kHeight;  // top row first
    info.biPlanes = 1;
    info.biBitCount = 24;
    FILE* out = std::fopen(path, "wb");
    if (!out) return false;
    std::fwrite(&file, sizeof file, 1, out);
    std::fwrite(&info, sizeof info, 1, out);
    std::vector<unsigned char> row(static_cast<size_t>(stride));
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const uint32_t p = sheet[static_cast<size_t>(y * kWidth + x)];  // red in the low byte
            row[static_cast<size_t>(3 * x)] = static_cast<unsigned char>(p >> 16);
            row[static_cast<size_t>(3 * x + 1)] = static_cast<unsigned char>(p >> 8);
            row[static_cast<size_t>(3 * x + 2)] = static_cast<unsigned char>(p);
        }
        std::fwrite(row.data(), 1, row.size(), out);
    }
    return std::fclose(out) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: visualizer_sheet <file.bmp>\n");
        return 2;
    }
    SimAudio& audio = SimAudio::Instance();
    audio.Reset();
    SimAudioEndpointSetup music;
    music.signal = SimAudioSignal::Noise(0.3);
    const int noise = audio.AddEndpoint(music);
    music.signal = SimAudioSignal::Sine(20 * 48000.0 / 512.0, 0.06);
    const int tone = audio.AddEndpoint(music);

    std::vector<uint32_t> sheet(static_cast<size_t>(kWidth * kHeight), 0x303030);
    for (int mode = 0; mode < Visualizer::kEffectCount; ++mode) {
        const int top = kGap + mode * (kCellHeight + kGap);
        Visualizer visualizer;
        audio.SetDefaultEndpoint(mode % 2 ? tone : noise);
        visualizer.Initialize();
        visualizer.SetBarMode(mode);
        visualizer.SetBackgroundMode(0);
        visualizer.SetBackgroundBrightness(0);
        for (int i = 0; i < 10; ++i) visualizer.RenderFrame();
        std::vector<uint32_t> whole(Visualizer::kPixels);
        visualizer.PaintEffect(mode, 100, whole.data());
        Blit(sheet, whole, kGap, top);
        Blit(sheet, visualizer.FrontFrame(), 2 * kGap + kCellWidth, top);
    }
    audio.Reset();
    if (!WriteBmp(argv[1], sheet)) {
        std::fprintf(stderr, "visualizer_sheet: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}

// Nine-part skin frame drawn by MRender over a 1200 x 720 dialog, beside the
// same image drawn once with a plain GDI+ DrawImage (the floor). Prints the
// figures; it does not judge them.
//   zemu_render_bench [rounds]

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "BenchClock.h"
#include "MRender.h"
#include "ZemuGdiplus.h"

namespace {

constexpr int kWidth = 1200;
constexpr int kHeight = 720;
constexpr int kSkin = 120;   // a dialog background skin
constexpr int kMargin = 24;  // its corner size

struct Figures
{
    double p50, p95, mean;
};

Figures Summarise(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    double sum = 0;
    for (double v : ms)
        sum += v;
    auto at = [&](double q) { return ms[static_cast<size_t>(q * static_cast<double>(ms.size() - 1))]; };
    return Figures{at(0.5), at(0.95), sum / static_cast<double>(ms.size())};
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;

    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartup(&token, &input, nullptr);
    {
        // A skin with shaded corners, edges and centre, as a loaded PNG is.
        Gdiplus::Bitmap skin(kSkin, kSkin, PixelFormat32bppARGB);
        for (int y = 0; y < kSkin; ++y)
            for (int x = 0; x < kSkin; ++x)
                skin.SetPixel(x, y, Gdiplus::Color(static_cast<BYTE>(200 + (x + y) % 56), static_cast<BYTE>(x * 2),
                                                   static_cast<BYTE>(y * 2), static_cast<BYTE>((x * y) % 256)));

        HDC dc = MRender::CreateCompatibleDC(nullptr);
        void* bits = nullptr;
        HBITMAP target = MRender::CreateARGB32Bitmap(dc, kWidth, kHeight, &bits);
        HGDIOBJ old = SelectObject(dc, target);
        {
            Gdiplus::Graphics graphics(dc);
            const CRect dest(0, 0, kWidth, kHeight);
            const Gdiplus::Rect whole(0, 0, kWidth, kHeight);

            auto frame = [&] { MRender::DrawImageFrame(&graphics, &skin, dest, 0, 0, kSkin, kSkin, kMargin); };
            auto plain = [&] { graphics.DrawImage(&skin, whole, 0, 0, kSkin, kSkin, Gdiplus::UnitPixel); };

            for (int i = 0; i < 5; ++i) {  // warm the caches of both paths
                frame();
                plain();
            }
            std::vector<double> frameMs, plainMs;
            frameMs.reserve(static_cast<size_t>(rounds));
            plainMs.reserve(static_cast<size_t>(rounds));
            for (int i = 0; i < rounds; ++i) {
                // Alternated, so that both see the same machine load.
                double t0 = NowMs();
                frame();
                graphics.Flush(Gdiplus::FlushIntentionSync);
                double t1 = NowMs();
                plain();
                graphics.Flush(Gdiplus::FlushIntentionSync);
                double t2 = NowMs();
                frameMs.push_back(t1 - t0);
                plainMs.push_back(t2 - t1);
            }
            Figures f = Summarise(frameMs);
            Figures p = Summarise(plainMs);
            std::printf("zemu_render_bench: %d rounds, %d x %d target, %d x %d skin, margin %d\n", rounds, kWidth, kHeight,
                        kSkin, kSkin, kMargin);
            std::printf("  MRender::DrawImageFrame  p50 %.3f ms  p95 %.3f ms  mean %.3f ms\n", f.p50, f.p95, f.mean);
            std::printf("  one GDI+ DrawImage       p50 %.3f ms  p95 %.3f ms  mean %.3f ms\n", p.p50, p.p95, p.mean);
            std::printf("  ratio (p50)              %.2f x the floor (aim: within 1.5)\n", f.p50 / p.p50);
        }

        SelectObject(dc, old);
        DeleteObject(target);
        DeleteDC(dc);
    }
    Gdiplus::GdiplusShutdown(token);
    return 0;
}

// Paint costs of a 1200 x 720 skinned dialog holding 100 image buttons and a
// scrolled panel, beside the floor: a bare BitBlt of a back buffer of the
// same size to the window. Prints p50 and p95 in milliseconds.
//
// Run under a display (Xvfb with Wine here). The paint manager pauses 15 ms
// after every WM_PAINT to cap the frame rate; the WM_PAINT figures include
// that pause, the "work" figures are the same drawing done through the
// controls' own Draw into a fresh back buffer, without it.

#include <windows.h>
#include <ole2.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchClock.h"
#include "CImageButton.h"
#include "MButton.h"
#include "MDialog.h"
#include "MPanel.h"
#include "MRender.h"
#include "Manager.h"
#include "ZemuGdiplus.h"

namespace {

const int kWidth = 1200;
const int kHeight = 720;
const int kRuns = 200;

void Report(const char* what, std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    auto at = [&](double q) { return ms[std::min(ms.size() - 1, static_cast<size_t>(q * ms.size()))]; };
    std::printf("%-62s p50 %8.3f ms   p95 %8.3f ms\n", what, at(0.50), at(0.95));
}

void Pump()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

bool WritePng(const std::wstring& path, int width, int height, DWORD (*colourAt)(int, int))
{
    UINT count = 0, size = 0;
    Gdiplus::GetImageEncodersSize(&count, &size);
    std::vector<BYTE> buffer(size);
    auto* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
    Gdiplus::GetImageEncoders(count, size, codecs);
    for (UINT i = 0; i < count; ++i) {
        if (std::wstring(codecs[i].MimeType) != L"image/png") continue;
        Gdiplus::Bitmap bitmap(width, height, PixelFormat32bppARGB);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) bitmap.SetPixel(x, y, Gdiplus::Color(colourAt(x, y)));
        return bitmap.Save(path.c_str(), &codecs[i].Clsid, nullptr) == Gdiplus::Ok;
    }
    return false;
}

// A skin strip of four 48 x 48 frames with soft alpha, and a 24 x 24 icon.
DWORD StripPixel(int x, int y)
{
    static const DWORD looks[4] = {0x3A3F44, 0x4A90D9, 0x2A6FB0, 0x555555};
    const int fx = x % 48;
    const bool edge = fx < 2 || fx > 45 || y < 2 || y > 45;
    return (edge ? 0x80000000 : 0xFF000000) | looks[x / 48];
}
DWORD IconPixel(int x, int y) { return ((x - 12) * (x - 12) + (y - 12) * (y - 12) < 100) ? 0xFFFFFFFF : 0; }

class BenchDialog : public MDialog
{
public:
    std::wstring strip;
    std::wstring icon;
    std::vector<MControl*> buttons;
    double paintStarted = 0;
    std::vector<double>* paints = nullptr;

    void InitUI(CRect) override
    {
        for (int i = 0; i < 100; ++i) {
            const int x = 20 + (i % 10) * 64;
            const int y = 20 + (i / 10) * 64;
            auto* b = static_cast<CImageButton*>(
                CreateControl(L"CImageButton", 100 + i, CRect(x, y, x + 48, y + 48), L"", TRUE, TRUE));
            b->SetImage(strip.c_str(), 4);
            b->SetIconImage(icon.c_str(), 1);
            buttons.push_back(b);
        }
        auto* panel = new MPanel(this, 300, CRect(700, 20, 1180, 700), TRUE);
        GetPaintManager()->AddControl(1, panel);
        for (int i = 0; i < 30; ++i)
            panel->CreateControl(L"MButton", 400 + i, CRect(720, 30 + 40 * i, 1150, 62 + 40 * i), L"Entry", TRUE,
                                 TRUE);
        panel->SetRect(CRect(700, 20, 1180, 700));
    }

    LRESULT OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg != WM_PAINT || !paints) return MDialog::OnWindowMessage(msg, wParam, lParam);
        const double t0 = NowMs();
        const LRESULT r = MDialog::OnWindowMessage(msg, wParam, lParam);
        paints->push_back(NowMs() - t0);
        return r;
    }
};

// Draws every root control into the back buffer, as a paint does.
void DrawAll(BenchDialog& dialog, HDC mem, const CRect& clip)
{
    MRender::FillSolidRect(mem, &clip, RGB(5, 5, 5));
    for (MControl* c : dialog.GetControls()) c->Draw(mem, clip);
}

} // namespace

int main()
{
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartup(&token, &input, nullptr);
    OleInitialize(nullptr);
    Manager::SetInstance(GetModuleHandleW(nullptr));

    // Skin files in a folder of the bench's own under the skin folder.
    const std::filesystem::path skinRoot(static_cast<const wchar_t*>(GetSkinPath()));
    const std::filesystem::path skins = std::filesystem::path(static_cast<const wchar_t*>(GetModuleDirectory())) / L"skins";
    std::error_code ec;
    const bool madeSkins = !std::filesystem::exists(skins, ec);
    const std::wstring folder = L"zemu_dialog_bench_" + std::to_wstring(GetCurrentProcessId());
    std::filesystem::create_directories(skinRoot / folder, ec);
    BenchDialog dialog;
    dialog.strip = folder + L"\\strip.png";
    dialog.icon = folder + L"\\icon.png";
    if (!WritePng((skinRoot / dialog.strip).wstring(), 4 * 48, 48, StripPixel) ||
        !WritePng((skinRoot / dialog.icon).wstring(), 24, 24, IconPixel)) {
        std::printf("could not write the skin images\n");
        return 1;
    }

    if (!dialog.Create(nullptr, L"zemu dialog bench", WS_POPUP, 0, CRect(0, 0, kWidth, kHeight))) {
        std::printf("no window (is there a display?)\n");
        return 1;
    }
    HWND hwnd = dialog.GetSafeHwnd();
    dialog.ShowWindow(SW_SHOWNOACTIVATE);
    Pump();

    std::vector<double> first, full;
    dialog.paints = &first;
    InvalidateRect(hwnd, nullptr, FALSE);
    UpdateWindow(hwnd);

    dialog.paints = &full;
    for (int i = 0; i < kRuns; ++i) {
        InvalidateRect(hwnd, nullptr, FALSE);
        UpdateWindow(hwnd);
    }

    // Hover: the pointer enters a button and leaves it; each move repaints
    // only the button (a cell copy).
    std::vector<double> hoverTotal;
    dialog.paints = nullptr;
    for (int i = 0; i < kRuns; ++i) {
        const CRect r = dialog.buttons[i % 100]->GetRect();
        const double t0 = NowMs();
        SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(r.CenterPoint().x, r.CenterPoint().y));
        UpdateWindow(hwnd);
        SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(r.right + 8, r.top));
        UpdateWindow(hwnd);
        hoverTotal.push_back((NowMs() - t0) / 2);
    }

    // The same drawing without the pause, into a fresh back buffer each time.
    HDC wnd = GetDC(hwnd);
    const CRect all(0, 0, kWidth, kHeight);
    std::vector<double> work, rerender, hoverWork, floor;
    auto buffer = [&](auto&& body) {
        HDC mem = CreateCompatibleDC(wnd);
        HBITMAP dib = MRender::CreateARGB32Bitmap(wnd, kWidth, kHeight, nullptr);
        HGDIOBJ old = SelectObject(mem, dib);
        body(mem);
        SelectObject(mem, old);
        DeleteObject(dib);
        DeleteDC(mem);
    };
    // One full repaint into a fresh back buffer, copied out; its time.
    auto timedRepaint = [&] {
        const double t0 = NowMs();
        buffer([&](HDC mem) {
            DrawAll(dialog, mem, all);
            BitBlt(wnd, 0, 0, kWidth, kHeight, mem, 0, 0, SRCCOPY);
            GdiFlush();
        });
        return NowMs() - t0;
    };
    for (int i = 0; i < kRuns; ++i)
        work.push_back(timedRepaint());
    for (int i = 0; i < 20; ++i) {
        for (MControl* c : dialog.GetControls()) c->SetUpdate(FALSE, 0);
        rerender.push_back(timedRepaint());
    }
    buffer([&](HDC mem) {
        DrawAll(dialog, mem, all);
        for (int i = 0; i < kRuns; ++i) {
            MControl* b = dialog.buttons[i % 100];
            const CRect r = b->GetRect();
            const double t0 = NowMs();
            b->OnMouseMove(0, r.CenterPoint());
            b->Draw(mem, r);
            BitBlt(wnd, r.left, r.top, r.Width(), r.Height(), mem, r.left, r.top, SRCCOPY);
            GdiFlush();
            hoverWork.push_back(NowMs() - t0);
            b->OnMouseMove(0, CPoint(-1, -1));
        }
        for (int i = 0; i < kRuns; ++i) {
            const double t0 = NowMs();
            BitBlt(wnd, 0, 0, kWidth, kHeight, mem, 0, 0, SRCCOPY);
            GdiFlush();
            floor.push_back(NowMs() - t0);
        }
    });
    ReleaseDC(hwnd, wnd);

    std::printf("1200 x 720 dialog, 100 image buttons and a panel of 30 buttons, %d runs\n", kRuns);
    Report("first WM_PAINT (every strip rendered), incl. 15 ms pause", first);
    Report("full repaint: WM_PAINT of the whole window, incl. 15 ms pause", full);
    Report("hover repaint: move + WM_PAINT of one button, incl. 15 ms pause", hoverTotal);
    Report("full repaint work: GDI fill, every control, copy; no pause", work);
    Report("the same with every cache cleared (all strips rendered)", rerender);
    Report("hover repaint work: state change, cell copy, copy out", hoverWork);
    Report("floor: bare BitBlt of the 1200 x 720 back buffer", floor);

    dialog.DestroyWindow();
    Pump();
    std::filesystem::remove_all(skinRoot / folder, ec);
    if (madeSkins) std::filesystem::remove_all(skins, ec);
    OleUninitialize();
    Gdiplus::GdiplusShutdown(token);
    return 0;
}

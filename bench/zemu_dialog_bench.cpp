// Paint costs of a 1200 x 720 skinned dialog holding 100 image buttons and a
// scrolled panel, beside the floor: a bare BitBlt of a back buffer of the
// same size to the window. Prints p50 and p95 in milliseconds.
//
// Run under a display (Xvfb with Wine here). A paint lasts at least 15 ms,
// which caps the frame rate: the WM_PAINT figures include that pause, the
// "work" figures are what the same WM_PAINT spent without it (the paint
// manager's own measure), with the routing of the move for a hover.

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
#include "PaintManager.h"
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

// The share of the client area that is invalid now, in percent.
double InvalidShare(HWND hwnd)
{
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    double share = 0;
    if (GetUpdateRgn(hwnd, region, FALSE) > NULLREGION) {
        std::vector<BYTE> data(GetRegionData(region, 0, nullptr));
        auto* rgn = reinterpret_cast<RGNDATA*>(data.data());
        GetRegionData(region, static_cast<DWORD>(data.size()), rgn);
        const auto* rects = reinterpret_cast<const RECT*>(rgn->Buffer);
        for (DWORD i = 0; i < rgn->rdh.nCount; ++i)
            share += static_cast<double>(rects[i].right - rects[i].left) * (rects[i].bottom - rects[i].top);
        share = 100.0 * share / (kWidth * kHeight);
    }
    DeleteObject(region);
    return share;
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

    PaintManager* pm = dialog.GetPaintManager();
    std::vector<double> first, full, fullWork;
    for (MControl* c : dialog.GetControls()) c->SetUpdate(FALSE, 0);
    dialog.paints = &first;
    InvalidateRect(hwnd, nullptr, FALSE);
    UpdateWindow(hwnd);

    dialog.paints = &full;
    for (int i = 0; i < kRuns; ++i) {
        InvalidateRect(hwnd, nullptr, FALSE);
        UpdateWindow(hwnd);
        fullWork.push_back(pm->GetLastPaintWork());
    }

    // Hover: the pointer enters a button and leaves it; each move repaints
    // the button. The work is the routing of the move and the paint's own.
    std::vector<double> hoverTotal, hoverWork, hoverShare, hoverRouted, hoverPaint;
    dialog.paints = nullptr;
    for (int i = 0; i < kRuns; ++i) {
        const CRect r = dialog.buttons[i % 100]->GetRect();
        for (const CPoint at : {r.CenterPoint(), CPoint(r.right + 8, r.top)}) {
            const double t0 = NowMs();
            SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
            const double routed = NowMs() - t0;
            hoverShare.push_back(InvalidShare(hwnd));
            UpdateWindow(hwnd);
            hoverTotal.push_back(NowMs() - t0);
            hoverWork.push_back(routed + pm->GetLastPaintWork());
            hoverRouted.push_back(routed);
            hoverPaint.push_back(pm->GetLastPaintWork());
        }
    }

    // Every cache cleared: all strips rendered again.
    std::vector<double> rerender;
    for (int i = 0; i < 20; ++i) {
        for (MControl* c : dialog.GetControls()) c->SetUpdate(FALSE, 0);
        InvalidateRect(hwnd, nullptr, FALSE);
        UpdateWindow(hwnd);
        rerender.push_back(pm->GetLastPaintWork());
    }

    // The floor: a bare copy of a buffer of the client size to the window.
    std::vector<double> floor;
    HDC wnd = GetDC(hwnd);
    HDC mem = CreateCompatibleDC(wnd);
    HBITMAP dib = MRender::CreateARGB32Bitmap(wnd, kWidth, kHeight, nullptr);
    HGDIOBJ old = SelectObject(mem, dib);
    for (int i = 0; i < kRuns; ++i) {
        const double t0 = NowMs();
        BitBlt(wnd, 0, 0, kWidth, kHeight, mem, 0, 0, SRCCOPY);
        GdiFlush();
        floor.push_back(NowMs() - t0);
    }
    SelectObject(mem, old);
    DeleteObject(dib);
    DeleteDC(mem);
    ReleaseDC(hwnd, wnd);

    std::printf("1200 x 720 dialog, 100 image buttons and a panel of 30 buttons, %d runs\n", kRuns);
    Report("first WM_PAINT (every strip rendered), incl. 15 ms pause", first);
    Report("full repaint: WM_PAINT of the whole window, incl. 15 ms pause", full);
    Report("full repaint work: the same WM_PAINT without the pause", fullWork);
    Report("the same with every cache cleared (all strips rendered)", rerender);
    Report("hover repaint: move + WM_PAINT of one button, incl. 15 ms pause", hoverTotal);
    Report("hover painting work: the move's routing and its WM_PAINT", hoverWork);
    Report("  of which the routing of the move", hoverRouted);
    Report("  of which the WM_PAINT", hoverPaint);
    std::vector<double> shares = hoverShare;
    std::sort(shares.begin(), shares.end());
    std::printf("%-62s p50 %8.3f %%    max %8.3f %%\n", "client area a hover invalidates", shares[shares.size() / 2],
                shares.back());
    Report("floor: bare BitBlt of the 1200 x 720 back buffer", floor);

    dialog.DestroyWindow();
    Pump();
    std::filesystem::remove_all(skinRoot / folder, ec);
    if (madeSkins) std::filesystem::remove_all(skins, ec);
    OleUninitialize();
    Gdiplus::GdiplusShutdown(token);
    return 0;
}

// The lighting of the main window under the virtual display: the mouse
// lighting page shown (no tab item shows it, so the test selects it), its
// handlers' jobs under their wait dialogs, the worker's idle streaming while
// the page shows a streaming mode, and screen-colour frames read from a test
// window of seven known colours.
//
// With PELKOR_SHOT_DIR set, the page is also written there as a BMP.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "CColorButton.h"
#include "DListBox.h"
#include "LanguageText.h"
#include "MComboBox.h"
#include "MEdit.h"
#include "CirclePalette.h"
#include "MPicture.h"
#include "MText.h"
#include "CArea.h"
#include "MSlider.h"
#include "MTabLayout.h"
#include "MouseLight.h"
#include "Product.h"
#include "PumpMessages.h"
#include "WaitFor.h"
#include "app/LightTestSupport.h"

namespace {

COLORREF ScreenPixel(int x, int y)
{
    HDC screen = GetDC(nullptr);
    const COLORREF colour = GetPixel(screen, x, y);
    ReleaseDC(nullptr, screen);
    return colour;
}

// The screen's rectangle as a 24-bit BMP file.
void WriteScreenBmp(const std::string& path, const RECT& r)
{
    const int w = r.right - r.left, h = r.bottom - r.top;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
    const DWORD rowBytes = static_cast<DWORD>((w * 3 + 3) & ~3);
    BITMAPFILEHEADER file = {};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof(file) + sizeof(info.bmiHeader);
    file.bfSize = file.bfOffBits + rowBytes * static_cast<DWORD>(h);
    if (FILE* out = fopen(path.c_str(), "wb")) {
        fwrite(&file, sizeof(file), 1, out);
        fwrite(&info.bmiHeader, sizeof(info.bmiHeader), 1, out);
        fwrite(bits, rowBytes, static_cast<size_t>(h), out);
        fclose(out);
    }
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
}

class LightPageWindowTest : public LightTest
{
protected:
    LightPageWindowTest() : LightTest(false) {}

    void SetUp() override
    {
        // The English texts, as the program shows them (the registry untouched).
        g_languageId = 1033;
        ASSERT_TRUE(dlg.Create(nullptr, GetProductName(), 0x96000000, 0,
                               CRect(0, 0, KeyboardDlg::kWidth, KeyboardDlg::kHeight)));
        ASSERT_TRUE(PumpUntil([&] { return Jobs().empty(); }));
    }
    void TearDown() override { dlg.DestroyWindow(); }

    // The mouse of `type` current with its page loaded, and the page shown
    // as a tab item would show it.
    SimHidDevice& ShowMouseLightPage(int type)
    {
        SimHidDevice& mouse = UseDevice(type);
        // In the program's folder (PELKOR_SHOT_DIR runs) the device's own
        // layout and picture; its light modes are those of the test's.
        const CString layout = dlg.m_devices[dlg.m_deviceEntryIndex].layout_file;
        if (!layout.IsEmpty()) {
            dlg.m_layoutFile = layout;
            dlg.LoadMouseLayout(type);
        }
        dlg.LoadMouseLightPage();
        dlg.LoadMusicLayer();
        dlg.m_homeLayout->SetVisible(FALSE);
        dlg.m_mouseLightLayout->SetVisible(TRUE);
        dlg.m_pagePanel1->SetVisible(TRUE);
        dlg.m_pagePanel2->SetVisible(TRUE);
        dlg.m_pageTitle->SetTitle(GetLanguageText(53, kDialogSection));
        dlg.m_mousePagePicture->SetVisible(TRUE);
        dlg.m_pageId = 9;
        return mouse;
    }

    void Choose(int mode)
    {
        dlg.m_mouseLightModes->SetCurData(mode);
        dlg.OnMessage(555, 2, 0, 0);
    }

    // A point of the window's client area on the screen.
    COLORREF ClientPixel(int x, int y)
    {
        POINT pt{x, y};
        ClientToScreen(dlg.GetSafeHwnd(), &pt);
        return ScreenPixel(pt.x, pt.y);
    }

    void KeepShot(const char* name)
    {
        const char* folder = getenv("PELKOR_SHOT_DIR");
        if (!folder)
            return;
        RECT r;
        GetWindowRect(dlg.GetSafeHwnd(), &r);
        WriteScreenBmp(std::string(folder) + "\\" + name + ".bmp", r);
    }
};

TEST_F(LightPageWindowTest, TheMouseLightPageShowsTheControlsOfItsMode)
{
    ShowMouseLightPage(650);
    // Mode 3: brightness, speed and the colour presets.
    Choose(3);
    ASSERT_TRUE(PumpUntil([&] { return Jobs().empty(); }));
    // The red preset (572 at 700..732 x 520..552) and the blue one beside it.
    ASSERT_TRUE(PumpUntil([&] { return ClientPixel(716, 536) == RGB(255, 0, 0); })) << std::hex << ClientPixel(716, 536);
    EXPECT_EQ(ClientPixel(755, 536), RGB(0, 0, 255));
    KeepShot("mouse-light-page-mode3");

    // Mode 6: the six area buttons in the first-run colours.
    Choose(6);
    ASSERT_TRUE(PumpUntil([&] { return ClientPixel(760, 494) == RGB(255, 0, 0); })) << std::hex << ClientPixel(760, 494);
    EXPECT_EQ(ClientPixel(910, 494), RGB(0, 255, 0));  // area 5: 65280
    KeepShot("mouse-light-page-mode6");

    Choose(7);
    ASSERT_TRUE(PumpUntil([&] { return !dlg.m_areaButtons[0]->IsVisible() && dlg.m_musicEffect->IsVisible(); }));
    PumpUntil([] { return false; }, 300);
    KeepShot("mouse-light-page-music");

    // Mode 2: the colour wheel with the colour's red, green and blue.
    Choose(2);
    ASSERT_TRUE(PumpUntil([&] { return dlg.m_modePalette->IsVisible() && !dlg.m_musicEffect->IsVisible(); }));
    EXPECT_EQ(dlg.m_modeRgbEdits[0]->GetTitle(), L"255");
    PumpUntil([] { return false; }, 300);
    KeepShot("mouse-light-page-colour");
}

TEST_F(LightPageWindowTest, ASettingChangedOnThePageIsSentUnderItsWaitDialog)
{
    SimHidDevice& mouse = ShowMouseLightPage(650);
    Choose(5);
    ASSERT_TRUE(PumpUntil([&] { return Jobs().empty() && mouse.State().mouseLightMode == 5; }));
    mouse.ClearTraffic();
    dlg.m_mouseBrightness->SetProgress(1);
    // Runs the wait dialog until the worker has sent job 15.
    dlg.OnMouseLightBrightnessChanged();
    ASSERT_EQ(mouse.Traffic(SimReportKind::Feature).size(), 1u);
    EXPECT_EQ(mouse.Traffic(SimReportKind::Feature)[0].bytes,
              Report({0x08, 0xFC, 0x04, 0x01, 0x02, 0x01, 0x00, 0xFF, 0xFF, 0xFF}, 61));
}

TEST_F(LightPageWindowTest, ThePageStreamsWhileItShowsAStreamingModeWithoutMusicInput)
{
    SimHidDevice& mouse = ShowMouseLightPage(650);
    // Music without any audio: the frames come, black, and the Visualizer runs.
    Choose(7);
    ASSERT_TRUE(PumpUntil([&] { return mouse.State().lightStreamFrames >= 5; }));
    EXPECT_TRUE(dlg.m_visualizer.IsActive());
    EXPECT_EQ(mouse.State().streamColours, (std::array<unsigned int, 7>{}));

    // Another page: the stream stops.
    dlg.m_pageId = 8;
    PumpUntil([] { return false; }, 150);
    const int frames = mouse.State().lightStreamFrames;
    PumpUntil([] { return false; }, 300);
    EXPECT_EQ(mouse.State().lightStreamFrames, frames);

    // Screen colour: at most one frame every 100 ms. (A tick under way when
    // the mode changed may still send one music frame: four frames hold at
    // least three screen frames, 200 ms apart from first to last.)
    dlg.m_pageId = 9;
    Choose(8);
    const int before = mouse.State().lightStreamFrames;
    const DWORD start = GetTickCount();
    ASSERT_TRUE(PumpUntil([&] { return mouse.State().lightStreamFrames >= before + 4; }));
    EXPECT_GE(GetTickCount() - start, 190u);
}

// Seven squares of known colours around the seven screen points.
struct ColourWindow
{
    static constexpr COLORREF kColours[7] = {RGB(255, 0, 0),   RGB(0, 255, 0),   RGB(0, 0, 255),  RGB(255, 255, 0),
                                             RGB(0, 255, 255), RGB(255, 0, 255), RGB(18, 52, 86)};

    ColourWindow(int w, int h)
    {
        const POINT points[7] = {{w / 2, h / 5},     {w / 3, 2 * h / 5}, {2 * w / 3, 2 * h / 5}, {w / 3, 3 * h / 5},
                                 {2 * w / 3, 3 * h / 5}, {w / 3, 4 * h / 5}, {2 * w / 3, 4 * h / 5}};
        std::copy(std::begin(points), std::end(points), s_points);
        WNDCLASSW wc = {};
        wc.lpfnWndProc = &ColourWindow::Proc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"PelkorSevenColours";
        RegisterClassW(&wc);
        hwnd = CreateWindowExW(WS_EX_TOPMOST, wc.lpszClassName, L"", WS_POPUP | WS_VISIBLE, 0, 0, w, h, nullptr,
                               nullptr, wc.hInstance, nullptr);
        UpdateWindow(hwnd);
    }
    ~ColourWindow() { DestroyWindow(hwnd); }

    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        if (msg != WM_PAINT)
            return DefWindowProcW(hwnd, msg, wParam, lParam);
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        HBRUSH grey = CreateSolidBrush(RGB(40, 40, 40));
        FillRect(dc, &ps.rcPaint, grey);
        DeleteObject(grey);
        for (int i = 0; i < 7; ++i) {
            HBRUSH brush = CreateSolidBrush(kColours[i]);
            RECT r{s_points[i].x - 20, s_points[i].y - 20, s_points[i].x + 20, s_points[i].y + 20};
            FillRect(dc, &r, brush);
            DeleteObject(brush);
        }
        EndPaint(hwnd, &ps);
        return 0;
    }

    static inline POINT s_points[7];
    HWND hwnd = nullptr;
};

TEST_F(LightPageWindowTest, AWindowOfSevenColoursGivesTheSevenZoneColours)
{
    SimHidDevice& mouse = UseDevice(650);
    dlg.m_screenWidth = GetSystemMetrics(SM_CXSCREEN);
    dlg.m_screenHeight = GetSystemMetrics(SM_CYSCREEN);
    ColourWindow colours(dlg.m_screenWidth, dlg.m_screenHeight);
    ASSERT_TRUE(PumpUntil([&] {
        return ScreenPixel(dlg.m_screenWidth / 2, dlg.m_screenHeight / 5) == ColourWindow::kColours[0] &&
               ScreenPixel(2 * dlg.m_screenWidth / 3, 4 * dlg.m_screenHeight / 5) == ColourWindow::kColours[6];
    }));
    dlg.m_lastScreenFrame = GetTickCount() - 1000;
    dlg.SendScreenColorFrame();
    ASSERT_EQ(mouse.State().lightStreamFrames, 1);
    for (int zone = 0; zone < 7; ++zone) {
        EXPECT_EQ(mouse.State().streamColours[zone], ColourWindow::kColours[zone]) << zone;
        EXPECT_EQ(dlg.m_mouseLightZones->GetLightColor(zone), ColourWindow::kColours[zone]) << zone;
    }
    // Pure red goes out as FF 00 00; the last zone as 12 34 56.
    const Bytes sent = mouse.Traffic(SimReportKind::Feature).back().bytes;
    EXPECT_EQ(Bytes(sent.begin(), sent.begin() + 6), (Bytes{0x08, 0xFC, 0x0B, 0xFF, 0x00, 0x00}));
    EXPECT_EQ(Bytes(sent.begin() + 21, sent.begin() + 24), (Bytes{0x12, 0x34, 0x56}));

    // Within 100 ms of that frame: none.
    dlg.SendScreenColorFrame();
    EXPECT_EQ(mouse.State().lightStreamFrames, 1);

    // Points that cannot be read keep the zones' colours instead of white.
    dlg.m_screenWidth = 100000;
    dlg.m_lastScreenFrame = GetTickCount() - 1000;
    dlg.SendScreenColorFrame();
    ASSERT_EQ(mouse.State().lightStreamFrames, 2);
    for (int zone = 0; zone < 7; ++zone)
        EXPECT_EQ(mouse.State().streamColours[zone], ColourWindow::kColours[zone]) << zone;
}

} // namespace

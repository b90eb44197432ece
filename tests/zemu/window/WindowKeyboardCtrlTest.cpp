// The keyboard picture in a dialog under the real X pointer (xdotool),
// checked in screenshots: a click selects a key and reports it, a drag with
// the right button draws the dotted band and checks the keys it covers. And
// a stress run: a worker sets colours and light frames while the UI thread
// paints and the pointer moves and the multimedia tick advances the frames;
// every paint shows all keys from one frame. With the standard controls' tip
// window built in, key tips stand above the key under the pointer.

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <string>

#include "HostProgram.h"
#include "zemu/ZemuTestCanvas.h"
#include "KeyboardCtrl.h"
#include "TestDialog.h"
#include "ZemuTestWindow.h"
#include "zemu/SkinScratch.h"

using zemutest::TestDialog;

namespace {

// Two rows of eight 60 x 60 keys on a 560 x 240 picture; the control is
// 600 x 280 at (20, 20), so the picture sits 20 pixels in from its left.
const int kColumns = 8;
const int kRows = 2;
const CRect kControl(20, 20, 620, 300);
const int kPictureWidth = 560;
const int kPictureHeight = 240;

CRect PictureKey(int row, int column) { return CRect(20 + 66 * column, 40 + 100 * row, 80 + 66 * column, 100 + 100 * row); }
DWORD KeyValue(int row, int column) { return static_cast<DWORD>(0x04 + row * kColumns + column); }
int Index(int row, int column) { return row * kColumns + column; }
// The key in window client coordinates.
CRect ClientKey(int row, int column)
{
    CRect r = PictureKey(row, column);
    r.OffsetRect(kControl.left + 20, kControl.top);
    return r;
}

// A dark keyboard: a frame, a face and one raised cap per key.
DWORD PictureAt(int x, int y)
{
    if (x < 4 || y < 4 || x >= kPictureWidth - 4 || y >= kPictureHeight - 4) return 0xFF2C2C2C;
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column) {
            CRect cap = PictureKey(row, column);
            cap.DeflateRect(3, 3);
            if (cap.PtInRect(CPoint(x, y))) return y < cap.top + 6 ? 0xFF4A4A4A : 0xFF3A3A3A;
        }
    return 0xFF1C1C1C;
}

bool IsGreen(DWORD rgb) { return ((rgb >> 8) & 0xFF) > 200 && ((rgb >> 16) & 0xFF) < 120 && (rgb & 0xFF) < 100; }

class WindowKeyboardCtrl : public testing::Test
{
protected:
    zemutest::WindowScope scope;
    zemutest::SkinScratch skin;
    HostShell host;
    TestDialog dialog;
    KeyboardCtrl* keyboard = nullptr;
    const CRect window{100, 100, 740, 420};

    void SetUp() override
    {
        ASSERT_TRUE(zemutest::WritePng(skin.Path(L"keyboard.png"), kPictureWidth, kPictureHeight, PictureAt));
        dialog.onInit = [&](TestDialog& d) {
            keyboard = static_cast<KeyboardCtrl*>(d.CreateControl(L"KeyboardCtrl", 64, kControl, nullptr, TRUE, TRUE));
            keyboard->SetKeyboardImage(CString(skin.Name(L"keyboard.png").c_str()));
            keyboard->SetWidthAndHeight(kPictureWidth, kPictureHeight);
            for (int row = 0; row < kRows; ++row)
                for (int column = 0; column < kColumns; ++column)
                    keyboard->AddKeyItem(L"", L"", KeyValue(row, column), PictureKey(row, column), CString());
        };
        ASSERT_TRUE(dialog.Open(window));
        ASSERT_NE(keyboard, nullptr);
        dialog.ShowWindow(SW_SHOW);
        UpdateWindow(dialog.GetSafeHwnd());
    }
    void TearDown() override
    {
        if (dialog.GetSafeHwnd()) dialog.DestroyWindow();
        if (host.Available()) host.Xdotool("mousemove 5 5");
    }

    POINT Screen(CPoint client) const { return POINT{window.left + client.x, window.top + client.y}; }
    static std::string At(POINT p) { return std::to_string(p.x) + " " + std::to_string(p.y); }
    bool MoveTo(CPoint client) { return host.Xdotool("mousemove " + At(Screen(client))); }

    // Screenshots until the test holds for one, within the deadline.
    template <class Test>
    bool ShotShows(Test test, DWORD timeoutMs = 8000)
    {
        const ULONGLONG deadline = GetTickCount64() + timeoutMs;
        do {
            UpdateWindow(dialog.GetSafeHwnd());
            auto shot = zemutest::Screenshot(host);
            if (shot && test(*shot)) return true;
        } while (GetTickCount64() < deadline);
        return false;
    }
    // The middle of a key's top edge on the screen.
    POINT TopEdge(int row, int column) const
    {
        const CRect r = ClientKey(row, column);
        return Screen(CPoint((r.left + r.right) / 2, r.top));
    }
};

} // namespace

TEST_F(WindowKeyboardCtrl, AClickSelectsTheKeyAndReportsIt)
{
    if (!host.Available()) GTEST_SKIP() << "no Unix host programs outside Wine";
    keyboard->SetKeyboardCtrlMode(KeyboardCtrl::kModeCustom);
    const CRect key = ClientKey(0, 3);
    ASSERT_TRUE(MoveTo(key.CenterPoint()));
    ASSERT_TRUE(host.PumpUntil([&] { return keyboard->GetHoverItem() == Index(0, 3); }));
    ASSERT_TRUE(host.Xdotool("click 1"));
    ASSERT_TRUE(host.PumpUntil([&] { return !dialog.With(2).empty(); }));
    const auto clicks = dialog.With(2);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].id, 64u);
    EXPECT_EQ(clicks[0].wParam, static_cast<UINT>(Index(0, 3)));
    EXPECT_EQ(clicks[0].lParam, static_cast<LPARAM>(KeyValue(0, 3)));
    EXPECT_EQ(keyboard->GetCurrentKeyValue(), static_cast<int>(KeyValue(0, 3)));
    EXPECT_EQ(keyboard->GetSelectItem(), Index(0, 3));

    // Off the keys, the selected key keeps its blue outline; its neighbour has none.
    ASSERT_TRUE(MoveTo(CPoint(40, 250)));
    EXPECT_TRUE(ShotShows([&](Gdiplus::Bitmap& shot) {
        const POINT edge = TopEdge(0, 3), other = TopEdge(0, 4);
        return zemutest::SameRgb(zemutest::ShotPixel(shot, edge.x, edge.y), 0x10A8FF, 6) &&
               !zemutest::SameRgb(zemutest::ShotPixel(shot, other.x, other.y), 0x10A8FF, 40);
    }));

    // A click where no key lies reports none and keeps the current key.
    ASSERT_TRUE(host.Xdotool("click 1"));
    ASSERT_TRUE(host.PumpUntil([&] { return dialog.With(2).size() == 2; }));
    EXPECT_EQ(dialog.With(2)[1].wParam, static_cast<UINT>(-1));
    EXPECT_EQ(dialog.With(2)[1].lParam, 0);
    EXPECT_EQ(keyboard->GetCurrentKeyValue(), static_cast<int>(KeyValue(0, 3)));
}

TEST_F(WindowKeyboardCtrl, ARightButtonDragDrawsTheBandAndChecksTheKeysItCovers)
{
    if (!host.Available()) GTEST_SKIP() << "no Unix host programs outside Wine";
    keyboard->SetKeyboardCtrlMode(KeyboardCtrl::kModeCustom);
    keyboard->EnableFrameSelect(1);
    // From inside key (0, 1) to inside key (1, 2), in steps of 30 pixels.
    const CPoint from = ClientKey(0, 1).TopLeft() + CPoint(10, 10);
    const CPoint to = ClientKey(1, 2).BottomRight() - CPoint(10, 10);
    ASSERT_TRUE(MoveTo(from));
    ASSERT_TRUE(host.PumpUntil([&] { return keyboard->GetHoverItem() == Index(0, 1); }));
    ASSERT_TRUE(host.Xdotool("mousedown 3"));
    for (int step = 1; step <= 5; ++step) {
        const CPoint p(from.x + (to.x - from.x) * step / 5, from.y + (to.y - from.y) * step / 5);
        ASSERT_TRUE(MoveTo(p));
    }
    ASSERT_TRUE(host.PumpUntil([&] { return keyboard->GetCheckItemCount() == 4; }));
    // The dotted band, in green, along its top edge while the button is held.
    EXPECT_TRUE(ShotShows([&](Gdiplus::Bitmap& shot) {
        int green = 0, other = 0;
        for (int x = from.x + 4; x < to.x - 4; ++x)
            (IsGreen(zemutest::ShotPixel(shot, window.left + x, window.top + from.y)) ? green : other)++;
        return green > 20 && other > 20;
    }));
    ASSERT_TRUE(host.Xdotool("mouseup 3"));
    ASSERT_TRUE(host.PumpUntil([&] { return !dialog.With(24).empty(); }));
    EXPECT_TRUE(dialog.With(5).empty());
    std::set<int> checked;
    for (const KEY_INFO* item : keyboard->GetKeyItems())
        if (item->check) checked.insert(item->index);
    EXPECT_EQ(checked, (std::set<int>{Index(0, 1), Index(0, 2), Index(1, 1), Index(1, 2)}));
    // The checked keys are outlined, the band is gone.
    EXPECT_TRUE(ShotShows([&](Gdiplus::Bitmap& shot) {
        for (int row = 0; row < kRows; ++row)
            for (int column = 0; column < kColumns; ++column) {
                const POINT edge = TopEdge(row, column);
                const bool blue = zemutest::SameRgb(zemutest::ShotPixel(shot, edge.x, edge.y), 0x10A8FF, 6);
                if (blue != (checked.count(Index(row, column)) != 0)) return false;
            }
        return !IsGreen(zemutest::ShotPixel(shot, window.left + (from.x + to.x) / 2, window.top + from.y));
    }));
}

TEST_F(WindowKeyboardCtrl, AWorkerChangingKeysNeverTearsAPaint)
{
    keyboard->SetKeyboardCtrlMode(KeyboardCtrl::kModeLight);
    keyboard->SetLightSpeed(4);   // a frame per tick
    keyboard->SetRunTimer(TRUE);
    dialog.SetMTimer(10);

    // Each data set holds two frames, every key of a frame at one brightness.
    static const BYTE kLevels[] = {40, 100, 160, 220, 255};
    std::atomic<bool> stop{false};
    std::atomic<int> sets{0};
    struct Worker
    {
        KeyboardCtrl* keyboard;
        std::atomic<bool>* stop;
        std::atomic<int>* sets;
    } worker{keyboard, &stop, &sets};
    HANDLE thread = CreateThread(
        nullptr, 0,
        [](void* p) -> DWORD {
            auto* w = static_cast<Worker*>(p);
            BYTE frames[2 * kRows * kColumns];
            for (unsigned n = 0; !*w->stop; ++n) {
                const BYTE first = kLevels[n % 5], second = kLevels[(n + 2) % 5];
                for (int i = 0; i < kRows * kColumns; ++i) {
                    frames[i] = first;
                    frames[kRows * kColumns + i] = second;
                }
                w->keyboard->SetLightModeData(frames, sizeof frames);
                w->keyboard->SetKeyColor(0x04 + n % (kRows * kColumns), n);
                w->keyboard->SetLightModeColor(static_cast<int>(n & 1), n * 3);
                w->keyboard->SetKeyCheck(0x04 + n % 7, static_cast<int>(n & 1));
                w->keyboard->ResetAllItemsColor(n);
                ++*w->sets;
                Sleep(1);
            }
            return 0;
        },
        &worker, 0, nullptr);
    ASSERT_NE(thread, nullptr);

    HWND hwnd = dialog.GetSafeHwnd();
    int paints = 0, torn = 0;
    std::set<DWORD> seen;
    const ULONGLONG deadline = GetTickCount64() + 3000;
    for (int move = 0; GetTickCount64() < deadline; ++move) {
        const CRect key = ClientKey(move % kRows, move % kColumns);
        PostMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(key.left + move % 50, key.top + move % 40));
        // The pointer's messages, then one paint: the worker keeps the window
        // invalid, so paints are taken one at a time.
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE | PM_QS_INPUT | PM_QS_POSTMESSAGE | PM_QS_SENDMESSAGE))
            DispatchMessageW(&msg);
        UpdateWindow(hwnd);
        // All keys of one paint: the same outline.
        std::set<DWORD> edges;
        for (int row = 0; row < kRows; ++row)
            for (int column = 0; column < kColumns; ++column) {
                const CRect r = ClientKey(row, column);
                edges.insert(zemutest::WindowPixel(hwnd, (r.left + r.right) / 2, r.top));
            }
        ++paints;
        if (edges.size() != 1) ++torn;
        seen.insert(*edges.begin());
    }
    stop = true;
    EXPECT_EQ(WaitForSingleObject(thread, 10000), WAIT_OBJECT_0);
    CloseHandle(thread);
    EXPECT_EQ(torn, 0) << "of " << paints << " paints";
    EXPECT_GT(paints, 20);
    EXPECT_GT(sets.load(), 20);
    // The frames did change under the paints.
    EXPECT_GE(seen.size(), 3u);
    dialog.DestroyWindow();
}

TEST_F(WindowKeyboardCtrl, WithKeyTipsOnTheSecondMoveOnAKeyShowsItsTipAboveIt)
{
    keyboard->EnableKBTips(true);
    // A tip is titled with the key's description.
    keyboard->SetKeyDesc(KeyValue(0, 2), L"E");
    keyboard->SetTipKey(KeyValue(0, 2), L"Macro", L"Macro 1");
    keyboard->SetKeyDesc(KeyValue(1, 5), L"N");
    HWND hwnd = dialog.GetSafeHwnd();
    auto tipWindow = [] { return FindWindowW(nullptr, L"KeyboardTip Window"); };
    const CRect key = ClientKey(0, 2);
    SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(key.left + 5, key.top + 5));
    EXPECT_EQ(keyboard->GetHoverItem(), Index(0, 2));
    SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(key.left + 7, key.top + 5));
    HWND tip = tipWindow();
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(IsWindowVisible(tip));
    // 190 x 100, the middle of its bottom edge on the middle of the key's top edge.
    RECT r = {};
    GetWindowRect(tip, &r);
    const POINT anchor = Screen(CPoint((key.left + key.right) / 2, key.top));
    EXPECT_EQ(r.left, anchor.x - 95);
    EXPECT_EQ(r.top, anchor.y - 100);
    EXPECT_EQ(r.right, anchor.x + 95);
    EXPECT_EQ(r.bottom, anchor.y);

    // Off the key the tip goes; one tip window serves every key.
    SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(40, 250));
    EXPECT_FALSE(IsWindowVisible(tip));
    const CRect other = ClientKey(1, 5);
    SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(other.left + 5, other.top + 5));
    SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(other.left + 6, other.top + 5));
    EXPECT_TRUE(IsWindowVisible(tip));
    EXPECT_EQ(tipWindow(), tip);
    GetWindowRect(tip, &r);
    EXPECT_EQ(r.top, window.top + other.top - 100);

    // The tip window goes with the picture.
    dialog.DestroyWindow();
    EXPECT_FALSE(IsWindow(tip));
}

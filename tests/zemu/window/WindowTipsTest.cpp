// The key tip window (its place above the anchor, the fast path of an equal
// tip, an empty title, its look and its background image), the icon button
// that shows it, and the help buttons' shared balloon.

#include <gtest/gtest.h>

#include <string>

#include "CHelpButton.h"
#include "CIconButton.h"
#include "CKeyboardTips.h"
#include "MAirBladder.h"
#include "TestDialog.h"
#include "ZemuTestWindow.h"
#include "zemu/SkinScratch.h"
#include "zemu/ZemuTestCanvas.h"

using zemutest::PumpPending;
using zemutest::TestDialog;
using zemutest::WindowPixel;

namespace {

// Counts its paints.
class CountingTips : public CKeyboardTips
{
public:
    int OnPaint() override
    {
        ++paints;
        return CKeyboardTips::OnPaint();
    }
    int paints = 0;
};

CRect WindowRectOf(MWindow& w)
{
    CRect r;
    w.GetWindowRect(&r);
    return r;
}

class WindowTips : public testing::Test
{
protected:
    zemutest::WindowScope scope;
    zemutest::SkinScratch skin;
    TestDialog dialog;

    void SetUp() override
    {
        ASSERT_TRUE(dialog.Open(CRect(100, 100, 700, 500)));
        dialog.ShowWindow(SW_SHOW);
        PumpPending();
    }
    void TearDown() override { dialog.DestroyWindow(); }

    void Make(CKeyboardTips& tips)
    {
        ASSERT_TRUE(tips.Create(dialog.GetSafeHwnd(), L"KeyboardTip Window", 0x96000080, 0, CRect()));
    }
};

} // namespace

TEST_F(WindowTips, ATipStandsCentredAboveItsAnchorAndAnEqualOneChangesNothing)
{
    CountingTips tips;
    Make(tips);
    EXPECT_TRUE(GetWindowLongW(tips.GetSafeHwnd(), GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
    // Neither made nor shown, the tip takes the activation from its owner.
    EXPECT_EQ(GetActiveWindow(), dialog.GetSafeHwnd());
    tips.ShowWindow(SW_SHOW);
    EXPECT_EQ(GetActiveWindow(), dialog.GetSafeHwnd());
    EXPECT_FALSE(GetWindowLongW(tips.GetSafeHwnd(), GWL_STYLE) & WS_CAPTION);

    EXPECT_EQ(tips.SetAirBladderMsg(L"Key A", L"Macro 1", L"Fn layer", POINT{500, 300}), 1);
    EXPECT_EQ(WindowRectOf(tips), CRect(405, 200, 595, 300));
    EXPECT_GE(tips.paints, 1);   // painted at once

    // The same tip again: not moved, not painted.
    tips.MoveWindow(10, 10, 190, 100, FALSE);
    PumpPending();
    const int paints = tips.paints;
    EXPECT_EQ(tips.SetAirBladderMsg(L"Key A", L"Macro 1", L"Fn layer", POINT{500, 300}), 1);
    EXPECT_EQ(WindowRectOf(tips), CRect(10, 10, 200, 110));
    EXPECT_EQ(tips.paints, paints);

    // Another line is another tip.
    EXPECT_EQ(tips.SetAirBladderMsg(L"Key A", L"Macro 2", L"Fn layer", POINT{500, 300}), 1);
    EXPECT_EQ(WindowRectOf(tips), CRect(405, 200, 595, 300));
    EXPECT_GT(tips.paints, paints);

    // An empty (or null) title keeps the texts and the point, and neither
    // moves nor paints.
    tips.MoveWindow(10, 10, 190, 100, FALSE);
    PumpPending();
    const int before = tips.paints;
    EXPECT_EQ(tips.SetAirBladderMsg(nullptr, L"one", L"two", POINT{600, 400}), 1);
    EXPECT_EQ(WindowRectOf(tips), CRect(10, 10, 200, 110));
    EXPECT_EQ(tips.paints, before);
    EXPECT_EQ(tips.GetTitle(), CString(L""));
    EXPECT_EQ(tips.GetLine1(), CString(L"one"));
    EXPECT_EQ(tips.GetAnchor().x, 600);
    // AutoFit places it again once there is a title; without one it does not.
    tips.AutoFit();
    EXPECT_EQ(WindowRectOf(tips), CRect(10, 10, 200, 110));
    tips.DestroyWindow();
}

TEST_F(WindowTips, TheTipIsAGreyFrameRoundADarkFaceWithItsThreeLines)
{
    CKeyboardTips tips;
    Make(tips);
    tips.SetAirBladderMsg(L"MMMMMMMM", L"MMMMMMMM", L"MMMMMMMM MMMMMMMM MMMMMMMM MMMMMMMM", POINT{400, 350});
    tips.ShowWindow(SW_SHOWNOACTIVATE);
    UpdateWindow(tips.GetSafeHwnd());
    HWND hwnd = tips.GetSafeHwnd();
    // The frame: one pixel at the left and top, two at the right and bottom.
    EXPECT_EQ(WindowPixel(hwnd, 0, 50), 0x505050u);
    EXPECT_EQ(WindowPixel(hwnd, 50, 0), 0x505050u);
    EXPECT_EQ(WindowPixel(hwnd, 1, 50), 0x141414u);
    EXPECT_EQ(WindowPixel(hwnd, 188, 50), 0x505050u);
    EXPECT_EQ(WindowPixel(hwnd, 187, 50), 0x141414u);
    EXPECT_EQ(WindowPixel(hwnd, 50, 98), 0x505050u);
    EXPECT_EQ(WindowPixel(hwnd, 50, 97), 0x141414u);
    // Text on each line's band and nowhere between them, within x 10 to 170.
    auto lit = [&](int top, int bottom, int left, int right) {
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                if (WindowPixel(hwnd, x, y) != 0x141414u) return true;
        return false;
    };
    EXPECT_TRUE(lit(10, 23, 10, 170));
    EXPECT_TRUE(lit(39, 59, 10, 170));
    EXPECT_TRUE(lit(67, 87, 10, 170));
    EXPECT_FALSE(lit(24, 38, 2, 186));
    EXPECT_FALSE(lit(60, 66, 2, 186));
    // The long line is cut with an ellipsis inside its band.
    EXPECT_FALSE(lit(67, 87, 170, 186));
    EXPECT_FALSE(lit(67, 87, 2, 10));

    // An empty title paints the face alone.
    tips.SetAirBladderMsg(L"", L"MMMM", L"MMMM", POINT{400, 350});
    InvalidateRect(hwnd, nullptr, FALSE);
    UpdateWindow(hwnd);
    EXPECT_FALSE(lit(5, 95, 2, 186));
    tips.DestroyWindow();
}

TEST_F(WindowTips, TheBackgroundImageIsKeptWithItsSize)
{
    ASSERT_TRUE(zemutest::WritePng(skin.Path(L"img_tip_bk.png"), 24, 12, [](int, int) { return 0xFF336699u; }));
    CKeyboardTips tips;
    Make(tips);
    EXPECT_EQ(tips.LoadBKImage(CString(skin.Name(L"img_tip_bk.png").c_str())), 1);
    EXPECT_EQ(tips.GetBackSize(), CSize(24, 12));
    EXPECT_EQ(tips.LoadBKImage(CString(skin.Name(L"missing.png").c_str())), 0);
    EXPECT_EQ(tips.GetBackSize(), CSize(0, 0));
    EXPECT_EQ(tips.LoadBKImage(9999, L"PNG"), 0);
    tips.DestroyWindow();
}

TEST_F(WindowTips, AnIconButtonShowsItsTipAboveItselfWhileThePointerIsOverIt)
{
    auto* plain = static_cast<CIconButton*>(
        dialog.CreateControl(L"CIconButton", 7, CRect(20, 20, 80, 60), L"plain", TRUE, TRUE));
    auto* tipped = static_cast<CIconButton*>(
        dialog.CreateControl(L"CIconButton", 8, CRect(200, 150, 260, 190), L"tipped", TRUE, TRUE));
    plain->SetTips(CString(L"never"), CString(L""), CString(L""));
    tipped->SetShowTips(true);
    tipped->SetTips(CString(L"Key F1"), CString(L"Macro"), CString(L"Play"));

    dialog.SendMessageW(WM_MOUSEMOVE, 0, MAKELPARAM(40, 40));
    PumpPending();
    EXPECT_EQ(plain->GetTipsWindow(), nullptr);   // tips off: no window ever

    dialog.SendMessageW(WM_MOUSEMOVE, 0, MAKELPARAM(230, 170));
    PumpPending();
    CKeyboardTips* tips = tipped->GetTipsWindow();
    ASSERT_NE(tips, nullptr);
    EXPECT_TRUE(tips->IsWindowVisible());
    // Above the point 10 pixels below the middle of the button's top edge.
    const POINT anchor = {100 + 230, 100 + 160};
    EXPECT_EQ(WindowRectOf(*tips), CRect(anchor.x - 95, anchor.y - 100, anchor.x + 95, anchor.y));
    EXPECT_EQ(tips->GetTitle(), CString(L"Key F1"));
    EXPECT_EQ(tips->GetLine2(), CString(L"Play"));
    // Showing the tip leaves the dialog active, so the hover stays.
    EXPECT_EQ(GetActiveWindow(), dialog.GetSafeHwnd());
    EXPECT_EQ(dialog.GetPaintManager()->GetHoverControl(), tipped);

    dialog.SendMessageW(WM_MOUSEMOVE, 0, MAKELPARAM(400, 300));
    PumpPending();
    EXPECT_FALSE(tips->IsWindowVisible());
}

TEST_F(WindowTips, AHelpButtonHidesTheBalloonOnlyWhileItStillOwnsIt)
{
    auto* five = static_cast<CHelpButton*>(dialog.CreateControl(L"CHelpButton", 5, CRect(20, 20, 40, 40), L"five", TRUE, TRUE));
    auto* six = static_cast<CHelpButton*>(dialog.CreateControl(L"CHelpButton", 6, CRect(60, 20, 80, 40), L"six", TRUE, TRUE));
    auto* silent = static_cast<CHelpButton*>(dialog.CreateControl(L"CHelpButton", 9, CRect(100, 20, 120, 40), L"", TRUE, TRUE));
    PaintManager& pm = *dialog.GetPaintManager();
    EXPECT_FALSE(silent->OnMouseMove(0, CPoint(110, 30)));   // no text, no balloon
    EXPECT_EQ(pm.GetAirBladder(), nullptr);

    EXPECT_TRUE(five->OnMouseMove(0, CPoint(30, 30)));
    ASSERT_NE(pm.GetAirBladder(), nullptr);
    MWindow* balloon = pm.GetAirBladder();
    EXPECT_TRUE(balloon->IsWindowVisible());
    // Anchored 25 pixels below the button's top-left corner, left of it.
    const CRect first = WindowRectOf(*balloon);
    EXPECT_EQ(first.right, 100 + 20);
    EXPECT_TRUE(six->OnMouseMove(0, CPoint(70, 30)));
    EXPECT_NE(WindowRectOf(*balloon), first);
    // Five's leave comes after six took the balloon: it stays.
    EXPECT_FALSE(five->OnMouseMove(0, CPoint(70, 30)));
    EXPECT_TRUE(balloon->IsWindowVisible());
    EXPECT_FALSE(six->OnMouseMove(0, CPoint(300, 300)));
    EXPECT_FALSE(balloon->IsWindowVisible());
}

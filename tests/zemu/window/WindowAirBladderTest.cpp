// The balloon tip and the loading window under a virtual display.

#include <gtest/gtest.h>

#include "CImageButton.h"
#include "LoadingWnd.h"
#include "MAirBladder.h"
#include "MRender.h"
#include "TestDialog.h"
#include "ZemuTestWindow.h"
#include "zemu/SkinScratch.h"
#include "zemu/ZemuTestCanvas.h"

using zemutest::PumpPending;
using zemutest::TestDialog;

namespace {

// Sends requests and window messages to the balloon tip and the loading window and checks where
// they appear, when they hide and whom they tell. The fixture opens a dialog whose paint manager
// hands out the balloon, so a request has to come before the balloon is used. The hover test opens
// a host of its own for each case and reaches the balloon through an image button. The loading
// window's test needs no fixture and listens to its owner's messages instead.
class WindowAirBladder : public testing::Test
{
protected:
    zemutest::WindowScope scope;
    TestDialog dialog;

    void SetUp() override { ASSERT_TRUE(dialog.Open(CRect(100, 100, 600, 500))); }
    void TearDown() override { dialog.DestroyWindow(); }

    PaintManager& pm() { return *dialog.GetPaintManager(); }
    MAirBladder* Balloon() { return static_cast<MAirBladder*>(pm().GetAirBladder()); }
    CRect BalloonRect()
    {
        CRect r;
        Balloon()->GetWindowRect(&r);
        return r;
    }
    // Asking is destructive: a true answer also removes the timer, so a second call gives false
    // until a request starts a new one. That is how the first test tells whether a repeated
    // request set another.
    bool TimerRunning()
    {
        // Killing answers whether the timer was there; the test restarts nothing.
        return Balloon()->KillTimer(MAirBladder::kHideTimer) != FALSE;
    }
};

// The text's size as the balloon measures it: the library font at 14 pixels.
CSize Measure(const wchar_t* text)
{
    PaintManager fonts;
    Gdiplus::FontFamily* family = fonts.AddTempFont(L"Open Sans Semibold", 106);
    // Without the font the size is (-1, -1), so the caller's check for a positive width stops the
    // test before it compares rectangles built from it.
    if (!family) return CSize(-1, -1);
    Gdiplus::Font font(family, 14.0f, Gdiplus::FontStyleRegular, Gdiplus::UnitPixel);
    Gdiplus::StringFormat format(Gdiplus::StringFormatFlagsNoWrap | Gdiplus::StringFormatFlagsMeasureTrailingSpaces);
    return MRender::GetTextBounds(font, format, CString(text));
}

} // namespace

TEST_F(WindowAirBladder, ARequestPlacesTheBalloonBesideItsAnchor)
{
    const POINT anchor = {300, 320};
    ASSERT_TRUE(pm().SetAirBladderMsg(L"Hello balloon", anchor, 1, 3));
    ASSERT_NE(Balloon(), nullptr);
    const CSize size = Measure(L"Hello balloon");
    ASSERT_GT(size.cx, 0);
    // The mode goes first here but last in the request. The final 1 is the same in the check for
    // the type 4 request below, so it does not follow the request's type.
    EXPECT_EQ(BalloonRect(), MAirBladder::GetFitRect(3, anchor, size.cx, size.cy, 1));
    EXPECT_TRUE(TimerRunning());

    // The same request again changes nothing: no new place, no new timer.
    Balloon()->MoveWindow(10, 10, 50, 20, FALSE);
    EXPECT_TRUE(pm().SetAirBladderMsg(L"Hello balloon", anchor, 1, 3));
    // The balloon was moved by hand to (10, 10) with size 50 by 20, hence right 60 and bottom 30.
    // A second placement would have put it back beside the anchor.
    EXPECT_EQ(BalloonRect(), CRect(10, 10, 60, 30));
    EXPECT_FALSE(TimerRunning());

    // Another mode moves it; type 4 starts no timer.
    EXPECT_TRUE(pm().SetAirBladderMsg(L"Hello balloon", anchor, 4, 4));
    EXPECT_EQ(BalloonRect(), MAirBladder::GetFitRect(4, anchor, size.cx, size.cy, 1));
    EXPECT_FALSE(TimerRunning());
    EXPECT_FALSE(Balloon()->SetAirBladderMsg(nullptr, anchor, 1, 3));
}

TEST_F(WindowAirBladder, ItHidesOnItsTimerAndWhenItLosesTheFocusUnlessInMode5)
{
    struct Case
    {
        int mode;
        UINT message;
        WPARAM wParam;
        bool hidden;
    } cases[] = {
        {3, WM_TIMER, MAirBladder::kHideTimer, true},
        {5, WM_TIMER, MAirBladder::kHideTimer, true},
        {3, WM_TIMER, 11, false},
        {3, WM_KILLFOCUS, 0, true},
        {1, WM_KILLFOCUS, 0, true},
        {5, WM_KILLFOCUS, 0, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " message " << c.message);
        // An equal request is ignored, as the test above shows, so each case gets its own text.
        // The third and fourth cases both use mode 3 and would otherwise be the same request.
        const std::wstring text = L"tip " + std::to_wstring(++n);
        pm().SetAirBladderMsg(text.c_str(), POINT{300, 300}, 1, c.mode);
        Balloon()->ShowWindow(SW_SHOWNOACTIVATE);
        ASSERT_TRUE(Balloon()->IsWindowVisible());
        Balloon()->SendMessageW(c.message, c.wParam, 0);
        EXPECT_EQ(!Balloon()->IsWindowVisible(), c.hidden);
    }
}

TEST_F(WindowAirBladder, AnImageButtonShowsItsTitleBesideItselfWhileHovered)
{
    struct Case
    {
        int mode;
        const wchar_t* title;
        bool shown;
        bool rightEdge;
    } cases[] = {
        {1, L"Save", true, true},
        {2, L"Save", true, false},
        {0, L"Save", false, false},
        {1, L"", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode);
        // A new host for each case, because the cases without a tip expect its paint manager to
        // have no balloon at all; one left by an earlier case would break that.
        TestDialog host;
        CImageButton* button = nullptr;
        host.onInit = [&](TestDialog& d) {
            button = static_cast<CImageButton*>(
                d.CreateControl(L"CImageButton", 7, CRect(100, 100, 140, 140), c.title, TRUE, TRUE));
            button->SetAlrBladderMode(c.mode);
        };
        ASSERT_TRUE(host.Open(CRect(150, 120, 650, 520)));
        host.ShowWindow(SW_SHOW);
        PumpPending();
        host.SendMessageW(WM_MOUSEMOVE, 0, MAKELPARAM(120, 120));
        PumpPending();
        auto* balloon = static_cast<MAirBladder*>(host.GetPaintManager()->GetAirBladder());
        if (!c.shown) {
            EXPECT_EQ(balloon, nullptr);
            host.DestroyWindow();
            continue;
        }
        ASSERT_NE(balloon, nullptr);
        EXPECT_TRUE(balloon->IsWindowVisible());
        EXPECT_EQ(button->GetState(), 1);
        // Anchored at the middle of the button's edge, in screen coordinates.
        POINT anchor = {c.rightEdge ? 140 : 100, 120};
        // The button covers 100 to 140 both ways, so its middle is at y 120. With the borderless
        // host at (150, 120), the right edge's anchor (140, 120) becomes (290, 240) on the screen.
        host.ClientToScreen(&anchor);
        CRect placed;
        balloon->GetWindowRect(&placed);
        if (c.rightEdge)
            EXPECT_EQ(placed.left, anchor.x);
        else
            EXPECT_EQ(placed.right, anchor.x);
        EXPECT_LT(placed.top, anchor.y);
        EXPECT_GT(placed.bottom, anchor.y);

        host.SendMessageW(WM_MOUSEMOVE, 0, MAKELPARAM(300, 300));
        PumpPending();
        EXPECT_FALSE(balloon->IsWindowVisible());
        host.DestroyWindow();
    }
}

TEST(WindowLoadingWnd, TheCloseButtonTellsTheOwnerAndTheDialogCloseDoesNotApply)
{
    zemutest::WindowScope scope;
    // The close button's skin sits at the skin folder's top.
    zemutest::SkinScratch skin;
    const std::wstring closeImage = std::wstring(static_cast<const wchar_t*>(GetSkinPath())) + L"img_sys_close.png";
    // The image is written only when none is there, and only then deleted at the end, so an
    // existing skin file is left as it was.
    const bool ours = GetFileAttributesW(closeImage.c_str()) == INVALID_FILE_ATTRIBUTES;
    if (ours) {
        ASSERT_TRUE(zemutest::WritePng(closeImage, 4 * 20, 20, [](int, int) { return 0xFF808080u; }));
    }

    TestDialog owner;
    ASSERT_TRUE(owner.Open(CRect(50, 50, 650, 450)));
    bool told = false;
    // The hook returns false, so it only listens and the owner still handles the message.
    owner.onMessage = [&](UINT msg, WPARAM, LPARAM, LRESULT&) {
        if (msg == LoadingWnd::kCloseClicked) told = true;
        return false;
    };
    {
        LoadingWnd loading;
        ASSERT_TRUE(loading.CreateDlg(owner.GetSafeHwnd(), CRect(100, 100, 500, 400)));
        // The close button is 39 pixels in from the right, 10 down.
        loading.SendMessageW(MDialog::kCloseMessage, 1, 0);
        PumpPending();
        EXPECT_TRUE(loading.IsWindowVisible());
        // In a client area 400 wide the button starts at x 361 and y 10, so (370, 20) lies 9
        // pixels in and 10 down.
        loading.SendMessageW(WM_MOUSEMOVE, 0, MAKELPARAM(370, 20));
        loading.SendMessageW(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(370, 20));
        loading.SendMessageW(WM_LBUTTONUP, 0, MAKELPARAM(370, 20));
        EXPECT_TRUE(zemutest::PumpUntil([&] { return told; }));
        // A release away from the button tells nothing.
        told = false;
        loading.SendMessageW(WM_LBUTTONUP, 0, MAKELPARAM(100, 200));
        PumpPending();
        EXPECT_FALSE(told);
        loading.DestroyWindow();
    }
    owner.DestroyWindow();
    if (ours) DeleteFileW(closeImage.c_str());
}

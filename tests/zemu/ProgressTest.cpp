// The progress bar: its value rules, the maximum it refuses, the run that
// wraps at the maximum, and its three looks and value text.

#include <gtest/gtest.h>

#include <climits>

#include "MProgress.h"
#include "SkinnedControlTest.h"

using zemutest::BoundingBox;
using zemutest::Canvas;
using zemutest::Is;
using zemutest::RgbAt;

namespace {

class Progress : public zemutest::SkinnedControlTest
{
};

} // namespace

TEST_F(Progress, SetProgressLimitsToTheMaximumAndIgnoresNegatives)
{
    MProgress bar(&parent, 4, CRect(0, 0, 200, 10), TRUE, TRUE);
    struct Step
    {
        int value, result;
        size_t repaints;   // erasing requests so far
    } steps[] = {
        {150, 100, 1}, {-1, 100, 1}, {100, 100, 1}, {40, 40, 2}, {40, 40, 2}, {0, 0, 3},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(bar.SetProgress(s.value), s.result) << s.value;
        EXPECT_EQ(bar.GetProgress(), s.result);
        EXPECT_EQ(ErasingRepaints(), s.repaints) << s.value;
    }
    bar.SetProgress(30);
    bar.SetEnabled(FALSE);
    EXPECT_EQ(bar.SetProgress(70), 30);
    EXPECT_FALSE(bar.SetRun(TRUE, 0));
    EXPECT_EQ(bar.GetProgress(), 30);
}

TEST_F(Progress, AMaximumOfZeroOrLessIsRefused)
{
    MProgress bar(&parent, 4, CRect(0, 0, 200, 10), TRUE, TRUE);
    bar.SetProgress(50);
    for (int refused : {0, -5, INT_MIN}) {
        bar.SetMaxProgress(refused);
        EXPECT_EQ(bar.GetMaxProgress(), 100) << refused;
    }
    bar.SetMaxProgress(40);
    EXPECT_EQ(bar.GetMaxProgress(), 40);
    // The progress is not limited again, and shows full.
    EXPECT_EQ(bar.GetProgress(), 50);
    Canvas canvas(200, 10);
    Paint(bar, canvas);
    EXPECT_EQ(BoundingBox(canvas, CRect(0, 0, 200, 10), Is(0xFFE100)), CRect(0, 7, 200, 10));
}

TEST_F(Progress, RunningCreepsOneStepEveryThreeTicksAndWrapsAtTheMaximum)
{
    MProgress bar(&parent, 4, CRect(0, 0, 200, 10), TRUE, TRUE);
    EXPECT_FALSE(bar.OnTimer());   // not running
    EXPECT_TRUE(bar.SetRun(TRUE, 0));
    EXPECT_FALSE(bar.OnTimer());
    EXPECT_FALSE(bar.OnTimer());
    EXPECT_TRUE(bar.OnTimer());
    EXPECT_EQ(bar.GetProgress(), 1);
    for (int i = 3; i < 297; ++i) bar.OnTimer();
    EXPECT_EQ(bar.GetProgress(), 99);
    for (int i = 297; i < 300; ++i) bar.OnTimer();
    EXPECT_EQ(bar.GetProgress(), 0);

    // A start value inside the range becomes the progress; others leave it.
    EXPECT_TRUE(bar.SetRun(TRUE, 60));
    EXPECT_EQ(bar.GetProgress(), 60);
    EXPECT_FALSE(bar.SetRun(FALSE, 101));
    EXPECT_EQ(bar.GetProgress(), 60);
    bar.SetMaxProgress(5);
    bar.SetRun(TRUE, 3);
    for (int i = 0; i < 6; ++i) bar.OnTimer();
    EXPECT_EQ(bar.GetProgress(), 0);
}

TEST_F(Progress, WithoutImagesALineAndABarUnderIt)
{
    MProgress bar(&parent, 4, CRect(0, 0, 200, 10), TRUE, TRUE);
    Canvas canvas(200, 10);
    Paint(bar, canvas, 0xFFFFFFFF);
    // The line's colour is a light, mostly transparent dark grey.
    const DWORD line = RgbAt(canvas, 100, 8);
    EXPECT_NE(line, 0xFFFFFFu);
    EXPECT_EQ(RgbAt(canvas, 100, 7), 0xFFFFFFu);
    EXPECT_EQ(RgbAt(canvas, 0, 8), 0xFFFFFFu);   // from x 1
    bar.SetProgress(50);
    Paint(bar, canvas, 0xFFFFFFFF);
    EXPECT_EQ(BoundingBox(canvas, CRect(0, 0, 200, 10), Is(0xFFE100)), CRect(0, 7, 100, 10));
    EXPECT_EQ(RgbAt(canvas, 150, 8), line);
}

TEST_F(Progress, TheSkinStripAndTheThreePartImages)
{
    pm.AddTempFont(L"Open Sans Semibold", 106);
    const std::wstring strip = Strip(L"strip.png", 20, 14, {0xFF0000FF, 0xFF00FF00});
    MProgress bar(&parent, 4, CRect(0, 0, 200, 30), TRUE, TRUE);
    bar.SetManager(&pm);
    ASSERT_TRUE(bar.SetImage(strip.c_str(), 2));
    bar.SetProgress(25);
    Canvas canvas(200, 30);
    Paint(bar, canvas);
    EXPECT_EQ(RgbAt(canvas, 20, 7), 0x00FF00u);
    EXPECT_EQ(RgbAt(canvas, 100, 7), 0x0000FFu);
    EXPECT_EQ(RgbAt(canvas, 100, 20), 0u);   // the strip is 14 pixels high

    // The foreground's caps stay unscaled: a fill narrower than the cap shows
    // the foreground's own leftmost columns.
    const std::wstring back = Solid(L"back.png", 40, 30, 0xFF404040);
    const std::wstring fore =
        Image(L"fore.png", 40, 30, [](int x, int) { return x < 4 ? 0xFFFF0000u : 0xFF00FFFFu; });
    EXPECT_FALSE(bar.SetForeGroundImage(CString(skin.Name(L"missing.png").c_str())));
    ASSERT_TRUE(bar.SetBackGroundImage(CString(back.c_str())));
    ASSERT_TRUE(bar.SetForeGroundImage(CString(fore.c_str())));
    bar.SetProgress(4);   // f = 8
    Paint(bar, canvas);
    EXPECT_EQ(RgbAt(canvas, 2, 15), 0xFF0000u);
    EXPECT_EQ(RgbAt(canvas, 6, 15), 0x00FFFFu);
    EXPECT_EQ(RgbAt(canvas, 100, 15), 0x404040u);
    bar.SetProgress(15);  // f = 30: the left cap keeps its 4 red columns
    Paint(bar, canvas);
    EXPECT_EQ(BoundingBox(canvas, CRect(0, 0, 200, 30), Is(0xFF0000)), CRect(0, 0, 4, 30));
    EXPECT_EQ(RgbAt(canvas, 28, 15), 0x00FFFFu);
    EXPECT_EQ(RgbAt(canvas, 31, 15), 0x404040u);
}

TEST_F(Progress, TheValueTextCarriesThePercentSignOnlyOutOfAHundred)
{
    LoadFont();
    Canvas canvas(200, 20);
    CRect widths[2];
    int i = 0;
    for (int maximum : {100, 200}) {
        MProgress bar(&parent, 4, CRect(0, 0, 200, 20), TRUE, TRUE);
        bar.SetManager(&pm);
        bar.SetMaxProgress(maximum);
        bar.EnableShowText(TRUE);
        bar.SetProgress(42);
        Paint(bar, canvas, 0xFF000000);
        // Grey text, centred in its 60-pixel box.
        widths[i] = BoundingBox(canvas, CRect(0, 0, 200, 7), [](DWORD p) { return zemutest::SameRgb(p, 0x808080, 40); });
        ASSERT_FALSE(widths[i].IsRectEmpty()) << maximum;
        EXPECT_GE(widths[i].left, 70);
        EXPECT_LE(widths[i].right, 130);
        ++i;
    }
    // "42%" is wider than "42".
    EXPECT_GT(widths[0].Width(), widths[1].Width() + 4);
}

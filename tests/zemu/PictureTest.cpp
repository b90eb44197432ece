// Pictures: the show modes of the picture, the photo frame's looks and
// notifications, the sliding picture's steps, end and hiding, and a real
// animated GIF advancing on the tick rule.

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "CGifPicture.h"
#include "CPhotoFrame.h"
#include "CSliderPicture.h"
#include "MPicture.h"
#include "SkinnedControlTest.h"

using zemutest::BoundingBox;
using zemutest::Canvas;
using zemutest::Is;
using zemutest::RgbAt;

namespace {

// The top byte stays zero because these values are compared directly with what RgbAt reads back.
// Image pixels get 0xFF000000 added to make them opaque.
const DWORD kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kYellow = 0xFFFF00;
// The colour expected wherever a running slide has not yet brought in the picture.
const DWORD kUncovered = 0xF2F2F2;

// Left half red, right half green.
DWORD Halves(int x, int width) { return 0xFF000000 | (x < width / 2 ? kRed : kGreen); }

class Picture : public zemutest::SkinnedControlTest
{
};

} // namespace

TEST_F(Picture, NaturalSizeFollowsTheAlignments)
{
    const std::wstring image = Solid(L"small.png", 20, 10, 0xFF000000 | kRed);
    struct Case
    {
        UINT h, v;
        // Where the 20x10 image must land in the 100x50 control. Right and bottom give 100 - 20 =
        // 80 and 50 - 10 = 40; centring gives (100 - 20) / 2 = 40 across and (50 - 10) / 2 = 20
        // down. A zero means left or top, as DT_LEFT and DT_TOP are both 0.
        CRect at;
    } cases[] = {
        {0, DT_VCENTER, CRect(0, 20, 20, 30)},          // the defaults
        {DT_RIGHT, DT_BOTTOM, CRect(80, 40, 100, 50)},
        {DT_CENTER, 0, CRect(40, 0, 60, 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.h << "/" << c.v);
        // A new picture for each case, so no alignment carries over from the one before.
        MPicture picture(&parent, 1, CRect(0, 0, 100, 50), TRUE, TRUE);
        ASSERT_TRUE(picture.SetImage(image.c_str(), 1));
        picture.SetAlignment(c.h, c.v);
        Canvas canvas(100, 50);
        Paint(picture, canvas);
        // The box is exact, so it checks the size as well as the place: a scaled image would give
        // a larger box.
        EXPECT_EQ(BoundingBox(canvas, CRect(0, 0, 100, 50), Is(kRed)), c.at);
    }
}

TEST_F(Picture, TilesAreCroppedAtTheRightAndBottom)
{
    // A tile's top-left pixel is blue, the rest red.
    const std::wstring image =
        Image(L"tile.png", 30, 30, [](int x, int y) { return 0xFF000000 | (x == 0 && y == 0 ? kBlue : kRed); });
    // Tiles of 30 pixels start at x 0, 30, 60 and 90 and at y 0 and 30, which leaves 10 columns
    // for the last tile across and 20 rows for the last one down.
    MPicture picture(&parent, 1, CRect(0, 0, 100, 50), TRUE, TRUE);
    ASSERT_TRUE(picture.SetImage(image.c_str(), 1));
    EXPECT_EQ(picture.SetShowMode(SHOW_TILE, 4), 1);
    Canvas canvas(100, 50);
    Paint(picture, canvas);
    for (int x : {0, 30, 60, 90})
        for (int y : {0, 30}) EXPECT_EQ(RgbAt(canvas, x, y), kBlue) << x << "," << y;
    // The last blue pixel is at (90, 30) and the box's right and bottom edges are exclusive, hence
    // 91 and 31. Together with the points above this rules out a tile start further right or down.
    EXPECT_EQ(BoundingBox(canvas, CRect(0, 0, 100, 50), Is(kBlue)), CRect(0, 0, 91, 31));
    EXPECT_EQ(RgbAt(canvas, 99, 49), kRed);   // the cropped last tile
}

TEST_F(Picture, StretchedNinePartAndCustomModes)
{
    const std::wstring halves = Image(L"halves.png", 20, 10, [](int x, int) { return Halves(x, 20); });
    MPicture picture(&parent, 1, CRect(0, 0, 100, 50), TRUE, TRUE);
    ASSERT_TRUE(picture.SetImage(halves.c_str(), 1));
    Canvas canvas(100, 50);

    // The seam between the halves moves from column 10 of 20 to column 50 of 100. The points read
    // at 10 and 90 lie far from it, so blending at the seam cannot touch them.
    picture.SetShowMode(SHOW_STRETCH, 4);
    Paint(picture, canvas);
    EXPECT_EQ(RgbAt(canvas, 10, 25), kRed);
    EXPECT_EQ(RgbAt(canvas, 90, 25), kGreen);

    // The image's right half alone, over the whole control.
    picture.SetCustomRect(CRect(10, 0, 20, 10));
    picture.SetShowMode(SHOW_CUSTOM, 4);
    Paint(picture, canvas);
    // Out to the edges, the image's border not fading away.
    for (int x : {20, 50, 99})
        for (int y : {0, 25, 49}) EXPECT_EQ(RgbAt(canvas, x, y), kGreen) << x << "," << y;

    // This call picks the mode by itself, without SetShowMode. The two insets of 10 use up the
    // image's whole width of 20, so only points inside the insets are read, not the middle between
    // them.
    picture.SetShowModeMID(10, 0, 10, 0);
    EXPECT_EQ(picture.GetShowMode(), SHOW_FRAME_MID);
    Paint(picture, canvas);
    EXPECT_EQ(RgbAt(canvas, 5, 25), kRed);     // the unscaled left inset
    EXPECT_EQ(RgbAt(canvas, 95, 25), kGreen);  // and the right one
}

// The same mode with another corner size must be taken as new and drawn anew. With corners of 4,
// source columns 4 to 15 stretch over 92 pixels, about 7.7 each, so blue columns 4 and 5 reach to
// about x 19 and x 10 is blue. With corners of 6 the whole band sits in the unscaled corner: x 5
// is blue and x 10 red.
TEST_F(Picture, TheCornerSizeOfTheNinePartModeCountsAsAChange)
{
    // A blue band six pixels wide at the left, the rest red.
    const std::wstring image = Image(L"band.png", 20, 20, [](int x, int) { return 0xFF000000 | (x < 6 ? kBlue : kRed); });
    MPicture picture(&parent, 1, CRect(0, 0, 100, 50), TRUE, TRUE);
    ASSERT_TRUE(picture.SetImage(image.c_str(), 1));
    Canvas canvas(100, 50);
    // Dropped so that only the requests made by the mode changes below are counted.
    parent.repaints.clear();

    EXPECT_EQ(picture.SetShowMode(SHOW_FRAME, 4), 1);
    Paint(picture, canvas);
    // With 4-pixel corners the band's last two columns stretch into the middle.
    EXPECT_EQ(RgbAt(canvas, 10, 25), kBlue);
    EXPECT_EQ(picture.SetShowMode(SHOW_FRAME, 4), 0);
    EXPECT_EQ(picture.SetShowMode(SHOW_FRAME, 6), 1);
    Paint(picture, canvas);
    EXPECT_EQ(RgbAt(canvas, 10, 25), kRed);
    EXPECT_EQ(RgbAt(canvas, 5, 25), kBlue);
    // The corner size is still 6, so here the mode alone makes the change.
    EXPECT_EQ(picture.SetShowMode(SHOW_STRETCH, 6), 1);
    EXPECT_EQ(picture.SetShowMode(SHOW_STRETCH, 6), 0);
    // One request for each call that returned 1; the two repeated calls asked for none.
    EXPECT_EQ(ErasingRepaints(), 3u);
}

TEST_F(Picture, AFileThatDoesNotLoadLeavesOnlyTheBackgroundAndStillRepaints)
{
    MPicture picture(&parent, 1, CRect(0, 0, 40, 40), TRUE, TRUE);
    ASSERT_TRUE(picture.SetImage(Solid(L"red.png", 40, 40, 0xFF000000 | kRed).c_str(), 1));
    parent.repaints.clear();
    // A failed load returns FALSE but still drops the red image loaded before and asks for a
    // repaint, so the old picture does not linger on the screen.
    EXPECT_FALSE(picture.SetImage(skin.Name(L"missing.png").c_str(), 1));
    EXPECT_EQ(ErasingRepaints(), 1u);
    EXPECT_FALSE(picture.SetImage(9999, L"PNG", 1));   // the resource form does not repaint
    EXPECT_EQ(ErasingRepaints(), 1u);
    Canvas canvas(40, 40);
    // The last argument is the colour laid under the picture. Reading it back at the centre shows
    // that nothing of the red image is left.
    Paint(picture, canvas, 0xFF123456);
    EXPECT_EQ(RgbAt(canvas, 20, 20), 0x123456u);
}

TEST_F(Picture, APictureSetOnAnotherThreadWhileItIsPaintedShowsOneWholeImage)
{
    // The worker sets a page's heading while the window's thread paints it:
    // no paint may meet an image that is being freed.
    const std::wstring red = Solid(L"red.png", 64, 64, 0xFF000000 | kRed);
    const std::wstring blue = Solid(L"blue.png", 64, 64, 0xFF000000 | kBlue);
    MPicture picture(&parent, 1, CRect(0, 0, 64, 64), TRUE, TRUE);
    // The mode is set before the thread starts, so the setter changes nothing but the image.
    picture.SetShowMode(SHOW_STRETCH, 0);
    // Loaded before the loop so that even the first paint has an image; the checks below accept no
    // background colour.
    ASSERT_TRUE(picture.SetImage(red.c_str(), 1));
    std::atomic<bool> done{false};
    std::thread setter([&] {
        for (int i = 0; i < 3000; ++i) picture.SetImage((i % 2 ? red : blue).c_str(), 1);
        done = true;
    });
    Canvas canvas(64, 64);
    int paints = 0;
    while (!done) {
        Paint(picture, canvas);
        // Both points come from one paint. Two different colours would mean that the image changed
        // halfway through, and a colour that is neither red nor blue that the paint found no
        // usable image.
        const DWORD corner = RgbAt(canvas, 2, 2), middle = RgbAt(canvas, 40, 40);
        ASSERT_TRUE(corner == kRed || corner == kBlue) << std::hex << corner;
        ASSERT_TRUE(middle == corner) << std::hex << corner << " " << middle;
        ++paints;
    }
    // The thread uses the picture, the paths and the flag by reference, so it must end before they
    // go out of scope.
    setter.join();
    // Without at least one paint during the loads the loop would have checked nothing.
    EXPECT_GT(paints, 0);
}

// The overlay's frames follow the state: red at rest, green under the mouse, blue while pressed.
// Without an overlay the frame's yellow stays in every state, yet states and notifications run the
// same way.
TEST_F(Picture, ThePhotoFrameShowsAnOverlayFramePerStateAndNotifies)
{
    const std::wstring frame = Solid(L"frame.png", 10, 10, 0xFF000000 | kYellow);
    const std::wstring overlay =
        Strip(L"overlay.png", 30, 30, {0xFF000000 | kRed, 0xFF000000 | kGreen, 0xFF000000 | kBlue});
    Canvas canvas(60, 60);
    for (bool withOverlay : {true, false}) {
        SCOPED_TRACE(withOverlay ? "overlay" : "no overlay");
        // The parent serves both rounds, so the first round's notifications must not count in the
        // second.
        parent.notes.clear();
        CPhotoFrame photo(&parent, 9, CRect(0, 0, 60, 60), TRUE, TRUE);
        ASSERT_TRUE(photo.SetPhotoFrame(frame.c_str(), 1));
        photo.SetShowMode(SHOW_STRETCH, 4);
        if (withOverlay) {
            ASSERT_TRUE(photo.SetImage(overlay.c_str(), 3));
        }
        // Paints anew at each call, so the pixel belongs to the state just reached.
        auto centre = [&] {
            Paint(photo, canvas);
            return RgbAt(canvas, 30, 30);
        };
        // The pointer is not part of the photo, so the old one is kept and put back at the end of
        // the round.
        const HCURSOR before = SetCursor(LoadCursorW(nullptr, IDC_CROSS));
        EXPECT_EQ(centre(), withOverlay ? kRed : kYellow);
        photo.OnMouseMove(0, CPoint(30, 30));
        EXPECT_EQ(centre(), withOverlay ? kGreen : kYellow);
        photo.OnLButtonDown(MK_LBUTTON, CPoint(30, 30));
        EXPECT_EQ(centre(), withOverlay ? kBlue : kYellow);
        photo.OnLButtonUp(0, CPoint(30, 30));
        // Released with the mouse still inside, the photo goes back to the hover state 1, not to
        // 0.
        EXPECT_EQ(photo.GetState(), 1);
        EXPECT_EQ(parent.Codes(), (std::vector<UINT>{1, 2}));
        EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_CROSS));   // a picture keeps the pointer
        // No disabled look: the state stays.
        photo.SetEnabled(FALSE);
        EXPECT_EQ(photo.GetState(), 1);
        SetCursor(before);
    }
}

// A tick moves the slide by a hundredth of the side it travels along, in whole pixels and at least
// one: 250 / 100 gives 2, thus 125 ticks, and 80 / 100 gives 0, raised to 1, thus 80 ticks. From
// the top the height counts instead of the width.
TEST_F(Picture, ASlideGrowsByAHundredthPerTickAndEnds)
{
    struct Case
    {
        CRect rect;
        SLIDER_MODE mode;
        int step, ticks;
    } cases[] = {
        {CRect(0, 0, 250, 100), SLIDE_FROM_LEFT, 2, 125},
        {CRect(0, 0, 250, 100), SLIDE_FROM_TOP, 1, 100},
        {CRect(0, 0, 300, 40), SLIDE_FROM_RIGHT, 3, 100},
        // Narrower than 100 pixels: a step of one pixel, so the slide ends.
        {CRect(0, 0, 80, 30), SLIDE_FROM_LEFT, 1, 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rect.Width() << "x" << c.rect.Height() << " mode " << c.mode);
        CSliderPicture slide(&parent, 3, c.rect, TRUE, TRUE);
        // The timer is wanted even before a run has been started.
        EXPECT_TRUE(slide.IsRunTimer());
        EXPECT_TRUE(slide.SetRun(TRUE, c.mode));
        EXPECT_TRUE(slide.OnTimer());
        EXPECT_EQ(slide.GetSlidePosition(), c.step);
        // One tick is already done, so this stops one short of the end. In the first case 124
        // ticks bring the slide to 248 of 250, still running, and the next one ends it.
        for (int i = 1; i < c.ticks - 1; ++i) slide.OnTimer();
        EXPECT_TRUE(slide.IsRunning());
        slide.OnTimer();
        EXPECT_FALSE(slide.IsRunning());
        EXPECT_FALSE(slide.OnTimer());
    }
}

TEST_F(Picture, TheSlideCopiesThePartUncoveredAndFillsTheRest)
{
    const std::wstring halves = Image(L"halves.png", 100, 40, [](int x, int) { return Halves(x, 100); });
    struct Case
    {
        SLIDER_MODE mode;
        // One point inside the part already uncovered and one in the part still to be filled.
        CPoint shown, filled;
        DWORD colour;
    } cases[] = {
        // From the left: the picture's right part enters at the left edge.
        {SLIDE_FROM_LEFT, CPoint(10, 20), CPoint(70, 20), kGreen},
        // From the right: its left part enters at the right edge.
        {SLIDE_FROM_RIGHT, CPoint(90, 20), CPoint(30, 20), kRed},
        // From the top: its bottom rows at the top edge.
        {SLIDE_FROM_TOP, CPoint(10, 5), CPoint(10, 35), kRed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode);
        CSliderPicture slide(&parent, 3, CRect(0, 0, 100, 40), TRUE, TRUE);
        ASSERT_TRUE(slide.SetImage(halves.c_str(), 1));
        // The image is as large as the control, so stretching maps it pixel for pixel.
        slide.SetShowMode(SHOW_STRETCH, 4);
        slide.SetRun(TRUE, c.mode);
        // Each tick moves one pixel here, so both counts stop halfway: 50 of 100 columns or 20 of
        // 40 rows. From the left, x 10 then shows image column 60, which is green; from the right,
        // x 90 shows column 40, which is red.
        const int ticks = c.mode == SLIDE_FROM_TOP ? 20 : 50;
        for (int i = 0; i < ticks; ++i) slide.OnTimer();
        Canvas canvas(100, 40);
        Paint(slide, canvas);
        EXPECT_EQ(RgbAt(canvas, c.shown.x, c.shown.y), c.colour);
        EXPECT_EQ(RgbAt(canvas, c.filled.x, c.filled.y), kUncovered);
        EXPECT_TRUE(slide.IsVisible());
    }
}

TEST_F(Picture, TheSlideHidesItselfAtThePaintAfterItEnds)
{
    Canvas canvas(100, 40);
    {
        // A slide that was never run counts as ended: its first paint hides it and asks for one
        // erasing repaint, so that what lies under it comes back.
        CSliderPicture never(&parent, 3, CRect(0, 0, 100, 40), TRUE, TRUE);
        parent.repaints.clear();
        Paint(never, canvas);
        EXPECT_FALSE(never.IsVisible());
        ASSERT_EQ(parent.repaints.size(), 1u);
        EXPECT_TRUE(parent.repaints[0].erase);
    }
    CSliderPicture slide(&parent, 3, CRect(0, 0, 100, 40), TRUE, TRUE);
    slide.SetRun(TRUE, SLIDE_FROM_LEFT);
    // At one pixel a tick this leaves the slide at 99 of 100, so the paint must not hide it yet.
    for (int i = 0; i < 99; ++i) slide.OnTimer();
    Paint(slide, canvas);
    EXPECT_TRUE(slide.IsVisible());
    slide.OnTimer();
    Paint(slide, canvas);
    EXPECT_FALSE(slide.IsVisible());

    // A disabled slide does not start.
    CSliderPicture disabled(&parent, 4, CRect(0, 0, 100, 40), TRUE, FALSE);
    // The last constructor argument disabled it. The refused start leaves it not running, so the
    // tick has nothing to do.
    EXPECT_FALSE(disabled.SetRun(TRUE, SLIDE_FROM_LEFT));
    EXPECT_FALSE(disabled.OnTimer());
}

namespace {

// The frames of the GIF that the build makes, in order.
const DWORD kGifFrames[12] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF, 0xFF00FF,
                              0xFFFFFF, 0x808080, 0x800000, 0x008000, 0x000080, 0x808000};

// Copies the built GIF into the skin's folder before each test, so that pictures load it by a skin
// name like other images.
class GifPicture : public zemutest::SkinnedControlTest
{
protected:
    std::wstring gif;

    void SetUp() override
    {
        // The macro is a string literal joined to the drive prefix; Z: is where Wine maps the root
        // of the Unix file system. The slashes are then turned into backslashes.
        std::wstring source = L"Z:" ZEMU_TEST_GIF;
        for (wchar_t& ch : source)
            if (ch == L'/') ch = L'\\';
        gif = skin.Name(L"frames12.gif");
        // The copy needs the file's path, while pictures are given its skin name. FALSE lets it
        // overwrite an earlier copy, and a failed assertion here keeps the test body from running.
        ASSERT_TRUE(CopyFileW(source.c_str(), skin.Path(L"frames12.gif").c_str(), FALSE));
    }
};

} // namespace

TEST_F(GifPicture, FramesAdvanceEveryFifthTickWhateverTheFileDelays)
{
    CGifPicture picture(&parent, 30, CRect(0, 0, 40, 40), TRUE, TRUE);
    // The result is 0 here and after a successful load alike, so only IsAnimate and the frame
    // count tell whether the GIF was taken. The manager has to be set before the image.
    EXPECT_EQ(picture.SetImage(gif.c_str(), 1), 0);   // without a paint manager
    EXPECT_FALSE(picture.IsAnimate());
    picture.SetManager(&pm);
    EXPECT_EQ(picture.SetImage(gif.c_str(), 1), 0);   // 0 also on success
    ASSERT_EQ(picture.GetFrameCount(), 12);
    EXPECT_TRUE(picture.IsAnimate());

    Canvas canvas(40, 40);
    auto shown = [&] {
        Paint(picture, canvas);
        return RgbAt(canvas, 20, 20);
    };
    EXPECT_FALSE(picture.OnTimer());   // not running yet
    EXPECT_EQ(picture.SetRunState(TRUE, 0), 1);
    EXPECT_EQ(shown(), kGifFrames[0]);
    EXPECT_EQ(RgbAt(canvas, 39, 39), kGifFrames[0]);   // stretched out to the corner
    int ticks = 0;
    for (int frame = 1; frame <= 12; ++frame) {
        // Four ticks leave the frame alone and the fifth moves it on. OnTimer returns FALSE even
        // then, so the advance shows only in the frame number and the paint.
        for (int i = 0; i < 4; ++i, ++ticks) EXPECT_FALSE(picture.OnTimer());
        EXPECT_EQ(picture.GetCurrentFrame(), frame - 1);
        EXPECT_FALSE(picture.OnTimer());
        ++ticks;
        // After the twelfth advance 12 % 12 gives 0: the GIF starts over at its first frame.
        EXPECT_EQ(shown(), kGifFrames[frame % 12]) << "after tick " << ticks;
    }
    EXPECT_EQ(ticks, 60);
    EXPECT_EQ(picture.GetCurrentFrame(), 0);

    // Stopped at frame 3: no tick advances it, and it shows at the next
    // rebuild of the picture.
    EXPECT_EQ(picture.SetRunState(FALSE, 3), 1);
    for (int i = 0; i < 10; ++i) picture.OnTimer();
    EXPECT_EQ(picture.GetCurrentFrame(), 3);
    // Changing the frame while stopped does not redraw the built picture, so the paint still shows
    // frame 0 from the wrap until UpdateControl is called.
    EXPECT_EQ(shown(), kGifFrames[0]);
    picture.UpdateControl(TRUE, FALSE);
    EXPECT_EQ(shown(), kGifFrames[3]);
}

TEST_F(GifPicture, MovingTheMouseInStartsAndMovingOutStopsAtTheFirstFrame)
{
    CGifPicture picture(&parent, 30, CRect(0, 0, 40, 40), TRUE, TRUE);
    picture.SetManager(&pm);
    picture.SetImage(gif.c_str(), 1);
    picture.OnMouseMove(0, CPoint(10, 10));
    EXPECT_FALSE(picture.IsRunning());   // not without the activation flag

    picture.SetMouseMoveActive(true);
    // Parked at frame 5 so that the return to frame 0 on entering can be seen.
    picture.SetRunState(FALSE, 5);
    picture.OnMouseMove(0, CPoint(10, 10));
    EXPECT_TRUE(picture.IsRunning());
    EXPECT_EQ(picture.GetCurrentFrame(), 0);
    // Ten ticks at five a frame make two advances.
    for (int i = 0; i < 10; ++i) picture.OnTimer();
    EXPECT_EQ(picture.GetCurrentFrame(), 2);
    // x 100 lies outside the 40-pixel control, so this move counts as leaving.
    picture.OnMouseMove(0, CPoint(100, 10));
    EXPECT_FALSE(picture.IsRunning());
    EXPECT_EQ(picture.GetCurrentFrame(), 0);
}

TEST_F(GifPicture, AStillPictureDoesNotStart)
{
    const std::wstring still = Solid(L"still.png", 8, 8, 0xFF000000 | kBlue);
    CGifPicture picture(&parent, 30, CRect(0, 0, 40, 40), TRUE, TRUE);
    picture.SetManager(&pm);
    picture.SetImage(still.c_str(), 1);
    EXPECT_FALSE(picture.IsAnimate());
    // With nothing to animate the start is refused with 0, and the image is still painted as a
    // plain picture.
    EXPECT_EQ(picture.SetRunState(TRUE, 0), 0);
    EXPECT_FALSE(picture.IsRunning());
    Canvas canvas(40, 40);
    Paint(picture, canvas);
    EXPECT_EQ(RgbAt(canvas, 20, 20), kBlue);
}

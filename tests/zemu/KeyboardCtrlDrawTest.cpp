// The keyboard picture's drawing on a test canvas: each mode over a small
// layout (outline colours and the alpha of the light frames and the music
// brightness), the key fields of mode 100 with their labels and icons, the
// dotted rubber band, and the cached image.

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <vector>

#include "ControlHost.h"
#include "KeyboardCtrl.h"
#include "PaintManager.h"
#include "SkinScratch.h"
#include "ZemuTestCanvas.h"

using zemutest::Canvas;
using zemutest::ControlHost;

namespace {

// Canvas and picture values carry an opaque alpha byte; the outline colours below leave it out,
// because TopEdges masks it off before comparing.
const DWORD kBackground = 0xFF000000;
const DWORD kPicture = 0xFF303030;
const DWORD kCyan = 0x00FFFF;
const DWORD kSelection = 0x10A8FF;

// The colour of `src` drawn at `alpha` over `dst` (0x00RRGGBB).
DWORD Blend(DWORD src, DWORD dst, int alpha)
{
    // Mixes each 8-bit channel separately; adding 127 before dividing by 255 rounds to the nearest
    // value. Cyan over the grey picture at 128: red (0 * 128 + 48 * 127 + 127) / 255 = 24, green
    // and blue (255 * 128 + 48 * 127 + 127) / 255 = 152, so 0x189898.
    DWORD out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int s = zemutest::Channel(src, shift), d = zemutest::Channel(dst, shift);
        out |= static_cast<DWORD>((s * alpha + d * (255 - alpha) + 127) / 255) << shift;
    }
    return out;
}

// Near white: finds the face of a label. The red and green icons fail it because two of their
// channels are 0.
bool Bright(DWORD p) { return zemutest::Channel(p, 16) > 200 && zemutest::Channel(p, 8) > 200 && zemutest::Channel(p, 0) > 200; }
// Tight enough on red and blue that neither the cyan light outline (blue 255) nor the selection
// colour (green 168) passes for the rubber band.
bool Green(DWORD p) { return zemutest::Channel(p, 8) > 200 && zemutest::Channel(p, 16) < 120 && zemutest::Channel(p, 0) < 100; }

class KeyboardDrawing : public testing::Test
{
protected:
    // Members are built in this order and destroyed in reverse, so GDI+ is up before the objects
    // below and goes down after them.
    zemutest::GdiplusScope gdiplus;
    zemutest::SkinScratch skin;
    PaintManager pm;
    ControlHost parent;
    Canvas canvas{240, 100, kBackground};

    // A 200 x 80 control at (20, 10) with a 160 x 60 picture at (20, 0) in
    // it: keys 40 x 30 whose top edges cross the canvas at (70 + 50i, 25).
    std::unique_ptr<KeyboardCtrl> MakeKeyboard(bool withPicture = true)
    {
        // The picture is written even when it is not used; without it the control is given
        // none.png, a name nothing here writes, so the load finds no file.
        EXPECT_TRUE(zemutest::WritePng(skin.Path(L"kb.png"), 160, 60, [](int, int) { return kPicture; }));
        auto ctrl = std::make_unique<KeyboardCtrl>(&parent, 64, CRect(20, 10, 220, 90), TRUE);
        ctrl->SetManager(&pm);
        ctrl->SetKeyboardImage(CString((withPicture ? skin.Name(L"kb.png") : skin.Name(L"none.png")).c_str()));
        // The 200 wide control centres the 160 wide picture, (200 - 160) / 2 = 20. A key's canvas
        // position is therefore its picture position plus (40, 10).
        ctrl->SetWidthAndHeight(160, 60);
        for (int i = 0; i < 3; ++i)
            ctrl->AddKeyItem(L"", L"", 0x04 + static_cast<DWORD>(i), CRect(10 + 50 * i, 15, 50 + 50 * i, 45),
                             CString());
        return ctrl;
    }
    // Draws the control and samples the middle of each key's top edge, in key order. The canvas
    // keeps the drawing, so a test can look at further pixels afterwards.
    std::vector<DWORD> TopEdges(KeyboardCtrl& ctrl)
    {
        // Clearing first means that a colour found later comes from this Draw and not from an
        // earlier one; blended outlines would otherwise mix with old pixels.
        canvas.Fill(kBackground);
        ctrl.Draw(dcRef(), CRect(0, 0, 240, 100));
        std::vector<DWORD> edges;
        for (int i = 0; i < 3; ++i) edges.push_back(canvas.Pixel(70 + 50 * i, 25) & 0x00FFFFFF);
        return edges;
    }
    // The handle is kept in a member so that the returned reference stays valid after the call.
    HDC& dcRef()
    {
        m_dc = canvas.dc();
        return m_dc;
    }

private:
    HDC m_dc = nullptr;
};

::testing::AssertionResult Colours(const std::vector<DWORD>& seen, const std::vector<DWORD>& wanted)
{
    // The loop runs over the wanted colours, so a shorter list checks just the first keys; the
    // cached image test passes a single colour. A missing sample makes at() throw.
    for (size_t i = 0; i < wanted.size(); ++i) {
        // The tolerance of 3 leaves room for rounding in the blending, which need not match Blend
        // to the last unit.
        if (!zemutest::SameRgb(seen.at(i), wanted[i], 3)) {
            char text[64];
            snprintf(text, sizeof text, "key %zu: %06lX, wanted %06lX", i, seen[i], wanted[i]);
            return ::testing::AssertionFailure() << text;
        }
    }
    return ::testing::AssertionSuccess();
}

} // namespace

TEST_F(KeyboardDrawing, EachModeOutlinesTheKeysInItsColours)
{
    const DWORD pic = kPicture & 0xFFFFFF;
    // One byte per key and three keys make two frames: {255, 128, 0} and {0, 255, 64}. A byte is
    // the alpha of its key's outline, so 0 leaves the picture as it is.
    BYTE frames[] = {255, 128, 0, 0, 255, 64};
    struct Case
    {
        const char* name;
        std::function<void(KeyboardCtrl&)> setup;
        std::vector<DWORD> edges;
    } cases[] = {
        {"custom: the checked and the hovered key",
         [](KeyboardCtrl& c) {
             c.SetKeyboardCtrlMode(KeyboardCtrl::kModeCustom);
             c.SetKeyCheck(0x04, 1);
             // The point lies in key 1, which covers (100, 25) to (140, 55) on the canvas. Key 0
             // is checked and key 1 hovered, and both get the same colour.
             c.OnMouseMove(0, CPoint(120, 40));
         },
         {kSelection, kSelection, pic}},
        {"custom: the selected key",
         [](KeyboardCtrl& c) {
             c.SetKeyboardCtrlMode(KeyboardCtrl::kModeCustom);
             c.OnMouseMove(0, CPoint(170, 40));
             c.OnLButtonDown(MK_LBUTTON, CPoint(170, 40));
             c.OnLButtonUp(0, CPoint(170, 40));
             c.OnMouseMove(0, CPoint(30, 80));   // off the keys: only the selection is left
         },
         {pic, pic, kSelection}},
        {"light without data: full cyan",
         [](KeyboardCtrl& c) { c.SetKeyboardCtrlMode(KeyboardCtrl::kModeLight); }, {kCyan, kCyan, kCyan}},
        {"light: the alpha of frame 0",
         [&](KeyboardCtrl& c) {
             c.SetKeyboardCtrlMode(KeyboardCtrl::kModeLight);
             c.SetLightModeData(frames, sizeof frames);
         },
         {kCyan, Blend(kCyan, pic, 128), pic}},
        {"light: the next tick shows frame 1",
         [&](KeyboardCtrl& c) {
             c.SetKeyboardCtrlMode(KeyboardCtrl::kModeLight);
             c.SetLightModeData(frames, sizeof frames);
             // No speed was set, so a single tick is enough to move on to frame 1.
             c.OnControlTimer();
         },
         {pic, kCyan, Blend(kCyan, pic, 64)}},
        {"light: less than a frame draws the plain colour",
         [&](KeyboardCtrl& c) {
             c.SetKeyboardCtrlMode(KeyboardCtrl::kModeLight);
             // Two bytes for three keys do not fill one frame, and the outlines fall back to
             // opaque cyan as if no data had been given.
             c.SetLightModeData(frames, 2);
         },
         {kCyan, kCyan, kCyan}},
        {"light: the keys added after the data make its frames short",
         [&](KeyboardCtrl& c) {
             c.SetKeyboardCtrlMode(KeyboardCtrl::kModeLight);
             // Four bytes are one whole frame for three keys. The two keys added next raise the
             // need to five bytes, so the stored frame no longer covers the keys. They lie away
             // from the sampled edges.
             c.SetLightModeData(frames, 4);
             c.AddKeyItem(L"", L"", 0x07, CRect(150, 0, 155, 5), CString());
             c.AddKeyItem(L"", L"", 0x08, CRect(150, 50, 155, 55), CString());
         },
         {kCyan, kCyan, kCyan}},
        {"user light: each key's own colour, opaque",
         [](KeyboardCtrl& c) {
             c.SetKeyboardCtrlMode(KeyboardCtrl::kModeUserLight);
             // Key colours have red in the low byte (COLORREF order) while canvas pixels have it
             // in the high one: 0x0000FF set here is expected as 0xFF0000 on the canvas.
             c.SetKeyColor(0x04, 0x0000FF);
             c.SetKeyColor(0x05, 0x00FF00);
             c.SetKeyColor(0x06, 0xFF0000);
         },
         {0xFF0000, 0x00FF00, 0x0000FF}},
        {"music: the key colours at the music brightness",
         [](KeyboardCtrl& c) {
             c.SetKeyboardCtrlMode(KeyboardCtrl::kModeMusic);
             // The brightness has to be set before the key colour: a new value gives every key
             // 0xFFFF00, seen as cyan on the canvas, and would overwrite the red of key 0.
             c.SetMusicBrightness(128);
             c.SetKeyColor(0x04, 0x0000FF);
         },
         {Blend(0xFF0000, pic, 128), Blend(0x00FFFF, pic, 128), Blend(0x00FFFF, pic, 128)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new control, so checks, selection and light frames do not carry over.
        auto ctrl = MakeKeyboard();
        c.setup(*ctrl);
        EXPECT_TRUE(Colours(TopEdges(*ctrl), c.edges));
        // Inside the keys and around them: the picture; beside it: what lay
        // under the control.
        EXPECT_TRUE(zemutest::SameRgb(canvas.Pixel(70, 40), kPicture, 0));
        // The picture covers (40, 10) to (200, 70) on the canvas: (45, 65) is picture below the
        // keys, and (30, 40) lies in the control's 20 pixel margin left of it.
        EXPECT_TRUE(zemutest::SameRgb(canvas.Pixel(45, 65), kPicture, 0));
        EXPECT_TRUE(zemutest::SameRgb(canvas.Pixel(30, 40), kBackground, 0));
    }
}

// The outlines of keys of a layout's size (31 pixels square, and a tall
// one) stay on their keys: no corner of the thick pen spikes out beside them.
TEST_F(KeyboardDrawing, OutlinesOfSmallKeysStayOnTheirKeys)
{
    EXPECT_TRUE(zemutest::WritePng(skin.Path(L"kb.png"), 160, 60, [](int, int) { return kPicture; }));
    KeyboardCtrl ctrl(&parent, 64, CRect(20, 10, 220, 90), TRUE);
    ctrl.SetManager(&pm);
    ctrl.SetKeyboardImage(CString(skin.Name(L"kb.png").c_str()));
    ctrl.SetWidthAndHeight(160, 60);
    // Picture coordinates. The third key is the tall one, 31 x 54; the gaps between neighbours
    // leave room to see a stray corner.
    const CRect keys[] = {CRect(5, 2, 36, 33), CRect(45, 2, 76, 33), CRect(90, 2, 121, 56), CRect(125, 20, 156, 51)};
    for (size_t i = 0; i < std::size(keys); ++i)
        ctrl.AddKeyItem(L"", L"", 0x04 + static_cast<DWORD>(i), keys[i], CString());
    // Light mode without data outlines the keys in opaque cyan, which stands out from the grey
    // picture.
    ctrl.SetKeyboardCtrlMode(KeyboardCtrl::kModeLight);
    canvas.Fill(kBackground);
    ctrl.Draw(dcRef(), CRect(0, 0, 240, 100));

    int stray = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 240; ++x) {
            bool onAKey = false;
            for (const CRect& key : keys) {
                // The key in canvas pixels (control at 20, 10; picture at 20, 0 in it) and the pen.
                CRect area = key;
                area.OffsetRect(40, 10);
                // Allows the part of the pen that falls outside the key rectangle. Key 0, at (45,
                // 12) to (76, 43), becomes (43, 10) to (78, 45), with right and bottom exclusive
                // in PtInRect.
                area.InflateRect(2, 2);
                onAKey = onAKey || area.PtInRect(CPoint(x, y));
            }
            const DWORD p = canvas.Pixel(x, y);
            // Also counts a weak trace of the pen: cyan mixed half and half with the picture has
            // green 152 and red 24. Picture and background have too little green to count.
            if (!onAKey && zemutest::Channel(p, 8) > 0x60 && zemutest::Channel(p, 16) < 0x40)
                ++stray;
        }
    EXPECT_EQ(stray, 0);
}

TEST_F(KeyboardDrawing, WithoutAPictureOnlyModeNoneDrawsAnything)
{
    for (int mode : {KeyboardCtrl::kModeCustom, KeyboardCtrl::kModeLight, KeyboardCtrl::kModeUserLight,
                     KeyboardCtrl::kModeMusic}) {
        SCOPED_TRACE(mode);
        auto ctrl = MakeKeyboard(false);
        ctrl->SetKeyboardCtrlMode(mode);
        // Checking each key gives custom mode outlines it would draw if there were a picture, so
        // the black edges are not just the result of having nothing to mark.
        ctrl->ResetAllItemCheck(1);
        EXPECT_TRUE(Colours(TopEdges(*ctrl), {0, 0, 0}));
        EXPECT_TRUE(zemutest::SameRgb(canvas.Pixel(45, 40), kBackground, 0));
    }
    // No mode is set here: the blue field shows that a new control starts in the mode that needs
    // no picture.
    auto ctrl = MakeKeyboard(false);
    TopEdges(*ctrl);
    EXPECT_TRUE(zemutest::SameRgb(canvas.Pixel(70, 40), 0x007ACC, 0));
}

TEST_F(KeyboardDrawing, ModeNoneDrawsBlueFieldsWithLabelsAndIcons)
{
    // The label test depends on this font; without it the text could come out in another size and
    // miss the expected centres, so the test stops here.
    ASSERT_NE(pm.AddTempFont(L"Open Sans Semibold", 106), nullptr);
    ASSERT_TRUE(zemutest::WritePng(skin.Path(L"red.png"), 12, 12, [](int, int) { return 0xFFFF0000; }));
    ASSERT_TRUE(zemutest::WritePng(skin.Path(L"green.png"), 12, 12, [](int, int) { return 0xFF00FF00; }));
    KeyboardCtrl ctrl(&parent, 64, CRect(0, 0, 240, 100), TRUE);
    ctrl.SetManager(&pm);
    ctrl.SetWidthAndHeight(200, 80);   // the keys move 20 pixels right
    // Key i covers (30 + 50i, 10) to (70 + 50i, 50); its field is 1 pixel
    // smaller on each side.
    const CString red(skin.Name(L"red.png").c_str()), green(skin.Name(L"green.png").c_str());
    // The four keys go through the combinations: label alone, label with icon, icon alone,
    // neither.
    ctrl.AddKeyItem(L"W", L"", 1, CRect(10, 10, 50, 50), CString());
    ctrl.AddKeyItem(L"W", L"", 2, CRect(60, 10, 100, 50), red);
    ctrl.AddKeyItem(L"", L"", 3, CRect(110, 10, 150, 50), green);
    ctrl.AddKeyItem(L"", L"", 4, CRect(160, 10, 200, 50), CString());
    HDC dc = canvas.dc();
    ctrl.Draw(dc, CRect(0, 0, 240, 100));

    auto brightBox = [&](int key) {
        // Starts inside out, so that the first bright pixel sets all four sides. With no bright
        // pixel it stays that way and IsRectEmpty reports it as empty.
        CRect box(1000, 1000, -1, -1);
        for (int y = 11; y < 49; ++y)
            for (int x = 31 + 50 * key; x < 69 + 50 * key; ++x)
                if (Bright(canvas.Pixel(x, y))) {
                    box.left = std::min<LONG>(box.left, x);
                    box.top = std::min<LONG>(box.top, y);
                    // Right and bottom are one past the last bright pixel, which keeps CenterPoint
                    // true to the pixels found.
                    box.right = std::max<LONG>(box.right, x + 1);
                    box.bottom = std::max<LONG>(box.bottom, y + 1);
                }
        return box;
    };
    for (int key = 0; key < 4; ++key) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(zemutest::SameRgb(canvas.Pixel(32 + 50 * key, 12), 0x007ACC, 0));
        // Column 30 belongs to the key but lies outside its field, which begins at 31, so the
        // background must show.
        EXPECT_TRUE(zemutest::SameRgb(canvas.Pixel(30 + 50 * key, 30), kBackground, 0));
    }
    // The label alone is centred in the field; above an icon it is centred
    // in the field less the 20 pixels of the icon row.
    const CRect alone = brightBox(0);
    ASSERT_FALSE(alone.IsRectEmpty());
    EXPECT_NEAR(alone.CenterPoint().x, 50, 2);
    EXPECT_NEAR(alone.CenterPoint().y, 30, 3);
    const CRect above = brightBox(1);
    ASSERT_FALSE(above.IsRectEmpty());
    EXPECT_NEAR(above.CenterPoint().x, 100, 2);
    // The field's rows 11 to 48 less the lower 20 leave 11 to 28, whose middle is about 20.
    EXPECT_NEAR(above.CenterPoint().y, 20, 3);
    // The shadow: grey one pixel right and down of the face.
    bool shadow = false;
    // The box is searched one row and one column further, since the shadow reaches past the face.
    // Smoothed edges between white and the field do not count: their blue stays at 204 or more,
    // above the limit of 140.
    for (int y = alone.top; y <= alone.bottom; ++y)
        for (int x = alone.left; x <= alone.right; ++x)
            shadow = shadow || (zemutest::Channel(canvas.Pixel(x, y), 16) > 60 &&
                                zemutest::Channel(canvas.Pixel(x, y), 16) < 110 &&
                                zemutest::Channel(canvas.Pixel(x, y), 0) < 140);
    EXPECT_TRUE(shadow);
    // The icon under a label sits on the field's last 20 rows, one without
    // label in the middle; a key with neither is a plain field.
    EXPECT_TRUE(zemutest::SameRgb(canvas.Pixel(94, 29), 0xFF0000, 0));
    // The 12 x 12 icon covers (94, 29) to (106, 41): centred in the 38 pixel wide field, 81 + 13 =
    // 94, and starting at the top of the icon row, 49 - 20 = 29.
    EXPECT_TRUE(zemutest::SameRgb(canvas.Pixel(105, 40), 0xFF0000, 0));
    EXPECT_TRUE(zemutest::SameRgb(canvas.Pixel(105, 41), 0x007ACC, 0));
    // Without a label the icon is centred both ways in the field from (131, 11): 131 + 13 = 144
    // and 11 + 13 = 24.
    EXPECT_TRUE(zemutest::SameRgb(canvas.Pixel(144, 24), 0x00FF00, 0));
    EXPECT_TRUE(zemutest::SameRgb(canvas.Pixel(155, 35), 0x00FF00, 0));
    EXPECT_TRUE(zemutest::SameRgb(canvas.Pixel(143, 24), 0x007ACC, 0));
    EXPECT_TRUE(brightBox(2).IsRectEmpty());
    EXPECT_TRUE(brightBox(3).IsRectEmpty());
}

TEST_F(KeyboardDrawing, TheRubberBandIsDottedInCustomModeOnly)
{
    auto ctrl = MakeKeyboard();
    ctrl->EnableFrameSelect(1);
    ctrl->SetKeyboardCtrlMode(KeyboardCtrl::kModeCustom);
    ctrl->OnRButtonDown(MK_RBUTTON, CPoint(60, 30));
    ctrl->OnMouseMove(MK_RBUTTON, CPoint(150, 60));
    // The band runs from (60, 30) to (150, 60). It covers keys 0 and 1 in part, which is enough;
    // key 2 begins at x = 150, where the band ends, and is not taken.
    ASSERT_EQ(ctrl->GetCheckItemCount(), 2);

    auto greenOnTopEdge = [&](int& others) {
        canvas.Fill(kBackground);
        ctrl->Draw(dcRef(), CRect(0, 0, 240, 100));
        int green = 0;
        others = 0;
        // Counts along the band's top row, leaving out 2 pixels at each end so that the corners do
        // not matter.
        for (int x = 62; x < 148; ++x) (Green(canvas.Pixel(x, 30)) ? green : others)++;
        return green;
    };
    int gaps = 0;
    EXPECT_GT(greenOnTopEdge(gaps), 10);
    EXPECT_GT(gaps, 10);   // dotted, not solid
    // The band's left edge, in window coordinates, and nothing beyond it.
    bool leftEdge = false;
    for (int y = 32; y < 58; ++y) leftEdge = leftEdge || Green(canvas.Pixel(60, y));
    EXPECT_TRUE(leftEdge);
    EXPECT_FALSE(Green(canvas.Pixel(60, 64)));
    EXPECT_FALSE(Green(canvas.Pixel(154, 45)));

    // The right button was never released, so the drag is still on; it is the mode alone that
    // hides the band.
    ctrl->SetKeyboardCtrlMode(KeyboardCtrl::kModeUserLight);
    EXPECT_EQ(greenOnTopEdge(gaps), 0);
}

TEST_F(KeyboardDrawing, TheCachedImageIsCopiedUntilARepaintRequest)
{
    auto ctrl = MakeKeyboard();
    ctrl->SetKeyboardCtrlMode(KeyboardCtrl::kModeUserLight);
    ctrl->SetKeyColor(0x04, 0x0000FF);
    EXPECT_TRUE(Colours(TopEdges(*ctrl), {0xFF0000}));
    // A by-key change makes no request: the old image shows.
    ctrl->SetKeyColor(0x04, 0x00FF00);
    EXPECT_TRUE(Colours(TopEdges(*ctrl), {0xFF0000}));
    // The repaint request makes the next Draw build the image again, now with the green set
    // before.
    ctrl->UpdateControl(TRUE, FALSE);
    EXPECT_TRUE(Colours(TopEdges(*ctrl), {0x00FF00}));
}

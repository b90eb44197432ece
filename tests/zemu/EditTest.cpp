// The edit field without a window: its text area and icon place, the
// pointer's states and notifications, and the four drawn frames with the
// text, the tip and the mask.

#include <gtest/gtest.h>

#include <string>

#include "CanvasDraw.h"
#include "ControlHost.h"
#include "MEdit.h"
#include "PaintManager.h"
#include "SkinScratch.h"
#include "ZemuTestCanvas.h"

using zemutest::Canvas;
using zemutest::DrawOn;
using zemutest::ControlHost;

namespace {

// Bounding box of the pixels whose colour is near `rgb`.
CRect BoxOf(Canvas& canvas, const CRect& area, DWORD rgb, int tolerance)
{
    // BoundingBox gathers the pixels that the lambda accepts. The drawing tests read an empty box
    // as "this colour was not drawn", so the tolerance decides how much of a blended glyph edge
    // still counts.
    return zemutest::BoundingBox(canvas, area, [&](DWORD p) { return zemutest::SameRgb(p, rgb, tolerance); });
}

} // namespace

TEST(Edit, TheTextAreaFollowsTheFontSizeTheLinesAndTheIcon)
{
    struct Case
    {
        const char* name;
        int fontSize;
        int multiLine;
        CRect rect;
        // In the same coordinates as rect. Left and right lie 6 in, so 10 and 210 give 16 and 204.
        // A single line is centred: at font 10 it is 14 high, and (30 - 14) / 2 = 8 puts its top
        // at 20 + 8 = 28. The multi-line row is inset by 5 at top and bottom instead.
        CRect text;
    } cases[] = {
        {"default font, 30 high", 18, 0, CRect(10, 20, 210, 50), CRect(16, 23, 204, 47)},
        {"font 10", 10, 0, CRect(10, 20, 210, 50), CRect(16, 28, 204, 42)},
        {"font 12", 12, 0, CRect(10, 20, 210, 50), CRect(16, 26, 204, 44)},
        {"font 16, odd height", 16, 0, CRect(0, 0, 100, 31), CRect(6, 4, 94, 26)},
        {"multi-line", 18, 1, CRect(10, 20, 210, 120), CRect(16, 25, 204, 115)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new parent and field per row, so that a font size or the multi-line flag of one row
        // cannot reach the next.
        ControlHost parent;
        MEdit edit(&parent, 4, c.rect, L"", TRUE, TRUE);
        edit.SetFontWidth(c.fontSize);
        edit.EnableMultLine(c.multiLine);
        EXPECT_EQ(edit.CalcTextRect(0), c.text);
        EXPECT_EQ(edit.GetTextRect(), c.text);
    }
}

TEST(Edit, AGivenTextAreaStaysAndAComputedOneFollowsTheField)
{
    ControlHost parent;
    MEdit edit(&parent, 4, CRect(0, 0, 200, 30), L"", TRUE, TRUE);
    EXPECT_EQ(edit.CalcTextRect(0), CRect(6, 3, 194, 27));
    // The computed area keeps its insets of 6 and 3 when the field moves: 100 + 6 = 106 and 50 + 3
    // = 53.
    edit.SetRect(CRect(100, 50, 300, 80));
    EXPECT_EQ(edit.CalcTextRect(0), CRect(106, 53, 294, 77));

    // From here the area is fixed in the parent's coordinates. The field then moves back to the
    // origin, and neither its new place nor the insets change the area.
    edit.SetTextRect(CRect(110, 55, 150, 75));
    edit.SetRect(CRect(0, 0, 200, 30));
    EXPECT_EQ(edit.CalcTextRect(0), CRect(110, 55, 150, 75));
    EXPECT_EQ(edit.GetTextRect(), CRect(110, 55, 150, 75));
}

TEST(Edit, TheIconSitsAtTheRightEndAndShortensTheText)
{
    // Declared first and so destroyed last, after the field that holds the loaded icon.
    zemutest::GdiplusScope gdiplus;
    zemutest::SkinScratch skin;
    // Four frames of 16 x 16 side by side: red, green, then blue twice. Since a frame has one
    // colour, a single pixel later tells which frame was drawn.
    ASSERT_TRUE(zemutest::WritePng(skin.Path(L"icon.png"), 64, 16, [](int x, int) {
        return x < 16 ? 0xFFFF0000u : x < 32 ? 0xFF00FF00u : 0xFF0000FFu;
    }));
    ControlHost parent;
    MEdit edit(&parent, 4, CRect(100, 10, 200, 40), L"", TRUE, TRUE);
    EXPECT_EQ(edit.SetIconImage(skin.Name(L"missing.png").c_str(), 4), 0);
    EXPECT_TRUE(edit.GetIconRect().IsRectEmpty());
    ASSERT_EQ(edit.SetIconImage(skin.Name(L"icon.png").c_str(), 4), 1);
    // A frame is 64 / 4 = 16 wide and ends 9 before the field's right edge: 200 - 9 = 191, so it
    // starts at 175. Vertically (30 - 16) / 2 = 7 gives 10 + 7 = 17.
    EXPECT_EQ(edit.GetIconRect(), CRect(175, 17, 191, 33));
    // The text ends 3 before the icon, 175 - 3 = 172, where a field without an icon would end at
    // 194.
    EXPECT_EQ(edit.CalcTextRect(1).right, 172);
    edit.SetRect(CRect(0, 0, 300, 40));
    EXPECT_EQ(edit.GetIconRect(), CRect(275, 12, 291, 28));

    // Over the icon: hover 1, press 2 and the icon's own notifications.
    Canvas canvas(300, 40, 0xFF000000);
    DrawOn(edit, canvas, CRect(0, 0, 300, 40));
    EXPECT_EQ(canvas.Pixel(283, 20) & 0x00FFFFFF, 0xFF0000u);
    edit.OnControlMouseMove(0, CPoint(283, 20));
    EXPECT_EQ(edit.GetIconState(), 1);
    DrawOn(edit, canvas, CRect(0, 0, 300, 40));
    EXPECT_EQ(canvas.Pixel(283, 20) & 0x00FFFFFF, 0x00FF00u);
    edit.OnControlLButtonDown(MK_LBUTTON, CPoint(283, 20));
    EXPECT_EQ(edit.GetIconState(), 2);
    DrawOn(edit, canvas, CRect(0, 0, 300, 40));
    EXPECT_EQ(canvas.Pixel(283, 20) & 0x00FFFFFF, 0x0000FFu);
    // The pointer is still over the icon, so the release goes back to hover 1 and not to 0.
    edit.OnControlLButtonUp(0, CPoint(283, 20));
    EXPECT_EQ(edit.GetIconState(), 1);
    // The whole sequence of move, press and release gives just these two codes, in this order. The
    // codes 1 and 2 of a press on the text are absent.
    EXPECT_EQ(parent.Codes(), (std::vector<UINT>{9, 31}));
}

TEST(Edit, ThePointerStatesAndNotificationsOfTheTextPart)
{
    struct Case
    {
        const char* name;
        BOOL readOnly;
        BOOL enabled;
        std::vector<UINT> codes;
        int stateAfterPress;
    } cases[] = {
        {"an ordinary field", FALSE, TRUE, {1, 2}, 2},
        // A read-only field never opens its native edit; presses still notify.
        {"read-only", TRUE, TRUE, {1, 2}, 2},
        {"disabled", FALSE, FALSE, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ControlHost parent;
        MEdit edit(&parent, 4, CRect(0, 0, 200, 30), L"tip", TRUE, c.enabled);
        edit.SetReadOnly(c.readOnly);
        edit.OnControlMouseMove(0, CPoint(50, 15));
        EXPECT_EQ(edit.GetState(), c.enabled ? 1 : 0);
        edit.OnControlLButtonDown(MK_LBUTTON, CPoint(50, 15));
        EXPECT_EQ(edit.GetState(), c.stateAfterPress);
        // No hover change while editing.
        EXPECT_FALSE(edit.OnControlMouseMove(0, CPoint(500, 15)));
        edit.OnControlLButtonUp(0, CPoint(50, 15));
        // Compared after the release, so the list covers both moves, the press and the release
        // together.
        EXPECT_EQ(parent.Codes(), c.codes);
        EXPECT_EQ(edit.GetEditWindow(), nullptr);
        // The field was made with the tip "tip", which must not be read back as its text.
        EXPECT_EQ(edit.GetEditText(), CString(L""));
    }
}

TEST(Edit, TheSpaceBarActsAsAClickOnlyWithTheFocus)
{
    ControlHost parent;
    PaintManager pm;
    MEdit edit(&parent, 4, CRect(0, 0, 200, 30), L"", TRUE, TRUE);
    edit.SetManager(&pm);
    EXPECT_FALSE(edit.OnControlKeyDown(VK_SPACE, 1, 0));
    pm.SetFocusControl(&edit);
    // Drops whatever taking the focus may have reported, so that the list below holds the key's
    // notifications alone.
    parent.notes.clear();
    // The same key with 16 as its last argument is refused although the field has the focus.
    EXPECT_FALSE(edit.OnControlKeyDown(VK_SPACE, 1, 16));
    EXPECT_FALSE(edit.OnControlKeyDown(VK_RETURN, 1, 0));
    EXPECT_TRUE(edit.OnControlKeyDown(VK_SPACE, 1, 0));
    EXPECT_EQ(parent.Codes(), (std::vector<UINT>{1, 2}));
    // The field is declared after the manager and dies first, so the focus is taken off it while
    // the pointer is still valid.
    pm.SetFocusControl(nullptr);
}

// The manager and the parent are members, so they outlive the fields that the test bodies create
// on the stack.
class EditDrawing : public zemutest::GdiplusTest
{
protected:
    void SetUp() override { pm.AddGDITempFont(106); }
    PaintManager pm;
    ControlHost parent;
};

TEST_F(EditDrawing, TheTipIsGreyInEveryFrameAndTheTextTakesTheTextColourBeforeTheDisabledFrame)
{
    MEdit edit(&parent, 4, CRect(0, 0, 200, 30), L"Type here", TRUE, TRUE);
    edit.SetManager(&pm);
    edit.SetTextColor(Gdiplus::Color(0xFFFF0000));
    Canvas canvas(200, 30, 0xFF000000);
    const CRect all(0, 0, 200, 30);
    DrawOn(edit, canvas, all);
    // The title is empty, so the tip is drawn. It stays grey although the text colour is red,
    // which keeps tip and text apart by colour.
    EXPECT_FALSE(BoxOf(canvas, all, 0x808080, 8).IsRectEmpty());
    EXPECT_TRUE(BoxOf(canvas, all, 0xFF0000, 40).IsRectEmpty());

    edit.SetTitle(L"W");
    // Without this the grey pixels of the tip would remain under the new text.
    canvas.Fill(0xFF000000);
    DrawOn(edit, canvas, all);
    const CRect red = BoxOf(canvas, all, 0xFF0000, 40);
    ASSERT_FALSE(red.IsRectEmpty());
    // Left in the text area, vertically centred in it.
    EXPECT_GE(red.left, 6);
    // The text area of this field starts at 6, so the first glyph pixel may lie up to 5 pixels
    // inside it.
    EXPECT_LT(red.left, 12);
    EXPECT_NEAR(red.CenterPoint().y, 15, 3);

    // The title and its red colour stay as they are. The disabled frame alone turns the text grey.
    edit.SetEnabled(FALSE);
    canvas.Fill(0xFF000000);
    DrawOn(edit, canvas, all);
    EXPECT_TRUE(BoxOf(canvas, all, 0xFF0000, 40).IsRectEmpty());
    EXPECT_FALSE(BoxOf(canvas, all, 0x808080, 8).IsRectEmpty());
}

TEST_F(EditDrawing, APasswordFieldDrawsOneMaskPerCharacter)
{
    MEdit secret(&parent, 4, CRect(0, 0, 200, 30), L"", TRUE, TRUE);
    MEdit plain(&parent, 5, CRect(0, 0, 200, 30), L"", TRUE, TRUE);
    for (MEdit* e : {&secret, &plain}) {
        e->SetManager(&pm);
        e->SetTextColor(Gdiplus::Color(0xFFFFFFFF));
    }
    // Checked before the mask is replaced below, because this is the default character.
    EXPECT_EQ(secret.GetPassWordChar(), wchar_t(0xA1F1));
    secret.EnablePassWord(1);
    secret.SetPassWordChar(L'*');
    secret.SetTitle(L"abcde");
    // The plain field spells out the expected mask: five characters in the other field must look
    // the same as five typed asterisks, pixel by pixel.
    plain.SetTitle(L"*****");
    Canvas a(200, 30, 0xFF000000), b(200, 30, 0xFF000000);
    DrawOn(secret, a, CRect(0, 0, 200, 30));
    DrawOn(plain, b, CRect(0, 0, 200, 30));
    int lit = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 200; ++x) {
            EXPECT_EQ(a.Pixel(x, y), b.Pixel(x, y));
            lit += zemutest::Channel(a.Pixel(x, y), 8) > 128;
        }
    // Two blank canvases would also be equal, so some bright pixels must exist.
    EXPECT_GT(lit, 0);
}

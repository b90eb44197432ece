// The colour dialog: the starting colour in its fields, typed values clamped
// and turned into the colour, the wheel's pick, and the results of OK and of
// the close button.

#include <gtest/gtest.h>

#include "CirclePalette.h"
#include "MEdit.h"
#include "MousePaletteDlg.h"
#include "zemu/window/ZemuTestWindow.h"

namespace {

class MousePaletteDlgTest : public ::testing::Test
{
protected:
    void Open(COLORREF colour)
    {
        dlg.SetColor(colour);
        ASSERT_TRUE(dlg.Create(nullptr, L"Mouse PaletteDlg", 0x96000000, 0,
                               CRect(0, 0, MousePaletteDlg::kWidth, MousePaletteDlg::kHeight)));
    }
    void TearDown() override
    {
        if (dlg.GetSafeHwnd())
            dlg.DestroyWindow();
    }

    MEdit* Edit(int i) { return static_cast<MEdit*>(dlg.GetControl(36 + i)); }
    CirclePalette* Wheel() { return static_cast<CirclePalette*>(dlg.GetControl(32)); }
    CString Text(int i) { return Edit(i)->GetEditText(); }
    void Type(int i, const wchar_t* text)
    {
        Edit(i)->SetTitle(text);
        EXPECT_EQ(dlg.OnMessage(36 + i, 29, 0, 0), 1);
    }

    MousePaletteDlg dlg;
};

TEST_F(MousePaletteDlgTest, TheStartingColourShowsInTheFieldsAndOnTheWheel)
{
    Open(0x0080FF);
    EXPECT_EQ(Text(0), CString(L"255"));
    EXPECT_EQ(Text(1), CString(L"128"));
    EXPECT_EQ(Text(2), CString(L"0"));
    EXPECT_EQ(Wheel()->GetSelectColor(), 0x0080FFu);
    EXPECT_EQ(Wheel()->GetRect(), CRect(20, 50, 151, 181));
    EXPECT_EQ(dlg.GetControl(31)->GetRect(), CRect(280, 15, 300, 35));
    EXPECT_EQ(dlg.GetControl(46)->GetRect(), CRect(200, 210, 300, 240));
    EXPECT_EQ(Edit(2)->GetRect(), CRect(230, 120, 290, 150));
    // The presets exist but are never placed.
    for (UINT id = 39; id <= 45; ++id)
        EXPECT_TRUE(dlg.GetControl(id)->GetRect().IsRectEmpty());
}

TEST_F(MousePaletteDlgTest, TypedValuesAreClampedAndBuildTheColour)
{
    Open(0x0080FF);
    struct Case { int edit; const wchar_t* typed; const wchar_t* shown; COLORREF colour; };
    const Case cases[] = {
        {0, L"300", L"255", 0x0080FF},  // clamped, the text follows
        {2, L"17", L"17", 0x1180FF},
        {1, L"", L"", 0x1100FF},        // empty counts as 0 and stays empty
        {0, L"9x", L"9x", 0x110009},    // leading digits
    };
    for (const Case& c : cases) {
        Type(c.edit, c.typed);
        EXPECT_EQ(Text(c.edit), CString(c.shown));
        EXPECT_EQ(dlg.GetColor(), c.colour);
        EXPECT_EQ(Wheel()->GetSelectColor(), c.colour);
    }
    // Other codes of the edits are taken and change nothing.
    Edit(0)->SetTitle(L"1");
    EXPECT_EQ(dlg.OnMessage(36, 26, 0, 0), 1);
    EXPECT_EQ(dlg.GetColor(), 0x110009u);
}

TEST_F(MousePaletteDlgTest, TheWheelsPickFillsTheFields)
{
    Open(0);
    Wheel()->SetSelectColor(RGB(10, 20, 30));
    EXPECT_EQ(dlg.OnMessage(32, 27, 0, RGB(10, 20, 30)), 1);
    EXPECT_EQ(dlg.GetColor(), RGB(10, 20, 30));
    EXPECT_EQ(Text(0), CString(L"10"));
    EXPECT_EQ(Text(2), CString(L"30"));
    EXPECT_EQ(dlg.OnMessage(32, 2, 0, 0), 0);
}

TEST_F(MousePaletteDlgTest, OkAndTheCloseButtonEndTheLoopWithTheirResults)
{
    struct Case { UINT button; UINT result; };
    for (const Case& c : {Case{46, 1u}, Case{31, 2u}}) {
        MousePaletteDlg palette;
        palette.SetColor(0x123456);
        ASSERT_TRUE(palette.Create(nullptr, L"Mouse PaletteDlg", 0x96000000, 0, CRect(0, 0, 320, 260)));
        static_cast<MEdit*>(palette.GetControl(36))->SetTitle(L"1");
        palette.OnMessage(36, 29, 0, 0);
        EXPECT_EQ(palette.OnMessage(c.button, 2, 0, 0), 1);
        EXPECT_EQ(palette.ShowModal(SW_SHOW), c.result);
        EXPECT_FALSE(IsWindow(palette.GetSafeHwnd()));
        // The colour last typed, whatever the result.
        EXPECT_EQ(palette.GetColor(), 0x123401u);
    }
    // A preset only records its position.
    Open(0x00FF00);
    EXPECT_EQ(dlg.OnMessage(42, 2, 0, 0), 1);
    EXPECT_EQ(dlg.GetPreset(), 3);
    EXPECT_EQ(dlg.GetColor(), 0x00FF00u);
}

} // namespace

// The composite colour pickers: the hexadecimal form of a colour, the parts
// the palette picker builds and where it places them, and how its palette
// and its spin fields keep each other in step and tell the parent.

#include <gtest/gtest.h>

#include "CColorPalette.h"
#include "CColorSelect.h"
#include "ColorConvert.h"
#include "ControlHost.h"
#include "MPalette.h"
#include "MSpinButton.h"
#include "PaintManager.h"
#include "ZemuTestCanvas.h"

using zemutest::ControlHost;

namespace {

// The tests drive a CColorPalette without a window: a ControlHost stands in as its parent and
// records what the picker reports. Input comes in by one of three ways, a press in the palette, an
// arrow message to a spin field, or SetSelectColor, and the tests then compare the palette, the
// three spin fields and the recorded notes. The parts exist only once SetManager has run, which
// the fixture does before each of its tests. The hexadecimal text functions need no picker, and
// the preset column is checked for passing on its children's notes.
const CRect kRect(10, 10, 340, 200);

// The picker holds a pointer to the parent, so the parent is declared before it and is destroyed
// after it; the same holds for the paint manager.
class PalettePicker : public testing::Test
{
protected:
    zemutest::GdiplusScope gdiplus;
    PaintManager pm;
    ControlHost parent;
    CColorPalette picker{&parent, 600, kRect, TRUE};

    void SetUp() override { picker.SetManager(&pm); }

    // Packs the fields as red, green and blue from the low byte up: 10, 200 and 30 give 0x1EC80A.
    // Each value must stay within 0 to 255, or its bits would run into the next channel.
    DWORD SpinColour() const
    {
        DWORD colour = 0;
        for (int k = 0; k < 3; ++k) colour |= static_cast<DWORD>(picker.GetSpin(k)->GetCurValue()) << (8 * k);
        return colour;
    }
    // Keeps only code 27, the picker's own colour note, so that a spin field's code 28 passed on
    // beside it is not counted.
    std::vector<zemutest::Notification> Picks() const
    {
        std::vector<zemutest::Notification> picks;
        for (const auto& n : parent.notes)
            if (n.code == 27) picks.push_back(n);
        return picks;
    }
};

} // namespace

TEST(ColorPickerHex, SixDigitsRedFirst)
{
    // The text starts with the low byte, so 0xFEFF33 reads 33, FF, FE. The top byte has no place
    // in the six digits and is dropped.
    EXPECT_EQ(CString(CColorPalette::HexText(0xFEFF33)), CString(L"33FFFE"));
    EXPECT_EQ(CString(CColorPalette::HexText(0x00E1FF)), CString(L"FFE100"));
    EXPECT_EQ(CString(CColorPalette::HexText(0xAB000000)), CString(L"000000"));
    // The last four refused texts but one, such as a leading space, a sign or 0x, also have six
    // characters, so a length check alone would let them through; each character has to be a
    // hexadecimal digit.
    const struct
    {
        const wchar_t* text;
        bool taken;
        DWORD colour;
    } cases[] = {
        {L"00FF00", true, 0x00FF00}, {L"33ffFE", true, 0xFEFF33}, {L"0000ff", true, 0xFF0000},
        {L"00ff0", false, 0},        {L"00FF000", false, 0},      {L"", false, 0},
        {L"GG00FF", false, 0},       {L" 0FF00", false, 0},       {L"+0FF00", false, 0},
        {L"0x00FF", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text);
        // A start value that no case yields shows that a refused text leaves the caller's colour
        // as it was, which a start value of 0 would hide.
        DWORD colour = 0xDEAD;
        EXPECT_EQ(CColorPalette::ParseHexText(c.text, colour), c.taken);
        EXPECT_EQ(colour, c.taken ? c.colour : 0xDEADu);
    }
}

TEST_F(PalettePicker, BuildsItsPartsApartFromEachOther)
{
    MPalette* palette = picker.GetPalette();
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(palette->GetControlID(), 620u);
    // The palette begins 27 below the picker's top edge and ends 4 above its bottom edge, 196
    // against 200.
    EXPECT_EQ(palette->GetRect(), CRect(10, 37, 243, 196));
    // The field fills the palette's height less 2 from the start.
    EXPECT_EQ(palette->GetPalletHeight(), 159 - 2);
    EXPECT_EQ(palette->GetFieldRect().Height(), 157);
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        MSpinButton* spin = picker.GetSpin(k);
        ASSERT_NE(spin, nullptr);
        EXPECT_EQ(spin->GetControlID(), 654u + k);
        // Each field is 24 high and the step is 28, which leaves a gap of 4: the third runs from
        // 128 to 152. The right edge stays 10 inside the picker's.
        EXPECT_EQ(spin->GetRect(), CRect(270, 72 + 28 * k, 330, 96 + 28 * k));
        EXPECT_EQ(spin->GetCurValue(), 255);   // until the first change
        EXPECT_EQ(spin->GetMinValue(), 0);
        EXPECT_EQ(spin->GetMaxValue(), 255);
    }
    // The palette already has its default colour while the fields still read 255 each, so the two
    // sides are not yet in step here.
    EXPECT_EQ(picker.GetSelectColor(), 0xFEFF33u);
    // Moving the picker moves its parts with it.
    picker.SetRect(CRect(30, 40, 360, 230));
    // The picker moved by 20 and 30 at the same size, so each part shifts by just that: the
    // palette's top goes from 37 to 67.
    EXPECT_EQ(palette->GetRect(), CRect(30, 67, 263, 226));
    EXPECT_EQ(picker.GetSpin(2)->GetRect(), CRect(290, 158, 350, 182));
}

TEST_F(PalettePicker, APickInThePaletteReachesTheSpinFieldsAndTheParent)
{
    MPalette* palette = picker.GetPalette();
    palette->OnControlLButtonDown(MK_LBUTTON, CPoint(palette->GetFieldRect().left + 40, palette->GetFieldRect().top + 60));
    // The expected colour is read from the palette, because it depends on the field's geometry and
    // on the integers the palette keeps.
    const DWORD colour = palette->GetSelectColor();
    EXPECT_EQ(SpinColour(), colour);
    ASSERT_EQ(parent.notes.size(), 1u);   // the palette's own note is not passed on
    EXPECT_EQ(parent.notes[0].id, 600u);
    EXPECT_EQ(parent.notes[0].code, 27u);
    EXPECT_EQ(parent.notes[0].wParam, 0u);
    EXPECT_EQ(static_cast<DWORD>(parent.notes[0].lParam), colour);
}

TEST_F(PalettePicker, ASpinStepMovesThePaletteAndIsPassedOn)
{
    // Setting a value from code is silent: the note counts below leave room only for what the
    // arrow click sends.
    picker.GetSpin(0)->SetCurValue(10);
    picker.GetSpin(1)->SetCurValue(200);
    picker.GetSpin(2)->SetCurValue(30);
    // The green field's up arrow is clicked.
    picker.GetSpin(1)->OnBaseMessage(30, 2, 0, 0);
    const DWORD colour = 10 | (201 << 8) | (30 << 16);
    ASSERT_EQ(Picks().size(), 1u);
    EXPECT_EQ(static_cast<DWORD>(Picks()[0].lParam), colour);
    // The picker's own code 27 comes first and the field's note follows with the field's id, so
    // the parent already knows the new colour when the second one arrives.
    ASSERT_EQ(parent.notes.size(), 2u);
    EXPECT_EQ(parent.notes[1].id, 655u);
    EXPECT_EQ(parent.notes[1].code, 28u);
    // The palette shows the nearest colour its integers hold.
    const HslColor hsl = RgbToHsl(colour);
    // The palette truncates to whole steps and may not hold the colour exactly, so only its
    // integers are compared. The colour told to the parent is the exact one from the fields.
    EXPECT_EQ(picker.GetPalette()->GetHue(), static_cast<int>(hsl.h * 360.0f));
    EXPECT_EQ(picker.GetPalette()->GetLightness(), static_cast<int>(hsl.l * 200.0f));
}

TEST_F(PalettePicker, ASetColourIsWhereTheNextSpinStepStarts)
{
    picker.SetSelectColor(0x302010);
    EXPECT_TRUE(parent.notes.empty());
    EXPECT_EQ(SpinColour(), 0x302010u);
    // Message id 31 is the down arrow, as 30 is the up arrow. Blue goes from 0x30 to 0x2F while
    // red and green keep the set values, so no palette rounding slips into the step.
    picker.GetSpin(2)->OnBaseMessage(31, 2, 0, 0);   // blue one down
    ASSERT_EQ(Picks().size(), 1u);
    EXPECT_EQ(static_cast<DWORD>(Picks()[0].lParam), 0x2F2010u);
}

TEST_F(PalettePicker, ForwardsItsLookToTheParts)
{
    picker.SetTextColor(Gdiplus::Color(0xFF102030));
    for (int k = 0; k < 3; ++k) EXPECT_EQ(picker.GetSpin(k)->GetTextColorARGB(), 0xFF102030u);
    EXPECT_TRUE(picker.SetImage(L"no such skin.png", 4));
    EXPECT_EQ(picker.SetThumbImage(L"no such thumb.png"), 0);
    picker.SetEnabled(FALSE);
    for (int k = 0; k < 3; ++k) EXPECT_FALSE(picker.GetSpin(k)->IsEnabled());
    EXPECT_FALSE(picker.GetPalette()->IsEnabled());
    // Once disabled, the picker refuses a press but still answers TRUE to the wheel.
    EXPECT_FALSE(picker.OnControlLButtonDown(MK_LBUTTON, CPoint(20, 20)));
    EXPECT_TRUE(picker.OnControlScroll(1, 0, CPoint(20, 20)));
}

// SetManager is not called here, so there are no parts. The setters must cope with that, and a
// colour set this early neither creates the palette nor notifies.
TEST(PalettePickerBeforeItsParts, AnswersZeroAndTakesNothing)
{
    ControlHost parent;
    CColorPalette picker(&parent, 600, kRect, TRUE);
    EXPECT_EQ(picker.GetSelectColor(), 0u);
    EXPECT_EQ(picker.SetThumbImage(L"img_palette_thumb.png"), 0);
    picker.SetSelectColor(0x123456);
    EXPECT_EQ(picker.GetPalette(), nullptr);
    EXPECT_TRUE(parent.notes.empty());
}

TEST(PresetColumn, PassesItsChildrensNotesOn)
{
    zemutest::GdiplusScope gdiplus;
    PaintManager pm;
    ControlHost parent;
    CColorSelect column(&parent, 610, CRect(0, 0, 20, 200), TRUE);
    column.SetManager(&pm);
    EXPECT_EQ(column.GetSelectColor(), 0u);
    // Neither index may notify: the single note expected below is the one passed through
    // OnBaseMessage.
    column.SetColorIndex(7);
    column.SetColorIndex(-2);
    column.OnBaseMessage(640, 2, 3, 4);
    ASSERT_EQ(parent.notes.size(), 1u);
    // The note keeps the child's id 640 rather than taking the column's 610, unlike a pick in the
    // palette picker, which goes out under the picker's own id.
    EXPECT_EQ(parent.notes[0].id, 640u);
    EXPECT_EQ(parent.notes[0].code, 2u);
    EXPECT_EQ(parent.notes[0].wParam, 3u);
    EXPECT_EQ(parent.notes[0].lParam, 4);
}

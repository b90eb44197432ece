// The key function picker: its 122 cells (text, code, icon and place),
// hover, press and the notification, the cell data that the owner reads, the
// mark, the descriptions and their tooltips, the cursor, and the drawing.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

#include "ControlHost.h"
#include "KeyFuncControl.h"
#include "MPanel.h"
#include "OtherThread.h"
#include "PaintManager.h"
#include "SkinRootFiles.h"
#include "SkinScratch.h"
#include "ZemuTestCanvas.h"

using zemutest::Canvas;
using zemutest::ControlHost;

namespace {

// One expected cell. The index is both the picker's cell number and the position in kCells, and
// the tests use it for either, so the rows must stay in order without gaps.
struct Cell
{
    int index;
    const wchar_t* text;
    // Reported as the first data value of a pressed cell, and the key by which descriptions and
    // the mark find their cell.
    int code;
    // Empty for the key caps. The tests tell the two kinds of cell apart by its first character.
    const wchar_t* icon;
    // Right and bottom are exclusive: a cell from 0 to 36 owns the columns 0 to 35.
    RECT rect;   // control coordinates
};

// Function icons first, then the key caps row by row.
const Cell kCells[] = {
    {0, L"", 249, L"icon//icon_pc.png", {0, 0, 43, 28}},
    {1, L"", 242, L"icon//icon_cal.png", {48, 0, 91, 28}},
    {2, L"", 240, L"icon//icon_email.png", {96, 0, 139, 28}},
    {3, L"", 232, L"icon//icon_multimedia.png", {144, 0, 187, 28}},
    {4, L"", 238, L"icon//icon_playpause.png", {192, 0, 235, 28}},
    {5, L"", 236, L"icon//icon_stop.png", {240, 0, 283, 28}},
    {6, L"", 237, L"icon//icon_pre.png", {288, 0, 331, 28}},
    {7, L"", 239, L"icon//icon_next.png", {336, 0, 379, 28}},
    {8, L"", 233, L"icon//icon_vol_down.png", {384, 0, 427, 28}},
    {9, L"", 234, L"icon//icon_vol_up.png", {432, 0, 475, 28}},
    {10, L"", 235, L"icon//icon_vol_mute.png", {480, 0, 523, 28}},
    {11, L"", 241, L"icon//icon_home.png", {528, 0, 571, 28}},
    {12, L"", 246, L"icon//icon_web_refresh.png", {576, 0, 619, 28}},
    {13, L"", 245, L"icon//icon_web_stop.png", {624, 0, 667, 28}},
    {14, L"", 243, L"icon//icon_web_backward.png", {672, 0, 715, 28}},
    {15, L"", 244, L"icon//icon_web_foreward.png", {720, 0, 763, 28}},
    {16, L"", 248, L"icon//icon_favorites.png", {768, 0, 811, 28}},
    {17, L"", 247, L"icon//icon_web_search.png", {816, 0, 859, 28}},
    {18, L"Esc", 0x29, L"", {0, 38, 36, 66}},
    {19, L"F1", 0x3A, L"", {78, 38, 114, 66}},
    {20, L"F2", 0x3B, L"", {117, 38, 153, 66}},
    {21, L"F3", 0x3C, L"", {156, 38, 192, 66}},
    {22, L"F4", 0x3D, L"", {195, 38, 231, 66}},
    {23, L"F5", 0x3E, L"", {260, 38, 296, 66}},
    {24, L"F6", 0x3F, L"", {299, 38, 335, 66}},
    {25, L"F7", 0x40, L"", {338, 38, 374, 66}},
    {26, L"F8", 0x41, L"", {377, 38, 413, 66}},
    {27, L"F9", 0x42, L"", {442, 38, 478, 66}},
    {28, L"F10", 0x43, L"", {481, 38, 517, 66}},
    {29, L"F11", 0x44, L"", {520, 38, 556, 66}},
    {30, L"F12", 0x45, L"", {559, 38, 595, 66}},
    {31, L"Print", 0x46, L"", {616, 38, 652, 66}},
    {32, L"Scroll Lock", 0x47, L"", {655, 38, 691, 66}},
    {33, L"Pause", 0x48, L"", {694, 38, 730, 66}},
    {34, L"~", 0x35, L"", {0, 76, 36, 104}},
    {35, L"1", 0x1E, L"", {39, 76, 75, 104}},
    {36, L"2", 0x1F, L"", {78, 76, 114, 104}},
    {37, L"3", 0x20, L"", {117, 76, 153, 104}},
    {38, L"4", 0x21, L"", {156, 76, 192, 104}},
    {39, L"5", 0x22, L"", {195, 76, 231, 104}},
    {40, L"6", 0x23, L"", {234, 76, 270, 104}},
    {41, L"7", 0x24, L"", {273, 76, 309, 104}},
    {42, L"8", 0x25, L"", {312, 76, 348, 104}},
    {43, L"9", 0x26, L"", {351, 76, 387, 104}},
    {44, L"0", 0x27, L"", {390, 76, 426, 104}},
    {45, L"-", 0x2D, L"", {429, 76, 465, 104}},
    {46, L"=", 0x2E, L"", {468, 76, 504, 104}},
    {47, L"Back", 0x2A, L"", {507, 76, 595, 104}},
    {48, L"Ins", 0x49, L"", {616, 76, 652, 104}},
    {49, L"Home", 0x4A, L"", {655, 76, 691, 104}},
    {50, L"PgUp", 0x4B, L"", {694, 76, 730, 104}},
    {51, L"NumLock", 0x53, L"", {750, 76, 786, 104}},
    {52, L"/", 0x54, L"", {789, 76, 825, 104}},
    {53, L"*", 0x55, L"", {828, 76, 864, 104}},
    {54, L"-", 0x56, L"", {867, 76, 903, 104}},
    {55, L"Tab", 0x2B, L"", {0, 109, 75, 137}},
    {56, L"Q", 0x14, L"", {78, 109, 114, 137}},
    {57, L"W", 0x1A, L"", {117, 109, 153, 137}},
    {58, L"E", 0x08, L"", {156, 109, 192, 137}},
    {59, L"R", 0x15, L"", {195, 109, 231, 137}},
    {60, L"T", 0x17, L"", {234, 109, 270, 137}},
    {61, L"Y", 0x1C, L"", {273, 109, 309, 137}},
    {62, L"U", 0x18, L"", {312, 109, 348, 137}},
    {63, L"I", 0x0C, L"", {351, 109, 387, 137}},
    {64, L"O", 0x12, L"", {390, 109, 426, 137}},
    {65, L"P", 0x13, L"", {429, 109, 465, 137}},
    {66, L"[", 0x2F, L"", {468, 109, 503, 137}},
    {67, L"]", 0x30, L"", {507, 109, 542, 137}},
    {68, L"\\", 0x31, L"", {546, 109, 595, 137}},
    {69, L"Del", 0x4C, L"", {616, 109, 652, 137}},
    {70, L"End", 0x4D, L"", {655, 109, 691, 137}},
    {71, L"PgDn", 0x4E, L"", {694, 109, 730, 137}},
    {72, L"7", 0x5F, L"", {750, 109, 786, 137}},
    {73, L"8", 0x60, L"", {789, 109, 825, 137}},
    {74, L"9", 0x61, L"", {828, 109, 864, 137}},
    {75, L"+", 0x57, L"", {867, 109, 903, 170}},
    {76, L"Caps", 0x39, L"", {0, 142, 85, 170}},
    {77, L"A", 0x04, L"", {88, 142, 124, 170}},
    {78, L"S", 0x16, L"", {127, 142, 163, 170}},
    {79, L"D", 0x07, L"", {166, 142, 202, 170}},
    {80, L"F", 0x09, L"", {205, 142, 241, 170}},
    {81, L"G", 0x0A, L"", {244, 142, 280, 170}},
    {82, L"H", 0x0B, L"", {283, 142, 319, 170}},
    {83, L"J", 0x0D, L"", {322, 142, 358, 170}},
    {84, L"K", 0x0E, L"", {361, 142, 397, 170}},
    {85, L"L", 0x0F, L"", {400, 142, 436, 170}},
    {86, L";", 0x33, L"", {439, 142, 475, 170}},
    {87, L"'", 0x34, L"", {478, 142, 514, 170}},
    {88, L"Enter", 0x28, L"", {517, 142, 595, 170}},
    {89, L"4", 0x5C, L"", {750, 142, 786, 170}},
    {90, L"5", 0x5D, L"", {789, 142, 825, 170}},
    {91, L"6", 0x5E, L"", {828, 142, 864, 170}},
    {92, L"Shift", 0xE1, L"", {0, 175, 101, 203}},
    {93, L"Z", 0x1D, L"", {104, 175, 140, 203}},
    {94, L"X", 0x1B, L"", {143, 175, 179, 203}},
    {95, L"C", 0x06, L"", {182, 175, 218, 203}},
    {96, L"V", 0x19, L"", {221, 175, 257, 203}},
    {97, L"B", 0x05, L"", {260, 175, 296, 203}},
    {98, L"N", 0x11, L"", {299, 175, 335, 203}},
    {99, L"M", 0x10, L"", {338, 175, 374, 203}},
    {100, L",<", 0x36, L"", {377, 175, 413, 203}},
    {101, L".>", 0x37, L"", {416, 175, 452, 203}},
    {102, L"/?", 0x38, L"", {455, 175, 491, 203}},
    {103, L"Shift", 0xE5, L"", {494, 175, 595, 203}},
    {104, L"Up", 0x52, L"", {655, 175, 691, 203}},
    {105, L"1", 0x59, L"", {750, 175, 786, 203}},
    {106, L"2", 0x5A, L"", {789, 175, 825, 203}},
    {107, L"3", 0x5B, L"", {828, 175, 864, 203}},
    {108, L"Enter", 0x58, L"", {867, 175, 903, 236}},
    {109, L"Ctrl", 0xE0, L"", {0, 208, 50, 236}},
    {110, L"Win", 0xE3, L"", {53, 208, 103, 236}},
    {111, L"Alt", 0xE2, L"", {106, 208, 156, 236}},
    {112, L"Space", 0x2C, L"", {159, 208, 383, 236}},
    {113, L"Alt", 0xE6, L"", {386, 208, 436, 236}},
    {114, L"Win", 0xE7, L"", {439, 208, 489, 236}},
    {115, L"App", 0x65, L"", {492, 208, 542, 236}},
    {116, L"Ctrl", 0xE4, L"", {545, 208, 595, 236}},
    {117, L"Left", 0x50, L"", {616, 208, 652, 236}},
    {118, L"Down", 0x51, L"", {655, 208, 691, 236}},
    {119, L"Right", 0x4F, L"", {694, 208, 730, 236}},
    {120, L"0", 0x62, L"", {750, 208, 786, 236}},
    {121, L".", 0x63, L"", {789, 208, 864, 236}},
};

// The fixed icon names are shared by the picker's tests of every test
// program.
const wchar_t* const kIconLock = L"zemu_test_key_function_icons";

// A distinct colour for the icon of each function cell.
DWORD IconColour(int index) { return 0xFF000000 | static_cast<DWORD>(0x20 + 10 * index) << 16 | 0x8000 | (0xF0 - 8 * index); }

// The picker at (10, 10), large enough for every cell.
const CRect kPicker(10, 10, 920, 260);

// The mouse handlers take the parent's coordinates, so the picker's corner is added. Cell 0 spans
// 0 to 43 and 0 to 28, which gives (10 + 21, 10 + 14) = (31, 24).
CPoint CellCentre(const Cell& c)
{
    return CPoint(kPicker.left + (c.rect.left + c.rect.right) / 2, kPicker.top + (c.rect.top + c.rect.bottom) / 2);
}

// The picker loads its icons by their fixed names, so every test that fills
// one holds the icon names for its whole life.
struct Picker
{
    // The order of the members matters. They are built from top to bottom and destroyed in
    // reverse, so the icon names are held before the constructor fills the picker and until the
    // picker is gone, and the parent and the manager outlive the control that was given their
    // addresses.
    zemutest::GdiplusScope gdiplus;
    zemutest::SkinRootFiles icons{kIconLock};
    ControlHost parent;
    PaintManager pm;
    // The id 66 comes back in the notifications and as the owner of the tooltip.
    KeyFuncControl ctrl{&parent, 66, kPicker, TRUE};

    Picker()
    {
        ctrl.SetManager(&pm);
        // A new picker has no cells until this call.
        ctrl.InitItemInfo();
    }
    // A move onto the point and a press there.
    void Press(CPoint pt)
    {
        // The move goes first, as with a real pointer, so that the hovered cell is already the one
        // at the point when the press arrives.
        ctrl.OnMouseMove(0, pt);
        ctrl.OnLButtonDown(MK_LBUTTON, pt);
    }
};

} // namespace

TEST(KeyFuncControl, TheCellsAreTheFunctionRowAndAFullKeyboard)
{
    // Each cell is found at its place and reports its code and text; codes
    // are all different, so the two Shift, Ctrl, Alt, Win and Enter keys are
    // told apart.
    ASSERT_EQ(std::size(kCells), static_cast<size_t>(KeyFuncControl::kCellCount));
    // A set drops duplicates, so it reaches 122 entries only if no two cells share a code.
    std::set<int> codes;
    Picker p;
    ASSERT_EQ(p.ctrl.GetItemCount(), 122);
    for (const Cell& c : kCells) {
        SCOPED_TRACE(c.index);
        codes.insert(c.code);
        const CRect r(c.rect);
        const CPoint at(kPicker.left, kPicker.top);
        // The centre and the two extreme pixels that still belong to the cell. For "Esc" these are
        // (28, 62), (10, 48) and (45, 75).
        for (CPoint pt : {CellCentre(c), CPoint(r.left, r.top) + at, CPoint(r.right - 1, r.bottom - 1) + at}) {
            // Emptied before each press, so that exactly one notification can be demanded of it.
            p.parent.notes.clear();
            p.Press(pt);
            EXPECT_EQ(p.ctrl.GetHoverItem(), c.index);
            ASSERT_EQ(p.parent.notes.size(), 1u);
            EXPECT_EQ(p.parent.notes[0].id, 66u);
            EXPECT_EQ(p.parent.notes[0].code, 1u);
            EXPECT_EQ(p.parent.notes[0].wParam, static_cast<WPARAM>(c.index));
            EXPECT_EQ(p.parent.notes[0].lParam, 0);
            // The start values differ from the expected results, so an output that is never
            // written shows up. The first argument is the exception: it must keep its -7.
            int unused = -7, data1 = 0, data2 = -1, data3 = -1;
            CString text(L"?");
            ASSERT_TRUE(p.ctrl.GetCurItemData(unused, data1, data2, data3, text));
            EXPECT_EQ(unused, -7);
            EXPECT_EQ(data1, c.code);
            EXPECT_EQ(data2, 0);
            EXPECT_EQ(data3, 0);
            EXPECT_EQ(text, CString(c.text));
        }
        // Just beyond the right and bottom edges lies another cell or none.
        p.ctrl.OnMouseMove(0, CPoint(r.right, r.top) + at);
        EXPECT_NE(p.ctrl.GetHoverItem(), c.index);
        p.ctrl.OnMouseMove(0, CPoint(r.left, r.bottom) + at);
        EXPECT_NE(p.ctrl.GetHoverItem(), c.index);
    }
    EXPECT_EQ(codes.size(), 122u);

    // Filling again replaces the cells.
    p.ctrl.InitItemInfo();
    // A second fill that appended would give 244 here.
    EXPECT_EQ(p.ctrl.GetItemCount(), 122);
}

TEST(KeyFuncControl, FunctionCellsShowTheirIconsAndKeyCapsTheirText)
{
    Picker p;
    std::vector<bool> ours;
    // The function cells come first in kCells, so the position in ours equals the cell's index.
    // The colours stay within their bytes: index 17 gives red 32 + 170 = 202 and blue 240 - 136 =
    // 104.
    for (const Cell& c : kCells)
        if (*c.icon) ours.push_back(p.icons.Write(c.icon, 24, 24, [&](int, int) { return IconColour(c.index); }));
    ASSERT_EQ(ours.size(), static_cast<size_t>(KeyFuncControl::kFunctionCellCount));
    // The constructor filled the picker before these files were written, so it is filled once more
    // to load them.
    p.ctrl.InitItemInfo();
    // The key caps are drawn as text, so the font has to be registered before Draw.
    ASSERT_NE(p.pm.AddTempFont(L"Open Sans Semibold", 106), nullptr);
    Canvas canvas(kPicker.right + 10, kPicker.bottom + 10, 0xFF000000);
    HDC dc = canvas.dc();
    p.ctrl.Draw(dc, CRect(0, 0, canvas.width(), canvas.height()));
    for (const Cell& c : kCells) {
        SCOPED_TRACE(c.index);
        const CRect r(c.rect);
        const int x = kPicker.left + r.left, y = kPicker.top + r.top;
        if (*c.icon) {
            if (!ours[static_cast<size_t>(c.index)]) continue;   // a real skin's icon
            // The icon's top-left 20 x 20 pixels, centred.
            const int ix = x + (r.Width() - 20) / 2, iy = y + (r.Height() - 20) / 2;
            // Cell 0 is 43 x 28 at (10, 10), so the icon starts at (10 + 23 / 2, 10 + 8 / 2) =
            // (21, 14) and its last pixel is (40, 33). The pixels just beyond, at column 41 and
            // row 34, must show the cell's fill: the file is 24 wide, and an uncropped icon would
            // still cover them.
            EXPECT_TRUE(zemutest::SameRgb(canvas.Pixel(ix, iy), IconColour(c.index), 0));
            EXPECT_TRUE(zemutest::SameRgb(canvas.Pixel(ix + 19, iy + 19), IconColour(c.index), 0));
            EXPECT_TRUE(zemutest::SameRgb(canvas.Pixel(ix + 20, iy + 10), 0x515151, 0));
            EXPECT_TRUE(zemutest::SameRgb(canvas.Pixel(ix + 10, iy + 20), 0x515151, 0));
        } else {
            // The cell's fill, its grey frame and its text near the middle.
            EXPECT_TRUE(zemutest::SameRgb(canvas.Pixel(x + 2, y + 2), 0x515151, 0));
            EXPECT_TRUE(zemutest::SameRgb(canvas.Pixel(x, y + 5), 0xB4B4B4, 8));
            int lit = 0;
            // The margins keep the frame out of the count, since its grey of 0xB4 is 180 and lies
            // right at the threshold.
            for (int yy = y + 4; yy < y + r.Height() - 4; ++yy)
                for (int xx = x + 2; xx < x + r.Width() - 2; ++xx)
                    if (zemutest::Channel(canvas.Pixel(xx, yy), 8) > 180) ++lit;
            EXPECT_GT(lit, 3);
        }
    }
}

// Text height is measured on the drawn picture: the lit rows of a cell are gathered into bands,
// one band for each line of text. A smaller font gives a lower band, a line break gives a second
// one.
TEST(KeyFuncControl, CapsTooLongForTheirCellAreDrawnSmallerNotCut)
{
    Picker p;
    ASSERT_NE(p.pm.AddTempFont(L"Open Sans Semibold", 106), nullptr);
    Canvas canvas(kPicker.right + 10, kPicker.bottom + 10, 0xFF000000);
    HDC dc = canvas.dc();
    p.ctrl.Draw(dc, CRect(0, 0, canvas.width(), canvas.height()));
    // The rows of the cell that hold text, as bands of consecutive rows.
    auto bands = [&](int index) {
        const CRect r(kCells[index].rect);
        std::vector<std::pair<int, int>> found;
        // Starts and ends one pixel inside the cell, because the frame would light the rows and
        // join all bands into one.
        for (int y = kPicker.top + r.top + 1; y < kPicker.top + r.bottom - 1; ++y) {
            bool lit = false;
            for (int x = kPicker.left + r.left + 1; x < kPicker.left + r.right - 1; ++x)
                lit = lit || zemutest::Channel(canvas.Pixel(x, y), 8) > 180;
            if (!lit) continue;
            // A lit row directly below the last band extends it, any other opens a new one. Lit
            // rows 50, 51, 52, 58 and 59 give the bands 50 to 52 and 58 to 59.
            if (!found.empty() && found.back().second == y - 1)
                found.back().second = y;
            else
                found.push_back({y, y});
        }
        return found;
    };
    const auto ins = bands(48), numLock = bands(51), scrollLock = bands(32);
    // Asserted and not just expected, because the comparison below reads the first band of both
    // cells.
    ASSERT_EQ(ins.size(), 1u);
    ASSERT_EQ(numLock.size(), 1u);
    // "NumLock" does not fit 36 pixels at the font size of "Ins".
    EXPECT_LT(numLock[0].second - numLock[0].first, (ins[0].second - ins[0].first) * 3 / 4);
    // "Scroll Lock" breaks at its space.
    EXPECT_EQ(scrollLock.size(), 2u);
}

TEST(KeyFuncControl, AMissingIconLeavesTheCellItsText)
{
    Picker p;
    // With a real icon present the cell would show that icon, and the fall back to text could not
    // be seen.
    if (p.icons.Exists(kCells[0].icon)) GTEST_SKIP() << "a skin with the picker's icons lies beside the tests";
    ASSERT_NE(p.pm.AddTempFont(L"Open Sans Semibold", 106), nullptr);
    // The function row ends at 10 + 28 = 38, so a canvas 60 high is enough for cell 0.
    Canvas canvas(kPicker.right, 60, 0xFF000000);
    HDC dc = canvas.dc();
    const CRect cell(kPicker.left, kPicker.top, kPicker.left + 43, kPicker.top + 28);
    auto lit = [&] {
        // Each count starts from black, so text left from an earlier drawing is not counted again.
        canvas.Fill(0xFF000000);
        p.ctrl.Draw(dc, CRect(0, 0, canvas.width(), canvas.height()));
        int count = 0;
        // Leaves out 3 pixels on every side, so the cell's frame does not pass for text.
        for (int y = cell.top + 3; y < cell.bottom - 3; ++y)
            for (int x = cell.left + 3; x < cell.right - 3; ++x)
                if (zemutest::Channel(canvas.Pixel(x, y), 8) > 180) ++count;
        return count;
    };
    EXPECT_EQ(lit(), 0);   // no icon, no description yet
    p.ctrl.SetItemDesc(249, L"PC");
    // Setting a description asks for no repaint by itself, so the update is requested separately.
    p.ctrl.UpdateControl(TRUE, FALSE);
    EXPECT_GT(lit(), 3);
}

// A cell is marked only if all three values match. The cells carry 0 as their second and third
// value, so code 0x41 with a 1 in either place finds nothing, and neither do the codes 0x999 and
// 0, which no cell has.
TEST(KeyFuncControl, TheMarkFollowsTheThreeData)
{
    struct Case
    {
        int data1, data2, data3;
        int checked;
    } cases[] = {
        {0x41, 0, 0, 26},    // "F8"
        {0xE1, 0, 0, 92},    // left Shift
        {0xE5, 0, 0, 103},   // right Shift
        {0x58, 0, 0, 108},   // keypad Enter
        {249, 0, 0, 0},
        {0x41, 1, 0, -1},
        {0x41, 0, 1, -1},
        {0x999, 0, 0, -1},
        {0, 0, 0, -1},
    };
    Picker p;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data1);
        // Starts every row from a marked cell. A result of -1 then proves that the old mark was
        // removed, not merely that none was set.
        p.ctrl.SetItemCheckByItemData(0x29, 0, 0);   // "Esc" first
        p.parent.repaints.clear();
        p.ctrl.SetItemCheckByItemData(c.data1, c.data2, c.data3);
        EXPECT_EQ(p.ctrl.GetCheckItem(), c.checked);
        // One repaint of the whole control is expected even when the values match no cell, because
        // the mark on "Esc" has to disappear.
        ASSERT_EQ(p.parent.repaints.size(), 1u);
        EXPECT_EQ(p.parent.repaints[0].rect, kPicker);
    }
}

TEST(KeyFuncControl, DescriptionsNameTheFirstCellOfTheirCode)
{
    Picker p;
    // A code that no cell has is ignored. The checks below show that the text did not land on some
    // other cell.
    p.ctrl.SetItemDesc(0x999, L"nothing");
    p.ctrl.SetItemDesc(242, L"Calculator");
    p.ctrl.SetItemDesc(0x41, L"Eight");
    // Descriptions may be set in bulk: none of the three calls asked the parent for a repaint.
    EXPECT_TRUE(p.parent.repaints.empty());
    int unused = 0, d1 = 0, d2 = 0, d3 = 0;
    CString text;
    p.Press(CellCentre(kCells[1]));
    ASSERT_TRUE(p.ctrl.GetCurItemData(unused, d1, d2, d3, text));
    EXPECT_EQ(text, CString(L"Calculator"));
    // This cell had the text "F8" of its own, and the description takes its place in the data that
    // the owner reads.
    p.Press(CellCentre(kCells[26]));
    ASSERT_TRUE(p.ctrl.GetCurItemData(unused, d1, d2, d3, text));
    EXPECT_EQ(text, CString(L"Eight"));
    // Cell 0 was given no description, so its text is still empty although its data can be read.
    p.Press(CellCentre(kCells[0]));
    ASSERT_TRUE(p.ctrl.GetCurItemData(unused, d1, d2, d3, text));
    EXPECT_TRUE(text.IsEmpty());
}

TEST(KeyFuncControl, APressWhereNoCellLiesReportsNone)
{
    Picker p;
    int unused = 0, d1 = 0, d2 = 0, d3 = 0;
    CString text;
    // Nothing pressed yet, though a cell is under the pointer.
    p.ctrl.OnMouseMove(0, CellCentre(kCells[30]));
    // The cell data belong to the pressed cell. Hovering alone does not select one.
    EXPECT_FALSE(p.ctrl.GetCurItemData(unused, d1, d2, d3, text));

    // Between the function row and the keys.
    p.Press(CPoint(kPicker.left + 20, kPicker.top + 32));
    ASSERT_EQ(p.parent.notes.size(), 1u);
    EXPECT_EQ(p.parent.notes[0].wParam, static_cast<WPARAM>(-1));
    EXPECT_FALSE(p.ctrl.GetCurItemData(unused, d1, d2, d3, text));

    // Outside the control: no notification, and the cell under the pointer
    // is gone.
    p.Press(CellCentre(kCells[30]));
    p.parent.notes.clear();
    // The control starts at (10, 10), so this point lies outside it.
    p.Press(CPoint(5, 5));
    EXPECT_TRUE(p.parent.notes.empty());
    EXPECT_EQ(p.ctrl.GetHoverItem(), -1);
    EXPECT_FALSE(p.ctrl.GetCurItemData(unused, d1, d2, d3, text));

    // Disabled: the press is taken, nothing is reported.
    p.ctrl.SetEnabled(FALSE);
    EXPECT_TRUE(p.ctrl.OnControlLButtonDown(MK_LBUTTON, CellCentre(kCells[30])));
    EXPECT_FALSE(p.ctrl.OnControlMouseMove(0, CellCentre(kCells[30])));
    EXPECT_TRUE(p.parent.notes.empty());
}

TEST(KeyFuncControl, TheItemLockIsFreeWhileTheParentIsNotified)
{
    // The parent reads the cells from another thread while it handles the
    // notification: that thread gets through only while the picker holds no
    // lock.
    Picker p;
    // Counts the notifications during which the other thread got its answer. Both presses must
    // reach 2; a picker that held its lock while notifying would keep that thread waiting in
    // GetItemCount.
    int answered = 0;
    // The handler runs inside Press, on the thread of the test, which is why the reading has to
    // come from a second thread: a lock that its owner may enter again would not block a call made
    // here.
    p.parent.onNote = [&] {
        if (zemutest::RunsOnAnotherThread([&] { p.ctrl.GetItemCount(); })) ++answered;
    };
    p.Press(CellCentre(kCells[5]));
    p.Press(CellCentre(kCells[60]));
    EXPECT_EQ(answered, 2);
}

// The steps form one path of the pointer, and each builds on the cell and the tooltip that the
// step before left behind. Entering a cell returns FALSE with one repaint; a further move on the
// same cell returns TRUE without one.
TEST(KeyFuncControl, HoverRepaintsAndFunctionCellsOwnTheTooltip)
{
    Picker p;
    p.ctrl.SetItemDesc(249, L"My computer");
    // A key cap gets a description as well, so the steps on "Esc" prove that its kind, and not an
    // empty text, keeps the tooltip away.
    p.ctrl.SetItemDesc(0x29, L"Escape");
    struct Step
    {
        CPoint pt;
        int hover;
        BOOL result;
        // Repaints asked for by this move alone.
        size_t repaints;
        // The id that the manager holds as the owner of the tooltip, 0 for none. Entering another
        // cell sets it back to 0 until the second move there.
        int tooltipOwner;
    } steps[] = {
        {CellCentre(kCells[0]), 0, FALSE, 1, 0},
        // The second move on the cell shows its text as the window's tooltip.
        {CellCentre(kCells[0]) + CPoint(3, 0), 0, TRUE, 0, 66},
        {CellCentre(kCells[0]) + CPoint(6, 0), 0, TRUE, 0, 66},
        // A key cap never has a tooltip, whatever its text.
        {CellCentre(kCells[18]), 18, FALSE, 1, 0},
        {CellCentre(kCells[18]) + CPoint(2, 2), 18, TRUE, 0, 0},
        {CellCentre(kCells[0]), 0, FALSE, 1, 0},
        {CellCentre(kCells[0]), 0, TRUE, 0, 66},
        // Leaving the control takes its tooltip away.
        {CPoint(5, 5), -1, FALSE, 1, 0},
        {CPoint(5, 6), -1, FALSE, 0, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << s.pt.x << "," << s.pt.y);
        p.parent.repaints.clear();
        EXPECT_EQ(p.ctrl.OnControlMouseMove(0, s.pt), s.result);
        EXPECT_EQ(p.ctrl.GetHoverItem(), s.hover);
        EXPECT_EQ(p.parent.repaints.size(), s.repaints);
        EXPECT_EQ(p.pm.GetTooltipCtrlID(), s.tooltipOwner);
    }
    // Another control's tooltip stays when the pointer moves outside.
    p.pm.SetTooltipCtrlID(12);
    p.ctrl.OnControlMouseMove(0, CPoint(5, 7));
    EXPECT_EQ(p.pm.GetTooltipCtrlID(), 12);
}

TEST(KeyFuncControl, TheHandShowsOverTheHoveredCellAndTheArrowElsewhere)
{
    // Whether the picker asks for its cursor (the hand) at a move: only over
    // the cell it hovers; elsewhere the window shows the arrow.
    Picker p;
    const struct
    {
        CPoint pt;
        BOOL asks;
    } moves[] = {
        {CellCentre(kCells[40]), FALSE},  // the move that hovers the cell
        {CellCentre(kCells[40]) + CPoint(1, 0), TRUE},
        {CPoint(kPicker.left + 20, kPicker.top + 32), FALSE},  // between the cells
        {CPoint(5, 5), FALSE},
        {CellCentre(kCells[3]), FALSE},
        {CellCentre(kCells[3]) + CPoint(0, 1), TRUE},
    };
    for (const auto& m : moves) {
        // The cursor is asked for before the move is delivered, the order in which Windows sends
        // WM_SETCURSOR and WM_MOUSEMOVE. The picker therefore still knows the previous cell, and
        // the first question over a new cell is answered with FALSE.
        EXPECT_EQ(p.ctrl.OnControlSetCursor(0, m.pt), m.asks) << m.pt.x << "," << m.pt.y;
        p.ctrl.OnMouseMove(0, m.pt);
    }
    // What it asked for is the hand.
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_HAND));
    p.ctrl.SetEnabled(FALSE);
    // Cell 3 is the hovered cell, so nothing but the disabled state can refuse the cursor.
    EXPECT_FALSE(p.ctrl.OnControlSetCursor(0, CellCentre(kCells[3])));
}

TEST(KeyFuncControl, CheckedHoveredAndPressedCellsAreDrawnApart)
{
    Picker p;
    Canvas canvas(kPicker.right + 10, kPicker.bottom + 10, 0xFF000000);
    HDC dc = canvas.dc();
    auto draw = [&] {
        // The canvas is made black first, so what the checks read comes from this drawing.
        canvas.Fill(0xFF000000);
        p.ctrl.Draw(dc, CRect(0, 0, canvas.width(), canvas.height()));
    };
    // The top-left corner of a cell on the canvas. "F8" starts at (377, 38) in the picker and so
    // at (387, 48) here.
    auto origin = [](int index) {
        const CRect r(kCells[index].rect);
        return CPoint(kPicker.left + r.left, kPicker.top + r.top);
    };
    p.ctrl.SetItemCheckByItemData(0x41, 0, 0);   // "F8", cell 26
    p.Press(CellCentre(kCells[27]));             // "F9": pressed and hovered
    // Moves without a press, which separates the two states: "F9" is pressed but no longer
    // hovered, "F10" is hovered but was never pressed.
    p.ctrl.OnMouseMove(0, CellCentre(kCells[28]));   // "F10": hovered; "F9" stays pressed
    draw();
    const CPoint f8 = origin(26), f9 = origin(27), f10 = origin(28), f11 = origin(29);
    // Three pixels in lies past both frames, so this reads the fill: the selection colour for the
    // marked cell, the normal one for "F11".
    EXPECT_TRUE(zemutest::SameRgb(canvas.Pixel(f8.x + 3, f8.y + 3), 0x10A8FF, 0));
    EXPECT_TRUE(zemutest::SameRgb(canvas.Pixel(f11.x + 3, f11.y + 3), 0x515151, 0));
    // Pressed and hovered cells share one look, so both go through the same checks. The samples
    // lie 10 pixels along an edge, away from the corners.
    for (CPoint raised : {f9, f10}) {
        // The grey frame, then the selection frame one pixel right and down.
        EXPECT_TRUE(zemutest::SameRgb(canvas.Pixel(raised.x, raised.y + 10), 0xB4B4B4, 8));
        EXPECT_TRUE(zemutest::SameRgb(canvas.Pixel(raised.x + 1, raised.y + 10), 0x10A8FF, 8));
        EXPECT_TRUE(zemutest::SameRgb(canvas.Pixel(raised.x + 10, raised.y + 1), 0x10A8FF, 8));
    }
    // The counterpart: the same place in a cell with none of the three states shows the plain
    // fill, so the inner frame is not simply drawn everywhere.
    EXPECT_TRUE(zemutest::SameRgb(canvas.Pixel(f11.x + 1, f11.y + 10), 0x515151, 0));
}

TEST(KeyFuncControl, TheWheelDoesNothingAndTheImageIsTheControlsOwn)
{
    zemutest::SkinScratch skin;
    Picker p;
    // The wheel message is reported as handled, yet nothing is repainted and the scroll bar stays
    // hidden.
    EXPECT_TRUE(p.ctrl.OnControlScroll(1, 1, CellCentre(kCells[40])));
    EXPECT_TRUE(p.parent.repaints.empty());
    EXPECT_FALSE(p.ctrl.GetScrollVertical()->IsVisible());

    ASSERT_TRUE(zemutest::WritePng(skin.Path(L"strip.png"), 90, 20, [](int, int) { return 0xFF808080; }));
    EXPECT_FALSE(p.ctrl.SetImage(skin.Name(L"none.png").c_str(), 3));
    // The count divides the width: 90 / 3 = 30 for one image of the strip.
    EXPECT_TRUE(p.ctrl.SetImage(skin.Name(L"strip.png").c_str(), 3));
    EXPECT_EQ(p.ctrl.GetImageSize(), CSize(30, 20));
    // A count of 0 is taken as a single image, so the size is the full 90 x 20 and nothing is
    // divided by zero.
    EXPECT_TRUE(p.ctrl.SetImage(skin.Name(L"strip.png").c_str(), 0));
    EXPECT_EQ(p.ctrl.GetImageSize(), CSize(90, 20));
}

// The same class name is given to two factories. The panel's makes the picker and hands it the
// panel's manager, while the one of PaintManager knows no such name and returns null.
TEST(KeyFuncControl, OnlyThePanelsFactoryMakesIt)
{
    zemutest::GdiplusScope gdiplus;
    ControlHost parent;
    PaintManager pm;
    MPanel panel(&parent, 1, CRect(0, 0, 950, 300), TRUE);
    panel.SetManager(&pm);
    // The cast gives null for a missing control and for one of another class, so the assertion
    // below covers both.
    auto* picker = dynamic_cast<KeyFuncControl*>(
        panel.CreateControl(L"KeyFuncControl", 66, kPicker, nullptr, TRUE, FALSE));
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(picker->IsEnabled());
    EXPECT_EQ(picker->GetManager(), &pm);
    // The factory does not call InitItemInfo, so an owner that skips it has a picker without
    // cells.
    EXPECT_EQ(picker->GetItemCount(), 0);   // filled by its owner
    EXPECT_EQ(pm.CreateControl(&parent, L"KeyFuncControl", 66, kPicker, nullptr, TRUE, TRUE), nullptr);
}

// Private fonts are loaded once for the process: every paint manager gets
// its own family of them, and loading them again for each window costs no
// memory.

#include <gtest/gtest.h>

#include "PaintManager.h"
#include "ProcessMemory.h"
#include "ZemuTestCanvas.h"

namespace {

const wchar_t kFontFile[] = L"Z:\\usr\\share\\fonts\\truetype\\open-sans\\OpenSans-Light.ttf";

TEST(ProcessFonts, EachManagerKeepsItsOwnFamilyOfASharedFont)
{
    zemutest::GdiplusScope gdiplus;
    PaintManager first;
    PaintManager second;
    Gdiplus::FontFamily* a = first.AddTempFont(L"Open Sans Light", kFontFile);
    Gdiplus::FontFamily* b = second.AddTempFont(L"Open Sans Light", kFontFile);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    // One window's teardown leaves the other's font usable.
    first.ClearTempFont();
    wchar_t name[LF_FACESIZE] = {};
    EXPECT_EQ(b->GetFamilyName(name), Gdiplus::Ok);
    EXPECT_STREQ(name, L"Open Sans Light");
    Gdiplus::Font font(b, 12.0f, Gdiplus::FontStyleRegular, Gdiplus::UnitPixel);
    EXPECT_EQ(font.GetLastStatus(), Gdiplus::Ok);
    // And the font comes again for a later window.
    EXPECT_NE(first.AddTempFont(L"Open Sans Light", kFontFile), nullptr);
}

TEST(ProcessFonts, FontsLoadedForEveryWindowCostNoMoreMemory)
{
    zemutest::GdiplusScope gdiplus;
    auto oneWindow = [] {
        PaintManager pm;
        ASSERT_NE(pm.AddTempFont(L"Open Sans Light", kFontFile), nullptr);
        ASSERT_NE(pm.AddTempFont(L"Open Sans Semibold", 106u), nullptr);
        pm.AddGDITempFont(106);
        pm.ClearTempFont();
    };
    oneWindow();
    const SIZE_T before = ResidentBytes();
    for (int i = 0; i < 30; ++i)
        oneWindow();
    // Loaded again each time, the three cost over 600 KB a window.
    EXPECT_LT(GrowthKb(before), 1024);
}

} // namespace

/*
 * Checks how MRender measures and draws text, using a font stored as a resource in Zemu.dll. The
 * suite setup registers the same font bytes with GDI+ and with GDI, and SetUp then takes the font
 * family for each test. The measuring tests build fonts with PixelFont and compare GetTextBounds
 * with heights worked out from the font. The drawing tests work on a white Canvas and let FindInk
 * find where the text landed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "MRender.h"
#include "ZemuTestCanvas.h"

using zemutest::Canvas;
using zemutest::Channel;

namespace {

// The library's own font resource, loaded both for GDI+ (a private
// collection) and for GDI (a private memory font), as the windows do.
class MRenderTextTest : public zemutest::GdiplusTest
{
protected:
    static void SetUpTestSuite()
    {
        // The base class is set up first and torn down last, so the font collection is created and
        // deleted within its span.
        GdiplusTest::SetUpTestSuite();
        s_collection = new Gdiplus::PrivateFontCollection;
        // GetModuleHandleW finds only a library that is already loaded and takes no reference, so
        // there is nothing to free.
        HMODULE library = GetModuleHandleW(L"Zemu.dll");
        HRSRC res = library ? FindResourceW(library, MAKEINTRESOURCEW(106), L"ttf") : nullptr;
        // Leaving early keeps the collection empty; the family count checked in SetUp then fails
        // each test.
        if (!res)
            return;
        s_size = SizeofResource(library, res);
        // The pointer leads into the loaded module and needs no freeing. GDI+ goes on using this
        // memory, so it has to stay valid as long as the collection lives.
        s_data = LockResource(LoadResource(library, res));
        s_collection->AddMemoryFont(s_data, static_cast<INT>(s_size));
        DWORD installed = 0;
        s_gdiFont = AddFontMemResourceEx(s_data, s_size, nullptr, &installed);
    }
    static void TearDownTestSuite()
    {
        // The handle is null when the setup ended early or GDI refused the font.
        if (s_gdiFont)
            RemoveFontMemResourceEx(s_gdiFont);
        delete s_collection;
        s_gdiFont = nullptr;
        s_collection = nullptr;
        GdiplusTest::TearDownTestSuite();
    }

    void SetUp() override
    {
        INT found = 0;
        // Exactly one family is expected, because GetFamilies below has room for one.
        ASSERT_EQ(s_collection->GetFamilyCount(), 1);
        s_collection->GetFamilies(1, &m_family, &found);
        ASSERT_EQ(found, 1);
    }

    std::unique_ptr<Gdiplus::Font> PixelFont(float size)
    {
        return std::make_unique<Gdiplus::Font>(&m_family, size, Gdiplus::FontStyleRegular, Gdiplus::UnitPixel);
    }

    // A height with a fraction gets 4 added before it is cut to a whole number, a whole one gets
    // 1: 24.5 gives 28, and 24 gives 25.
    static int ExpectedLineHeight(const Gdiplus::Font& font)
    {
        float h = font.GetHeight(96.0f);
        return static_cast<int>(h + (h != std::floor(h) ? 4.0f : 1.0f));
    }

    Gdiplus::FontFamily m_family;
    static Gdiplus::PrivateFontCollection* s_collection;
    static HANDLE s_gdiFont;
    static void* s_data;
    static DWORD s_size;
};
Gdiplus::PrivateFontCollection* MRenderTextTest::s_collection = nullptr;
HANDLE MRenderTextTest::s_gdiFont = nullptr;
void* MRenderTextTest::s_data = nullptr;
DWORD MRenderTextTest::s_size = 0;

// The drawing test asks GDI for the font by this name, so the name in the resource has to match
// it.
TEST_F(MRenderTextTest, LibraryFontResourceIsOpenSansSemibold)
{
    wchar_t name[LF_FACESIZE] = {};
    ASSERT_EQ(m_family.GetFamilyName(name), Gdiplus::Ok);
    EXPECT_STREQ(name, L"Open Sans Semibold");
    EXPECT_NE(s_gdiFont, nullptr);
}

TEST_F(MRenderTextTest, TextBoundsOfEmptyTextIsOneLineHigh)
{
    for (float size : {14.0f, 18.0f, 24.0f}) {
        auto font = PixelFont(size);
        CSize bounds = MRender::GetTextBounds(*font, CString(L""));
        EXPECT_EQ(bounds.cx, 0) << size;
        EXPECT_EQ(bounds.cy, ExpectedLineHeight(*font)) << size;
    }
}

TEST_F(MRenderTextTest, TextBoundsGrowWithTheTextOnOneLine)
{
    auto font = PixelFont(18.0f);
    CSize one = MRender::GetTextBounds(*font, CString(L"Hello"));
    CSize two = MRender::GetTextBounds(*font, CString(L"HelloHello"));
    CSize longer = MRender::GetTextBounds(*font, CString(L"Hello Hello Hello Hello Hello Hello Hello Hello"));
    EXPECT_GT(one.cx, 20);
    EXPECT_LT(one.cx, 80);
    EXPECT_NEAR(two.cx, 2 * one.cx, 6);
    // Eight words and the seven spaces between them are wider than eight words alone, provided
    // that all stay on one line.
    EXPECT_GT(longer.cx, 8 * one.cx);  // no wrap
    EXPECT_EQ(one.cy, ExpectedLineHeight(*font));
    EXPECT_EQ(longer.cy, one.cy);
}

TEST_F(MRenderTextTest, TextBoundsWithTheCallersFormat)
{
    auto font = PixelFont(18.0f);
    Gdiplus::StringFormat centred(Gdiplus::StringFormatFlagsNoWrap);
    // Centred text reaches to the left of its origin, so the width has to be the extent of the
    // text and not the position of its right edge.
    centred.SetAlignment(Gdiplus::StringAlignmentCenter);
    CSize plain = MRender::GetTextBounds(*font, CString(L"Mouse"));
    CSize withFormat = MRender::GetTextBounds(*font, centred, CString(L"Mouse"));
    EXPECT_NEAR(withFormat.cx, plain.cx, 1);
    EXPECT_EQ(withFormat.cy, plain.cy);
}

TEST_F(MRenderTextTest, WidthLimitedBoundsBreakWithinTheWidth)
{
    auto font = PixelFont(18.0f);
    Gdiplus::StringFormat wrapping;
    const CString text(L"alpha beta gamma delta epsilon");
    CSize single = MRender::GetTextBounds(*font, CString(text));
    // The third argument is the width limit in pixels.
    CSize wrapped = MRender::GetTextBounds(*font, wrapping, 70, text);
    // The lines break within the width (Wine's GDI+ puts only the first line
    // of a wrapped text into a path, so the height is not checked here).
    EXPECT_LE(wrapped.cx, 70);
    EXPECT_LT(wrapped.cx, single.cx);
    EXPECT_GE(wrapped.cy, single.cy - 1);
    // A text that fits on one line is as high as the font's line + 1, with
    // the fraction rounded up by 2.
    CSize fits = MRender::GetTextBounds(*font, wrapping, 500, CString(L"alpha"));
    float h = font->GetHeight(96.0f);
    // Here a fraction adds 2, not the 4 of ExpectedLineHeight. A height of 24.5 would give 26, and
    // 27 with the 1 added below.
    int f = static_cast<int>(h + (h != std::floor(h) ? 2.0f : 1.0f));
    EXPECT_EQ(fits.cy, f + 1);
    EXPECT_EQ(fits.cx, MRender::GetTextBounds(*font, CString(L"alpha")).cx);
}

// The horizontal extent of the pixels that are not the white background.
struct Ink
{
    // The start values lie beyond any canvas, so the first pixel found replaces both. A maxX still
    // at -1 means that nothing was drawn.
    int minX = 1 << 30, maxX = -1;
    int reddest = 0;
};

Ink FindInk(Canvas& canvas)
{
    Ink ink;
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            DWORD p = canvas.Pixel(x, y);
            // The alpha byte is left out of the comparison, because GDI may clear it where it
            // draws.
            if ((p & 0xFFFFFF) == 0xFFFFFF)
                continue;
            ink.minX = std::min(ink.minX, x);
            ink.maxX = std::max(ink.maxX, x);
            // Counts only pixels close to full red. The smoothed edges of letters are mixed with
            // white and do not qualify.
            if (Channel(p, 16) > 200 && Channel(p, 8) < 80 && Channel(p, 0) < 80)
                ++ink.reddest;
        }
    }
    return ink;
}

TEST_F(MRenderTextTest, DrawTextPlacesTextByAlignmentInThePrivateFont)
{
    // A negative height asks for characters of 20 pixels, without the internal leading that a
    // positive height would include.
    HFONT font = CreateFontW(-20, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH, L"Open Sans Semibold");
    ASSERT_NE(font, nullptr);
    const CRect rect(10, 0, 190, 40);
    struct
    {
        UINT format;
        const char* name;
    } cases[] = {{DT_LEFT, "left"}, {DT_CENTER, "centre"}, {DT_RIGHT, "right"}};
    int widths[3] = {};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(cases[i].name);
        Canvas canvas(200, 40, 0xFFFFFFFF);
        HGDIOBJ fontBefore = GetCurrentObject(canvas.dc(), OBJ_FONT);
        // Blue is neither the default text colour nor the red passed below, so the check after
        // drawing can tell whether it was put back.
        SetTextColor(canvas.dc(), RGB(0, 0, 255));
        MRender::DrawTextW(canvas.dc(), rect, L"Wgx", RGB(255, 0, 0), font,
                           cases[i].format | DT_SINGLELINE | DT_VCENTER);
        // The DC keeps transparent mode; its colour and font are restored.
        EXPECT_EQ(GetBkMode(canvas.dc()), TRANSPARENT);
        EXPECT_EQ(GetTextColor(canvas.dc()), RGB(0, 0, 255));
        EXPECT_EQ(GetCurrentObject(canvas.dc(), OBJ_FONT), fontBefore);

        Ink ink = FindInk(canvas);
        ASSERT_GE(ink.maxX, 0) << "nothing drawn";
        EXPECT_GT(ink.reddest, 0);  // drawn in the COLORREF red
        widths[i] = ink.maxX - ink.minX;
        if (i == 0) {
            EXPECT_NEAR(ink.minX, rect.left, 3);
        } else if (i == 1) {
            // The middle of the rectangle is (10 + 190) / 2 = 100. The 3 pixels allowed cover the
            // blank space beside the letters.
            EXPECT_NEAR((ink.minX + ink.maxX) / 2, rect.CenterPoint().x, 3);
        } else {
            // The right edge is exclusive, so the last pixel that text can reach is 189.
            EXPECT_NEAR(ink.maxX, rect.right - 1, 3);
        }
    }
    EXPECT_NEAR(widths[0], widths[2], 2);

    // The text was measured in the private font itself.
    Canvas probe(10, 10, 0xFFFFFFFF);
    // When GDI does not find a font it silently takes another, so the face really selected has to
    // be asked for.
    HGDIOBJ old = SelectObject(probe.dc(), font);
    wchar_t face[LF_FACESIZE] = {};
    GetTextFaceW(probe.dc(), LF_FACESIZE, face);
    SelectObject(probe.dc(), old);
    EXPECT_STREQ(face, L"Open Sans Semibold");
    DeleteObject(font);
}

TEST_F(MRenderTextTest, DrawTextWithNullTextDrawsNothing)
{
    Canvas canvas(50, 20, 0xFFFFFFFF);
    MRender::DrawTextW(canvas.dc(), CRect(0, 0, 50, 20), nullptr, RGB(255, 0, 0), nullptr, DT_LEFT);
    EXPECT_EQ(FindInk(canvas).maxX, -1);
    // A new DC starts out OPAQUE and drawing leaves it TRANSPARENT, so this shows that null text
    // returns before the DC is touched.
    EXPECT_EQ(GetBkMode(canvas.dc()), OPAQUE);
}

} // namespace

// The control with a title, font, colour, alignment and image.

#include <gtest/gtest.h>

#include "MControlFont.h"
#include "Manager.h"
#include "PaintManager.h"
#include "SkinScratch.h"
#include "ZemuTestCanvas.h"
#include "ZemuTestControls.h"

using zemutest::RecordingParent;
using zemutest::SkinScratch;

namespace {

// Opens the protected state of the control to the tests. DrawControl is empty because nothing is
// painted here, and the pointers handed out still belong to the control, so a test must not delete
// them.
class Text : public MControlFont
{
public:
    using MControlFont::MControlFont;
    void DrawControl(HDC&, CRect) override {}
    DWORD Colour() const { return m_dwTextColor; }
    UINT HAlign() const { return m_uAlignment; }
    UINT VAlign() const { return m_uVAlignment; }
    int Frames() const { return m_nImageCount; }
    Gdiplus::Image* Image() const { return m_pImage; }
    Gdiplus::TextRenderingHint Hint() const { return m_nTextHint; }
    Gdiplus::SolidBrush* Brush() const { return m_pTextBrush; }
};

} // namespace

TEST(MControlFont, ConstructorDefaults)
{
    // Declared before the control, the scope is left after it, so GDI+ is still running when the
    // control is destroyed.
    zemutest::GdiplusScope gdiplus;
    Text t(nullptr, 5, CRect(0, 0, 10, 10), nullptr, TRUE, TRUE, TRUE);
    // A null title is stored as an empty one, so GetTitle has a string to return.
    EXPECT_EQ(t.GetTitle(), CString(L""));
    EXPECT_EQ(t.GetTextFont(), Manager::GetFontName());
    EXPECT_EQ(t.GetFontWidth(), Manager::m_fontwidth);
    EXPECT_EQ(t.Colour(), 0xFFFFFFFFu);
    EXPECT_EQ(t.GetFontStyle(), Gdiplus::FontStyleRegular);
    EXPECT_EQ(t.HAlign(), static_cast<UINT>(DT_LEFT));
    EXPECT_EQ(t.VAlign(), static_cast<UINT>(DT_VCENTER));
    EXPECT_EQ(t.Hint(), Gdiplus::TextRenderingHintClearTypeGridFit);
    EXPECT_EQ(t.Frames(), 4);
    EXPECT_EQ(t.Image(), nullptr);
}

TEST(MControlFont, TitleAndAlignmentRepaintOnlyOnChange)
{
    zemutest::GdiplusScope gdiplus;
    RecordingParent parent;
    Text t(&parent, 5, CRect(0, 0, 10, 10), L"a", TRUE, TRUE, TRUE);
    t.SetTitle(L"b");
    EXPECT_EQ(t.GetTitle(), CString(L"b"));
    ASSERT_EQ(parent.updates.size(), 1u);
    EXPECT_TRUE(parent.updates[0].erase);

    t.SetAlignment(DT_LEFT);  // unchanged
    t.SetVAlignment(DT_VCENTER);
    t.SetAlignment(DT_LEFT, DT_VCENTER);
    EXPECT_EQ(parent.updates.size(), 1u);
    t.SetAlignment(DT_CENTER);
    // The horizontal value is already DT_CENTER and only the vertical one changes, which is enough
    // for a repaint; the two-argument form asks for it once. That makes one request for the title
    // and two for the alignment.
    t.SetAlignment(DT_CENTER, DT_BOTTOM);
    EXPECT_EQ(parent.updates.size(), 3u);
    UINT h = 0, v = 0;
    t.GetAlignment(h, v);
    EXPECT_EQ(h, static_cast<UINT>(DT_CENTER));
    EXPECT_EQ(v, static_cast<UINT>(DT_BOTTOM));

    // Font and colour setters wait for the next repaint.
    t.SetFont(L"Other", 30, Gdiplus::FontStyleBold);
    t.SetTextColor(Gdiplus::Color(0xFF102030));
    t.SetFontWidth(12);
    EXPECT_EQ(parent.updates.size(), 3u);
    EXPECT_EQ(t.GetTextFont(), CString(L"Other"));
    EXPECT_EQ(t.GetFontWidth(), 12);
    Gdiplus::Color brush;
    // The brush already has the new colour although no repaint was requested, so the next drawing,
    // whatever triggers it, uses it.
    t.Brush()->GetColor(&brush);
    EXPECT_EQ(brush.GetValue(), 0xFF102030u);

    t.SetVisible(FALSE);
    // Counted after hiding, since SetVisible may itself ask for a repaint. A hidden control takes
    // the new title silently, and null again becomes the empty text.
    const size_t before = parent.updates.size();
    t.SetTitle(nullptr);
    EXPECT_EQ(t.GetTitle(), CString(L""));
    EXPECT_EQ(parent.updates.size(), before);
}

TEST(MControlFont, GdiFontUsesTheLibraryFontAtTheControlsSizeAndStyle)
{
    Text t(nullptr, 5, CRect(), L"", TRUE, TRUE, TRUE);
    t.SetFont(L"Courier New", 20, static_cast<Gdiplus::FontStyle>(Gdiplus::FontStyleBold | Gdiplus::FontStyleUnderline));
    HFONT font = t.GetGDIFont();
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(t.GetGDIFont(), font);  // cached
    LOGFONTW lf = {};
    GetObjectW(font, sizeof(lf), &lf);
    LOGFONTW stock = {};
    GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof(stock), &stock);
    // The face name given to SetFont is not used for the GDI font; size and style are. A negative
    // lfHeight is the character height in logical units, here 20.
    EXPECT_STREQ(lf.lfFaceName, Manager::GetFontName().GetString());
    EXPECT_EQ(lf.lfHeight, -20);
    // Bold adds 700 to the weight of the stock GUI font instead of replacing it: a stock weight of
    // 400 would give 1100.
    EXPECT_EQ(lf.lfWeight, stock.lfWeight + 700);
    EXPECT_TRUE(lf.lfUnderline);
    EXPECT_FALSE(lf.lfItalic);
    EXPECT_EQ(lf.lfCharSet, DEFAULT_CHARSET);

    // The handle is cached, so it is dropped before the next call has to build a font with the new
    // style. Italic replaces bold and underline, which brings the weight back to that of the stock
    // font.
    t.ClearGDIFont();
    t.SetFontStyle(Gdiplus::FontStyleItalic);
    LOGFONTW italic = {};
    GetObjectW(t.GetGDIFont(), sizeof(italic), &italic);
    EXPECT_TRUE(italic.lfItalic);
    EXPECT_EQ(italic.lfWeight, stock.lfWeight);
}

TEST(MControlFont, ImagesComeFromTheWindowsCache)
{
    zemutest::GdiplusScope gdiplus;
    SkinScratch skin;
    ASSERT_TRUE(zemutest::WritePng(skin.Path(L"strip.png"), 80, 20, [](int, int) { return 0xFF00FF00; }));
    const std::wstring file = skin.Name(L"strip.png");

    RecordingParent parent;
    Text detached(&parent, 1, CRect(0, 0, 10, 10), L"", TRUE, TRUE, TRUE);
    // The file exists, but without a manager there is no cache to load it through and the call
    // fails.
    EXPECT_FALSE(detached.SetImage(file.c_str(), 4));

    PaintManager pm;
    Text t(&parent, 1, CRect(0, 0, 10, 10), L"", TRUE, TRUE, TRUE);
    t.SetManager(&pm);
    // A failed load leaves the image null and asks for no repaint.
    EXPECT_FALSE(t.SetImage(skin.Name(L"missing.png").c_str(), 4));
    EXPECT_EQ(t.Image(), nullptr);
    EXPECT_TRUE(parent.updates.empty());

    EXPECT_TRUE(t.SetImage(file.c_str(), 4));
    EXPECT_NE(t.Image(), nullptr);
    // The strip is 80 x 20, so four frames are 20 pixels wide each.
    EXPECT_EQ(t.GetImageSize(), CSize(20, 20));
    EXPECT_EQ(parent.updates.size(), 1u);

    // The same file for another control, with another frame count, is the
    // same cached image with the first frame width.
    Text other(&parent, 2, CRect(0, 0, 10, 10), L"", TRUE, TRUE, TRUE);
    other.SetManager(&pm);
    EXPECT_TRUE(other.SetImage(file.c_str(), 2));
    EXPECT_EQ(other.Image(), t.Image());
    // The count of 2 alone would give 40 pixels. The width settled by the first request stays,
    // while the control keeps its own count.
    EXPECT_EQ(other.GetImageSize(), CSize(20, 20));
    EXPECT_EQ(other.Frames(), 2);
}

TEST(MControlFont, FontFamilyIsACopyOfTheLibraryFamily)
{
    zemutest::GdiplusScope gdiplus;
    Text detached(nullptr, 1, CRect(), L"", TRUE, TRUE, TRUE);
    // The family comes through the manager, so a control without one gets null.
    EXPECT_EQ(detached.GetFontFamily(L"Open Sans"), nullptr);

    PaintManager pm;
    Text t(nullptr, 1, CRect(), L"", TRUE, TRUE, TRUE);
    t.SetManager(&pm);
    Gdiplus::FontFamily* family = t.GetFontFamily(L"Arial");
    ASSERT_NE(family, nullptr);
    // The caller gets an object other than the manager's own, and it carries the library's name
    // although "Arial" was asked for.
    EXPECT_NE(family, pm.FindTempFont(nullptr));
    wchar_t name[LF_FACESIZE] = {};
    family->GetFamilyName(name);
    EXPECT_STREQ(name, Manager::GetFontName().GetString());
}

// The two one-line rich edit styles: the field whose text line sits in the
// middle of its skin, and the sign-in field with its icon, bottom line and a
// tip that moves from the placeholder to a caption once there is text.

#include <gtest/gtest.h>

#include <climits>

#include "CLogonEdit.h"
#include "CTxtWinHost.h"
#include "MEditEx.h"
#include "MScroll.h"
#include "RichEditWindow.h"

using zemutest::RichEditWindow;

namespace {

class WindowStyledEdit : public testing::Test
{
protected:
    RichEditWindow w;
    void SetUp() override { ASSERT_TRUE(w.Open()); }

    // The rows of the area that hold pixels for which keep holds.
    template <class Keep>
    std::pair<int, int> Rows(const CRect& area, Keep keep)
    {
        int first = INT_MAX, last = INT_MIN;
        for (int y = area.top; y < area.bottom; ++y)
            if (w.CountPixels(CRect(area.left, y, area.right, y + 1), keep) > 0) {
                first = std::min(first, y);
                last = std::max(last, y);
            }
        return {first, last};
    }
};

bool TipGrey(DWORD rgb) { return zemutest::SameRgb(rgb, 0x898989, 3); }

} // namespace

TEST_F(WindowStyledEdit, TheOneLineFieldCentresA16PixelLine)
{
    const struct
    {
        CRect rect;
        int padding;
    } cases[] = {{CRect(20, 20, 200, 50), 7}, {CRect(20, 60, 200, 76), 0}, {CRect(20, 90, 200, 130), 12}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rect.Height());
        auto* edit = w.Add(new MEditEx(&w.dialog, 90, c.rect, L"", TRUE, TRUE));
        EXPECT_EQ(edit->GetWinStyle(), 0x100080u);
        EXPECT_EQ(edit->GetTextPadding(), CRect(5, c.padding, 5, c.padding));
        const CRect text(c.rect.left + 5, c.rect.top + c.padding, c.rect.right - 5, c.rect.bottom - c.padding);
        EXPECT_EQ(edit->GetTextHost()->GetControlRect(), text);
        EXPECT_EQ(edit->GetHorizontalBar()->GetRect(), CRect(text.left, text.bottom - 5, text.right, text.bottom));
        EXPECT_FALSE(edit->GetTextHost()->GetFlags() & CTxtWinHost::kWordWrap);
    }
}

TEST_F(WindowStyledEdit, TheOneLineFieldShowsItsPlaceholderWhileEmpty)
{
    auto* edit = w.Add(new MEditEx(&w.dialog, 91, CRect(20, 20, 200, 50), L"Name", TRUE, TRUE));
    const CRect area(20, 20, 200, 50);
    auto grey = [](DWORD rgb) { return rgb == 0x808080; };
    const auto rows = Rows(area, grey);
    ASSERT_LE(rows.first, rows.second);
    // Centred in the box from the top padding + 2 down to the bottom padding.
    EXPECT_NEAR((rows.first + rows.second) / 2.0, (20 + 9 + 50 - 7) / 2.0, 3.0);
    edit->SetControlTitle(L"Ann");
    EXPECT_EQ(w.CountPixels(area, grey), 0);
    EXPECT_GT(w.CountPixels(area, zemutest::Bright), 5);
}

TEST_F(WindowStyledEdit, TheSignInTipMovesToACaptionOnceThereIsText)
{
    auto* edit = w.Add(new CLogonEdit(&w.dialog, 92, CRect(20, 20, 260, 60), L"User", TRUE, TRUE), false, 0);
    EXPECT_EQ(edit->GetFontWidth(), 16);
    EXPECT_EQ(edit->GetTextPadding(), CRect(50, 14, 5, 5));
    EXPECT_EQ(edit->TipBox(), CRect(50, 17, 50 + 180, 33));   // (40 - 14 - 5 - 16) / 2 + 14 + 1
    EXPECT_EQ(edit->TipSize(), 14.0f);
    const CRect area(20, 20, 260, 59);
    auto rows = Rows(area, TipGrey);
    EXPECT_GE(rows.first, 20 + 17);
    EXPECT_LE(rows.second, 20 + 33);

    w.Click(150, 45);
    w.Type(L"a");
    EXPECT_EQ(edit->TipBox(), CRect(2, 0, 182, 16));
    EXPECT_EQ(edit->TipSize(), 9.0f);
    rows = Rows(area, TipGrey);
    EXPECT_GE(rows.first, 20);
    EXPECT_LE(rows.second, 20 + 16);
    // The bottom line; no hover look.
    EXPECT_EQ(w.CountPixels(CRect(20, 59, 260, 60), TipGrey), 240);
    EXPECT_FALSE(edit->OnControlMouseMove(0, CPoint(100, 40)));
}

TEST_F(WindowStyledEdit, TheSignInFieldDrawsItsIconOnlyWhenItHasOne)
{
    auto* bare = w.Add(new CLogonEdit(&w.dialog, 93, CRect(20, 20, 260, 60), L"", TRUE, TRUE), false, 0);
    auto* icon = w.Add(new CLogonEdit(&w.dialog, 94, CRect(20, 80, 260, 120), L"", TRUE, TRUE), false, 0);
    zemutest::WritePng(w.skin.Path(L"user.png"), 12, 12, [](int, int) { return 0xFF20C020; });
    ASSERT_TRUE(icon->SetIconImage(w.skin.Name(L"user.png").c_str(), 1));
    EXPECT_FALSE(bare->SetIconImage(L"no such icon.png", 1));
    auto green = [](DWORD rgb) { return rgb == 0x20C020; };
    EXPECT_EQ(w.CountPixels(CRect(20, 80, 260, 120), green), 144);
    EXPECT_EQ(w.CountPixels(CRect(25, 96, 37, 108), green), 144);   // at (5, 16)
    // Without an icon and a tip only the line is drawn over the background.
    const COLORREF back = zemutest::WindowPixel(w.Hwnd(), 5, 5);
    auto other = [&](DWORD rgb) { return rgb != back && !TipGrey(rgb); };
    EXPECT_EQ(w.CountPixels(CRect(20, 20, 260, 60), other), 0);
}

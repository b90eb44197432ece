// The skinned message box: its button sets and the results of its buttons,
// pressed as a user presses them (the pointer's messages on the box's window
// while its modal loop runs).

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "CUIMessageBox.h"
#include "MButton.h"
#include "MText.h"
#include "WaitFor.h"

namespace {

// The box's window of this process, once it is shown.
HWND FindBox()
{
    HWND found = nullptr;
    WaitFor([&] {
        found = FindWindowW(nullptr, L"MessageBox");
        return found && IsWindowVisible(found);
    });
    return found;
}

void PressAt(HWND window, int x, int y)
{
    const LPARAM at = MAKELPARAM(x, y);
    PostMessageW(window, WM_MOUSEMOVE, 0, at);
    PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(window, WM_LBUTTONUP, 0, at);
}

// Runs ShowMessageBox while another thread presses the point of its window.
int ShowAndPress(int type, int x, int y)
{
    std::thread presser([&] {
        if (HWND box = FindBox())
            PressAt(box, x, y);
    });
    const int result = ShowMessageBox(nullptr, L"message", L"title", type);
    presser.join();
    return result;
}

struct Press
{
    int type;
    int x, y;
    int result;
};

class MessageBoxPress : public ::testing::TestWithParam<Press> {};

TEST_P(MessageBoxPress, AnswersTheButtonsResult)
{
    const Press& press = GetParam();
    EXPECT_EQ(ShowAndPress(press.type, press.x, press.y), press.result);
}

// The boxes are 380 x 200: one button spans (60, 160, 320, 190), two span
// (70, 160, 170, 190) and (210, 160, 310, 190).
INSTANTIATE_TEST_SUITE_P(Buttons, MessageBoxPress,
                         ::testing::Values(Press{CUIMessageBox::kTypeOk, 190, 175, 1},
                                           Press{CUIMessageBox::kTypeOkCancel, 120, 175, 1},
                                           Press{CUIMessageBox::kTypeOkCancel, 260, 175, 2}));

// A box made as ShowMessageBox makes it, without its modal loop.
class MessageBoxControls : public ::testing::Test
{
protected:
    void Make(const wchar_t* title, const wchar_t* message, int type)
    {
        box.SetTexts(title, message, type);
        ASSERT_TRUE(box.Create(nullptr, L"MessageBox", 0x96000000, WS_EX_TOOLWINDOW,
                               CRect(0, 0, CUIMessageBox::kWidth, CUIMessageBox::kHeight)));
    }
    void TearDown() override { box.DestroyWindow(); }

    CUIMessageBox box;
};

TEST_F(MessageBoxControls, OneButtonSpansTheBottomAndTheTextsStandAboveIt)
{
    Make(L"Macro limit", L"Too many", CUIMessageBox::kTypeOk);
    ASSERT_NE(box.GetControl(CUIMessageBox::kOkId), nullptr);
    EXPECT_EQ(box.GetControl(CUIMessageBox::kOkId)->GetRect(), CRect(60, 160, 320, 190));
    EXPECT_EQ(box.GetControl(CUIMessageBox::kCancelId), nullptr);
    auto* title = static_cast<MText*>(box.GetControl(CUIMessageBox::kTitleId));
    auto* message = static_cast<MText*>(box.GetControl(CUIMessageBox::kMessageId));
    ASSERT_NE(title, nullptr);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(title->GetRect(), CRect(20, 15, 360, 40));
    EXPECT_EQ(message->GetRect(), CRect(20, 70, 360, 130));
    EXPECT_EQ(title->GetTitle(), CString(L"Macro limit"));
    EXPECT_EQ(message->GetTitle(), CString(L"Too many"));
}

TEST_F(MessageBoxControls, TwoButtonsStandEitherSideOfTheMiddle)
{
    Make(L"t", L"m", CUIMessageBox::kTypeOkCancel);
    ASSERT_NE(box.GetControl(CUIMessageBox::kOkId), nullptr);
    ASSERT_NE(box.GetControl(CUIMessageBox::kCancelId), nullptr);
    EXPECT_EQ(box.GetControl(CUIMessageBox::kOkId)->GetRect(), CRect(70, 160, 170, 190));
    EXPECT_EQ(box.GetControl(CUIMessageBox::kCancelId)->GetRect(), CRect(210, 160, 310, 190));
}

TEST_F(MessageBoxControls, AnotherTypeHasNoButtonAndNullTextsAreEmpty)
{
    Make(nullptr, nullptr, 1);
    EXPECT_EQ(box.GetControl(CUIMessageBox::kOkId), nullptr);
    EXPECT_EQ(box.GetControl(CUIMessageBox::kCancelId), nullptr);
    EXPECT_EQ(static_cast<MText*>(box.GetControl(CUIMessageBox::kTitleId))->GetTitle(), CString());
    EXPECT_EQ(static_cast<MText*>(box.GetControl(CUIMessageBox::kMessageId))->GetTitle(), CString());
}

} // namespace

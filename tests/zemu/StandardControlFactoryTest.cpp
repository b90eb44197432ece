// The factories' rows for the pictures, the progress bar, the slider and
// the button kinds: the class each name makes, the title and enabled flag it
// passes on, and the panel-only names.

#include <gtest/gtest.h>

#include <functional>

#include "CCheckButton.h"
#include "CColorButton.h"
#include "CGifPicture.h"
#include "CHelpButton.h"
#include "CIconButton.h"
#include "CPhotoFrame.h"
#include "CRadioButton.h"
#include "CSliderPicture.h"
#include "CSwitchButton.h"
#include "CTextButton.h"
#include "CTimerButton.h"
#include "ControlHost.h"
#include "DownloadButton.h"
#include "MPanel.h"
#include "MPicture.h"
#include "MProgress.h"
#include "MSlider.h"
#include "PaintManager.h"
#include "UpgradeButton.h"
#include "ZemuTestCanvas.h"

namespace {

// Checks the two control factories, the manager's for windows and the panel's, against one table
// of class names. Each name is created through both, and the result is tested for its class, id,
// rectangle, flags, manager and title. This helper supplies the class test; a derived class passes
// it too, and a null pointer does not.
template <class T>
bool IsA(MControl* c)
{
    return dynamic_cast<T*>(c) != nullptr;
}

// What to expect for one name. The three flags mark where the factories treat names differently,
// so that one loop can check every row.
struct Row
{
    const wchar_t* name;
    // A function instead of a plain type test, because a row may need a condition of its own.
    std::function<bool(MControl*)> isExpected;
    bool title;        // the constructor takes the title
    bool alwaysOn;     // made enabled whatever the caller asks
    bool window;       // the window's factory knows it too
};

// A radio button also passes as a CCheckButton, so the check button's row has to rule it out by
// name. The last two rows are the panel-only names, which are also the ones made enabled in spite
// of the caller.
const Row kRows[] = {
    {L"MPicture", IsA<MPicture>, false, false, true},
    {L"CPhotoFrame", IsA<CPhotoFrame>, false, false, true},
    {L"CSliderPicture", IsA<CSliderPicture>, false, false, true},
    {L"CGifPicture", IsA<CGifPicture>, false, false, true},
    {L"MProgress", IsA<MProgress>, false, false, true},
    {L"MSlider", IsA<MSlider>, false, false, true},
    {L"CTextButton", IsA<CTextButton>, true, false, true},
    {L"CCheckButton", [](MControl* c) { return IsA<CCheckButton>(c) && !IsA<CRadioButton>(c); }, true, false, true},
    {L"CRadioButton", IsA<CRadioButton>, true, false, true},
    {L"CColorButton", IsA<CColorButton>, false, false, true},
    {L"CSwitchButton", IsA<CSwitchButton>, false, false, true},
    {L"CIconButton", IsA<CIconButton>, true, false, true},
    {L"CTimerButton", IsA<CTimerButton>, true, false, true},
    {L"CHelpButton", IsA<CHelpButton>, true, false, true},
    {L"UpgradeButton", IsA<UpgradeButton>, true, true, false},
    {L"DownloadButton", IsA<DownloadButton>, true, true, false},
};

} // namespace

TEST(StandardControlFactory, EachNameMakesItsClassWithTheArgumentsItTakes)
{
    zemutest::GdiplusScope gdiplus;
    for (const Row& row : kRows) {
        for (bool window : {false, true}) {
            SCOPED_TRACE(testing::Message() << row.name << (window ? " window" : " panel"));
            // A new manager, parent and panel for each round, so that reusing id 30 never meets a
            // control from the round before.
            PaintManager pm;
            zemutest::ControlHost parent;
            MPanel panel(&parent, 7, CRect(0, 0, 200, 200), TRUE);
            panel.SetManager(&pm);
            // Both flags are passed as FALSE, visible first and then enabled, so a control that
            // comes out enabled shows that its row overrides the caller.
            MControl* made = window ? pm.CreateControl(&parent, row.name, 30, CRect(1, 2, 3, 4), L"T", FALSE, FALSE)
                                    : panel.CreateControl(row.name, 30, CRect(1, 2, 3, 4), L"T", FALSE, FALSE);
            // For a panel-only name the window's factory must answer null, and there is nothing
            // further to check.
            if (window && !row.window) {
                EXPECT_EQ(made, nullptr);
                continue;
            }
            ASSERT_NE(made, nullptr);
            EXPECT_TRUE(row.isExpected(made));
            EXPECT_EQ(made->GetControlID(), 30u);
            EXPECT_EQ(made->GetRect(), CRect(1, 2, 3, 4));
            EXPECT_FALSE(made->IsVisible());
            EXPECT_EQ(!!made->IsEnabled(), row.alwaysOn);
            EXPECT_EQ(made->GetManager(), &pm);
            auto* font = dynamic_cast<MControlFont*>(made);
            ASSERT_NE(font, nullptr);
            // The text "T" is passed for every row; a class whose constructor takes no title must
            // end with an empty one.
            EXPECT_EQ(font->GetTitle(), CString(row.title ? L"T" : L""));
            // Done while the parent and the panel still exist: they were declared after the
            // manager and are destroyed before it.
            pm.ClearAllControls();
        }
    }
}

// A check button answers to the general text "KXControl", while a radio button, though also a
// CCheckButton, has to answer to its own text and no longer to that one.
TEST(StandardControlFactory, TheGroupClassTexts)
{
    zemutest::ControlHost parent;
    CRadioButton radio(&parent, 1, CRect(), L"", TRUE, TRUE);
    CColorButton colour(&parent, 2, CRect(), TRUE, TRUE);
    CIconButton icon(&parent, 3, CRect(), L"", TRUE, TRUE);
    CCheckButton check(&parent, 4, CRect(), L"", TRUE, TRUE);
    EXPECT_TRUE(radio.IsClass(L"RadioButton"));
    EXPECT_FALSE(radio.IsClass(L"KXControl"));
    EXPECT_TRUE(colour.IsClass(L"ColorButton"));
    EXPECT_TRUE(icon.IsClass(L"IconButton"));
    EXPECT_TRUE(check.IsClass(L"KXControl"));
}

// The class texts by which the selectable buttons find their group.

#include <gtest/gtest.h>

#include "CCheckButton.h"
#include "CColorButton.h"
#include "CIconButton.h"
#include "CRadioButton.h"
#include "ControlHost.h"

// Builds one button of each selectable kind on a bare host and asks IsClass about its text. Radio,
// colour and icon buttons each answer to a text of their own; the check box answers to KXControl,
// which the radio button refuses.
TEST(ButtonClassName, TheGroupClassTexts)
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

// The factories' rows of the popup, combo, edit, list, menu, tab and text
// classes: which factory knows each name, and what the new control takes of
// the title and of the enabled flag.

#include <gtest/gtest.h>

#include <functional>

#include "CComboBoxList.h"
#include "ControlHost.h"
#include "DListBox.h"
#include "MComboBox.h"
#include "MEdit.h"
#include "MListBox.h"
#include "MPanel.h"
#include "MTabCtrl.h"
#include "MTabLayout.h"
#include "MText.h"
#include "MenuItem.h"
#include "PaintManager.h"
#include "ZemuTestCanvas.h"

using zemutest::ControlHost;

namespace {

// Runs one table of class names through two routes, a panel's CreateControl and the paint
// manager's, with the same title and a FALSE enabled argument. A row's two flags say which route
// must answer with a control, and its kind function then checks the dynamic type of what came
// back. After the table, further controls made by the paint manager alone show where a class puts
// the title it is given.
template <class T>
bool Is(MControl* c)
{
    return dynamic_cast<T*>(c) != nullptr;
}

} // namespace

TEST(StandardControlsFactory, EachClassIsMadeByTheFactoriesThatKnowIt)
{
    // Declared first so that it is destroyed last: GDI+ is still running while the controls below
    // are torn down.
    zemutest::GdiplusScope gdiplus;
    struct Case
    {
        const wchar_t* name;
        bool panel;
        bool window;
        bool (*kind)(MControl*);
        bool keepsDisabled;   // a FALSE enabled argument reaches the control
    } cases[] = {
        {L"MText", true, true, Is<MText>, false},
        {L"MEdit", true, true, Is<MEdit>, true},
        {L"MComboBox", true, true, Is<MComboBox>, true},
        {L"MTabCtrl", true, true, Is<MTabCtrl>, true},
        {L"MTabLayout", true, true, Is<MTabLayout>, false},
        {L"MListBox", true, true, Is<MListBox>, false},
        {L"CComboBoxList", false, true, Is<CComboBoxList>, false},
        {L"MenuItem", true, true, Is<MenuItem>, false},
        {L"DListBox", true, false, Is<DListBox>, false},
        {L"mcombobox", false, false, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name);
        PaintManager pm;
        ControlHost parent;
        // Declared after the manager and the parent it points to, so it goes before them. Fresh
        // objects for each row keep the ids 30 and 31 from meeting earlier controls.
        MPanel panel(&parent, 7, CRect(0, 0, 300, 300), TRUE);
        panel.SetManager(&pm);
        MControl* fromPanel = panel.CreateControl(c.name, 30, CRect(10, 10, 110, 40), L"tip", TRUE, FALSE);
        MControl* fromWindow = pm.CreateControl(&parent, c.name, 31, CRect(10, 10, 110, 40), L"tip", TRUE, FALSE);
        EXPECT_EQ(fromPanel != nullptr, c.panel);
        EXPECT_EQ(fromWindow != nullptr, c.window);
        for (MControl* made : {fromPanel, fromWindow}) {
            // A missing control was already compared with the table. The skip also keeps the row
            // without a kind function from calling a null pointer.
            if (!made) continue;
            EXPECT_TRUE(c.kind(made));
            // An enabled control gives false here, so MText must come back enabled although FALSE
            // was passed.
            EXPECT_EQ(!made->IsEnabled(), c.keepsDisabled);
            EXPECT_EQ(made->GetManager(), &pm);
        }
    }
    // The text takes the title; the edit takes it as its tip.
    PaintManager pm;
    ControlHost parent;
    // The cast is unchecked and relies on the types the table has tested.
    auto* text = static_cast<MText*>(pm.CreateControl(&parent, L"MText", 1, CRect(), L"Label", TRUE, TRUE));
    EXPECT_EQ(text->GetTitle(), CString(L"Label"));
    auto* edit = static_cast<MEdit*>(pm.CreateControl(&parent, L"MEdit", 2, CRect(), L"Name", TRUE, TRUE));
    EXPECT_EQ(edit->GetTipInfo(), CString(L"Name"));
    EXPECT_EQ(edit->GetTitleEx(), CString());
    auto* item = static_cast<MenuItem*>(pm.CreateControl(&parent, L"MenuItem", 3, CRect(), L"Copy", TRUE, TRUE));
    EXPECT_EQ(item->GetTitle(), CString(L"Copy"));
}

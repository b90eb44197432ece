// Both control factories know the device controls under their class names:
// the panel's all of them, the window's only the device bar and the level
// bar; each class gets the flags its table row gives it.

#include <gtest/gtest.h>

#include <functional>

#include "CDeviceCtrl.h"
#include "DPIControl.h"
#include "ControlHost.h"
#include "MLevelCtrl.h"
#include "MPanel.h"
#include "MouseCtrl.h"
#include "MouseKeyCtrl.h"
#include "MouseLight.h"
#include "PaintManager.h"
#include "ZemuTestCanvas.h"

using zemutest::ControlHost;

namespace {

struct Row
{
    const wchar_t* name;
    bool panel;    // known to the panel's factory
    bool window;   // known to the window's factory
    bool takesEnabled;   // the caller's enabled flag is kept (else always enabled)
    std::function<bool(MControl*)> isClass;
};

template <class T>
std::function<bool(MControl*)> Is()
{
    return [](MControl* c) { return dynamic_cast<T*>(c) != nullptr; };
}

const std::vector<Row>& Rows()
{
    static const std::vector<Row> rows = {
        {L"MLevelCtrl", true, true, true, Is<MLevelCtrl>()},
        {L"CDeviceCtrl", true, true, false, Is<CDeviceCtrl>()},
        {L"DPIControl", true, false, false, Is<DPIControl>()},
        {L"MouseKeyCtrl", true, false, false, Is<MouseKeyCtrl>()},
        {L"MouseCtrl", true, false, false, Is<MouseCtrl>()},
        {L"MouseLight", true, false, false, Is<MouseLight>()},
    };
    return rows;
}

} // namespace

TEST(DeviceControlFactory, EachFactoryMakesTheClassesOfItsTable)
{
    zemutest::GdiplusScope gdiplus;
    for (const Row& row : Rows()) {
        for (bool viaPanel : {true, false}) {
            SCOPED_TRACE(testing::Message() << row.name << (viaPanel ? " panel" : " window"));
            PaintManager pm;
            ControlHost parent;
            MPanel panel(&parent, 7, CRect(0, 0, 400, 400), TRUE);
            panel.SetManager(&pm);
            const CRect rect(10, 20, 110, 80);
            MControl* made = viaPanel ? panel.CreateControl(row.name, 40, rect, L"T", FALSE, FALSE)
                                      : pm.CreateControl(&parent, row.name, 40, rect, L"T", FALSE, FALSE);
            if (!(viaPanel ? row.panel : row.window)) {
                EXPECT_EQ(made, nullptr);
                continue;
            }
            ASSERT_NE(made, nullptr);
            EXPECT_TRUE(row.isClass(made));
            EXPECT_EQ(made->GetControlID(), 40u);
            EXPECT_EQ(made->GetRect(), rect);
            EXPECT_FALSE(made->IsVisible());
            EXPECT_EQ(made->IsEnabled(), row.takesEnabled ? FALSE : TRUE);
            EXPECT_EQ(made->GetManager(), &pm);
            EXPECT_EQ(made->GetParantObject(), viaPanel ? static_cast<MObject*>(&panel) : &parent);
            if (viaPanel)
                EXPECT_EQ(panel.GetControls().back(), made);
            else
                EXPECT_EQ(pm.GetControls().back(), made);
            // Names are compared exactly.
            CString lower(row.name);
            lower.MakeLower();
            EXPECT_EQ(panel.CreateControl(lower, 41, rect, nullptr, TRUE, TRUE), nullptr);
        }
    }
}

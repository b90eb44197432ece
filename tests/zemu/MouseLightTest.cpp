// The mouse lighting zones: ellipses in the zones' colours.

#include <gtest/gtest.h>

#include "DeviceControlTesting.h"
#include "MouseLight.h"

using zemutest::Canvas;
using zemutest::ControlHost;
using zemutest::DeviceControlTest;
using zemutest::RgbAt;

using MouseLightDrawing = DeviceControlTest;

TEST_F(MouseLightDrawing, EachZoneIsAnOpaqueEllipseInItsColour)
{
    MouseLight zones(&parent, 556, CRect(10, 10, 210, 110), TRUE);
    zones.SetManager(&pm);
    zones.AddItem(0, CRect(0, 0, 80, 60));
    zones.AddItem(1, CRect(100, 20, 180, 80));
    zones.AddItem(2, CRect());   // empty: nothing drawn
    zones.SetLightColor(0, 0x0000FF);     // red in the low byte
    zones.SetLightColor(1, 0x00FF8040);
    zones.SetLightColor(2, 0x00FFFFFF);
    Canvas canvas(220, 120, 0xFF101010);
    HDC dc = canvas.dc();
    zones.Draw(dc, CRect(0, 0, 220, 120));

    EXPECT_EQ(canvas.Pixel(50, 40) & 0x00FFFFFF, 0xFF0000u);
    EXPECT_EQ(RgbAt(canvas, 150, 60), 0x4080FFu);
    // An ellipse, not its box: the corners keep the background.
    EXPECT_EQ(RgbAt(canvas, 11, 11), 0x101010u);
    EXPECT_EQ(RgbAt(canvas, 188, 88), 0x101010u);
    // The empty zone's white is nowhere.
    EXPECT_TRUE(zemutest::BoundingBox(canvas, CRect(0, 0, 220, 120), zemutest::Is(0xFFFFFF, 10)).IsRectEmpty());
}

TEST(MouseLight, ColoursOfZonesOutsideTheListAreIgnored)
{
    ControlHost parent;
    MouseLight zones(&parent, 556, CRect(0, 0, 100, 100), TRUE);
    EXPECT_EQ(zones.AddItem(0, CRect()), 0);
    EXPECT_EQ(zones.AddItem(1, CRect()), 1);
    EXPECT_EQ(parent.repaints.size(), 2u);
    EXPECT_EQ(zones.GetLightColor(0), 0u);   // black when added
    zones.SetLightColor(-1, 0x123456);
    zones.SetLightColor(2, 0x123456);
    EXPECT_EQ(zones.GetLightColor(-1), 0u);
    EXPECT_EQ(zones.GetLightColor(2), 0u);
    zones.SetLightColor(1, 0x123456);
    EXPECT_EQ(zones.GetLightColor(1, 99), 0x123456u);
    // The caller asks for the repaint.
    EXPECT_EQ(parent.repaints.size(), 2u);
    EXPECT_EQ(zones.DeleteAllItems(), 1);
    EXPECT_EQ(zones.GetItemCount(), 0);
    EXPECT_EQ(zones.GetLightColor(1), 0u);
}

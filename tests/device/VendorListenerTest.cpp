// Finding and reading the vendor interface, and the listener's restart and
// stop, on the simulated HID bus.

#include <gtest/gtest.h>

#include "SimHidBus.h"
#include "VendorReportListener.h"

namespace {

SimInterface Interface(unsigned short usagePage, unsigned short usage, int number)
{
    SimInterface iface;
    iface.usagePage = usagePage;
    iface.usage = usage;
    iface.interfaceNumber = number;
    return iface;
}

SimDeviceDescription Describe(unsigned short vendorId, unsigned short productId, std::vector<SimInterface> interfaces)
{
    SimDeviceDescription description;
    description.vendorId = vendorId;
    description.productId = productId;
    description.interfaces = std::move(interfaces);
    return description;
}

class VendorListenerTest : public ::testing::Test
{
protected:
    SimHidDevice& AddUnit(unsigned short vendorId, unsigned short productId)
    {
        return SimHidBus::Instance().AddDevice(
            Describe(vendorId, productId, {Interface(1, 2, 0), Interface(0xFF0B, 0x0104, 1), Interface(0xFFFF, 1, 2)}));
    }

    SimScope m_scope;
};

TEST_F(VendorListenerTest, OpensTheVendorCollectionOfTheNamedDeviceOnly)
{
    SimHidDevice& other = AddUnit(0x1234, 0x5678);
    SimHidDevice& unit = AddUnit(0x1A2C, 0x7002);
    SimHidBus::Instance().AddDevice(Describe(0x1A2C, 0x7102, {Interface(0xFFFF, 2, 0), Interface(0xFF00, 1, 1)}));

    HidHandle* device = nullptr;
    ASSERT_TRUE(OpenVendorInterface(0x1A2C, 0x7002, &device));
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(SimHidBus::Instance().OpenHandleCount(), 1);

    // What arrives on the vendor collection of that unit is what the handle reads.
    other.SendInputReport({5, 0, 0x11, 0}, 0, 2);
    unit.SendInputReport({5, 0, 0x42, 0}, 0, 1);
    unit.SendInputReport({5, 0, 0x43, 0}, 0, 2);
    unsigned char report[kHidReportBufferSize] = {};
    EXPECT_GE(ReadVendorReport(device, report), 4);
    EXPECT_EQ(report[0], 5);
    EXPECT_EQ(report[2], 0x43);
    // Nothing more: the read gives up after its wait.
    EXPECT_EQ(ReadVendorReport(device, report), 0);
    CloseHidHandle(device);

    const struct {
        int vendorId, productId;
    } absent[] = {{0x1A2C, 0x7102}, {0x1A2C, 0x9999}, {0x7002, 0x1A2C}};
    for (const auto& ids : absent) {
        EXPECT_FALSE(OpenVendorInterface(ids.vendorId, ids.productId, &device)) << ids.productId;
        EXPECT_EQ(device, nullptr);
    }
    EXPECT_EQ(SimHidBus::Instance().OpenHandleCount(), 0);
}

TEST_F(VendorListenerTest, RestartRunsTheReaderOnlyWhileTheDeviceIsThere)
{
    VendorReportListener missing(nullptr, WM_APP, 0x1A2C, 0x7002, 0);
    VendorReportListener present(nullptr, WM_APP, 0x1234, 0x5678, 0);
    AddUnit(0x1234, 0x5678);
    const std::vector<VendorReportListener*> listeners = {&missing, &present};

    RestartVendorListeners(listeners);
    EXPECT_FALSE(missing.IsRunning());
    EXPECT_TRUE(present.IsRunning());
    EXPECT_EQ(SimHidBus::Instance().OpenHandleCount(), 1);

    // A restart closes the old handle before it opens the next.
    RestartVendorListeners(listeners);
    EXPECT_TRUE(present.IsRunning());
    EXPECT_EQ(SimHidBus::Instance().OpenHandleCount(), 1);

    StopVendorListeners(listeners);
    EXPECT_FALSE(present.IsRunning());
    EXPECT_EQ(SimHidBus::Instance().OpenHandleCount(), 0);

    // The program's own list is empty: both walks do nothing.
    RestartVendorListeners({});
    StopVendorListeners({});
}

}  // namespace

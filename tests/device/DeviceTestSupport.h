#pragma once
// Helpers of the device tests that run on the simulated bus.

#include "HidDeviceManager.h"
#include "SimClock.h"
#include "SimHidBus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The usual test mouse and the manager that wants it.
inline constexpr unsigned short kTestVendor = 0x1A2C;
inline constexpr unsigned short kTestProduct = 0x7002;

inline HidDeviceMatch MatchFor(unsigned short vendorId, unsigned short productId)
{
    HidDeviceMatch match;
    match.vendorId = vendorId;
    match.productId = productId;
    match.pathPattern.Format(L"VID_%04X&PID_%04X", vendorId, productId);
    return match;
}

// True when every byte of the report from `from` on is 0.
inline bool ZeroFrom(const SimReport& report, size_t from)
{
    for (size_t i = from; i < report.bytes.size(); ++i) {
        if (report.bytes[i] != 0)
            return false;
    }
    return true;
}

// A simulated unit of one kind, a manager that has scanned it and is ready,
// and a clock at 0 with no waits recorded.
class SimUnitTest : public ::testing::Test {
protected:
    explicit SimUnitTest(SimDeviceKind kind) : m_kind(kind) {}

    void SetUp() override
    {
        unit = &SimHidBus::Instance().AddDevice(MakeSimDeviceDescription(kTestVendor, kTestProduct, m_kind));
        manager.AddWantedDevice(MatchFor(kTestVendor, kTestProduct));
        manager.Scan();
        manager.SetReady(true);
        ASSERT_EQ(manager.GetEntryCount(), 1);
        SimClockReset();
    }

    SimScope scope;  // first made, last gone: the manager closes its handles before
    HidDeviceManager manager;
    SimHidDevice* unit = nullptr;

private:
    SimDeviceKind m_kind;
};

class SimMouseTest : public SimUnitTest {
protected:
    SimMouseTest() : SimUnitTest(SimDeviceKind::Mouse) {}
    SimHidDevice*& mouse = unit;
};

// The chunked feature data (the key and macro table blocks) goes to keyboards.
class SimKeyboardTest : public SimUnitTest {
protected:
    SimKeyboardTest() : SimUnitTest(SimDeviceKind::Keyboard) {}
    SimHidDevice*& keyboard = unit;
};

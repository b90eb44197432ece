// Splitting HID device paths into their numbers.

#include <gtest/gtest.h>

#include "VendorReportListener.h"

namespace {

// The optional groups have different defaults: without its group the revision or interface number
// reads as 0, the collection as -1. Digits are hexadecimal throughout, so mi_1f is interface 31
// and col1a is collection 26.
TEST(ParseHidDevicePath, ReadsEachGroupWholeAsHexadecimal)
{
    struct Case {
        const wchar_t* path;
        bool parsed;
        int vendorId, productId, revision, interfaceNumber, collection;
    } cases[] = {
        {L"\\\\?\\hid#vid_046d&pid_c52b&mi_01&col02#8&2a5c&0&0001#{4d1e55b2-f16f-11cf-88cb-001111000030}",
         true, 0x046D, 0xC52B, 0, 1, 2},
        {L"\\\\?\\hid#vid_1a2c&pid_7002&rev_0112&mi_1f&col1a#x", true, 0x1A2C, 0x7002, 0x0112, 0x1F, 0x1A},
        {L"\\\\?\\hid#vid_deed&pid_feed#7&1&0&0000#{4d1e55b2-f16f-11cf-88cb-001111000030}",
         true, 0xDEED, 0xFEED, 0, 0, -1},
        {L"\\\\?\\hid#vid_1234&pid_ABCD&col03#x", true, 0x1234, 0xABCD, 0, 0, 3},
        {L"\\\\?\\hid#vid_1234&pid_5678&mi_02#x", true, 0x1234, 0x5678, 0, 2, -1},
        {L"hid#vid_0001&pid_0002&rev_", true, 1, 2, 0, 0, -1},  // a cut-off revision is no revision
        {L"\\\\?\\HID#VID_046D&PID_C52B&MI_01#x", false, 0, 0, 0, 0, 0},  // upper case is not the system's form
        {L"\\\\?\\usb#vid_046d&pid_c52b#x", false, 0, 0, 0, 0, 0},
        {L"\\\\?\\hid#vid_46d&pid_c52b#x", false, 0, 0, 0, 0, 0},
        {L"", false, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // No case expects 77, so an output that the parser forgot to write shows, even where the
        // expected value is a default.
        int vendorId = 77, productId = 77, revision = 77, interfaceNumber = 77, collection = 77;
        EXPECT_EQ(ParseHidDevicePath(c.path, &vendorId, &productId, &revision, &interfaceNumber, &collection),
                  c.parsed);
        // After a refused path only the return value counts. The zeros in those rows are fillers,
        // not a promise about the outputs.
        if (!c.parsed)
            continue;
        EXPECT_EQ(vendorId, c.vendorId);
        EXPECT_EQ(productId, c.productId);
        EXPECT_EQ(revision, c.revision);
        EXPECT_EQ(interfaceNumber, c.interfaceNumber);
        EXPECT_EQ(collection, c.collection);
    }
}

TEST(ParseHidDevicePath, WritesOnlyTheOutputsGiven)
{
    int vendorId = 0;
    // The path does hold a product and a collection, so the parser reaches those groups and has to
    // skip the write for their null outputs.
    EXPECT_TRUE(ParseHidDevicePath(L"hid#vid_deed&pid_feed&col01", &vendorId, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(vendorId, 0xDEED);
    // A null path is refused like a malformed one.
    EXPECT_FALSE(ParseHidDevicePath(nullptr, &vendorId, nullptr, nullptr, nullptr, nullptr));
}

}  // namespace

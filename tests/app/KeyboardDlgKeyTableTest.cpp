// Job 6 of the main window: the macro table and the key table of the current
// profile and Fn layer as the simulated keyboard receives them, frame by
// frame and byte for byte, with the waits on the virtual clock.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "AppTestSupport.h"
#include "KeyboardDlg.h"

namespace {

using Bytes = std::vector<unsigned char>;

// A 61-byte frame of the 0x07 feature family: its leading bytes, then zeros.
Bytes Frame61(Bytes lead)
{
    lead.resize(61, 0);
    return lead;
}

// A 64-byte table block as the device's 64-byte feature report carries it:
// report id 0, then the block's first 63 bytes.
Bytes BlockReport(const Bytes& block)
{
    Bytes report = {0};
    report.insert(report.end(), block.begin(), block.begin() + 63);
    return report;
}

// The 16 blocks of the macro table for these slots (slot i at staging byte
// 64 * i, the rest of the 768 staging bytes zero): entry k is 07 88 and
// staging bytes 6k to 6k + 5, eight entries a block.
std::vector<Bytes> MacroBlocks(const std::vector<Bytes>& slots)
{
    Bytes staging(768, 0);
    for (size_t i = 0; i < slots.size(); ++i)
        std::copy(slots[i].begin(), slots[i].end(), staging.begin() + 64 * i);
    std::vector<Bytes> blocks;
    for (int b = 0; b < 16; ++b) {
        Bytes block;
        for (int k = 8 * b; k < 8 * b + 8; ++k) {
            block.insert(block.end(), {0x07, 0x88});
            block.insert(block.end(), staging.begin() + 6 * k, staging.begin() + 6 * k + 6);
        }
        blocks.push_back(block);
    }
    return blocks;
}

// The key block: table bytes 0..11 the keys, 12..23 their values, the rest
// zero, as eight entries of 07 99 and six table bytes.
Bytes KeyBlock(const Bytes& keys, const Bytes& values)
{
    Bytes table(48, 0);
    std::copy(keys.begin(), keys.end(), table.begin());
    std::copy(values.begin(), values.end(), table.begin() + 12);
    Bytes block;
    for (int j = 0; j < 8; ++j) {
        block.insert(block.end(), {0x07, 0x99});
        block.insert(block.end(), table.begin() + 6 * j, table.begin() + 6 * j + 6);
    }
    return block;
}

// Everything job 6 must send, in order.
std::vector<Bytes> ExpectedUpload(const std::vector<Bytes>& slots, const Bytes& keys, const Bytes& values)
{
    std::vector<Bytes> out = {Frame61({0x07, 0x01, 0x23, 0x45, 0x67})};
    for (const Bytes& block : MacroBlocks(slots))
        out.push_back(BlockReport(block));
    out.push_back(Frame61({0x07, 0xAB, 0xCD, 0xEF, 0x00}));
    out.push_back(Frame61({0x07, 0x76, 0x54, 0x32, 0x10}));
    out.push_back(BlockReport(KeyBlock(keys, values)));
    out.push_back(Frame61({0x07, 0xFE, 0xDC, 0xBA, 0x00}));
    return out;
}

std::vector<Bytes> BytesOf(const std::vector<SimReport>& reports)
{
    std::vector<Bytes> out;
    for (const SimReport& r : reports)
        out.push_back(r.bytes);
    return out;
}

void ExpectReports(const std::vector<Bytes>& actual, const std::vector<Bytes>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(actual[i], expected[i]) << "report " << i;
}

class KeyboardDlgKeyTableTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(settings.IsOpen());
        ASSERT_EQ(keyboard.Index(), 0);
        dlg.m_deviceIndex = keyboard.Index();
    }

    TestKeyboard keyboard;
    TestSettings settings;
    KeyboardDlg dlg;
};

TEST_F(KeyboardDlgKeyTableTest, AProfileWithKeysMacrosAndShortcuts)
{
    const int macro = settings.AddMacro(300, {
        {2, 'K', 0},
        {2, VK_RETURN, 30},
        {1, 'K', 7},           // neither key down nor key up: not encoded
        {3, VK_RETURN, 200},   // a delay above 127 sets bit 7 by itself
        {3, 'K', 0},
    });
    dlg.m_profileId = 2;
    settings.Assign(0x2A, 7, 5, 2);       // Backspace: shortcut Ctrl+Z, before the macros in row order
    settings.Assign(0x05, 2, 0x06, 2);    // B sends C
    settings.Assign(0x04, 3, macro, 2);   // A plays the macro
    settings.Assign(0x0D, 5, 1, 2);       // J: a mouse button is a key table entry too
    settings.Assign(0x3A, 3, 999, 2);     // F1: a macro that does not exist
    settings.Assign(0xE0, 12, 500, 2);    // left Ctrl: the low byte of the value
    settings.Assign(0x06, 2, 0x07, 1);    // another profile
    settings.Assign(0x07, 3, macro, 2, 1);  // another Fn layer

    dlg.RunJob(kJobSendKeyTable);

    const std::vector<Bytes> slots = {
        {0, 0, 0x04, 0xFF, 0x0E, 0x00, 0x28, 30, 0x28, 0xC8, 0x0E, 0x80},  // play count 300 sent as 255
        {0, 0, 0x3A, 0x01},                                                  // count 1, no steps
        {0, 0, 0x2A, 0x01, 0xE0, 0x00, 0x0A, 0x1D, 0x00, 0x0A, 0x1D, 0x80, 0x0A, 0xE0, 0x80, 0x0A},
    };
    ExpectReports(BytesOf(keyboard.Reports()), ExpectedUpload(slots, {0x05, 0x0D, 0xE0}, {0x06, 0x01, 0xF4}));

    // 8 ms after each block, 50 ms between the two tables.
    std::vector<unsigned int> waits(16, 8);
    waits.insert(waits.end(), {50, 8});
    EXPECT_EQ(SimClockWaits(), waits);
    const auto reports = keyboard.Reports();
    ASSERT_EQ(reports.size(), 21u);
    EXPECT_EQ(reports[18].time - reports[17].time, 50u);
}

TEST_F(KeyboardDlgKeyTableTest, NoKeyRowsSendEmptyTables)
{
    dlg.SendKeyTable();
    ExpectReports(BytesOf(keyboard.Reports()), ExpectedUpload({}, {}, {}));
}

// Tables filled to their capacity, then the same with one more step in the
// first macro, a thirteenth macro slot (and a shortcut after it) and a
// thirteenth key: what does not fit is left out and nothing else changes.
TEST_F(KeyboardDlgKeyTableTest, TablesAtTheirCapacityAndOnePast)
{
    std::vector<Bytes> uploads;
    for (int past = 0; past < 2; ++past) {
        SCOPED_TRACE(past ? "one past" : "at capacity");
        GetDeviceDataDB()->DeleteAllRows();  // the macros stay, but no row names them
        TestSettings& db = settings;
        std::vector<TestSettings::Step> steps;
        for (int i = 0; i < 30 + past; ++i)
            steps.push_back({i % 2 ? 3 : 2, 'A' + i / 2, i % 2 ? 0 : 1});
        db.Assign(0x04, 3, db.AddMacro(1, steps));
        for (int m = 1; m < 12; ++m)
            db.Assign(0x04 + m, 3, db.AddMacro(m + 1, {{2, '0', 0}}));
        for (int k = 0; k < 12; ++k)
            db.Assign(0x1E + k, 2, 0x3A + k);
        if (past) {
            db.Assign(0x40, 3, db.AddMacro(1, {{2, 'Z', 0}}));
            db.Assign(0x41, 7, 1);
            db.Assign(0x42, 2, 0x43);
        }
        const size_t before = keyboard.Reports().size();
        dlg.SendKeyTable();
        const auto all = BytesOf(keyboard.Reports());
        uploads.emplace_back();
        for (size_t i = before; i < all.size(); ++i)
            uploads.back().insert(uploads.back().end(), all[i].begin(), all[i].end());

        if (!past) {
            std::vector<Bytes> slots;
            Bytes first = {0, 0, 0x04, 1};
            for (int i = 0; i < 30; ++i)
                first.insert(first.end(), {static_cast<unsigned char>(0x04 + i / 2),
                                           static_cast<unsigned char>(i % 2 ? 0x80 : 0x01)});
            slots.push_back(first);
            for (int m = 1; m < 12; ++m)
                slots.push_back({0, 0, static_cast<unsigned char>(0x04 + m), static_cast<unsigned char>(m + 1),
                                 0x27, 0x00});
            Bytes keys, values;
            for (int k = 0; k < 12; ++k) {
                keys.push_back(static_cast<unsigned char>(0x1E + k));
                values.push_back(static_cast<unsigned char>(0x3A + k));
            }
            ExpectReports(std::vector<Bytes>(all.begin() + static_cast<long>(before), all.end()),
                          ExpectedUpload(slots, keys, values));
        }
    }
    EXPECT_EQ(uploads[1], uploads[0]);
}

// With two keyboards attached, job 6 sends to the window's current device,
// whatever its place in the device manager's list.
TEST_F(KeyboardDlgKeyTableTest, TheTablesGoToTheCurrentDeviceOnly)
{
    constexpr unsigned short kOtherProduct = 0x7103;
    SimHidDevice& other = SimHidBus::Instance().AddDevice(
        MakeSimDeviceDescription(TestKeyboard::kVendor, kOtherProduct, SimDeviceKind::Keyboard));
    HidDeviceManager* manager = GetHidDeviceManager();
    if (!manager->IsWanted(TestKeyboard::kVendor, kOtherProduct)) {
        HidDeviceMatch match;
        match.vendorId = TestKeyboard::kVendor;
        match.productId = kOtherProduct;
        match.pathPattern = L"VID_1A2C&PID_7103";
        manager->AddWantedDevice(match);
    }
    manager->CloseAll();
    manager->Scan();
    manager->SetReady(true);
    ASSERT_EQ(manager->FindDevice(TestKeyboard::kVendor, TestKeyboard::kProduct), 0);
    const int otherIndex = manager->FindDevice(TestKeyboard::kVendor, kOtherProduct);
    ASSERT_EQ(otherIndex, 1);
    settings.Assign(0x05, 2, 0x06);

    dlg.m_deviceIndex = otherIndex;
    dlg.SendKeyTable();

    EXPECT_TRUE(keyboard.Reports().empty());
    ExpectReports(BytesOf(other.Traffic(SimReportKind::Feature)), ExpectedUpload({}, {0x05}, {0x06}));
}

}  // namespace

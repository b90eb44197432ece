// The key table and the macro table of a profile as the simulated keyboard
// receives them: frames in order, every block byte for byte, and the waits
// on the virtual clock.
#include "KeyTableUpload.h"

#include "HidDeviceManager.h"
#include "KeyTableEncoder.h"
#include "KeyTableTestDatabase.h"
#include "SimClock.h"
#include "SimHidBus.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr unsigned short kVendor = 0x1A2C;
constexpr unsigned short kProduct = 0x7102;

using Bytes = std::vector<unsigned char>;

// A 61-byte feature-data frame: the leading bytes, then zeros.
Bytes Frame61(Bytes lead)
{
    lead.resize(61, 0);
    return lead;
}

// A table block as it goes out: report id 0 and the block's first 63 bytes.
Bytes BlockReport(const unsigned char* block)
{
    Bytes r = {0};
    r.insert(r.end(), block, block + 63);
    return r;
}

struct Keyboard {
    SimScope scope;
    SimHidDevice& device;
    HidDeviceManager manager;

    Keyboard()
        : device(SimHidBus::Instance().AddDevice(MakeSimDeviceDescription(kVendor, kProduct, SimDeviceKind::Keyboard)))
    {
        manager.AddWantedDevice({kVendor, kProduct, L"", L"VID_1A2C&PID_7102"});
        manager.Scan();
        manager.SetReady(true);
    }

    std::vector<Bytes> Reports() const
    {
        std::vector<Bytes> out;
        for (const SimReport& r : device.Traffic(SimReportKind::Feature))
            out.push_back(r.bytes);
        return out;
    }
};

// The whole upload that must arrive for these blocks.
std::vector<Bytes> ExpectedUpload(const MacroTableBlocks& macro, const Bytes& keyBlock)
{
    std::vector<Bytes> out = {Frame61({0x07, 0x01, 0x23, 0x45, 0x67})};
    for (int b = 0; b < 16; ++b)
        out.push_back(BlockReport(macro.data() + 64 * b));
    out.push_back(Frame61({0x07, 0xAB, 0xCD, 0xEF, 0x00}));
    out.push_back(Frame61({0x07, 0x76, 0x54, 0x32, 0x10}));
    out.push_back(BlockReport(keyBlock.data()));
    out.push_back(Frame61({0x07, 0xFE, 0xDC, 0xBA, 0x00}));
    return out;
}

TEST(KeyTableUpload, AProfileWithKeysMacrosAndShortcuts)
{
    Keyboard kb;
    ASSERT_EQ(kb.manager.GetEntryCount(), 1);
    KeyTableTestDatabase db;
    ASSERT_TRUE(db.IsOpen());
    const int macro = db.AddMacro(3, {{2, VK_LCONTROL, 0}, {2, 'C', 20}, {3, 'C', 0}, {3, VK_LCONTROL, 0}});
    db.Assign(0x05, 1, 0x06);     // B sends C
    db.Assign(0x2A, 7, 5);        // Backspace: Ctrl+Z
    db.Assign(0x0B, 2, 0x0C);     // any type but 0, 3 and 7 is a plain key
    db.Assign(0x0D, 0, 0x05);     // no assignment: in neither table
    db.Assign(0x04, 3, macro);    // A plays the macro
    db.Assign(0xE0, 1, 0xE4);     // left Ctrl sends right Ctrl

    UploadKeyTable(kb.manager, 0, db.Rows());

    const MacroTableBlocks macroBlocks = ExpectedMacroBlocks({
        {0, 0, 0x04, 3, 0xE0, 0x00, 0x06, 20, 0x06, 0x80, 0xE0, 0x80},
        {0, 0, 0x2A, 1, 0xE0, 0x00, 0x0A, 0x1D, 0x00, 0x0A, 0x1D, 0x80, 0x0A, 0xE0, 0x80, 0x0A},
    });
    const Bytes keyBlock = {
        0x07, 0x99, 0x05, 0x0B, 0xE0, 0x00, 0x00, 0x00,  // key codes
        0x07, 0x99, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x07, 0x99, 0x06, 0x0C, 0xE4, 0x00, 0x00, 0x00,  // their values
        0x07, 0x99, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x07, 0x99, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x07, 0x99, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x07, 0x99, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x07, 0x99, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    };
    const auto expected = ExpectedUpload(macroBlocks, keyBlock);
    const auto reports = kb.Reports();
    ASSERT_EQ(reports.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(reports[i], expected[i]) << "report " << i;

    // 8 ms after each block, 50 ms between the tables.
    std::vector<unsigned int> waits(16, 8);
    waits.push_back(50);
    waits.push_back(8);
    EXPECT_EQ(SimClockWaits(), waits);
    const auto traffic = kb.device.Traffic(SimReportKind::Feature);
    EXPECT_EQ(traffic[18].time - traffic[17].time, 50u);

    const SimDeviceState state = kb.device.State();
    EXPECT_TRUE(state.macroTableComplete);
    EXPECT_TRUE(state.keyTableComplete);
    EXPECT_EQ(state.macroTableBlocks.size(), 16u);
    EXPECT_EQ(state.keyTableBlocks.size(), 1u);
}

TEST(KeyTableUpload, NoKeyRows)
{
    Keyboard kb;
    KeyTableTestDatabase db;
    UploadKeyTable(kb.manager, 0, db.Rows());
    Bytes emptyKeyBlock;
    for (int j = 0; j < 8; ++j)
        emptyKeyBlock.insert(emptyKeyBlock.end(), {0x07, 0x99, 0, 0, 0, 0, 0, 0});
    const auto expected = ExpectedUpload(ExpectedMacroBlocks({}), emptyKeyBlock);
    EXPECT_EQ(kb.Reports(), expected);
}

// Tables at their capacity, and the same with one more row of each kind: the
// rows that do not fit are left out and nothing else changes.
TEST(KeyTableUpload, TablesAtAndPastTheirCapacity)
{
    std::vector<Bytes> uploads[2];
    for (int past = 0; past < 2; ++past) {
        SCOPED_TRACE(past);
        Keyboard kb;
        KeyTableTestDatabase db;
        // The first macro fills its slot with 30 steps, one more left out.
        std::vector<TestStep> full;
        for (int i = 0; i < 31; ++i)
            full.push_back({i % 2 ? 3 : 2, 'A' + i / 2, i % 2 ? 0 : 1});
        db.Assign(0x04, 3, db.AddMacro(1, full));
        for (int m = 1; m < 12; ++m)
            db.Assign(0x04 + m, 3, db.AddMacro(m + 1, {{2, '0', 0}}));
        for (int k = 0; k < 12; ++k)
            db.Assign(0x1E + k, 1, 0x3A + k);
        if (past) {
            db.Assign(0x40, 3, db.AddMacro(1, {{2, 'Z', 0}}));  // a thirteenth slot
            db.Assign(0x41, 7, 1);                              // and a shortcut after it
            db.Assign(0x42, 1, 0x43);                           // a thirteenth key
        }
        UploadKeyTable(kb.manager, 0, db.Rows());
        uploads[past] = kb.Reports();

        if (!past) {
            std::vector<std::vector<unsigned char>> slots;
            Bytes first = {0, 0, 0x04, 1};
            for (int i = 0; i < 30; ++i) {
                first.push_back(static_cast<unsigned char>(0x04 + i / 2));
                first.push_back(i % 2 ? 0x80 : 0x01);
            }
            slots.push_back(first);
            for (int m = 1; m < 12; ++m)
                slots.push_back({0, 0, static_cast<unsigned char>(0x04 + m), static_cast<unsigned char>(m + 1), 0x27, 0x00});
            Bytes keyBlock;
            for (int j = 0; j < 8; ++j) {
                keyBlock.insert(keyBlock.end(), {0x07, 0x99});
                for (int b = 0; b < 6; ++b) {
                    const int at = 6 * j + b;  // table byte
                    keyBlock.push_back(at < 12 ? 0x1E + at : at < 24 ? 0x3A + at - 12 : 0);
                }
            }
            const auto expected = ExpectedUpload(ExpectedMacroBlocks(slots), keyBlock);
            ASSERT_EQ(uploads[0].size(), expected.size());
            for (size_t i = 0; i < expected.size(); ++i)
                EXPECT_EQ(uploads[0][i], expected[i]) << "report " << i;
        }
    }
    EXPECT_EQ(uploads[1], uploads[0]);
}

TEST(KeyTableUpload, ADeviceThatIsNotThereReceivesNothing)
{
    Keyboard kb;
    KeyTableTestDatabase db;
    db.Assign(0x05, 1, 0x06);
    UploadKeyTable(kb.manager, 3, db.Rows());  // no device at index 3
    EXPECT_TRUE(kb.Reports().empty());
    HidDeviceManager notReady;
    UploadKeyTable(notReady, 0, db.Rows());
    EXPECT_TRUE(kb.Reports().empty());
}

}  // namespace

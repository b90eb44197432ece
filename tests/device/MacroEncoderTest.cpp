// The encoders of macro slots: delay bytes, shortcut events, macro steps and
// the layout of the whole macro table, checked byte for byte against slots
// written out by hand.
#include "MacroEncoder.h"

#include "KeyTableTestDatabase.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

constexpr unsigned char kUntouched = 0xEE;

// A slot followed by the first bytes of its neighbour, all set to kUntouched,
// so that a write past the slot shows.
struct GuardedSlot {
    std::array<unsigned char, 2 * kMacroSlotBytes> bytes;
    GuardedSlot() { bytes.fill(kUntouched); }
    MacroSlot Slot() { return MacroSlot(bytes.data(), kMacroSlotBytes); }
};

std::vector<unsigned char> Untouched(size_t n)
{
    return std::vector<unsigned char>(n, kUntouched);
}

std::vector<unsigned char> Bytes(const GuardedSlot& s, size_t from, size_t to)
{
    return std::vector<unsigned char>(s.bytes.begin() + from, s.bytes.begin() + to);
}

// The steps as the encoder takes them.
std::vector<MacroRecordRow*> Pointers(std::vector<MacroRecordRow>& rows)
{
    std::vector<MacroRecordRow*> steps;
    for (auto& r : rows)
        steps.push_back(&r);
    return steps;
}

TEST(MacroEncoder, DelayByte)
{
    const struct {
        int release;
        int delay;
        unsigned char byte;
    } cases[] = {
        {0, 0, 0x00}, {1, 0, 0x80},                // no delay: the release flag in bit 7
        {0, 1, 0x01}, {1, 1, 0x01},                // a delay drops the flag
        {1, 127, 0x7F}, {0, 128, 0x80}, {0, 255, 0xFF},
        {1, 256, 0x00}, {0, 300, 0x2C},            // only the low eight bits go out
    };
    for (const auto& c : cases)
        EXPECT_EQ(MakeDelayByte(c.release, c.delay), c.byte) << c.release << " " << c.delay;
}

TEST(MacroEncoder, EveryShortcutWritesItsEventsFromByteFour)
{
    // modifier, key; ids 13 and 14 open the window menu with Alt and Space first.
    const struct {
        int id;
        std::vector<unsigned char> events;
    } cases[] = {
        {1, {0xE0, 0x00, 0x0A, 0x04, 0x00, 0x0A, 0x04, 0x80, 0x0A, 0xE0, 0x80, 0x0A}},
        {2, {0xE0, 0x00, 0x0A, 0x06, 0x00, 0x0A, 0x06, 0x80, 0x0A, 0xE0, 0x80, 0x0A}},
        {3, {0xE0, 0x00, 0x0A, 0x1B, 0x00, 0x0A, 0x1B, 0x80, 0x0A, 0xE0, 0x80, 0x0A}},
        {4, {0xE0, 0x00, 0x0A, 0x19, 0x00, 0x0A, 0x19, 0x80, 0x0A, 0xE0, 0x80, 0x0A}},
        {5, {0xE0, 0x00, 0x0A, 0x1D, 0x00, 0x0A, 0x1D, 0x80, 0x0A, 0xE0, 0x80, 0x0A}},
        {6, {0xE0, 0x00, 0x0A, 0x16, 0x00, 0x0A, 0x16, 0x80, 0x0A, 0xE0, 0x80, 0x0A}},
        {7, {0xE3, 0x00, 0x0A, 0x08, 0x00, 0x0A, 0x08, 0x80, 0x0A, 0xE3, 0x80, 0x0A}},
        {8, {0xE3, 0x00, 0x0A, 0x0F, 0x00, 0x0A, 0x0F, 0x80, 0x0A, 0xE3, 0x80, 0x0A}},
        {9, {0xE3, 0x00, 0x0A, 0x07, 0x00, 0x0A, 0x07, 0x80, 0x0A, 0xE3, 0x80, 0x0A}},
        {10, {0xE2, 0x00, 0x0A, 0x2B, 0x00, 0x0A, 0x2B, 0x80, 0x0A, 0xE2, 0x80, 0x0A}},
        {11, {0xE3, 0x00, 0x0A, 0x10, 0x00, 0x0A, 0x10, 0x80, 0x0A, 0xE3, 0x80, 0x0A}},
        {12, {0xE0, 0x00, 0x0A, 0x1A, 0x00, 0x0A, 0x1A, 0x80, 0x0A, 0xE0, 0x80, 0x0A}},
        {13, {0xE2, 0x00, 0x0A, 0x2C, 0x00, 0x0A, 0x1B, 0x00, 0x0A,
              0x1B, 0x80, 0x0A, 0x2C, 0x80, 0x0A, 0xE2, 0x80, 0x0A}},
        {14, {0xE2, 0x00, 0x0A, 0x2C, 0x00, 0x0A, 0x11, 0x00, 0x0A,
              0x11, 0x80, 0x0A, 0x2C, 0x80, 0x0A, 0xE2, 0x80, 0x0A}},
        {15, {0xE2, 0x00, 0x0A, 0x3D, 0x00, 0x0A, 0x3D, 0x80, 0x0A, 0xE2, 0x80, 0x0A}},
        // Ids outside 1..15 write nothing.
        {0, {}}, {16, {}}, {-1, {}}, {255, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        GuardedSlot s;
        EncodeShortcut(s.Slot(), c.id);
        EXPECT_EQ(Bytes(s, 0, 4), Untouched(4)) << "the header is the caller's";
        EXPECT_EQ(Bytes(s, 4, 4 + c.events.size()), c.events);
        const size_t end = 4 + c.events.size();
        EXPECT_EQ(Bytes(s, end, s.bytes.size()), Untouched(s.bytes.size() - end));
    }
}

TEST(MacroEncoder, StepsBecomeKeyCodeAndDelayPairs)
{
    std::vector<MacroRecordRow> rows = {
        {0, 1, 2, 0, 0, 'A', 0, L""},        // key down, no delay
        {0, 1, 1, 0, 1, 'B', 5, L""},        // other step kinds are not played
        {0, 1, 3, 0, 2, 'A', 0, L""},        // key up, no delay
        {0, 1, 2, 0, 3, VK_LSHIFT, 30, L""}, // key down with a delay
        {0, 1, 3, 0, 4, VK_F12, 200, L""},   // key up with a delay above 127
        {0, 1, 4, 0, 5, 'C', 0, L""},
        {0, 1, 2, 0, 6, 0x07, 0, L""},       // no key code for this virtual key
    };
    GuardedSlot s;
    EncodeMacroRecords(s.Slot(), Pointers(rows));
    EXPECT_EQ(Bytes(s, 0, 4), Untouched(4));
    EXPECT_EQ(Bytes(s, 4, 14), (std::vector<unsigned char>{0x04, 0x00, 0x04, 0x80, 0xE1, 30, 0x45, 200, 0x00, 0x00}));
    EXPECT_EQ(Bytes(s, 14, s.bytes.size()), Untouched(s.bytes.size() - 14));
}

TEST(MacroEncoder, AMacroFillsItsSlotAndNoMore)
{
    // 31 playable steps: the 31st does not fit and must not reach the neighbour.
    std::vector<MacroRecordRow> rows;
    for (int i = 0; i < 31; ++i) {
        MacroRecordRow r;
        r.type = i % 2 ? 3 : 2;
        r.record_index = i;
        r.value = 'A' + i % 26;
        r.delay_time = i + 1;
        rows.push_back(r);
    }
    GuardedSlot s;
    EncodeMacroRecords(s.Slot(), Pointers(rows));
    for (int i = 0; i < kMacroSlotSteps; ++i) {
        EXPECT_EQ(s.bytes[4 + 2 * i], 0x04 + i % 26) << "step " << i;
        EXPECT_EQ(s.bytes[5 + 2 * i], i + 1) << "step " << i;
    }
    EXPECT_EQ(Bytes(s, kMacroSlotBytes, s.bytes.size()), Untouched(kMacroSlotBytes));
}

TEST(MacroEncoder, MacroTableFromTheDatabase)
{
    KeyTableTestDatabase db;
    ASSERT_TRUE(db.IsOpen());
    const int once = db.AddMacro(0, {{2, 'Q', 0}, {3, 'Q', 0}});     // play count 0 goes out as 1
    const int often = db.AddMacro(300, {{2, VK_SPACE, 12}});           // 300 as 255
    const int twice = db.AddMacro(2, {});                              // no steps
    db.Assign(0x2A, 7, 2);         // a shortcut first: its slot still comes after the macros
    db.Assign(0x04, 3, once);
    db.Assign(0x05, 1, 0x06);      // a plain key is not in the macro table
    db.Assign(0x06, 3, often);
    db.Assign(0x07, 3, 9999);      // a macro that does not exist: once, no steps
    db.Assign(0x08, 7, 13);
    db.Assign(0x09, 3, twice);
    db.Assign(0x0A, 7, 99);        // an unknown shortcut: only the header

    const MacroTableBlocks expected = ExpectedMacroBlocks({
        {0, 0, 0x04, 1, 0x14, 0x00, 0x14, 0x80},
        {0, 0, 0x06, 255, 0x2C, 12},
        {0, 0, 0x07, 1},
        {0, 0, 0x09, 2},
        {0, 0, 0x2A, 1, 0xE0, 0x00, 0x0A, 0x06, 0x00, 0x0A, 0x06, 0x80, 0x0A, 0xE0, 0x80, 0x0A},
        {0, 0, 0x08, 1, 0xE2, 0x00, 0x0A, 0x2C, 0x00, 0x0A, 0x1B, 0x00, 0x0A,
         0x1B, 0x80, 0x0A, 0x2C, 0x80, 0x0A, 0xE2, 0x80, 0x0A},
        {0, 0, 0x0A, 1},
    });
    EXPECT_EQ(BuildMacroTableBlocks(db.Rows()), expected);
}

TEST(MacroEncoder, NoKeyRowsGiveAnEmptyTable)
{
    const MacroTableBlocks blocks = BuildMacroTableBlocks({});
    for (int k = 0; k < 128; ++k) {
        const std::vector<unsigned char> entry(blocks.begin() + 8 * k, blocks.begin() + 8 * k + 8);
        EXPECT_EQ(entry, (std::vector<unsigned char>{0x07, 0x88, 0, 0, 0, 0, 0, 0})) << "entry " << k;
    }
}

}  // namespace

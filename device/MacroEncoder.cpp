/*
 * Builds the macro table of a keyboard from its key rows. Each macro or shortcut row gets a
 * fixed-size slot in a staging buffer, with a four-byte header and then its key events; the buffer
 * is then cut into groups of six bytes behind a two-byte mark. Play counts and recorded steps come
 * from the database, shortcuts from a constant table. Staging starts zeroed, so unused slots and
 * slot ends stay zero.
 */
#include "MacroEncoder.h"

#include "DeviceDataDB.h"
#include "KeyCodes.h"

#include <algorithm>

namespace {

constexpr int kEventsOffset = 4;
constexpr unsigned char kShortcutDelay = 0x0A;
constexpr unsigned char kPress = 0x00;
constexpr unsigned char kRelease = 0x80;

// Key codes of the shortcut keys.
constexpr unsigned char kLeftCtrl = 0xE0;
constexpr unsigned char kLeftAlt = 0xE2;
constexpr unsigned char kLeftGui = 0xE3;
constexpr unsigned char kSpace = 0x2C;

struct Shortcut {
    unsigned char modifier;
    unsigned char key;
};

// Shortcut ids 1..15. Ids 13 and 14 open the window menu (Alt, Space) and pick
// its entry with the letter.
constexpr Shortcut kShortcuts[15] = {
    {kLeftCtrl, 0x04},  // 1  Ctrl+A
    {kLeftCtrl, 0x06},  // 2  Ctrl+C
    {kLeftCtrl, 0x1B},  // 3  Ctrl+X
    {kLeftCtrl, 0x19},  // 4  Ctrl+V
    {kLeftCtrl, 0x1D},  // 5  Ctrl+Z
    {kLeftCtrl, 0x16},  // 6  Ctrl+S
    {kLeftGui, 0x08},   // 7  Win+E
    {kLeftGui, 0x0F},   // 8  Win+L
    {kLeftGui, 0x07},   // 9  Win+D
    {kLeftAlt, 0x2B},   // 10 Alt+Tab
    {kLeftGui, 0x10},   // 11 Win+M
    {kLeftCtrl, 0x1A},  // 12 Ctrl+W
    {kLeftAlt, 0x1B},   // 13 Alt, Space, X
    {kLeftAlt, 0x11},   // 14 Alt, Space, N
    {kLeftAlt, 0x3D},   // 15 Alt+F4
};

// A failed lookup counts as one play; a stored count below 1 becomes 1 as well, and one above
// kMacroMaxPlayCount is cut to it.
int PlayCount(int macroId)
{
    int playTimes = 1;
    if (!GetDeviceDataDB()->GetMacroPlayTimes(macroId, playTimes))
        playTimes = 1;
    return std::clamp(playTimes, 1, kMacroMaxPlayCount);
}

void WriteHeader(MacroSlot slot, int keyCode, int playCount)
{
    slot[0] = 0;
    slot[1] = 0;
    slot[2] = static_cast<unsigned char>(keyCode & 0xFF);
    slot[3] = static_cast<unsigned char>(playCount);
}

}  // namespace

unsigned char MakeDelayByte(int release, int delay)
{
    if (delay == 0)
        return release ? 0x80 : 0x00;
    return static_cast<unsigned char>(delay & 0xFF);
}

void EncodeMacroRecords(MacroSlot slot, const std::vector<MacroRecordRow*>& steps)
{
    int written = 0;
    for (const MacroRecordRow* step : steps) {
        if (!step || (step->type != kMacroStepKeyDown && step->type != kMacroStepKeyUp))
            continue;
        if (written == kMacroSlotSteps)
            break;  // the slot is full: later steps would run into the next slot
        const unsigned int vk = static_cast<unsigned int>(step->value);
        // The third written step goes to bytes 8 and 9 (4 + 2 * 2). Skipped steps take no room,
        // but a key without a mapping still takes a pair, with key code 0.
        const size_t at = kEventsOffset + 2 * static_cast<size_t>(written);
        slot[at] = static_cast<unsigned char>(VirtualKeyToUsage(vk));
        slot[at + 1] = MakeDelayByte(step->type == kMacroStepKeyUp ? 1 : 0, step->delay_time);
        ++written;
    }
}

void EncodeMacroSteps(MacroSlot slot, int macroId)
{
    std::vector<MacroRecordRow*> steps;
    GetDeviceDataDB()->GetMacroRecords(macroId, steps);
    EncodeMacroRecords(slot, steps);
    // The fetched rows belong to this function, which frees them once they are encoded.
    for (MacroRecordRow* step : steps)
        delete step;
}

void EncodeShortcut(MacroSlot slot, int shortcutId)
{
    // The header is written before this call, so an unknown id leaves a slot with a header and no
    // events.
    if (shortcutId < 1 || shortcutId > 15)
        return;
    const Shortcut& s = kShortcuts[shortcutId - 1];
    struct Event {
        unsigned char key;
        unsigned char action;
    };
    // Keys are released in the reverse order of their presses. Id 2 gives E0 00 0A, 06 00 0A, 06
    // 80 0A, E0 80 0A: twelve bytes from offset 4.
    std::vector<Event> events;
    if (shortcutId == 13 || shortcutId == 14) {
        events = {{s.modifier, kPress}, {kSpace, kPress}, {s.key, kPress},
                  {s.key, kRelease}, {kSpace, kRelease}, {s.modifier, kRelease}};
    } else {
        events = {{s.modifier, kPress}, {s.key, kPress}, {s.key, kRelease}, {s.modifier, kRelease}};
    }
    size_t at = kEventsOffset;
    for (const Event& e : events) {
        slot[at++] = e.key;
        slot[at++] = e.action;
        slot[at++] = kShortcutDelay;
    }
}

MacroTableBlocks BuildMacroTableBlocks(const std::vector<KeyMacroRow*>& keyRows)
{
    std::array<unsigned char, kMacroStagingBytes> staging = {};
    int used = 0;
    // Hands out the next slot as a view into staging and counts it. It does no range check, so the
    // loop must test the count first.
    auto nextSlot = [&]() { return MacroSlot(staging.data() + kMacroSlotBytes * used++, kMacroSlotBytes); };

    // Macros take their slots before shortcuts, whatever the row order.
    for (const int type : {kKeyAssignMacro, kKeyAssignShortcut}) {
        for (const KeyMacroRow* row : keyRows) {
            // A full table ends this pass, and the shortcut pass too when macros alone have filled
            // it.
            if (used == kMacroTableSlots)
                break;
            if (!row || row->macro_type != type)
                continue;
            MacroSlot slot = nextSlot();
            if (type == kKeyAssignMacro) {
                WriteHeader(slot, row->key_code, PlayCount(row->macro_value));
                EncodeMacroSteps(slot, row->macro_value);
            } else {
                WriteHeader(slot, row->key_code, 1);
                EncodeShortcut(slot, row->macro_value);
            }
        }
    }

    MacroTableBlocks blocks = {};
    // Group 8 takes staging bytes 48 to 53 and lands at byte 64, the start of the second 64-byte
    // block.
    for (int k = 0; k < kMacroStagingBytes / 6; ++k) {
        unsigned char* entry = blocks.data() + 8 * k;
        entry[0] = 0x07;
        entry[1] = 0x88;
        std::copy_n(staging.data() + 6 * k, 6, entry + 2);
    }
    return blocks;
}

/*
 * Fills the step area of a mouse macro block, either from a macro's records or from a fixed table
 * of shortcuts. Both ways end in PutStep, which packs one step into three bytes. Bytes 0 to 3 are
 * left to the caller, who gets the number of steps as the result and needs it for the count byte.
 */
#include "MouseMacroBlock.h"

#include <algorithm>

#include "DeviceDataDB.h"
#include "KeyCodes.h"

namespace {

constexpr int kStepKeyDown = 2;
constexpr int kStepKeyUp = 3;
constexpr int kMinDelay = 1;
constexpr int kMaxDelay = 0x7FFF;
constexpr unsigned char kRelease = 0x80;
constexpr int kShortcutDelay = 10;

// Keyboard usage ids of the shortcuts' keys.
constexpr unsigned char kCtrl = 224;
constexpr unsigned char kAlt = 226;
constexpr unsigned char kWindows = 227;
constexpr unsigned char kSpace = 44;

// A shortcut: a modifier and one key, or Alt, Space and a letter (middle 0
// for the two-key ones).
struct Shortcut
{
    unsigned char modifier;
    unsigned char middle;
    unsigned char key;
};

// Entry n - 1 belongs to shortcut n, so the order of the entries is part of the numbering.
constexpr Shortcut kShortcuts[kLastShortcut] = {
    {kCtrl, 0, 4},         {kCtrl, 0, 6},         {kCtrl, 0, 27},    {kCtrl, 0, 25},  {kCtrl, 0, 29},
    {kCtrl, 0, 22},        {kWindows, 0, 8},      {kWindows, 0, 15}, {kWindows, 0, 7}, {kAlt, 0, 43},
    {kWindows, 0, 16},     {kCtrl, 0, 26},        {kAlt, kSpace, 27}, {kAlt, kSpace, 17}, {kAlt, 0, 61},
};

void PutStep(MouseMacroBlock& block, int index, unsigned char usage, bool release, int delay)
{
    // Step 2 starts at byte 4 + 3 * 2 = 10. The index is not checked here; the callers keep it
    // below kMouseMacroMaxSteps.
    const size_t at = static_cast<size_t>(kMouseMacroFirstStep + kMouseMacroStepBytes * index);
    block[at] = usage;
    // A release with a delay of 1000 ms (0x3E8) gives the bytes 0x83 and 0xE8.
    block[at + 1] = static_cast<unsigned char>((release ? kRelease : 0) | ((delay >> 8) & 0x7F));
    block[at + 2] = static_cast<unsigned char>(delay & 0xFF);
}

} // namespace

int EncodeMouseMacroRecords(MouseMacroBlock& block, const std::vector<MacroRecordRow*>& records)
{
    int count = 0;
    for (const MacroRecordRow* record : records) {
        // Counts steps written, not records seen, so skipped records use up no room.
        if (count == kMouseMacroMaxSteps)
            break;
        if (record->type != kStepKeyDown && record->type != kStepKeyUp)
            continue;
        // The delay field has 15 bits; a larger value would lose its upper bits in PutStep.
        const int delay = std::clamp(record->delay_time, kMinDelay, kMaxDelay);
        PutStep(block, count, static_cast<unsigned char>(VirtualKeyToUsage(static_cast<UINT>(record->value))),
                record->type == kStepKeyUp, delay);
        ++count;
    }
    return count;
}

int EncodeMouseMacroSteps(MouseMacroBlock& block, int macroId)
{
    std::vector<MacroRecordRow*> records;
    GetDeviceDataDB()->GetMacroRecords(macroId, records);
    const int count = EncodeMouseMacroRecords(block, records);
    // The encoder reads through these pointers, so the rows are released after it has run.
    DeleteRows(records);
    return count;
}

int EncodeShortcutSteps(MouseMacroBlock& block, int shortcut)
{
    if (shortcut < kFirstShortcut || shortcut > kLastShortcut)
        return 0;
    const Shortcut& keys = kShortcuts[shortcut - 1];
    // Pressed from the modifier on, released in the reverse order.
    unsigned char sequence[3] = {keys.modifier, keys.middle, keys.key};
    std::vector<unsigned char> pressed;
    for (unsigned char usage : sequence) {
        if (usage)
            pressed.push_back(usage);
    }
    int step = 0;
    for (unsigned char usage : pressed)
        PutStep(block, step++, usage, false, kShortcutDelay);
    // Shortcut 13 gives six steps: Alt, Space and 27 down, then 27, Space and Alt up.
    for (auto it = pressed.rbegin(); it != pressed.rend(); ++it)
        PutStep(block, step++, *it, true, kShortcutDelay);
    return step;
}

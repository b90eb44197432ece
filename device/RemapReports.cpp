/*
 * Turns an intercepted key event and its assignment into input on the virtual HID device.
 * RunRemapAction chooses by assignment type, opens the device where it sends something itself, and
 * hands over to the Inject functions, which do not open it. A macro is not played here; its id
 * goes back to the caller.
 */
#include "RemapReports.h"

#include <array>

#include "DeviceClock.h"
#include "MacroEncoder.h"
#include "VHidev.h"

namespace {

const unsigned int kShortcutStepMs = 10;
const int kFirstConsumerCode = 232;

// Consumer usages of the program codes 232..249.
constexpr int kConsumerUsages[18] = {
    0x183, 0xEA, 0xE9, 0xE2, 0xB7, 0xB6, 0xCD, 0xB5, 0x18A,
    0x223, 0x192, 0x224, 0x225, 0x226, 0x227, 0x221, 0x22A, 0x194,
};

}  // namespace

// Codes 2 and 3 cross over: raw input numbers the middle button 2 and the right one 3, while the
// report has right at bit 1 and middle at bit 2.
int MouseButtonBit(int buttonCode)
{
    switch (buttonCode) {
    case 1: return 0;
    case 2: return 2;
    case 3: return 1;
    case 7: return 4;
    case 8: return 3;
    default: return -1;
    }
}

int ConsumerUsageOf(int code)
{
    if (code < kFirstConsumerCode || code >= kFirstConsumerCode + 18)
        return 0;
    // Code 234, for example, is index 2 and gives usage 0xE9.
    return kConsumerUsages[code - kFirstConsumerCode];
}

void InjectMouseButton(int buttonCode, bool pressed)
{
    const int bit = MouseButtonBit(buttonCode);
    if (bit >= 0)
        VHidev::Instance().SetInput(VHidev::kPageMouse, bit, pressed);
}

void InjectConsumerKey(int code, bool pressed)
{
    const int usage = ConsumerUsageOf(code);
    if (usage != 0)
        VHidev::ConsumerChannel().SendValue16(pressed ? static_cast<unsigned int>(usage) : 0);
}

void InjectShortcut(int shortcutId)
{
    // The device's macro table holds the same shortcuts as events of three
    // bytes (key code, 0x00 press or 0x80 release, delay) from byte 4 on.
    std::array<unsigned char, kMacroSlotBytes> slot = {};
    EncodeShortcut(MacroSlot(slot), shortcutId);
    // A key code of 0 ends the events, so a slot left empty by an unknown id sends nothing. The
    // last event that fits starts at byte 61.
    for (size_t at = 4; at + 2 < slot.size() && slot[at] != 0; at += 3) {
        if (at != 4)
            DeviceSleep(kShortcutStepMs);
        VHidev::Instance().SetInput(VHidev::kPageKeyboard, slot[at], (slot[at + 1] & 0x80) == 0);
    }
}

bool RunRemapAction(const KeyMacroRow& row, bool pressed, int* macroToPlay)
{
    VHidev& device = VHidev::Instance();
    switch (row.macro_type) {
    case kRemapActionKey:
        if (!device.Open())
            return false;
        // Codes from 232 up are consumer codes, not keyboard usages; those above 249 have no usage
        // and send nothing.
        if (row.macro_value < kFirstConsumerCode)
            device.SetInput(VHidev::kPageKeyboard, row.macro_value, pressed);
        else
            InjectConsumerKey(row.macro_value, pressed);
        return false;
    case kRemapActionMouseButton:
        if (device.Open())
            InjectMouseButton(row.macro_value, pressed);
        return false;
    case kRemapActionShortcut:
        if (pressed && device.Open()) {
            InjectShortcut(row.macro_value);
            // This clears every input of the device, including keys held by other assignments.
            VHidev::ReleaseAllKeys();
        }
        return false;
    case kRemapActionMacro:
        // The release reports no macro, so one keystroke starts it once.
        if (!pressed)
            return false;
        if (macroToPlay)
            *macroToPlay = row.macro_value;
        return true;
    default:
        return false;
    }
}

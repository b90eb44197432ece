#pragma once
// The macro table of a keyboard: one 64-byte slot per macro or shortcut
// assignment, as the device plays them.
//
// Slot layout:
//   byte 0, 1  0
//   byte 2     key code of the assignment
//   byte 3     play count: the macro's play times clamped to 1..255; 1 for
//              a shortcut
//   byte 4..63 events: a macro has two bytes a step (key code, delay byte),
//              room for kMacroSlotSteps steps; a shortcut has three bytes an
//              event (key code, 0x00 press or 0x80 release, delay 0x0A)
// Only the first kMacroTableSlots slots fit the device; the staging area
// holds exactly those, and assignments past them are left out.

#include "DatabaseRows.h"

#include <array>
#include <span>
#include <vector>

constexpr int kMacroSlotBytes = 64;
constexpr int kMacroTableSlots = 12;
constexpr int kMacroSlotSteps = 30;
constexpr int kMacroStagingBytes = kMacroSlotBytes * kMacroTableSlots;  // 768

// The 16 blocks of 64 bytes that carry the staging area: 128 entries of
// 07 88 followed by six staging bytes.
constexpr int kMacroTableBlocks = 16;
using MacroTableBlocks = std::array<unsigned char, 64 * kMacroTableBlocks>;

// What one delay byte and the play count byte of a slot can hold; macros
// played on the virtual device keep to the same ranges.
constexpr int kMacroMaxPlayCount = 255;
constexpr int kMacroMaxDelayMs = 255;

// Macro types of KeyMacroRow::macro_type that the device tables tell apart;
// every other type is a plain key assignment.
enum : int {
    kKeyAssignNone = 0,
    kKeyAssignMacro = 3,     // macro_value is a macro id
    kKeyAssignShortcut = 7,  // macro_value is a shortcut id, 1..15
};

// Step types of MacroRecordRow::type that the device plays.
enum : int {
    kMacroStepKeyDown = 2,
    kMacroStepKeyUp = 3,
};

using MacroSlot = std::span<unsigned char, kMacroSlotBytes>;

// The delay byte of one event. A delay of 0 carries the release flag in bit 7;
// any other delay is sent as its low eight bits, so the flag is lost and a
// delay above 127 sets bit 7 itself.
unsigned char MakeDelayByte(int release, int delay);

// Writes the key-down and key-up steps of the macro from slot byte 4 on, in
// record-index order, the steps past kMacroSlotSteps left out. Reads the
// steps from the settings database; a macro without steps writes nothing.
void EncodeMacroSteps(MacroSlot slot, int macroId);
// The same from steps already read, in the order given.
void EncodeMacroRecords(MacroSlot slot, const std::vector<MacroRecordRow*>& steps);

// Writes the events of a shortcut from slot byte 4 on; an id outside 1..15
// writes nothing.
void EncodeShortcut(MacroSlot slot, int shortcutId);

// Lays out the macro table of the key rows (in the order the database gave
// them): first a slot for each macro row, then one for each shortcut row, and
// packs it into the blocks that the device receives. Play counts and steps
// come from the settings database.
MacroTableBlocks BuildMacroTableBlocks(const std::vector<KeyMacroRow*>& keyRows);

#pragma once
// The macro data block that a mouse button plays: a macro's key steps or a
// shortcut's fixed key sequence. The block has room for 512 bytes; the mouse
// receives its first 216 in four frames of 54.
//
// Layout:
//   byte 0      flags: bit 0 always 1, for a macro also its loop type bits
//   byte 1      the button's key value
//   byte 2      play count (the macro's play times; 1 for a shortcut)
//   byte 3      number of steps
//   byte 4 + 3s step s: keyboard usage id
//   byte 5 + 3s step s: bit 7 release, bits 0 to 6 the delay's bits 8 to 14
//   byte 6 + 3s step s: the delay's bits 0 to 7
// Only the steps that reach the mouse are written, so the count byte never
// claims a step the mouse does not receive.

#include <array>
#include <vector>

#include "DatabaseRows.h"

inline constexpr int kMouseMacroBlockSize = 512;
inline constexpr int kMouseMacroSentBytes = 216;
inline constexpr int kMouseMacroFirstStep = 4;
inline constexpr int kMouseMacroStepBytes = 3;
// The steps that fit the sent bytes: 70.
inline constexpr int kMouseMacroMaxSteps = (kMouseMacroSentBytes - kMouseMacroFirstStep) / kMouseMacroStepBytes;
inline constexpr int kFirstShortcut = 1;
inline constexpr int kLastShortcut = 15;
// Shortcut n is named by language text kShortcutTextBase + n.
inline constexpr int kShortcutTextBase = 700;

using MouseMacroBlock = std::array<unsigned char, kMouseMacroBlockSize>;

// The key-down and key-up steps of the macro's records, in record-index
// order, at most kMouseMacroMaxSteps; other records are skipped. Each delay
// is limited to 1 to 32767 ms. Answers the number written.
int EncodeMouseMacroSteps(MouseMacroBlock& block, int macroId);
// The same from records already read, in the order given.
int EncodeMouseMacroRecords(MouseMacroBlock& block, const std::vector<MacroRecordRow*>& records);
// The fixed sequence of shortcut 1 to 15 with 10 ms delays; answers its
// length, 0 for any other value (nothing written).
int EncodeShortcutSteps(MouseMacroBlock& block, int shortcut);

#pragma once
// The key table of a keyboard: up to kKeyTableRows plain key assignments
// (key code -> key code), packed into one 64-byte block.
//
// Table (48 bytes): bytes 0..11 the key codes, byte 12 + n the value of the
// key at byte n, bytes 24..47 zero. Block: 8 entries of 07 99 followed by six
// table bytes (entries 0, 1 the keys, 2, 3 the values, 4..7 zeros).

#include "DatabaseRows.h"

#include <array>
#include <vector>

constexpr int kKeyTableRows = 12;
using KeyTableBlock = std::array<unsigned char, 64>;

// Takes, in row order, each row that is neither unassigned, a macro nor a
// shortcut; the rows past kKeyTableRows do not fit the device and are left out.
KeyTableBlock BuildKeyTableBlock(const std::vector<KeyMacroRow*>& keyRows);

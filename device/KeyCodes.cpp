/*
 * Translates Windows virtual-key codes into the program's key codes, and key codes into display
 * names, by linear search of constant tables. VirtualKeyToUsage tries the ranges first and then
 * the single pairs; GetUsageName finds the run that holds the code and indexes its name array. The
 * two lookups cover different sets: F13 to F24 get codes 104 to 115, which lie in no name run.
 */
#include "KeyCodes.h"

#include <iterator>

namespace {

// Both ends are inclusive: 0x43 (C) is 2 past 0x41, so it gives 0x04 + 2 = 0x06.
struct VkRange {
    unsigned int first;
    unsigned int last;
    int usage;  // key code of `first`; the rest follow in order
};

// Runs of virtual-key codes whose key codes follow each other.
constexpr VkRange kVkRanges[] = {
    {0x41, 0x5A, 0x04},  // A..Z
    {0x31, 0x39, 0x1E},  // 1..9
    {112, 123, 0x3A},    // F1..F12
    {124, 135, 0x68},    // F13..F24
    {97, 105, 0x59},     // numeric pad 1..9
    {136, 139, 136},     // passed through unchanged
};

struct VkPair {
    unsigned int vk;
    int usage;
};

// Codes that fit no run. The digit 0 is here because its key code 0x27 follows that of 9 (0x26),
// while its virtual key 0x30 comes before 1. Modifiers are listed by side (162 left Ctrl, 163
// right Ctrl); the side-neutral codes 16 to 18 have no entry and give 0.
constexpr VkPair kVkSingles[] = {
    {0x30, 0x27},
    {13, 0x28}, {27, 0x29}, {8, 0x2A}, {9, 0x2B}, {32, 0x2C},
    {189, 0x2D}, {187, 0x2E}, {219, 0x2F}, {221, 0x30}, {220, 0x31},
    {kVkProgramUsage32, 0x32},
    {186, 0x33}, {222, 0x34}, {192, 0x35}, {188, 0x36}, {190, 0x37}, {191, 0x38}, {20, 0x39},
    {44, 0x46}, {145, 0x47}, {19, 0x48}, {45, 0x49}, {36, 0x4A}, {33, 0x4B}, {46, 0x4C},
    {35, 0x4D}, {34, 0x4E},
    {39, 0x4F}, {37, 0x50}, {40, 0x51}, {38, 0x52},
    {144, 0x53}, {111, 0x54}, {106, 0x55}, {109, 0x56}, {107, 0x57}, {108, 0x58},
    {96, 0x62}, {110, 0x63},
    {162, 0xE0}, {160, 0xE1}, {164, 0xE2}, {91, 0xE3},
    {163, 0xE4}, {161, 0xE5}, {165, 0xE6}, {92, 0xE7},
    {93, 0x65},
    {kVkProgramFn, 175},
    {226, 0x64},
    {301, 236},
    {302, 235},
};

struct NameRun {
    int first;
    int last;
    const wchar_t* const* names;  // one per code of the run
};

const wchar_t* const kLetters[] = {
    L"A", L"B", L"C", L"D", L"E", L"F", L"G", L"H", L"I", L"J", L"K", L"L", L"M",
    L"N", L"O", L"P", L"Q", L"R", L"S", L"T", L"U", L"V", L"W", L"X", L"Y", L"Z"};
const wchar_t* const kDigits[] = {L"1", L"2", L"3", L"4", L"5", L"6", L"7", L"8", L"9", L"0"};
// The position decides the key code, so the entry for 50 has to stay: without it the semicolon
// would move from 51 to 50, and each later name with it.
const wchar_t* const kEditing[] = {
    L"Enter", L"Esc", L"Backspace", L"Tab", L"Space", L"-", L"=", L"[", L"]", L"\\",
    L"",  // 50: the key at usage 0x32 has no name
    L";", L"'", L"`", L",", L".", L"/", L"Caps Lock"};
const wchar_t* const kFunction[] = {
    L"F1", L"F2", L"F3", L"F4", L"F5", L"F6", L"F7", L"F8", L"F9", L"F10", L"F11", L"F12"};
const wchar_t* const kNavigation[] = {
    L"Print Screen", L"Scrlk", L"Pause", L"Insert", L"Home", L"Page Up", L"Delete",
    L"End", L"Page Down", L"Right", L"Left", L"Down", L"Up"};
const wchar_t* const kNumPad[] = {
    L"Num", L"//", L"Num *", L"Num -", L"Num +", L"Enter",
    L"Num 1", L"Num 2", L"Num 3", L"Num 4", L"Num 5", L"Num 6", L"Num 7", L"Num 8", L"Num 9",
    L"Num 0", L"Num Del",
    L"",  // 100 has no name
    L"Application"};
const wchar_t* const kFn[] = {L"Fn"};
const wchar_t* const kMouse[] = {
    L"Left button", L"Right button", L"Middle button*", L"Forward", L"Backward",
    L"Roller up", L"Roller down", L"DPI+", L"DPI-"};
const wchar_t* const kModifiers[] = {
    L"Ctrl", L"Shift", L"Alt", L"Windows", L"RCtrl", L"RShift", L"RAlt"};  // 231 has none
// "Palyer" is the spelling that users know from the program; keep it.
const wchar_t* const kMedia[] = {
    L"Palyer", L"Volume -", L"Volume +", L"Mute", L"Stop", L"Previous", L"Play/Pause", L"Next"};
const wchar_t* const kDpi[] = {
    L"DPI", L"DPI", L"DPI", L"DPI", L"DPI", L"DPI", L"DPI", L"DPI", L"DPI", L"DPI"};

// Takes the length from the array type, so the last code follows the table: 26 letters from 4 end
// at 29. One more letter would claim code 30 from the digits, since the lookup stops at the first
// match.
template <size_t N>
constexpr NameRun Run(int first, const wchar_t* const (&names)[N])
{
    return NameRun{first, first + static_cast<int>(N) - 1, names};
}

const NameRun kNameRuns[] = {
    Run(4, kLetters),   Run(30, kDigits),     Run(40, kEditing),
    Run(58, kFunction), Run(70, kNavigation), Run(83, kNumPad),
    Run(175, kFn),      Run(208, kMouse),     Run(224, kModifiers),
    Run(232, kMedia),   Run(240, kDpi),
};

}  // namespace

int VirtualKeyToUsage(const unsigned int& virtualKey)
{
    const unsigned int vk = virtualKey;
    for (const VkRange& r : kVkRanges) {
        if (vk >= r.first && vk <= r.last)
            return r.usage + static_cast<int>(vk - r.first);
    }
    for (const VkPair& p : kVkSingles) {
        if (p.vk == vk)
            return p.usage;
    }
    return 0;
}

// Code 235 falls in the run that starts at 232, at index 3, and gives Mute. Codes in the gaps,
// such as 231, and negative ones reach the empty result.
CString GetUsageName(int keyCode)
{
    for (const NameRun& r : kNameRuns) {
        if (keyCode >= r.first && keyCode <= r.last)
            return CString(r.names[keyCode - r.first]);
    }
    return CString();
}

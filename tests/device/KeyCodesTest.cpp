// Key codes are stored in the settings database and sent to devices, and key
// names are what users read: every mapping is checked against its own table
// here, and every code outside the tables must map to nothing.
#include "KeyCodes.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// Virtual key to usage code, built from runs of consecutive keys plus a list of single ones. The
// parts do not overlap, so the order of filling makes no difference; an added entry that repeats a
// key would silently replace the earlier value, because m[] assignment overwrites.
std::map<unsigned int, int> ExpectedUsages()
{
    std::map<unsigned int, int> m;
    for (unsigned int vk = 'A'; vk <= 'Z'; ++vk) m[vk] = 4 + static_cast<int>(vk - 'A');
    // '1' gives 0x1E and '9' gives 0x1E + 8 = 0x26. Zero comes after nine in usage order, so '0'
    // is set apart to 0x27; the formula would give it 0x1D, which belongs to 'Z'.
    for (unsigned int vk = '1'; vk <= '9'; ++vk) m[vk] = 0x1E + static_cast<int>(vk - '1');
    m['0'] = 0x27;
    // Keys outside the runs. 301, 302 and 666 do not fit in a byte, so a byte-wide lookup would
    // miss them.
    const std::pair<unsigned int, int> singles[] = {
        {13, 0x28}, {27, 0x29}, {8, 0x2A}, {9, 0x2B}, {32, 0x2C},
        {189, 0x2D}, {187, 0x2E}, {219, 0x2F}, {221, 0x30}, {220, 0x31},
        {666, 0x32},
        {186, 0x33}, {222, 0x34}, {192, 0x35}, {188, 0x36}, {190, 0x37}, {191, 0x38}, {20, 0x39},
        {44, 0x46}, {145, 0x47}, {19, 0x48}, {45, 0x49}, {36, 0x4A}, {33, 0x4B}, {46, 0x4C},
        {35, 0x4D}, {34, 0x4E},
        {39, 0x4F}, {37, 0x50}, {40, 0x51}, {38, 0x52},
        {144, 0x53}, {111, 0x54}, {106, 0x55}, {109, 0x56}, {107, 0x57}, {108, 0x58},
        {96, 0x62}, {110, 0x63},
        {162, 0xE0}, {160, 0xE1}, {164, 0xE2}, {91, 0xE3},
        {163, 0xE4}, {161, 0xE5}, {165, 0xE6}, {92, 0xE7},
        {93, 0x65}, {254, 175}, {226, 0x64},
        {136, 136}, {137, 137}, {138, 138}, {139, 139},
        {301, 236}, {302, 235},
    };
    for (const auto& [vk, usage] : singles) m[vk] = usage;
    for (unsigned int vk = 112; vk <= 123; ++vk) m[vk] = 0x3A + static_cast<int>(vk - 112);
    for (unsigned int vk = 124; vk <= 135; ++vk) m[vk] = 0x68 + static_cast<int>(vk - 124);
    // 97 gives 0x59 and 105 gives 0x61. Key 96 is in the list above, because its usage 0x62
    // follows this run although its key code precedes it.
    for (unsigned int vk = 97; vk <= 105; ++vk) m[vk] = 0x59 + static_cast<int>(vk - 97);
    return m;
}

// Usage code to displayed name. A mapped key does not need a name: 50, 100, 104 to 115, 136 to 139
// and 231 are results in ExpectedUsages but absent here, so GetUsageName must give an empty string
// for them. Names are not unique either: 40 and 88 are both Enter, so a name cannot be turned back
// into one code.
std::map<int, std::wstring> ExpectedNames()
{
    std::map<int, std::wstring> m;
    for (int c = 4; c <= 29; ++c) m[c] = std::wstring(1, static_cast<wchar_t>(L'A' + c - 4));
    for (int c = 30; c <= 38; ++c) m[c] = std::wstring(1, static_cast<wchar_t>(L'1' + c - 30));
    m[39] = L"0";
    for (int c = 58; c <= 69; ++c) m[c] = L"F" + std::to_wstring(c - 57);
    for (int c = 89; c <= 97; ++c) m[c] = L"Num " + std::to_wstring(c - 88);
    for (int c = 240; c <= 249; ++c) m[c] = L"DPI";
    const std::pair<int, const wchar_t*> singles[] = {
        {40, L"Enter"}, {41, L"Esc"}, {42, L"Backspace"}, {43, L"Tab"}, {44, L"Space"},
        {45, L"-"}, {46, L"="}, {47, L"["}, {48, L"]"}, {49, L"\\"}, {51, L";"}, {52, L"'"},
        {53, L"`"}, {54, L","}, {55, L"."}, {56, L"/"}, {57, L"Caps Lock"},
        {70, L"Print Screen"}, {71, L"Scrlk"}, {72, L"Pause"}, {73, L"Insert"}, {74, L"Home"},
        {75, L"Page Up"}, {76, L"Delete"}, {77, L"End"}, {78, L"Page Down"}, {79, L"Right"},
        {80, L"Left"}, {81, L"Down"}, {82, L"Up"},
        {83, L"Num"}, {84, L"//"}, {85, L"Num *"}, {86, L"Num -"}, {87, L"Num +"},
        {88, L"Enter"}, {98, L"Num 0"}, {99, L"Num Del"}, {101, L"Application"},
        {175, L"Fn"},
        {208, L"Left button"}, {209, L"Right button"}, {210, L"Middle button*"},
        {211, L"Forward"}, {212, L"Backward"}, {213, L"Roller up"}, {214, L"Roller down"},
        {215, L"DPI+"}, {216, L"DPI-"},
        {224, L"Ctrl"}, {225, L"Shift"}, {226, L"Alt"}, {227, L"Windows"},
        {228, L"RCtrl"}, {229, L"RShift"}, {230, L"RAlt"},
        {232, L"Palyer"}, {233, L"Volume -"}, {234, L"Volume +"}, {235, L"Mute"},
        {236, L"Stop"}, {237, L"Previous"}, {238, L"Play/Pause"}, {239, L"Next"},
    };
    for (const auto& [code, name] : singles) m[code] = name;
    return m;
}

TEST(KeyCodes, EveryVirtualKeyMapsAsItsRuleSaysAndAllOthersToZero)
{
    const auto expected = ExpectedUsages();
    // Far enough past the largest program code (666) to cover every rule's edges.
    for (unsigned int vk = 0; vk < 1024; ++vk) {
        auto it = expected.find(vk);
        const int want = it == expected.end() ? 0 : it->second;
        EXPECT_EQ(VirtualKeyToUsage(vk), want) << "virtual key " << vk;
    }
    // The largest 16-bit value, the first beyond it and the largest 32-bit value, which becomes -1
    // if converted to int.
    for (unsigned int vk : {0xFFFFu, 0x10000u, 0xFFFFFFFFu})
        EXPECT_EQ(VirtualKeyToUsage(vk), 0) << "virtual key " << vk;
}

TEST(KeyCodes, EveryKeyCodeHasItsNameAndAllOthersNone)
{
    const auto expected = ExpectedNames();
    // Key codes are signed, so the scan starts below zero to check the lower end of the lookup
    // too.
    for (int code = -2; code < 1024; ++code) {
        auto it = expected.find(code);
        const std::wstring want = it == expected.end() ? std::wstring() : it->second;
        EXPECT_EQ(std::wstring(GetUsageName(code).GetString()), want) << "key code " << code;
    }
}

}  // namespace

// The picker's fixed cells: a row of function icons, then a full keyboard
// with navigation block and keypad. A cell's index is its position here.

#include <iterator>

#include "KeyFuncControl.h"

namespace {

// Function cells: top 0, bottom 28, 43 wide, every 48 pixels from x 0.
struct FunctionCell
{
    // Each code from 232 to 249 occurs once, but not in order, so a cell's index can't be worked
    // out from its code.
    int code;
    const wchar_t* icon;
};

// The 18 entries take indices 0 to 17. Inserting or moving one shifts the index of the cells after
// it, the keyboard's included.
const FunctionCell kFunctions[] = {
    {249, L"icon//icon_pc.png"},          {242, L"icon//icon_cal.png"},
    {240, L"icon//icon_email.png"},       {232, L"icon//icon_multimedia.png"},
    {238, L"icon//icon_playpause.png"},   {236, L"icon//icon_stop.png"},
    {237, L"icon//icon_pre.png"},         {239, L"icon//icon_next.png"},
    {233, L"icon//icon_vol_down.png"},    {234, L"icon//icon_vol_up.png"},
    {235, L"icon//icon_vol_mute.png"},    {241, L"icon//icon_home.png"},
    {246, L"icon//icon_web_refresh.png"}, {245, L"icon//icon_web_stop.png"},
    {243, L"icon//icon_web_backward.png"}, {244, L"icon//icon_web_foreward.png"},
    {248, L"icon//icon_favorites.png"},   {247, L"icon//icon_web_search.png"},
};
// The pitch less the width leaves a gap of 5 pixels. The last of the 18 cells starts at 17 * 48 =
// 816 and ends at 859.
const int kFunctionPitch = 48;
const int kFunctionWidth = 43;
const int kFunctionHeight = 28;

// Key caps: 36 wide unless a right edge is given; the row's bottom unless
// the key spans two rows.
struct KeyCap
{
    const wchar_t* cap;
    // USB HID keyboard usage. It tells apart keys with the same cap: the main Enter is 0x28, the
    // keypad's is 0x58.
    int code;
    int left;
    // 0 stands for left + kCapWidth. No real key can end at x 0, so the value is free to mean
    // "default".
    int right;
    // 0 stands for the row's own bottom. Only the keypad's + (170) and Enter (236) set it, each to
    // the bottom of the row below.
    int bottom;
};
const int kCapWidth = 36;

const KeyCap kFunctionRow[] = {
    {L"Esc", 0x29, 0, 0, 0},    {L"F1", 0x3A, 78, 0, 0},     {L"F2", 0x3B, 117, 0, 0},
    {L"F3", 0x3C, 156, 0, 0},   {L"F4", 0x3D, 195, 0, 0},    {L"F5", 0x3E, 260, 0, 0},
    {L"F6", 0x3F, 299, 0, 0},   {L"F7", 0x40, 338, 0, 0},    {L"F8", 0x41, 377, 0, 0},
    {L"F9", 0x42, 442, 0, 0},   {L"F10", 0x43, 481, 0, 0},   {L"F11", 0x44, 520, 0, 0},
    {L"F12", 0x45, 559, 0, 0},  {L"Print", 0x46, 616, 0, 0}, {L"Scroll Lock", 0x47, 655, 0, 0},
    {L"Pause", 0x48, 694, 0, 0},
};
const KeyCap kNumberRow[] = {
    {L"~", 0x35, 0, 0, 0},     {L"1", 0x1E, 39, 0, 0},       {L"2", 0x1F, 78, 0, 0},      {L"3", 0x20, 117, 0, 0},
    {L"4", 0x21, 156, 0, 0},   {L"5", 0x22, 195, 0, 0},      {L"6", 0x23, 234, 0, 0},     {L"7", 0x24, 273, 0, 0},
    {L"8", 0x25, 312, 0, 0},   {L"9", 0x26, 351, 0, 0},      {L"0", 0x27, 390, 0, 0},     {L"-", 0x2D, 429, 0, 0},
    {L"=", 0x2E, 468, 0, 0},   {L"Back", 0x2A, 507, 595, 0}, {L"Ins", 0x49, 616, 0, 0},   {L"Home", 0x4A, 655, 0, 0},
    {L"PgUp", 0x4B, 694, 0, 0}, {L"NumLock", 0x53, 750, 0, 0}, {L"/", 0x54, 789, 0, 0},   {L"*", 0x55, 828, 0, 0},
    {L"-", 0x56, 867, 0, 0},
};
// The keypad's + starts in this row and reaches down to 170, which is why kCapsRow has no cell at
// x 867.
const KeyCap kTabRow[] = {
    {L"Tab", 0x2B, 0, 75, 0},  {L"Q", 0x14, 78, 0, 0},       {L"W", 0x1A, 117, 0, 0},     {L"E", 0x08, 156, 0, 0},
    {L"R", 0x15, 195, 0, 0},   {L"T", 0x17, 234, 0, 0},      {L"Y", 0x1C, 273, 0, 0},     {L"U", 0x18, 312, 0, 0},
    {L"I", 0x0C, 351, 0, 0},   {L"O", 0x12, 390, 0, 0},      {L"P", 0x13, 429, 0, 0},     {L"[", 0x2F, 468, 503, 0},
    {L"]", 0x30, 507, 542, 0}, {L"\\", 0x31, 546, 595, 0},   {L"Del", 0x4C, 616, 0, 0},   {L"End", 0x4D, 655, 0, 0},
    {L"PgDn", 0x4E, 694, 0, 0}, {L"7", 0x5F, 750, 0, 0},     {L"8", 0x60, 789, 0, 0},     {L"9", 0x61, 828, 0, 0},
    {L"+", 0x57, 867, 0, 170},
};
const KeyCap kCapsRow[] = {
    {L"Caps", 0x39, 0, 85, 0}, {L"A", 0x04, 88, 0, 0},   {L"S", 0x16, 127, 0, 0},       {L"D", 0x07, 166, 0, 0},
    {L"F", 0x09, 205, 0, 0},   {L"G", 0x0A, 244, 0, 0},  {L"H", 0x0B, 283, 0, 0},       {L"J", 0x0D, 322, 0, 0},
    {L"K", 0x0E, 361, 0, 0},   {L"L", 0x0F, 400, 0, 0},  {L";", 0x33, 439, 0, 0},       {L"'", 0x34, 478, 0, 0},
    {L"Enter", 0x28, 517, 595, 0}, {L"4", 0x5C, 750, 0, 0}, {L"5", 0x5D, 789, 0, 0},    {L"6", 0x5E, 828, 0, 0},
};
const KeyCap kShiftRow[] = {
    {L"Shift", 0xE1, 0, 101, 0}, {L"Z", 0x1D, 104, 0, 0},  {L"X", 0x1B, 143, 0, 0},     {L"C", 0x06, 182, 0, 0},
    {L"V", 0x19, 221, 0, 0},     {L"B", 0x05, 260, 0, 0},  {L"N", 0x11, 299, 0, 0},     {L"M", 0x10, 338, 0, 0},
    {L",<", 0x36, 377, 0, 0},    {L".>", 0x37, 416, 0, 0}, {L"/?", 0x38, 455, 0, 0},    {L"Shift", 0xE5, 494, 595, 0},
    {L"Up", 0x52, 655, 0, 0},    {L"1", 0x59, 750, 0, 0},  {L"2", 0x5A, 789, 0, 0},     {L"3", 0x5B, 828, 0, 0},
    {L"Enter", 0x58, 867, 0, 236},
};
// The keypad's Enter from the row above covers x 867 here, so this row ends with the wide "." cell
// at 864.
const KeyCap kSpaceRow[] = {
    {L"Ctrl", 0xE0, 0, 50, 0},      {L"Win", 0xE3, 53, 103, 0}, {L"Alt", 0xE2, 106, 156, 0},
    {L"Space", 0x2C, 159, 383, 0},  {L"Alt", 0xE6, 386, 436, 0}, {L"Win", 0xE7, 439, 489, 0},
    {L"App", 0x65, 492, 542, 0},    {L"Ctrl", 0xE4, 545, 595, 0}, {L"Left", 0x50, 616, 0, 0},
    {L"Down", 0x51, 655, 0, 0},     {L"Right", 0x4F, 694, 0, 0}, {L"0", 0x62, 750, 0, 0},
    {L".", 0x63, 789, 864, 0},
};

struct KeyRow
{
    int top;
    int bottom;
    const KeyCap* caps;
    // The caps pointer no longer knows the length of its array, so the length is kept beside it.
    size_t count;
};

// Table order is index order: with the 18 function cells first, Esc is 18, "~" is 18 + 16 = 34 and
// the last cell, the keypad's ".", is 121. Rows are 28 high and 5 apart, except for 10 below the F
// keys.
const KeyRow kRows[] = {
    {38, 66, kFunctionRow, std::size(kFunctionRow)}, {76, 104, kNumberRow, std::size(kNumberRow)},
    {109, 137, kTabRow, std::size(kTabRow)},         {142, 170, kCapsRow, std::size(kCapsRow)},
    {175, 203, kShiftRow, std::size(kShiftRow)},     {208, 236, kSpaceRow, std::size(kSpaceRow)},
};

} // namespace

void KeyFuncControl::InitItemInfo()
{
    // Starting from an empty list keeps a cell's index equal to its table position when this runs
    // again.
    ClearItems();
    int left = 0;
    for (const FunctionCell& f : kFunctions) {
        // Function cells pass an icon and no text; the key caps below do the reverse.
        AddKeyItem(CString(), f.code, CRect(left, 0, left + kFunctionWidth, kFunctionHeight), CString(f.icon));
        left += kFunctionPitch;
    }
    for (const KeyRow& row : kRows) {
        for (size_t i = 0; i < row.count; ++i) {
            const KeyCap& k = row.caps[i];
            // Esc gives (0, 38, 36, 66) by the defaults, Back gives (507, 76, 595, 104) by its
            // right edge, and the keypad's + gives (867, 109, 903, 170) by its bottom.
            const CRect cell(k.left, row.top, k.right ? k.right : k.left + kCapWidth, k.bottom ? k.bottom : row.bottom);
            AddKeyItem(CString(k.cap), k.code, cell, CString());
        }
    }
}

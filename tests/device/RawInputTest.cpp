// Decoding of raw-input records as the capture pages receive them: mouse
// buttons by their flags (first flag in the fixed order wins), keyboard
// messages with their release flag, the fixed names and the left-hand codes
// of the generic modifiers.
#include "RawInput.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// All fields but the type and the button flags stay zero, so the decoder can take its result from
// the flags alone.
RAWINPUT MouseInput(USHORT buttonFlags)
{
    RAWINPUT in = {};
    in.header.dwType = RIM_TYPEMOUSE;
    in.data.mouse.usButtonFlags = buttonFlags;
    return in;
}

RAWINPUT KeyboardInput(UINT message, USHORT vk)
{
    RAWINPUT in = {};
    in.header.dwType = RIM_TYPEKEYBOARD;
    in.data.keyboard.Message = message;
    in.data.keyboard.VKey = vk;
    return in;
}

TEST(RawInputDecode, MouseButtons)
{
    // Codes do not follow the button numbers: button 4 is 8 and button 5 is 7, the values that
    // mouse assignments in the remap tests use too. The combined rows pin the precedence: left
    // down, middle down and right down come before the ups, so 0x0004 with 0x0002 is a right
    // press, not a left release.
    const struct {
        USHORT flags;
        const wchar_t* name;
        int code;
        int release;
    } cases[] = {
        {0x0001, L"mouse_left", 1, 0},
        {0x0002, L"mouse_left", 1, 1},
        {0x0010, L"mouse_middle", 2, 0},
        {0x0020, L"mouse_middle", 2, 1},
        {0x0004, L"mouse_right", 3, 0},
        {0x0008, L"mouse_right", 3, 1},
        {0x0040, L"mouse_button4", 8, 0},
        {0x0080, L"mouse_button4", 8, 1},
        {0x0100, L"mouse_button5", 7, 0},
        {0x0200, L"mouse_button5", 7, 1},
        // Several flags in one record: downs before ups, then buttons 4 and 5.
        {0x0001 | 0x0008, L"mouse_left", 1, 0},
        {0x0010 | 0x0004, L"mouse_middle", 2, 0},
        {0x0004 | 0x0002, L"mouse_right", 3, 0},
        {0x0002 | 0x0040, L"mouse_left", 1, 1},
        {0x0080 | 0x0100, L"mouse_button4", 8, 1},
    };
    for (const auto& c : cases) {
        RawInputKey key;
        // Neither 99 nor 5 is an expected result, so a field left unwritten fails the comparison
        // below.
        key.code = 99;
        key.release = 5;
        DecodeRawInputData(MouseInput(c.flags), key);
        EXPECT_EQ(key.kind, kRawInputKindMouse) << "flags " << c.flags;
        EXPECT_EQ(std::wstring(key.name.GetString()), c.name) << "flags " << c.flags;
        EXPECT_EQ(key.code, c.code) << "flags " << c.flags;
        EXPECT_EQ(key.release, c.release) << "flags " << c.flags;
    }
}

TEST(RawInputDecode, MouseMovementAndWheelKeepTheCode)
{
    // Without a button flag the release flag drops to 0 and the name is emptied, but the code
    // keeps its old value, here 8. A caller therefore can't tell from the code alone that a button
    // was hit; the empty name shows that none was.
    for (USHORT flags : {USHORT(0), USHORT(RI_MOUSE_WHEEL), USHORT(0x0800)}) {
        RawInputKey key;
        key.code = 8;
        key.release = 1;
        key.name = L"mouse_button4";
        DecodeRawInputData(MouseInput(flags), key);
        EXPECT_EQ(key.kind, kRawInputKindMouse);
        EXPECT_EQ(key.code, 8) << "flags " << flags;
        EXPECT_EQ(key.release, 0) << "flags " << flags;
        EXPECT_TRUE(key.name.IsEmpty()) << "flags " << flags;
    }
}

TEST(RawInputDecode, KeyboardReleaseFlagFollowsTheMessage)
{
    // Windows sends the SYS messages for keys struck while Alt is held. They must give the same
    // release flag as the plain ones, or Alt combinations would never appear released.
    const struct {
        UINT message;
        int release;
    } cases[] = {
        {WM_KEYDOWN, 0}, {WM_SYSKEYDOWN, 0}, {WM_KEYUP, 1}, {WM_SYSKEYUP, 1},
    };
    for (const auto& c : cases) {
        RawInputKey key;
        key.release = c.release ? 0 : 1;  // the opposite, so that a missed write shows
        DecodeRawInputData(KeyboardInput(c.message, VK_F5), key);
        EXPECT_EQ(key.kind, kRawInputKindKeyboard);
        EXPECT_EQ(key.code, VK_F5);
        EXPECT_EQ(key.release, c.release) << "message " << c.message;
    }
}

TEST(RawInputDecode, FixedKeyNamesAndModifierCodes)
{
    // The generic codes 16, 17 and 18 become the left-hand codes 160, 162 and 164 and share their
    // names. Right-hand keys keep their own code and get an R in front, so 163 stays 163 and reads
    // RCtrl.
    const struct {
        USHORT vk;
        const wchar_t* name;
        int code;
    } cases[] = {
        {16, L"Shift", 160}, {17, L"Ctrl", 162}, {18, L"Alt", 164},
        {19, L"Pause", 19}, {44, L"Print Screen", 44},
        {91, L"Windows", 91}, {92, L"RWindows", 92}, {93, L"Application", 93},
        {144, L"Num Lock", 144},
        {160, L"Shift", 160}, {161, L"RShift", 161},
        {162, L"Ctrl", 162}, {163, L"RCtrl", 163},
        {164, L"Alt", 164}, {165, L"RAlt", 165},
    };
    for (const auto& c : cases) {
        // Name and code must not depend on the direction; only the release flag differs between
        // the two messages.
        for (UINT message : {UINT(WM_KEYDOWN), UINT(WM_KEYUP)}) {
            RawInputKey key;
            DecodeRawInputData(KeyboardInput(message, c.vk), key);
            EXPECT_EQ(key.kind, kRawInputKindKeyboard);
            EXPECT_EQ(std::wstring(key.name.GetString()), c.name) << "virtual key " << c.vk;
            EXPECT_EQ(key.code, c.code) << "virtual key " << c.vk;
            EXPECT_EQ(key.release, message == WM_KEYUP ? 1 : 0);
        }
    }
}

TEST(RawInputDecode, OtherDevicesGiveOnlyTheirKind)
{
    // The key is filled beforehand so that a write beyond the kind shows. Unlike a mouse record
    // without button flags, this one leaves the release flag and the name alone.
    RAWINPUT in = {};
    in.header.dwType = RIM_TYPEHID;
    RawInputKey key;
    key.code = 42;
    key.release = 1;
    key.name = L"kept";
    DecodeRawInputData(in, key);
    EXPECT_EQ(key.kind, kRawInputKindOther);
    EXPECT_EQ(key.code, 42);
    EXPECT_EQ(key.release, 1);
    EXPECT_EQ(std::wstring(key.name.GetString()), L"kept");
}

TEST(RawInputDecode, AHandleWithoutDataLeavesTheKeyUntouched)
{
    RawInputKey key;
    key.kind = 7;
    key.code = 42;
    key.name = L"kept";
    // The handle is a made-up number, so no record can be fetched for it. DecodeRawInput has to
    // give up before it writes even the kind, which is why 7 must survive.
    DecodeRawInput(reinterpret_cast<HRAWINPUT>(static_cast<INT_PTR>(0x12345)), key);
    EXPECT_EQ(key.kind, 7);
    EXPECT_EQ(key.code, 42);
    EXPECT_EQ(std::wstring(key.name.GetString()), L"kept");
}

}  // namespace

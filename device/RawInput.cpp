/*
 * Registers a window for raw mouse and keyboard input and turns the data of a WM_INPUT message
 * into a RawInputKey. DecodeRawInput copies the data out of the handle and passes it to
 * DecodeRawInputData, which picks the mouse or keyboard decoder by device type. The caller's key
 * is updated in place, so a field that a branch does not set keeps its earlier value.
 */
#include "RawInput.h"

#include <iterator>
#include <vector>

namespace {

constexpr USHORT kGenericDesktopPage = 1;
constexpr USHORT kMouseUsage = 2;
constexpr USHORT kKeyboardUsage = 6;

// Both devices go into one call with the same flags and window, so registration and removal cover
// the same pair.
bool RegisterBoth(HWND window, DWORD flags)
{
    RAWINPUTDEVICE devices[2] = {
        {kGenericDesktopPage, kMouseUsage, flags, window},
        {kGenericDesktopPage, kKeyboardUsage, flags, window},
    };
    return RegisterRawInputDevices(devices, 2, sizeof(RAWINPUTDEVICE)) != FALSE;
}

struct MouseButton {
    USHORT flag;
    const wchar_t* name;
    int code;
    int release;
};

// Tested in this order; the first flag present decides.
constexpr MouseButton kMouseButtons[] = {
    {RI_MOUSE_LEFT_BUTTON_DOWN, L"mouse_left", kRawInputMouseLeft, 0},
    {RI_MOUSE_MIDDLE_BUTTON_DOWN, L"mouse_middle", kRawInputMouseMiddle, 0},
    {RI_MOUSE_RIGHT_BUTTON_DOWN, L"mouse_right", kRawInputMouseRight, 0},
    {RI_MOUSE_LEFT_BUTTON_UP, L"mouse_left", kRawInputMouseLeft, 1},
    {RI_MOUSE_MIDDLE_BUTTON_UP, L"mouse_middle", kRawInputMouseMiddle, 1},
    {RI_MOUSE_RIGHT_BUTTON_UP, L"mouse_right", kRawInputMouseRight, 1},
    {RI_MOUSE_BUTTON_4_DOWN, L"mouse_button4", kRawInputMouseButton4, 0},
    {RI_MOUSE_BUTTON_4_UP, L"mouse_button4", kRawInputMouseButton4, 1},
    {RI_MOUSE_BUTTON_5_DOWN, L"mouse_button5", kRawInputMouseButton5, 0},
    {RI_MOUSE_BUTTON_5_UP, L"mouse_button5", kRawInputMouseButton5, 1},
};

struct FixedKeyName {
    USHORT vk;
    const wchar_t* name;
    int code;  // the generic modifiers become their left-hand codes
};

constexpr FixedKeyName kFixedKeyNames[] = {
    {VK_SHIFT, L"Shift", VK_LSHIFT},
    {VK_CONTROL, L"Ctrl", VK_LCONTROL},
    {VK_MENU, L"Alt", VK_LMENU},
    {VK_PAUSE, L"Pause", VK_PAUSE},
    {VK_SNAPSHOT, L"Print Screen", VK_SNAPSHOT},
    {VK_LWIN, L"Windows", VK_LWIN},
    {VK_RWIN, L"RWindows", VK_RWIN},
    {VK_APPS, L"Application", VK_APPS},
    {VK_NUMLOCK, L"Num Lock", VK_NUMLOCK},
    {VK_LSHIFT, L"Shift", VK_LSHIFT},
    {VK_RSHIFT, L"RShift", VK_RSHIFT},
    {VK_LCONTROL, L"Ctrl", VK_LCONTROL},
    {VK_RCONTROL, L"RCtrl", VK_RCONTROL},
    {VK_LMENU, L"Alt", VK_LMENU},
    {VK_RMENU, L"RAlt", VK_RMENU},
};

void DecodeMouse(const RAWMOUSE& mouse, RawInputKey& key)
{
    key.kind = kRawInputKindMouse;
    for (const MouseButton& b : kMouseButtons) {
        // One message can carry several button flags, but a key holds one event: left-down
        // together with right-up is reported as a press of mouse_left.
        if (mouse.usButtonFlags & b.flag) {
            key.name = b.name;
            key.code = b.code;
            key.release = b.release;
            return;
        }
    }
    // Movement and the wheel: no button, the code stays as it was.
    key.name.Empty();
    key.release = 0;
}

void DecodeKeyboard(const RAWKEYBOARD& keyboard, RawInputKey& key)
{
    key.kind = kRawInputKindKeyboard;
    switch (keyboard.Message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        key.release = 0;
        break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        key.release = 1;
        break;
    // Any other message leaves the release state as the caller passed it in.
    default:
        break;
    }
    key.code = keyboard.VKey;
    key.name = LayoutKeyName(keyboard.VKey);
    // The table overrides the layout's name and can change the code as well: VK_CONTROL becomes
    // "Ctrl" with code VK_LCONTROL. Keys not listed keep the layout name and their own code.
    for (const FixedKeyName& f : kFixedKeyNames) {
        if (f.vk == keyboard.VKey) {
            key.name = f.name;
            key.code = f.code;
            break;
        }
    }
}

}  // namespace

// Key names are looked up by scan code, not by virtual key, so the key is mapped first. For
// VK_DELETE the scan code 0x53 becomes 0x153, and the shift by 16 puts the added bit at bit 24,
// the extended-key flag that GetKeyNameTextW reads.
CString LayoutKeyName(UINT vk)
{
    UINT scan = MapVirtualKeyExW(vk, MAPVK_VK_TO_VSC, GetKeyboardLayout(0));
    // Page up and down, end, home, the arrows, insert and delete sit on the
    // extended keys; without the bit their names are the numeric pad's.
    if (vk >= VK_PRIOR && vk <= VK_DELETE && !(vk >= VK_SELECT && vk <= VK_SNAPSHOT))
        scan |= 0x100;
    wchar_t text[260] = {};
    // A key without a name leaves the zeroed buffer alone, and the result is an empty string.
    GetKeyNameTextW(static_cast<LONG>(scan << 16), text, static_cast<int>(std::size(text)));
    return CString(text);
}

bool RegisterRawInput(HWND window)
{
    return RegisterBoth(window, 0) || RegisterBoth(window, 0);
}

bool UnregisterRawInput()
{
    // Removal names no window: it ends the process's registration of the device.
    return RegisterBoth(nullptr, RIDEV_REMOVE);
}

void DecodeRawInput(HRAWINPUT handle, RawInputKey& key)
{
    UINT size = 0;
    // With a null buffer the call only reports the size needed and returns 0.
    if (GetRawInputData(handle, RID_INPUT, nullptr, &size, sizeof(RAWINPUTHEADER)) != 0 || size == 0)
        return;
    // RAWINPUT holds pointers and 64-bit fields: keep the copy aligned for it.
    std::vector<RAWINPUT> buffer((size + sizeof(RAWINPUT) - 1) / sizeof(RAWINPUT));
    // The buffer is rounded up to whole RAWINPUT records, so it holds at least size bytes: with a
    // 48-byte record, 60 bytes take two.
    UINT read = GetRawInputData(handle, RID_INPUT, buffer.data(), &size, sizeof(RAWINPUTHEADER));
    // The call returns -1 on failure; less than a header would leave the device type unread.
    if (read == static_cast<UINT>(-1) || read < sizeof(RAWINPUTHEADER))
        return;
    DecodeRawInputData(buffer[0], key);
}

void DecodeRawInputData(const RAWINPUT& input, RawInputKey& key)
{
    switch (input.header.dwType) {
    case RIM_TYPEMOUSE:
        DecodeMouse(input.data.mouse, key);
        break;
    case RIM_TYPEKEYBOARD:
        DecodeKeyboard(input.data.keyboard, key);
        break;
    default:
        key.kind = kRawInputKindOther;
        break;
    }
}

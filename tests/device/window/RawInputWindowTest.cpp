// Raw-input capture under the virtual X display: the registration asks for
// foreground input only and ends with the capture, and real button presses
// and keys typed with xdotool decode into kind, code, release flag and name.
#include "RawInput.h"
#include "TestWindow.h"
#include "HostShell.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct Decoded {
    int kind;
    int code;
    int release;
    std::wstring name;
};

class CaptureWindow {
public:
    explicit CaptureWindow(const std::wstring& title)
        : m_window(title, [this](UINT m, WPARAM w, LPARAM l, LRESULT& r) { return OnMessage(m, w, l, r); })
    {
    }
    HWND Handle() const { return m_window.Handle(); }
    TestWindow& Window() { return m_window; }

    std::vector<Decoded> inputs;  // key and button events; movement and wheel left out
    std::vector<WPARAM> keyUps;

private:
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT&)
    {
        if (message == WM_INPUT) {
            RawInputKey key;
            DecodeRawInput(reinterpret_cast<HRAWINPUT>(lParam), key);
            if (key.kind != kRawInputKindMouse || !key.name.IsEmpty())
                inputs.push_back({key.kind, key.code, key.release, key.name.GetString()});
        }
        if (message == WM_KEYUP)
            keyUps.push_back(wParam);
        return false;  // DefWindowProc must see WM_INPUT to release its data
    }

    TestWindow m_window;
};

std::vector<RAWINPUTDEVICE> Registered()
{
    UINT count = 0;
    GetRegisteredRawInputDevices(nullptr, &count, sizeof(RAWINPUTDEVICE));
    std::vector<RAWINPUTDEVICE> devices(count);
    if (count)
        GetRegisteredRawInputDevices(devices.data(), &count, sizeof(RAWINPUTDEVICE));
    devices.resize(count);
    return devices;
}

TEST(WindowRawInput, RegistrationIsForTheForegroundOnlyAndEndsWithTheCapture)
{
    CaptureWindow w(L"raw registration");
    ASSERT_TRUE(RegisterRawInput(w.Handle()));
    const auto devices = Registered();
    ASSERT_EQ(devices.size(), 2u);
    for (const RAWINPUTDEVICE& d : devices) {
        EXPECT_EQ(d.usUsagePage, 1);
        EXPECT_TRUE(d.usUsage == 2 || d.usUsage == 6) << d.usUsage;
        EXPECT_EQ(d.dwFlags & RIDEV_INPUTSINK, 0u) << "no input from other programs' windows";
        EXPECT_EQ(d.hwndTarget, w.Handle());
    }
    EXPECT_NE(devices[0].usUsage, devices[1].usUsage);
    ASSERT_TRUE(UnregisterRawInput());
    EXPECT_TRUE(Registered().empty());
}

TEST(WindowRawInput, ButtonsAndKeysDecodeWithKindCodeReleaseAndName)
{
    HostShell host;
    CaptureWindow w(L"raw decode");
    w.Window().Activate();
    ASSERT_TRUE(RegisterRawInput(w.Handle()));
    // X buttons 2 and 3 are middle and right, 8 and 9 the side buttons 4 and 5.
    ASSERT_TRUE(host.XdotoolOnWindow(w.Handle(), "mousemove --window %X 60 60 click 1 click 2 click 3 click 8 "
                                                 "click 9 key a key shift+F5 key Home"));
    const std::vector<Decoded> expected = {
        {1, 1, 0, L"mouse_left"},    {1, 1, 1, L"mouse_left"},
        {1, 2, 0, L"mouse_middle"},  {1, 2, 1, L"mouse_middle"},
        {1, 3, 0, L"mouse_right"},   {1, 3, 1, L"mouse_right"},
        {1, 8, 0, L"mouse_button4"}, {1, 8, 1, L"mouse_button4"},
        {1, 7, 0, L"mouse_button5"}, {1, 7, 1, L"mouse_button5"},
        {2, 'A', 0, L"A"},           {2, 'A', 1, L"A"},
        // xdotool lets go of the modifier first.
        {2, VK_LSHIFT, 0, L"Shift"}, {2, VK_F5, 0, L"F5"},
        {2, VK_LSHIFT, 1, L"Shift"}, {2, VK_F5, 1, L"F5"},
        // Home is an extended key: without the bit its name would be the numeric pad's.
        {2, VK_HOME, 0, L"Home"},    {2, VK_HOME, 1, L"Home"},
    };
    ASSERT_TRUE(host.PumpUntil([&] { return w.inputs.size() >= expected.size(); }));
    host.PumpUntil([&] { return std::ranges::count(w.keyUps, VK_HOME) > 0; });
    ASSERT_EQ(w.inputs.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(w.inputs[i].kind, expected[i].kind);
        EXPECT_EQ(w.inputs[i].code, expected[i].code);
        EXPECT_EQ(w.inputs[i].release, expected[i].release);
        EXPECT_EQ(w.inputs[i].name, expected[i].name);
    }

    // Once the capture has ended, keys still reach the window but no raw input does.
    ASSERT_TRUE(UnregisterRawInput());
    const size_t before = w.inputs.size();
    ASSERT_TRUE(host.XdotoolOnWindow(w.Handle(), "key b"));
    ASSERT_TRUE(host.PumpUntil([&] { return std::ranges::count(w.keyUps, 'B') > 0; }));
    EXPECT_EQ(w.inputs.size(), before);
}

}  // namespace

// The frame gate between the worker's sequences and the UI thread's: a UI
// sequence handed over while the worker sends waits for the worker's last
// frame and then goes out whole, in order; with the gate free it goes at once.

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "AppTestSupport.h"
#include "FrameSequenceGate.h"

namespace {

// A frame that the keyboard's traffic tells apart by its key byte.
DeviceFrame Marked(int key)
{
    return MakeKeyLightItemFrame(key, true);
}

std::vector<int> SentKeys(const TestKeyboard& keyboard)
{
    std::vector<int> keys;
    for (const SimReport& report : keyboard.Reports())
        keys.push_back(report.bytes[5]);
    return keys;
}

TEST(FrameSequenceGate, AUiSequenceNeverLandsInsideTheWorkersSequence)
{
    TestKeyboard keyboard;
    FrameSequenceGate gate;
    {
        FrameSequenceGate::Scope worker(gate);
        DeviceFrame first = Marked(1);
        SendDeviceFrame(*GetHidDeviceManager(), first, keyboard.Index());
        // The UI thread hands its sequence over and goes on at once.
        std::thread ui([&] { gate.Send({Marked(10), Marked(11)}, keyboard.Index()); });
        ui.join();
        EXPECT_EQ(gate.Pending(), 1u);
        DeviceFrame second = Marked(2);
        SendDeviceFrame(*GetHidDeviceManager(), second, keyboard.Index());
        EXPECT_EQ(SentKeys(keyboard), (std::vector<int>{1, 2}));
    }
    EXPECT_EQ(gate.Pending(), 0u);
    EXPECT_EQ(SentKeys(keyboard), (std::vector<int>{1, 2, 10, 11}));

    // Nobody sending: at once.
    gate.Send({Marked(12)}, keyboard.Index());
    EXPECT_EQ(SentKeys(keyboard), (std::vector<int>{1, 2, 10, 11, 12}));
}

TEST(FrameSequenceGate, SequencesFromBothThreadsStayWholeUnderLoad)
{
    TestKeyboard keyboard;
    FrameSequenceGate gate;
    constexpr int kRounds = 40;
    std::thread worker([&] {
        for (int i = 0; i < kRounds; ++i) {
            FrameSequenceGate::Scope scope(gate);
            for (int key : {1, 2, 3}) {
                DeviceFrame frame = Marked(key);
                SendDeviceFrame(*GetHidDeviceManager(), frame, keyboard.Index());
            }
        }
    });
    for (int i = 0; i < kRounds; ++i)
        gate.Send({Marked(20), Marked(21)}, keyboard.Index());
    worker.join();
    EXPECT_EQ(gate.Pending(), 0u);
    const std::vector<int> keys = SentKeys(keyboard);
    ASSERT_EQ(keys.size(), static_cast<size_t>(5 * kRounds));
    for (size_t i = 0; i < keys.size();) {
        if (keys[i] == 1) {
            EXPECT_EQ(std::vector<int>(keys.begin() + i, keys.begin() + i + 3), (std::vector<int>{1, 2, 3})) << i;
            i += 3;
        } else {
            EXPECT_EQ(std::vector<int>(keys.begin() + i, keys.begin() + i + 2), (std::vector<int>{20, 21})) << i;
            i += 2;
        }
    }
}

} // namespace

#pragma once
// Helpers of the key monitor, virtual device and remap tests: bounded waits in
// real time, and the reports of the virtual device written out from their
// documented layout, as the stand-in device prints them.

#include <windows.h>

#include "WaitFor.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <string>
#include <thread>
#include <vector>

// Reports as the stand-in device prints them, and waits on the virtual clock.
using Texts = std::vector<std::string>;
using Waits = std::vector<unsigned int>;

// Runs `work` on a thread and waits for it with a deadline. A call that does
// not return in time is a hang: the test process ends at once with a message
// rather than waiting for the runner's time-out.
inline void ExpectFinishes(const char* what, const std::function<void()>& work, DWORD timeoutMs = 10000)
{
    std::atomic<bool> done{false};
    std::thread runner([&] {
        work();
        done = true;
    });
    if (!WaitFor([&] { return done.load(); }, timeoutMs)) {
        std::fprintf(stderr, "%s did not return within %lu ms\n", what, timeoutMs);
        std::fflush(stderr);
        std::_Exit(3);
    }
    runner.join();
}

// The bytes as the stand-in device prints a report: hex, trailing zeros cut.
inline std::string TrimmedHex(const unsigned char* bytes, int length)
{
    while (length > 0 && bytes[length - 1] == 0)
        --length;
    std::string text;
    for (int i = 0; i < length; ++i) {
        char hex[4];
        std::snprintf(hex, sizeof hex, i ? " %02X" : "%02X", bytes[i]);
        text += hex;
    }
    return text;
}

// What releasing every input sends: the four channels, each emptied.
inline const Texts kReleaseAll = {"05 01", "05 02", "05 03", "05 04"};

// The parts one after another.
inline Texts Join(std::initializer_list<Texts> parts)
{
    Texts all;
    for (const Texts& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// "05 <channel> <payload...>".
inline std::string ReportText(int channel, std::initializer_list<int> payload)
{
    unsigned char report[64] = {5, static_cast<unsigned char>(channel)};
    int at = 2;
    for (int b : payload)
        report[at++] = static_cast<unsigned char>(b);
    return TrimmedHex(report, 64);
}

// The keyboard report with the given usages pressed: a 0 byte, then usage u
// as bit u % 8 of map byte u / 8.
inline std::string KeyboardReport(std::initializer_list<int> usages)
{
    unsigned char report[64] = {5, 1, 0};
    for (int u : usages)
        report[3 + u / 8] |= static_cast<unsigned char>(1 << (u % 8));
    return TrimmedHex(report, 64);
}

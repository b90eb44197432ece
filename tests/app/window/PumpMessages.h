#pragma once
// The message pump of the window tests, which run the windows without their
// modal loop: the messages waiting now (at most a bounded number, so that a
// window that asks for a paint on every worker tick still lets the poll look
// at its deadline), and a bounded poll that pumps while it waits.

#include <windows.h>

#include <functional>

#include "WaitFor.h"

inline void Pump()
{
    MSG msg;
    for (int i = 0; i < 50 && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

inline bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs = 10000)
{
    return WaitFor([&] {
        Pump();
        return done();
    }, timeoutMs);
}

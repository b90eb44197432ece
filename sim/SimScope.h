#pragma once
// Resets the simulated HID bus and the virtual clock when made and when
// destroyed, so that each test starts and leaves clean. Part of the virtual
// clock's library: a program on the real clock resets the bus itself.

class SimScope {
public:
    SimScope();
    ~SimScope();
    SimScope(const SimScope&) = delete;
    SimScope& operator=(const SimScope&) = delete;
};

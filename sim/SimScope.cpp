/*
 * Resets the bus before the clock, on entry and exit alike.
 */
#include "SimScope.h"

#include "SimClock.h"
#include "SimHidBus.h"

SimScope::SimScope()
{
    SimHidBus::Instance().Reset();
    SimClockReset();
}

SimScope::~SimScope()
{
    SimHidBus::Instance().Reset();
    SimClockReset();
}

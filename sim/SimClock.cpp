/*
 * Replaces the device clock with a counter that only sleeping moves: a sleep adds its length and
 * records it under one lock, and the query functions copy, take or sum that record.
 */
#include "SimClock.h"

#include "DeviceClock.h"

#include <mutex>
#include <numeric>

namespace {

std::mutex g_lock;
unsigned long long g_now = 0;
std::vector<unsigned int> g_waits;

} // namespace

void DeviceSleep(unsigned int ms)
{
    std::lock_guard<std::mutex> guard(g_lock);
    g_now += ms;
    g_waits.push_back(ms);
}

unsigned long long DeviceTickCount()
{
    std::lock_guard<std::mutex> guard(g_lock);
    return g_now;
}

void SimClockReset()
{
    std::lock_guard<std::mutex> guard(g_lock);
    g_now = 0;
    g_waits.clear();
}

unsigned long long SimClockNow()
{
    return DeviceTickCount();
}

std::vector<unsigned int> SimClockWaits()
{
    std::lock_guard<std::mutex> guard(g_lock);
    return g_waits;
}

std::vector<unsigned int> SimClockTakeWaits()
{
    std::lock_guard<std::mutex> guard(g_lock);
    std::vector<unsigned int> waits;
    // Handing out and clearing under one lock means a wait from another thread lands in this
    // result or the next.
    waits.swap(g_waits);
    return waits;
}

unsigned long long SimClockWaitedMs()
{
    std::lock_guard<std::mutex> guard(g_lock);
    return std::accumulate(g_waits.begin(), g_waits.end(), 0ull);
}

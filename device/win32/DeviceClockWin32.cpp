// The real clock of the device side.
#include "DeviceClock.h"

#include <windows.h>

void DeviceSleep(unsigned int ms)
{
    Sleep(ms);
}

unsigned long long DeviceTickCount()
{
    return GetTickCount64();
}

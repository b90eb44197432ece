// Reads the Windows pointer settings back with the system parameter calls, as
// another program sees them:
//   e2e_pointer_settings
// prints "speed=<n> acceleration=<0|1> lines=<n> doubleclick=<ms>".

#include <windows.h>

#include <cstdio>

int wmain()
{
    int speed = 0;
    SystemParametersInfoW(SPI_GETMOUSESPEED, 0, &speed, 0);
    int mouse[3] = {};
    SystemParametersInfoW(SPI_GETMOUSE, 0, mouse, 0);
    UINT lines = 0;
    SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    std::printf("speed=%d acceleration=%d lines=%u doubleclick=%u\n", speed, mouse[2], lines, GetDoubleClickTime());
    return 0;
}

#include <windows.h>

// The program's entry. The main window is built on the library in later steps;
// until then the program starts and ends without a window.
int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int)
{
    return 0;
}

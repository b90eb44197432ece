// The HID access layer over the simulated bus.
#include "HidAccess.h"

#include "SimHidBus.h"

// Nothing is loaded. The answer is taken from the bus on each call, so SetLibraryMissing shows at
// once, in either direction.
int LoadHidLibrary()
{
    return SimHidBus::Instance().LibraryPresent() ? 0 : -1;
}

bool EnsureHidLibraryLoaded()
{
    return LoadHidLibrary() == 0;
}

bool IsHidLibraryLoaded()
{
    return SimHidBus::Instance().LibraryPresent();
}

// There is nothing to release, and the bus keeps its state: IsHidLibraryLoaded answers the same
// after this call as before.
void FreeHidLibrary()
{
}

HidInterfaceInfo* EnumerateHidInterfaces()
{
    return SimHidBus::Instance().Enumerate();
}

HidHandle* OpenHidPath(const char* path)
{
    return SimHidBus::Instance().Open(path);
}

void CloseHidHandle(HidHandle* handle)
{
    SimHidBus::Instance().Close(handle);
}

int WriteHidReport(HidHandle* handle, const unsigned char* data)
{
    return SimHidBus::Instance().Write(handle, data);
}

int ReadHidReport(HidHandle* handle, unsigned char* dest)
{
    return SimHidBus::Instance().Read(handle, dest);
}

int SendHidFeatureReport(HidHandle* handle, const unsigned char* data, int length)
{
    return SimHidBus::Instance().Feature(handle, data, length);
}

int GetHidManufacturerString(HidHandle* handle, wchar_t* buffer)
{
    // The flag selects the text: false for the manufacturer, true for the product.
    return SimHidBus::Instance().String(handle, false, buffer);
}

int GetHidProductString(HidHandle* handle, wchar_t* buffer)
{
    return SimHidBus::Instance().String(handle, true, buffer);
}

/*
 * Asks Windows to tell a window about HID interfaces that come and go, with the interface class as
 * the filter.
 */
#include "HidDeviceNotification.h"

#include "HidAccess.h"

#include <dbt.h>

HDEVNOTIFY RegisterHidDeviceNotification(HWND window)
{
    DEV_BROADCAST_DEVICEINTERFACE_W filter{};
    filter.dbcc_size = sizeof(filter);
    filter.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
    filter.dbcc_classguid = kHidInterfaceClassGuid;
    return RegisterDeviceNotificationW(window, &filter, DEVICE_NOTIFY_WINDOW_HANDLE);
}

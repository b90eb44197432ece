#include "OwnHidInterface.h"

#include <windows.h>

#include <cwctype>

#include "HidAccess.h"
#include "HidDeviceManager.h"

namespace {

// A narrow device path and a wide one name the same interface; paths are
// ASCII, and the system spells them in either case.
bool SamePath(const char* narrow, const wchar_t* wide)
{
    for (; *narrow && *wide; ++narrow, ++wide) {
        if (static_cast<unsigned char>(*narrow) > 0x7F || *wide > 0x7F)
            return false;
        if (towupper(static_cast<wchar_t>(*narrow)) != towupper(*wide))
            return false;
    }
    return *narrow == 0 && *wide == 0;
}

} // namespace

bool IsOwnHidInterface(const wchar_t* path)
{
    if (!path || !*path)
        return false;
    HidInterfaceInfo* list = EnumerateHidInterfaces();
    bool own = false;
    for (HidInterfaceInfo* info = list; info; info = info->next) {
        if (info->path && SamePath(info->path, path)) {
            own = info->usagePage == HidDeviceManager::kCommandUsagePage &&
                  info->usage == HidDeviceManager::kCommandUsage;
            break;
        }
    }
    FreeHidInterfaceList(list);
    return own;
}

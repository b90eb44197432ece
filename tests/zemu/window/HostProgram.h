#pragma once

// Screenshots of the X screen for the pointer tests, taken with the host's
// import through a HostShell, and their pixels.

#include <windows.h>

#include <memory>
#include <string>

#include "HostShell.h"
#include "ZemuGdiplus.h"

namespace zemutest {

// A screenshot of the whole X screen, or null.
inline std::unique_ptr<Gdiplus::Bitmap> Screenshot(HostShell& host)
{
    static int shots = 0;
    const std::string name = "shot_" + std::to_string(++shots) + ".png";
    if (!host.Run("/usr/bin/import -window root " + host.UnixDir() + name + ".tmp.png && mv " + host.UnixDir() +
                  name + ".tmp.png " + host.UnixDir() + name))
        return nullptr;
    auto bitmap = std::make_unique<Gdiplus::Bitmap>((host.Dir() + std::wstring(name.begin(), name.end())).c_str());
    if (bitmap->GetLastStatus() != Gdiplus::Ok) return nullptr;
    return bitmap;
}

// The colour (0x00RRGGBB) of a screenshot's pixel, 0xFFFFFFFF when outside.
inline DWORD ShotPixel(Gdiplus::Bitmap& shot, int x, int y)
{
    if (x < 0 || y < 0 || x >= static_cast<int>(shot.GetWidth()) || y >= static_cast<int>(shot.GetHeight()))
        return 0xFFFFFFFF;
    Gdiplus::Color c;
    shot.GetPixel(x, y, &c);
    return c.GetValue() & 0x00FFFFFF;
}

} // namespace zemutest

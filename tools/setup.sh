#!/bin/bash
# Installs what the build, the tests and the program need, prepares the
# dependency cache and the clean Wine prefix. Quick when all is in place.
set -euo pipefail
source "$(dirname "$0")/env.sh"

PACKAGES="g++-mingw-w64-x86-64-posix mingw-w64 libz-mingw-w64-dev wine wine64 xvfb xauth
xdotool imagemagick fonts-open-sans fonts-wqy-microhei googletest tcl cmake ninja-build
libxml2-utils sqlite3 python3 librsvg2-bin dpkg-dev xz-utils patch make gcc openssl osslsigncode pulseaudio"

# Source packages come from deb-src entries made from the machine's own apt
# sources, so no host is named here. A new entry needs the lists read anew.
SRC_LIST=/etc/apt/sources.list.d/pelkor-src.sources
if [ ! -f "$SRC_LIST" ]; then
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
        sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources > "$SRC_LIST"
    elif [ -f /etc/apt/sources.list ]; then
        grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' > /etc/apt/sources.list.d/pelkor-src.list
        touch "$SRC_LIST"
    fi
    pelkor_apt_update_once
fi

missing=""
for p in $PACKAGES; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
    echo "setup: installing$missing"
    pelkor_apt_update_once
    apt-get install -y -q $missing
fi

bash "$PELKOR_ROOT/tools/deps.sh"

# The clean Wine prefix, made once.
if [ ! -f "$PELKOR_WINE_BASE/prefix/system.reg" ]; then
    echo "setup: creating the Wine prefix"
    rm -rf "$PELKOR_WINE_BASE"
    mkdir -p "$PELKOR_WINE_BASE/home"
    (
        export WINEPREFIX="$PELKOR_WINE_BASE/prefix" HOME="$PELKOR_WINE_BASE/home"
        unset DISPLAY
        wineboot -i >/dev/null 2>&1 || true
        wineserver -w || true
    )
    [ -f "$PELKOR_WINE_BASE/prefix/system.reg" ] || { echo "setup: wineboot made no prefix" >&2; exit 1; }
fi
# Settings of the prefix; a new value of PREFIX_SETTINGS makes every build
# folder take a fresh copy. Unmanaged X windows: with no window manager on the
# virtual display, hiding a managed window waits for one for seconds. Chinese
# text: the prefix links no CJK font behind the library's fonts and the usual
# Chinese font names, so they fall back to WenQuanYi Micro Hei.
PREFIX_SETTINGS=3
if [ "$(cat "$PELKOR_WINE_BASE/prefix/.pelkor-settings" 2>/dev/null)" != "$PREFIX_SETTINGS" ]; then
    (
        export WINEPREFIX="$PELKOR_WINE_BASE/prefix" HOME="$PELKOR_WINE_BASE/home"
        unset DISPLAY
        wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
        link='HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink'
        for face in "Open Sans" "Open Sans Semibold" "Open Sans Light" "Open Sans ExtraBold" "Tahoma" "Segoe UI"; do
            wine reg add "$link" /v "$face" /t REG_MULTI_SZ /d "wqy-microhei.ttc,WenQuanYi Micro Hei" /f >/dev/null 2>&1
        done
        for face in "SimSun" "NSimSun" "SimHei" "MS Song" "Microsoft YaHei"; do
            wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "$face" /d "WenQuanYi Micro Hei" /f >/dev/null 2>&1
        done
        wineserver -w || true
    )
    echo "$PREFIX_SETTINGS" > "$PELKOR_WINE_BASE/prefix/.pelkor-settings"
fi
echo "setup: ready"

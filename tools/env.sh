# Shared settings of the tools scripts; sourced, not run.
PELKOR_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# Everything built or downloaded outside the work tree lives here.
PELKOR_CACHE="${PELKOR_CACHE:-/var/cache/pelkor}"
PELKOR_DEPS="$PELKOR_CACHE/deps"
# The clean Wine prefix made once; every build folder copies it for its own use.
PELKOR_WINE_BASE="$PELKOR_CACHE/wine"
PELKOR_TOOLCHAIN="$PELKOR_ROOT/cmake/mingw-w64-x86_64.cmake"
JOBS="$(nproc)"
export WINEDEBUG=-all WINEARCH=win64 DEBIAN_FRONTEND=noninteractive
export PELKOR_ROOT PELKOR_CACHE PELKOR_DEPS PELKOR_WINE_BASE JOBS

# apt-get update, at most once per script run.
PELKOR_APT_UPDATED=0
pelkor_apt_update_once() {
    if [ "$PELKOR_APT_UPDATED" = 0 ]; then
        apt-get update -q >/dev/null
        PELKOR_APT_UPDATED=1
    fi
}

# Point wine at a prefix and a home of the given folder, creating them from the
# clean base prefix when missing.
pelkor_use_wine() {
    # Absolute, or the prefix's shell-folder links would point nowhere later.
    local dir
    dir="$(realpath -m "$1")"
    export WINEPREFIX="$dir/wineprefix"
    export HOME="$dir/home"
    mkdir -p "$HOME"
    if [ ! -f "$WINEPREFIX/system.reg" ] ||
       ! cmp -s "$WINEPREFIX/.pelkor-settings" "$PELKOR_WINE_BASE/prefix/.pelkor-settings"; then
        rm -rf "$WINEPREFIX"
        cp -a "$PELKOR_WINE_BASE/prefix" "$WINEPREFIX"
        # The user's shell folders (Documents and the like) link to the home
        # the prefix was made with; each copy gets its own.
        local link
        for link in "$WINEPREFIX"/drive_c/users/*/*; do
            if [ -L "$link" ] && [ "$(readlink "$link")" = "$PELKOR_WINE_BASE/home" ]; then
                ln -sfn "$HOME" "$link"
            fi
        done
    fi
}

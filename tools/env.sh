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

# Starts a virtual X display of our own (the server picks a free number) and
# exports DISPLAY; its process id is left in PELKOR_XVFB_PID.
#   pelkor_start_xvfb <file for the display number>
PELKOR_XVFB_PID=""
pelkor_start_xvfb() {
    rm -f "$1"
    Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$1" >/dev/null 2>&1 &
    PELKOR_XVFB_PID=$!
    local _
    for _ in $(seq 100); do [ -s "$1" ] && break; sleep 0.1; done
    [ -s "$1" ] || { echo "Xvfb did not start" >&2; return 1; }
    export DISPLAY=":$(head -n1 "$1")"
}

# Stops what pelkor_start_xvfb started, if anything.
pelkor_stop_xvfb() {
    if [ -n "$PELKOR_XVFB_PID" ]; then
        kill "$PELKOR_XVFB_PID" 2>/dev/null || true
        wait "$PELKOR_XVFB_PID" 2>/dev/null || true
        PELKOR_XVFB_PID=""
    fi
}

# The persistent wine server of the current prefix, set up once; a server of
# the prefix left by an earlier run would refuse to make way, so it ends first.
pelkor_start_wineserver() {
    wineserver -k >/dev/null 2>&1 || true
    wineserver -w >/dev/null 2>&1 || true
    wineserver -p
    wine cmd /c exit >/dev/null 2>&1 || true
}

# A scratch folder of a script's own, with its own virtual display and wine
# prefix (and later its server), all ended and removed when the script exits.
# Sets WORK.
#   pelkor_scratch_session <name>
pelkor_scratch_session() {
    WORK="$(mktemp -d "/tmp/pelkor-$1.XXXXXX")"
    trap pelkor_end_scratch_session EXIT INT TERM
    pelkor_start_xvfb "$WORK/display"
    pelkor_use_wine "$WORK"
}

pelkor_end_scratch_session() {
    WINEPREFIX="$WORK/wineprefix" wineserver -k >/dev/null 2>&1 || true
    pelkor_stop_xvfb
    rm -rf "$WORK"
    trap - EXIT INT TERM
}

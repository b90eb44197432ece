#!/bin/bash
# Builds everything and runs every test under wine, with a virtual X display
# and a persistent wineserver; stops what it started on every exit path.
#   tools/test.sh [ctest arguments]
# PELKOR_BUILD_DIR (default build/test) and PELKOR_TARGETS (default: all) narrow a run.
set -euo pipefail
source "$(dirname "$0")/env.sh"

bash "$PELKOR_ROOT/tools/setup.sh"

BUILD="${PELKOR_BUILD_DIR:-$PELKOR_ROOT/build/test}"
mkdir -p "$BUILD"
if [ ! -f "$BUILD/build.ninja" ]; then
    cmake -S "$PELKOR_ROOT" -B "$BUILD" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$PELKOR_TOOLCHAIN" \
        -DCMAKE_BUILD_TYPE=Debug -DPELKOR_CHECKS=ON -DPELKOR_DEPS="$PELKOR_DEPS"
fi
if [ -n "${PELKOR_TARGETS:-}" ]; then
    # shellcheck disable=SC2086
    cmake --build "$BUILD" -j "$JOBS" --target $PELKOR_TARGETS
else
    cmake --build "$BUILD" -j "$JOBS"
fi

pelkor_use_wine "$BUILD"

XVFB_PID=""
cleanup() {
    wineserver -k >/dev/null 2>&1 || true
    if [ -n "$XVFB_PID" ]; then kill "$XVFB_PID" 2>/dev/null || true; wait "$XVFB_PID" 2>/dev/null || true; fi
    rm -f "$BUILD/.display"
}
trap cleanup EXIT INT TERM

# A free display number, chosen by the server itself.
rm -f "$BUILD/.display"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$BUILD/.display" >/dev/null 2>&1 &
XVFB_PID=$!
for _ in $(seq 100); do [ -s "$BUILD/.display" ] && break; sleep 0.1; done
[ -s "$BUILD/.display" ] || { echo "test: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$BUILD/.display")"

# A server of this prefix left by an earlier run would refuse to make way.
wineserver -k >/dev/null 2>&1 || true
wineserver -w >/dev/null 2>&1 || true
wineserver -p
wine cmd /c exit >/dev/null 2>&1 || true

cd "$BUILD"
ctest --output-on-failure --no-tests=error -j "$JOBS" "$@"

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

cleanup() {
    wineserver -k >/dev/null 2>&1 || true
    pelkor_stop_xvfb
}
trap cleanup EXIT INT TERM
pelkor_start_xvfb "$BUILD/.display"
pelkor_start_wineserver

cd "$BUILD"
ctest --output-on-failure --no-tests=error -j "$JOBS" "$@"

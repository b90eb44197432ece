#!/bin/bash
# Builds the program, lays out its folder and starts it under wine, on the
# user's display or, when there is none, on a virtual one.
#   tools/run.sh          the program, Pelkor.exe
#   tools/run.sh --sim    the simulation build, Pelkor-sim.exe, with a simulated
#                         mouse plugged in; lines appended to sim-control.txt in
#                         the program folder plug devices in and out (see
#                         sim/SimProgram.cpp), sim-traffic.log shows their reports
set -euo pipefail
source "$(dirname "$0")/env.sh"

bash "$PELKOR_ROOT/tools/setup.sh"

BUILD="${PELKOR_BUILD_DIR:-$PELKOR_ROOT/build/release}"
PROGRAM="$BUILD/Pelkor"
if [ ! -f "$BUILD/build.ninja" ]; then
    cmake -S "$PELKOR_ROOT" -B "$BUILD" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$PELKOR_TOOLCHAIN" \
        -DCMAKE_BUILD_TYPE=Release -DPELKOR_TESTS=OFF -DPELKOR_DEPS="$PELKOR_DEPS"
fi
SIM=0
if [ "${1:-}" = "--sim" ]; then
    SIM=1
    shift
fi
cmake --build "$BUILD" -j "$JOBS"
rm -rf "$PROGRAM"
cmake --install "$BUILD" --prefix "$PROGRAM" >/dev/null
EXE=Pelkor.exe
if [ "$SIM" = 1 ]; then
    cmake --install "$BUILD" --prefix "$PROGRAM" --component sim >/dev/null
    echo "attach 3A6E 6650 mouse" >"$PROGRAM/sim-control.txt"
    EXE=Pelkor-sim.exe
fi

pelkor_use_wine "$BUILD"
cleanup() {
    wineserver -k >/dev/null 2>&1 || true
    pelkor_stop_xvfb
}
trap cleanup EXIT INT TERM
if [ -z "${DISPLAY:-}" ]; then
    pelkor_start_xvfb "$BUILD/.display"
    echo "run: no display; the program runs on the virtual display $DISPLAY"
fi
echo "run: starting $PROGRAM/$EXE"
cd "$PROGRAM"
wine "$EXE" "$@"

#!/bin/bash
# The whole program's figures under Wine, on a virtual display of its own:
#  - start-up to the first painted main window of Pelkor.exe, beside a bare
#    GDI+ layered window of the same size (startup_bench.exe);
#  - CPU time of the running Pelkor-sim.exe over 10 s, idle with no device and
#    with a simulated mouse plugged in (goal: under 1 % of one core).
#   bench/program_bench.sh [build folder, default build/bench]
# The build folder is configured as a Release build (the shipped options, no
# checks) when it is new; the simulation's program folder (sim-program) and
# bin/startup_bench.exe are built in it first.
set -euo pipefail
source "$(dirname "$0")/../tools/env.sh"
BUILD="${1:-$PELKOR_ROOT/build/bench}"
PROGRAM="$BUILD/sim-program"
bash "$PELKOR_ROOT/tools/setup.sh"
if [ ! -f "$BUILD/build.ninja" ]; then
    cmake -S "$PELKOR_ROOT" -B "$BUILD" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$PELKOR_TOOLCHAIN" \
        -DCMAKE_BUILD_TYPE=Release -DPELKOR_DEPS="$PELKOR_DEPS" >/dev/null
fi
cmake --build "$BUILD" -j "$JOBS" --target sim_program startup_bench >/dev/null
pelkor_scratch_session bench
cp -a "$PROGRAM" "$WORK/program"
pelkor_start_wineserver

echo "== start-up"
wine "$BUILD/bin/startup_bench.exe" "Z:${WORK//\//\\}\\program" "${PELKOR_BENCH_RUNS:-7}" | tr -d '\r'

echo "== idle CPU of Pelkor-sim.exe (10 s each)"
: >"$WORK/control.txt"
export PELKOR_SIM_CONTROL="Z:${WORK//\//\\}\\control.txt" PELKOR_SIM_TRAFFIC="Z:${WORK//\//\\}\\traffic.log"
(cd "$WORK/program" && exec wine Pelkor-sim.exe >/dev/null 2>&1) &
program_pid=$!
for _ in $(seq 600); do xdotool search --onlyvisible --name '^Ostrel Q770$' >/dev/null 2>&1 && break; sleep 0.1; done
# The wine server of this prefix, not another one of the machine.
server_pid=""
for pid in $(pgrep wineserver); do
    if tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX"; then
        server_pid="$pid"
    fi
done
[ -n "$server_pid" ] || { echo "program_bench: no wine server of the prefix" >&2; exit 1; }
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
hz="$(getconf CLK_TCK)"
measure() {
    local p0 s0 p1 s1
    p0="$(ticks "$program_pid")" s0="$(ticks "$server_pid")"
    sleep 10
    p1="$(ticks "$program_pid")" s1="$(ticks "$server_pid")"
    awk -v p=$((p1 - p0)) -v s=$((s1 - s0)) -v hz="$hz" -v what="$1" \
        'BEGIN { printf "%-34s program %5.2f %% of a core, wineserver %5.2f %%\n", what, 100 * p / hz / 10, 100 * s / hz / 10 }'
}
sleep 3  # the start-up refresh is over
measure "no device"
echo "attach 3A6E 6650 mouse" >>"$WORK/control.txt"
for _ in $(seq 150); do grep -q 'output 65 00 07 F9' "$WORK/traffic.log" 2>/dev/null && break; sleep 0.1; done
sleep 3
measure "a simulated mouse plugged in"

#!/bin/bash
# Every benchmark of bench/ in one run on one Release build, each under its
# goal, so that the figures meet the same machine:
#   bench/all.sh [build folder, default build/bench]
# The whole program's figures (start-up, idle CPU) come last, from
# program_bench.sh on the same build folder.
set -euo pipefail
source "$(dirname "$0")/../tools/env.sh"
BUILD="${1:-$PELKOR_ROOT/build/bench}"
bash "$PELKOR_ROOT/tools/setup.sh"
if [ ! -f "$BUILD/build.ninja" ]; then
    cmake -S "$PELKOR_ROOT" -B "$BUILD" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$PELKOR_TOOLCHAIN" \
        -DCMAKE_BUILD_TYPE=Release -DPELKOR_DEPS="$PELKOR_DEPS" >/dev/null
fi
# One line per benchmark: its program, its arguments, its goal.
BENCHES=(
    "storage_bench||the layer within 1.2x of the bare SQLite C interface"
    "storage_xml_bench||XmlDocument faster than the platform's MSXML (ratio under 1)"
    "device_bench||a burst of settings within 1.05x of the protocol's fixed waits"
    "zemu_render_bench||the nine-part frame within 1.5x of one GDI+ DrawImage"
    "zemu_dialog_bench||full and hover repaint within 17 ms (15 ms floor), hover work under 1 ms"
    "page_dpi_bench||slider release to the last frame byte within 1.1x of the worker's tick"
    "visualizer_bench||a frame's work under 1 ms, under 7 % of one core while active"
    "stream_bench|2|a slow mouse gets fewer frames, none waiting, each with the latest colours"
)
targets=()
for line in "${BENCHES[@]}"; do targets+=("${line%%|*}"); done
cmake --build "$BUILD" -j "$JOBS" --target "${targets[@]}" >/dev/null

pelkor_scratch_session bench-all
pelkor_start_wineserver

echo "machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
for line in "${BENCHES[@]}"; do
    name="${line%%|*}" rest="${line#*|}"
    args="${rest%%|*}" goal="${rest#*|}"
    echo
    echo "== $name (goal: $goal)"
    # shellcheck disable=SC2086 # the arguments are words
    (cd "$BUILD/bin" && wine "./$name.exe" $args 2>&1 | tr -d '\r') || echo "$name failed"
done
pelkor_end_scratch_session
echo
echo "== program_bench (goals: start-up within 1.5x of a bare layered window, idle under 1 % of a core)"
bash "$PELKOR_ROOT/bench/program_bench.sh" "$BUILD"

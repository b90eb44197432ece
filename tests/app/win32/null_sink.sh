#!/bin/bash
# Runs the WASAPI tests of the Visualizer once more with a sound server that
# has a null sink, so that Wine presents a default render endpoint and the
# real capture path runs up to the loopback capture Wine refuses. The server
# is ours alone (its own folder and socket) and is stopped on every exit.
#   null_sink.sh <app_win32_tests.exe>
# Exits 77 (skipped) when pulseaudio is not installed.
set -euo pipefail
exe="$1"
command -v pulseaudio >/dev/null || { echo "skipped: pulseaudio is not installed"; exit 77; }

work="$(mktemp -d)"
server=""
cleanup() {
    if [ -n "$server" ]; then kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

mkdir -p "$work/home" "$work/runtime"
socket="$work/native"
HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/home/config" \
    pulseaudio --daemonize=no --use-pid-file=no --exit-idle-time=-1 --disallow-exit -n \
    --load="module-null-sink sink_name=pelkor_null" \
    --load="module-native-protocol-unix socket=$socket auth-anonymous=1" \
    --log-target=file:"$work/pulse.log" >/dev/null 2>&1 &
server=$!
for _ in $(seq 100); do [ -S "$socket" ] && break; sleep 0.1; done
[ -S "$socket" ] || { echo "FAIL: the sound server did not start"; cat "$work/pulse.log" 2>/dev/null; exit 1; }

PULSE_SERVER="unix:$socket" PELKOR_SOUND_SERVER=1 wine "$exe" --gtest_brief=1

# Shared steps of the whole-program tests; sourced, not run.
#
# Each test gets a folder of its own under /tmp with a Wine prefix copied from
# the clean base prefix (so its registry starts empty), its own HOME and
# Documents, its own wineserver, a copy of the program folder, the simulation's
# control file and traffic log. Everything it started is stopped and the
# folder removed on every exit path. The X display is the test runner's.
#
#   source e2e_lib.sh
#   e2e_setup <program folder> <shots folder>
#   e2e_start                      # Pelkor-sim.exe, waits for its window
#   e2e_start_with_mouse           # the same in English, a simulated mouse plugged in
#   sim attach 3A6E 6650 mouse     # a line for the control file
#   wait_log '3A6E:6650 output 65 00 07 F9' 15
#   click 31 151                   # window client coordinates
#   shot home                      # the screen, kept in the shots folder
set -euo pipefail

E2E_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
# shellcheck source=../../tools/env.sh
source "$E2E_ROOT/tools/env.sh"

E2E_DIR=""
E2E_PROGRAM=""
E2E_SHOTS=""
E2E_PID=""

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

ok() {
    echo "ok: $*"
}

e2e_cleanup() {
    local status=$?
    if [ -n "$E2E_DIR" ]; then
        if [ "$status" != 0 ] && [ -s "$E2E_DIR/traffic.log" ]; then
            echo "-- the last reports of the traffic log:" >&2
            tail -n 25 "$E2E_DIR/traffic.log" | cut -c1-160 >&2
        fi
        # The prefix's own server ends every process of the test with it.
        WINEPREFIX="$E2E_DIR/wineprefix" wineserver -k >/dev/null 2>&1 || true
        WINEPREFIX="$E2E_DIR/wineprefix" wineserver -w >/dev/null 2>&1 || true
        rm -rf "$E2E_DIR"
    fi
    exit "$status"
}

# Polls a command until it succeeds or the deadline (seconds) passes.
wait_until() {
    local seconds="$1"
    shift
    local deadline=$((SECONDS + seconds))
    until "$@" >/dev/null 2>&1; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.1
    done
}

# The Windows path of a Linux path (Z: is the root).
winpath() {
    echo "Z:${1//\//\\}"
}

e2e_setup() {
    local program="$1"
    E2E_SHOTS="$2"
    [ -f "$program/Pelkor-sim.exe" ] || fail "no simulation build in $program"
    [ -n "${DISPLAY:-}" ] || fail "no X display"
    E2E_DIR="$(mktemp -d /tmp/pelkor-e2e.XXXXXX)"
    trap e2e_cleanup EXIT INT TERM
    mkdir -p "$E2E_SHOTS"
    pelkor_use_wine "$E2E_DIR"
    E2E_PROGRAM="$E2E_DIR/program"
    cp -a "$program" "$E2E_PROGRAM"
    : >"$E2E_DIR/control.txt"
    : >"$E2E_DIR/traffic.log"
    export PELKOR_SIM_CONTROL="$(winpath "$E2E_DIR/control.txt")"
    export PELKOR_SIM_TRAFFIC="$(winpath "$E2E_DIR/traffic.log")"
    wineserver -p
}

# The Documents folder of the test's Windows user (the prefix links it to HOME).
documents() {
    local link
    for link in "$WINEPREFIX"/drive_c/users/*/Documents; do
        [ -L "$link" ] && { readlink -f "$link"; return 0; }
    done
    return 1
}

# Sets text <id> of the installed language file <language id> (UTF-16LE
# with a byte-order mark, as the program reads it).
set_text() {
    local lan="$E2E_PROGRAM/language/$1.lan"
    iconv -f UTF-16 -t UTF-8 "$lan" | sed "s/^$2=.*/$2=$3/" | iconv -f UTF-8 -t UTF-16LE >"$lan.new"
    printf '\xff\xfe' | cat - "$lan.new" >"$lan"
    rm -f "$lan.new"
}

# The X id of the visible main window (1200 pixels wide).
main_window() {
    local id
    for id in $(xdotool search --onlyvisible --name '^Ostrel Q770$' 2>/dev/null); do
        if xdotool getwindowgeometry "$id" 2>/dev/null | grep -q 'Geometry: 1200x720'; then
            echo "$id"
            return 0
        fi
    done
    return 1
}

no_main_window() {
    ! main_window
}

# Starts the simulation build in the test's program folder (extra variables
# may be given as NAME=value) and waits for its window.
e2e_start() {
    (cd "$E2E_PROGRAM" && exec env "$@" wine Pelkor-sim.exe >/dev/null 2>&1) &
    E2E_PID=$!
    wait_until 60 main_window || fail "the main window did not appear"
}

# The program in English with the simulated mouse plugged in and its first
# reports over, as most tests begin.
e2e_start_with_mouse() {
    e2e_start LANG=en_US.UTF-8 LC_ALL=en_US.UTF-8
    sim attach 3A6E 6650 mouse
    wait_log '3A6E:6650 output 65 00 07 F9'
    wait_quiet 3
}

# Ends the running program (its process and nothing else of the prefix).
e2e_stop() {
    if [ -n "$E2E_PID" ]; then
        kill "$E2E_PID" 2>/dev/null || true
        wait "$E2E_PID" 2>/dev/null || true
        E2E_PID=""
    fi
    wait_until 20 no_main_window || fail "the program did not end"
}

sim() {
    echo "$*" >>"$E2E_DIR/control.txt"
}

# The X id of the program's shown message box (its window is "MessageBox").
message_box() {
    xdotool search --onlyvisible --name '^MessageBox$' 2>/dev/null | head -1 | grep .
}

no_message_box() {
    ! message_box
}

# Presses a point of the shown message box (380 x 200): its one button at
# 190 175, or OK at 120 175 and cancel at 260 175. The box is looked up
# again when its window went away meanwhile: Wine makes a window's X window
# again when its style changes.
click_message_box() {
    local box bx by
    for _ in 1 2 3 4 5 6 7 8 9 10; do
        if box="$(message_box)" &&
            read -r bx by < <(window_position "$box") && [ -n "$by" ]; then
            xdotool mousemove $((bx + $1 + 1)) $((by + $2 + 1)) sleep 0.05 mousemove $((bx + $1)) $((by + $2)) sleep 0.1 click 1
            return 0
        fi
        sleep 0.2
    done
    fail "no message box to press"
}

has_log() {
    grep -q -- "$1" "$E2E_DIR/traffic.log"
}

wait_log() {
    wait_until "${2:-15}" has_log "$1" || { cat "$E2E_DIR/traffic.log" >&2; fail "no '$1' in the traffic log"; }
}

# Waits until the traffic log has not grown for `quiet` seconds: the jobs
# that a plug-in or a choice queued have all run (a refresh waits 1 to 1.5 s
# before it scans).
wait_quiet() {
    local quiet="$1" deadline=$((SECONDS + 30)) size last
    last="$(stat -c %s "$E2E_DIR/traffic.log")"
    local since=$SECONDS
    while [ $((SECONDS - since)) -lt "$quiet" ]; do
        [ "$SECONDS" -lt "$deadline" ] || fail "the traffic did not settle"
        sleep 0.2
        size="$(stat -c %s "$E2E_DIR/traffic.log")"
        [ "$size" = "$last" ] || { last="$size"; since=$SECONDS; }
    done
}

traffic() {
    cat "$E2E_DIR/traffic.log"
}

# How many lines of the traffic log hold the pattern; whether at least $1
# hold the pattern $2.
lines_of() { traffic | grep -c -- "$1" || true; }
has_count() { [ "$(lines_of "$2")" -ge "$1" ]; }

# The settings database of the test's Windows user, read with the host's
# sqlite3; wait_db polls a query until it answers $2 or fails with $3.
db_file() { echo "$(documents)/Ostrel Q770 Files/db/Ostrel Q770_V2_data_v6.db"; }
query() { sqlite3 "$(db_file)" "$1"; }
db_is() { [ "$(query "$1")" = "$2" ]; }
wait_db() { wait_until 15 db_is "$1" "$2" || fail "$3: '$(query "$1")', not '$2'"; }

# A window's top-left corner on the screen, "X Y"; negative where it stands
# partly off the screen's left or top edge.
window_position() {
    xdotool getwindowgeometry "$1" 2>/dev/null |
        sed -n 's/.*Position: \(-\{0,1\}[0-9]*\),\(-\{0,1\}[0-9]*\).*/\1 \2/p'
}

# The window's top-left corner on the screen: "X Y". The window is looked up
# each time: Wine makes its X window again when the window's style changes.
window_origin() {
    local id
    id="$(main_window)" || fail "the main window is gone"
    window_position "$id"
}

# Moves to and clicks a point of the window's client area. The pointer comes
# from a pixel beside it, so that the window sees it arrive even when it
# rests there already (a control takes a click only once hovered).
click() {
    local origin x y
    read -r -a origin <<<"$(window_origin)"
    x=$((origin[0] + $1)) y=$((origin[1] + $2))
    xdotool mousemove $((x + 1)) $((y + 1)) sleep 0.05 mousemove "$x" "$y" sleep 0.1 click 1
}

# A screenshot of the screen into the shots folder; its path.
shot() {
    local file="$E2E_SHOTS/$1.png"
    import -window root "$file"
    echo "$file"
}

# The client area's rectangle (x y w h in client coordinates) of a shot,
# as a fingerprint of its pixels.
region_sum() {
    local origin
    read -r -a origin <<<"$(window_origin)"
    convert "$1" -crop "$4x$5+$((origin[0] + $2))+$((origin[1] + $3))" +repage -depth 8 rgb:- | md5sum | cut -c1-12
}

# The share (0 to 1) of the region's pixels brighter than a third.
region_bright() {
    local origin
    read -r -a origin <<<"$(window_origin)"
    convert "$1" -crop "$4x$5+$((origin[0] + $2))+$((origin[1] + $3))" +repage -colorspace Gray \
        -threshold 33% -format '%[fx:mean]' info:
}

# Waits until a fresh shot's region shows something (a text, a picture) and
# differs from a fingerprint; the new shot.
wait_region_change() {
    local name="$1" before="$2" x="$3" y="$4" w="$5" h="$6"
    local deadline=$((SECONDS + 15)) file
    while :; do
        file="$(shot "$name")"
        if awk -v v="$(region_bright "$file" "$x" "$y" "$w" "$h")" 'BEGIN { exit !(v > 0.005) }' &&
            [ "$(region_sum "$file" "$x" "$y" "$w" "$h")" != "$before" ]; then
            echo "$file"
            return 0
        fi
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.2
    done
}

# Waits until a fresh shot's region has at least (or, with "below", less
# than) the share of bright pixels; the shot.
wait_bright() {
    local name="$1" x="$2" y="$3" w="$4" h="$5" share="$6" mode="${7:-above}"
    local deadline=$((SECONDS + 15)) file value
    while :; do
        file="$(shot "$name")"
        value="$(region_bright "$file" "$x" "$y" "$w" "$h")"
        if [ "$mode" = above ]; then
            awk -v v="$value" -v s="$share" 'BEGIN { exit !(v >= s) }' && { echo "$file"; return 0; }
        else
            awk -v v="$value" -v s="$share" 'BEGIN { exit !(v < s) }' && { echo "$file"; return 0; }
        fi
        [ "$SECONDS" -lt "$deadline" ] || { echo "bright share $value" >&2; return 1; }
        sleep 0.2
    done
}

# Opens item n of the shown tab set until a region of the page shows
# something: a click that a job's disabled window lost is given again.
#   open_tab <item> <shot name> <x> <y> <w> <h>
open_tab() {
    local item="$1" name="$2"
    shift 2
    for _ in 1 2 3; do
        click 31 $((60 + item * 61 + 30))
        wait_bright "$name" "$@" 0.02 >/dev/null && return 0
    done
    return 1
}

reg_value() {
    wine reg query 'HKCU\Software\Ostrel Q770' /v "$1" 2>/dev/null | tr -d '\r' | awk -v n="$1" '$1 == n { print $3 }'
}

# Watches the main window from another process for the given seconds with
# the watcher (e2e_watch_window): its input state and the wait dialog, one
# line per change, into watch.txt. It may start before the program.
watch_start() {
    local watcher="$1" seconds="$2"
    : >"$E2E_DIR/watch.txt"
    wine "$watcher" "$seconds" "$(winpath "$E2E_DIR/watch.txt")" >/dev/null 2>&1 &
}

# How often the watched window went from disabled back to taking input.
watch_disabled_spells() {
    awk '/enabled=0/ { off = 1 } /enabled=1/ && off { n++; off = 0 } END { print n + 0 }' "$E2E_DIR/watch.txt"
}

has_spells() {
    [ "$(watch_disabled_spells)" -ge "$1" ]
}

# Waits until the window has been disabled and given back at least n times
# since the watch began: so many jobs are over.
wait_spells() {
    wait_until "${2:-15}" has_spells "$1" || { cat "$E2E_DIR/watch.txt" >&2; fail "fewer than $1 jobs disabled the window"; }
}

# The watcher's last state.
watch_last() {
    tail -n 1 "$E2E_DIR/watch.txt" | cut -d' ' -f2-
}

watch_is() {
    [ "$(watch_last)" = "$1" ]
}

#!/bin/bash
# The soak under faults: Pelkor-sim.exe on a virtual display of its own for a
# set time, driven at random as a restless user would (tabs, buttons, radios,
# sliders, combos, lists, the wheel, typing, dialogs opened and closed), while
# simulated mice and a keyboard are plugged in and out and the devices'
# faults (no reply, late replies, failed writes and feature reports, an
# unplug in the middle of a job) are switched on and off through the
# simulation's control file. Every few minutes, and at the end, a checkpoint
# with a sound mouse: a report rate and a DPI stage chosen on the DPI page
# must reach the device and the settings database.
#
# Afterwards it checks and prints: the program answers a message within a
# bound; its worker finishes a fresh job (the checkpoint's frames and rows);
# the settings database passes PRAGMA integrity_check and holds the
# checkpoint's values; the process's GDI and USER objects and memory, sampled
# through the run, did not grow without bound (a table of samples and the
# growth). Exit 0 when every check holds.
#
#   bench/soak.sh [-t seconds] [-s seed] [build folder, default build/test]
#   SOAK_SECONDS (600), SOAK_SEED (from the clock), SOAK_DISPLAY (a free one),
#   SOAK_SHOTS (/tmp/soak-shots)
# The same seed makes the same choices again (the program's timing may still
# differ). The build folder is configured as tools/test.sh does (the checked
# Debug build) when it is new.
set -euo pipefail
HERE="$(cd "$(dirname "$0")" && pwd)"
source "$HERE/../tools/env.sh"

SECONDS_TOTAL="${SOAK_SECONDS:-600}"
SEED="${SOAK_SEED:-$(($(date +%s) % 100000))}"
while getopts "t:s:" option; do
    case "$option" in
    t) SECONDS_TOTAL="$OPTARG" ;;
    s) SEED="$OPTARG" ;;
    *) echo "usage: soak.sh [-t seconds] [-s seed] [build folder]" >&2; exit 2 ;;
    esac
done
shift $((OPTIND - 1))
BUILD="${1:-$PELKOR_ROOT/build/test}"
SHOTS="${SOAK_SHOTS:-/tmp/soak-shots}"

if [ ! -f "$BUILD/build.ninja" ]; then
    bash "$PELKOR_ROOT/tools/setup.sh"
    cmake -S "$PELKOR_ROOT" -B "$BUILD" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$PELKOR_TOOLCHAIN" \
        -DCMAKE_BUILD_TYPE=Debug -DPELKOR_CHECKS=ON -DPELKOR_DEPS="$PELKOR_DEPS" >/dev/null
fi
cmake --build "$BUILD" -j "$JOBS" --target sim_program e2e_probe_program >/dev/null
PROBE="$BUILD/bin/e2e_probe_program.exe"

# ---- the display, then the e2e steps (their folder, prefix, wineserver) ----
XVFB_PID=""
XVFB_FILE="$(mktemp /tmp/soak-display.XXXXXX)"
if [ -n "${SOAK_DISPLAY:-}" ]; then
    Xvfb ":$SOAK_DISPLAY" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
    XVFB_PID=$!
    echo "$SOAK_DISPLAY" >"$XVFB_FILE"
else
    Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$XVFB_FILE" >/dev/null 2>&1 &
    XVFB_PID=$!
fi
for _ in $(seq 100); do [ -s "$XVFB_FILE" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$XVFB_FILE")"
rm -f "$XVFB_FILE"
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

source "$PELKOR_ROOT/tests/e2e/e2e_lib.sh"
set +e
rm -rf "$SHOTS"
e2e_setup "$BUILD/sim-program" "$SHOTS"
soak_cleanup() {
    local status=$?
    [ -z "$XVFB_PID" ] || { kill "$XVFB_PID" 2>/dev/null; wait "$XVFB_PID" 2>/dev/null; }
    XVFB_PID=""
    (exit "$status")
    e2e_cleanup
}
trap soak_cleanup EXIT INT TERM
RANDOM="$SEED"
LOG="$E2E_DIR/traffic.log"
ACTIONS_FILE="$SHOTS/actions.txt"
: >"$ACTIONS_FILE"

MOUSE=(3A6E 6650 mouse)
DEVICES=("3A6E 6650 mouse" "3A70 7720 mouse" "3A5C 1150 keyboard")
tab() { echo 31 $((60 + $1 * 61 + 30)); }
rand() { echo $((RANDOM % ($2 - $1 + 1) + $1)); }
# One line per action, to repeat a failing run by reading what led to it.
note() { echo "$((SECONDS - START))s $*" >>"$ACTIONS_FILE"; }

declare -A COUNT=()
count() { COUNT[$1]=$((${COUNT[$1]:-0} + 1)); }

plugged() {
    local id="$1:$2"
    [ "$(grep -E "^[0-9]+ $id (attach|detach)$" "$LOG" | tail -1 | cut -d' ' -f3)" = attach ]
}

program_alive() { [ -n "$E2E_PID" ] && kill -0 "$E2E_PID" 2>/dev/null; }

# The Linux process that runs Pelkor-sim.exe: its resident memory in KiB.
program_rss() {
    local pid
    for pid in $(pgrep -f 'Pelkor-sim\.exe'); do
        if tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX"; then
            awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status"
            return 0
        fi
    done
    echo -1
}

SAMPLES=()
ACTIONS=0
NO_ANSWER=0
ANSWERS=0
# A probe: the answer's time and the objects, with the memory; one sample.
sample() {
    local line rss
    if line="$(wine "$PROBE" 5000 2>/dev/null | tr -d '\r')"; then
        ANSWERS=$((ANSWERS + 1))
        rss="$(program_rss)"
        SAMPLES+=("$((SECONDS - START)) $ACTIONS $(echo "$line" | sed 's/[a-z_]*=//g') $rss")
        return 0
    fi
    NO_ANSWER=$((NO_ANSWER + 1))
    note "probe: $line"
    return 1
}

# The window takes input again: no job is running.
window_enabled() { wine "$PROBE" 5000 2>/dev/null | grep -q ' enabled=1 '; }

database() { echo "$(documents)/Ostrel Q770 Files/db/Ostrel Q770_V2_data_v6.db"; }
query() { sqlite3 -readonly "$(database)" "$1" 2>/dev/null; }
active_setting() {
    query "SELECT value FROM t_configdata WHERE key = '$1' AND profile =
        (SELECT profile FROM t_profile_data WHERE status = 1 AND type = 0 ORDER BY profile LIMIT 1)"
}

# ---- dialogs ----
# The visible top-level windows that are not the main window nor the tray:
# the program's dialogs, message boxes, the common dialogs, its menus.
other_windows() {
    local main id
    main="$(main_window 2>/dev/null)" || main=""
    for id in $(xdotool search --onlyvisible --maxdepth 1 --name '.' 2>/dev/null); do
        [ "$id" = "$main" ] && continue
        case "$(xdotool getwindowname "$id" 2>/dev/null)" in
        "Wine System Tray" | WaitDlg | "") continue ;;
        esac
        echo "$id"
    done
}

# A click at a point of a window.
window_click() {
    local x y
    read -r x y <<<"$(window_position "$1")"
    [ -n "$y" ] || return 1
    xdotool mousemove $((x + $2 + 1)) $((y + $3 + 1)) sleep 0.05 mousemove $((x + $2)) $((y + $3)) sleep 0.1 click 1
}

# The tray's window and a click on the program's icon in it.
tray() { xdotool search --onlyvisible --name '^Wine System Tray$' 2>/dev/null | head -n1; }
tray_click() {
    local id x y
    id="$(tray)"
    [ -n "$id" ] || return 1
    read -r x y <<<"$(window_position "$id")"
    xdotool mousemove $((x + 10)) $((y + 30)) sleep 0.3 mousemove $((x + 12)) $((y + 32)) sleep 0.3 click 1
}

# A drag on a page's background moves the window, as its caption does: it
# is dragged back, as a user would, so that it stays on the screen.
HOME_ORIGIN=""
keep_window_in_place() {
    local origin home
    read -r -a origin <<<"$(window_origin 2>/dev/null)"
    [ "${#origin[@]}" = 2 ] || return 0
    [ -n "$HOME_ORIGIN" ] || { HOME_ORIGIN="${origin[*]}"; return 0; }
    [ "${origin[*]}" = "$HOME_ORIGIN" ] && return 0
    read -r -a home <<<"$HOME_ORIGIN"
    # Grabbed by its caption, or where that is off the screen by a bare
    # part of the page area that is on it (a drag there moves the window
    # too); each try moves it by what it is off.
    local grab gx gy sx sy
    for grab in "560 25" "30 600" "1150 700" "700 700" "1150 420"; do
        read -r gx gy <<<"$grab"
        sx=$((origin[0] + gx)) sy=$((origin[1] + gy))
        [ "$sx" -ge 5 ] && [ "$sy" -ge 5 ] && [ "$sx" -lt 1270 ] && [ "$sy" -lt 790 ] || continue
        xdotool mousemove "$sx" "$sy" sleep 0.1 mousedown 1 sleep 0.1 \
            mousemove $((sx + 10)) "$sy" sleep 0.1 \
            mousemove $((home[0] + gx)) $((home[1] + gy)) sleep 0.2 mouseup 1
        sleep 0.2
        read -r -a origin <<<"$(window_origin 2>/dev/null)"
        if [ "${origin[*]}" = "$HOME_ORIGIN" ]; then
            note "window dragged back by $grab"
            count drag_backs
            return 0
        fi
        [ "${#origin[@]}" = 2 ] || return 0
    done
    note "window not back: at ${origin[*]}"
}

# The main window, shown again from the tray when it is hidden there; false
# when it does not come back (a dialog above it counts as shown).
show_main_window() {
    main_window >/dev/null 2>&1 && return 0
    for _ in 1 2 3 4 5; do
        [ -n "$(other_windows)" ] && return 0
        tray_click
        sleep 1
        if main_window >/dev/null 2>&1; then
            note "shown again from the tray"
            count tray_returns
            return 0
        fi
    done
    return 1
}

# A random click inside a window (a dialog's buttons, lists, fields).
click_in() {
    local geometry x y w h
    geometry="$(xdotool getwindowgeometry "$1" 2>/dev/null)" || return 1
    read -r x y <<<"$(window_position "$1")"
    read -r w h <<<"$(echo "$geometry" | sed -n 's/.*Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2/p')"
    [ -n "$h" ] || return 1
    x=$((x + RANDOM % w)) y=$((y + RANDOM % h))
    xdotool mousemove $((x + 1)) $((y + 1)) sleep 0.05 mousemove "$x" "$y" sleep 0.05 click 1
}

# Closes a dialog as a user would: the close dialog to the tray (ending the
# program would end the soak), a message box by its one button or cancel,
# the common file dialogs with Escape, the program's own dialogs (which take
# no Escape) by their close button, 20 pixels square, 20 from the right and
# 15 from the top.
close_dialog() {
    local id="$1" name width
    name="$(xdotool getwindowname "$id" 2>/dev/null)"
    case "$name" in
    CloseWindowTipDlg)
        window_click "$id" 40 75
        sleep 0.3
        window_click "$id" 290 165
        ;;
    MessageBox)
        (click_message_box 190 175) 2>/dev/null
        sleep 0.3
        message_box >/dev/null && (click_message_box 260 175) 2>/dev/null
        ;;
    Open | "Save As")
        xdotool windowfocus "$id" 2>/dev/null
        xdotool key Escape
        ;;
    *)
        width="$(xdotool getwindowgeometry "$id" 2>/dev/null | sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p')"
        [ -n "$width" ] && window_click "$id" $((width - 30)) 25
        ;;
    esac
}

# Something is open above the main window: now and then a click, some
# typing or an Escape inside it, else it is closed as a user would (a
# message box by a button at random: it never says OK to a reset).
handle_dialog() {
    local id name
    id="$1"
    name="$(xdotool getwindowname "$id" 2>/dev/null)"
    if [ "$name" = CloseWindowTipDlg ]; then
        close_dialog "$id"
        note "close dialog: to the tray"
        count dialogs_closed
        return
    fi
    case $((RANDOM % 4)) in
    0)
        click_in "$id"
        note "dialog '$name': click"
        ;;
    1)
        xdotool type --delay 20 "$(printf '%s' "${RANDOM}ab")"
        note "dialog '$name': typing"
        ;;
    2)
        xdotool windowfocus "$id" 2>/dev/null
        xdotool key Escape
        note "dialog '$name': Escape"
        ;;
    *)
        if [ "$name" = MessageBox ]; then
            (click_message_box $((RANDOM % 2 ? 190 : 260)) 175) 2>/dev/null
            note "message box: pressed"
        else
            close_dialog "$id"
            note "dialog '$name': closed"
        fi
        count dialogs_closed
        ;;
    esac
}

# ---- the user's actions on the main window ----
# A point of the window's client area, outside the minimize and close buttons
# (a user who closes the program ends the soak).
random_point() {
    local x y
    while :; do
        x=$(rand 5 1195) y=$(rand "${1:-5}" 715)
        [ "$y" -lt 50 ] && [ "$x" -gt 1080 ] && continue
        echo "$x $y"
        return
    done
}

# Where the pages place their controls (client coordinates): the tab set,
# the profile list and its tool bar, the key list and its function combos,
# the report-rate radios, the DPI stages and their colours, the pointer
# sliders and boxes. Others are found by the random clicks.
HOT_SPOTS=(
    "128 105" "128 135" "128 165" "105 70" "155 70" "205 70" "255 70" "305 70"
    "530 474" "530 506" "530 538" "530 570" "530 602" "795 515" "795 565" "605 116" "605 248"
    "100 168" "100 204" "100 240" "488 547" "668 547" "848 547" "488 607" "668 607" "848 607"
    "570 547" "750 607" "175 362" "89 399" "89 519" "175 482" "175 602" "700 655"
)

SLIDERS=("240 362" "240 482" "240 602" "680 655")

user_action() {
    local point a b
    case $((RANDOM % 27)) in
    26)
        # Closed to the tray (the first time the program asks), shown again
        # from the tray by the main loop.
        click 1155 25 2>/dev/null
        note "close button"
        count closes
        ;;
    20 | 21 | 22 | 23 | 24 | 25)
        read -r -a point <<<"${HOT_SPOTS[RANDOM % ${#HOT_SPOTS[@]}]}"
        click $((point[0] + $(rand -6 6))) $((point[1] + $(rand -4 4))) 2>/dev/null
        note "control at ${point[*]}"
        count controls
        ;;
    0 | 1 | 2)
        a=$(rand 0 4)
        click $(tab "$a") 2>/dev/null
        note "tab $a"
        count tabs
        ;;
    3)
        click 600 $((337 + 38 * (RANDOM % 3))) 2>/dev/null
        note "device list row"
        ;;
    4 | 5)
        # Drag along a slider (the pages' background moves the window).
        read -r -a point <<<"${SLIDERS[RANDOM % ${#SLIDERS[@]}]}"
        point[0]=$((point[0] + $(rand -60 60)))
        read -r -a origin <<<"$(window_origin 2>/dev/null)" || return
        a=$((origin[0] + point[0])) b=$((origin[1] + point[1]))
        xdotool mousemove "$a" "$b" sleep 0.05 mousedown 1 mousemove_relative -- $(rand -150 150) $(rand -3 3) \
            sleep 0.1 mousemove_relative -- $(rand -60 60) 0 sleep 0.05 mouseup 1
        note "drag from ${point[*]}"
        count drags
        ;;
    6)
        read -r -a point <<<"$(random_point)"
        click "${point[@]}" 2>/dev/null
        xdotool type --delay 20 "$(rand 0 99999)"
        [ $((RANDOM % 2)) = 0 ] && xdotool key Return
        note "typing at ${point[*]}"
        count typing
        ;;
    7)
        read -r -a point <<<"$(random_point)"
        click "${point[@]}" 2>/dev/null
        xdotool click --repeat $(rand 1 4) $((RANDOM % 2 ? 4 : 5))
        note "wheel at ${point[*]}"
        ;;
    8)
        xdotool key "$(echo "Escape Tab Return space Up Down" | tr ' ' '\n' | sed -n "$(rand 1 6)p")"
        note "key"
        ;;
    *)
        read -r -a point <<<"$(random_point)"
        click "${point[@]}" 2>/dev/null
        note "click ${point[*]}"
        count clicks
        ;;
    esac
}

plug_action() {
    local device
    read -r -a device <<<"${DEVICES[RANDOM % ${#DEVICES[@]}]}"
    if plugged "${device[0]}" "${device[1]}"; then
        sim detach "${device[0]}" "${device[1]}"
        note "detach ${device[*]}"
    else
        sim attach "${device[@]}"
        note "attach ${device[*]}"
    fi
    count plugs
}

fault_action() {
    local device line
    read -r -a device <<<"${DEVICES[RANDOM % ${#DEVICES[@]}]}"
    plugged "${device[0]}" "${device[1]}" || return 0
    case $((RANDOM % 7)) in
    0) line="noreply ${device[0]} ${device[1]} on" ;;
    1) line="noreply ${device[0]} ${device[1]} off" ;;
    2) line="delay ${device[0]} ${device[1]} $((RANDOM % 4 * 150))" ;;
    3) line="failwrites ${device[0]} ${device[1]} $(rand 1 3)" ;;
    4) line="failfeatures ${device[0]} ${device[1]} $(rand 1 3)" ;;
    *) line="unplug-after ${device[0]} ${device[1]} $(rand 1 8)" ;;
    esac
    sim "$line"
    note "$line"
    count faults
}

# ---- the checkpoint: a sound mouse, the DPI page, two exact choices ----
CHECK_FAILS=0
CHECKS=0
check_fail() {
    CHECK_FAILS=$((CHECK_FAILS + 1))
    echo "CHECK FAILED ($((SECONDS - START))s): $*"
    note "CHECK FAILED: $*"
    shot "failed-$CHECK_FAILS" >/dev/null
}

all_unplugged() {
    local device
    for device in "${DEVICES[@]}"; do
        read -r -a device <<<"$device"
        ! plugged "${device[0]}" "${device[1]}" || return 1
    done
}
setting_is() { [ "$(active_setting "$1")" = "$2" ]; }

log_since() { tail -c +$(($1 + 1)) "$LOG"; }
has_since() { log_since "$1" | grep -q -- "$2"; }

close_dialogs() {
    local id
    for _ in 1 2 3 4 5 6; do
        id="$(other_windows | head -1)"
        if [ -z "$id" ]; then
            show_main_window
            return
        fi
        close_dialog "$id"
        sleep 0.5
    done
    [ -z "$(other_windows)" ]
}

# The DPI page with a sound mouse (the others unplugged), from the home page.
open_dpi_page() {
    local device at
    for device in "${DEVICES[@]}"; do
        read -r -a device <<<"$device"
        plugged "${device[0]}" "${device[1]}" && sim detach "${device[0]}" "${device[1]}"
    done
    wait_until 15 all_unplugged ||
        { check_fail "the devices were not unplugged"; return 1; }
    # With nothing plugged in, the home page and no tab set.
    (wait_quiet 3) 2>/dev/null
    close_dialogs
    keep_window_in_place
    wait_bright checkpoint-none 1 60 60 305 0.001 below >/dev/null 2>&1 ||
        check_fail "with every device unplugged a tab set is still shown"
    at="$(stat -c %s "$LOG")"
    sim attach "${MOUSE[@]}"
    wait_until 20 has_since "$at" "${MOUSE[0]}:${MOUSE[1]} attach" ||
        { check_fail "the mouse was not plugged in"; return 1; }
    # Its arrival's refresh opens its tab set (the same type again keeps
    # its pages and asks no firmware).
    wait_bright checkpoint-arrived 1 60 60 305 0.01 >/dev/null 2>&1 ||
        check_fail "the plugged mouse's tab set did not open"
    (wait_quiet 3) 2>/dev/null
    for _ in 1 2 3; do
        close_dialogs
        click $(tab 0) 2>/dev/null
        sleep 0.5
        click 600 337 2>/dev/null
        sleep 1
        click $(tab 3) 2>/dev/null
        # The pointer settings are the DPI page's own: the key page shows its
        # button list where the DPI stages are.
        wait_bright checkpoint-dpi 80 320 230 300 0.02 >/dev/null 2>&1 && return 0
    done
    check_fail "the DPI page did not open"
    return 1
}

# A choice on the DPI page: clicks the point until the frame reaches the
# device (the window is disabled during the arrival's jobs), then the row.
choose() {
    local what="$1" x="$2" y="$3" frame="$4" key="$5" value="$6" at
    for _ in 1 2 3; do
        at="$(stat -c %s "$LOG")"
        click "$x" "$y" 2>/dev/null
        if wait_until 10 has_since "$at" "${MOUSE[0]}:${MOUSE[1]} feature 61 $frame"; then
            wait_until 10 setting_is "$key" "$value" ||
                { check_fail "$what: the database holds '$(active_setting "$key")', not '$value'"; return 1; }
            return 0
        fi
        click 600 600 2>/dev/null
    done
    check_fail "$what: the frame '$frame' never reached the device"
    return 1
}

checkpoint() {
    local rate stage colours codes
    CHECKS=$((CHECKS + 1))
    note "checkpoint $CHECKS"
    open_dpi_page || return 1
    # Values other than the stored ones, so that each choice sends a frame.
    rate="$(active_setting report_rate)" stage="$(active_setting dpi_index)"
    rate=$(( (${rate:-0} + $(rand 1 2)) % 3 ))
    choose "report rate $rate" 100 $((168 + 36 * rate)) "2B AA 55 CC 33 02 0$rate 01" report_rate "$rate" || return 1
    colours=("FF 00 00" "FF 80 00" "00 00 FF" "00 FF 00" "FF 00 FF" "FF FF 00")
    codes=("0B 00" "0F 00" "17 00" "1F 00" "2F 00" "3F 00")
    stage=$(( (${stage:-0} + $(rand 1 5)) % 6 + 1 ))
    # The stages' colours and values are the profile's own: the frame is
    # checked to its stage byte only.
    choose "DPI stage $stage" $((420 + 180 * ((stage - 1) % 3) + 68)) $((500 + 60 * ((stage - 1) / 3) + 47)) \
        "2B AA 55 CC 33 01 0$stage" dpi_index $((stage - 1)) || return 1
    LAST_RATE="$rate" LAST_STAGE="$stage"
    # Back to a sound run of faults: the mouse stays, the soak goes on.
    return 0
}

# The common Open and Save As dialogs and the colour dialog load their icons
# and image lists on their first open, once for the process: each is opened
# and closed once before the first sample, so that what the samples show
# grow is the run's own.
dialog_shown() { [ -n "$(other_windows)" ]; }
warm_up() {
    local step
    # The key page's profile import and export, the DPI page's first colour.
    for step in "1 105 70" "1 155 70" "3 570 547"; do
        read -r -a step <<<"$step"
        click $(tab "${step[0]}") 2>/dev/null
        sleep 1
        click "${step[1]}" "${step[2]}" 2>/dev/null
        if wait_until 10 dialog_shown; then
            note "warm-up: '$(xdotool getwindowname "$(other_windows | head -1)" 2>/dev/null)' opened"
            sleep 1
            close_dialogs
        else
            note "warm-up: no dialog at ${step[*]}"
        fi
        sleep 0.5
    done
}

# ---- the run ----
echo "soak: seed $SEED, $SECONDS_TOTAL s, display $DISPLAY, shots in $SHOTS"
START=$SECONDS
e2e_start
sim attach "${MOUSE[@]}"
wait_log "${MOUSE[0]}:${MOUSE[1]} output 65 00 07 F9" 20
(wait_quiet 3) 2>/dev/null
keep_window_in_place
warm_up
sample || true
ACTIONS=0
ENDED=""
LAST_RATE="" LAST_STAGE=""
next_sample=$((SECONDS + 15))
next_shot=$((SECONDS + 30))
next_check=$((SECONDS + 150))
end=$((START + SECONDS_TOTAL))
while [ "$SECONDS" -lt "$end" ]; do
    if ! program_alive || ! main_window >/dev/null 2>&1; then
        sleep 1
        if ! program_alive; then ENDED="the program ended after $ACTIONS actions"; break; fi
        if ! show_main_window; then
            ENDED="the main window did not come back from the tray after $ACTIONS actions"
            break
        fi
    fi
    dialog="$(other_windows | head -1)"
    if [ -n "$dialog" ]; then
        handle_dialog "$dialog"
    else
        case $((RANDOM % 12)) in
        0) plug_action ;;
        1 | 2) fault_action ;;
        *) user_action ;;
        esac
    fi
    ACTIONS=$((ACTIONS + 1))
    sleep "0.$(rand 1 4)"
    keep_window_in_place
    if [ "$SECONDS" -ge "$next_sample" ]; then
        sample || true
        next_sample=$((SECONDS + 15))
    fi
    if [ "$SECONDS" -ge "$next_shot" ]; then
        shot "run-$((SECONDS - START))s" >/dev/null
        next_shot=$((SECONDS + 120))
    fi
    if [ "$SECONDS" -ge "$next_check" ] && [ $((end - SECONDS)) -gt 60 ]; then
        checkpoint || true
        next_check=$((SECONDS + 150))
    fi
done

# ---- afterwards ----
echo
echo "== after $((SECONDS - START)) s"
status=0
if [ -n "$ENDED" ]; then
    echo "FAIL: $ENDED (the last actions: $ACTIONS_FILE)"
    tail -n 15 "$ACTIONS_FILE"
    status=1
else
    close_dialogs || check_fail "a dialog stays open"
    if sample; then
        echo "ok: the program answers (a message round trip of ${SAMPLES[-1]%% *} s into the run: $(echo "${SAMPLES[-1]}" | cut -d' ' -f3) ms)"
    else
        check_fail "the program does not answer within 5 s"
    fi
    if checkpoint; then
        echo "ok: no thread hung: the worker carried out the last jobs (report rate $LAST_RATE, DPI stage $LAST_STAGE reached the device) and the window answers"
        wait_until 15 window_enabled || check_fail "the window stays disabled after the last jobs: a job hangs"
    fi
    shot final >/dev/null
fi
integrity="$(query 'PRAGMA integrity_check')"
if [ "$integrity" = ok ]; then echo "ok: PRAGMA integrity_check: ok"; else check_fail "integrity_check: '$integrity'"; fi
if [ -z "$ENDED" ] && [ -n "$LAST_RATE" ]; then
    rate="$(active_setting report_rate)" index="$(active_setting dpi_index)"
    if [ "$rate" = "$LAST_RATE" ] && [ "$index" = "$((LAST_STAGE - 1))" ]; then
        echo "ok: the database holds the last choices: report_rate $rate, dpi_index $index"
    else
        check_fail "the database holds report_rate '$rate', dpi_index '$index' after choosing $LAST_RATE and stage $LAST_STAGE"
    fi
fi

echo
echo "== figures (seed $SEED)"
printf '%-18s %s\n' "actions" "$ACTIONS" "plugs" "${COUNT[plugs]:-0}" "faults switched" "${COUNT[faults]:-0}" \
    "tab clicks" "${COUNT[tabs]:-0}" "control clicks" "${COUNT[controls]:-0}" "clicks" "${COUNT[clicks]:-0}" "drags" "${COUNT[drags]:-0}" \
    "typing" "${COUNT[typing]:-0}" "dialogs closed" "${COUNT[dialogs_closed]:-0}" \
    "window dragged back" "${COUNT[drag_backs]:-0}" \
    "closed to the tray" "${COUNT[closes]:-0}" "back from the tray" "${COUNT[tray_returns]:-0}" \
    "checkpoints" "$CHECKS" "answers" "$ANSWERS" "no answer" "$NO_ANSWER" \
    "reports sent" "$(grep -cE ' (feature|output) ' "$LOG")" "device replies" "$(grep -c ' input ' "$LOG")"

echo
echo "== samples"
printf '%8s %8s %10s %8s %6s %6s %10s\n' "time s" actions "answer ms" enabled gdi user "rss KiB"
for row in "${SAMPLES[@]}"; do printf '%8s %8s %10s %8s %6s %6s %10s\n' $row; done
if [ "${#SAMPLES[@]}" -ge 3 ]; then
    first=(${SAMPLES[0]}) middle=(${SAMPLES[$((${#SAMPLES[@]} / 2))]}) last=(${SAMPLES[-1]})
    echo
    printf '%-8s %10s %10s %10s %12s %12s\n' "" start middle end "1st half" "2nd half"
    verdict_of() {
        # Bounded: the first half fills caches and pools; the second half
        # grows by less than a quarter of that, plus a little slack. A leak
        # grows on at its pace.
        awk -v s="$1" -v m="$2" -v e="$3" -v slack="$4" 'BEGIN {
            if (e - m <= (m - s > 0 ? m - s : 0) / 4 + slack) print "bounded"; else print "GROWS" }'
    }
    for column in 4:gdi:20 5:user:10 6:rss:8192; do
        IFS=: read -r index name slack <<<"$column"
        index=$((index + 0))
        s="${first[index]}" m="${middle[index]}" e="${last[index]}"
        verdict="$(verdict_of "$s" "$m" "$e" "$slack")"
        printf '%-8s %10s %10s %10s %12s %12s  %s\n' "$name" "$s" "$m" "$e" "$((m - s))" "$((e - m))" "$verdict"
        [ "$verdict" = bounded ] || check_fail "$name grows: $s, $m, $e"
    done
fi
echo
echo "screenshots and the actions: $SHOTS"
if [ "$status" = 0 ] && [ "$CHECK_FAILS" = 0 ]; then
    echo "soak: every check holds (seed $SEED)"
else
    echo "soak: FAILED ($CHECK_FAILS checks; seed $SEED)"
    status=1
fi
cp "$LOG" "$SHOTS/traffic.log"
exit "$status"

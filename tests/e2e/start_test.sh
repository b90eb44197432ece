#!/bin/bash
# The program starts: the first start stores the language of the Windows user
# interface, a second start brings the first instance to the front and ends,
# the home page says that no device is connected and lists none, the texts
# come from the installed language files, the window drags and minimises, and
# the messages only the program may send change nothing from another process.
#   start_test.sh <program folder> <e2e_send_message.exe> <shots folder> <e2e_watch_window.exe>
source "$(dirname "$0")/e2e_lib.sh"
e2e_setup "$1" "$3"
send_message="$2"

# The warning that the settings cannot be stored: a message box with the
# product's title, shown before the main window. Its X id.
warning_window() {
    local id
    for id in $(xdotool search --onlyvisible --name '^Ostrel Q770$' 2>/dev/null); do
        xdotool getwindowgeometry "$id" 2>/dev/null | grep -q 'Geometry: 1200x720' && continue
        echo "$id"
        return 0
    done
    return 1
}

# Starts the program, waits for the warning, keeps its width in
# warning_width, answers it with Return and waits for the main window.
warning_width=0
start_with_warning() {
    local id
    (cd "$E2E_PROGRAM" && exec wine Pelkor-sim.exe >/dev/null 2>&1) &
    E2E_PID=$!
    wait_until 60 warning_window || fail "no warning that the settings cannot be stored"
    id="$(warning_window)"
    warning_width="$(xdotool getwindowgeometry "$id" | sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p')"
    xdotool windowfocus "$id" key Return
    wait_until 20 main_window || fail "the main window did not follow the warning"
}

# Client rectangles of the frame (Part of the layout at 1200 x 720).
status_title=(425 280 350 38)
device_list=(425 318 350 220)
tab_strip=(1 60 60 305)

lcid_is() { [ "$(reg_value LCID)" = "$1" ]; }

# ---- first start on a Simplified Chinese system ----
e2e_start LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8
wait_until 15 lcid_is 2052 || fail "LCID is '$(reg_value LCID)', not 2052, after a first start in Chinese"
ok "a first start in Chinese stores LCID 2052"
chinese="$(wait_bright home-zh "${status_title[@]}" 0.02)" || fail "the status title shows no text"
zh_title="$(region_sum "$chinese" "${status_title[@]}")"
[ -d "$(documents)/Ostrel Q770 Files/db" ] || fail "the data folder was not made in Documents"
ok "the data folder and its db folder exist"

# The home page: the status title and no device row; no tab set.
wait_bright home-zh "${device_list[@]}" 0.001 below >/dev/null || fail "the device list shows a row without a device"
wait_bright home-zh "${tab_strip[@]}" 0.001 below >/dev/null || fail "a tab set is shown on the home page"
ok "the home page lists no device and shows no tab set"

# ---- a second start ----
# A click while a job has the window disabled (the start-up refresh) is
# rightly lost: it is given again, as a user would.
minimised=0
for _ in 1 2 3; do
    click 1105 25  # minimise
    # Minimised, the window is no longer shown at its size.
    if wait_until 5 no_main_window; then minimised=1; break; fi
done
[ "$minimised" = 1 ] || fail "the window did not minimise (the screen: $(shot minimise-failed))"
ok "the minimise button minimises the window"
(cd "$E2E_PROGRAM" && timeout 60 wine Pelkor-sim.exe >/dev/null 2>&1) || fail "the second start ended with $?"
wait_until 10 main_window || fail "the second start did not bring the first window back"
ok "a second start ends and brings the running window to the front"

# ---- dragging by the background ----
read -r x0 y0 <<<"$(window_origin)"
xdotool mousemove $((x0 + 900)) $((y0 + 200)) sleep 0.2 mousedown 1 sleep 0.2 \
    mousemove $((x0 + 880)) $((y0 + 190)) sleep 0.2 mousemove $((x0 + 860)) $((y0 + 170)) sleep 0.2 mouseup 1
moved() { read -r x y <<<"$(window_origin)"; [ "$x" = $((x0 - 40)) ] && [ "$y" = $((y0 - 30)) ]; }
wait_until 10 moved || fail "the window did not follow the drag: from $x0,$y0 to $(window_origin)"
ok "a drag on the background moves the window"

# ---- messages that only the program itself sends ----
# Each is handled before the sender's call returns, so what the window shows
# afterwards is what the messages left.
window_area=(0 0 1200 720)
before="$(region_sum "$(shot forged-before)" "${window_area[@]}")"
for message in 1691 1092 2022; do
    for token in 0 1 0xFFFFFFFF; do
        wine "$send_message" "$message" "$token" 610 || fail "message $message did not reach the window"
    done
done
main_window >/dev/null || fail "a message from another process ended the program"
after="$(region_sum "$(shot forged-after)" "${window_area[@]}")"
[ "$after" = "$before" ] || fail "a message from another process changed the window"
ok "1691, 1092 and 2022 from another process leave the program running and unchanged"

# ---- the texts of the language files ----
e2e_stop
wine reg add 'HKCU\Software\Ostrel Q770' /v LCID /t REG_SZ /d 1033 /f >/dev/null 2>&1
e2e_start
english="$(wait_bright home-en "${status_title[@]}" 0.02)" || fail "the English status title shows no text"
en_title="$(region_sum "$english" "${status_title[@]}")"
[ "$en_title" != "$zh_title" ] || fail "the status title is the same in English and Chinese"
ok "LCID 1033 shows the English texts"

# A language file of our own: the status title follows it.
e2e_stop
set_text 1033 61 WWWWWWWWWWWWWWWWWW
e2e_start
edited="$(wait_region_change home-en-edited "$en_title" "${status_title[@]}")" ||
    fail "the status title did not change with the language file"
wide_share="$(region_bright "$edited" "${status_title[@]}")"
narrow_share="$(region_bright "$english" "${status_title[@]}")"
awk -v w="$wide_share" -v n="$narrow_share" 'BEGIN { exit !(w > n) }' ||
    fail "the status title of the edited file is not the wider text ($wide_share vs $narrow_share)"
ok "the texts come from the installed language files"

# ---- no Documents folder: the warning, in the language file's words ----
e2e_stop
# The user's Documents link points at a file: no data folder can be made.
: >"$E2E_DIR/no-documents"
for link in "$WINEPREFIX"/drive_c/users/*/Documents; do
    [ -L "$link" ] && ln -sfn "$E2E_DIR/no-documents" "$link"
done
[ -f "$(documents)" ] || fail "the Documents folder could not be taken away"
start_with_warning
long="$warning_width"
e2e_stop
set_text 1033 62 W
start_with_warning
short="$warning_width"
[ "$short" -lt "$long" ] || fail "the warning is as wide with a short text ($short) as with the long one ($long)"
ok "without a Documents folder the program warns, in the text of the language file ($long and $short pixels wide), and runs"

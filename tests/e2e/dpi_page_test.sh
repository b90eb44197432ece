#!/bin/bash
# The DPI and pointer page of a simulated mouse, driven as a user would: each
# report-rate radio, each DPI stage, the DPI slider dragged to both ends, a
# stage's value typed into it, its colour picked in the colour dialog (and
# the dialog closed once without taking it), and the four Windows pointer
# settings. After each: the settings row (host sqlite3), the frame at the
# device byte for byte with the sender's wait (traffic log), the value Wine
# keeps (wine reg query).
#   dpi_page_test.sh <program folder> <e2e_send_message.exe> <shots folder>
source "$(dirname "$0")/e2e_lib.sh"
e2e_setup "$1" "$3"

DEVICE=3A6E:6650

# A 61-byte feature report of these leading bytes, the rest zero.
frame() {
    local bytes=($*) i
    local text="${bytes[*]}"
    for ((i = ${#bytes[@]}; i < 61; i++)); do text+=" 00"; done
    echo "$text"
}

features() { grep -c " $DEVICE feature " "$E2E_DIR/traffic.log" || true; }
more_features() { [ "$(features)" -gt "$1" ]; }

# Waits for the next feature report after `count` of them and checks it.
expect_frame() {
    local count="$1" expected what="$3"
    expected="$(frame "$2")"
    wait_until 15 more_features "$count" || { shot "failed" >/dev/null; tail -5 "$E2E_DIR/traffic.log" >&2; fail "$what: nothing was sent"; }
    wait_quiet 1
    local lines
    lines="$(grep " $DEVICE feature " "$E2E_DIR/traffic.log" | tail -n +$((count + 1)))"
    [ "$(echo "$lines" | wc -l)" = 1 ] || { echo "$lines" >&2; fail "$what: more than one report"; }
    echo "$lines" | grep -q " feature 61 $expected window=off" || { echo "$lines" >&2; fail "$what: not the frame $2"; }
}

# The device's answer to the last feature report, which the sender reads
# back after its 8 ms pause (the window tests check the pause itself on the
# virtual clock).
expect_read_back() {
    local sent got
    sent="$(grep " $DEVICE feature " "$E2E_DIR/traffic.log" | tail -1 | cut -d' ' -f1)"
    got="$(awk -v d="$DEVICE" -v t="$sent" '$2 == d && $3 == "input" && $1 >= t { print $1; exit }' "$E2E_DIR/traffic.log")"
    [ -n "$got" ] || fail "$1: no answer to read back"
    :
}

settings_db() {
    local db
    db="$(documents)/Ostrel Q770 Files/db/Ostrel Q770_V2_data_v6.db"
    [ -f "$db" ] || fail "no settings database"
    echo "$db"
}

setting() {
    sqlite3 "$(settings_db)" "SELECT value FROM t_configdata WHERE profile = 1 AND key = '$1'"
}

setting_is() { [ "$(setting "$1")" = "$2" ]; }

expect_setting() {
    wait_until 10 setting_is "$1" "$2" || fail "$1 is '$(setting "$1")', not '$2'"
}

mouse_value() {
    wine reg query 'HKCU\Control Panel\Mouse' /v "$1" 2>/dev/null | tr -d '\r' | awk -v n="$1" '$1 == n { print $3 }'
}
desktop_value() {
    wine reg query 'HKCU\Control Panel\Desktop' /v "$1" 2>/dev/null | tr -d '\r' | awk -v n="$1" '$1 == n { print $3 }'
}

# The stage tiles (1 to 6): the middle of the body and of the colour button.
stage_body() { echo $((420 + 180 * (($1 - 1) % 3) + 68)) $((500 + 60 * (($1 - 1) / 3) + 47)); }
stage_colour() { echo $((420 + 180 * (($1 - 1) % 3) + 150)) $((500 + 60 * (($1 - 1) / 3) + 47)); }

screen_point() {
    local origin
    read -r -a origin <<<"$(window_origin)"
    echo $((origin[0] + $1)) $((origin[1] + $2))
}

e2e_start
sim attach 3A6E 6650 mouse
wait_log "$DEVICE output 65 00 07 F9"
wait_quiet 3
# The pointer settings are the DPI page's own (the key page's profile list is
# empty there); a click that the arrival's jobs lost is given again.
open_tab 3 dpi-page 80 320 230 300 || fail "the DPI page did not open"
wait_bright dpi-page 420 560 520 90 0.02 >/dev/null || fail "the DPI page shows no stages"
shot dpi-page >/dev/null
expect_setting dpi_index 2
ok "the DPI page opens with the profile's stages"

# ---- report rate ----
for i in 0 1 2; do
    before="$(features)"
    click 100 $((168 + 36 * i))
    expect_frame "$before" "2B AA 55 CC 33 02 0$i 01" "report rate $i"
    expect_read_back "report rate $i"
    expect_setting report_rate "$i"
done
ok "each report-rate radio stores its index and sends 2B AA 55 CC 33 02 with it"

# ---- DPI stages ----
colours=("FF 00 00" "FF 80 00" "00 00 FF" "00 FF 00" "FF 00 FF" "FF FF 00")
codes=("0B 00" "0F 00" "17 00" "1F 00" "2F 00" "3F 00")
for stage in 1 2 4 5 6 3; do
    before="$(features)"
    click $(stage_body "$stage")
    expect_frame "$before" "2B AA 55 CC 33 01 0$stage ${colours[stage - 1]} ${codes[stage - 1]} 01" "stage $stage"
    expect_setting dpi_index $((stage - 1))
done
ok "each DPI stage stores its index and sends its stage, colour and DPI code"

# ---- the DPI slider, stage 3 selected (1200, position 7) ----
thumb_x() { echo $((460 + 8 + $1 * 404 / 18)); }
drag_slider() {
    local from="$1" to_x="$2" start end
    read -r -a start <<<"$(screen_point "$(thumb_x "$from")" 655)"
    read -r -a end <<<"$(screen_point "$to_x" 655)"
    xdotool mousemove "${start[0]}" "${start[1]}" sleep 0.2 mousedown 1 sleep 0.2
    local x step=$(((end[0] - start[0]) / 8))
    for x in 1 2 3 4 5 6 7 8; do
        xdotool mousemove $((start[0] + step * x)) "${end[1]}" sleep 0.1
    done
    xdotool mousemove "${end[0]}" "${end[1]}" sleep 0.3
}
before="$(features)"
drag_slider 7 420
expect_setting dpi_group2_value 50
[ "$(features)" = "$before" ] || fail "the slider sent while it was dragged"
xdotool mouseup 1
expect_frame "$before" "2B AA 55 CC 33 01 03 00 00 FF 00 00 01" "slider at its start"
before="$(features)"
drag_slider 0 900
expect_setting dpi_group2_value 26000
[ "$(features)" = "$before" ] || fail "the slider sent while it was dragged"
shot dpi-slider-end >/dev/null
xdotool mouseup 1
expect_frame "$before" "2B AA 55 CC 33 01 03 00 00 FF 07 02 01" "slider at its end"
ok "the DPI slider stores every value while dragged and sends once at the release, at both ends"

# ---- a value typed into the selected stage ----
before="$(features)"
click $(stage_body 3)
# Opening the editor sends nothing: the one frame below is the typed value's.
[ "$(features)" = "$before" ] || fail "opening the editor sent something"
xdotool type --delay 60 5000
shot dpi-typing >/dev/null
xdotool key Return
expect_frame "$before" "2B AA 55 CC 33 01 03 00 00 FF 63 00 01" "typed value"
expect_setting dpi_group2_value 5000
ok "a DPI typed into the selected stage is stored and sent (5000: code 63 00)"

# ---- the colour dialog ----
palette_window() { xdotool search --onlyvisible --name '^Mouse PaletteDlg$' 2>/dev/null | head -1; }
palette_click() {
    local id pos
    id="$(palette_window)"
    pos="$(window_position "$id")"
    read -r -a pos <<<"$pos"
    xdotool mousemove $((pos[0] + $1)) $((pos[1] + $2)) sleep 0.1 click 1 sleep 0.2
}
palette_type() {
    palette_click "$1" "$2"
    xdotool key ctrl+a sleep 0.1 type --delay 60 "$3"
}

before="$(features)"
click $(stage_colour 1)
wait_until 10 palette_window || fail "the colour dialog did not open"
palette_type 260 65 200
palette_click 85 60        # on the wheel's ring
shot colour-dialog-picked >/dev/null
palette_click 290 25       # the close button
wait_until 10 sh -c "! xdotool search --onlyvisible --name '^Mouse PaletteDlg$'" || fail "the colour dialog stayed"
[ "$(features)" = "$before" ] || fail "a closed colour dialog sent a colour"
expect_setting dpi_group0_rgb 255
ok "the colour dialog closed without OK changes nothing"

click $(stage_colour 1)
wait_until 10 palette_window || fail "the colour dialog did not open again"
shot colour-dialog >/dev/null
palette_type 260 65 18
palette_type 260 100 52
palette_type 260 135 86
palette_click 150 230      # off the fields, so the last one closes
shot colour-dialog-typed >/dev/null
palette_click 250 225      # OK
wait_until 10 sh -c "! xdotool search --onlyvisible --name '^Mouse PaletteDlg$'" || fail "OK left the dialog open"
expect_setting dpi_group0_rgb 5649426
# The one frame since the closed dialog.
expect_frame "$before" "2B AA 55 CC 33 01 01 12 34 56 0B 00 01" "colour of stage 1"
expect_setting dpi_index 0
ok "a colour typed in the dialog and taken with OK is stored (5649426) and sent as 12 34 56"

# ---- the Windows pointer settings, read back by another program ----
POINTER_TOOL="$(dirname "$2")/e2e_pointer_settings.exe"
pointer_value() {
    wine "$POINTER_TOOL" 2>/dev/null | tr -d '\r' | tr ' ' '\n' | sed -n "s/^$1=//p"
}
pointer_is() { [ "$(pointer_value "$1")" = "$2" ]; }
pointer_check() {
    wait_until 10 pointer_is "$2" "$3" || fail "$1: $2 reads '$(pointer_value "$2")', not '$3'"
}
slider_end() { if [ "$1" = start ]; then echo 80; else echo 279; fi; }

# Wine does not keep the pointer speed (SPI_GETMOUSESPEED reads 0 after it is
# set): the window tests check the call's arguments; here the page shows it.
speed_text=(280 350 30 30)
click "$(slider_end start)" 365
slow="$(wait_bright pointer-speed-1 "${speed_text[@]}" 0.01)" || fail "no pointer speed shown"
slow="$(region_sum "$slow" "${speed_text[@]}")"
click "$(slider_end end)" 365
wait_region_change pointer-speed-20 "$slow" "${speed_text[@]}" >/dev/null || fail "the pointer speed text did not change"
ok "the pointer speed slider shows speeds 1 and 20 at its ends"

click 95 400
pointer_check "precision off" acceleration 0
click 95 400
pointer_check "precision on" acceleration 1
ok "the precision box switches the pointer acceleration off and on"

click "$(slider_end start)" 485
pointer_check "no wheel lines" lines 0
click "$(slider_end end)" 485
pointer_check "11 wheel lines" lines 11
click 95 520
# One page per notch: Wine answers the page value as 0x7FFFFFFF in another process.
pointer_check "page scrolling" lines 2147483647
click 95 520
pointer_check "three lines again" lines 3
ok "the wheel slider sets 0 and 11 lines, the page box one page and back to 3 lines"

click "$(slider_end start)" 605
pointer_check "double-click 200" doubleclick 200
click "$(slider_end end)" 605
pointer_check "double-click 900" doubleclick 900
shot pointer-settings >/dev/null
ok "the double-click slider sets 200 and 900 ms at its ends"

if grep " feature \| output " "$E2E_DIR/traffic.log" | grep -v 'window=off' >/dev/null; then
    fail "a report went out while the window took input"
fi
ok "every report went out with the window disabled"

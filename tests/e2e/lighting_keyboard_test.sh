#!/bin/bash
# A keyboard plugged in gets its layout's light modes, mode 3 active; opening
# the keyboard's lighting tab sends the active mode (job 7) under its wait
# dialog with the window disabled, byte for byte: 07 FF FF, mode - 1,
# brightness, speed, layer 0, direction 0.
#   lighting_keyboard_test.sh <program folder> <e2e_send_message.exe> <shots folder>
source "$(dirname "$0")/e2e_lib.sh"
e2e_setup "$1" "$3"

# The centre of tab item i of the vertical strip.
tab() { echo 31 $((60 + $1 * 61 + 30)); }

e2e_start
sim attach 3A5C 1150 keyboard
wait_log '3A5C:1150 output 65 00 07 F9'
wait_quiet 3

db="$(documents)/Ostrel Q770 Files/db/Ostrel Q770_V2_data_v6.db"
query() { sqlite3 -readonly "$db" "$1"; }
[ "$(query 'SELECT count(*) FROM t_light_data WHERE profile = 1')" = 10 ] ||
    fail "the keyboard's profile does not have the layout's ten modes: $(query 'SELECT * FROM t_light_data')"
[ "$(query 'SELECT mode FROM t_light_data WHERE profile = 1 AND status = 1')" = 3 ] || fail "mode 3 is not active"
ok "the keyboard's profile has the layout's ten light modes, mode 3 active"

has_log ' 07 FF FF ' && fail "a light mode went out before the lighting page was opened"
page_title=(60 10 180 30)
before="$(region_sum "$(shot keyboard-key-page)" "${page_title[@]}")"
click $(tab 3)
frame='3A5C:1150 feature 61 07 FF FF 02 04 02 00 00 00'
wait_log "$frame"
grep -- "$frame" "$E2E_DIR/traffic.log" | grep -q 'window=off wait=1' ||
    fail "the light mode did not go out under its wait dialog with the window disabled"
wait_region_change keyboard-light-page "$before" "${page_title[@]}" >/dev/null ||
    fail "the lighting page's title did not show"
ok "opening the lighting tab sends the active mode under its wait dialog"

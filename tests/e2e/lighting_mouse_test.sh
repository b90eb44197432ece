#!/bin/bash
# A mouse plugged in gets the light modes of its layout and its music row in
# the settings database (read with the host's sqlite3), with the layout's
# default mode active; no tab shows the lighting page, so nothing streams;
# and the program runs on without music input (the simulation has no audio
# endpoint, as Wine has no loopback capture): no crash and no busy thread.
#   lighting_mouse_test.sh <program folder> <e2e_send_message.exe> <shots folder>
source "$(dirname "$0")/e2e_lib.sh"
e2e_setup "$1" "$3"

e2e_start
sim attach 3A6E 6650 mouse
wait_log '3A6E:6650 output 65 00 07 F9'
wait_quiet 3

db="$(documents)/Ostrel Q770 Files/db/Ostrel Q770_V2_data_v6.db"
[ -f "$db" ] || fail "no settings database at $db"
query() { sqlite3 -readonly "$db" "$1"; }

[ "$(query 'SELECT group_concat(mode || ":" || name || ":" || config_func, " ") FROM t_light_data WHERE profile = 1')" = \
  "1:409:0 2:400:33 3:401:67 4:410:3 5:402:7 6:411:129 7:408:512 8:412:1024" ] ||
    fail "the profile's light rows are not the layout's modes: $(query 'SELECT * FROM t_light_data')"
[ "$(query 'SELECT mode FROM t_light_data WHERE profile = 1 AND status = 1')" = 4 ] || fail "mode 4 is not the active mode"
[ "$(query 'SELECT DISTINCT brightness || "/" || speed || "/" || color_value FROM t_light_data')" = "4/2/16777215" ] ||
    fail "the new rows do not carry the layout's brightness and speed"
ok "the mouse's profile has the layout's eight light modes, mode 4 active"

[ "$(query 'SELECT profile || ":" || name || ":" || foremode || ":" || fore_amplitude FROM t_musiclayer_data')" = \
  "1:Music:13:300" ] || fail "the music row is not the new profile's: $(query 'SELECT * FROM t_musiclayer_data')"
ok "the profile has its music row (effect 13, sensitivity 300)"

shot mouse-key-page >/dev/null
# Ten seconds later: still running, no light stream frame, and idle.
# The program's own process (e2e_start's, which wine keeps).
pid="$E2E_PID"
[ -r "/proc/$pid/stat" ] || fail "the program is not running"
ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
before="$(ticks)"
sleep 10
main_window >/dev/null || fail "the main window is gone"
after="$(ticks)"
cpu=$(( (after - before) * 100 / $(getconf CLK_TCK) ))
[ "$cpu" -lt 100 ] || fail "the idle program used ${cpu} centiseconds of CPU in 10 s"
has_log '08 FC 0B' && fail "light stream frames went out without the lighting page"
ok "without music input the program runs on, idle (${cpu} cs of CPU in 10 s), and streams nothing"

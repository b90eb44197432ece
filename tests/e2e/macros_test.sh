#!/bin/bash
# The macro page on a simulated mouse: macros are added and renamed, given
# play options, their steps recorded by typing keys (measured, no and fixed
# delays; the 60th step ends a recording with the notice), edited in the step
# list and saved; a macro assigned to a button goes out as its macro data
# block; deleting it while bound frees the button and resends the mouse's
# table.
#   macros_test.sh <program folder> <e2e_send_message.exe> <shots folder>
source "$(dirname "$0")/e2e_lib.sh"
e2e_setup "$1" "$3"

tab() { echo 31 $((60 + $1 * 61 + 30)); }
macro_row() { echo 200 $((105 + 30 * $1)); }
step_row() { echo 800 $((195 + 30 * $1)); }
record_button=(950 675)

# The step list of macro $1 as "type:value:delay" lines.
steps_of() { query "SELECT type || ':' || value || ':' || delay_time FROM t_macrorecord WHERE macro_id = $1 ORDER BY record_index"; }

# Records the keys typed by `xdotool key --delay $2 $3...` into the chosen macro.
record() {
    local delay="$1"
    shift
    click "${record_button[@]}"
    sleep 0.5
    xdotool key --delay "$delay" "$@"
    sleep 0.3
    click "${record_button[@]}"
    sleep 0.5
}

e2e_start_with_mouse
click $(tab 2)
sleep 0.5

# ---- macros added and renamed ----
click 405 168
wait_db "SELECT group_concat(name, ',') FROM t_macro_data" "Macro 1" "the first new macro"
click 405 168
wait_db "SELECT group_concat(name, ',') FROM t_macro_data" "Macro 1,Macro 2" "the second new macro"
id="$(query "SELECT macro_id FROM t_macro_data WHERE name = 'Macro 1'")"
click $(macro_row 0)
click 645 168
sleep 0.5
xdotool key ctrl+a BackSpace
xdotool type --delay 50 'Copy keys'
xdotool key Return
wait_db "SELECT name FROM t_macro_data WHERE macro_id = $id" "Copy keys" "the renamed macro"
ok "macros are added with numbered names and renamed in place"

# ---- play options ----
click 540 310
sleep 0.3
xdotool key End BackSpace BackSpace 3 Return
sleep 0.3
click 450 500
wait_db "SELECT play_times || ':' || loop_type FROM t_macro_data WHERE macro_id = $id" "3:16" "the play options"
ok "the play count and the play mode are stored"

# ---- recording, measured delays (xdotool waits half its delay between a
# key's down and up and half before the next key) ----
click "${record_button[@]}"
sleep 0.5
xdotool key --delay 400 a b
sleep 0.3
shot recording >/dev/null
click "${record_button[@]}"
wait_db "SELECT count(*) FROM t_macrorecord WHERE macro_id = $id" 4 "steps recorded with measured delays"
mapfile -t steps < <(steps_of "$id")
[ "${steps[0]%:*}" = "2:65" ] && [ "${steps[1]%:*}" = "3:65" ] && [ "${steps[2]%:*}" = "2:66" ] &&
    [ "${steps[3]}" = "3:66:0" ] || fail "the measured steps: ${steps[*]}"
gap="${steps[1]##*:}"
[ "$gap" -ge 150 ] && [ "$gap" -lt 2000 ] || fail "the pause between the keys was recorded as $gap ms"
[ "$(query "SELECT delay_type FROM t_macro_data WHERE macro_id = $id")" = 1 ] || fail "delay type not 1"
ok "typed keys are recorded as down and up steps with the measured pause ($gap ms) on the step before"

# ---- no delays ----
click 450 395
record 200 a b
wait_db "SELECT group_concat(delay_time, ',') FROM t_macrorecord WHERE macro_id = $id" "0,0,0,0" "steps without delays"
[ "$(query "SELECT delay_type FROM t_macro_data WHERE macro_id = $id")" = 2 ] || fail "delay type not 2"
ok "without delays every step waits 0 ms"

# ---- fixed delays ----
click 450 430
click 540 430
sleep 0.3
xdotool key End BackSpace BackSpace BackSpace 2 5 Return
sleep 0.3
record 200 a b
wait_db "SELECT group_concat(delay_time, ',') FROM t_macrorecord WHERE macro_id = $id" "25,25,25,0" "steps with the fixed delay"
[ "$(query "SELECT delay_type || ':' || delay_time FROM t_macro_data WHERE macro_id = $id")" = "3:25" ] ||
    fail "the fixed delay option was not stored"
shot recorded-fixed >/dev/null
ok "with the fixed delay every step but the last waits 25 ms"

# ---- the steps edited ----
click $(step_row 0)
click 1130 130    # down
wait_db "SELECT group_concat(type || ':' || value, ',') FROM t_macrorecord WHERE macro_id = $id" "3:65,2:65,2:66,3:66" "the step moved down"
click 1070 130    # delete the selected (second) step
wait_db "SELECT group_concat(type || ':' || value, ',') FROM t_macrorecord WHERE macro_id = $id" "3:65,2:66,3:66" "the step deleted"
click 1080 $((195 + 30 * 1))
sleep 0.3
xdotool key End BackSpace BackSpace BackSpace 7 7 Return
wait_db "SELECT group_concat(delay_time, ',') FROM t_macrorecord WHERE macro_id = $id" "25,77,0" "the delay edited in place"
click 1080 675    # save
sleep 0.5
wait_db "SELECT group_concat(record_index || ':' || delay_time, ',') FROM t_macrorecord WHERE macro_id = $id" "0:25,1:77,2:0" "the saved steps"
shot steps-edited >/dev/null
ok "steps are moved, deleted and given a new delay in the list, and saved"

# ---- copied, and pasted from the list's menu ----
menu_shown() { xdotool search --onlyvisible --name '^Menu Window$' >/dev/null 2>&1; }
click $(macro_row 0)
click 645 213    # copy
sleep 0.3
read -r -a origin <<<"$(window_origin)"
xdotool mousemove $((origin[0] + 200)) $((origin[1] + 400)) sleep 0.1 click 3
wait_until 10 menu_shown || fail "the macro list's menu did not open"
shot paste-menu >/dev/null
menu="$(xdotool search --onlyvisible --name '^Menu Window$' | head -1)"
read -r mx my < <(window_position "$menu")
xdotool mousemove $((mx + 60)) $((my + 23)) sleep 0.1 click 1
wait_db "SELECT group_concat(name, ',') FROM t_macro_data" "Copy keys,Macro 2,Copy keys - 1" "the pasted macro"
copy="$(query "SELECT macro_id FROM t_macro_data WHERE name = 'Copy keys - 1'")"
[ "$(steps_of "$copy")" = "$(steps_of "$id")" ] || fail "the pasted macro's steps differ"
[ "$(query "SELECT play_times || ':' || loop_type || ':' || delay_type FROM t_macro_data WHERE macro_id = $copy")" = "3:16:3" ] ||
    fail "the pasted macro's options differ"
ok "a copied macro is pasted from the list's menu with its options and steps"

# ---- the 60th step ends a recording with the notice ----
click $(macro_row 1)
other="$(query "SELECT macro_id FROM t_macro_data WHERE name = 'Macro 2'")"
click 450 395
click "${record_button[@]}"
sleep 0.5
keys=()
for _ in $(seq 31); do keys+=(a); done
xdotool key --delay 30 "${keys[@]}"
wait_until 10 message_box || fail "no notice at the 60th step"
shot step-limit >/dev/null
click_message_box 190 175
wait_until 10 no_message_box || fail "the notice stayed"
wait_db "SELECT count(*) FROM t_macrorecord WHERE macro_id = $other" 60 "the steps of a recording that hit the limit"
ok "the 60th step ends the recording, keeps the 60 steps and shows the notice"

# ---- the macro on a button ----
click $(tab 1)
sleep 0.5
click 500 505           # the right button
click 830 515; sleep 0.3; click 830 613; sleep 0.3   # kind: macro
click 830 565; sleep 0.3; click 830 603; sleep 0.3   # the first macro
frame0="2B AA 55 CC 33 06 00 11 D1 03 03 04 80 19 05 00 4D 05 80 01"
n="$(lines_of "$frame0")"
click 910 670
wait_until 20 has_count $((n + 1)) "$frame0" || { traffic | tail -8 >&2; fail "the macro's data block was not sent"; }
wait_quiet 1
[ "$(query "SELECT macro_type || ':' || macro_value FROM t_mousekey_macro_data WHERE key_code = 209")" = "3:$id" ] ||
    fail "the macro binding was not stored"
shot macro-assigned >/dev/null
ok "a macro on a button goes out as its data block: loop and play count, its three steps"

# ---- deleted while bound ----
reset="2B AA 55 CC 33 07 01 D1 D1 00"
n="$(lines_of "$reset")"
click $(tab 2)
sleep 0.5
click $(macro_row 0)
click 525 168
wait_until 20 has_count $((n + 1)) "$reset" || fail "the mouse's table was not sent again"
wait_quiet 1
[ "$(query "SELECT count(*) FROM t_macro_data WHERE macro_id = $id")" = 0 ] || fail "the macro was not deleted"
[ "$(query "SELECT count(*) FROM t_macrorecord WHERE macro_id = $id")" = 0 ] || fail "its steps stayed"
[ "$(query "SELECT count(*) FROM t_mousekey_macro_data WHERE macro_type = 3")" = 0 ] || fail "its button binding stayed"
if traffic | grep -q ' 07 76 54 32 10'; then fail "a keyboard key table went to the mouse"; fi
click $(tab 1)
sleep 0.5
shot macro-deleted >/dev/null
ok "deleting a bound macro frees the button and sends the mouse's own table"

if grep -E ' (feature|output) ' "$E2E_DIR/traffic.log" | grep -v 'window=off'; then
    fail "a report went out while the window took input"
fi
ok "every report went out with the window disabled"

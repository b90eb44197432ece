#!/bin/bash
# The mouse key page on a simulated mouse: the first run makes the settings
# database with three profiles and their settings; a function of each kind
# (mouse button, media, keyboard key, shortcut) assigned to a button through
# the page is stored and sent byte for byte; the last left click is kept with
# the message box; profiles are added, renamed, deleted and chosen, each
# choice sending the whole profile: buttons, DPI stage and report rate.
#   mouse_keys_test.sh <program folder> <e2e_send_message.exe> <shots folder>
source "$(dirname "$0")/e2e_lib.sh"
e2e_setup "$1" "$3"

# The centre of tab item i of the vertical strip.
tab() { echo 31 $((60 + $1 * 61 + 30)); }
# Button row i of the button list (rows 27 high, 5 apart, from 460).
button_row() { echo 500 $((473 + 32 * $1)); }
# Item i of the function kind combo box and of the function combo box, each
# opened first (their lists drop below them, 30 pixels a row).
choose_kind() { click 830 515; sleep 0.3; click 830 $((553 + 30 * $1)); sleep 0.3; }
choose_function() { click 830 565; sleep 0.3; click 830 $((603 + 30 * $1)); sleep 0.3; }
apply() { click 910 670; }
# Profile list row i (30 pixels a row from 90).
profile_row() { echo 200 $((105 + 30 * $1)); }

# Waits until the traffic log has $2 more lines with the pattern than $1.
wait_count() {
    local before="$1" more="$2" pattern="$3"
    wait_until 20 has_count $((before + more)) "$pattern" ||
        { traffic | tail -30 >&2; fail "no $more more '$pattern'"; }
}

key_frame() { echo "2B AA 55 CC 33 07 01 $1 $2 00 00"; }

e2e_start LANG=en_US.UTF-8 LC_ALL=en_US.UTF-8
sim attach 3A6E 6650 mouse
wait_log '3A6E:6650 output 65 00 07 F9'
wait_quiet 3
click $(tab 1)
sleep 0.5

# ---- first run ----
[ -f "$(db_file)" ] || fail "no settings database in the empty Documents folder"
tables="$(query "SELECT group_concat(name, ' ') FROM (SELECT name FROM sqlite_master WHERE type = 'table' AND name LIKE 't_%' ORDER BY name)")"
[ "$tables" = "t_configdata t_key_light_data t_key_macro_data t_key_otherdata t_light_data t_macro_data t_macrorecord t_mousekey_macro_data t_musiclayer_data t_profile_data" ] ||
    fail "the tables are '$tables'"
[ "$(query "SELECT group_concat(profile || ':' || name || ':' || status, ',') FROM t_profile_data")" = \
  "1:Profile 1:1,2:Profile 2:0,3:Profile 3:0" ] || fail "first-run profiles: $(query 'SELECT * FROM t_profile_data')"
for p in 1 2 3; do
    [ "$(query "SELECT count(*) FROM t_configdata WHERE profile = $p")" = 54 ] || fail "profile $p has not 54 settings rows"
done
[ "$(query "SELECT group_concat(key || '=' || value, ',') FROM t_configdata WHERE profile = 2 AND key IN ('version', 'report_rate', 'dpi_index', 'dpi_group2_value', 'lightmode2_area3_rgb')")" = \
  "version=1.0.1,report_rate=2,dpi_index=2,dpi_group2_value=1200,lightmode2_area3_rgb=16711680" ] ||
    fail "the first-run settings differ"
[ "$(query 'SELECT count(*) FROM t_configdata')" = 162 ] || fail "settings rows for other profiles"
shot mouse-key-page >/dev/null
ok "the first run makes the schema, three profiles (the first current) and their 54 settings each"

# ---- a function of each kind ----
# Right button -> middle click (kind mouse, third function).
n="$(lines_of "$(key_frame D1 D2)")"
click $(button_row 1)
choose_function 2
apply
wait_count "$n" 1 "$(key_frame D1 D2)"
wait_quiet 1
[ "$(query "SELECT key_code, macro_type, macro_value, macro_desc FROM t_mousekey_macro_data WHERE profile = 1")" = "209|5|210|Middle click" ] ||
    fail "the mouse function's row: $(query 'SELECT * FROM t_mousekey_macro_data')"
ok "a mouse function is stored and sent as 2B AA 55 CC 33 07 01 D1 D2"

# Wheel -> play/pause (kind media, first function).
n="$(lines_of "$(key_frame D2 EE)")"
click $(button_row 2)
choose_kind 3
choose_function 0
apply
wait_count "$n" 1 "$(key_frame D2 EE)"
wait_quiet 1
[ "$(query "SELECT macro_type, macro_value, macro_desc FROM t_mousekey_macro_data WHERE key_code = 210")" = "6|238|Play/Pause" ] ||
    fail "the media function's row"
ok "a media function is stored and sent as 07 01 D2 EE"

# Side 1 -> the key A, typed into the key edit.
n="$(lines_of "$(key_frame D3 04)")"
click $(button_row 3)
choose_kind 1
click 830 565
sleep 0.3
xdotool key a
sleep 0.3
shot key-captured >/dev/null
apply
wait_count "$n" 1 "$(key_frame D3 04)"
wait_quiet 1
[ "$(query "SELECT macro_type, macro_value, macro_desc FROM t_mousekey_macro_data WHERE key_code = 211")" = "2|4|A" ] ||
    fail "the key's row: $(query 'SELECT * FROM t_mousekey_macro_data WHERE key_code = 211')"
ok "a key typed into the edit is stored as its usage and sent as 07 01 D3 04"

# Side 2 -> shortcut 2 (copy): four macro data frames.
shortcut='2B AA 55 CC 33 06 00 01 D4 01 04 E0 00 0A 06 00 0A 06 80 0A E0 80 0A 00'
n="$(lines_of "$shortcut")"
click $(button_row 4)
choose_kind 4
choose_function 1
apply
wait_count "$n" 1 "$shortcut"
for part in 01 02 03; do
    wait_log "2B AA 55 CC 33 06 $part 00 00 00" 10
done
wait_quiet 1
[ "$(query "SELECT macro_type, macro_value FROM t_mousekey_macro_data WHERE key_code = 212")" = "7|2" ] || fail "the shortcut's row"
shot functions-assigned >/dev/null
ok "a shortcut is stored and sent as its four macro data frames"

# ---- the last left click stays ----
click $(button_row 0)
choose_function 1
before="$(traffic | wc -l)"
apply
wait_until 10 message_box || fail "no message box for the last left click"
shot left-click-kept >/dev/null
click_message_box 190 175
wait_until 10 no_message_box || fail "the message box stayed"
sleep 1
[ "$(traffic | wc -l)" = "$before" ] || fail "something was sent for the refused left click"
[ "$(query "SELECT count(*) FROM t_mousekey_macro_data WHERE key_code = 208")" = 0 ] || fail "the refused function was stored"
ok "the last left click is kept with the message box; nothing stored or sent"

# ---- profiles ----
reset_frame="$(key_frame D0 D0)"
n="$(lines_of "$reset_frame")"
click 205 70    # add
wait_count "$n" 1 "$reset_frame"
wait_quiet 1
[ "$(query "SELECT name || ':' || status FROM t_profile_data WHERE profile = 4")" = "Profile 4:1" ] ||
    fail "the added profile: $(query 'SELECT * FROM t_profile_data')"
[ "$(query "SELECT count(*) FROM t_configdata WHERE profile = 4")" = 54 ] || fail "the added profile has no settings"
ok "a profile is added as the current one with its settings, and its buttons are sent"

click 305 70    # rename
sleep 0.5
xdotool key ctrl+a
xdotool type --delay 50 'Work'
xdotool key Return
wait_until 10 db_is 'SELECT name FROM t_profile_data WHERE profile = 4' Work ||
    fail "the rename was not stored: $(query 'SELECT name FROM t_profile_data WHERE profile = 4')"
ok "a renamed profile keeps its new name"

# Choosing profile 1 sends all of it: the five resets and its four bindings,
# then its DPI stage and, after the device's pause, its report rate; both
# differ from those of profile 4, which was current.
query "UPDATE t_configdata SET value = '4' WHERE profile = 1 AND key = 'dpi_index';
       UPDATE t_configdata SET value = '1' WHERE profile = 1 AND key = 'report_rate'"
start="$(traffic | wc -l)"
click $(profile_row 0)
wait_until 20 bash -c "tail -n +$((start + 1)) '$E2E_DIR/traffic.log' | grep -q '2B AA 55 CC 33 02 01 01'" ||
    { traffic | tail -30 >&2; fail "choosing profile 1 sent no report rate 1"; }
wait_quiet 1
# The profile's feature reports: time, sub-command and the bytes 6, 7, 10 and 11.
sent="$(tail -n +$((start + 1)) "$E2E_DIR/traffic.log" | awk '$3 == "feature" { print $1, $10, $11, $12, $15, $16 }')"
keys="$(echo "$sent" | head -n -2)"
read -r stage_time stage_sub stage_index _ step_low step_high <<<"$(echo "$sent" | tail -n 2 | head -n 1)"
read -r rate_time rate_sub rate_index rate_flag _ <<<"$(echo "$sent" | tail -n 1)"
[ "$(echo "$keys" | awk '$2 == "07" && $3 == "01" { print $4 }' | head -n 5 | tr '\n' ' ')" = "D0 D1 D2 D3 D4 " ] ||
    { echo "$sent" >&2; fail "the profile's buttons were not reset first"; }
for frame in "D1 D2" "D2 EE" "D3 04"; do
    tail -n +$((start + 1)) "$E2E_DIR/traffic.log" | grep -q " feature 61 $(key_frame $frame)" ||
        fail "the profile's binding $frame was not sent"
done
[ -z "$(echo "$keys" | awk '$2 != "07" && $2 != "06"')" ] || { echo "$sent" >&2; fail "a frame other than the buttons' came first"; }
[ "$stage_sub $stage_index $step_low $step_high" = "01 05 2F 00" ] ||
    { echo "$sent" >&2; fail "the DPI stage sent is not profile 1's fifth stage at 2400"; }
[ "$rate_sub $rate_index $rate_flag" = "02 01 01" ] || { echo "$sent" >&2; fail "the last frame is not profile 1's report rate"; }
[ $((rate_time - stage_time)) -ge 300 ] || fail "the report rate came $((rate_time - stage_time)) ms after the DPI stage"
# Byte for byte: the bindings go out as they went when they were made, and
# the DPI stage and the report rate carry profile 1's values and nothing else.
frames() { awk '$3 == "feature" { s = $5; for (i = 6; i < 5 + $4; i++) s = s " " $i; print s }'; }
padded() {
    local bytes="$1" n
    n="$(echo "$bytes" | wc -w)"
    while [ "$n" -lt 61 ]; do bytes="$bytes 00"; n=$((n + 1)); done
    echo "$bytes"
}
chosen_frames="$(tail -n +$((start + 1)) "$E2E_DIR/traffic.log" | frames)"
earlier_frames="$(head -n "$start" "$E2E_DIR/traffic.log" | frames)"
for frame in "D1 D2" "D2 EE" "D3 04"; do
    grep -qxF "$(padded "$(key_frame $frame)")" <<<"$chosen_frames" || fail "the binding $frame did not go out whole"
done
for part in 00 01 02 03; do
    first="$(grep -m1 -- "^2B AA 55 CC 33 06 $part " <<<"$earlier_frames" || true)"
    [ -n "$first" ] && grep -qxF "$first" <<<"$chosen_frames" ||
        fail "the shortcut's macro frame $part differs from the one sent when it was made"
done
colour="$(query "SELECT value FROM t_configdata WHERE profile = 1 AND key = 'dpi_group4_rgb'")"
rgb="$(printf '%02X %02X %02X' $((colour & 255)) $(((colour >> 8) & 255)) $(((colour >> 16) & 255)))"
[ "$(tail -n 2 <<<"$chosen_frames" | head -n 1)" = "$(padded "2B AA 55 CC 33 01 05 $rgb 2F 00 01")" ] ||
    fail "the DPI stage frame is not profile 1's fifth stage byte for byte: $(tail -n 2 <<<"$chosen_frames" | head -n 1)"
[ "$(tail -n 1 <<<"$chosen_frames")" = "$(padded "2B AA 55 CC 33 02 01 01")" ] ||
    fail "the report rate frame is not profile 1's byte for byte: $(tail -n 1 <<<"$chosen_frames")"
[ "$(query 'SELECT profile FROM t_profile_data WHERE status = 1')" = 1 ] || fail "profile 1 is not current"
shot profile-chosen >/dev/null
ok "choosing a profile makes it current and sends its buttons, its DPI stage and, 300 ms on, its report rate, byte for byte"

# Deleting the first profile selects the new first one.
click 255 70    # delete
wait_until 10 db_is 'SELECT count(*) FROM t_profile_data' 3 || fail "the profile was not deleted"
[ "$(query 'SELECT profile FROM t_profile_data WHERE status = 1')" = 2 ] ||
    fail "after deleting the first profile the current one is $(query 'SELECT profile FROM t_profile_data WHERE status = 1')"
ok "deleting the first profile makes the new first one current"
wait_quiet 1
shot profiles-after-delete >/dev/null

if grep -E ' (feature|output) ' "$E2E_DIR/traffic.log" | grep -v 'window=off'; then
    fail "a report went out while the window took input"
fi
ok "every report went out with the window disabled"

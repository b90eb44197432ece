#!/bin/bash
# The factory reset of each device family from its settings page: the first
# keyboard family (type 150), the second (type 300) and the second mouse
# family from its first type (700). Once confirmed, each sends its family's
# reset command, empties every table of the settings database but the
# macros (the counters too: the reloaded pages number their rows from 1
# again) and goes back to the Windows language. The keyboard's settings page
# is shown and changed in both languages first.
#   factory_reset_test.sh <program folder> <e2e_send_message.exe> <shots folder> <e2e_watch_window.exe> <start_recorder.exe>
source "$(dirname "$0")/e2e_lib.sh"
e2e_setup "$1" "$3"

page_texts=(80 120 230 120)      # the language label, the combo and the autostart box
reset_button=(80 360 220 36)
lcid_is() { [ "$(reg_value LCID)" = "$1" ]; }
database() { echo "$(documents)/Ostrel Q770 Files/db/Ostrel Q770_V2_data_v6.db"; }
# The program may hold the file in a write while the reloaded pages store
# their rows: the host's queries wait for it.
query() { sqlite3 -cmd ".timeout 10000" "$(database)" "$1"; }
# The settings page is the one with the factory reset button.
open_settings() { open_tab 4 "$1" "${reset_button[@]}"; }

# Rows of every kind under profile 99, a key action and a macro with a step.
seed() {
    query "INSERT INTO t_macro_data(play_times, delay_type, delay_time, link_count, loop_type, name)
               VALUES (1, 1, 0, 0, 0, 'Kept');
           INSERT INTO t_macrorecord(macro_id, type, record_index, desc, value, delay_time)
               VALUES ((SELECT max(macro_id) FROM t_macro_data), 2, 0, 'A', 65, 10);
           INSERT INTO t_profile_data(profile, name, status, app, type) VALUES (99, 'Mine', 0, '', 0);
           INSERT INTO t_configdata(profile, key, value) VALUES (99, 'report_rate', '3');
           INSERT INTO t_key_macro_data(profile, fn_layer, key_code, macro_type, macro_value) VALUES (99, 0, 4, 1, 5);
           INSERT INTO t_mousekey_macro_data(profile, fn_layer, key_code, macro_type, macro_value) VALUES (99, 0, 208, 1, 209);
           INSERT INTO t_key_otherdata(macro_desc, param, type) VALUES ('example.com', '', 9);
           INSERT INTO t_light_data(profile, name, mode, status) VALUES (99, '400', 1, 0);
           INSERT INTO t_key_light_data(profile, light_id, key_code, key_rgb) VALUES (99, 1, 4, 255);
           INSERT INTO t_musiclayer_data(profile, name, deviceindex, foremode, fore_amplitude, backmode, backb_right, sel)
               VALUES (99, 'Music', 0, 13, 300, 0, 100, 0)"
}

# Confirms the factory reset, waits for its command in the traffic log and
# checks the database and the language: reset <name> <log line of the command>.
reset() {
    local name="$1" command="$2" macros records table left
    macros="$(query 'SELECT count(*) FROM t_macro_data')"
    records="$(query 'SELECT count(*) FROM t_macrorecord')"
    click 600 600
    sleep 0.5
    click 190 378
    wait_until 10 message_box || fail "$name: the factory reset asked nothing"
    click_message_box 120 175   # OK
    wait_log "$command" 20
    wait_quiet 3
    for table in t_profile_data t_configdata t_key_macro_data t_mousekey_macro_data t_light_data t_key_light_data \
        t_musiclayer_data; do
        left="$(query "SELECT count(*) FROM $table WHERE profile = 99")"
        [ "$left" = 0 ] || fail "$name: the factory reset left $left rows of profile 99 in $table"
    done
    [ "$(query 'SELECT count(*) FROM t_key_otherdata')" = 0 ] || fail "$name: the key actions survived the reset"
    [ "$(query 'SELECT count(*) FROM t_macro_data')" = "$macros" ] &&
        [ "$(query 'SELECT count(*) FROM t_macrorecord')" = "$records" ] || fail "$name: the factory reset lost macros"
    [ "$(query "SELECT count(*) FROM t_macro_data WHERE name = 'Kept'")" -ge 1 ] || fail "$name: the kept macro is gone"
    # The counters went with the rows: what the reload made again is
    # numbered from 1, not after the seeded 99.
    left="$(query 'SELECT coalesce(max(profile), 0) FROM t_profile_data')"
    [ "$left" -le 3 ] || fail "$name: the profiles after the reset go up to $left"
    [ -z "$(query "SELECT seq FROM sqlite_sequence WHERE name = 't_key_otherdata'")" ] ||
        fail "$name: the key actions' counter survived the reset"
    [ "$(reg_value exit_mode)" = 0 ] || fail "$name: exit_mode is '$(reg_value exit_mode)' after the reset"
    lcid_is 1033 || fail "$name: the factory reset did not go back to the Windows language"
    grep -- "$command" "$E2E_DIR/traffic.log" | grep -q 'window=off' ||
        fail "$name: the reset command went out while the window took input"
}

e2e_start LANG=en_US.UTF-8 LC_ALL=en_US.UTF-8
wait_until 15 lcid_is 1033 || fail "the first start did not store LCID 1033"

# ---- the first keyboard family, its settings page in both languages ----
sim attach 3A5C 1150 keyboard
wait_log '3A5C:1150 output 65 00 07 F9'
wait_quiet 3
open_settings settings-keyboard-open || fail "the keyboard's settings tab shows no settings page"
english="$(wait_bright settings-keyboard-en "${page_texts[@]}" 0.02)" || fail "the keyboard's settings page shows no texts"
english_texts="$(region_sum "$english" "${page_texts[@]}")"
click 190 169
sleep 0.5
click 190 211   # the drop-down's first item: Chinese
wait_until 10 lcid_is 2052 || fail "choosing Chinese on the keyboard's page stored LCID '$(reg_value LCID)'"
wait_region_change settings-keyboard-zh "$english_texts" "${page_texts[@]}" >/dev/null ||
    fail "the keyboard's settings page did not change to Chinese"
ok "the keyboard's settings page shows its texts in English and, chosen there, in Chinese"

wine reg add 'HKCU\Software\Ostrel Q770' /v exit_mode /t REG_SZ /d 2 /f >/dev/null 2>&1
seed
reset "type 150" '3A5C:1150 feature 61 07 F0 AA 00 00 00 00'
ok "type 150: the reset sends 07 F0 AA, wipes all but the macros and goes back to English"
shot factory-reset-keyboard >/dev/null

# ---- the second keyboard family: two output reports ----
sim detach 3A5C 1150
wait_quiet 3
sim attach 3A5D 2300 keyboard
wait_log '3A5D:2300 output 65 00 07 F9'
wait_quiet 3
open_settings settings-k2-open || fail "the second keyboard's settings tab shows no settings page"
seed
reset "type 300" '3A5D:2300 output 65 00 BB AA 99 88 00 00'
first="$(grep -n '3A5D:2300 output 65 00 BB AA 99 88 AA AA AA AA AA AA' "$E2E_DIR/traffic.log" | tail -1 | cut -d: -f1)"
second="$(grep -n '3A5D:2300 output 65 00 BB AA 99 88 00 00' "$E2E_DIR/traffic.log" | tail -1 | cut -d: -f1)"
[ -n "$first" ] && [ "$first" -lt "$second" ] || fail "type 300: the reset's first report did not come before the second"
ok "type 300: the reset sends its two output reports, wipes all but the macros"

# ---- the second mouse family from type 700: the mouse reset ----
sim detach 3A5D 2300
wait_quiet 3
sim attach 3A6F 7700 mouse
wait_log '3A6F:7700 output 65 00 07 F9'
wait_quiet 3
open_settings settings-m700-open || fail "the type 700 mouse's settings tab shows no settings page"
seed
reset "type 700" '3A6F:7700 feature 61 2B AA 55 CC 33 04 00 00'
has_log '3A6F:7700 output 65 00 BB AA 99 88' && fail "type 700: the mouse got a keyboard's reset"
# Its mouse pages were reloaded: the first-run profiles and settings again.
[ "$(query "SELECT group_concat(profile || ':' || name, ',') FROM t_profile_data")" = "1:Profile 1,2:Profile 2,3:Profile 3" ] ||
    fail "type 700: the profiles after the reset are '$(query 'SELECT * FROM t_profile_data')'"
[ "$(query "SELECT count(*) FROM t_configdata WHERE key = 'report_rate'")" = 3 ] ||
    fail "type 700: the mouse pages did not bring back the first-run settings"
shot factory-reset-m700 >/dev/null
ok "type 700: the reset sends the mouse's 33 04, wipes all but the macros and reloads the mouse pages"

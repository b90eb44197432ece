#!/bin/bash
# The mouse settings page: the language choice switches the texts of the
# page, the frame and the tab set and stores LCID; the autostart box writes
# the Run value with the quoted program path and deletes it again; the
# factory reset, once confirmed in the program's message box, sends the
# mouse's reset command, empties the settings database but its macros (the
# reloaded pages make the first-run profiles again), asks the close
# behaviour again and goes back to the Windows language; cancelled, it
# changes nothing.
#   settings_test.sh <program folder> <e2e_send_message.exe> <shots folder> <e2e_watch_window.exe> <start_recorder.exe>
source "$(dirname "$0")/e2e_lib.sh"
e2e_setup "$1" "$3"

# Client rectangles of the settings page and the frame.
page_texts=(80 120 230 120)      # the language label, the combo and the autostart box
reset_button=(80 360 230 36)
page_title=(60 10 180 30)
run_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'

run_value() {
    wine reg query "$run_key" /v "Ostrel Q770" 2>/dev/null | tr -d '\r' |
        sed -n 's/^ *Ostrel Q770 *REG_SZ *//p'
}
no_run_value() { ! wine reg query "$run_key" /v "Ostrel Q770" >/dev/null 2>&1; }
lcid_is() { [ "$(reg_value LCID)" = "$1" ]; }
database() { echo "$(documents)/Ostrel Q770 Files/db/Ostrel Q770_V2_data_v6.db"; }
# The program may hold the file in a write while the reloaded pages store
# their rows: the host's queries wait for it.
sql() { sqlite3 -cmd ".timeout 10000" "$(database)" "$1"; }
rows() { sql "SELECT count(*) FROM $1"; }
# The settings page is the one with the factory reset button.
open_settings() { open_tab 4 settings-open "${reset_button[@]}"; }

e2e_start LANG=en_US.UTF-8 LC_ALL=en_US.UTF-8
wait_until 15 lcid_is 1033 || fail "the first start did not store LCID 1033"
sim attach 3A6E 6650 mouse
wait_log '3A6E:6650 output 65 00 07 F9'
wait_quiet 3
# The DPI page's title, which names the chosen stage's value, in English.
dpi_title=(380 460 200 30)
stages=(420 500 520 120)
open_tab 3 dpi-en "${stages[@]}" || fail "the DPI tab shows no stages"
dpi_english="$(region_sum "$(shot dpi-en)" "${dpi_title[@]}")"
open_settings || fail "the settings tab shows no settings page"
english="$(wait_bright settings-mouse-en "${page_texts[@]}" 0.02)" || fail "the settings page shows no texts"
english_texts="$(region_sum "$english" "${page_texts[@]}")"
english_title="$(region_sum "$english" "${page_title[@]}")"
ok "the mouse settings page shows its controls"

# ---- the language ----
click 195 169
sleep 0.5
click 195 211   # the drop-down's first item: Chinese
wait_until 10 lcid_is 2052 || fail "choosing Chinese stored LCID '$(reg_value LCID)'"
chinese="$(wait_region_change settings-mouse-zh "$english_texts" "${page_texts[@]}")" ||
    fail "the page's texts did not change to Chinese"
[ "$(region_sum "$chinese" "${page_title[@]}")" != "$english_title" ] || fail "the page title stayed English"
open_tab 3 dpi-zh-open "${stages[@]}" || fail "the DPI tab shows no stages after the language change"
wait_region_change dpi-zh "$dpi_english" "${dpi_title[@]}" >/dev/null || fail "the DPI title stayed English"
open_settings || fail "the settings tab shows no settings page again"
ok "choosing Chinese stores 2052 and sets the page's and the frame's texts in Chinese, the DPI title too"
click 195 169
sleep 0.5
click 195 241   # English
wait_until 10 lcid_is 1033 || fail "choosing English stored LCID '$(reg_value LCID)'"
back="$(wait_region_change settings-mouse-en2 "$(region_sum "$chinese" "${page_texts[@]}")" "${page_texts[@]}")" ||
    fail "the texts did not change back"
[ "$(region_sum "$back" "${page_texts[@]}")" = "$english_texts" ] || fail "the English texts differ from the first ones"
ok "choosing English again shows the first texts"

# ---- autostart ----
no_run_value || fail "a Run value exists before the box was checked"
click 100 219
wait_until 10 test -n "$(run_value)" || fail "checking the box wrote no Run value"
expected="\"$(winepath -w "$E2E_PROGRAM/Pelkor-sim.exe" 2>/dev/null)\""
[ "$(run_value)" = "$expected" ] || fail "the Run value is '$(run_value)', not '$expected'"
shot settings-autostart-on >/dev/null
ok "checking autostart writes the quoted program path"
click 100 219
wait_until 10 no_run_value || fail "clearing the box left the Run value"
ok "clearing autostart deletes the Run value"

# ---- factory reset ----
wine reg add 'HKCU\Software\Ostrel Q770' /v exit_mode /t REG_SZ /d 2 /f >/dev/null 2>&1
wine reg add 'HKCU\Software\Ostrel Q770' /v LCID /t REG_SZ /d 2052 /f >/dev/null 2>&1
[ -f "$(database)" ] || fail "the settings database was not made"
sql "INSERT INTO t_macro_data(play_times, delay_type, delay_time, link_count, loop_type, name)
        VALUES (1, 1, 0, 0, 0, 'Kept');
    INSERT INTO t_macrorecord(macro_id, type, record_index, desc, value, delay_time) VALUES (1, 2, 0, 'A', 65, 10);
    INSERT INTO t_profile_data(name, status, app, type) VALUES ('Mine', 1, '', 0);
    INSERT INTO t_configdata(profile, key, value) VALUES (1, 'report_rate', '3');
    INSERT INTO t_mousekey_macro_data(profile, fn_layer, key_code) VALUES (1, 0, 208);
    INSERT INTO t_key_otherdata(macro_desc, param, type) VALUES ('x', '', 9);"

profiles="$(rows t_profile_data)" settings="$(rows t_configdata)"
click 195 378
wait_until 10 message_box || fail "the factory reset asked nothing"
shot factory-reset-question >/dev/null
click_message_box 260 175   # cancel
wait_until 10 no_message_box || fail "the question did not close"
sleep 1
[ "$(rows t_profile_data)" = "$profiles" ] && [ "$(rows t_configdata)" = "$settings" ] ||
    fail "a cancelled reset changed the database"
has_log '33 04 01' && fail "a cancelled reset sent the reset command"
[ "$(reg_value exit_mode)" = 2 ] || fail "a cancelled reset changed exit_mode"
ok "a cancelled factory reset changes nothing"

# The pointer leaves the button and comes back, as a hand moves it.
click 600 600
sleep 0.5
click 195 378
wait_until 10 message_box || fail "the factory reset asked nothing"
click_message_box 120 175   # OK
wait_log '3A6E:6650 feature 61 2B AA 55 CC 33 04 01 00' 15
wait_quiet 2
for table in t_mousekey_macro_data t_key_otherdata; do
    [ "$(rows "$table")" = 0 ] || fail "the factory reset left rows in $table"
done
[ "$(rows t_macro_data)" = 1 ] && [ "$(rows t_macrorecord)" = 1 ] || fail "the factory reset lost the macros"
# The reloaded pages bring back the first-run profiles and their settings,
# numbered from 1 again.
profiles="$(sql "SELECT group_concat(profile || ':' || name || ':' || status, ',') FROM t_profile_data")"
[ "$profiles" = "1:Profile 1:1,2:Profile 2:0,3:Profile 3:0" ] || fail "the profiles after the factory reset are '$profiles'"
rates="$(sql "SELECT group_concat(profile || ':' || value, ',') FROM t_configdata WHERE key = 'report_rate'")"
[ "$rates" = "1:2,2:2,3:2" ] || fail "the report rates after the factory reset are '$rates', not the first-run ones"
[ "$(reg_value exit_mode)" = 0 ] || fail "exit_mode is '$(reg_value exit_mode)' after the factory reset, not 0"
lcid_is 1033 || fail "the factory reset did not go back to the Windows language"
grep ' feature ' "$E2E_DIR/traffic.log" | grep '2B AA 55 CC 33 04 01' | grep -q 'window=off' ||
    fail "the reset command went out while the window took input"
shot settings-after-reset >/dev/null
ok "a confirmed factory reset sends 33 04 01, wipes all but the macros, resets exit_mode and the language"

#!/bin/bash
# Switching between a simulated mouse and a keyboard in the device list
# reloads the pages of the device chosen: a macro stored while the mouse was
# current shows in the keyboard's macro list, and the report rate and DPI
# stage stored for the mouse while the keyboard was current show on the
# mouse's DPI page, as the page showed them when they were chosen there.
#   switch_test.sh <program folder> <e2e_send_message.exe> <shots folder> <e2e_watch_window.exe> <start_recorder.exe>
source "$(dirname "$0")/e2e_lib.sh"
e2e_setup "$1" "$3"

tab() { echo 31 $((60 + $1 * 61 + 30)); }
tab_strip=(1 60 60 305)
# The device list's rows (38 high, 43 apart): the keyboard comes first in
# the configuration, and present devices are listed in its order.
keyboard_row=(600 337)
mouse_row=(600 380)
# The DPI page's report-rate radios and stage tiles; the macro list.
rate_radio() { echo 100 $((168 + 36 * $1)); }
stage_body() { echo $((420 + 180 * (($1 - 1) % 3) + 68)) $((500 + 60 * (($1 - 1) / 3) + 47)); }
rates=(80 150 250 120)
stages=(420 500 540 120)
first_macro=(100 90 260 30)

database() { echo "$(documents)/Ostrel Q770 Files/db/Ostrel Q770_V2_data_v6.db"; }
query() { sqlite3 "$(database)" "$1"; }
setting() { query "SELECT value FROM t_configdata WHERE profile = 1 AND key = '$1'"; }
setting_is() { [ "$(setting "$1")" = "$2" ]; }
# Clicks a point until the setting holds the value: a click that the window
# lost while a job had it disabled is given again.
choose() {
    local key="$1" value="$2"
    shift 2
    for _ in 1 2 3; do
        click "$@"
        wait_until 5 setting_is "$key" "$value" && return 0
    done
    fail "$key is '$(setting "$key")', not '$value'"
}
# The rates' and the stages' fingerprints of a fresh shot, the pointer away
# from both (a hovered tile is drawn lit).
dpi_look() {
    local file origin
    read -r -a origin <<<"$(window_origin)"
    xdotool mousemove $((origin[0] + 20)) $((origin[1] + 700))
    sleep 0.3
    file="$(shot "$1")"
    echo "$(region_sum "$file" "${rates[@]}") $(region_sum "$file" "${stages[@]}")"
}

# Back to the home page and a device chosen in its list.
choose_device() {
    local row=("$1" "$2") name="$3" sum
    click $(tab 0)
    wait_bright "$name-home" "${tab_strip[@]}" 0.001 below >/dev/null || fail "the home item left a tab set shown"
    sum="$(region_sum "$(shot "$name-home")" "${tab_strip[@]}")"
    click "${row[@]}"
    wait_region_change "$name-chosen" "$sum" "${tab_strip[@]}" >/dev/null || fail "choosing the $name opened no tab set"
    wait_quiet 2
}

e2e_start LANG=en_US.UTF-8 LC_ALL=en_US.UTF-8
sim attach 3A6E 6650 mouse
wait_log '3A6E:6650 output 65 00 07 F9'
wait_quiet 3
# The keyboard comes while the mouse's pages show: they stay.
sim attach 3A5C 1150 keyboard
wait_log '3A5C:1150 attach'
wait_quiet 3

# ---- the mouse: values chosen on its DPI page, then set back ----
choose_device "${mouse_row[@]}" mouse
open_tab 3 switch-dpi "${stages[@]}" >/dev/null || fail "the mouse's DPI page shows no stages"
choose report_rate 0 $(rate_radio 0)
choose dpi_index 4 $(stage_body 5)
wait_quiet 1
chosen="$(dpi_look switch-dpi-chosen)"
choose report_rate 2 $(rate_radio 2)
choose dpi_index 2 $(stage_body 3)
wait_quiet 1
default="$(dpi_look switch-dpi-default)"
[ "${default% *}" != "${chosen% *}" ] && [ "${default#* }" != "${chosen#* }" ] ||
    fail "the DPI page shows other values as it showed the chosen ones"
ok "the mouse's DPI page shows the values chosen on it"

# A macro that the mouse's macro page has not loaded.
query "INSERT INTO t_macro_data(play_times, delay_type, delay_time, link_count, loop_type, name)
       VALUES (1, 1, 0, 0, 0, 'Switched')"

# ---- the keyboard: its pages reloaded ----
choose_device "${keyboard_row[@]}" keyboard
wait_log '3A5C:1150 output 65 00 07 F9'
open_tab 2 switch-keyboard-macros "${first_macro[@]}" >/dev/null ||
    fail "the keyboard's macro page lists no macro: its pages were not reloaded"
ok "choosing the keyboard reloads its pages: its macro list shows the stored macro"

# The mouse's values change while the keyboard is current.
query "UPDATE t_configdata SET value = '0' WHERE profile = 1 AND key = 'report_rate';
       UPDATE t_configdata SET value = '4' WHERE profile = 1 AND key = 'dpi_index'"

# ---- the mouse again: its DPI page shows what is stored ----
choose_device "${mouse_row[@]}" mouse-again
open_tab 3 switch-dpi-again "${stages[@]}" >/dev/null || fail "the mouse's DPI page shows no stages again"
wait_quiet 1
[ "$(dpi_look switch-dpi-again)" = "$chosen" ] || fail "the mouse's DPI page does not show its stored values again"
ok "choosing the mouse again reloads its pages: the DPI page shows its stored report rate and stage"

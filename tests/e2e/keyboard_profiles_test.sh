#!/bin/bash
# A keyboard below type 200 plugged in and chosen: the reload of its pages
# makes the three first-run profiles in the settings database, the first one
# active with the first-run settings and the others without, and a second
# reload keeps them (the host's sqlite3 reads the file).
#   keyboard_profiles_test.sh <program folder> <e2e_send_message.exe> <shots folder> ...
source "$(dirname "$0")/e2e_lib.sh"
e2e_setup "$1" "$3"

tab_strip=(1 60 60 305)
database() { echo "$(documents)/Ostrel Q770 Files/db/Ostrel Q770_V2_data_v6.db"; }
profiles() { sqlite3 "$(database)" "SELECT profile, name, status FROM t_profile_data ORDER BY profile" 2>/dev/null; }
has_profiles() { [ "$(profiles | wc -l)" = 3 ]; }

e2e_start LANG=en_US.UTF-8 LC_ALL=en_US.UTF-8
sim attach 3A5C 1150 keyboard
wait_log '3A5C:1150 output 65 00 07 F9'
wait_quiet 3
wait_bright keyboard-key-page "${tab_strip[@]}" 0.01 >/dev/null || fail "the keyboard's tab set did not open"
wait_until 15 has_profiles || fail "the profiles are: $(profiles)"
[ "$(profiles)" = "$(printf '1|Profile 1|1\n2|Profile 2|0\n3|Profile 3|0')" ] || fail "the profiles are: $(profiles)"
settings_of() { sqlite3 "$(database)" "SELECT count(*) FROM t_configdata WHERE profile = $1"; }
[ "$(settings_of 1)" -gt 0 ] || fail "profile 1 has no first-run settings"
[ "$(settings_of 2)" = 0 ] && [ "$(settings_of 3)" = 0 ] || fail "profiles 2 and 3 got settings"
ok "the keyboard's first reload makes three profiles, the first active with its settings"

# Unplugged and plugged in again: the profiles are read, not made again.
sim detach 3A5C 1150
wait_log '3A5C:1150 detach'
wait_quiet 3
sim attach 3A5C 1150 keyboard
wait_quiet 3
wait_bright keyboard-again "${tab_strip[@]}" 0.01 >/dev/null || fail "the keyboard's tab set did not open again"
[ "$(profiles | wc -l)" = 3 ] || fail "the profiles are now: $(profiles)"
ok "a later reload keeps the three profiles"

#!/bin/bash
# The firmware check when a device is chosen: a device that reports the
# layout's version or a newer one is used as it is, one that reports an older
# version starts the firmware update program of its layout from the firmware
# folder, with its quoted path as the command line, and the program ends.
# The update program is the tests' stand-in, which records its command line.
#   firmware_test.sh <program folder> <e2e_send_message.exe> <shots folder> <e2e_watch_window.exe> <start_recorder.exe>
source "$(dirname "$0")/e2e_lib.sh"
e2e_setup "$1" "$3"
recorder="$5"

tab_strip=(1 60 60 305)
# Every model's update program is the stand-in.
for tool in Q770M_Update.exe Q770K1_Update.exe Q770Pro_Update.exe; do
    cp "$recorder" "$E2E_PROGRAM/firmware/$tool"
done
marker() { echo "$E2E_PROGRAM/firmware/$1.started"; }
program_running() { kill -0 "$E2E_PID" 2>/dev/null; }
program_ended() { ! program_running; }

e2e_start

# ---- newer: the mouse (layout 108) reports 109 ----
sim firmware 3A6E 6650 109
sim attach 3A6E 6650 mouse
wait_log '3A6E:6650 output 65 00 07 F9'
wait_quiet 3
wait_bright mouse-newer "${tab_strip[@]}" 0.01 >/dev/null || fail "a newer firmware stopped the mouse's pages"
[ ! -e "$(marker Q770M_Update.exe)" ] || fail "a newer firmware started the update program"
ok "a device with newer firmware is used and no update starts"

# ---- equal: the keyboard (layout 105) reports 105 ----
sim detach 3A6E 6650
wait_quiet 3
sim attach 3A5C 1150 keyboard
wait_log '3A5C:1150 output 65 00 07 F9'
wait_quiet 3
wait_bright keyboard-equal "${tab_strip[@]}" 0.01 >/dev/null || fail "an equal firmware stopped the keyboard's pages"
[ ! -e "$(marker Q770K1_Update.exe)" ] || fail "an equal firmware started the update program"
program_running || fail "the program ended for an equal firmware"
ok "a device with the layout's firmware is used and no update starts"

# ---- older: the pro mouse (layout 100) reports 99 ----
sim detach 3A5C 1150
wait_quiet 3
sim firmware 3A70 7720 99
sim attach 3A70 7720 mouse
wait_until 30 test -e "$(marker Q770Pro_Update.exe)" || fail "an older firmware did not start the update program"
expected="\"$(winepath -w "$E2E_PROGRAM/firmware/Q770Pro_Update.exe" 2>/dev/null)\""
started="$(cat "$(marker Q770Pro_Update.exe)")"
[ "$started" = "$expected" ] || fail "the update program's command line is '$started', not '$expected'"
ok "an older firmware starts the layout's update program with its quoted path"
wait_until 20 program_ended || fail "the program did not end after the update program started"
wait_until 10 no_main_window || fail "the main window stayed after the update program started"
E2E_PID=""
ok "the program ends once the update program runs"

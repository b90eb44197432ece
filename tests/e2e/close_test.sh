#!/bin/bash
# Closing and the tray: the first close asks what closing is to do and
# stores the choice in exit_mode; "minimise to the tray" hides the window and
# keeps the tray icon, a left click on the icon shows the window again; the
# tray menu's first item asks again, its second ends the program; with
# "exit" the close button ends the program. After each end the icon is gone.
#   close_test.sh <program folder> <e2e_send_message.exe> <shots folder> <e2e_watch_window.exe> <start_recorder.exe>
source "$(dirname "$0")/e2e_lib.sh"
e2e_setup "$1" "$3"

exit_mode_is() { [ "$(reg_value exit_mode)" = "$1" ]; }
program_ended() { ! kill -0 "$E2E_PID" 2>/dev/null; }
# The tray that the shell shows while an icon is in it, and the icon in it.
tray() { xdotool search --onlyvisible --name '^Wine System Tray$' 2>/dev/null | head -n1; }
has_tray() { [ -n "$(tray)" ]; }
no_tray() { ! has_tray; }
tray_click() {
    local id
    id="$(tray)" || return 1
    read -r tx ty <<<"$(window_position "$id")"
    xdotool mousemove $((tx + 10)) $((ty + 30)) sleep 0.3 mousemove $((tx + 12)) $((ty + 32)) sleep 0.3 click "$1"
}
# Opens the tray menu with a right click on the icon, again until it shows
# (while the window is disabled by a job, as at the start, it does not):
# the menu is a light box right of and below the pointer.
open_tray_menu() {
    local deadline=$((SECONDS + 15)) file="$E2E_SHOTS/tray-menu.png"
    while :; do
        tray_click 3
        sleep 0.5
        import -window root "$file"
        read -r px py <<<"$(xdotool getmouselocation | sed -n 's/x:\([0-9]*\) y:\([0-9]*\).*/\1 \2/p')"
        awk -v v="$(convert "$file" -crop "100x30+$((px + 5))+$((py + 3))" +repage -colorspace Gray \
            -threshold 60% -format '%[fx:mean]' info:)" 'BEGIN { exit !(v > 0.5) }' && return 0
        xdotool key Escape
        [ "$SECONDS" -lt "$deadline" ] || return 1
    done
}
# Clicks item n (1, 2) of the tray menu, which opens at the pointer.
menu_item() {
    xdotool mousemove_relative 30 $((17 * $1 - 6)) sleep 0.3 click 1
}
dialog() { xdotool search --onlyvisible --name '^CloseWindowTipDlg$' 2>/dev/null | head -n1; }
has_dialog() { [ -n "$(dialog)" ]; }
no_dialog() { ! has_dialog; }
# Clicks a point of the close behaviour dialog's client area.
dialog_click() {
    local id
    id="$(dialog)"
    read -r dx dy <<<"$(window_position "$id")"
    xdotool mousemove $((dx + $1)) $((dy + $2)) sleep 0.2 click 1
}
hidden() { no_main_window && kill -0 "$E2E_PID" 2>/dev/null; }
ended() { wait_until 20 program_ended || fail "$1: the program did not end"; E2E_PID=""; }

e2e_start
wait_until 15 has_tray || fail "no tray icon after the start"
ok "the tray icon is there"

# ---- the first close asks ----
click 1155 25
wait_until 10 has_dialog || fail "the first close asked nothing"
shot close-dialog-first >/dev/null
dialog_click 290 165   # OK, with "minimise to the tray" checked
wait_until 10 exit_mode_is 1 || fail "OK with the first choice stored exit_mode '$(reg_value exit_mode)'"
wait_until 10 hidden || fail "the window did not hide to the tray"
[ -n "$(tray)" ] || fail "the tray icon went with the window"
ok "the first close asks, stores 1 and hides the window; the icon stays"

tray_click 1
wait_until 10 main_window || fail "a click on the tray icon did not show the window"
ok "a left click on the tray icon shows the window again"

# ---- the tray menu: close settings ----
open_tray_menu || fail "the tray menu did not open"
menu_item 1
wait_until 10 has_dialog || fail "the tray menu's first item did not open the close dialog"
shot close-dialog-again >/dev/null
dialog_click 100 110   # "exit the program"
sleep 0.5
exit_mode_is 1 || fail "a choice without OK changed exit_mode"
dialog_click 290 165
wait_until 10 exit_mode_is 2 || fail "OK with the second choice stored exit_mode '$(reg_value exit_mode)'"
wait_until 10 no_dialog || fail "the dialog stayed"
ok "the tray menu asks again and stores 2 at OK only"

# ---- exit_mode 2: the close button ends the program ----
click 1155 25
ended "close with exit_mode 2"
wait_until 10 no_tray || fail "the tray icon stayed after the program ended"
ok "with exit_mode 2 the close button ends the program and removes its icon"

# ---- the tray menu's exit ----
e2e_start
wait_until 15 has_tray || fail "no tray icon after the second start"
# Without a window manager a second start's window is not made the active
# one; a click makes it so, as a user's first click would.
click 600 600
open_tray_menu || fail "the tray menu did not open after the second start"
menu_item 2
ended "the tray menu's exit"
wait_until 10 no_tray || fail "the tray icon stayed after the tray menu's exit"
exit_mode_is 2 || fail "the exit changed exit_mode"
ok "the tray menu's exit ends the program and removes its icon"

#!/bin/bash
# Devices come and go while the program runs: a simulated mouse plugged in is
# shown connected and its tab set opens, choosing it in the device list opens
# its key page, every tab shows its page, unplugging it goes back to the home
# page; a keyboard likewise with the keyboard's tab set. Each job disables
# the window while it runs and gives it back after, as another process sees
# it, and every report that a job sends goes out while the window is disabled.
#   devices_test.sh <program folder> <e2e_send_message.exe> <shots folder> <e2e_watch_window.exe>
source "$(dirname "$0")/e2e_lib.sh"
e2e_setup "$1" "$3"
watcher="$4"

status_title=(425 280 350 38)
first_row=(425 318 350 38)
tab_strip=(1 60 60 305)
page_title=(60 10 180 30)

# The centre of tab item i of the vertical strip (60 pixels, 1 apart).
tab() { echo 31 $((60 + $1 * 61 + 30)); }

# Clicks the page items 1 to 4 of the shown tab set in turn; each must show a
# page title of its own.
check_tabs() {
    local previous="" item file
    for item in 1 2 3 4; do
        click $(tab "$item")
        file="$(wait_region_change "$1-tab-$item" "$previous" "${page_title[@]}")" ||
            fail "$1 tab $item showed no page of its own"
        previous="$(region_sum "$file" "${page_title[@]}")"
    done
}

watch_start "$watcher" 120
e2e_start
home="$(wait_bright home "${status_title[@]}" 0.02)" || fail "no status title"
home_title="$(region_sum "$home" "${status_title[@]}")"

# ---- a mouse ----
spells="$(watch_disabled_spells)"
sim attach 3A6E 6650 mouse
wait_log '3A6E:6650 attach'
wait_log '3A6E:6650 output 65 00 07 F9'
wait_quiet 3
mouse_page="$(wait_bright mouse-key-page "${tab_strip[@]}" 0.01)" || fail "the mouse's tab set did not open"
ok "a mouse plugged in opens its tab set"
# The arrival's refresh (the page reload that it queues is too short to be
# seen for sure from outside).
wait_spells $((spells + 1))
wait_until 15 watch_is "enabled=1 wait=0" || fail "after the arrival's jobs the window is '$(watch_last)'"
ok "the arrival's refresh ran with the window disabled, which takes input again after it"

# Back to the home page: the mouse is listed, connected.
click $(tab 0)
listed="$(wait_bright home-mouse "${first_row[@]}" 0.01)" || fail "the device list shows no row for the mouse"
wait_bright home-mouse "${tab_strip[@]}" 0.001 below >/dev/null || fail "the home item left the tab set shown"
[ "$(region_sum "$listed" "${status_title[@]}")" != "$home_title" ] || fail "the status title still says no device"
ok "the home page lists the mouse as connected"

# Choosing it opens its key page.
click 600 337
wait_bright mouse-chosen "${tab_strip[@]}" 0.01 >/dev/null || fail "choosing the mouse did not open its tab set"
ok "choosing the mouse in the list opens its key page"

check_tabs mouse
ok "every mouse tab switches its page"

# Unplugged: the home page, no tab set, no device.
sim detach 3A6E 6650
wait_log '3A6E:6650 detach'
wait_quiet 3
wait_bright mouse-gone "${tab_strip[@]}" 0.001 below >/dev/null || fail "the mouse's tab set stayed after it was unplugged"
wait_bright mouse-gone "${first_row[@]}" 0.001 below >/dev/null || fail "the gone mouse is still listed"
ok "unplugging the mouse goes back to the home page"

# ---- a keyboard ----
sim attach 3A5C 1150 keyboard
wait_log '3A5C:1150 output 65 00 07 F9'
wait_quiet 3
keyboard_page="$(wait_bright keyboard-key-page "${tab_strip[@]}" 0.01)" || fail "the keyboard's tab set did not open"
# Both open on their key item; the sets differ in their items' pictures.
[ "$(region_sum "$keyboard_page" "${tab_strip[@]}")" != "$(region_sum "$mouse_page" "${tab_strip[@]}")" ] ||
    fail "the keyboard shows the mouse's tab set"
check_tabs keyboard
ok "a keyboard opens its own tab set and every tab switches its page"

click $(tab 0)
wait_bright keyboard-home "${tab_strip[@]}" 0.001 below >/dev/null || fail "the keyboard's home item left the tab set shown"
wait_bright keyboard-home "${first_row[@]}" 0.01 >/dev/null || fail "the device list shows no row for the keyboard"
ok "the keyboard's home item shows the home page with the keyboard listed"

sim detach 3A5C 1150
wait_log '3A5C:1150 detach'
wait_quiet 3
wait_bright keyboard-gone "${first_row[@]}" 0.001 below >/dev/null || fail "the gone keyboard is still listed"
gone="$(wait_bright keyboard-gone "${tab_strip[@]}" 0.001 below)" || fail "the keyboard's tab set stayed after it was unplugged"
[ "$(region_sum "$gone" "${status_title[@]}")" = "$home_title" ] || fail "the status title does not say no device again"
ok "unplugging the keyboard goes back to the home page"

# ---- the jobs' reports ----
sent="$(grep -E ' (feature|output) ' "$E2E_DIR/traffic.log" | wc -l)"
[ "$sent" -gt 0 ] || fail "no report was sent"
if grep -E ' (feature|output) ' "$E2E_DIR/traffic.log" | grep -v 'window=off'; then
    fail "a report went out while the window took input"
fi
ok "each of the $sent reports went out with the window disabled"

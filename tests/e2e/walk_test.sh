#!/bin/bash
# A user's walk through the whole program: with a simulated keyboard and a
# mouse plugged in, every page of both tab sets shows its controls, first in
# English, then after the language is switched on the settings page in
# Chinese; every text region that names something reads differently in the
# other language (the DPI title of the selected stage too).
#   walk_test.sh <program folder> <e2e_send_message.exe> <shots folder> <e2e_watch_window.exe> <start_recorder.exe>
source "$(dirname "$0")/e2e_lib.sh"
e2e_setup "$1" "$3"

tab() { echo 31 $((60 + $1 * 61 + 30)); }
# The device list's rows: the keyboard comes first in the configuration.
keyboard_row=(600 337)
mouse_row=(600 380)
device_rows=(425 318 350 120)
page_title=(60 10 180 30)
language_combo=(195 169)
chinese_item=(190 211)

# Regions (x y w h, client pixels) that show a control's text or picture,
# one page per line: "tab name region..." with the regions joined by ":".
mouse_pages=(
    "1 key 60,90,270,110:550,60,500,360:400,460,260,160:700,500,260,30:860,655,100,30:400,430,180,30"
    "2 macro 60,60,180,30:350,150,350,80:350,295,260,255:720,120,160,30:720,150,420,30:890,660,250,30"
    "3 dpi 80,120,200,138:80,320,230,300:380,460,200,30:420,500,520,120:420,640,520,30"
    "4 settings 80,120,100,30:80,150,230,38:80,200,230,38:80,360,230,36"
)
keyboard_pages=(
    "1 key"
    "2 macro 60,60,180,30:350,150,350,80:350,295,260,255:720,120,160,30:720,150,420,30:890,660,250,30"
    "3 light"
    "4 settings 80,120,100,30:80,150,220,38:80,200,220,38:80,360,220,36:362,130,818,277"
)
# Regions that hold a text of the language files: their fingerprints in
# English must change in Chinese ("device page region").
texts=(
    "mouse 1 60,10,180,30" "mouse 1 400,430,180,30" "mouse 1 700,470,180,30" "mouse 1 860,655,100,30"
    "mouse 2 60,60,180,30" "mouse 2 350,150,350,80" "mouse 2 720,150,420,30"
    "mouse 3 80,120,200,30" "mouse 3 380,460,200,30" "mouse 3 80,320,200,30"
    "mouse 4 80,120,100,30" "mouse 4 80,360,230,36"
    "keyboard 1 60,10,180,30" "keyboard 3 60,10,180,30" "keyboard 4 80,200,220,38"
)

away() {
    local origin
    read -r -a origin <<<"$(window_origin)"
    xdotool mousemove $((origin[0] + 20)) $((origin[1] + 700))
    sleep 0.3
}

# Opens a tab of the shown set until the page title changes; a click that a
# job's disabled window lost is given again.
current_tab=0
open_tab() {
    local item="$1" name="$2" before
    [ "$item" != "$current_tab" ] || return 0
    before="$(region_sum "$(shot "$name-before")" "${page_title[@]}")"
    for _ in 1 2 3 4; do
        wait_quiet 1
        click $(tab "$item")
        away
        if wait_region_change "$name" "$before" "${page_title[@]}" >/dev/null; then
            current_tab="$item"
            return 0
        fi
    done
    fail "the tab $item did not open the $name page (the window: $(watch_last))"
}

choose_device() {
    local name="$1"
    shift
    click $(tab 0)
    away
    wait_bright "$name-home" "${device_rows[@]}" 0.02 >/dev/null || fail "the home page lists no device"
    click "$@"
    wait_quiet 2
    # Choosing a device opens its key page.
    current_tab=1
}

declare -A looks
# Walks one device's pages and checks each region shows something; keeps
# the fingerprints of the text regions under "<language> <device> <page>".
walk_pages() {
    local language="$1" device="$2"
    shift 2
    local page item name regions region file
    for page in "$@"; do
        read -r item name regions <<<"$page"
        open_tab "$item" "walk-$language-$device-$name"
        file="$(shot "walk-$language-$device-$name")"
        if [ -z "$regions" ]; then
            # A page without controls of its own still names itself.
            wait_bright "walk-$language-$device-$name" "${page_title[@]}" 0.02 >/dev/null ||
                fail "the $device's $name page shows no title ($language)"
        fi
        for region in ${regions//:/ }; do
            # shellcheck disable=SC2086
            file="$(wait_bright "walk-$language-$device-$name" ${region//,/ } 0.01)" ||
                fail "the $device's $name page shows nothing at $region ($language)"
        done
        for region in "${texts[@]}"; do
            read -r d p r <<<"$region"
            [ "$d" = "$device" ] && [ "$p" = "$item" ] || continue
            # shellcheck disable=SC2086
            looks["$language $device $item $r"]="$(region_sum "$file" ${r//,/ })"
        done
    done
    ok "the $device's pages show their controls ($language)"
}

# Whether the window takes input, for the messages of a failure.
watch_start "$4" 290
e2e_start LANG=en_US.UTF-8 LC_ALL=en_US.UTF-8
sim attach 3A5C 1150 keyboard
wait_log '3A5C:1150 output 65 00 07 F9'
sim attach 3A6E 6650 mouse
wait_log '3A6E:6650 attach'
wait_quiet 3

# ---- English ----
choose_device keyboard "${keyboard_row[@]}"
walk_pages en keyboard "${keyboard_pages[@]}"
choose_device mouse "${mouse_row[@]}"
walk_pages en mouse "${mouse_pages[@]}"

# ---- the language switched on the mouse's settings page ----
click "${language_combo[@]}"
sleep 0.5
click "${chinese_item[@]}"
lcid_is() { [ "$(reg_value LCID)" = "$1" ]; }
wait_until 10 lcid_is 2052 || fail "choosing Chinese stored LCID '$(reg_value LCID)'"
away

# ---- Chinese: the pages of the mouse as they stand, then the keyboard ----
walk_pages zh mouse "${mouse_pages[@]}"
choose_device keyboard "${keyboard_row[@]}"
walk_pages zh keyboard "${keyboard_pages[@]}"

for region in "${texts[@]}"; do
    read -r d p r <<<"$region"
    [ -n "${looks["en $d $p $r"]:-}" ] && [ -n "${looks["zh $d $p $r"]:-}" ] || fail "no look of $region"
    [ "${looks["en $d $p $r"]}" != "${looks["zh $d $p $r"]}" ] ||
        fail "the $d's page $p shows the same text at $r in English and in Chinese"
done
ok "every page's texts read in Chinese after the switch"

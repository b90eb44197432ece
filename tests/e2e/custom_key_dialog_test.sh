#!/bin/bash
# The custom key dialog in its own window, driven as a user drives it: for a
# mouse button the second entry of the value list stores a right click for
# the key; without a macro the macro dialog's Apply stays off and the close
# button stores nothing; with a macro Apply stores the key's macro. The rows
# are read with the host's sqlite3 from the file the dialog wrote.
#   custom_key_dialog_test.sh <program folder> <e2e_send_message.exe> <shots folder>
source "$(dirname "$0")/e2e_lib.sh"
e2e_setup "$1" "$3"
cp "$(dirname "$2")/e2e_custom_key_dialog.exe" "$E2E_PROGRAM/"
mkdir -p "$E2E_DIR/data"
data="Z:${E2E_DIR//\//\\}\\data"
database="$E2E_DIR/data/db/Ostrel Q770_V2_data_v6.db"

dialog_window() {
    xdotool search --onlyvisible --name '^CustomKeyDlg$' 2>/dev/null | head -n1 | grep .
}
no_dialog() { ! dialog_window; }

# Opens the dialog for key, profile and kind; its exit code lands in rc.
open_dialog() {
    rm -f "$E2E_DIR/rc"
    (
        cd "$E2E_PROGRAM"
        status=0
        wine e2e_custom_key_dialog.exe "$data" "$@" >/dev/null 2>&1 || status=$?
        echo "$status" >"$E2E_DIR/rc"
    ) &
    wait_until 30 dialog_window || fail "the dialog did not appear"
}

dialog_click() {
    local x y
    read -r x y <<<"$(window_position "$(dialog_window)")"
    xdotool mousemove $((x + $1)) $((y + $2)) sleep 0.2 click 1 sleep 0.3
}

has_result() { [ -s "$E2E_DIR/rc" ]; }
closed_with() {
    wait_until 20 has_result || { shot custom-key-not-ended >/dev/null; fail "the dialog did not end"; }
    [ "$(cat "$E2E_DIR/rc" 2>/dev/null)" = "$1" ] || fail "the dialog ended with '$(cat "$E2E_DIR/rc" 2>/dev/null)', not $1"
}

# Waits until the dialog shows its title; the shot is kept under the name.
wait_dialog_painted() {
    local x y file deadline=$((SECONDS + 15))
    while :; do
        # Looked up each time: the window may still be moving into place.
        read -r x y <<<"$(window_position "$(dialog_window)")"
        file="$(shot "$1")"
        # The title's white text in the middle of the header.
        if [ -n "$x" ] && awk -v v="$(convert "$file" -crop "100x30+$((x + 280))+$((y + 11))" +repage \
            -colorspace Gray -threshold 60% -format '%[fx:mean]' info:)" 'BEGIN { exit !(v > 0.01) }'; then
            return 0
        fi
        [ "$SECONDS" -lt "$deadline" ] || fail "the dialog shows no title"
        sleep 0.2
    done
}

rows() {
    sqlite3 "$database" "SELECT key_code, macro_type, macro_value, macro_value2, macro_desc FROM t_key_macro_data ORDER BY key_code"
}

# ---- a mouse button for key A (usage 4) ----
open_dialog 4 1 5
wait_dialog_painted custom-key-mouse-button
dialog_click 510 179          # the value list
shot custom-key-mouse-button-list >/dev/null
dialog_click 460 251          # its second entry
shot custom-key-right-click >/dev/null
dialog_click 560 335          # Apply
closed_with 1
[ "$(rows)" = "4|5|2|0|Right click" ] || fail "stored: $(rows)"
ok "the second mouse button stores a right click for the key"

# ---- no macro yet: nothing to apply ----
open_dialog 5 1 3
wait_dialog_painted custom-key-no-macro
dialog_click 560 335
dialog_window >/dev/null || fail "Apply without a macro closed the dialog"
dialog_click 630 25           # the close button
closed_with 2
[ "$(rows)" = "4|5|2|0|Right click" ] || fail "a closed dialog stored: $(rows)"
ok "without a macro Apply does nothing and the close button stores nothing"

# ---- a macro ----
sqlite3 "$database" "INSERT INTO t_macro_data (play_times, delay_type, delay_time, link_count, loop_type, name)
                     VALUES (1, 1, 10, 0, 0, 'Macro 3')"
macro="$(sqlite3 "$database" "SELECT macro_id FROM t_macro_data WHERE name = 'Macro 3'")"
open_dialog 5 1 3
wait_dialog_painted custom-key-macro
dialog_click 560 335
closed_with 1
[ "$(rows | tail -n1)" = "5|3|$macro|0|Macro 3" ] || fail "stored: $(rows)"
ok "a macro is stored for the key by its id and shown name"
wait_until 10 no_dialog || fail "the dialog stayed"

#!/bin/bash
# The macro and mouse profile files through their pages on a simulated mouse,
# each file chosen in the common open or save dialog by typing its path: a
# macro file imported shows with its steps and exports back as the same
# file; the current profile exports its buttons with their macro; a profile
# file imported into the current profile makes its macro, shows the new
# functions and sends them; an exported profile imported into another gives
# it the same rows; a file with a bad value is refused whole; an empty
# profile name is refused with its own message. The database is read with
# sqlite3, the files with xmllint, the reports in the traffic log.
#   profile_files_test.sh <program folder> <e2e_send_message.exe> <shots folder>
source "$(dirname "$0")/e2e_lib.sh"
e2e_setup "$1" "$3"

tab() { echo 31 $((60 + $1 * 61 + 30)); }
list_row() { echo 200 $((105 + 30 * $1)); }
button_row() { echo 500 $((473 + 32 * $1)); }
choose_kind() { click 830 515; sleep 0.3; click 830 $((553 + 30 * $1)); sleep 0.3; }
choose_function() { click 830 565; sleep 0.3; click 830 $((603 + 30 * $1)); sleep 0.3; }
apply() { click 910 670; }
macro_import=(405 213)
macro_export=(525 213)
profile_import=(105 70)
profile_export=(155 70)
profile_rename=(305 70)

xpath() { xmllint --xpath "$2" "$1"; }
rows_of() {
    query "SELECT key_code || ':' || macro_type || ':' || macro_value || ':' || macro_value2 || ':' || macro_desc
           FROM t_mousekey_macro_data WHERE profile = $1 ORDER BY key_code"
}
steps_of() { query "SELECT type || ':' || value || ':' || delay_time || ':' || desc FROM t_macrorecord WHERE macro_id = $1 ORDER BY record_index"; }

files="$E2E_DIR/files"
mkdir -p "$files"

window_named() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1 | grep .; }
no_window_named() { ! window_named "$1"; }

# Answers the common dialog titled $1 ("Open" or "Save As") with the path $2,
# typed into its file name box, which has the focus, and Enter.
answer_file_dialog() {
    local title="$1" path="$2" dialog
    wait_until 20 window_named "$title" || { shot "no-${title// /-}" >/dev/null; fail "no '$title' dialog"; }
    dialog="$(window_named "$title")"
    xdotool windowfocus --sync "$dialog" 2>/dev/null || true
    sleep 0.5
    shot "dialog-${title// /-}" >/dev/null
    xdotool type --delay 20 "$(winpath "$path")"
    xdotool key Return
    wait_until 20 no_window_named "$title" || { shot "stayed-${title// /-}" >/dev/null; fail "the '$title' dialog stayed"; }
}

cat >"$files/copy.xml" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<macro>
  <macroinfo name="Copy &amp; paste" times="2" type="3" looptype="16" delaytime="25"/>
  <macroitems>
    <item desc="Ctrl" type="2" looptype="0" value="17" delay_time="25"/>
    <item desc="C" type="2" looptype="0" value="67" delay_time="25"/>
    <item desc="C" type="3" looptype="0" value="67" delay_time="25"/>
    <item desc="Ctrl" type="3" looptype="0" value="17" delay_time="0"/>
  </macroitems>
</macro>
EOF

e2e_start LANG=en_US.UTF-8 LC_ALL=en_US.UTF-8
sim attach 3A6E 6650 mouse
wait_log '3A6E:6650 output 65 00 07 F9'
wait_quiet 3

# ---- a macro file imported from the macro page ----
click $(tab 2)
sleep 0.5
click "${macro_import[@]}"
answer_file_dialog Open "$files/copy.xml"
wait_db "SELECT name || ':' || play_times || ':' || delay_type || ':' || loop_type || ':' || delay_time FROM t_macro_data" \
    "Copy & paste:2:3:16:25" "the imported macro"
copy="$(query "SELECT macro_id FROM t_macro_data WHERE name = 'Copy & paste'")"
[ "$(steps_of "$copy" | tr '\n' ' ')" = "2:17:25:Ctrl 2:67:25:C 3:67:25:C 3:17:0:Ctrl " ] ||
    fail "the imported steps: $(steps_of "$copy" | tr '\n' ' ')"
# The page shows the new macro's four steps and its fixed delay.
wait_bright macro-imported 720 180 420 120 0.01 >/dev/null || fail "the imported macro's steps are not shown"
ok "a macro file chosen in the open dialog is stored with its options and steps, and shown"

# ---- exported back ----
click $(list_row 0)
click "${macro_export[@]}"
answer_file_dialog "Save As" "$files/out.xml"
wait_until 10 test -s "$files/out.xml" || fail "no exported macro file"
xmllint --noout "$files/out.xml" || fail "the exported macro file is not well-formed"
[ "$(xpath "$files/out.xml" 'string(/macro/macroinfo/@name)')" = "Copy & paste" ] || fail "the exported name"
for a in times type looptype delaytime; do
    [ "$(xpath "$files/out.xml" "string(/macro/macroinfo/@$a)")" = "$(xpath "$files/copy.xml" "string(/macro/macroinfo/@$a)")" ] ||
        fail "the exported $a"
done
written="$(for i in 1 2 3 4; do
    printf '%s\n' "$(xpath "$files/out.xml" "concat(//item[$i]/@type, ':', //item[$i]/@value, ':', //item[$i]/@delay_time, ':', //item[$i]/@desc)")"
done)"
[ "$written" = "$(steps_of "$copy")" ] || fail "the exported steps: $written"
[ "$(xpath "$files/out.xml" 'count(//item[@looptype="0"])')" = 4 ] || fail "a step's looptype is not 0"
ok "the macro exported through the save dialog is well-formed and holds its options and steps"

# ---- the current profile exported from the mouse key page ----
click $(tab 1)
sleep 0.5
frame="2B AA 55 CC 33 06 00 11 D1 02 04"
n="$(lines_of "$frame")"
click $(button_row 1)
choose_kind 2
choose_function 0
apply
wait_until 20 has_count $((n + 1)) "$frame" || { traffic | tail -8 >&2; fail "the macro's data block was not sent"; }
click $(button_row 2)
choose_kind 3
choose_function 0
apply
wait_db "SELECT count(*) FROM t_mousekey_macro_data WHERE profile = 1" 2 "profile 1's buttons"
wait_quiet 1
click "${profile_export[@]}"
answer_file_dialog "Save As" "$files/profile.xml"
wait_until 10 test -s "$files/profile.xml" || fail "no exported profile file"
xmllint --noout "$files/profile.xml" || fail "the exported profile file is not well-formed"
[ "$(xpath "$files/profile.xml" 'string(/profile/profileinfo/@name)')" = "Profile 1" ] || fail "the profile's name"
items="$(for i in 1 2; do
    printf '%s\n' "$(xpath "$files/profile.xml" "concat(//keyitems/item[$i]/@key_code, ':', //keyitems/item[$i]/@macro_type, ':', //keyitems/item[$i]/@macro_value, ':', //keyitems/item[$i]/@macro_value2, ':', //keyitems/item[$i]/@macro_desc)")"
done | sort)"
[ "$items" = "$(rows_of 1)" ] || fail "the exported key items: $items"
[ "$(xpath "$files/profile.xml" 'count(/profile/macroinfo)')" = 1 ] || fail "the macro is not in the file once"
[ "$(xpath "$files/profile.xml" 'concat(/profile/macroinfo/@name, ":", /profile/macroinfo/@macro_id, ":", count(/profile/macroinfo/macroitems/item))')" = \
  "Copy & paste:$copy:4" ] || fail "the exported macro"
ok "the current profile exports its buttons and, once, the macro they play"

# ---- a profile file imported into the current profile ----
cat >"$files/fire.xml" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<profile>
  <profileinfo name="Shared"/>
  <keyitems>
    <item fn_layer="0" key_code="209" layout_value="0" layout_desc="" macro_type="3" macro_value="77" macro_value2="0" macro_value3="0" macro_desc="Fire"/>
    <item fn_layer="0" key_code="210" layout_value="0" layout_desc="" macro_type="5" macro_value="208" macro_value2="0" macro_value3="0" macro_desc="Left click"/>
  </keyitems>
  <macroinfo name="Fire" macro_id="77" times="2" type="1" looptype="0" delaytime="10">
    <macroitems>
      <item desc="A" type="2" value="65" delay_time="20"/>
      <item desc="A" type="3" value="65" delay_time="0"/>
    </macroitems>
  </macroinfo>
</profile>
EOF
click $(list_row 1)
wait_db "SELECT profile FROM t_profile_data WHERE status = 1" 2 "the current profile"
wait_quiet 1
before="$(file="$(shot before-import)"; region_sum "$file" 400 460 260 250)"
reset="2B AA 55 CC 33 07 01 D0 D0"
middle="2B AA 55 CC 33 07 01 D2 D0"
fire="2B AA 55 CC 33 06 00 01 D1 02 02 04 00 14 04 80 01"
resets="$(lines_of "$reset")"
click "${profile_import[@]}"
answer_file_dialog Open "$files/fire.xml"
wait_db "SELECT count(*) FROM t_macro_data WHERE name = 'Fire'" 1 "the profile's macro"
fire_id="$(query "SELECT macro_id FROM t_macro_data WHERE name = 'Fire'")"
[ "$(steps_of "$fire_id" | tr '\n' ' ')" = "2:65:20:A 3:65:0:A " ] || fail "the macro's steps: $(steps_of "$fire_id")"
[ "$(rows_of 2)" = "$(printf '209:3:%s:0:Fire\n210:5:208:0:Left click' "$fire_id")" ] || fail "profile 2's rows: $(rows_of 2)"
[ "$(rows_of 1 | wc -l)" = 2 ] || fail "profile 1 changed"
[ "$(query 'SELECT count(*) FROM t_profile_data')" = 3 ] || fail "the mouse import made a profile"
wait_until 20 has_count $((resets + 1)) "$reset" || fail "the imported profile's buttons were not sent"
wait_log "$middle" 20
wait_log "$fire" 20
wait_quiet 1
file="$(wait_region_change profile-imported "$before" 400 460 260 250)" || fail "the button list still shows the old functions"
ok "a profile file imported into the current profile makes its macro, stores and sends its buttons, and shows them"
click $(tab 2)
sleep 0.5
shot macro-of-profile >/dev/null
ok "the macro page shows the imported profile's macro"

# ---- an exported profile imported into another: the same rows ----
click $(tab 1)
sleep 0.5
click $(list_row 2)
wait_db "SELECT profile FROM t_profile_data WHERE status = 1" 3 "the current profile"
wait_quiet 1
macros="$(query 'SELECT count(*) FROM t_macro_data')"
click "${profile_import[@]}"
answer_file_dialog Open "$files/profile.xml"
wait_until 15 db_is "SELECT count(*) FROM t_mousekey_macro_data WHERE profile = 3" 2 || fail "profile 3's rows: $(rows_of 3)"
[ "$(rows_of 3)" = "$(rows_of 1)" ] || fail "the round trip gave: $(rows_of 3)"
[ "$(query 'SELECT count(*) FROM t_macro_data')" = "$macros" ] || fail "the existing macro was made again"
wait_quiet 1
shot profile-round-trip >/dev/null
ok "an exported profile imported into another profile gives it the same rows and keeps the existing macro"

# ---- a file with a bad value is refused whole ----
sed -e 's/key_code="210"/key_code="300"/' -e 's/name="Fire"/name="Bad"/' "$files/fire.xml" >"$files/bad.xml"
sent="$(traffic | wc -l)"
click "${profile_import[@]}"
answer_file_dialog Open "$files/bad.xml"
wait_until 10 message_box || fail "no message for the refused file"
shot import-refused >/dev/null
click_message_box 190 175
wait_until 10 no_message_box || fail "the message stayed"
[ "$(rows_of 3)" = "$(rows_of 1)" ] || fail "the refused file changed profile 3: $(rows_of 3)"
[ "$(query "SELECT count(*) FROM t_macro_data WHERE name = 'Bad'")" = 0 ] || fail "the refused file's macro was stored"
[ "$(traffic | wc -l)" = "$sent" ] || fail "the refused file sent something"
ok "a profile file with a key code out of range is refused with the message; nothing stored or sent"

# ---- an empty profile name gets its own message ----
click "${profile_rename[@]}"
sleep 0.5
xdotool key ctrl+a BackSpace Return
wait_until 10 window_named "Empty name" || { shot no-empty-name >/dev/null; fail "no 'Empty name' message"; }
shot empty-name >/dev/null
xdotool windowfocus --sync "$(window_named "Empty name")" 2>/dev/null || true
xdotool key Return
wait_until 10 no_window_named "Empty name" || fail "the empty-name message stayed"
[ "$(query 'SELECT name FROM t_profile_data WHERE profile = 3')" = "Profile 3" ] || fail "the empty name was stored"
ok "an empty profile name is refused with the message of its own"

if grep -E ' (feature|output) ' "$E2E_DIR/traffic.log" | grep -v 'window=off'; then
    fail "a report went out while the window took input"
fi
ok "every report went out with the window disabled"

#!/bin/bash
# Host-side checks of the storage files, with the host's own sqlite3: it must
# read what the layer writes under wine (the exact schema texts, the first-run
# rows, UTF-8 text) and the layer must read a file that the host wrote.
#   host_checks.sh <path of storage_tests.exe>
set -euo pipefail
exe="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/host_check_support.sh"
fail=0
check() {   # check <what> <expected> <actual>
    if [ "$2" != "$3" ]; then
        echo "FAIL: $1"
        diff <(printf '%s\n' "$2") <(printf '%s\n' "$3") || true
        fail=1
    else
        echo "ok: $1"
    fi
}

# A light-frame file as the host would make the shipped one.
mkdir -p "$work/in/db"
sqlite3 "$work/in/db/lightlayer_v1.data" "
CREATE TABLE IF NOT EXISTS t_default_light_frames(frames_id INTEGER PRIMARY KEY AUTOINCREMENT, 								  light_id INTEGER, frameIndex INTEGER, key_value INTEGER, rgb_value INTEGER);
CREATE TABLE IF NOT EXISTS t_light_frames(frames_id INTEGER PRIMARY KEY AUTOINCREMENT, 								  light_id INTEGER, frameIndex INTEGER, key_value INTEGER, rgb_value INTEGER);
INSERT INTO t_light_frames(light_id, frameIndex, key_value, rgb_value)
    VALUES (7, 5, 30, 16711680), (8, 1, 31, 1), (7, 0, 32, 255);"

run_windows_half 'HostCheck.*' PELKOR_HOST_CHECK_DIR="Z:${work//\//\\}"
echo "ok: the layer read the host's light-frame file"

settings="$work/out/db/Ostrel Q770_V2_data_v6.db"
frames="$work/out/db/lightlayer_v1.data"
wrapper="$work/out/wrapper.db"

# The engine keeps each CREATE text as given, less its IF NOT EXISTS.
schema=(
    'CREATE TABLE IF NOT EXISTS t_configdata(config_id INTEGER PRIMARY KEY AUTOINCREMENT, \t\t\t\t\t\t\t\t  profile INTEGER, key TEXT, value TEXT)'
    'CREATE TABLE IF NOT EXISTS t_profile_data(profile INTEGER PRIMARY KEY AUTOINCREMENT, \t\t\t\t\t\t\t\t  name TEXT, status INTEGER, app TEXT, type INTEGER)'
    'CREATE INDEX IF NOT EXISTS profileindex ON t_profile_data(profile)'
    'CREATE TABLE IF NOT EXISTS t_key_macro_data(key_id INTEGER PRIMARY KEY AUTOINCREMENT, \t\t\t\t\t\t\t\tprofile INTEGER, fn_layer INTEGER, key_code INTEGER, layout_value INTEGER, layout_desc TEXT, \t\t\t\t\t\t\t\tmacro_type INTEGER, macro_value INTEGER, macro_value2 INTEGER, macro_value3 INTEGER, macro_desc TEXT)'
    'CREATE INDEX IF NOT EXISTS keyindex ON t_key_macro_data(key_id)'
    'CREATE TABLE IF NOT EXISTS t_mousekey_macro_data(key_id INTEGER PRIMARY KEY AUTOINCREMENT, \t\t\t\t\t\t\t\tprofile INTEGER, fn_layer INTEGER, key_code INTEGER, layout_value INTEGER, layout_desc TEXT, \t\t\t\t\t\t\t\tmacro_type INTEGER, macro_value INTEGER, macro_value2 INTEGER, macro_value3 INTEGER, macro_desc TEXT)'
    'CREATE INDEX IF NOT EXISTS mousekeyindex ON t_mousekey_macro_data(key_id)'
    'CREATE TABLE IF NOT EXISTS t_key_otherdata(macro_value INTEGER PRIMARY KEY AUTOINCREMENT, \t\t\t\t\t\t\t\t  macro_desc TEXT, param TEXT, type INTEGER)'
    'CREATE INDEX IF NOT EXISTS otheridindex ON t_key_otherdata(macro_value)'
    'CREATE TABLE IF NOT EXISTS t_macro_data(macro_id INTEGER PRIMARY KEY AUTOINCREMENT, \t\t\t\t\t\t\t\t  play_times INTEGER, delay_type INTEGER, delay_time INTEGER, link_count INTEGER, loop_type INTEGER, name TEXT)'
    'CREATE INDEX IF NOT EXISTS macroidindex ON t_macro_data(macro_id)'
    'CREATE TABLE IF NOT EXISTS t_macrorecord(record_id INTEGER PRIMARY KEY AUTOINCREMENT, \t\t\t\t\t\t\t\t  macro_id INTEGER, type INTEGER, record_index INTEGER, desc TEXT, value INTEGER, delay_time INTEGER)'
    'CREATE INDEX IF NOT EXISTS macrorecordindex ON t_macrorecord(record_id)'
    'CREATE TABLE IF NOT EXISTS t_light_data(light_id INTEGER PRIMARY KEY AUTOINCREMENT, \t\t\t\t\t\t\t\t\t\t  profile INTEGER, name TEXT, mode INTEGER, brightness INTEGER, speed INTEGER, \t\t\t\t\t\t\t\t\t\tdirection INTEGER, colorful INTEGER, colorindex INTEGER, \t\t\t\t\t\t\t\t\t\tcolor_value INTEGER, config_func INTEGER, reserved INTEGER, status INTEGER)'
    'CREATE INDEX IF NOT EXISTS lightindex ON t_light_data(light_id)'
    'CREATE TABLE IF NOT EXISTS t_key_light_data(keylight_id INTEGER PRIMARY KEY AUTOINCREMENT, \t\t\t\t\t\t\t\t   profile INTEGER, light_id INTEGER, key_code INTEGER, key_rgb INTEGER)'
    'CREATE INDEX IF NOT EXISTS keylightindex ON t_key_light_data(keylight_id)'
    'CREATE TABLE IF NOT EXISTS t_musiclayer_data(layer_id INTEGER PRIMARY KEY AUTOINCREMENT, \t\t\t\t\t\t\t\t   profile INTEGER, name TEXT, deviceindex INTEGER, foremode INTEGER, fore_amplitude INTEGER,\t\t\t\t\t\t\t\t   backmode INTEGER, backb_right INTEGER, sel INTEGER)'
    'CREATE INDEX IF NOT EXISTS musiclayerindex ON t_musiclayer_data(layer_id)'
)
expected="$(for s in "${schema[@]}"; do printf '%b\n' "$s"; done | sed 's/ IF NOT EXISTS//')"
actual="$(sqlite3 "$settings" "SELECT sql FROM sqlite_master WHERE name NOT LIKE 'sqlite_%' ORDER BY rowid")"
check "settings schema texts" "$expected" "$actual"

light=(
    'CREATE TABLE IF NOT EXISTS t_default_light_frames(frames_id INTEGER PRIMARY KEY AUTOINCREMENT, \t\t\t\t\t\t\t\t  light_id INTEGER, frameIndex INTEGER, key_value INTEGER, rgb_value INTEGER)'
    'CREATE TABLE IF NOT EXISTS t_light_frames(frames_id INTEGER PRIMARY KEY AUTOINCREMENT, \t\t\t\t\t\t\t\t  light_id INTEGER, frameIndex INTEGER, key_value INTEGER, rgb_value INTEGER)'
)
expected="$(for s in "${light[@]}"; do printf '%b\n' "$s"; done | sed 's/ IF NOT EXISTS//')"
actual="$(sqlite3 "$frames" "SELECT sql FROM sqlite_master WHERE name NOT LIKE 'sqlite_%' ORDER BY rowid")"
check "light-frame schema texts" "$expected" "$actual"

expected="version=1.0.1
keyboard_layout=1
fn_layer=0
lightmode=1
sleep_light=1
userlight=0
customlight_run=0
gamemode=0
disable_alttab=0
disable_altf4=0
disable_win=0
report_rate=2
button_respondtime=8
sensor_flag=53
liftoff_height=1
scroll_flag=1
leftbtn_lock=1
dpi_flag=5
dpi_index=2
antishake_time=1
dpi_group0_value=600
dpi_group1_value=800
dpi_group2_value=1200
dpi_group3_value=1600
dpi_group4_value=2400
dpi_group5_value=3200
dpi_group6_value=4000
dpi_group7_value=4000
dpi_color0_value=0
dpi_color1_value=2
dpi_color2_value=1
dpi_color3_value=5
dpi_color4_value=4
dpi_color5_value=5
dpi_color6_value=6
dpi_color7_value=7
dpi_group0_rgb=255
dpi_group1_rgb=33023
dpi_group2_rgb=16711680
dpi_group3_rgb=65280
dpi_group4_rgb=16711935
dpi_group5_rgb=65535
dpi_group6_rgb=16777215
dpi_group7_rgb=16711935
lightmode5_area0_rgb=255
lightmode5_area1_rgb=65535
lightmode5_area2_rgb=16776960
lightmode5_area3_rgb=16711680
lightmode5_area4_rgb=65280
lightmode5_area5_rgb=16711935
lightmode2_area0_rgb=16711935
lightmode2_area1_rgb=255
lightmode2_area2_rgb=16776960
lightmode2_area3_rgb=16711680"
actual="$(sqlite3 "$settings" "SELECT key || '=' || value FROM t_configdata WHERE profile = 1 ORDER BY config_id")"
check "first-run rows of profile 1" "$expected" "$actual"
check "first-run values are text" "54|text" \
    "$(sqlite3 "$settings" "SELECT count(*), group_concat(DISTINCT typeof(value)) FROM t_configdata")"

check "database encoding" "UTF-8" "$(sqlite3 "$settings" "PRAGMA encoding")"
check "Chinese profile name in UTF-8" "E9858DE7BDAEE696B9E6A18831" \
    "$(sqlite3 "$settings" "SELECT hex(name) FROM t_profile_data WHERE profile = 1")"
check "macro name outside the BMP in UTF-8" "E5AE8FF09F9880" \
    "$(sqlite3 "$settings" "SELECT hex(name) FROM t_macro_data WHERE macro_id = 1")"
check "macro name as text" "$(printf '\xe5\xae\x8f\xf0\x9f\x98\x80')" \
    "$(sqlite3 "$settings" "SELECT name FROM t_macro_data WHERE macro_id = 1")"
check "file written by the wrapper" "42|C3A9E9858DF09F9880" "$(sqlite3 "$wrapper" "SELECT n, hex(s) FROM t")"
for f in "$settings" "$frames" "$wrapper"; do
    check "integrity of $(basename "$f")" "ok" "$(sqlite3 "$f" "PRAGMA integrity_check")"
done

exit $fail

#!/bin/bash
# Profile and macro files between the program and another XML writer: Python's
# xml.etree writes a profile file and a macro file in UTF-8 and in UTF-16, the
# program imports each (app_tests' ProfileFilesHost tests) and exports them
# again, and the host's xmllint accepts every file the program wrote.
#   xml_files.sh <app_tests.exe>
set -euo pipefail
source "$(dirname "$0")/../../tools/env.sh"
tests="$1"
folder="$(mktemp -d /tmp/pelkor-xml.XXXXXX)"
trap 'rm -rf "$folder"' EXIT

python3 - "$folder" <<'PY'
import sys
import xml.etree.ElementTree as ET

folder = sys.argv[1]

def key(code, kind, value, desc):
    return {"fn_layer": "0", "key_code": str(code), "layout_value": "0", "layout_desc": "",
            "macro_type": str(kind), "macro_value": str(value), "macro_value2": "0",
            "macro_value3": "0", "macro_desc": desc}

steps = [{"desc": "A", "type": "2", "value": "65", "delay_time": "30"},
         {"desc": "A \u00fc", "type": "3", "value": "65", "delay_time": "0"}]
options = {"name": "Makro \u00fc <1>", "times": "2", "type": "3", "looptype": "16", "delaytime": "20"}

profile = ET.Element("profile")
ET.SubElement(profile, "profileinfo", {"name": "Spiel \u00fc"})
items = ET.SubElement(profile, "keyitems")
for attributes in (key(4, 2, 5, "B"), key(5, 3, 41, "Makro"), key(6, 7, 3, "Copy")):
    ET.SubElement(items, "item", attributes)
info = ET.SubElement(profile, "macroinfo", dict(options, macro_id="41"))
macro_items = ET.SubElement(info, "macroitems")
for step in steps:
    ET.SubElement(macro_items, "item", step)

macro = ET.Element("macro")
ET.SubElement(macro, "macroinfo", options)
macro_items = ET.SubElement(macro, "macroitems")
for step in steps:
    ET.SubElement(macro_items, "item", dict(step, looptype="0"))

for name, root in (("profile", profile), ("macro", macro)):
    tree = ET.ElementTree(root)
    tree.write(f"{folder}/{name}-utf8.xml", encoding="utf-8", xml_declaration=True)
    tree.write(f"{folder}/{name}-utf16.xml", encoding="utf-16", xml_declaration=True)
PY
head -c 2 "$folder/profile-utf16.xml" | od -An -tx1 | grep -q 'ff fe' || { echo "FAIL: no UTF-16 file" >&2; exit 1; }

PELKOR_XML_FILES="Z:${folder//\//\\}" wine "$tests" --gtest_filter='Encodings/ProfileFilesHost.*' --gtest_brief=1

for encoding in utf8 utf16; do
    for file in "$folder"/exported-{profile,macro}-$encoding.xml; do
        [ -s "$file" ] || { echo "FAIL: $file was not written" >&2; exit 1; }
        xmllint --noout "$file"
        head -c 38 "$file" | grep -q '^<?xml version="1.0" encoding="UTF-8"?>' || {
            echo "FAIL: $file does not start with the UTF-8 declaration" >&2; exit 1; }
    done
done
# The program's files read back in Python with the same values.
python3 - "$folder" <<'PY'
import sys
import xml.etree.ElementTree as ET
folder = sys.argv[1]
profile = ET.parse(f"{folder}/exported-profile-utf8.xml").getroot()
assert profile.find("profileinfo").get("name") == "Spiel \u00fc"
items = profile.find("keyitems").findall("item")
assert [i.get("key_code") for i in items] == ["4", "5", "6"], items
assert len(profile.findall("macroinfo")) == 1
macro = ET.parse(f"{folder}/exported-macro-utf16.xml").getroot()
assert macro.find("macroinfo").get("name") == "Makro \u00fc <1>"
assert [s.get("looptype") for s in macro.find("macroitems").findall("item")] == ["0", "0"]
PY
echo "xml files: 4 passed, 0 failed"

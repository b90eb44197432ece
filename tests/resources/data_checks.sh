#!/bin/bash
# Checks of the files beside the program in the folder that `cmake --install`
# lays out, with the host's own tools: xmllint takes config.xml and every
# layout file against their schemas, sqlite3 reads the light-frame database,
# and check_data.py tests the skin, the layouts against their pictures, the
# language files and the light frames.
#   data_checks.sh <cmake> <build folder> <source folder>
set -euo pipefail
cmake="$1" build="$2" source="$3"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
program="$work/program"
"$cmake" --install "$build" --prefix "$program" >/dev/null

xmllint --noout --schema "$here/config.xsd" "$program/config.xml"
xmllint --noout --schema "$here/layout.xsd" "$program"/layouts/*.xml
[ "$(sqlite3 -readonly "$program/db/lightlayer_v1.data" 'PRAGMA integrity_check')" = ok ] ||
    { echo "FAIL: sqlite3 does not read lightlayer_v1.data"; exit 1; }
echo "ok: sqlite3 reads the light-frame database"
python3 "$here/check_data.py" "$program" "$source/resources"

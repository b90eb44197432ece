#!/bin/bash
# The unpacker against archives made here by python3's zipfile (some damaged
# after). Then a search of the host for any file that an archive tried to
# write outside its folder.
#   update_host_checks.sh <update_tests.exe>
set -euo pipefail
exe="$1"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
cleanup() {
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

if [ -z "${WINEPREFIX:-}" ]; then
    source "$here/../../tools/env.sh"
    pelkor_use_wine "$(cd "$(dirname "$exe")/.." && pwd)"
fi

token="t$$_$RANDOM"
python3 "$here/make_fixtures.py" "$work/fixtures" "$token"

log="$work/gtest.log"
fail=0
if ! UPDATE_FIXTURES="Z:${work//\//\\}\\fixtures\\" wine "$exe" >"$log" 2>&1 </dev/null; then
    cat "$log"
    echo "FAIL: the Windows tests did not pass"
    fail=1
elif grep -q SKIPPED "$log"; then
    cat "$log"
    echo "FAIL: a Windows test was skipped"
    fail=1
else
    grep -E '^\[  PASSED  \]' "$log"
fi

# Every name that an archive meant to place outside its folder carries the token.
found="$(find "$work" /tmp "$WINEPREFIX/drive_c" -name "escape*_${token}*" 2>/dev/null || true)"
if [ -n "$found" ]; then
    echo "FAIL: files written outside the unpack folders:"
    echo "$found"
    echo "$found" | while read -r f; do rm -rf "$f"; done
    fail=1
else
    echo "ok: no file of an archive was written outside its folder"
fi
exit "$fail"

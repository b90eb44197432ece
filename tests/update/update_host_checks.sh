#!/bin/bash
# The unpacker, the downloads, the signature check and the update packages,
# against fixtures made here: archives and packages by python3's zipfile, a
# throwaway code-signing certificate by openssl, the stand-in program signed
# with osslsigncode, and a local HTTP server. Then a search of the host for
# any file that an archive tried to write outside its folder.
#   update_host_checks.sh <update_tests.exe> <start_recorder.exe> <not_a_program.dll>
set -euo pipefail
exe="$1"
recorder="$2"
library="$3"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
server=""
cleanup() {
    if [ -n "$server" ]; then kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

if [ -z "${WINEPREFIX:-}" ]; then
    source "$here/../../tools/env.sh"
    pelkor_use_wine "$(cd "$(dirname "$exe")/.." && pwd)"
fi

token="t$$_$RANDOM"
mkdir -p "$work/signing"
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Update test signer" \
    -addext "extendedKeyUsage=codeSigning" \
    -keyout "$work/signing/key.pem" -out "$work/signing/cert.pem" >/dev/null 2>&1
osslsigncode sign -certs "$work/signing/cert.pem" -key "$work/signing/key.pem" -n "Start recorder" \
    -in "$recorder" -out "$work/signing/signed.exe" >/dev/null
osslsigncode sign -certs "$work/signing/cert.pem" -key "$work/signing/key.pem" -n "Not a program" \
    -in "$library" -out "$work/signing/library.dll" >/dev/null
python3 "$here/make_fixtures.py" "$work/fixtures" "$token" "$recorder" "$work/signing/signed.exe" \
    "$work/signing/library.dll"

python3 "$here/http_fixture.py" --root "$work/fixtures/www" --port-file "$work/port" &
server=$!
for _ in $(seq 100); do [ -s "$work/port" ] && break; sleep 0.1; done
[ -s "$work/port" ] || { echo "FAIL: the HTTP server did not start"; exit 1; }

log="$work/gtest.log"
read -r http_port trap_port < "$work/port"
fail=0
if ! UPDATE_FIXTURES="Z:${work//\//\\}\\fixtures\\" UPDATE_HTTP_PORT="$http_port" UPDATE_TRAP_PORT="$trap_port" \
        wine "$exe" >"$log" 2>&1 </dev/null; then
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

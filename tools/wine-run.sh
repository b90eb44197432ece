#!/bin/bash
# Runs a Windows program under wine for CTest. On a loaded machine wine now
# and then fails to start a process at all: it exits non-zero before the
# program has written a byte. Only that case is retried; a program that ran
# and failed keeps its result.
out="$(mktemp)"
trap 'rm -f "$out"' EXIT
for attempt in 1 2 3; do
    wine "$@" >"$out" 2>&1
    rc=$?
    if [ "$rc" -eq 0 ] || [ -s "$out" ]; then break; fi
    echo "wine-run: wine exited with $rc before the program wrote anything (attempt $attempt)" >&2
done
cat "$out"
exit "$rc"

#!/bin/bash
# Renders the contact sheet of the installed skin to <build folder>/contact-sheet.png,
# for looking at every image and at how the controls place them.
#   contact_sheet.sh <cmake> <build folder> <source folder>
set -euo pipefail
cmake="$1" build="$2" source="$3"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$cmake" --install "$build" --prefix "$work/program" >/dev/null
python3 "$here/contact_sheet.py" "$source/resources/skin/manifest.tsv" "$work/program" \
    "$build/contact-sheet.png" "$(command -v rsvg-convert)"
[ -s "$build/contact-sheet.png" ] || { echo "FAIL: no contact sheet was written"; exit 1; }
echo "ok: $build/contact-sheet.png"
